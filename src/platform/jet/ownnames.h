#pragma once
// The folders that the workstations share (the data root and the company folders) hold the
// database files the program keeps there and nothing of one run's work: a file of a fixed name
// that two runs work in at once is one they spoil for each other. The layer makes and removes
// database files there only under the names kept there (one list, beside the code that names
// them, given at start-up) or under a name of this run's own.
#include "platform/os/nameform.h"
#include "platform/os/runlock.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace jet {

struct OwnDatabaseNames {
    // Whether a folder (a native path) is one the workstations share.
    std::function<bool(const QString& folder)> isSharedFolder;
    // Whether a name is one the program keeps in such a folder.
    std::function<bool(const QString& name)> isKeptName;
    // The forms, each with a random part, of the names a run gives the files of its own there. This
    // run may make a file of such a name, and remove one only when it made it.
    QList<os::NameForm> runForms;
};

// A file that will take the place of another, or a name that another program may take first, is
// built beside it in a folder of the run's own: "." + the file's name + ".uusi-" + six random
// letters and digits, which the run holds while it lives and which goes with what it holds (a
// partial database, its journal). The folders of that form that runs ended by a kill left beside
// the file go first; those of runs still at work stay. The file is built there under its own name.
const os::NameForm& besideForm();
std::unique_ptr<os::WorkFolder> workFolderBeside(const QString& path);

// Given at start-up; without it no folder is a shared one. A new state of the program (a test's)
// starts without it.
void setOwnDatabaseNames(OwnDatabaseNames names);

// Error 75 naming the file when it lies directly in a shared folder under a name that is neither
// kept there nor of a run's own form, before the layer makes a database file there.
void requireNameToMake(const QString& path);
// The same before the layer removes a database file (or puts another in its place): a name of a
// run's own form only when this run made the file.
void requireNameToRemove(const QString& path);
// While it lives, the database file at the path the user chose in a dialog is made and removed
// under whatever name it has, also in a shared folder.
class ChosenFile {
public:
    explicit ChosenFile(const QString& path);
    ~ChosenFile();
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;

private:
    QString path_;
};

// The name a database's backup beside it takes: "<path>.<n>.bak", the first n from 1 that nothing has.
QString freeBackupName(const QString& path);

// What the layer tells after it has made a database file, and after one it made has taken
// another name or is gone.
void noteMadeFile(const QString& path);
void forgetMadeFile(const QString& path);

}  // namespace jet
