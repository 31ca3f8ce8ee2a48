// Routing the invoices of a delivery to the companies of the data root and importing them there.
#include "einvoice/finvoicekohdistus.h"

#include "common/tekstit.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "einvoice/finvoiceyhteiset.h"
#include "platform/jet/collation.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// The line's value of the element when the line holds it (letter case as written), read as the
// import reads every value; empty when the line does not hold the value whole.
std::optional<QString> arvo(const QString& rivi, const QString& alku, const QString& nimi)
{
    // The test on `alku` comes first and minds letter case: when `alku` ends in ">", an element
    // written with attributes does not count at all, though `nimi` is the same. A missing element
    // gives no value, which the callers tell apart from an element found empty.
    if (!rivi.contains(alku)) return std::nullopt;
    const qsizetype tagi = finvAlkutagi(rivi, nimi);
    if (tagi < 0) return std::nullopt;
    return finvElementinArvo(rivi, tagi, fe_OnkoUTF8(rivi)).value_or(QString());
}

// An OVT id of the business id: "0037" and the eight digits give the id with its hyphen.
QString ovtYtunnukseksi(const QString& t)
{
    // For example "003712345678" gives "1234567" from positions 4 to 10 and "8" from position 11,
    // so "1234567-8". A text of any other length, such as an OVT id with a suffix, is returned
    // unchanged.
    if (t.size() != 12 || !t.startsWith(QStringLiteral("0037"))) return t;
    return t.mid(4, 7) + u'-' + t.mid(11, 1);
}

// The company's folder with a separator at its end, as the program-wide company folder is kept.
QString erottimella(const QString& kansio)
{
    return kansio.endsWith(u'/') || kansio.endsWith(u'\\') ? kansio : kansio + u'/';
}

// Whether the identifiers are the same as the routing database's queries compare its texts.
bool sama(const QString& a, const QString& b)
{
    return jet::compareFinnish(a, b) == 0;
}

QString kohdistamatonViesti(const QString& listarivi, const QString& b)
{
    return QStringLiteral("Ei tuotu laskua \n") + listarivi
        + QStringLiteral(
               "\nkoska Kelvio Ostoreskontra -aineistostasi ei löytynyt yritystä, jonka Y-tunnus\nolisi vastannut "
               "Finvoice-laskun BuyerPartyIdentifier- tai BuyerCode- tai BuyerOrganisationName-kentässä olevaa "
               "tunnusta \n")
        + b;
}

// The result list's row of an invoice that found no company.
void kirjaaKohdistamaton(const QString& listarivi, const QString& b)
{
    // The positions are seller, buyer, number, date and amount. value() gives an empty text for a
    // position the line lacks, so a short line still makes a whole row.
    const QStringList k = listarivi.split(u'>');
    const auto kentta = [&](int i) { return k.value(i).trimmed(); };
    lisaaTuotuLasku({va(kentta(0), 25), va(QStringLiteral("EI LÖYDETTY:") + kentta(1), 25), va(kentta(2), 15),
                     va(kentta(3), 15), oi(kentta(4), 15) + QStringLiteral(" EI KOHDISTUNUT:") + b});
}

QString vaiheenOtsikko(int vaihe)
{
    // The business id and the OVT id share one number: stages 1, 2, 3 and 4 of etsi show as 1, 1,
    // 2 and 3.
    return QStringLiteral("Vaihe ") + QString::number(vaihe <= 2 ? 1 : vaihe - 1);
}

}  // namespace

QString finkohdbOma(const QString& hakemisto)
{
    return erottimella(hakemisto) + QStringLiteral("finkohdb.oma");
}

void luoKohdistustietokanta(const QString& hakemisto)
{
    if (fe_OnkoTiedosto(finkohdbOma(hakemisto))) return;
    jet::Database::openOrCreate(finkohdbOma(hakemisto), {}, [](jet::Database& kanta) {
        kanta.execute(QStringLiteral("CREATE TABLE [Vakiotunnisteet] (Vakiotunniste TEXT(255))"));
        kanta.execute(QStringLiteral(
            "CREATE TABLE [Myyjäkohtaiset tunnisteet] (SellerPartyIdentifier TEXT(255), Tunniste TEXT(255))"));
    });
}

