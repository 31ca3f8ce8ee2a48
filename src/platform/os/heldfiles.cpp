#include "platform/os/heldfiles.h"

#include "platform/vb/error.h"

#include <QDir>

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
    if (isHeldFile(nativePath))
        vb::raise(permissionDenied,
                  vb::errorText(permissionDenied) + QStringLiteral(": ") + QDir::toNativeSeparators(nativePath));
}

}  // namespace os
