/*
 * Merges records from other programs' card and register files into the register open in
 * gKortistoRs, and evens out seller names in the model company's two databases. A DOS card file is
 * split into lines and then cards, and a callback turns each card into one record, for products by
 * way of a field map from a dialog. A Melvio merge runs in a fixed order: the header fills the
 * gMelvio globals, the mapping window offers those fields, and the data file is then sliced by the
 * stored lengths. Both mapping windows report a cancel through gPeruttu.
 */
#include "dormant/kotiedosto.h"

#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "register/kotiedosto.h"

#include <QFile>

#include <algorithm>
#include <numeric>

namespace dormant {
namespace {

const char* const moduuli = "KoTiedosto";
constexpr int errLoppuiKesken = 62;

int korttienRivit(const QString& polku)
{
    return polku.contains(QLatin1String(".kt2"), Qt::CaseInsensitive) ? 12 : 6;
}

// The cards of the file, each `rivit` lines, to the open register; a card cut short fails.
void lisaaKortit(const QString& tiedosto, const std::function<void(jet::Recordset&, const QStringList&)>& lisaa)
{
    if (!gKortistoRs) vb::raise(91);
    jet::Recordset& rs = *gKortistoRs;
    const QStringList rivit = oemRivit(tiedosto);
    const int n = korttienRivit(tiedosto);
    tallennaKeskeytyvasti(rs, [&] {
        // With six lines a card, a file of 20 lines gives cards at 0, 6 and 12; at 18 only two
        // lines remain, so error 62 is raised after three cards have been added.
        for (qsizetype alku = 0; alku < rivit.size(); alku += n) {
            if (rivit.size() - alku < n) vb::raise(errLoppuiKesken);
            lisaa(rs, rivit.mid(alku, n));
        }
    });
}

// Needs at least six lines in `kortti`, because the sixth is read without a check; lisaaKortit
// guarantees this by passing only full cards of six or twelve lines.
void lisaaAsiakas(jet::Recordset& rs, const QStringList& kortti)
{
    // The index is the card line counted from 0. The nullptr marks the sixth line, which is taken
    // apart below instead of going to one field. A six-line card never reaches the last three
    // names, and lines ten to twelve of a longer card are not imported.
    static const char* const tekstit[] = {"nimi",  "Lisänimi",       "osoite",         "paikka",   "puhelin",
                                          nullptr, "Laskutusosoite", "Toimitusosoite", "koodirivi"};
    rs.addNew();
    for (qsizetype rivi = 0; rivi < qMin<qsizetype>(kortti.size(), 9); ++rivi)
        if (tekstit[rivi]) rs.setValue(QString::fromUtf8(tekstit[rivi]), ansiArvoksi(kortti[rivi]));
    // Number, payment term and discount stand in fixed columns of the sixth line.
    const QString kuudes = ansiPuskuriin(kortti[5]);
    // A sixth line of "1234205" gives the number "1234", the payment term "2" and the discount 5.
    rs.setValue(QStringLiteral("numero"), kuudes.left(4));
    rs.setValue(QStringLiteral("maksuehto"), kuudes.mid(4, 1));
    rs.setValue(QStringLiteral("alennus"), vb::Val(kuudes.mid(5, 2)));
    rs.update();
}

// In a product table these fields hold numbers; a blank field 9 keeps what a new record has.
bool tuotteenNumerokentta(int kentta)
{
    // These are positions from 0 in the recordset's field order, so a change in the order of the
    // product table's fields must be followed here.
    return (kentta >= 5 && kentta <= 9) || (kentta >= 11 && kentta <= 16) || (kentta >= 19 && kentta <= 21);
}
constexpr int tuotteenOletuskentta = 9;

QString kartanTeksti(const QStringList& kortti, const DOSkentta& paikka)
{
    if (paikka.rivi < 1 || paikka.rivi > kortti.size()) vb::raise(9);
    const QString rivi = ansiPuskuriin(kortti[paikka.rivi - 1]);
    if (paikka.alkaen == 0 || paikka.merkkia == 0) return rivi;
    if (paikka.alkaen < 0 || paikka.merkkia < 0) vb::raise(5);
    return rivi.mid(paikka.alkaen - 1, paikka.merkkia);
}

void lisaaTuote(jet::Recordset& rs, const QStringList& kortti, const QList<DOSkentta>& kartta)
{
    rs.addNew();
    // The position in `kartta` doubles as the field's position in the recordset, which holds
    // because the map was asked for with the names from kenttienNimet in that same order.
    for (int kentta = 0; kentta < kartta.size(); ++kentta) {
        if (kartta[kentta].rivi == 0) continue;
        const QString teksti = kartanTeksti(kortti, kartta[kentta]);
        if (!tuotteenNumerokentta(kentta))
            rs.setValue(kentta, vb::RTrim(teksti));
        else if (kentta != tuotteenOletuskentta || !vb::Trim(teksti).isEmpty())
            rs.setValue(kentta, fe_yleisval(teksti));
    }
    rs.update();
}

QStringList kenttienNimet(const jet::Recordset& rs)
{
    QStringList nimet;
    for (const jet::FieldDef& kentta : rs.fields()) nimet << kentta.name;
    return nimet;
}

// ---- the sibling product's registers ----

constexpr int melvionNimenPituus = 256;
constexpr int melvionTietueenPuskuri = 6000;
constexpr int melvionAlku = 5;
constexpr int melvionEtuliite = 4;

// A count or a length of the header: a whole number, not below 0.
int melvionLuku(const QString& rivi)
{
    const int luku = vb::CLng(vb::CDbl(rivi));
    if (luku < 0) vb::raise(13);
    return luku;
}

void lueMelvionOtsake(const QString& polku)
{
    const QStringList rivit = oemRivit(polku);
    const auto rivi = [&](qsizetype numero) {
        if (numero > rivit.size()) vb::raise(errLoppuiKesken);
        return rivit[numero - 1];
    };
    const int n = melvionLuku(rivi(22));
    QStringList nimet;
    QVector<int> pituudet;
    for (int kentta = 1; kentta <= n; ++kentta) nimet << ansiPuskuriin(rivi(23 + kentta), melvionNimenPituus);
    for (int kentta = 1; kentta <= n; ++kentta) pituudet << melvionLuku(rivi(24 + n + kentta));
    // The globals change together and only once every line has been read, so a header that fails
    // halfway leaves the previous field list whole.
    gMelvioKenttienLkm = n;
    gMelvioKentat = nimet;
    gMelvioPituudet = pituudet;
}

// The data file beside the header: the three characters before the header's extension become "rek".
QString melvionTietosto(const QString& otsake)
{
    // The last seven characters are the three to replace and a four-character extension:
    // "tute$oma.rek" becomes "tute$rek.rek".
    if (otsake.size() < 7) vb::raise(5);
    return otsake.left(otsake.size() - 7) + QStringLiteral("rek") + otsake.right(4);
}

// Where each source field begins in a record: field k where fields 1 to k − 1 end.
QList<qsizetype> melvionKenttienAlut()
{
    QList<qsizetype> alut;
    qsizetype alku = 0;
    for (const int pituus : gMelvioPituudet) {
        // Lengths 30, 5 and 8 give starts 0, 30 and 35.
        alut << alku;
        alku += pituus;
    }
    return alut;
}

// `lahteet` has one entry for each register field, holding its source field from 1, or 0 to leave
// it unset. `alut` must come from the same gMelvioPituudet that is used here, since only the
// latter's size is checked before both are indexed.
void lisaaMelvionTietue(jet::Recordset& rs, const QString& tietue, const QList<int>& lahteet,
                        const QList<qsizetype>& alut)
{
    rs.addNew();
    for (int kentta = 0; kentta < lahteet.size(); ++kentta) {
        const int k = lahteet[kentta];
        if (k < 1) continue;
        if (k > gMelvioPituudet.size()) vb::raise(9);
        const QString teksti = tietue.mid(alut[k - 1], gMelvioPituudet[k - 1]);
        // The register field's type decides the conversion: a Double gets a number, anything else
        // gets the text without its trailing blanks.
        if (rs.field(kentta).type == jet::DaoType::Double)
            rs.setValue(kentta, fe_yleisval(teksti));
        else
            rs.setValue(kentta, vb::RTrim(teksti));
    }
    rs.update();
}

bool vainTyhjaa(const QByteArray& tavut)
{
    return std::all_of(tavut.begin(), tavut.end(), [](char c) { return c == ' ' || c == dosTiedostonLoppu; });
}

void lisaaMelvionTietueet(jet::Recordset& rs, const QString& polku, const QList<int>& lahteet)
{
    QFile tiedosto;
    tulosteapu::avaaLuettavaksi(tiedosto, polku);
    const QByteArray tavut = tiedosto.readAll().mid(melvionAlku);
    // Each record is a four-byte prefix and then the fields: lengths 30, 5 and 8 make 47 bytes.
    // The prefix also keeps the step above zero when there are no fields, so the loop below ends.
    const qint64 pituus = melvionEtuliite + std::accumulate(gMelvioPituudet.begin(), gMelvioPituudet.end(), qint64(0));
    const QList<qsizetype> alut = melvionKenttienAlut();
    tallennaKeskeytyvasti(rs, [&] {
        qsizetype kohta = 0;
        for (; tavut.size() - kohta >= pituus; kohta += pituus) {
            // Records are cut as bytes before decoding. Code page 850 has one byte for each
            // character, so the header's lengths still fit the decoded text.
            const QByteArray tietue = tavut.mid(kohta + melvionEtuliite, pituus - melvionEtuliite);
            const QString oem = os::decode(tietue.left(melvionTietueenPuskuri), os::CodePage::Dos850);
            lisaaMelvionTietue(rs, ansiPuskuriin(oem, melvionTietueenPuskuri), lahteet, alut);
        }
        if (!vainTyhjaa(tavut.mid(kohta))) vb::raise(errLoppuiKesken);
    });
}

}  // namespace

void YhdistaDOSkortisto()
{
    trapped(18, moduuli, "YhdistaDOSkortisto", [] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Yhdistä DOS-kortisto (Kelvio 6 tai 12-tietoinen)");
        valinta.folder = gJuurenPolku;
        valinta.defaultExtension = QStringLiteral("kto");
        valinta.filter = gKortistoSana + QStringLiteral(" 6-kortisto (*.kto)|*.kto|12-kortisto (*.kt2)|*.kt2||");
        const QString tiedosto = ui::prompts().openFile(valinta);
        if (tiedosto.isEmpty()) return;
        if (gKortistoLaji == QLatin1String("asiakas")) YhdistaDOSasiakaskortisto(tiedosto);
        if (gKortistoLaji == QLatin1String("tuote")) YhdistaDOStuotekortisto(tiedosto);
    });
}

