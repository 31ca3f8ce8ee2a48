#pragma once
// A second workstation on the test's company folder: a child process of the test that runs a
// routine beside the test's own and ends, its exit status telling whether its checks held. The
// two sides can meet at steps of their routines, each waiting there until the other has come
// too, so that a moment between two steps is reached without waiting for any time to pass.
#include <functional>

class SecondWorkstation {
public:
    SecondWorkstation();
    ~SecondWorkstation();
    SecondWorkstation(const SecondWorkstation&) = delete;
    SecondWorkstation& operator=(const SecondWorkstation&) = delete;

    // Starts the child, which runs the routine and ends: status 0 when it gives true. What the
    // test set before (the open company, hooks that meet) holds in the child too.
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

// Several workstations played by child processes that meet at each ledger commit, and a
// program ended at a chosen moment, both reached through the database layer's hook after a commit.

// Runs the two routines at once, each in a child process of its own. After each commit on a
// ledger (".kvo") a child waits until the other has made as many: the other then takes the
// ledger's lock the moment the first has committed, before the first goes on. True when both
// children ended with status 0 (a failed expectation in a child ends it with 1).
bool runAsTwoWorkstations(const std::function<void()>& first, const std::function<void()>& second);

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
