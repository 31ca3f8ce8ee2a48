#include "core/sovellus_ikkunat.h"

#include "core/valikko_ikkunat.h"
#include "platform/ui/default_button.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/program_icon.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/window_captions.h"

Sovellus::Sovellus(int& argc, char** argv) : QApplication(argc, argv)
{
    ui::loadQtTranslations();
    ui::keepCaptionsWhole();
    ui::pressOnlyNamedDefaults();
    ui::keepKeyboardRules();
    setWindowIcon(ui::programIcon());
    ui::setHandlerReport(valikot::raportoiKasittelyssa);
}

bool Sovellus::notify(QObject* vastaanottaja, QEvent* tapahtuma)
{
    try {
        return QApplication::notify(vastaanottaja, tapahtuma);
    } catch (...) {
        valikot::raportoiKasittelyssa(vastaanottaja, vastaanottaja->objectName());
        return false;
    }
}
