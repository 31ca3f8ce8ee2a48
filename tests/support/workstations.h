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
