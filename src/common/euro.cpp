// The recordset printer and the page pieces the other paper printers share.
#include "common/euro.h"

#include "common/euro_internal.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "core/virheraportti.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/resettable.h"
#include "platform/share_by_need.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace paperi {

namespace {

const QString dq = QStringLiteral("dq");
const QString erotin = QStringLiteral(";");
const QString euro = QStringLiteral("euro");
constexpr double paivanReuna = 19;  // where the print date ends, whatever the page width

// Thrown by vaadi(): a step has failed and told of it already.
struct Keskeytys {};

bool onLuku(const QVariant& arvo)
{
    // The stored type decides, not the content: a text "12", a date or a truth value is no number
    // here.
    switch (arvo.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar: return true;
    default: return false;
    }
}

// The plain text of a value that is not a text: numbers with a point, no leading blank.
QString pelkkaTeksti(const QVariant& arvo, bool strMuoto)
{
    if (arvo.typeId() == QMetaType::QString) return arvo.toString();
    if (!onLuku(arvo)) return vb::Format(arvo);
    // Str() puts a blank where a minus sign would be, hence the trimming.
    return strMuoto ? vb::Str(arvo.toDouble()).trimmed() : vb::invariantNumberText(arvo.toDouble());
}

// The number mask of a column's format code; empty for a code that formats no number. A report
// asks it for every cell, so the code is told by its length and characters, not compared with
// every name.
const QString& lukumuodonMaski(QStringView muoto, const Solusaannot& saannot)
{
    // The masks are static because a reference to one of them is returned; this empty one means
    // that the code has no mask.
    static const QString ei;
    static const QString yksiDesimaali = QStringLiteral("##############0.0");
    static const QString kaksiDesimaalia = QStringLiteral("##############0.00");
    // At least two and at most eight decimals: 1.5 shows two of them, 0.12345 shows five.
    static const QString kahdeksanDesimaalia = QStringLiteral("##############0.00######");
    static const QString kokonaisluku = QStringLiteral("##############0");
    static const QString neljaDesimaalia = QStringLiteral("##############0.00##");
    const QString& kaksiTaiKahdeksan = saannot.kahdeksanDesimaalia ? kahdeksanDesimaalia : kaksiDesimaalia;
    // Taking front() is allowed only under length 1. Codes are expected in lower case, as
    // sijoitaSarakkeet() and sarakkeidenTarpeet() make them.
    switch (muoto.size()) {
    case 1:
        switch (muoto.front().unicode()) {
        case u'y': return yksiDesimaali;
        case u'r': return kaksiTaiKahdeksan;
        case u'0': return kokonaisluku;
        // This code formats a number only under its own rule; otherwise the value goes on as plain
        // text in solu().
        case u'2': return saannot.kaksiDesimaalia ? kaksiDesimaalia : ei;
        default: return ei;
        }
    case 3: return muoto == u"0.0" ? yksiDesimaali : ei;
    case 4: return muoto == u"0.00" ? kaksiTaiKahdeksan : ei;
    case 6: return muoto == u"0.00##" && saannot.neljaDesimaalia ? neljaDesimaalia : ei;
    default: return ei;
    }
}

// A meter's first column, "Mittari " with a 12-character label and a colon, as its name alone.
QString mittarinNimi(const QString& teksti)
{
    constexpr int kaksoispiste = 12;
    // "Mittari 0001: Vesi" has its colon at index 12 and becomes "Vesi". A shorter text gives an
    // empty mid() and is returned unchanged.
    if (!teksti.startsWith(QStringLiteral("Mittari ")) || teksti.mid(kaksoispiste, 1) != QStringLiteral(":")) return teksti;
    return teksti.mid(kaksoispiste + 1).trimmed();
}

bool onNollaluku(const QVariant& arvo)
{
    // A null value or the text "0" does not count as zero, so a record ending in one is still
    // printed when zero rows are left out.
    return onLuku(arvo) && arvo.toDouble() == 0;
}

// Moves y to the next record line: one line step, or a fifth of a line after a separator row;
// a grid gets its dashed rule just above the next line.
void seuraavalleRiville(bool erotinrivi, const std::optional<double>& ruudukko)
{
    print::Printer& p = tulostin();
    // A separator row is a drawn rule without text height, so a fifth of a line is enough after
    // it.
    const double y = p.currentY() + (erotinrivi ? 0.2 * rivikorkeus() : rivivali());
    if (ruudukko) {
        constexpr double viivanNosto = 0.05;
        p.setDrawStyle(print::vbDash);
        p.line(mitat().vasenReuna, y - viivanNosto, mitat().vasenReuna + *ruudukko, y - viivanNosto);
        p.setDrawStyle(print::vbSolid);
    }
    // Set last, so that the next row starts at y wherever drawing the rule left the current
    // position.
    p.setCurrentY(y);
}

}  // namespace

print::Printer& tulostin()
{
    // Asked for at each call, because se_ValitseTulostinNimella() can make another printer the
    // current one.
    return print::current();
}

namespace {

Sivumitat& sivumitat()
{
    // One set of measures shared by the column places, the line step, the page limit and the
    // footer, which therefore agree with each other until asetaMitat() replaces the whole set.
    static platform::Resettable<Sivumitat> nykyiset{Sivumitat{}};
    return *nykyiset;
}

}  // namespace

const Sivumitat& mitat()
{
    return sivumitat();
}

void asetaMitat(const Sivumitat& uudet)
{
    sivumitat() = uudet;
}

double rivikorkeus()
{
    // Measured in the font in force at the call, so a change of font or size changes the line step
    // and the page-full limit too.
    return tulostin().textHeight(dq);
}

double rivivali()
{
    return mitat().rivikerroin * rivikorkeus();
}

bool sivuTaynna(int rivit)
{
    return sivuTaynna(rivit, mitat().alareuna);
}

