#include "support/workstations.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

SecondWorkstation::SecondWorkstation()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) ADD_FAILURE() << "no line between the workstations";
    own_ = ends[0];
    others_ = ends[1];
}

SecondWorkstation::~SecondWorkstation()
{
    if (child_ > 0) endedWell();
    if (own_ >= 0) close(own_);
    if (others_ >= 0) close(others_);
}

void SecondWorkstation::start(const std::function<bool()>& routine)
{
    child_ = fork();
    if (child_ == 0) {
        close(own_);
        own_ = others_;
        others_ = -1;
        // No destructor of the test's objects runs here: they belong to the test's process.
        _exit(routine() ? 0 : 1);
    }
    close(others_);
    others_ = -1;
}

void SecondWorkstation::meet()
{
    const char here = 1;
    char there = 0;
    // An ended side has closed its end: the write fails, or the read finds the end of the line.
    if (send(own_, &here, 1, MSG_NOSIGNAL) != 1) return;
    const ssize_t read = recv(own_, &there, 1, 0);
    (void)read;
}

bool SecondWorkstation::endedWell()
{
    int status = 0;
    const bool ended = waitpid(child_, &status, 0) == child_;
    child_ = 0;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
