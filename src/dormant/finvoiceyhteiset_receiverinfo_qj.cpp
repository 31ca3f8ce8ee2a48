// Receiver-info notices into the customer registers of the companies under the data root, and
// in-house mode, in which the company whose own biller address is the in-house one has its
// changes made in the in-house customer database instead.
#include "dormant/finvoiceyhteiset.h"
#include "dormant/finvoiceyhteiset_receiverinfo.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "payments/sepa.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/strings.h"

#include <QCoreApplication>

#include <memory>

namespace dormant {
namespace {

using receiverinfo::Ajo;
using receiverinfo::Kasittely;

// The two in-house settings; an absent file or key leaves in-house mode off.
const QString omatAsetukset = QStringLiteral("finvomat.oma");
// Biller address that switches in-house mode on: kasittele compares it with the found company's
// own address, so the mode holds for that one company and the others go through tavallinen.
const QString omaLaskuttajaosoite = QStringLiteral("OMA_LASKUTTAJAOSOITE");
// Database path that omaTalo opens; it is read only once in-house mode has been established for
// the notice.
const QString omaAsiakaskanta = QStringLiteral("OMA_ASIAKASKANTA");

// The values of a notice; each from the first line that holds its tag.
struct Ilmoitus : receiverinfo::Valtuutus {
    // Filled from the untyped identifier or from type 09, 08 or 99, whichever line comes first in
    // the notice; kept as text, because the customer register is searched with the text value.
    QString asiakasnumero;
    QString ostajanNimi;
    QString ostajanTunnus;
};

// The empty last list means that a new or changed authorisation empties no further customer
// fields. In-house mode uses this register too, but only to compare and report a cancellation, not
// to write.
const receiverinfo::Rekisteri asiakaskortisto{QStringLiteral("Koodirivi"), QStringLiteral("asiakkaalla"), {}};

// Reads the values: a line is tested against the tags in order and gives at most one value,
// except that the buyer identifier's line is also tested for the buyer name.
Ilmoitus lueIlmoitus(const QStringList& rivit)
{
    // Pairs a tag with the member it fills, so several tags can share one member and a new tag
    // needs only a table row.
    struct Tagi {
        const char* teksti;
        QString Ilmoitus::*arvo;
    };
    // The untyped identifier tag includes its closing bracket and so does not match the typed
    // ones. The table order decides only which tag a line is tested against first; between lines,
    // the earlier line wins.
    static const Tagi tagit[] = {
        {"<SellerInvoiceIdentifier>", &Ilmoitus::asiakasnumero},
        {"<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"09\">", &Ilmoitus::asiakasnumero},
        {"<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"08\">", &Ilmoitus::asiakasnumero},
        {"<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"99\">", &Ilmoitus::asiakasnumero},
        {"<InvoiceRecipientAddress>", &Ilmoitus::vastaanottaja},
        {"<InvoiceRecipientIntermediatorAddress>", &Ilmoitus::valittaja},
        {"<BuyerServiceCode>", &Ilmoitus::palvelukoodi},
        {"<MessageActionCode>", &Ilmoitus::toiminto},
        {"<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"01\">", &Ilmoitus::ostajanTunnus},
        {"<BuyerOrganisationName>", &Ilmoitus::ostajanNimi},
    };
    Ilmoitus ilmoitus;
    // Members already read are remembered here rather than recognised by being non-empty, so an
    // empty first value still counts as the value. For example, a type 09 line giving 123 followed
    // by a type 08 line giving 456 leaves asiakasnumero at 123.
    QList<QString Ilmoitus::*> luetut;
    for (QString rivi : rivit) {
        for (const Tagi& tagi : tagit) {
            if (!rivi.contains(QLatin1String(tagi.teksti), Qt::CaseInsensitive)) continue;
            if (!luetut.contains(tagi.arvo)) {
                ilmoitus.*tagi.arvo = finv_TiedonArvo(rivi);
                luetut << tagi.arvo;
            }
            // Any other matching tag ends the tests for the line, even when its member had already
            // been read and nothing was stored. After the buyer identifier the loop goes on to the
            // last table row, the buyer name, so that row must stay below it.
            if (tagi.arvo != &Ilmoitus::ostajanTunnus) break;
        }
    }
    return ilmoitus;
}

QString teksti(const jet::Recordset& rs, const QString& kentta)
{
    return rs.value(kentta).toString();
}

// A recordset of the rows of the table whose field equals the value, bound as a parameter.
std::shared_ptr<jet::Recordset> haeRivit(jet::Database& kanta, const QString& taulu, const QString& kentta,
                                      const QVariant& arvo)
{
    return kanta.openRecordset(QStringLiteral("SELECT * FROM ") + kanta.quotedTable(taulu) + QStringLiteral(" WHERE ")
                                   + kanta.quotedField(taulu, kentta) + QStringLiteral(" = ?"),
                               jet::RecordsetType::Dynaset, {arvo});
}

QString perusasetus(const QString& hakemisto, const QString& avain)
{
    return fe_LueAsetus(hakemisto + QStringLiteral("perus.oma"), QString(), avain);
}

class Asiakasrekisteri : public receiverinfo::Muunnelma {
public:
    int virhepaikka() const override { return 9357; }
    const char* rutiini() const override { return "finv_LueReceiverInfoQJ"; }
    QString loppurivi() const override
    {
        return QStringLiteral("Käsitellyt ReceiverInfo-tiedostot siirretty luetut-kansioon.");
    }
    std::optional<QString> etsiYhtio(Ajo& ajo, const QString& laskuttaja) override;
    Kasittely kasittele(Ajo& ajo) override;

private:
    // False when the user chose to interrupt the run.
    bool jatketaankoMuustaTiedosta(Ajo& ajo, jet::Database& asiakkaat);
    void tavallinen(Ajo& ajo, jet::Database& asiakkaat, const Ilmoitus& ilmoitus);
    void omaTalo(Ajo& ajo, jet::Database& asiakkaat, const QString& omaKanta, const Ilmoitus& ilmoitus);
    // The action caption of the in-house lines; nothing after a logged problem.
    static std::optional<QString> kirjaaOmaan(Ajo& ajo, const jet::Recordset& asiakas, jet::Recordset& rivi,
                                              const Ilmoitus& ilmoitus);
    static void tulostaOmatRivit(const QString& otsikko, const jet::Recordset& asiakas, const Ilmoitus& ilmoitus);
    static void eiLoydy(Ajo& ajo, const Ilmoitus& ilmoitus);

