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

}  // namespace core
