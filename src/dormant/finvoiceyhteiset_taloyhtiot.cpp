// Tying a receiver-info notice to its housing company by the reference number.
#include "dormant/finvoiceyhteiset_taloyhtiot.h"

#include "common/tekstit.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "dormant/finvoiceyhteiset_receiverinfo.h"
#include "dormant/zorivuduru2_tekstit.h"
#include "payments/sepa.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"

#include <QCoreApplication>

namespace dormant::taloyhtiot {
namespace {

// The folder must end with its separator, since the file name is appended as it is.
QString perusasetus(const QString& hakemisto, const QString& avain)
{
    return fe_LueAsetus(hakemisto + QStringLiteral("perus.oma"), QString(), avain);
}

// The untyped tag is matched with its closing bracket, so identifiers of other types, such as
// "09", are not taken for references.
bool onViiterivi(const QString& rivi)
{
    return rivi.contains(QLatin1String("<SellerInvoiceIdentifier>"), Qt::CaseInsensitive)
        || rivi.contains(QLatin1String("<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"01\">"),
                         Qt::CaseInsensitive);
}

// A table name cannot be bound as a parameter, so taulu goes into the SQL as it is and must be a
// fixed name from the code; the reference itself is bound.
bool loytyy(jet::Database& kanta, const QString& taulu, const QString& viite)
{
    return !kanta
                .openRecordset(QStringLiteral("SELECT Viitenumero FROM ") + taulu + QStringLiteral(" WHERE Viitenumero = ?"),
                               jet::RecordsetType::Snapshot, {viite})
                ->eof();
}

}  // namespace

QString viite(const QStringList& rivit)
{
    QString viimeisin;
    for (QString rivi : rivit) {
        if (!onViiterivi(rivi)) continue;
        // Blanks go before the test, so a reference written in groups still qualifies: "0012 345"
        // becomes "0012345" and is returned as "12345". A later line that fails the test leaves
        // the earlier value in place.
        const QString arvo = fe_IlmanValilyonteja(finv_TiedonArvo(rivi));
        if (fe_Vain09AZ(arvo) == arvo) viimeisin = arvo;
    }
    return fe_etunollatpois(viimeisin);
}

QString yhtionNimi(const QString& hakemisto)
{
    return perusasetus(hakemisto, QStringLiteral("txtYhtionNimi"));
}

QStringList ehdokkaat(const QString& laskuttaja)
{
    QStringList loydetyt;
    const QString haettava = fe_IlmanValilyonteja(laskuttaja);
    for (const QString& hakemisto : receiverinfo::yhtioHakemistot()) {
        if (perusasetus(hakemisto, QStringLiteral("cboRy")) == u"mk") continue;
        const QString oma = fe_IlmanValilyonteja(receiverinfo::omaOsoite(hakemisto));
        // Without the empty check a folder lacking an own address would match a notice with an
        // empty biller address.
        if (oma.isEmpty() || oma != haettava) continue;
        gYrityksenNimi = yhtionNimi(hakemisto);
        QCoreApplication::setApplicationName(QStringLiteral("KELVIO ISÄNNÖINTI - ") + gYrityksenNimi);
        loydetyt << hakemisto;
    }
    return loydetyt;
}

QStringList seurantajaksot(const QString& hakemisto)
{
    QStringList kannat;
    for (const QString& nimi : os::plainFiles(hakemisto, QStringLiteral("*.qek"))) kannat << hakemisto + nimi;
    return kannat;
}

bool kaytossa(const QString& seurantajakso, const QString& viite)
{
    // Opened read-only, as the search may go through every period of every candidate and changes
    // nothing.
    jet::Database kanta = jet::Database::open(os::nativePath(seurantajakso), jet::OpenMode::ReadOnly);
    return loytyy(kanta, QStringLiteral("Laskurivit"), viite) || loytyy(kanta, QStringLiteral("Viitenumerot"), viite);
}

// Stops at the first hit, so the order of the candidates, and of the databases within each,
// decides. No candidates gives nothing, which is also how an unmatched biller address reaches the
// caller.
std::optional<QString> viitteenTaloyhtio(const QStringList& ehdokkaat, const QString& viite)
{
    for (const QString& hakemisto : ehdokkaat)
        for (const QString& kanta : seurantajaksot(hakemisto))
            if (kaytossa(kanta, viite)) return hakemisto;
    return std::nullopt;
}

QString eiLoydy(const QString& laskuttaja, const QString& viite)
{
    return QStringLiteral("Ei löydy taloyhtiötä, jonka Finvoice-laskuttajatietojen lähetysosoite on sama kuin "
                          "vastaanottoilmoitustiedostossa (FinvoiceReceiverInfo) oleva ")
         + laskuttaja + QStringLiteral("\nja jossa olisi käytössä viitenumero ") + viite;
}

}  // namespace dormant::taloyhtiot