    QString kanta_;  // the customer database of the found company
    QString omaOsoite_;  // the found company's own biller address
};

// A matching address is not enough: the company's customer register must also hold the notice's
// customer number, so of several companies sharing an address the first listed one that knows the
// customer is taken. kanta_ and omaOsoite_ are set only on success, and kasittele relies on both.
std::optional<QString> Asiakasrekisteri::etsiYhtio(Ajo& ajo, const QString& laskuttaja)
{
    // Both are declared outside the loop because the not-found text uses them. omaOsoite then
    // holds the address read last, from a folder not skipped as "mk", and asiakasnumero stays
    // empty if no folder's address matched, since the notice is parsed only after a match.
    QString omaOsoite;
    QString asiakasnumero;
    for (const QString& hakemisto : receiverinfo::yhtioHakemistot()) {
        if (perusasetus(hakemisto, QStringLiteral("RAHAYKSIKKÖ")) == u"mk") continue;
        omaOsoite = receiverinfo::omaOsoite(hakemisto);
        // The empty check keeps a company without an own address from matching a notice whose
        // biller address is empty as well.
        if (omaOsoite.isEmpty() || omaOsoite != laskuttaja) continue;
        gYrityksenNimi = perusasetus(hakemisto, QStringLiteral("NIMI"));
        asiakasnumero = lueIlmoitus(ajo.osanRivit()).asiakasnumero;
        const QString kanta = perusasetus(hakemisto, QStringLiteral("ASIAKKAAT"));
        // The search only looks for the number, so the database is opened read-only here;
        // kasittele opens it again for the changes.
        jet::Database asiakkaat = jet::Database::open(kanta, jet::OpenMode::ReadOnly);
        if (haeRivit(asiakkaat, QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), asiakasnumero)->eof()) continue;
        gYrityksenHakemisto = hakemisto;
        kanta_ = kanta;
        omaOsoite_ = omaOsoite;
        return std::nullopt;
    }
    return QStringLiteral("Ei löydy yritystä, jonka Finvoice-laskuttajatietojen lähetysosoite on sama kuin "
                          "vastaanottoilmoitustiedostossa (FinvoiceReceiverInfo) oleva ")
         + laskuttaja + QStringLiteral(" ja josta löytyy asiakas numero ") + asiakasnumero
         + QStringLiteral("\r\n\r\napuPT=") + omaOsoite + QStringLiteral(", tyIBAN=") + laskuttaja
         + QStringLiteral("\r\n");
}

// The checks come before the header, so an empty register or an interrupted run prints no header
// for the notice. Valmis is returned for refused notices too: their problem is already logged, and
// the part file is to be filed, not tried again.
Kasittely Asiakasrekisteri::kasittele(Ajo& ajo)
{
    jet::Database asiakkaat = jet::Database::open(kanta_);
    if (asiakkaat.openRecordset(QStringLiteral("Asiakkaat"))->eof()) {
        ajo.pulma(QStringLiteral("Asiakaskortistossa ei yhtään asiakasta"),
                  QStringLiteral("Jätettiin asiakaskortisto käsittelemättä"));
        return Kasittely::Valmis;
    }
    if (!jatketaankoMuustaTiedosta(ajo, asiakkaat)) return Kasittely::Keskeytetty;
    const QString omat = gJuurenPolku + omatAsetukset;
    // etsiYhtio passes over companies without an own address, so omaOsoite_ has content here and a
    // missing setting cannot turn the mode on. The settings are read again for each notice.
    const bool omaTila = omaOsoite_ == fe_LueAsetus(omat, QString(), omaLaskuttajaosoite);
    ajo.tulostaOtsikko(QStringLiteral("Asiakaskortisto ") + kanta_,
                       QStringLiteral("Laskuttaja ") + perusasetus(gYrityksenHakemisto, QStringLiteral("NIMI")));
    const Ilmoitus ilmoitus = lueIlmoitus(ajo.osanRivit());
    if (omaTila)
        omaTalo(ajo, asiakkaat, fe_LueAsetus(omat, QString(), omaAsiakaskanta), ilmoitus);
    else
        tavallinen(ajo, asiakkaat, ilmoitus);
    return Kasittely::Valmis;
}

// Address records contain plus signs, so a non-blank Koodirivi without one is taken to be the
// user's own data, which a new authorisation would overwrite. For example, "VIP" raises the
// question, while "123+ABC++" does not. Joining with an empty string lets Null fields pass through
// TRIM and LIKE as empty text. The question returns with every notice as long as such rows remain,
// and it is asked before in-house mode is considered.
bool Asiakasrekisteri::jatketaankoMuustaTiedosta(Ajo& ajo, jet::Database& asiakkaat)
{
    const bool muutakin =
        !asiakkaat
             .openRecordset(QStringLiteral("SELECT * FROM Asiakkaat WHERE TRIM('' & Koodirivi) <> '' "
                                           "AND NOT ('' & Koodirivi LIKE '*+*')"))
             ->eof();
    if (!muutakin) return true;
    const QString kysymys = QStringLiteral("Asiakaskortistossa ") + kanta_
                          + QStringLiteral(" on Koodirivi-kentässä muutakin tietoa kuin verkkolaskuosoitteita.\n"
                                           "Keskeytänkö, jotta pääset kopioimaan nuo tiedot turvaan johonkin muuhun "
                                           "vapaaseen kenttään?");
    // Yes means interrupt, so any other answer carries on. The interruption is logged as a
    // problem, and the closing message therefore counts it as one.
    if (ui::MsgBox(kysymys, ui::vbYesNo, QCoreApplication::applicationName()) != ui::vbYes) return true;
    ajo.pulma(QStringLiteral("Asiakaskortistossa ") + kanta_
                  + QStringLiteral(" on Koodirivi-kentässä muutakin tietoa kuin verkkolaskuosoitteita"),
              QStringLiteral("Käyttäjä keskeytti sisäänluvun, jotta päästään kopioimaan nuo tiedot turvaan johonkin "
                             "muuhun vapaaseen kenttään"));
    return false;
}

// The row is fetched again as an editable dynaset because sovella writes to it. Counting the
// success or logging the problem is left to sovella, so nothing may be counted here.
void Asiakasrekisteri::tavallinen(Ajo& ajo, jet::Database& asiakkaat, const Ilmoitus& ilmoitus)
{
    const auto asiakas = haeRivit(asiakkaat, QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), ilmoitus.asiakasnumero);
    if (asiakas->eof()) return eiLoydy(ajo, ilmoitus);
    receiverinfo::sovella(ajo, *asiakas, ilmoitus, asiakaskortisto);
}

