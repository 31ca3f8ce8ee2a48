#include "register/tilitaydennys.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "platform/ui/prompt.h"

namespace {

bool tyhja(const QString& teksti)
{
    return teksti.trimmed().isEmpty();
}

bool hyvaksytaankoSilti(const QString& kysymys)
{
    return ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2) == ui::vbYes;
}

void tayta(QString& kentta, const QString& arvo)
{
    if (tyhja(kentta)) kentta = arvo;
}

}  // namespace

bool hyvaksytaankoTili(const QString& tili)
{
    if (tyhja(tili) || fe_TarkistaTili(tili)) return true;
    return hyvaksytaankoSilti(QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"));
}

bool hyvaksytaankoIban(const QString& iban)
{
    if (tyhja(iban) || fe_TarkistaIBAN(fe_IlmanValilyonteja(iban))) return true;
    return hyvaksytaankoSilti(QStringLiteral("IBAN-tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"));
}

void taydennaRivilla(int kentta, Pankkitiedot& tiedot)
{
    if (kentta == myyjakentta::tili && !tyhja(tiedot.tili)) {
        if (tyhja(tiedot.iban) && tyhja(tiedot.bic)) {
            tiedot.iban = fe_IBAN(tiedot.tili, 1);
            tiedot.bic = fe_BIC(tiedot.tili, 0);
        }
        tayta(tiedot.pankki, fe_BIC(fe_suomitili(tiedot.iban), 1));
    } else if (kentta == myyjakentta::iban && !tyhja(tiedot.iban)) {
        const QString suomitili = fe_suomitili(tiedot.iban);
        tayta(tiedot.tili, suomitili);
        tayta(tiedot.bic, fe_BIC(suomitili, 0));
        tayta(tiedot.pankki, fe_BIC(suomitili, 1));
    }
}

void taydennaKortilla(int kentta, Pankkitiedot& tiedot)
{
    if (kentta == myyjakentta::tili && !tyhja(tiedot.tili)) {
        if (!tyhja(tiedot.iban) || !tyhja(tiedot.bic)) return;
        tiedot.iban = fe_IBAN(tiedot.tili, 1);
        tiedot.bic = fe_BIC(tiedot.tili, 0);
        tayta(tiedot.pankki, fe_BIC(tiedot.tili, 1));
    } else if (kentta == myyjakentta::iban && !tyhja(tiedot.iban) && tyhja(tiedot.tili)) {
        tiedot.tili = fe_suomitili(tiedot.iban);
        tayta(tiedot.pankki, fe_BIC(tiedot.tili, 1));
        tayta(tiedot.bic, fe_BIC(tiedot.tili, 0));
    }
}
