/*
 * Writes the lines of a payment batch to a SepaTiedosto the caller keeps open, makes message ids,
 * and asks about paying on a doubtful day. eranAlku writes the head and leaves PmtInf open;
 * KotimaanMaksuAloita adds one transaction and leaves CdtTrfTxInf open too. The matching end
 * routine must therefore follow: KotimaanMaksuLopeta closes both elements, KotimaanMaksuLopetaEra
 * the batch alone. The writers go through kirjoitettu, so an error inside them becomes a report
 * and false.
 */
#include "dormant/sepa_lyhyet.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "payments/sepa.h"
#include "payments/sepa_internal.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/strings.h"

using namespace sepa_rivit;

namespace {

constexpr const char* moduuli = "SEPA";

// The head both starts write; its id is returned for a transaction that shares it.
QString eranAlku(SepaTiedosto& tiedosto, const QString& maksupaiva, const QString& pankkitunnus,
                 const QString& maksajanIBAN, const QString& maksajanBIC)
{
    // Fetched once and kept, so that the head and the transaction built on it carry the same id.
    // The elements below stand in the order the pain.001 schema prescribes; a reordered head would
    // not validate.
    const QString tunniste = tiedosto.vapaaPmtInfId();
    tagi(tiedosto, "<PmtInf>");
    elementti(tiedosto, "PmtInfId", tunniste);
    tagi(tiedosto, "<PmtMtd>TRF</PmtMtd>");
    elementti(tiedosto, "ReqdExctnDt", SEPA_Tilisiirto_Pvm(maksupaiva));
    tagi(tiedosto, "<Dbtr>");
    tunnisteOsapuoli(tiedosto, pankkitunnus);
    tagi(tiedosto, "</Dbtr>");
    tili(tiedosto, "DbtrAcct", fe_IlmanValilyonteja(maksajanIBAN));
    pankki(tiedosto, "DbtrAgt", maksajanBIC);
    return tunniste;
}

// The payee's bank goes into the file when every BIC is written or the account is not Finnish.
void saajanPankki(SepaTiedosto& tiedosto, QString& saajanBIC, const QString& iban)
{
    // With gFIBICmukaan off, an account starting with FI or fi gets no CdtrAgt and the caller's
    // BIC stays as it was. Any other account, an empty one included, goes on to the lookup, whose
    // result replaces the caller's BIC even when it is empty; only the element is then left out.
    if (!gFIBICmukaan && iban.startsWith(QLatin1String("FI"), Qt::CaseInsensitive)) return;
    saajanBIC = sepa_SaajanBIC(saajanBIC, iban);
    if (!saajanBIC.isEmpty()) pankki(tiedosto, "CdtrAgt", saajanBIC);
}

template <class F>
bool kirjoitettu(int paikka, const char* rutiini, F&& kirjoita)
{
    return trapped(paikka, moduuli, rutiini, false, [&] {
        kirjoita();
        return true;
    });
}

QString viestinEtuliite()
{
    if (gQYProjekti == u"QE") return QStringLiteral("KelvioI-");
    if (gQYProjekti == u"QC") return QStringLiteral("KelvioL-");
    return {};
}

qint64 viestinPohja()
{
    if (gQYProjekti == u"QE") return 10000000;
    if (gQYProjekti == u"QC") return 20000000;
    return 0;
}

}  // namespace

namespace dormant {

bool SEPA_Tilisiirto_KotimaanMaksuAloita(SepaTiedosto& tiedosto, const QString& maksupaiva,
                                         const QString& pankkitunnus, const QString& maksajanIBAN,
                                         const QString& maksajanBIC, double summa, QString& saajanBIC,
                                         const QString& saajanNimi, const QString& saajanIBAN)
{
    return kirjoitettu(6013, "SEPA_Tilisiirto_KotimaanMaksuAloita", [&] {
        const QString tunniste = eranAlku(tiedosto, maksupaiva, pankkitunnus, maksajanIBAN, maksajanBIC);
        // Stripped here because both the FI test in saajanPankki and the account element take this
        // form.
        const QString iban = fe_IlmanValilyonteja(saajanIBAN);
        maksunAlku(tiedosto, summa, tunniste);
        saajanPankki(tiedosto, saajanBIC, iban);
        tagi(tiedosto, "<Cdtr>");
        elementti(tiedosto, "Nm", muunnettu(saajanNimi));
        tagi(tiedosto, "</Cdtr>");
        tili(tiedosto, "CdtrAcct", iban);
    });
}

bool SEPA_Tilisiirto_KotimaanEraAloita(SepaTiedosto& tiedosto, const QString& maksupaiva,
                                       const QString& pankkitunnus, const QString& maksajanIBAN,
                                       const QString& maksajanBIC)
{
    return kirjoitettu(6901, "SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu",
                       [&] { eranAlku(tiedosto, maksupaiva, pankkitunnus, maksajanIBAN, maksajanBIC); });
}

bool SEPA_Tilisiirto_KotimaanMaksuLopeta(SepaTiedosto& tiedosto)
{
    return kirjoitettu(6015, "SEPA_Tilisiirto_KotimaanMaksuLopeta", [&] {
        // Innermost first, as the transaction lies inside the batch.
        tagi(tiedosto, "</CdtTrfTxInf>");
        tagi(tiedosto, "</PmtInf>");
    });
}

bool SEPA_Tilisiirto_KotimaanMaksuLopetaEra(SepaTiedosto& tiedosto)
{
    return kirjoitettu(6904, "SEPA_Tilisiirto_KotimaanMaksuLopetaEra", [&] { tagi(tiedosto, "</PmtInf>"); });
}

QString svmigr_VapaaMessageId()
{
    return trapped(6108, moduuli, "svmigr_VapaaMessageId", QString(), [&] {
        Tunnuslaskuri laskuri(gJuurenPolku, QStringLiteral("svmigrmi.oma"), QStringLiteral("MsgId"), viestinPohja());
        const qint64 numero = laskuri.seuraava();
        // Saved before the id is returned: if saving fails, the caller gets an empty text and not
        // a number that a later call could hand out again.
        laskuri.tallenna();
        return viestinEtuliite() + vb::Now().toString(QStringLiteral("yyyyMMdd")) + u'-' + QString::number(numero);
    });
}

bool SEPA_PankkipaivallaJatketaanko(const QString& pvm)
{
    return trapped(9559, "SEPA.bas", "SEPA_PankkipaivallaJatketaanko", false, [&] {
        // An empty reason means a bank day, and no question is shown. Otherwise only Yes gives
        // true; No, or a failure on the way, gives false.
        const QString syy = SEPA_PankkipaivattomyydenSyy(pvm);
        if (syy.isEmpty()) return true;
        return ui::MsgBox(pvm + QStringLiteral(" on ") + syy
                              + QStringLiteral(", joka ei ehkä ole pankkipäivä Suomessa.\nMaksetaanko silti silloin?"),
                          ui::vbYesNo | ui::vbDefaultButton2)
            == ui::vbYes;
    });
}

}  // namespace dormant
