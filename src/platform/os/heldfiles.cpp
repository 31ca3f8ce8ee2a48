/*
 * Turns file writers away from open databases, relying wholly on the presence check.
 */
#include "platform/os/heldfiles.h"

#include "platform/os/presence.h"

namespace os {

void refuseHeldFile(const QString& nativePath)
{
    refusePresent(nativePath);
}

}  // namespace os
