#include "ledger/pvmero.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"

#include <QtGlobal>
#include <cmath>

namespace pvmero {

namespace {

constexpr int suurinRaja = 32767;

QString arvo(const QString& avain, const QString& oletus)
{
    const QString luettu = fe_LueAsetus(polku(), QString(), avain);
    return luettu.isEmpty() ? oletus : luettu;
}

}  // namespace

QString polku()
{
    return gYrityksenHakemisto + tiedosto;
}

int rajaPaivina(const QString& teksti)
{
    const double paivia = std::fabs(std::trunc(fe_yleisval(teksti)));
    return static_cast<int>(qMin<double>(paivia, suurinRaja));
}

Tarkistus asetukset(const QString& laji)
{
    const QString nimi = laji == QLatin1String("lasku") ? QStringLiteral("Laskun") : QStringLiteral("Suoritus");
    Tarkistus tarkistus;
    tarkistus.paalla =
        arvo(QStringLiteral("chk") + nimi + QStringLiteral("Pvm"), QStringLiteral("1")) == QLatin1String("1");
    tarkistus.paivia = rajaPaivina(arvo(QStringLiteral("txt") + nimi + QStringLiteral("PvmEro"), oletusraja));
    return tarkistus;
}

}  // namespace pvmero

bool TarkistaPvmEro(const QString& pvm, const QString& laji)
{
    gPvmEroKysytty = false;
    const pvmero::Tarkistus tarkistus = pvmero::asetukset(laji);
    if (!tarkistus.paalla) return true;
    const qint64 ero = vb::Date().daysTo(vb::CDate(pvm).date());
    if (std::llabs(ero) <= tarkistus.paivia) return true;
    gPvmEroKysytty = true;
    const QString kysymys = QStringLiteral("Päivämäärä ei ole ") + QString::number(tarkistus.paivia)
        + QStringLiteral(" päivän sisällä kuluvasta päivästä. Hyväksytäänkö silti?");
    return ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Tarkista päivämäärä")) == ui::vbYes;
}