void YhdistaDOSasiakaskortisto(const QString& tiedosto)
{
    trapped(17, moduuli, "YhdistaDOSasiakaskortisto", [&] {
        const ui::BusyCursor tiimalasi;
        lisaaKortit(tiedosto, lisaaAsiakas);
    });
}

void YhdistaDOStuotekortisto(const QString& tiedosto)
{
    trapped(19, moduuli, "YhdistaDOStuotekortisto", [&] {
        if (!gKortistoRs) vb::raise(91);
        const QList<DOSkentta> kartta = naytaDOSkentat(kenttienNimet(*gKortistoRs), korttienRivit(tiedosto));
        // The map is returned even after a cancel, so this test has to come before it is used.
        if (gPeruttu) return;
        const ui::BusyCursor tiimalasi;
        lisaaKortit(tiedosto, [&](jet::Recordset& rs, const QStringList& kortti) { lisaaTuote(rs, kortti, kartta); });
    });
}

void YhdistaMelvioKortisto()
{
    trapped(2, moduuli, "YhdistaMelvioKortisto", [] {
        const bool tuotteet = gKortistoLaji == QLatin1String("tuote");
        ui::FileDialog valinta;
        valinta.title = tuotteet ? QStringLiteral("Yhdistä Melvio-tuotekortisto")
                                 : QStringLiteral("Yhdistä Melvio-asiakaskortisto");
        valinta.folder = gJuurenPolku;
        valinta.fileName = tuotteet ? QStringLiteral("tute$oma.rek") : QStringLiteral("aska$oma.rek");
        valinta.defaultExtension = QStringLiteral("rek");
        valinta.filter = QStringLiteral("Melvio-kortistot (*.rek)|*.rek||");
        const QString otsake = ui::prompts().openFile(valinta);
        if (otsake.isEmpty()) return;
        {
            // The inner block ends the busy cursor before the mapping window opens.
            const ui::BusyCursor tiimalasi;
            lueMelvionOtsake(otsake);
        }
        if (!gKortistoRs) vb::raise(91);
        const QList<int> lahteet =
            naytaMelvioKentat(QStringLiteral("Yhdistä Melvio-") + gKortistoLaji + QStringLiteral("kortisto"),
                              kenttienNimet(*gKortistoRs));
        if (gPeruttu) return;
        const ui::BusyCursor tiimalasi;
        lisaaMelvionTietueet(*gKortistoRs, melvionTietosto(otsake), lahteet);
    });
}

