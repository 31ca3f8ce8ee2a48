#include "platform/resettable.h"

#include <cstddef>
#include <vector>

namespace platform {
namespace {

std::vector<std::function<void()>>& resets()
{
    static auto* registered = new std::vector<std::function<void()>>;
    return *registered;
}

}  // namespace

void resetPlatformState()
{
    // A reset may reach a value whose first use registers it now: the list grows while it is walked.
    for (std::size_t i = 0; i < resets().size(); ++i) {
        const std::function<void()> reset = resets()[i];
        reset();
    }
}

namespace detail {

void registerReset(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

}  // namespace detail
}  // namespace platform
