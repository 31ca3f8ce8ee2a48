#include "platform/jet/errors.h"

#include "platform/vb/error.h"

namespace jet {

QString errorMessage(int number, const QString& detail)
{
    const QString text = vb::errorDescription(number);
    if (text.isEmpty()) return detail;
    return text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
}

void raise(int number, const QString& detail)
{
    throw vb::Error(number, errorMessage(number, detail));
}

}  // namespace jet
