#pragma once
// The platform's hidden program-wide values (the overrides of the environment, the clock, the
// current error, the printer question, the problem window) are Resettable: each registers itself
// at its first use, and resetPlatformState() puts every registered one back to the value it
// started with, so that a new state of the program cannot keep one from the last.
#include <functional>
#include <utility>

namespace platform {

void resetPlatformState();

namespace detail {
void registerReset(std::function<void()> reset);
}

template <class T>
class Resettable {
public:
    explicit Resettable(T initial = T()) : initial_(initial), value_(std::move(initial))
    {
        detail::registerReset([this] { value_ = initial_; });
    }
    Resettable(const Resettable&) = delete;
    Resettable& operator=(const Resettable&) = delete;

    T& operator*() { return value_; }

private:
    const T initial_;
    T value_;
};

}  // namespace platform