void YhdistaDOSavoimetVanha()
{
    tuoDOSavoimet(false);
}

void YhdenmukaistaMyyjienNimet()
{
    // Only the first letter of the whole field becomes a capital, so "MYYJÄ YKSI" turns into
    // "Myyjä yksi". The ledger is opened after the register's update, and a failure in the first
    // leaves the second untouched.
    trapped(29, "frmYritykset", "YhdenmukaistaSelite", [] {
        const ui::BusyCursor tiimalasi;
        const QString malli = gJuurenPolku + QStringLiteral("malli/");
        // An empty name has no first letter to take: it is left as it is.
        jet::Database::open(os::nativePath(malli + QStringLiteral("myyja.qmk")))
            .execute(QStringLiteral("UPDATE [Myyjät] SET Nimi = UCase(Left([Nimi],1)) & "
                                    "LCase(Right([Nimi],Len([Nimi])-1)) WHERE Len([Nimi]) > 0"));
        jet::Database::open(os::nativePath(malli + QStringLiteral("malli.kvo")))
            .execute(QStringLiteral("UPDATE [Ostolaskut] SET [Myyjän nimi] = UCase(Left([Myyjän nimi],1)) & "
                                    "LCase(Right([Myyjän nimi],Len([Myyjän nimi])-1)) WHERE Len([Myyjän nimi]) > 0"));
    });
}

}  // namespace dormant
