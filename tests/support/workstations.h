#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;

// A child process of the test that runs a routine beside the test's own and ends, its exit
// status telling whether the routine gave true and its checks held. The two sides can meet at steps of their
// routines, each waiting there until the other has come too, so that a moment between two steps
// is reached without waiting for any time to pass. A forked child shares what the test's process
// held when it forked (its random generator, its run's work folder and run lock, its open
// databases): it suits a step of this program's own (a kill at a chosen moment), and where two
// workstations meet, StartedWorkstation below plays the second one truthfully.

class SecondWorkstation {
public:
    SecondWorkstation();
    ~SecondWorkstation();
    SecondWorkstation(const SecondWorkstation&) = delete;
    SecondWorkstation& operator=(const SecondWorkstation&) = delete;

    // Starts the child, which runs the routine and ends: status 0 when it gives true and no check
    // of the test failed in it. What the test set before (the open company, hooks that meet)
    // holds in the child too.
    void start(const std::function<bool()>& routine);
    // Waits until the other side has met here too; passes at once when the other side has ended.
    void meet();
    // Waits for the child to end; true when its routine gave true.
    bool endedWell();

private:
    int own_ = -1;  // this side's end of the line between the two
    int others_ = -1;  // the other side's end, closed once the child has it
    int child_ = 0;
};

// A user other than the test's, for a started program where rights matter: the program runs with
// these user and group ids and these supplementary groups only (through setpriv), its home and its
// folder for temporary files its own. Only where the test runs as root and setpriv is there.
struct Account {
    unsigned uid = 0;
    unsigned gid = 0;
    std::vector<unsigned> groups;
    // Whether started programs can be given another user here; why not otherwise.
    static std::optional<QString> unavailable();
};

// A second workstation as a separately started program: the test program started again with only
// the present test, playing a role the test names, on the test's own data root. Unlike a forked
// child it shares nothing with the test but the files and the line between the two: no random
// generator, no open database, no lock of the process. The started program runs the test's body
// from its start on a data root of its own, so that what the test makes before the role begins is
// made there and not a second time on the shared one, until the body asks
//     if (playingSecondWorkstation("toinen")) { ...the role, meeting the test...; return; }
// There it moves to the test's data root: the data root, the open company and the other paths of
// the program's state are taken over, and its own data root is removed, so that a path the body
// took before the question fails the role rather than leads it to files of its own. Its folder for
// temporary files, where its run keeps its work folder, is one of its own outside both data roots,
// as a workstation's is, unless the test names another. The role's checks are the test's
// expectations: a failed one ends the program with a non-zero status.
// Until it comes to its role, the started program rehearses: a workstation the body started before
// (in an earlier round of a loop, say) is not started again, meets at once and ends well, and the
// failed checks of the rehearsal are not the role's.
class StartedWorkstation {
public:
    StartedWorkstation();
    ~StartedWorkstation();
    StartedWorkstation(const StartedWorkstation&) = delete;
    StartedWorkstation& operator=(const StartedWorkstation&) = delete;

    // Starts the program to play the role and returns once it has come to the role (or ended
    // before it). In a started program, nothing while it rehearses; after its role, a failure: a
    // role starts no other.
    void start(const QByteArray& role, const std::optional<Account>& user = std::nullopt);
    // Starts the program to play the routine where the test's body calls this, as a forked child
    // would: it rehearses the body up to here, then moves to the test's data root, runs the routine
    // and ends, well when the routine gives true and its checks held. Its role is the call's place
    // among the routines the test starts so. What the body set before (hooks, the open company,
    // the paths of the program's state) holds in the routine; a path the body keeps in a variable
    // of its own leads to the program's own data root, removed by then: the routine takes it with
    // onTestsDataRoot.
    // With a user, the program runs as that user; the files the routine needs must let it in.
    void start(const std::function<bool()>& routine, const std::optional<Account>& user = std::nullopt);
    // Waits until the other side has met here too; passes at once when the other side has ended.
    // In the started program, the meeting is with the test that started it.
    void meet();
    // Waits for the program to end; true when it played the role and its checks held.
    bool endedWell();
    // Waits for the program to end; true when a kill ended it in its role.
    bool killedInRole();

    // In the started program, from here on: meets the test after each commit on a ledger (".kvo").
    void meetAtEachLedgerCommit();
    // Keeps the started programs in step until all have ended: each, having met the test, waits
    // until every other still running has met it as often (after a commit on a ledger, say), so
    // that the next takes the ledger's lock the moment the first has committed.
    static void keepInStep(std::initializer_list<StartedWorkstation*> programs);

private:
    // Waits for the program to end: its status, or an exit status of 255 when there is none.
    int ended();

    int own_ = -1;  // this side's end of the line between the two
    int others_ = -1;  // the other side's end, closed once the started program has it
    int child_ = 0;
    std::unique_ptr<QTemporaryDir> temporaryFiles_;  // the started program's folder for temporary files
    bool played_ = false;
    bool borrowed_ = false;  // the started program's line to the test, not this object's own
};

// In a program StartedWorkstation::start started to play `role`: moves it to the test's data
// root and tells the test the role begins; true then. False in the test itself and in a program
// playing another role.
bool playingSecondWorkstation(const QByteArray& role);

// In a started program that has come to its role, the path on the test's data root for a path on
// its own (a path the fixture took before, say); elsewhere the path itself.
QString onTestsDataRoot(const QString& path);

// Runs the two routines at once, each in a program started as StartedWorkstation::start(routine)
// starts it. After each commit on a ledger (".kvo") a program waits until the other has made as
// many: the other then takes the ledger's lock the moment the first has committed, before the
// first goes on. True when both played their routines and their checks held.
bool runAsTwoWorkstations(const std::function<void()>& first, const std::function<void()>& second);

// Runs the routine while another program, started as StartedWorkstation::start(routine) starts
// one, holds the database's write lock: it lets the lock go once the routine has begun to wait for
// it, or once the routine has ended without waiting. The routine so meets a writer that is still
// at work when it comes, and a routine that does not wait its turn fails whatever the machine's
// speed. True when the other program held the lock and ended well.
bool whileAnotherHoldsTheWriteLock(const QString& database, const std::function<void()>& routine);

// A program ended at a chosen moment, reached through the database layer's hook after a commit or
// the file system's rename.

// Runs the routine in a child process, which the routine's hooks may kill at a chosen step. True
// when a kill ended it.
bool killedInChild(const std::function<void()>& routine);

// From here on, each rename of the file system's (the one os::setRename replaces) is done between
// two runs of the step, given false before the rename and true after it: where a test kills its
// process at a chosen rename.
void stepAroundRenames(const std::function<void(bool renamed)>& step);
// From here on, the process kills itself at the nth rename: before it is done, or right after.
void killAtRename(int nth, bool after = false);

// Runs the routine in a child process killed right after its first commit on a ledger. True when
// it was killed there.
bool runKilledAfterLedgerCommit(const std::function<void()>& routine);
