#include "core/hooks.h"

namespace core {

Hooks& hooks()
{
    static Hooks registered;
    return registered;
}

bool perUserSelected(const QString& name)
{
    const auto& setting = hooks().perUserSetting;
    return setting && setting(name).isSelected();
}

QString perUserText(const QString& name)
{
    const auto& setting = hooks().perUserSetting;
    return setting ? setting(name).text() : QString();
}

bool isCloudMode()
{
    const auto& marker = hooks().cloudMarker;
    return marker && marker() == QLatin1String("zv");
}

}  // namespace core