bool sivuTaynna(int rivit, double alaraja)
{
    const print::Printer& p = tulostin();
    // Asks whether the given number of lines still fits above the bottom margin. On a page 29.7
    // high with a margin of 2 and lines of 0.5, two lines fit until y passes 26.7; exactly 26.7 is
    // not yet full.
    return p.currentY() > p.scaleHeight() - alaraja - rivit * rivikorkeus();
}

namespace {

// What the columns' places depend on: the lists and the page geometry.
struct Sarakeavain {
    QString leveydet, muodot;
    double valistys = 0, vasenReuna = 0, sarakevali = 0;
    int kenttia = 0;
    // Compares every member. Anything new that sijoitaSarakkeet() comes to depend on must be added
    // to this key, or nakyvatSarakkeet() would return places worked out for other settings.
    bool operator==(const Sarakeavain&) const = default;
};

QList<Sarake> sijoitaSarakkeet(const Sarakkeet& sarakkeet, int kenttia)
{
    // Only positive widths give a visible column. A zero width leaves the field out altogether,
    // while a negative one prints nothing but still lets its format decide the gap before the next
    // column.
    QList<Sarake> nakyvat;
    double x = mitat().vasenReuna;
    std::optional<QString> edellinenMuoto;  // of the nearest column before with a width other than 0
    // Each list split once: a long list read item by item would be split again for every item.
    const QStringList leveydet = sarakkeet.leveydet.split(erotin);
    const QStringList muodot = sarakkeet.muodot.split(erotin);
    for (int n = 1; n <= kenttia; ++n) {
        const double leveys = fe_yleisval(leveydet.value(n - 1));
        if (leveys == 0) continue;
        const QString muoto = muodot.value(n - 1).toLower();
        if (leveys > 0) {
            // Keeps a right-aligned number from touching the column after it. With left margin 1,
            // column gap 0.1 and valistys 0.3, widths 2;0;3 and formats 0.00;v;v place the first
            // column at 1 and the third at 3.4.
            if (edellinenMuoto && oikealleTasattava(*edellinenMuoto)) x += sarakkeet.valistys;
            // The field number n is kept, counted from 1, because places in this list no longer
            // match field indexes once a column is left out.
            nakyvat.append(Sarake{n, x, leveys, muoto});
            x += leveys + mitat().sarakevali;
        }
        edellinenMuoto = muoto;
    }
    return nakyvat;
}

}  // namespace

QList<Sarake> nakyvatSarakkeet(const Sarakkeet& sarakkeet, int kenttia)
{
    // A report places the same columns again for every page and every group of rows: the last
    // placing is kept rather than the lists read again.
    static platform::Resettable<std::pair<Sarakeavain, QList<Sarake>>> viimeksi;
    const Sarakeavain avain{sarakkeet.leveydet, sarakkeet.muodot,   sarakkeet.valistys,
                            mitat().vasenReuna, mitat().sarakevali, kenttia};
    // The initial empty key needs no special case: it stands for no fields, and its list of
    // columns is empty as well.
    if (avain != (*viimeksi).first) *viimeksi = {avain, sijoitaSarakkeet(sarakkeet, kenttia)};
    // Returned by value, so a caller can go on looping over its columns even if a heading printed
    // meanwhile places other ones.
    return (*viimeksi).second;
}

double sarakkeidenLeveys(const Sarakkeet& sarakkeet, int kenttia)
{
    double leveys = 0;
    // The gap after the last column is counted too; the extra valistys after right-aligned columns
    // is not.
    for (const Sarake& s : nakyvatSarakkeet(sarakkeet, kenttia)) leveys += s.leveys + mitat().sarakevali;
    return leveys;
}

QString sarakkeenOtsikko(jet::Recordset& rs, const QString& otsikot, int n, bool sellaisinaan)
{
    const QString otsikko = fe_Kentta(otsikot, n, erotin);
    // As they stand means that even "*" and an empty title are returned unchanged.
    if (sellaisinaan) return otsikko;
    // An asterisk asks for a blank title, since an empty item falls back on the field's name.
    if (otsikko == QStringLiteral("*")) return {};
    return otsikko.isEmpty() ? rs.field(n - 1).name : otsikko;
}

QString oletusleveydet(jet::Recordset& rs, double leveys, const QString& maski)
{
    const int n = rs.fieldCount();
    // Guards the division by the number of fields below.
    if (n == 0) return {};
    // Equal shares of what the gaps leave: four fields in a width of 18 with gaps of 0.5 get (18 -
    // 2) / 4 = 4 each.
    return fe_repeat(n, vb::Format((leveys - n * mitat().sarakevali) / n, maski) + erotin);
}

QString leveydetTaiOletus(jet::Recordset& rs, const QString& leveydet, double varaus, const QString& maski)
{
    if (!leveydet.isEmpty()) return leveydet;
    return oletusleveydet(rs, tulostin().scaleWidth() - mitat().vasenReuna - varaus, maski);
}

namespace {

// What each field's column needs: its title and its widest cell in the current font, rounded up
// to the hundredth the widths are written in, so that the rounding cuts no text. A text already
// measured in its column is not measured again: dates, codes and accounts repeat down a journal.
QList<double> sarakkeidenTarpeet(jet::Recordset& rs, const Sisalto& sisalto)
{
    const print::Printer& p = tulostin();
    const int kenttia = rs.fieldCount();
    // Lower case as in sijoitaSarakkeet(), so that the texts measured are formatted like the ones
    // printed later.
    const QStringList muodot = sisalto.muodot.toLower().split(erotin);
    QList<double> tarpeet(kenttia, 0.0);
    QList<QSet<QString>> mitatut(kenttia);
    const auto mittaa = [&](int i, const QString& teksti) {
        if (teksti.isEmpty() || mitatut[i].contains(teksti)) return;
        mitatut[i].insert(teksti);
        tarpeet[i] = std::max(tarpeet[i], p.textWidth(teksti));
    };
    for (int i = 0; i < kenttia; ++i) mittaa(i, sarakkeenOtsikko(rs, sisalto.otsikot, i + 1, false));
    if (rs.recordCount() > 0) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            for (int i = 0; i < kenttia; ++i)
                mittaa(i, solu(rs.value(i), muodot.value(i), sisalto.solut, false).teksti);
        // The scan ran to the end of the recordset; the caller gets it back on its first record,
        // not on the position it had before.
        rs.moveFirst();
    }
    // A need of 2.341 becomes 2.35; written with two decimals as it is, it would become 2.34 and
    // be too narrow for its own text.
    for (double& tarve : tarpeet) tarve = std::ceil(tarve * 100) / 100;
    return tarpeet;
}

}  // namespace

