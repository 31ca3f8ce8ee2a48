/*
 * Prints letter files on the current printer and turns reference-payment records into readable
 * report lines. se_TulostaKirjetiedosto decodes the whole file from code page 850 and feeds its
 * lines in order to one Kirjetulostus, which carries column and page state from line to line and
 * can end the run early. fe_KtlTietueTekstiksi keeps no state: the record's first character picks
 * the layout, and fields are cut at fixed offsets. It returns its text, except that the rule above
 * a totals record goes straight to the given device.
 */
#include "dormant/zorivuduru2_konetiedostot.h"

#include "common/euro.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/numerot.h"
#include "dormant/zorivuduru2_tekstit.h"
#include "platform/os/codepage.h"
#include "platform/print/printer.h"
#include "platform/print/printers.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QFile>

namespace dormant {

namespace {

// ---- letter print files ----

constexpr double kAsettelurivi = 1 / 2.4;  // cm

struct Sijoitus {
    int rivi;
    int sarake;
};

// The layout line and column a positioning code sets; none for the other codes.
std::optional<Sijoitus> sijoitus(QChar koodi)
{
    switch (koodi.unicode()) {
    case u'1': return Sijoitus{1, 8};
    case u'2': return Sijoitus{9, 8};
    case u'3': return Sijoitus{20, 0};
    case u'4': return Sijoitus{51, 0};
    case u'5': return Sijoitus{1, 47};
    case u'6': return Sijoitus{57, 6};
    default: return std::nullopt;
    }
}

// Line advances made before the text is printed. "+" makes none, so its text lands on the line
// before; an unlisted code makes one.
int rivinvaihtoja(QChar koodi)
{
    if (koodi == u'0') return 2;
    if (koodi == u'-') return 3;
    return koodi == u'+' ? 0 : 1;
}

void asetaKirjeenFontti(print::Printer& p, QChar koodi)
{
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontItalic(false);
    p.setFontSize(koodi == u'1' || koodi == u'8' ? 9 : 10);
    p.setFontBold(koodi == u'8');
}

// Made for one file: its members remember the column, the last layout line and the separators met,
// so lines must come in file order.
class Kirjetulostus {
public:
    explicit Kirjetulostus(qint16 tapa) : tapa_(tapa) {}

    // False when the mode's last letter has been printed.
    bool rivi(const QString& rivi)
    {
        // The longer prefix is tested first because it also begins with "E", and other "E" lines
        // are skipped without printing.
        if (rivi.startsWith(QStringLiteral("EPLK"))) return erotin();
        if (rivi.startsWith(u'E')) return true;
        tulosta(rivi);
        return true;
    }

private:
    bool erotin()
    {
        // A separator before the first letter, or a second one in a row, neither begins a page nor
        // counts.
        if (!kirjeella_) return true;
        // Mode 2 stops at the third separator that closes a letter; the counter does not run in
        // other modes.
        if (tapa_ == 2 && ++vaihtoja_ == 3) return false;
        print::current().newPage();
        se_TulostaSivunYlakulma();
        kirjeella_ = false;
        return true;
    }

    void tulosta(const QString& rivi)
    {
        print::Printer& p = print::current();
        const QChar ohjaus = rivi.isEmpty() ? QChar(u' ') : rivi[0];
        if (const auto s = sijoitus(ohjaus)) {
            if (s->rivi != asettelurivi_) p.setCurrentY(s->rivi * kAsettelurivi);
            asettelurivi_ = s->rivi;
            sarake_ = s->sarake;
            sijoitettu_ = true;
        } else {
            for (int i = 0; i < rivinvaihtoja(ohjaus); ++i) p.printLine();
        }
        // Lines ahead of the first positioning code are printed but do not make the page a
        // letter's. Once a code has been met, any printed line does, on later pages too.
        kirjeella_ = kirjeella_ || sijoitettu_;
        // The font must be set before the column is worked out, since the width of "M" depends on
        // it. Column 8 with an "M" of 0.21 cm starts at 2.28 cm.
        asetaKirjeenFontti(p, rivi.size() > 1 ? rivi[1] : QChar(u' '));
        p.setCurrentX(sarake_ * p.textWidth(QStringLiteral("M")) + 0.6);
        p.printText(fe_OemAnsiksi(rivi.mid(2)));
    }

