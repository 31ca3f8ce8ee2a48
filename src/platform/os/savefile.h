#pragma once
// A file written whole before it takes its name, as QSaveFile writes one, but filled beside its
// target as a partial file of files.h: what a run that a kill ended left there is removed by the
// next writer into that folder. An unfinished file that is not committed is removed.
#include <QFile>

#include <memory>

namespace os {

class PartialFile;
struct FileSeen;

class SaveFile : public QFile {
    Q_OBJECT

public:
    SaveFile();
    explicit SaveFile(const QString& name);
    ~SaveFile() override;

    // The target's name; the file is written under another until commit().
    void setFileName(const QString& name);
    QString fileName() const override;
    // For writing only.
    bool open(OpenMode mode) override;
    // Puts the complete file in the target's place, on the disk first; false, the target as it
    // was, when any write failed (also one whose failure a later write hid, as a failed flush of
    // the buffer is forgotten at the next write) or the writing was cancelled.
    bool commit();
    // As commit(), but the target's name is taken only when it still holds what `seen` saw
    // (lockedfile.h): NameTaken, the complete file kept for another call, when it holds anything
    // else.
    enum class Placing { Placed, NameTaken, Failed };
    Placing commitUnlessChanged(const FileSeen& seen);
    // Makes commit() fail, so that the target stays as it was.
    void cancelWriting();

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    // Whether everything written reached the partial file, flushed to it.
    bool writtenWhole();

    QString target_;
    std::unique_ptr<PartialFile> partial_;
    bool cancelled_ = false;
    bool writeFailed_ = false;
};

}  // namespace os
