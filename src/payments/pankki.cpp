#include "payments/pankki.h"

#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "core/numerot.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

namespace {

const QString lf = QStringLiteral("\n");

// The trap of the module's routines: the failure in a warning box, and an empty result.
template <class F>
QString funktio(const QString& otsikko, F&& runko)
{
    try {
        return runko();
    } catch (...) {
        vb::captureCurrentException();
        ui::restorePointer();
        ui::MsgBox(vb::Err().Description, ui::vbExclamation, otsikko);
        return QString();
    }
}

// The numeric value of the first character: 0 for anything but a digit, an empty text included.
int ensimmainenNumero(const QString& tili)
{
    return !tili.isEmpty() && tili[0] >= u'0' && tili[0] <= u'9' ? tili[0].unicode() - u'0' : 0;
}

bool tarkisteVaarin(const QString& tili)
{
    const QString kone = KonekielinenTili(tili);
    return KonekielisenTilinTarkiste(kone) != kone.right(1);
}

}  // namespace

QString SelvakielisenTilinVirheet(const QString& tili)
{
    return funktio(QStringLiteral("Function:SelvakielisenTilinVirheet"), [&] {
        QString virheet;
        if (tili.isEmpty()) virheet += QStringLiteral("Tilinumero puuttuu") + lf;
        const int alku = ensimmainenNumero(tili);
        if (alku == 0 || alku == 7 || alku == 9)
            virheet += QStringLiteral("Tilinumero ei voi alkaa merkillä ") + QString::number(alku) + lf;
        if (tili.indexOf(u'-') != 6) virheet += QStringLiteral("Yhdysmerkin tulee olla seitsemäntenä merkkinä") + lf;
        if (tili.size() > 15) virheet += QStringLiteral("Tilinumero voi olla enintään 15 merkin pituinen") + lf;
        return virheet;
    });
}

QString TilinumeroOK(const QString& tili)
{
    return funktio(QStringLiteral("Function:TilinumeroOK"), [&] {
        QString virheet = SelvakielisenTilinVirheet(tili);
        if (tarkisteVaarin(tili)) virheet += QStringLiteral("Tarkiste virheellinen");
        return virheet;
    });
}

QString KonekielinenTili(const QString& tili)
{
    return funktio(QStringLiteral("Function:KonekielinenTili: ") + tili, [&] {
        if (tili.size() < 9 || tili.size() > 15) return QString();
        return machineFormOfReadable(fe_IlmanValilyonteja(tili));
    });
}

QString KonekielisenTilinTarkiste(const QString& konetili)
{
    return funktio(QStringLiteral("Function:KonekielisenTilinTarkiste"), [&] {
        if (konetili.isEmpty()) return QString();
        return QString::number(accountCheckDigit(konetili));
    });
}

QString Pituiseksi(const QString& teksti, int n)
{
    return funktio(QStringLiteral("Function:Pituiseksi"), [&] { return va(teksti, static_cast<qint16>(n)); });
}

void TarkistaTili(const QString& tili)
{
    funktio(QStringLiteral("SUB:TarkistaTili"), [&] {
        const QString virheet = SelvakielisenTilinVirheet(tili);
        if (!virheet.isEmpty()) {
            ui::MsgBox(virheet);
        } else if (tarkisteVaarin(tili)) {
            ui::MsgBox(QStringLiteral("Tarkiste virheellinen"));
        }
        return QString();
    });
}
