#pragma once
// What keeps other workstations waiting while this program has it: a company folder held for a
// whole read, a swap of its files, a run that others meet. Each such hold is one of these for its
// lifetime, so that the prompt service can tell when the program would ask its user something
// while others wait for the answer.
#include <atomic>

namespace platform {

class Hold {
public:
    Hold() { ++held(); }
    ~Hold() { --held(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Whether this program has any hold now.
    static bool any() { return held() > 0; }

private:
    static std::atomic<int>& held()
    {
        static std::atomic<int> count{0};
        return count;
    }
};

}  // namespace platform
