#include "platform/os/heldfiles.h"

#include "platform/os/partial.h"

namespace os {
namespace {

constexpr int permissionDenied = 70;

std::function<bool(const QString&)>& heldFileCheck()
{
    static std::function<bool(const QString&)> check;
    return check;
}

}  // namespace

void setHeldFileCheck(std::function<bool(const QString& nativePath)> check)
{
    heldFileCheck() = std::move(check);
}

bool isHeldFile(const QString& nativePath)
{
    return heldFileCheck() && heldFileCheck()(nativePath);
}

void refuseHeldFile(const QString& nativePath)
{
    if (isHeldFile(nativePath)) raiseNaming(permissionDenied, nativePath);
}

}  // namespace os
