#include "register/kortistovalikot_ikkunat.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/valikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "register/korstulosta.h"

#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

QString kortistonSarakeotsikko(const jet::Recordset& rs, int kentta)
{
    const QString nimi = rs.field(kentta).name;
    if (kentta == 17 && nimi == QLatin1String("Vapaa1")) return QStringLiteral("Oletusmaksuehto");
    if (nimi.endsWith(QLatin1String("mk"), Qt::CaseInsensitive)) return nimi.left(nimi.size() - 2) + fe_Rahayksikko();
    return nimi;
}

QMenu* omatulostevalikko(QMenuBar* palkki, const QString& nimi, const QString& ikkuna)
{
    QMenu* omatuloste = valikot::valikko(palkki, QStringLiteral("mnuOmatuloste"), QStringLiteral("Om&atuloste"));
    for (int n = 0; n < 10; ++n) {
        const QString oletus = n < 9 ? QStringLiteral("Tuloste &%1").arg(n + 1) : QStringLiteral("Tuloste 1&0");
        QAction* tuloste = valikot::kohta(omatuloste, QStringLiteral("%1_%2").arg(nimi).arg(n), oletus,
                                          [ikkuna, n] { OmatulosteAk(ikkuna, n); });
        const QString teksti =
            fe_LueIni(gYrityksenHakemisto + QStringLiteral("aktulos%1.oma").arg(n), {}, QStringLiteral("txtMenuNimi"));
        if (!teksti.isEmpty()) tuloste->setText(teksti);
    }
    return omatuloste;
}

QGroupBox* liitaTaiAinoa(QWidget* ikkuna, const QString& nimi, const QString& otsikko, QRadioButton*& optLiita)
{
    auto* kehys = ui::control<QGroupBox>(ikkuna, nimi, otsikko);
    optLiita = ui::control<QRadioButton>(kehys, QStringLiteral("optLiita"), QStringLiteral("&Liitä jatkoksi"));
    auto* optAinoa = ui::control<QRadioButton>(kehys, QStringLiteral("optAinoa"), QStringLiteral("&Aseta ainoaksi"));
    optLiita->setChecked(true);
    auto* toiminnot = new QVBoxLayout(kehys);
    toiminnot->addWidget(optLiita);
    toiminnot->addWidget(optAinoa);
    return kehys;
}
