#include "platform/ui/loaded_window.h"

#include <QCoreApplication>
#include <QEvent>

#include <vector>

namespace ui {
namespace {

std::vector<std::function<void()>>& kinds()
{
    static std::vector<std::function<void()>> registered;
    return registered;
}

}  // namespace

void unloadAllWindows()
{
    for (auto kind = kinds().rbegin(); kind != kinds().rend(); ++kind) (*kind)();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace detail {

void registerWindowKind(std::function<void()> unload)
{
    kinds().push_back(std::move(unload));
}

}  // namespace detail
}  // namespace ui
