/*
 * Writes go through QFile's buffer into the handle of a PartialFile, and a commit gives that file
 * the target's name. open() makes the partial file and clears both failure flags, writeData() and
 * cancelWriting() set them, and writtenWhole() weighs them before either commit closes the file.
 */
#include "platform/os/savefile.h"

#include "platform/os/files.h"
#include "platform/os/partial.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"

#include <QFileInfo>

namespace os {

SaveFile::SaveFile() = default;

SaveFile::SaveFile(const QString& name) : target_(name) {}

SaveFile::~SaveFile()
{
    // Members go before the QFile base, so the buffer must be emptied here, while partial_ still
    // exists with its handle.
    if (isOpen()) QFile::close();
}

void SaveFile::setFileName(const QString& name)
{
    target_ = name;
}

QString SaveFile::fileName() const
{
    return target_;
}

bool SaveFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || target_.isEmpty()) return false;
    try {
        refuseReadOnly(target_);
        removeAbandonedCopies(QFileInfo(target_).absolutePath());
        partial_ = std::make_unique<PartialFile>(target_);
    } catch (const vb::Error& virhe) {
        setErrorString(virhe.description());
        return false;
    }
    cancelled_ = false;
    writeFailed_ = false;
    // DontCloseHandle leaves the handle to the PartialFile, so closing the QFile does not end it.
    if (QFile::open(partial_->handle(), mode, DontCloseHandle)) return true;
    partial_.reset();
    return false;
}

qint64 SaveFile::writeData(const char* data, qint64 length)
{
    // Once a write has failed the file lacks its bytes, whatever is written after them.
    if (writeFailed_) return -1;
    const qint64 written = QFile::writeData(data, length);
    // A short count is a failure too: 60 bytes taken of 100 set the flag.
    if (written != length || error() != NoError) writeFailed_ = true;
    return written;
}

bool SaveFile::writtenWhole()
{
    // flush() comes first, as an error in emptying the buffer shows in error() only afterwards.
    return flush() && error() == NoError && !writeFailed_ && !cancelled_;
}

bool SaveFile::commit()
{
    if (!isOpen()) return false;
    const bool whole = writtenWhole();
    QFile::close();
    // Held locally, the partial file is given up on every return below.
    const std::unique_ptr<PartialFile> written = std::move(partial_);
    if (!whole) return false;
    try {
        written->place(true);
    } catch (const vb::Error& virhe) {
        setErrorString(virhe.description());
        return false;
    }
    return true;
}

SaveFile::Placing SaveFile::commitUnlessChanged(const FileSeen& seen)
{
    // A call repeated after NameTaken finds the file closed already and goes straight to placing.
    if (isOpen()) {
        const bool whole = writtenWhole();
        QFile::close();
        if (!whole) partial_.reset();
    }
    if (!partial_) return Placing::Failed;
    try {
        if (!partial_->placeUnlessChanged(seen)) return Placing::NameTaken;
    } catch (const vb::Error& virhe) {
        setErrorString(virhe.description());
        partial_.reset();
        return Placing::Failed;
    }
    partial_.reset();
    return Placing::Placed;
}

bool openForWriting(SaveFile& file)
{
    return file.open(QIODevice::WriteOnly);
}

void SaveFile::cancelWriting()
{
    cancelled_ = true;
}

}  // namespace os
