#include "core/otsikko_ikkunat.h"

#include "core/globals.h"

#include <QWidget>

void se_DebugOtsikko(QWidget* lomake)
{
    if (!gDebug) return;
    lomake->setWindowTitle(lomake->windowTitle() + QStringLiteral(" - ") + lomake->objectName()
                           + QStringLiteral(" (ver:") + gVersio + u')');
}
