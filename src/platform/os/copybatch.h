#pragma once
// A backup's copies of many files, on the disk before they take their places, with one wait.
#include "platform/os/files.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace os {

class PartialFile;

// Copies made many at a time, as a backup of a folder makes them: each is written beside its target
// as a partial file (see removeAbandonedCopies), and they take their targets' places together at
// put(), after one wait until all of them are on the disk. A target is so at every moment its old
// file or the whole copy, across a power failure too, at the cost of one wait for the batch rather
// than one for each file. What was not put in place is removed with the batch.
class CopyBatch {
public:
    using Failure = std::function<void(const QString& source, const QString& description)>;
    // `failed` is told the source of each copy that could not be put in place, and why.
    explicit CopyBatch(Failure failed);
    ~CopyBatch();
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    // Checks the target and writes the copy of the file `source`, open as `from`, as copyFileCached
    // does; it takes its place at put().
    void copy(const QString& source, const QFile& from, const QString& target, bool overwrite);
    // Writes the bytes as writeWholeFile does, as the whole content of the file the path names (for
    // a link, the file it leads to); the new copy takes its place at put(). The batch removes the
    // partial files abandoned in that file's folder first (removeAbandonedCopies).
    void write(const QString& path, const QByteArray& bytes, const LinkTargetRule& mayFollow);
    // A file of the source `source` written complete beside the target `target` (on its file
    // system), put in place by `place` at put().
    void putLater(const QString& source, const QString& target, std::function<void()> place);
    // Makes an empty marker file at once without waiting for it: it is on the disk before any copy
    // of the batch takes its place. A regular file under its name (an earlier run's marker) is kept
    // as the marker; anything else there is replaced, a link never written through.
    void markNow(const QString& path);
    // Removes the partial copies that killed runs left in the folder (removeAbandonedCopies), once
    // for the batch: after that the partial files there are the batch's own. A folder the batch
    // made (createFolder) held none.
    void removeAbandonedCopies(const QString& folder);
    // Makes a folder for copies, as createFolder of files.h does.
    void createFolder(const QString& path);
    // Waits until everything written is on the disk, then puts each copy in its place. A batch
    // grown large puts what it holds by itself, so that it never holds too many files open.
    void put();
    // Waits until the names that put() gave, and what was removed meanwhile, are on the disk.
    void flushNames();

private:
    struct Pending;
    struct FileSystem;
    void add(Pending pending);
    void wroteIn(const QString& folder);
    void flushFileSystems();

    Failure failed_;
    std::vector<Pending> pending_;
    // The folders written to, each looked at once, and a folder of each file system among them.
    QSet<QString> folders_;
    std::vector<FileSystem> fileSystems_;
    QSet<QString> cleared_;
};

}  // namespace os