// Two rows are needed: the company's customer row gives the name and the stored address record,
// and the osokone row of the in-house database receives the changes. If either is missing, the
// notice is refused before anything is written.
void Asiakasrekisteri::omaTalo(Ajo& ajo, jet::Database& asiakkaat, const QString& omaKanta, const Ilmoitus& ilmoitus)
{
    jet::Database oma = jet::Database::open(omaKanta);
    const auto asiakas = haeRivit(asiakkaat, QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), ilmoitus.asiakasnumero);
    bool numero = false;
    // The in-house key is searched as a number, so " 1042 " finds key 1042, while "A12" or an
    // empty number fails to convert and leaves rivi null.
    const double avain = ilmoitus.asiakasnumero.trimmed().toDouble(&numero);
    const auto rivi = numero ? haeRivit(oma, QStringLiteral("osokone"), QStringLiteral("avain"), avain) : nullptr;
    // The null test must stay before rivi->eof(), since a customer number that is not numeric
    // gives no recordset at all.
    if (asiakas->eof() || !rivi || rivi->eof()) return eiLoydy(ajo, ilmoitus);
    // A refused notice has already been logged and counted by kirjaaOmaan, so only a returned
    // caption leads to report lines and a success; each notice is thus counted once.
    if (const std::optional<QString> otsikko = kirjaaOmaan(ajo, *asiakas, *rivi, ilmoitus)) {
        tulostaOmatRivit(*otsikko, *asiakas, ilmoitus);
        ajo.onnistui();
    }
}