QString leveydetTarpeenMukaan(jet::Recordset& rs, const QString& leveydet, const Sisalto& sisalto)
{
    if (!leveydet.isEmpty()) return leveydet;
    // What is left for the columns after the left margin and one gap for each field. The font must
    // already be set, because the needs are measured in it.
    const double leveys = tulostin().scaleWidth() - mitat().vasenReuna - rs.fieldCount() * mitat().sarakevali;
    QString lista;
    for (const double osuus : platform::shareByNeed(sarakkeidenTarpeet(rs, sisalto), leveys))
        lista += vb::Format(osuus, QStringLiteral("0.00")) + erotin;
    return lista;
}

QString muodotTaiOletus(jet::Recordset& rs, const QString& muodot)
{
    if (!muodot.isEmpty()) return muodot;
    QString oletus;
    for (int i = 0; i < rs.fieldCount(); ++i)
        oletus += rs.field(i).type == jet::DaoType::Double ? QStringLiteral("0.00;") : QStringLiteral("v;");
    return oletus;
}

bool oikealleTasattava(const QString& muoto)
{
    // This list decides the side of the titles and the extra gap after a column. For the cells,
    // solu() decides: it also sets "0.00##" and "2" to the right when their rules are on.
    static const QStringList oikealle = {QStringLiteral("o"),    QStringLiteral("y"), QStringLiteral("r"),
                                         QStringLiteral("0.00"), QStringLiteral("."), QStringLiteral("0.0"),
                                         QStringLiteral("0")};
    return oikealle.contains(muoto);
}

bool summaava(const QString& muoto, const Solusaannot& saannot)
{
    // The codes "y", "r" and "2" print numbers too but get no sum.
    return muoto == QStringLiteral("0") || muoto == QStringLiteral("0.0") || muoto == QStringLiteral("0.00")
        || muoto == QStringLiteral(".") || (muoto == QStringLiteral("0.00##") && saannot.neljaDesimaalia);
}

Solu solu(const QVariant& arvo, const QString& muoto, const Solusaannot& saannot, bool summataan)
{
    // A null value makes an empty cell, left-aligned and without a share in the sum.
    if (!arvo.isValid() || arvo.isNull()) return {};
    const QStringView koodi(muoto);
    if (koodi == u"p") return {vb::Format(arvo), false, std::nullopt};
    if (koodi == u".") return {vb::Format(arvo), true, arvo.toDouble()};
    const QString& maski = lukumuodonMaski(koodi, saannot);
    if (!maski.isEmpty()) {
        const QString teksti = vb::Format(arvo, maski);
        // The sum takes the number read back from the printed text, so a total agrees with the
        // figures above it: three cells of 1.004 print as 1.00 and add up to 3.00, where the raw
        // values would give 3.01.
        const bool summaan = summataan && summaava(muoto, saannot);
        return {teksti, true, summaan ? std::optional<double>(fe_yleisval(teksti)) : std::nullopt};
    }
    const QString teksti = saannot.muutPelkkana ? pelkkaTeksti(arvo, saannot.strMuoto) : vb::Format(arvo);
    // The last member marks a cell that went through no number format; tulostaTietue() removes a
    // meter's number only from such cells.
    return {teksti, koodi == u"o", std::nullopt, true};
}

QString summaTeksti(double summa, const QString& muoto, const Solusaannot& saannot)
{
    if (muoto == QStringLiteral(".")) return saannot.strMuoto ? vb::Str(summa) : vb::invariantNumberText(summa);
    if (muoto == QStringLiteral("0")) return vb::Format(summa, QStringLiteral("###########0"));
    if (muoto == QStringLiteral("0.0")) return vb::Format(summa, QStringLiteral("###########0.0"));
    // Every other summed code ends here, "0.00##" included, so its total shows two decimals even
    // where the cells show four.
    return vb::Format(summa, QStringLiteral("###########0.00"));
}

double solunX(const QString& teksti, bool oikealle, double sarakkeenX, double leveys)
{
    if (!oikealle) return sarakkeenX;
    const double tekstinLeveys = tulostin().textWidth(teksti);
    // A text 1.2 wide in a column 3 wide at 5 starts at 6.8. One too wide starts at the column's
    // left edge, so that cutting takes its end and not its beginning.
    return tekstinLeveys <= leveys ? sarakkeenX + leveys - tekstinLeveys : sarakkeenX;
}

bool tulostaTietue(jet::Recordset& rs, const QList<Sarake>& nakyvat, double sisennys, const Rivisaannot& saannot,
                   QList<double>* summat, bool leikkaamatta, const Solukuuntelija& tulostettu)
{
    print::Printer& p = tulostin();
    const int kentat = rs.fieldCount();
    // Told by the first field of the record, whether that column is visible or not; the bold type
    // itself goes only to the last field.
    const bool erotus = saannot.erotusLihavoiden && vb::Format(rs.value(0)) == QStringLiteral("EROTUS");
    bool erotinrivi = false;
    for (const Sarake& s : nakyvat) {
        Solu c = solu(rs.value(s.n - 1), s.muoto, saannot.solut, summat != nullptr);
        // Indexed by field and not by visible column, so the list needs an item for each field of
        // the recordset.
        if (c.summaan) (*summat)[s.n - 1] += *c.summaan;
        if (saannot.mittarinNimi && s.n == 1) c.teksti = mittarinNimi(c.teksti);
        if (saannot.mittarinNumeroPois && c.tekstikoodi && c.teksti.startsWith(QStringLiteral("Mittari_")))
            c.teksti = c.teksti.mid(11);
        // Dashes in a cell ask for a drawn rule as wide as the column. The listener is not told of
        // such a cell, and the returned true makes the step to the next row short.
        if (saannot.erotinrivit && c.teksti.startsWith(QStringLiteral("-----"))) {
            p.line(s.x, p.currentY(), s.x + s.leveys, p.currentY());
            erotinrivi = true;
            continue;
        }
        p.setCurrentX(solunX(c.teksti, c.oikealle, s.x, s.leveys) + sisennys);
        const bool lihava = p.fontBold();
        if (erotus && s.n == kentat) p.setFontBold(true);
        bool tulostui = true;
        if (leikkaamatta)
            p.printText(c.teksti);
        else
            tulostui = saannot.valuutanVaihto ? se_se_TulostaSaraanMahtuen(c.teksti, s.leveys)
                                              : se_TulostaSaraanMahtuen(c.teksti, s.leveys);
        // Put back before vaadi() can throw, so that a failed cell does not leave the bold type
        // on.
        p.setFontBold(lihava);
        vaadi(tulostui);
        if (tulostettu) tulostettu(s.n, c.teksti);
    }
    return erotinrivi;
}

