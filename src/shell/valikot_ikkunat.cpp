#include "shell/valikot_ikkunat.h"

#include "common/maakoodit.h"
#include "shell/frmtietoja.h"
#include "shell/ohje.h"

#include <QMainWindow>
#include <QMenuBar>

namespace valikot {

void lisaaOhjevalikko(QMainWindow* ikkuna, bool maaAsetukset)
{
    QMenu* ohje = valikko(ikkuna->menuBar(), QStringLiteral("mnuOhje"), QStringLiteral("&Ohje"));
    kohta(ohje, QStringLiteral("mnuMaakoodit"), QStringLiteral("&Maakoodit..."), [] { se_AvaaMaakoodisivu(); });
    ohje->addSeparator();
    kohta(ohje, QStringLiteral("mnuEtatuki"), QStringLiteral("&Etätuki"), [] { sremo_KaynnistaAsenna(); });
    kohta(ohje, QStringLiteral("mnuOhjekirja"), QStringLiteral("Avaa &ohjekirja"), [] { se_OhjeToiminto(3); });
    kohta(ohje, QStringLiteral("mnuTukisivut"), QStringLiteral("Tukisivut &netissä"), [] { se_OhjeToiminto(0); });
    kohta(ohje, QStringLiteral("mnuPaivitaOhjelma"), QStringLiteral("&Päivitä ohjelma netistä"),
          [] { se_OhjeToiminto(1); });
    if (maaAsetukset)
        kohta(ohje, QStringLiteral("mnuMaaAsetukset"), QStringLiteral("Näytä maa-asetuksia ja ympäristötietoja"),
              [] { se_NaytaMaaAsetukset(); });
    ohje->addSeparator();
    kohta(ohje, QStringLiteral("mnuTietoja"), QStringLiteral("&Tietoja Kelvio Ostoreskontrasta..."),
          [ikkuna] { frmTietoja::nayta(ikkuna); });
}

}  // namespace valikot
