#include "platform/resettable.h"

#include <vector>

namespace platform {
namespace {

std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> registered;
    return registered;
}

}  // namespace

void resetPlatformState()
{
    for (const auto& reset : resets()) reset();
}

namespace detail {

void registerReset(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

}  // namespace detail
}  // namespace platform