// Reads the message line by line and returns at the first buyer element, so the one that comes
// earliest in the file wins; within one line BuyerPartyIdentifier is tried first. An element found
// empty also ends the search and gives an empty identifier, without falling back on ToIdentifier.
QString finvoicenOstajatunniste(const QString& tiedosto, bool attribuutein)
{
    FinvoiceRivit lukija(tiedosto);
    const QString ostajanAlku =
        attribuutein ? QStringLiteral("<BuyerPartyIdentifier") : QStringLiteral("<BuyerPartyIdentifier>");
    QString t;
    QString rivi;
    while (lukija.seuraava(rivi)) {
        // Only remembered, because a buyer element anywhere in the message goes before it; of
        // several ToIdentifiers the last one stands.
        if (const auto v = arvo(rivi, QStringLiteral("<ToIdentifier"), QStringLiteral("ToIdentifier")))
            t = ovtYtunnukseksi(*v);
        // Nine characters with a hyphen at index 7 are taken for a business id: "1234567-8"
        // becomes "FI12345678", the form Yritys keeps its own in. Any other text, a VAT number
        // included, is returned as written.
        if (const auto b = arvo(rivi, ostajanAlku, QStringLiteral("BuyerPartyIdentifier")))
            return b->size() == 9 && b->at(7) == u'-' ? finv_VATcodeksi(*b) : *b;
        for (const QString& nimi : {QStringLiteral("BuyerCode"), QStringLiteral("BuyerOrganisationUnitNumber")})
            if (const auto b = arvo(rivi, u'<' + nimi, nimi)) return *b;
    }
    return t;
}

QString finvoicenMyyjatunniste(const QString& tiedosto)
{
    FinvoiceRivit lukija(tiedosto);
    QString rivi;
    while (lukija.seuraava(rivi)) {
        const auto s = arvo(rivi, QStringLiteral("<SellerPartyIdentifier>"), QStringLiteral("SellerPartyIdentifier"));
        // A blank element is passed over and the reading goes on; the value itself is returned
        // untrimmed.
        if (s && !s->trimmed().isEmpty()) return *s;
    }
    return {};
}

struct Yritykset::Yritys {
    QString hakemisto;
    QString ytunnus;  // in VAT-number form
    QString ovt;
    QStringList vakiotunnisteet;
    QList<std::pair<QString, QString>> myyjienTunnisteet;  // SellerPartyIdentifier and Tunniste

