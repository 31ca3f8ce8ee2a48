#include "core/sovellus_ikkunat.h"

#include "core/valikko_ikkunat.h"

Sovellus::Sovellus(int& argc, char** argv) : QApplication(argc, argv) {}

bool Sovellus::notify(QObject* vastaanottaja, QEvent* tapahtuma)
{
    try {
        return QApplication::notify(vastaanottaja, tapahtuma);
    } catch (...) {
        valikot::raportoiKasittelyssa(vastaanottaja, vastaanottaja->objectName());
        return false;
    }
}