    const qint16 tapa_;
    int asettelurivi_ = -1;
    int sarake_ = 0;
    bool sijoitettu_ = false;  // a positioning code has been met
    bool kirjeella_ = false;  // the page holds a letter's print line: a separator begins a page
    int vaihtoja_ = 0;
};

// ---- reference-payment records ----

QString ktlPaiva(const QString& yymmdd)
{
    // "250105" gives "5.1.2025"; the century is fixed at 20.
    return fe_IlmanEtunollia(yymmdd.mid(4, 2)) + u'.' + fe_IlmanEtunollia(yymmdd.mid(2, 2)) + QStringLiteral(".20")
        + yymmdd.left(2);
}

QString ktlSumma(const QString& sentit)
{
    // The field is in cents: "0000012550" is 125.50.
    return fe_RahamaaraLuvusta(vb::Val(sentit) / 100);
}

QString maksurivi(const QString& t)
{
    // Offsets count from 0. A record too short for a field gives empty text there, not an error.
    return va(t.mid(63, 12), 12) + u' ' + va(fe_IlmanEtunollia(t.mid(43, 20)), 20) + u' '
        + va(ktlPaiva(t.mid(21, 6)), 10) + u' ' + va(t.mid(87, 1), 2) + u' ' + va(t.mid(89, 1), 2)
        + oi(ktlSumma(t.mid(77, 10)), 11);
}

QString summarivi(const QString& t)
{
    struct Osa {
        int alku, pituus;
        QString ennen, jalkeen;
        bool summa;
    };
    // The fields lie back to back, 1 + 6 = 7, 7 + 11 = 18 and so on, so a changed length moves the
    // offsets after it. The flag marks amounts in cents; the others are counts.
    const Osa osat[] = {
        {1, 6, QStringLiteral("Tapahtumia "), QStringLiteral(" kpl, "), false},
        {7, 11, QStringLiteral("maksuja "), QStringLiteral("e, "), true},
        {18, 6, QStringLiteral("oikaisuja "), QStringLiteral(" kpl, "), false},
        {24, 11, QString(), QStringLiteral("e, "), true},
        {35, 6, QStringLiteral("epäonnistuneita suoraveloituksia "), QStringLiteral(" kpl, "), false},
        {41, 11, QString(), QStringLiteral("e "), true},
    };
    QString rivi;
    for (const Osa& o : osat) {
        const QString kentta = t.mid(o.alku, o.pituus);
        // A zero or blank field is left out with its labels, so the text may end in ", ", which
        // fe_KtlTietueTekstiksi cuts.
        if (vb::Val(kentta) == 0) continue;
        rivi += o.ennen + (o.summa ? ktlSumma(kentta) : fe_IlmanEtunollia(kentta)) + o.jalkeen;
    }
    return rivi;
}

}  // namespace

void se_TulostaKirjetiedosto(const QString& tiedosto, qint16 tapa)
{
    if (!fe_AloitaTulostus()) return;
    print::current().setScaleMode(print::vbCentimeters);
    QFile lahde;
    tulosteapu::avaaLuettavaksi(lahde, tiedosto);
    const QStringList rivit = tulosteapu::rivit(os::decode(lahde.readAll(), os::CodePage::Dos850));
    lahde.close();
    Kirjetulostus kirjeet(tapa);
    for (const QString& rivi : rivit)
        if (!kirjeet.rivi(rivi)) break;
    // Also reached when the mode stops the loop early, so the pages printed so far are finished.
    print::current().endDoc();
}

QString fe_KtlTietueTekstiksi(const QString& tietue, QIODevice& raportti)
{
    QString rivi = tietue;
    // An empty record gets a null character, matches no type and comes back empty. Types not named
    // below keep their text.
    const QChar tyyppi = tietue.isEmpty() ? QChar() : tietue[0];
    if (tyyppi == u'0') {
        rivi = ktlPaiva(tietue.mid(1, 6)) + QStringLiteral(", ") + tietue.mid(13, 9) + QStringLiteral(", ")
            + tietue.mid(23, 9);
    } else if (tyyppi == u'3' || tyyppi == u'5') {
        rivi = maksurivi(tietue);
    } else if (tyyppi == u'9') {
        const QByteArray viiva = os::encode(fe_Viivoja(80) + QStringLiteral("\r\n"), os::CodePage::Windows1252);
        // A short write counts as a failure, so the totals are not returned without their rule.
        if (raportti.write(viiva) != viiva.size()) vb::raise(52);
        rivi = summarivi(tietue);
    }
    // Also needed for type 0, where an empty last field leaves the separator at the end.
    if (rivi.endsWith(QStringLiteral(", "))) rivi.chop(2);
    return rivi;
}

}  // namespace dormant
