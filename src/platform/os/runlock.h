#pragma once
// What a run of a routine leaves while it works (a partial copy, a folder of work) must be
// removed when a kill ends the run, by the next run, but never while another program's run is
// still using it. A run tells so by a lock it holds on a file while it works: the system drops
// the lock with the run's process, however it ends. The lock is the file server's byte-range lock
// of the whole file, as shared drives honour them, held by one opening of the file: another
// opening, also in the same program, does not share it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace os {

class RunLock {
public:
    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Takes the lock of the file (a native path), creating a missing file when asked; false,
    // holding nothing, when another run holds it, the file cannot be opened, or the lock taken is
    // of a file no longer under the path (one its holder removed meanwhile).
    bool take(const QString& path, bool create);
    // Takes the lock of a file it makes: false, holding nothing, when the file is there already.
    bool takeNew(const QString& path);
    void release();
    // Tells those who find the file locked what the run does: the text becomes its content.
    void tell(const QByteArray& what);
    // Removes the file while its lock is held, then releases the lock: a run that finds the file
    // removed under its own lock takes it as not had.
    void removeAndRelease();

private:
    bool takeOpening(const QString& path, int creation);

    int handle_ = -1;
    QString path_;
};

// A folder of one run's work directly in `parent`: `name`, whose ending "XXXXXX" is made unique.
// The run holds a lock in it while the folder lives, and the folder goes with what it holds when
// the run ends: the lock is let go before its file is removed, so that a share that keeps a
// placeholder for a removed open file does not keep the folder. Error 75 when it cannot be made
// (58 when a folder of a fixed name is there).
class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& name);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return path_; }
    // Called between the making of the folder and the taking of its lock: tests reach a clean-up
    // that comes in between through it.
    static std::function<void(const QString& folder)>& madeBeforeLock();

private:
    QString path_;
    RunLock lock_;
};

// Removes the work folders of `parent` whose names match the mask and whose runs have ended;
// gives the names of those removed. Only the current user's own folders are removed. A folder without a run's lock file goes too (one whose run held
// no lock, or where only the placeholder remains that some shares keep for a removed file still
// open) unless the lock file is required: in a folder that other programs share. A folder whose
// placeholder a run still holds stays. `finish`, when given, first finishes what the ended run left
// in a folder while the folder is held; false keeps the folder.
enum class LockFile { Optional, Required };
QStringList removeAbandonedWorkFolders(const QString& parent, const QString& mask,
                                       LockFile lockFile = LockFile::Optional,
                                       const std::function<bool(const QString& folder)>& finish = {});

// Whether the run of a work folder of WorkFolder's making still goes on: it holds its lock.
bool workFolderInUse(const QString& folder);

// Removes the files of the folder whose names match the mask and whose runs have ended.
void removeAbandonedFiles(const QString& folder, const QString& mask);

}  // namespace os
