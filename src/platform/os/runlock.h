#pragma once
// What a run of a routine leaves while it works (a partial copy, a folder of work) must be
// removed when a kill ends the run, by the next run, but never while another program's run is
// still using it. A run tells so by a lock it holds on a file while it works: the system drops
// the lock with the run's process, however it ends. The lock is the file server's byte-range lock
// of the whole file, as shared drives honour them, held by one opening of the file: another
// opening, also in the same program, does not share it.
#include "platform/os/nameform.h"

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
    // The same for the file `name` directly inside the open folder `folder` (a descriptor, kept
    // open by the lock while it is held): wherever the folder's path leads meanwhile, the file is
    // made, and later removed, in that folder.
    bool takeNewIn(int folder, const QString& name);
    void release();
    // Tells those who find the file locked what the run does: the text becomes its content.
    void tell(const QByteArray& what);
    // Removes the file while its lock is held, then releases the lock: a run that finds the file
    // removed under its own lock takes it as not had.
    void removeAndRelease();

private:
    bool takeOpening(int folder, const QString& path, int creation);

    int handle_ = -1;
    int folder_ = -1;  // the folder `path_` is relative to; none for a path of its own
    QString path_;
};

// A folder of one run's work directly in `parent`, named in the form `form` (its given part
// `given`): one of a random part is made again under another name when the name is taken. The run
// holds a lock in it while the folder lives, on a file that bears the program's mark and the run's
// identity, and the folder goes with what it holds when the run ends: the lock is let go before its
// file is removed, so that a share that keeps a placeholder for a removed open file does not keep
// the folder. The folder is made under the name of its removal and takes its working name only once
// it bears the mark, so that whatever step of its making a kill ends, a clean-up knows what it left
// as the program's own. The run keeps the mark in memory while the folder lives: it knows its own
// folder by it. Error 75 when it cannot be made (58 when a folder of a name without a random part
// is there).
class WorkFolder {
public:
    WorkFolder(const QString& parent, const NameForm& form, const QString& given = {});
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return path_; }
    // Whether the folder (reached by whatever path) is this one: it bears this folder's mark.
    bool isThisFolder(const QString& folder) const;
    // Called between the making of the folder and the taking of its lock: tests reach a clean-up
    // that comes in between through it.
    static std::function<void(const QString& folder)>& madeBeforeLock();

private:
    // Lets go of the run's record of the folder.
    void forget();

    QString path_;
    RunLock lock_;
    QByteArray mark_;
};

// The clean-ups of what killed runs left. A folder shared with users and other programs holds
// their files beside the program's: only a name of exactly the form the program makes is looked at
// (nameform.h), and only what the run that made it proves abandoned goes. Everything else stays as
// it is, and is not told of.

// Removes the work folders of `parent` named in the form whose runs have ended, as their lock files
// prove (a lock file no run holds, holding the mark WorkFolder writes in it when it makes the
// folder); gives the names of those removed. This run's own work folders still in use are known by
// its record of their marks and kept, whatever a lock test would say of them. Only the current
// user's own real folders are taken. A folder of the form without that mark is a user's, whatever
// it holds, and stays as it is; so does one whose placeholder (of a removed file still open, on a
// share) a run still holds. A work folder is made, and goes, under a name of its removal ("." + its
// name + ".poistuu"): one of that name that a kill left goes too, whole when its lock file still
// bears the mark, else only when it is empty or holds nothing but its lock file, empty and held by
// no run. `finish`, when given, first finishes what the ended run left in a folder while the folder
// is held; false keeps the folder.
QStringList removeAbandonedWorkFolders(const QString& parent, const NameForm& form,
                                       const std::function<bool(const QString& folder)>& finish = {});

// Whether the run of a work folder of WorkFolder's making still goes on: it is one of this run's
// own (isOwnWorkFolder), or another run holds its lock.
bool workFolderInUse(const QString& folder);
// Whether the folder is one of this run's work folders still in use, by the run's own record of
// the marks it wrote: never by a lock test, which a share may answer alike for a lock of this
// program's own and for none.
bool isOwnWorkFolder(const QString& folder);

// The lock the run locks take, of the open file as a handle: true when had. Tests may put another
// in its place (one of a share whose locks do not tell one program's own apart, or one that is never
// had); an empty function restores the system's.
using RunLockFunction = std::function<bool(int handle)>;
void setRunLockFunction(RunLockFunction lock);

// Removes the regular files (no link, pipe or folder) of the folder named in the form that no run
// holds by its run lock and, when `proven` is given, that it proves left by a run that has ended
// (asked with the file's path while its lock is held).
void removeAbandonedFiles(const QString& folder, const NameForm& form,
                          const std::function<bool(const QString& path)>& proven = {});

}  // namespace os
