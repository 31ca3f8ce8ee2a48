// The Finvoice VAT category codes and the small text routines of the e-invoice writers.
#include "dormant/finvoiceyhteiset.h"

#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/errortrap.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace dormant {
namespace {

const char* const moduuli = "FinvoiceYhteiset";

// One row of the VatCodet table. The texts are stored as UTF-8 bytes, so they have to be read with
// QString::fromUtf8 to keep ä, ö and §.
struct VatCode {
    const char* koodi;
    const char* suomi;
    const char* ruotsi;
    const char* englanti;
};

// finv_RsVatCodet copies these rows into the table in this order. Each code occurs once, so a
// lookup by code finds one row at most.
const VatCode vatCodet[] = {
    {"AB", "Marginaalivero", "Marginalskatt", "Exempt for resale"},
    {"AE", "Ostaja verovelvollinen AVL 8c §", "Köparen momsskyldig MomsL 8c §", "VAT Reverse Charge"},
    {"E", "Yhteisömyynti", "Gemenskapsförsäljning", "Exempt from tax"},
    {"G", "Veroton myynti ulkomaille (kolmannet maat)", "Skattefri försäljning till utlandet (tredje land)",
     "Free export item, tax not charged"},
    {"O", "Veroton palvelu", "Skattefri tjänst", "Services outside scope of Tax"},
    {"S", "Normaali veroprosentti", "Normal skatteprocent", "Standard rate"},
    {"Z", "Veroton tuote", "Skattefri produkt", "Zero rated goods"},
    {"ZEG", "Vero tavaraostoista muista EU-maista", "Skatt på köp av varor från andra EU-länder",
     "Tax charged from goods bought from other EU countries"},
    {"ZES", "Vero palveluostoista muista EU-maista", "Skatt på köp av tjänster från andra EU-länder",
     "Tax charged from services bought from other EU countries"},
};

// The codes' table lives in the run's own work folder, which no other run empties or fills.
QString vatCodeTiedosto()
{
    return tyotiedosto(QStringLiteral("~finvto2.tmp"));
}

// Hands back an open database whose VatCodet table is empty, whether the file was there or not. An
// existing file has to hold the table already, since it is only emptied and not created again.
// Netto and Vero get no value when the rows are added.
jet::Database vatCodeKanta()
{
    const QString polku = vatCodeTiedosto();
    if (QFileInfo::exists(polku)) {
        jet::Database kanta = jet::Database::open(polku);
        kanta.execute(QStringLiteral("DELETE * FROM [VatCodet]"));
        return kanta;
    }
    jet::Database kanta = jet::Database::create(polku);
    kanta.execute(QStringLiteral("CREATE TABLE [VatCodet] (Koodi TEXT(255), Suomi TEXT(255), Ruotsi TEXT(255), "
                                 "Englanti TEXT(255), Netto DOUBLE, Vero DOUBLE)"));
    return kanta;
}

// One empty element alone on its line, blanks aside: a start tag and its own end tag.
bool onTyhjaElementti(const QString& rivi)
{
    // The back reference \1 demands an end tag of the same name, and the excluded characters keep
    // end tags, comments and declarations from matching as a start tag. `<A x="1"> </A>` matches;
    // `<A>1</A>` and `<A/>` do not.
    static const QRegularExpression tyhja(QStringLiteral("^<([^\\s/<>!?]+)(\\s[^<>]*)?>\\s*</\\1\\s*>$"));
    return tyhja.match(rivi.trimmed()).hasMatch();
}

}  // namespace

std::shared_ptr<jet::Recordset> finv_RsVatCodet()
{
    return trapped(8052, moduuli, "finv_RsVatCodet", std::shared_ptr<jet::Recordset>(), [] {
        jet::Database kanta = vatCodeKanta();
        std::shared_ptr<jet::Recordset> rs = kanta.openRecordset(QStringLiteral("VatCodet"), jet::RecordsetType::Table);
        for (const VatCode& koodi : vatCodet) {
            rs->addNew();
            rs->setValue(QStringLiteral("Koodi"), QString::fromUtf8(koodi.koodi));
            rs->setValue(QStringLiteral("Suomi"), QString::fromUtf8(koodi.suomi));
            rs->setValue(QStringLiteral("Ruotsi"), QString::fromUtf8(koodi.ruotsi));
            rs->setValue(QStringLiteral("Englanti"), QString::fromUtf8(koodi.englanti));
            rs->update();
        }
        // Adding rows does not leave the recordset on its first record, so it is moved there for a
        // caller that reads on from the current one.
        rs->moveFirst();
        return rs;
    });
}

