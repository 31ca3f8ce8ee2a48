#include "platform/ui/loaded_window.h"

#include <QCoreApplication>
#include <QEvent>

#include <vector>

namespace ui {
namespace {

std::vector<std::function<void()>>& kinds()
{
    static auto* registered = new std::vector<std::function<void()>>;
    return *registered;
}

}  // namespace

void unloadAllWindows()
{
    // An unload may name a kind for the first time, which registers it while the list is walked:
    // a copy of each entry is called, and kinds added meanwhile (none of them loaded) are passed.
    for (std::size_t kind = kinds().size(); kind-- > 0;) {
        const std::function<void()> unload = kinds()[kind];
        unload();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace detail {

void registerWindowKind(std::function<void()> unload)
{
    kinds().push_back(std::move(unload));
}

}  // namespace detail
}  // namespace ui