namespace {

// The record lines from the current record on; `siirry` moves to the next record to print and
// tells whether there was none left.
void tulostaSiirtyen(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Rivisaannot& saannot, QList<double>* summat,
                     const std::function<bool()>& siirry, const std::function<void(bool)>& rivinJalkeen,
                     const Solukuuntelija& tulostettu)
{
    // The columns are read from their lists once, not at every record.
    const QList<Sarake> nakyvat = nakyvatSarakkeet(sarakkeet, rs.fieldCount());
    bool ensimmainen = true;
    for (bool lopussa = false; !lopussa;) {
        // The last field is tested even when its column is not shown. A skipped record prints
        // nothing and takes no line.
        const bool ohitetaan = saannot.nollarivitPois && onNollaluku(rs.value(rs.fieldCount() - 1));
        bool erotinrivi = false;
        if (!ohitetaan)
            erotinrivi = tulostaTietue(rs, nakyvat, sarakkeet.sisennys, saannot, summat,
                                       ensimmainen && saannot.ensimmainenKokonaan, tulostettu);
        // Cleared even when the first record was skipped, so no later record is printed uncut in
        // its place.
        ensimmainen = false;
        // The move comes before the callback, which learns whether this was the last record and
        // may change the page. The recordset then already stands on the next record.
        lopussa = siirry();
        if (!ohitetaan) seuraavalleRiville(erotinrivi, saannot.ruudukko);
        // Called for skipped records too.
        rivinJalkeen(lopussa);
    }
}

}  // namespace

void tulostaRivit(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Rivisaannot& saannot, QList<double>* summat,
                  const std::function<void(bool)>& rivinJalkeen, const Solukuuntelija& tulostettu)
{
    // Starts from the first record whatever the current one is, and leaves the recordset at its
    // end.
    rs.moveFirst();
    if (rs.eof()) return;
    const auto seuraava = [&] {
        rs.moveNext();
        return rs.eof();
    };
    tulostaSiirtyen(rs, sarakkeet, saannot, summat, seuraava, rivinJalkeen, tulostettu);
}

void tulostaRivit(jet::Recordset& rs, const std::vector<int>& paikat, const Sarakkeet& sarakkeet,
                  const Rivisaannot& saannot, QList<double>* summat, const std::function<void(bool)>& rivinJalkeen,
                  const Solukuuntelija& tulostettu)
{
    if (paikat.empty()) return;
    std::size_t i = 0;
    // Prints the records at the given positions in the order of the list, which need not be that
    // of the recordset.
    rs.setAbsolutePosition(paikat[i]);
    const auto seuraava = [&] {
        // Stops without moving, so here the recordset stays on the last listed record instead of
        // going past the end.
        if (++i == paikat.size()) return true;
        rs.setAbsolutePosition(paikat[i]);
        return false;
    };
    tulostaSiirtyen(rs, sarakkeet, saannot, summat, seuraava, rivinJalkeen, tulostettu);
}

void tulostaSummarivi(int sarakkeita, const Sarakkeet& sarakkeet, const Solusaannot& saannot,
                      const QList<double>& summat, Summatapa tapa)
{
    for (const Sarake& s : nakyvatSarakkeet(sarakkeet, sarakkeita)) {
        // Only summing columns print anything; the others stay blank on this line.
        if (!summaava(s.muoto, saannot)) continue;
        const QString teksti = summaTeksti(summat.value(s.n - 1), s.muoto, saannot);
        if (tapa == Summatapa::Oikealle) {
            // Ends at the column's right edge and is not cut, so a total wider than its column
            // grows to the left over the neighbouring one.
            tulostaOikeaanReunaan(teksti, s.x + s.leveys);
            continue;
        }
        tulostin().setCurrentX(solunX(teksti, true, s.x, s.leveys));
        // Both calls cut the text to the column; the first also turns a markka sign into a euro
        // sign.
        vaadi(tapa == Summatapa::Leikaten ? se_se_TulostaSaraanMahtuen(teksti, s.leveys)
                                          : se_TulostaSaraanMahtuen(teksti, s.leveys));
    }
}

void tulostaTaulukko(jet::Recordset& rs, const Taulukko& taulukko)
{
    taulukko.otsikko();
    // The heading callback returns nothing, so a job cancelled during it is noticed only by
    // asking.
    vaadi(!tyoPeruttu());
    QList<double> summat(rs.fieldCount(), 0.0);
    if (rs.recordCount() > 0)
        tulostaRivit(rs, taulukko.sarakkeet, taulukko.rivit, &summat, [&](bool) {
            // Tested after each record, the last one included: if that fills the page, the totals
            // go under a new heading.
            if (sivuTaynna()) vaihdaSivu(taulukko.sivunAlku);
        });
    // Keeps the totals from being split from their rule: with no room for two more lines they move
    // to a new page.
    ennenLoppua(2, taulukko.sivunAlku, taulukko.katkoviivaSummienYlla);
    tulostaSummarivi(rs.fieldCount(), taulukko.sarakkeet, taulukko.rivit.solut, summat, taulukko.summat);
}