    // Read once rather than asked per invoice: every invoice of the last stages would cost a
    // query for each company it passes. A Null matches nothing, as in a query.
    void lueTunnisteet(jet::Database& kanta)
    {
        const auto rs = kanta.openRecordset(QStringLiteral("SELECT Vakiotunniste FROM Vakiotunnisteet"),
                                            jet::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            if (!rs->value(0).isNull()) vakiotunnisteet << rs->value(0).toString();
        const auto myyjien = kanta.openRecordset(
            QStringLiteral("SELECT SellerPartyIdentifier, Tunniste FROM [Myyjäkohtaiset tunnisteet]"),
            jet::RecordsetType::Snapshot);
        for (; !myyjien->eof(); myyjien->moveNext())
            if (!myyjien->value(0).isNull() && !myyjien->value(1).isNull())
                myyjienTunnisteet.append({myyjien->value(0).toString(), myyjien->value(1).toString()});
    }
};

Yritykset::Yritykset(const QString& juuri)
{
    const QDir kansio(os::nativePath(juuri));
    // The order decides between companies: when two match in the same stage, the one whose folder
    // name sorts first gets the invoice.
    for (const QString& nimi : kansio.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        Yritys y;
        y.hakemisto = erottimella(kansio.filePath(nimi));
        // Put into VAT-number form like the buyer's business id, so that stage 1 can compare plain
        // texts. An empty business id becomes "FI" with no digits after it, which equals no full
        // VAT number.
        y.ytunnus =
            finv_VATcodeksi(fe_LueAsetus(y.hakemisto + QStringLiteral("perus.oma"), {}, QStringLiteral("txtLYtunnus")));
        y.ovt = fe_LueAsetus(y.hakemisto + QStringLiteral("finvkohd.oma"), {}, QStringLiteral("txtOVTtunnus"));
        // Declared outside the try so that a failed opening leaves it closed. The company then
        // stays in the list with no routing identifiers and can still match by its business id or
        // OVT id.
        jet::Database tunnisteet;
        if (fe_OnkoTiedosto(finkohdbOma(y.hakemisto))) {
            try {
                tunnisteet = jet::Database::open(finkohdbOma(y.hakemisto), jet::OpenMode::ReadOnly);
            } catch (const std::exception&) {
                // A routing database that does not open leaves the company out of the last stages.
            }
        }
        if (tunnisteet.isOpen()) y.lueTunnisteet(tunnisteet);
        yritykset_.push_back(std::move(y));
    }
}

// Defined here because the vector's destructor needs the whole of Yritys, which the header only
// declares.
Yritykset::~Yritykset() = default;

// Each stage goes through the companies before the next begins, so a business id match in the last
// folder goes before a constant identifier in the first. B must not be empty, since a company with
// an empty OVT id would match it in stage 2; kohdistaJaTuo turns such invoices away beforehand.
std::optional<Yritykset::Osuma> Yritykset::etsi(const QString& b, const QString& s) const
{
    const auto ensimmainen = [&](int vaihe, const std::function<bool(const Yritys&)>& osuu) -> std::optional<Osuma> {
        for (const Yritys& y : yritykset_)
            if (osuu(y)) return Osuma{y.hakemisto, vaihe};
        return std::nullopt;
    };
    if (auto o = ensimmainen(1, [&](const Yritys& y) { return y.ytunnus == b; })) return o;
    if (auto o = ensimmainen(2, [&](const Yritys& y) { return y.ovt == b; })) return o;
    if (auto o = ensimmainen(3, [&](const Yritys& y) {
            return std::any_of(y.vakiotunnisteet.cbegin(), y.vakiotunnisteet.cend(),
                               [&](const QString& t) { return sama(t, b); });
        }))
        return o;
    // Stage 4 compares a pair, so without a seller's identifier there is nothing to look up.
    if (s.trimmed().isEmpty()) return std::nullopt;
    return ensimmainen(4, [&](const Yritys& y) {
        return std::any_of(y.myyjienTunnisteet.cbegin(), y.myyjienTunnisteet.cend(),
                           [&](const auto& t) { return sama(t.first, s) && sama(t.second, b); });
    });
}

bool tuoYritykseen(const QString& tiedosto, const QString& hakemisto, FinvoiceAsetukset& asetukset)
{
    // Asked before the program-wide folder is switched. The folder must come with its trailing
    // separator, since the ledger's path is joined straight onto it: a folder ending "Firma/"
    // gives "Firma/Firma.kvo".
    if (!jatketaankoVarattuunYhtioon(hakemisto)) return false;
    const QString nimi = QDir(os::nativePath(hakemisto)).dirName();
    // The program-wide company folder is put back however the import ends.
    const QScopedValueRollback talteen(gYrityksenHakemisto, hakemisto);
    // The result is read from this flag after the import, so it is cleared first; a true left by
    // the invoice before would make this one look left out.
    gFinvoiceEiTuotu = false;
    FinvoicenSisaanlukuTiedostosta(tiedosto, asetukset, hakemisto + nimi + QStringLiteral(".kvo"));
    return !gFinvoiceEiTuotu;
}

void kohdistaJaTuo(const Yritykset& yritykset, const QString& tiedosto, const QString& listarivi, bool kaikki,
                   FinvoiceAsetukset& asetukset)
{
    const QString b = finvoicenOstajatunniste(tiedosto, kaikki);
    if (b.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ei tuotu laskua \n") + listarivi
                   + (kaikki ? QStringLiteral("\nkoska BuyerPartyIdentifier-kenttä oli tyhjä.")
                             : QStringLiteral(
                                 "\nkoska laskusta puuttui tunniste, mihin yhtiöön kohdistetaan (BuyerPartyIdentifier, "
                                 "BuyerCode ja BuyerOrganisationName kaikki tyhjiä)\n")));
        return;
    }
    const std::optional<Yritykset::Osuma> osuma = yritykset.etsi(b, finvoicenMyyjatunniste(tiedosto));
    if (!osuma) {
        ui::MsgBox(kohdistamatonViesti(listarivi, b));
        if (kaikki) kirjaaKohdistamaton(listarivi, b);
        return;
    }
    if (!tuoYritykseen(tiedosto, osuma->hakemisto, asetukset)) return;
    const QString yritys = fe_LueAsetus(osuma->hakemisto + QStringLiteral("perus.oma"), {}, QStringLiteral("txtNimi"));
    ui::MsgBox(QStringLiteral("Lasku \n") + listarivi + QStringLiteral("\nviety yrityksen \n") + yritys
                   + QStringLiteral("\nostoreskontraan."),
               ui::vbOKOnly, kaikki ? vaiheenOtsikko(osuma->vaihe) : QString());
}