QString finv_VerottomuusTekstiKoodista(const QString& koodi)
{
    return trapped(8054, moduuli, "finv_VerottomuusTekstiKoodista", QString(), [&] {
        // Each lookup fills the table anew before the query below opens the same file a second
        // time, read-only. The file therefore exists and holds the current codes when it is
        // queried.
        const std::shared_ptr<jet::Recordset> rs = finv_RsVatCodet();
        // A null recordset means that the filling failed and was reported there; raising 91 leaves
        // by the error path before the pointer is used.
        if (!rs) vb::raise(91);
        if (rs->recordCount() == 0) return QString();
        // The code is compared by the database, as a bound value, so that no text of it is SQL.
        const std::shared_ptr<jet::Recordset> loydetty = jet::Database::open(vatCodeTiedosto(), jet::OpenMode::ReadOnly)
                                                             .openRecordset(QStringLiteral("SELECT Suomi FROM VatCodet WHERE Koodi = ?"),
                                                                            jet::RecordsetType::Snapshot, {koodi});
        return loydetty->recordCount() == 0 ? QString() : vb::Format(loydetty->value(0));
    });
}

QString finv_IlmanVatCodea(const QVariant& teksti)
{
    return trapped(8053, moduuli, "finv_IlmanVatCodea", QString(), [&] {
        QString tulos = vb::Format(teksti);
        const QString merkki = QStringLiteral("finv.");
        // Each pass drops everything up to the first blank after the first marker, text before the
        // marker included. "finv.AE finv.E Teksti" becomes "finv.E Teksti" and then "Teksti". A
        // marker with no blank after it gives an empty text. The text gets shorter on every pass,
        // so the loop ends.
        while (tulos.contains(merkki)) {
            const qsizetype tyhja = tulos.indexOf(u' ', tulos.indexOf(merkki));
            tulos = tyhja < 0 ? QString() : tulos.mid(tyhja + 1);
        }
        return tulos;
    });
}

void finv_PoistaTyhjatTagit(const QString& tiedosto)
{
    trapped(8338, moduuli, "finv_PoistaTyhjatTagit", [&] {
        const QString polku = os::nativePath(tiedosto);
        QFile lahde;
        os::openRegularFileOrRaise(lahde, polku);
        QByteArray tulos;
        while (!lahde.atEnd()) {
            QByteArray rivi = lahde.readLine();
            while (rivi.endsWith('\n') || rivi.endsWith('\r')) rivi.chop(1);
            // The decoded text serves the test only. The kept line is added as its original bytes,
            // so no character is changed by a conversion there and back.
            const QString teksti = os::decode(rivi, os::CodePage::Windows1252);
            if (onTyhjaElementti(teksti) && !teksti.contains(QLatin1String("<ToIntermediator>"))) continue;
            // Line ends become CR LF throughout, also after a last line that had none.
            tulos += rivi + "\r\n";
        }
        // Closed before the write, because Windows does not normally let a file be replaced while
        // it is open.
        lahde.close();
        os::writeWholeFile(polku, tulos);
        QCoreApplication::processEvents();
    });
}

QString finv_minpituus(const QString& teksti, const QString& minimi)
{
    return trapped(8456, moduuli, "finv_minpituus", QString(), [&] {
        const double pituus = vb::CDbl(minimi);
        // With the minimum "10" and the text "abc" the shortfall is 7, so seven dots follow. A
        // text already long enough gives zero or less and is returned uncut.
        const qsizetype vajaus = qsizetype(std::llround(pituus)) - teksti.size();
        return vajaus > 0 ? teksti + QString(vajaus, u'.') : teksti;
    });
}

}  // namespace dormant