void lopetaTyo(const QStringList& loppurivit)
{
    // The blank line above the closing lines is printed only when at least one of them has text.
    const bool loppuriveja = std::any_of(loppurivit.begin(), loppurivit.end(), [](const QString& r) {
        return !r.isEmpty();
    });
    if (loppuriveja) {
        vaadi(se_Print(QString()));
        for (const QString& rivi : loppurivit)
            if (!rivi.isEmpty()) vaadi(se_Print(rivi));
    }
    se_RsPaperilleFooter();
    // The footer gives no result back, so the job is asked before endDoc(); a cancelled one must
    // not be finished as if complete.
    vaadi(!tyoPeruttu());
    tulostin().endDoc();
}

void tulostaPaaotsikko(const QString& otsikko)
{
    print::Printer& p = tulostin();
    const double koko = p.fontSize();
    const bool lihava = p.fontBold();
    p.setFontSize(14);
    p.setFontBold(true);
    p.printLine(otsikko);
    // The font must be as before, since later line steps and column cuts are measured in the
    // current one.
    p.setFontSize(koko);
    p.setFontBold(lihava);
}

void tulostaAlaotsikot(const QString& otsikko2, const QString& otsikko3)
{
    // An empty subtitle takes no line at all, so what follows moves up.
    if (!otsikko2.isEmpty()) vaadi(se_Print(otsikko2));
    if (!otsikko3.isEmpty()) vaadi(se_Print(otsikko3));
}

void tulostaOtsikkolohko(const QString& otsikko, bool yrityksenNimi, const QString& otsikko2, const QString& otsikko3)
{
    print::Printer& p = tulostin();
    // A fixed start near the top, in the centimetres set by aloitaSivut(). What was printed
    // before, such as the print date, does not push the title down.
    p.setCurrentY(1);
    p.setCurrentX(mitat().vasenReuna);
    tulostaPaaotsikko(otsikko);
    p.printLine();
    if (yrityksenNimi) vaadi(se_Print(gYrityksenNimi));
    // Printed with or without the company name.
    p.printLine();
    tulostaAlaotsikot(otsikko2, otsikko3);
}

void tulostaTulostuspaiva(bool tunnuksin)
{
    const QString tiedosto = gYrityksenHakemisto + QStringLiteral("tulpvm.oma");
    // Only the exact text "0" turns the date off; with any other value it is printed. In this
    // routine it also turns off the business identity code.
    if (fe_LueAsetus(tiedosto, QString(), QStringLiteral("chkTulostetaan")) == QStringLiteral("0")) return;
    const QString paiva = fe_LueAsetus(tiedosto, QString(), QStringLiteral("txtTulostuspaiva"));
    if (!tunnuksin) {
        tulostaOikeaanReunaan(paiva, paivanReuna);
        return;
    }
    print::Printer& p = tulostin();
    tulostaOikeaanReunaan(QStringLiteral("Tulostettu ") + paiva, paivanReuna);
    // Printing a text leaves the height unchanged, so the step to the second line is taken here.
    p.setCurrentY(p.currentY() + rivikorkeus());
    tulostaOikeaanReunaan(QStringLiteral("Y-tunnus ")
                              + fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("perus.oma"), QString(),
                                             QStringLiteral("txtLYtunnus")),
                          paivanReuna);
}

void tulostaOikeaanReunaan(const QString& teksti, double reuna)
{
    // The edge is where the text ends: with the edge at 19, a text 2.5 wide starts at 16.5.
    // Nothing is cut, so a longer text only starts further left.
    tulostin().setCurrentX(reuna - tulostin().textWidth(teksti));
    tulostin().printText(teksti);
}

void tulostaOtsikkotekstit(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Otsikkosaannot& saannot)
{
    for (const Sarake& s : nakyvatSarakkeet(sarakkeet, rs.fieldCount())) {
        const QString otsikko = sarakkeenOtsikko(rs, sarakkeet.otsikot, s.n, saannot.sellaisinaan);
        // Titles follow the side of their numbers. The code "2" is not in the common list and
        // needs its own rule.
        const bool oikealle = oikealleTasattava(s.muoto) || (saannot.kaksiOikealle && s.muoto == QStringLiteral("2"));
        tulostin().setCurrentX(solunX(otsikko, oikealle, s.x, s.leveys) + sarakkeet.sisennys);
        vaadi(saannot.valuutanVaihto ? se_se_TulostaSaraanMahtuen(otsikko, s.leveys)
                                     : se_TulostaSaraanMahtuen(otsikko, s.leveys));
    }
}

void otsikkoviiva(std::optional<double> pituus)
{
    print::Printer& p = tulostin();
    // PaperilleViiva() first goes one line step down. Taking that step back beforehand puts the
    // rule 0.1 below the current place, from 5 to 5.1, whatever the line spacing.
    p.setCurrentY(p.currentY() - rivivali() + 0.1);
    vaadi(PaperilleViiva(mitat().vasenReuna, pituus));
}

void tulostaSarakeotsikot(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Otsikkosaannot& saannot)
{
    otsikkoviiva(saannot.viivanPituus);
    tulostaOtsikkotekstit(rs, sarakkeet, saannot);
    // The titles leave the height on their own line, and the rule's built-in line step brings it
    // below them.
    vaadi(PaperilleViiva(mitat().vasenReuna, saannot.viivanPituus));
}