// Writes to the in-house row or logs why not. The action is compared exactly, in capitals, so
// "delete" ends up as an unknown action.
std::optional<QString> Asiakasrekisteri::kirjaaOmaan(Ajo& ajo, const jet::Recordset& asiakas, jet::Recordset& rivi,
                                                     const Ilmoitus& ilmoitus)
{
    // A new authorisation and a change write the same values, replacing whatever was there; only
    // the caption differs. Paper invoicing by post or e-mail is not distinguished here:
    // laskuspostiin is simply cleared.
    if (ilmoitus.toiminto == u"ADD" || ilmoitus.toiminto == u"CHANGE") {
        rivi.edit();
        rivi.setValue(QStringLiteral("verkkolaskuosoite"), ilmoitus.vastaanottaja);
        rivi.setValue(QStringLiteral("valittaja"), ilmoitus.valittaja);
        rivi.setValue(QStringLiteral("laskuspostiin"), false);
        rivi.update();
        return ilmoitus.toiminto == u"ADD" ? QStringLiteral("Uusi valtuutus: ") : QStringLiteral("Valtuutuksen muutos: ");
    }
    if (ilmoitus.toiminto != u"DELETE") {
        receiverinfo::tuntematonToiminto(ajo, ilmoitus);
        return std::nullopt;
    }
    // The comparison uses Koodirivi in the company's customer row, not the osokone row about to be
    // emptied. A cancellation that names another address must leave the current authorisation in
    // force, so this test has to precede the edit.
    if (!receiverinfo::samaOsoite(asiakas, ilmoitus, asiakaskortisto)) {
        receiverinfo::eriOsoite(ajo, asiakas, ilmoitus, asiakaskortisto);
        return std::nullopt;
    }
    const QString sahkoposti = vb::Trim(teksti(rivi, QStringLiteral("sahkopostilaskuosoite")));
    rivi.edit();
    rivi.setValue(QStringLiteral("verkkolaskuosoite"), QStringLiteral(""));
    rivi.setValue(QStringLiteral("valittaja"), QStringLiteral(""));
    // The flag is raised only when the row has an e-mail invoice address containing an at sign;
    // with a blank value or "-" it keeps its earlier state.
    if (!sahkoposti.isEmpty() && sahkoposti.contains(u'@')) rivi.setValue(QStringLiteral("laskuspostiin"), true);
    rivi.update();
    return QStringLiteral("Valtuutuksen irtisanominen: ");
}

void Asiakasrekisteri::tulostaOmatRivit(const QString& otsikko, const jet::Recordset& asiakas, const Ilmoitus& ilmoitus)
{
    print::Printer& p = print::current();
    receiverinfo::tulostaKohtaan(1.5, otsikko);
    // Taken after the caption is printed and before the name, so that the buyer's name on the
    // second line starts right under the customer's name, whatever the caption's width.
    const double nimenKohta = p.currentX();
    p.printText(teksti(asiakas, QStringLiteral("nimi")) + QStringLiteral(" - ") + teksti(asiakas, QStringLiteral("Lisänimi"))
                + u' ' + ilmoitus.tietueenAlku());
    receiverinfo::seuraavaRivi();
    receiverinfo::tulostaKohtaan(1.5, ilmoitus.asiakasnumero);
    receiverinfo::tulostaKohtaan(nimenKohta, ilmoitus.ostajanNimi + QStringLiteral("  ") + ilmoitus.ostajanTunnus);
    receiverinfo::seuraavaRivi();
}

// Serves both modes, so in-house the same text also covers a customer who is in the register but
// has no osokone row or has a number that is not numeric. For an unknown action toimintoteksti is
// empty and the text ends after the first sentence.
void Asiakasrekisteri::eiLoydy(Ajo& ajo, const Ilmoitus& ilmoitus)
{
    const QString alku = ilmoitus.asiakasnumero.isEmpty()
                           ? QStringLiteral("Asiakasnumero on tyhjä. ")
                           : QStringLiteral("Asiakasnumeroa ") + ilmoitus.asiakasnumero + QStringLiteral(" ei löydy. ");
    ajo.pulma(alku + ilmoitus.toimintoteksti(), QStringLiteral("Jätettiin ilmoitus huomiotta"));
}

}  // namespace

void finv_LueReceiverInfoQJ()
{
    // One variant object serves the whole run, because etsiYhtio leaves the found database and
    // address in it for kasittele.
    Asiakasrekisteri muunnelma;
    receiverinfo::aja(muunnelma);
}

}  // namespace dormant
