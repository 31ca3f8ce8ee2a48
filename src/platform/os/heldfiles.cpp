#include "platform/os/heldfiles.h"

#include "platform/os/partial.h"
#include "platform/os/presence.h"

namespace os {
namespace {

constexpr int permissionDenied = 70;

}  // namespace

void refuseHeldFile(const QString& nativePath)
{
    if (isPresent(nativePath)) raiseNaming(permissionDenied, nativePath);
}

}  // namespace os