void asetaFontti(qint16 fonttikoko, const QString& fonttinimi)
{
    tulostin().setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    // A size below 1 counts as not given and becomes 10.
    tulostin().setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

void aloitaSivut(qint16 fonttikoko, const QString& fonttinimi)
{
    // All measures here are in centimetres, so the scale has to be set before anything is placed
    // or measured.
    tulostin().setScaleMode(print::vbCentimeters);
    tulostin().setFontTransparent(false);
    asetaFontti(fonttikoko, fonttinimi);
}

void vaihdaSivu(const std::function<void()>& sivunAlku)
{
    // The footer goes first, because it belongs to the page being left and prints that page's
    // number.
    se_RsPaperilleFooter();
    vaadi(!tyoPeruttu());
    tulostin().newPage();
    sivunAlku();
    // The new page's heading may have ended the job without telling; checking here stops the rows
    // from going on.
    vaadi(!tyoPeruttu());
}

void ennenLoppua(int rivit, const std::function<void()>& sivunAlku, bool katkoviivalla)
{
    if (sivuTaynna(rivit)) {
        // No rule is drawn after a page change; the totals then follow the new page's beginning
        // directly.
        vaihdaSivu(sivunAlku);
        return;
    }
    // The rows end one line step below the last of them, and the rule goes down a step of its own.
    // Without this one back, an empty line would stay between them.
    tulostin().setCurrentY(tulostin().currentY() - rivivali());
    vaadi(katkoviivalla ? katkoviiva(mitat().vasenReuna) : PaperilleViiva(mitat().vasenReuna));
}

bool katkoviiva(double x, std::optional<double> pituus)
{
    return tulostaen(2033, euro, QStringLiteral("PaperilleViiva"), false, [&] {
        print::Printer& p = tulostin();
        p.setDrawStyle(print::vbDash);
        const bool piirretty = PaperilleViiva(x, pituus);
        // Solid lines are restored before vaadi() can leave the block, or later rules would come
        // out dashed.
        p.setDrawStyle(print::vbSolid);
        // PaperilleViiva() has reported its own failure by now, so this passes it on without a
        // second report.
        vaadi(piirretty);
    });
}

namespace {

// Whether the n characters of the text from `alku` fit in the width, measured without a copy of
// them.
bool mahtuu(const QString& teksti, qsizetype alku, qsizetype n, double leveys)
{
    // fromRawData() only points into the text, so the piece must not outlive it; here it lasts for
    // the one measurement.
    return tulostin().textWidth(QString::fromRawData(teksti.constData() + alku, n)) <= leveys;
}

// A longer start is never narrower, so the length is found from a first guess by steps that
// double away from it until the fit changes, and then by halving the last step: a few
// measurements of about the room's width each, however long the text, and two when the guess is
// right.
qsizetype mahtuvaPituusArvaten(const QString& teksti, qsizetype alku, double leveys, qsizetype arvaus)
{
    const qsizetype kaikki = teksti.size() - alku;
    // Also keeps the clamp below valid, whose upper limit must be at least 1.
    if (kaikki <= 0) return 0;
    qsizetype mahtuva = 0;  // a length that fits (none always does)
    // One more than the whole text, a length never measured. The two bounds keep the answer
    // between them: mahtuva fits, liian does not.
    qsizetype liian = kaikki + 1;  // a length that does not
    arvaus = std::clamp<qsizetype>(arvaus, 1, kaikki);
    if (mahtuu(teksti, alku, arvaus, leveys)) {
        mahtuva = arvaus;
        // With room for 37 of 100 characters and a guess of 30, the lengths 31, 33 and 37 fit and
        // 45 does not; halving then tries 41, 39 and 38 and leaves 37.
        for (qsizetype askel = 1; mahtuva < kaikki; askel *= 2) {
            const qsizetype n = qMin(mahtuva + askel, kaikki);
            if (!mahtuu(teksti, alku, n, leveys)) {
                liian = n;
                break;
            }
            mahtuva = n;
        }
    } else {
        liian = arvaus;
        // Steps down in the same way: from a guess of 40 with room for 37, 39 fails and 37 fits.
        // When not even one character fits, the result stays 0.
        for (qsizetype askel = 1; liian > 1; askel *= 2) {
            const qsizetype n = qMax<qsizetype>(liian - askel, 1);
            if (mahtuu(teksti, alku, n, leveys)) {
                mahtuva = n;
                break;
            }
            liian = n;
        }
    }
    // Ends when the bounds are neighbours, so mahtuva is then the longest length that fits.
    while (liian - mahtuva > 1) {
        const qsizetype keski = mahtuva + (liian - mahtuva) / 2;
        (mahtuu(teksti, alku, keski, leveys) ? mahtuva : liian) = keski;
    }
    return mahtuva;
}

}  // namespace

qsizetype mahtuvaPituus(const QString& teksti, qsizetype alku, double leveys)
{
    // Nothing is known of the text's width: the steps start from one character.
    return mahtuvaPituusArvaten(teksti, alku, leveys, 1);
}

QString mahtuvaAlku(const QString& teksti, double leveys)
{
    const double koko = tulostin().textWidth(teksti);
    // After this the text is wider than the room, so with a positive room the division below has a
    // divisor above zero.
    if (koko <= leveys) return teksti;
    // Characters differ little in width: the room's share of the whole text is a close guess.
    const qsizetype arvaus = leveys > 0 ? qsizetype(double(teksti.size()) * leveys / koko) : 1;
    return teksti.left(mahtuvaPituusArvaten(teksti, 0, leveys, arvaus));
}

void tulostaLeikaten(const QVariant& arvo, double leveys)
{
    // A null value prints nothing and still counts as printed for the caller.
    if (!arvo.isValid() || arvo.isNull()) return;
    // A cell's text comes ready (a text is its own format); only another value is formatted.
    const QString teksti = arvo.typeId() == QMetaType::QString ? arvo.toString() : vb::Format(arvo);
    tulostin().printText(mahtuvaAlku(teksti, leveys));
}

QString soluPaikka(const QVariant& arvo, double leveys)
{
    // Identifies the failed cell in the error report by its value and width.
    return QStringLiteral("arvo=") + vb::Format(arvo) + QStringLiteral(",leveys=") + vb::CStr(leveys);
}

bool tyoPeruttu()
{
    return tulostin().cancelled();
}

void vaadi(bool onnistui)
{
    // Turns a routine's false into a jump out of the whole printing block. Call it only under
    // keskeytyen() or tulostaen(), which catch this type and turn it back into false.
    if (!onnistui) throw Keskeytys{};
}

bool keskeytyen(const std::function<void()>& runko)
{
    try {
        runko();
        // False means either a step that failed or a job cancelled on the way, even if every step
        // ran. Other exceptions pass through to the caller.
        return !tyoPeruttu();
    } catch (const Keskeytys&) {
        return false;
    }
}

void riviAlas()
{
    print::Printer& p = tulostin();
    p.setCurrentY(p.currentY() + mitat().rivikerroin * p.textWidth(QStringLiteral("dq")));
}

namespace {

// tulostaen() for a routine whose name in the report is made only when the report is: a cell
// print names its value, and most cells never fail.
bool tulostaenNimella(int paikka, const QString& moduuli, const std::function<QString()>& rutiini,
                      bool tulostinvirheHiljaa, const std::function<void()>& runko)
{
    try {
        runko();
        // A cancelled job counts as a failure although nothing was thrown, so the callers' vaadi()
        // stops too.
        return !tyoPeruttu();
    } catch (const Keskeytys&) {
        // The failing step has already reported, so nested printing routines give one report and
        // not one for each level.
        return false;
    } catch (...) {
        // Comes first, because the test below reads the error number from vb::Err() and the calls
        // between could raise errors of their own.
        vb::captureCurrentException();
        // Any unexpected error ends the whole print job, not only the step it happened in.
        tulostin().killDoc();
        ui::restorePointer();
        // Routines that ask for it stay silent on a printer error; all their other errors are
        // still reported.
        if (!(tulostinvirheHiljaa && vb::Err().Number == print::PrinterError))
            se_VirheRaportti(paikka, moduuli, rutiini());
        return false;
    }
}

}  // namespace

bool tulostaen(int paikka, const QString& moduuli, const QString& rutiini, bool tulostinvirheHiljaa,
               const std::function<void()>& runko)
{
    return tulostaenNimella(paikka, moduuli, [&] { return rutiini; }, tulostinvirheHiljaa, runko);
}

}  // namespace paperi

