#include "core/globals.h"

#include "core/hooks.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/resettable.h"
#include "platform/ui/loaded_window.h"

#include <QLocale>

OhjelmanTila ohjelmanTila;

void resetGlobals()
{
    ohjelmanTila = {};
}

void resetProgramState()
{
    ui::unloadAllWindows();
    core::hooks() = {};
    platform::resetPlatformState();
    QLocale::setDefault(QLocale::system());
    resetGlobals();
}
