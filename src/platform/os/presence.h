#pragma once
// Who has a database file open, across the workstations that share its folder. SQLite alone does
// not tell: a connection between statements holds no lock, so another program could remove or
// replace the file under it. A program with the file open keeps a shared lock on one byte of the
// lock file beside it (the settings writers' lock file, settingsLockName, whose first two bytes
// are their turn and queue); what needs the file to itself takes that byte exclusively. The
// locks are those of open file descriptions, which shared drives honour and which go with the
// process that held them, so a killed program is present no longer. The last program to let go
// removes the lock file, unless a settings writer has its turn there.
#include <QString>

namespace os {

class Presence {
public:
    enum class Kind { Shared, Exclusive };

    // The presence of this program on the file at `path` (a native path), taken as `kind`. A
    // holder of the contrary kind is waited for as long as fileLockWait() (lockedfile.h) gives:
    // error 70 naming the file when the presence is not had by then. Where no lock file can be
    // made or opened (a folder of a read-only medium) a shared presence is none at all: nothing
    // there can be removed or replaced either, and held() is false; an exclusive one is error 70.
    Presence(const QString& path, Kind kind);
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    bool held() const { return handle_ >= 0; }
    // Changes a held presence to the other kind, waiting as the constructor does.
    void become(Kind kind);

private:
    QString path_;
    QString lockPath_;
    int handle_ = -1;
};

// Whether any program, this one too, is present on the file at `path` (a native path).
bool isPresent(const QString& path);

}  // namespace os
