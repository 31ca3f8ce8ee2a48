// Receiver-info notices applied to the payers of housing companies: the notice's reference ties it
// to its housing company, and the user chooses in the period window the follow-up period whose
// payer it concerns.
#include "dormant/finvoiceyhteiset.h"
#include "dormant/finvoiceyhteiset_receiverinfo.h"
#include "dormant/finvoiceyhteiset_taloyhtiot.h"

#include "common/tekstit.h"
#include "core/globals.h"
#include "dormant/frmseurantajakso.h"
#include "dormant/sepa_viitteet.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QPushButton>

namespace dormant {
namespace {

using receiverinfo::Ajo;
using receiverinfo::Kasittely;

// A payer's new or changed authorisation also empties Suoraveloitus; a cancellation is not covered
// by that list.
const receiverinfo::Rekisteri maksajarekisteri{QStringLiteral("verkkolaskuosoite"), QStringLiteral("maksajalla"),
                                               {QStringLiteral("Suoraveloitus")}};
const QString ohitettuSeurantajakso = QStringLiteral("Jätettiin seurantajakso käsittelemättä");
const QString ohitettuIlmoitus = QStringLiteral("Jätettiin ilmoitus huomiotta");

struct Ilmoitus : receiverinfo::Valtuutus {
    QString viite;
};

// The reference comes from the last qualifying line, the other values from the first line holding
// their tag. Blanks are removed from the recipient address alone, so the intermediator and the
// codes are compared and stored as read.
Ilmoitus lueIlmoitus(const QStringList& rivit)
{
    Ilmoitus ilmoitus;
    ilmoitus.viite = taloyhtiot::viite(rivit);
    ilmoitus.vastaanottaja =
        fe_IlmanValilyonteja(receiverinfo::ensimmainenArvo(rivit, QStringLiteral("<InvoiceRecipientAddress>")));
    ilmoitus.valittaja = receiverinfo::ensimmainenArvo(rivit, QStringLiteral("<InvoiceRecipientIntermediatorAddress>"));
    ilmoitus.palvelukoodi = receiverinfo::ensimmainenArvo(rivit, QStringLiteral("<BuyerServiceCode>"));
    ilmoitus.toiminto = receiverinfo::ensimmainenArvo(rivit, QStringLiteral("<MessageActionCode>"));
    return ilmoitus;
}

// The period window for the notice; the chosen database, nothing when it was closed without one.
std::optional<QString> kysySeurantajakso()
{
    // The window lists the periods of gYrityksenHakemisto, so etsiYhtio must have set the folder
    // first.
    frmSeurantajakso ikkuna(gYrityksenHakemisto, QApplication::activeWindow());
    ui::setCaption(&ikkuna, QStringLiteral("Mihin seurantajaksoon valtuutus kohdistetaan?"));
    ui::setCaption(ikkuna.cmdPeruuta(), QStringLiteral("&Poistu"));
    ikkuna.valtuutustila = true;
    // "-1" stands for no choice. It must be set before exec, because finding it unchanged
    // afterwards is the only sign here that no period was chosen.
    ikkuna.valittuKanta = QStringLiteral("-1");
    ikkuna.exec();
    ikkuna.valtuutustila = false;
    if (ikkuna.valittuKanta == u"-1") return std::nullopt;
    return ikkuna.valittuKanta;
}

bool tyhja(jet::Database& kanta, const QString& taulu)
{
    return kanta.openRecordset(taulu)->eof();
}

class Taloyhtiorekisteri : public receiverinfo::Muunnelma {
public:
    int virhepaikka() const override { return 356; }
    const char* rutiini() const override { return "finv_LueReceiverInfoQE"; }
    QString loppurivi() const override
    {
        return QStringLiteral("Käsitellyt ReceiverInfo-tiedostot siirretty luetut-kansion alle");
    }
    std::optional<QString> etsiYhtio(Ajo& ajo, const QString& laskuttaja) override;
    Kasittely kasittele(Ajo& ajo) override;
    void keskeytetty(const Ajo& ajo) override;

private:
    static void kohdista(Ajo& ajo, jet::Database& kanta);
};

// The address gives the candidates and the reference picks one of them. The notice is searched for
// a reference only when there are candidates, so the problem text shows an empty reference when
// the address matched no company. The database that held the reference is not kept, because the
// user chooses the period in kasittele.
std::optional<QString> Taloyhtiorekisteri::etsiYhtio(Ajo& ajo, const QString& laskuttaja)
{
    const QStringList ehdokkaat = taloyhtiot::ehdokkaat(laskuttaja);
    const QString viite = ehdokkaat.isEmpty() ? QString() : taloyhtiot::viite(ajo.osanRivit());
    const std::optional<QString> taloyhtio = taloyhtiot::viitteenTaloyhtio(ehdokkaat, viite);
    if (!taloyhtio) return taloyhtiot::eiLoydy(laskuttaja, viite);
    gYrityksenHakemisto = *taloyhtio;
    return std::nullopt;
}

Kasittely Taloyhtiorekisteri::kasittele(Ajo& ajo)
{
    const std::optional<QString> seurantajakso = kysySeurantajakso();
    // Tested before the missing choice: a cancelled window stops the whole run, whereas one closed
    // without a choice only leaves this part file for the next run and logs nothing.
    if (gPeruttu) return Kasittely::Keskeytetty;
    if (!seurantajakso) return Kasittely::Ohitettu;
    jet::Database kanta = jet::Database::open(os::nativePath(*seurantajakso));
    // This check precedes the header and the one on Viitenumerot follows it, so a period without
    // payers leaves no header on the report, while one without references does.
    if (tyhja(kanta, QStringLiteral("Maksajat"))) {
        ajo.pulma(QStringLiteral("Taloyhtiön seurantajaksossa ei yhtään maksajaa"), ohitettuSeurantajakso);
        return Kasittely::Valmis;
    }
    ajo.tulostaOtsikko(QStringLiteral("Seurantajakson tietokanta ") + *seurantajakso,
                       QStringLiteral("Taloyhtiö ") + taloyhtiot::yhtionNimi(gYrityksenHakemisto));
    if (tyhja(kanta, QStringLiteral("Viitenumerot"))) {
        ajo.pulma(QStringLiteral("Taloyhtiön seurantajaksossa ei yhtään viitenumeroa"), ohitettuSeurantajakso);
        return Kasittely::Valmis;
    }
    kohdista(ajo, kanta);
    return Kasittely::Valmis;
}

// The payer is the one the reference's row names, the reference taken in either form.
void Taloyhtiorekisteri::kohdista(Ajo& ajo, jet::Database& kanta)
{
    // The reference is looked up anew because the user may have chosen another period than the one
    // that tied the notice to the company, and because that search also accepted references found
    // only in Laskurivit. Here a Viitenumerot row is required, as it names the payer.
    const Ilmoitus ilmoitus = lueIlmoitus(ajo.osanRivit());
    QString viite = ilmoitus.viite;
    // The table may hold the reference in either the RF or the Finnish form, so both are tried. A
    // snapshot is enough, as this row is only read.
    const auto viiterivi = kanta.openRecordset(
        QStringLiteral("SELECT maksaja FROM Viitenumerot WHERE Viitenumero = ? OR Viitenumero = ?"),
        jet::RecordsetType::Snapshot, {rf_RFviitteena(viite), rf_FIviitteena(ilmoitus.viite)});
    if (viiterivi->eof()) {
        const QString alku = ilmoitus.viite.isEmpty() ? QStringLiteral("Viite on tyhjä. ")
                                                      : QStringLiteral("Viitettä ") + ilmoitus.viite + QStringLiteral(" ei löydy. ");
        ajo.pulma(alku + ilmoitus.toimintoteksti(), ohitettuIlmoitus);
        return;
    }
    const QVariant maksaja = viiterivi->value(QStringLiteral("maksaja"));
    // Opened as a dynaset, unlike the reference row, because sovella edits the payer's row.
    const auto maksajat = kanta.openRecordset(QStringLiteral("SELECT * FROM Maksajat WHERE ID = ?"),
                                              jet::RecordsetType::Dynaset, {maksaja});
    // A reference row can name a payer that is no longer in Maksajat; the notice is then logged
    // and nothing is changed.
    if (maksajat->eof()) {
        ajo.pulma(QStringLiteral("Maksajaa ") + maksaja.toString() + QStringLiteral(" ei löydy"), ohitettuIlmoitus);
        return;
    }
    receiverinfo::sovella(ajo, *maksajat, ilmoitus, maksajarekisteri);
}

// Replaces the ordinary ending so that both the log and the message say the run was interrupted.
// The log lines are written first, because the message shows the log when there were problems.
void Taloyhtiorekisteri::keskeytetty(const Ajo& ajo)
{
    ajo.kirjoitaLoppurivit(QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely keskeytetty"));
    ajo.naytaLoppuviesti(QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on keskeytetty."),
                         loppurivi());
}

}  // namespace

void finv_LueReceiverInfoQE()
{
    // The variant holds no data of its own; the found company passes between its steps through
    // gYrityksenHakemisto.
    Taloyhtiorekisteri muunnelma;
    receiverinfo::aja(muunnelma);
}

}  // namespace dormant
