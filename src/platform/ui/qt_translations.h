#pragma once
// Qt's own dialogs (file dialogs, input boxes, the buttons of standard boxes) speak the program's
// language: Finnish, whatever the desktop's language is.
#include <QString>

namespace ui {

// Installs Qt's Finnish translations from the folder (by default Qt's own translations folder).
// False when they are not there: the dialogs then stay in Qt's English and the program goes on.
bool loadQtTranslations(const QString& folder = {});

}  // namespace ui