using namespace paperi;

bool se_Print(const QString& teksti)
{
    return tulostaen(2034, euro, QStringLiteral("se_Print"), false, [&] {
        print::Printer& p = print::current();
        p.setCurrentX(mitat().vasenReuna);
        p.printText(teksti);
        // The text alone does not move the height, so the step to the next line is made here.
        riviAlas();
    });
}

bool PaperilleViiva(double x, std::optional<double> pituus)
{
    return tulostaen(2033, euro, QStringLiteral("PaperilleViiva"), false, [&] {
        print::Printer& p = print::current();
        // Draws one line step below the current place, so callers that want the rule elsewhere
        // adjust the height first, as otsikkoviiva() and ennenLoppua() do.
        const double y = p.currentY() + rivivali();
        p.line(x, y, pituus ? x + *pituus : p.scaleWidth(), y);
        // Leaves a fifth of a line between the rule and the text that follows it.
        p.setCurrentY(y + 0.2 * p.textHeight(QStringLiteral("dq")));
    });
}

bool se_se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys)
{
    return tulostaenNimella(2035, QStringLiteral("euro:se_se_TulostaSaraanMahtuen"),
                            [&] { return soluPaikka(arvo, leveys); }, false, [&] {
        QVariant tulostettava = arvo;
        // Only the sign changes, never the amount: unless the currency unit is mk, "12,50 mk"
        // prints as "12,50 €".
        if (gRahayksikko != QStringLiteral("mk") && arvo.isValid() && !arvo.isNull()) {
            const QString teksti = vb::Format(arvo);
            const qsizetype markat = teksti.indexOf(QStringLiteral(" mk"));
            // Everything from the first " mk" on is replaced, including text after it.
            if (markat >= 0) tulostettava = teksti.left(markat) + QStringLiteral(" €");
        }
        tulostaLeikaten(tulostettava, leveys);
    });
}

bool se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys)
{
    return tulostaenNimella(
        2036, QStringLiteral("KoRsTulosta:se_TulostaSaraanMahtuen"), [&] { return soluPaikka(arvo, leveys); }, false,
        [&] { tulostaLeikaten(arvo, leveys); });
}

void se_ValitseTulostinNimella(const QString& laitenimi)
{
    // Counts the steps done, so the message of a failure tells how far the choice got: 1 means
    // that taking the printer into use failed.
    int vaihe = 0;
    try {
        // An empty name means a return to the original printer, and there is nothing to return to
        // before one has been remembered.
        if (!laitenimi.isEmpty() || !gAlkuperainenTulostin.isEmpty()) {
            // Remembered once, before the first change. Later choices do not overwrite it.
            if (gAlkuperainenTulostin.isEmpty()) gAlkuperainenTulostin = print::current().deviceName();
            const QString haettu = laitenimi.isEmpty() ? gAlkuperainenTulostin : laitenimi;
            // Names are compared without regard to case. If none matches, the current printer
            // stays in use without a message.
            for (const QString& nimi : print::system().printerNames()) {
                if (nimi.compare(haettu, Qt::CaseInsensitive) != 0) continue;
                vaihe = 1;
                print::makeCurrent(nimi);
                vaihe = 2;
                break;
            }
        }
        // Fetched after the choice, so that the font and scale settings go to the newly chosen
        // printer.
        print::Printer& p = print::current();
        p.setFontName(QStringLiteral("Times New Roman"));
        vaihe = 3;
        p.setFontSize(10);
        vaihe = 4;
        p.setScaleMode(print::vbCentimeters);
        vaihe = 5;
        p.setFontTransparent(false);
        vaihe = 6;
        vaihe = 7;
    } catch (...) {
        ui::MsgBox(QStringLiteral("vaihe = ") + QString::number(vaihe));
    }
}

void se_RsPaperilleFooter()
{
    // Runs in silent mode: a printer error gives no report here, and the callers find out by
    // asking whether the job was cancelled.
    tulostaen(2104, euro, QStringLiteral("se_RsPaperilleFooter"), true, [] {
        print::Printer& p = print::current();
        const double koko = p.fontSize();
        p.setFontSize(14);
        p.setFontBold(false);
        p.setFontItalic(true);
        p.setFontUnderline(false);
        p.setFontStrikethru(false);
        // The same bottom margin that sivuTaynna() uses by default, so rows kept within that limit
        // end above this rule.
        const double y = p.scaleHeight() - mitat().alareuna;
        p.line(mitat().vasenReuna, y, p.scaleWidth(), y);
        p.printLine();
        p.printLine();
        const QString sivu = QStringLiteral("Sivu ") + QString::number(p.page());
        // Centred on the page width: on a page 21 wide a text 2 wide starts at 9.5.
        p.setCurrentX((p.scaleWidth() - p.textWidth(sivu)) / 2);
        p.printLine(sivu);
        p.setFontItalic(false);
        p.setFontSize(koko);
    });
}

void se_TulostaSivunYlakulma()
{
    if (gQYProjekti != QStringLiteral("QB")) return;
    print::Printer& p = print::current();
    // Kept and put back at the end, so that the corner texts do not move what is printed next.
    const double y = p.currentY();
    const QString tiedosto = gYrityksenHakemisto + QStringLiteral("tulpvm.oma");
    if (fe_LueAsetus(tiedosto, QString(), QStringLiteral("chkTulostetaan")) != QStringLiteral("0")) {
        tulostaOikeaanReunaan(fe_LueAsetus(tiedosto, QString(), QStringLiteral("txtTulostuspaiva")), 19);
        // Only a printed date takes a line; when it is turned off, the identity code rises to its
        // place.
        p.setCurrentY(p.currentY() + rivikorkeus());
    }
    if (fe_LueAsetus(tiedosto, QString(), QStringLiteral("chkTulostetaanYtunnus")) != QStringLiteral("0"))
        tulostaOikeaanReunaan(
            fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("perus.oma"), QString(), QStringLiteral("txtLYtunnus")),
            19);
    p.setCurrentY(y);
}

void se_RsPaperilleOtsikko(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                           const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                           const QString& /*varattu*/, qint16 /*fonttikoko*/, const QString& /*fonttinimi*/,
                           bool eiYritysta)
{
    tulostaen(2102, euro, QStringLiteral("se_RsPaperilleOtsikko"), true, [&] {
        // Restores the default measures at the top of each page that uses this heading, so other
        // measures set by a caller do not last past it.
        asetaMitat();
        tulostaTulostuspaiva(gQYProjekti == QStringLiteral("QD"));
        tulostaOtsikkolohko(otsikko, !eiYritysta, otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot});
    });
}

void se_RsPaperilleOtsikkoKvo(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                              const QString& muodot, const QString& /*varattu*/, qint16 /*fonttikoko*/,
                              const QString& /*fonttinimi*/)
{
    tulostaen(2103, euro, QStringLiteral("se_RsPaperilleOtsikkoKvo"), true, [&] {
        print::Printer& p = print::current();
        const double koko = p.fontSize();
        const bool lihava = p.fontBold();
        // Continues from the current height, unlike se_RsPaperilleOtsikko(), and keeps the
        // measures in force; no print date or company name is printed.
        p.setCurrentX(mitat().vasenReuna);
        p.setFontSize(12);
        p.printLine(otsikko);
        p.setFontSize(koko);
        p.setFontBold(lihava);
        tulostaAlaotsikot(otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot});
    });
}

void se_RsPaperilleVakio(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi, bool eiIlmoitusta,
                         bool vaakaan)
{
    // The three empty texts are the closing lines, which lopetaTyo() then leaves out together with
    // their blank line.
    se_RsPaperille(rs, otsikko, otsikko2, otsikko3, QString(), QString(), QString(), sarakeotsikot, leveydet, muodot,
                   varattu, fonttikoko, fonttinimi, eiIlmoitusta, vaakaan);
}

void se_RsPaperille(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                    const QString& loppurivi1, const QString& loppurivi2, const QString& loppurivi3,
                    const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                    const QString& varattu, qint16 fonttikoko, const QString& fonttinimi, bool eiIlmoitusta,
                    bool vaakaan, bool tyoAloitettu)
{
    tulostaen(2101, euro, QStringLiteral("se_RsPaperille"), true, [&] {
        // Tested before the job is started, so an empty recordset opens no print job.
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        // A caller that has already started the job passes tyoAloitettu, and it is not started a
        // second time.
        if (!tyoAloitettu && !fe_AloitaTulostus()) return;
        // The page is turned before the widths are worked out, since they are shared from the
        // page's width.
        if (vaakaan) core::run(core::hooks().printLandscape);
        // Sets the scale and the font that leveydetTarpeenMukaan() measures the cells in, so it
        // must stay ahead of it.
        aloitaSivut(fonttikoko, fonttinimi);
        asetaMitat();
        // Formats are settled first, because the width a column needs depends on how its cells are
        // formatted.
        const QString oletusmuodot = muodotTaiOletus(rs, muodot);
        const Sarakkeet sarakkeet{sarakeotsikot,
                                  leveydetTarpeenMukaan(rs, leveydet, Sisalto{sarakeotsikot, oletusmuodot}),
                                  oletusmuodot};
        const auto otsikoi = [&] {
            // Uses the settled lists and not the caller's, so that the titles on each page stand
            // over the columns of the rows.
            se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, sarakkeet.otsikot, sarakkeet.leveydet,
                                  sarakkeet.muodot, varattu, fonttikoko, fonttinimi);
        };
        // The same heading serves the first page and every later one.
        tulostaTaulukko(rs, Taulukko{sarakkeet, Rivisaannot{}, Summatapa::Oikealle, false, otsikoi, otsikoi});
        // The count keyword of the last closing line.
        const QString kolmas = loppurivi3 == QStringLiteral("*qe*as")
                                 ? QStringLiteral("Yhteensä %1 kpl").arg(rs.recordCount())
                                 : loppurivi3;
        lopetaTyo({loppurivi1, loppurivi2, kolmas});
    });
}
