// Own printouts and label sheets into PDF files, side by side with plain QPainter code that draws
// the same cells, rules, texts and bar rectangles on the same pages: an own printout of the
// seller register in ten columns (20,000 sellers unless other counts are given as arguments), and
// 2,000 labels of three lines with an EAN-13 code.
// Prints the medians of alternating runs and their ratios against the target of at most 1.5.
#include "bench.h"
#include "common/euro.h"
#include "common/vezuvuvlenu_ean13.h"
#include "core/globals.h"
#include "platform/print/printers.h"
#include "platform/ui/scripted_prompts.h"
#include "register/hintalaput.h"
#include "register_data.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using namespace kortistodata;

// At 18 labels a sheet, 2,000 labels fill 111 pages and leave 2 on a 112th.
constexpr int tuotteita = 2000;
// Both the printer's resolution and the unit for every drawn coordinate, so the two cannot drift
// apart.
constexpr double dpi = 600;
const char* const sarakkeet[] = {"Numero", "Nimi", "Osoite", "Paikka",   "Tili",
                                 "IBAN",   "BIC",  "Pankki", "Y-tunnus", "Vapaa1"};
// Centimetres, matched by index to sarakkeet. The loops run to a fixed 10, so a column added or
// removed has to change both arrays, the loop bounds and the SELECT in omaPerus.
constexpr double leveydet[] = {1.2, 3.5, 3.2, 2.4, 1.8, 3.2, 1.4, 1.2, 1.4, 1.5};

// Centimetres to printer pixels: 2.54 cm gives 600, and the left margin of 1.5 cm gives about 354.
double pisteet(double cm)
{
    return cm / 2.54 * dpi;
}

// A PDF printer as the program's print-to-file printer sets it up.
struct Pdf {
    explicit Pdf(const QString& polku)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(int(dpi));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        printer.setOutputFileName(polku);
        // The painter starts last, because resolution and output settings cannot be changed once
        // the printer is active.
        maalari.begin(&printer);
    }
    QFont fontti(const char* nimi, double koko, bool lihava = false)
    {
        QFont f(QString::fromLatin1(nimi));
        f.setPointSizeF(koko);
        f.setBold(lihava);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    // Opaque text cut from its end to the width, its top at y.
    void teksti(const QString& t, double x, double y, const QFont& f, double leveys = 1e9)
    {
        // Measured against the printer, so widths and heights come out in its 600 dpi pixels and
        // not in screen pixels.
        const QFontMetricsF m(f, &printer);
        // Drops one character at a time until the text fits. The default width of 1e9 means no
        // cutting, and an empty string ends the loop even when nothing fits.
        QString s = t;
        while (!s.isEmpty() && m.horizontalAdvance(s) > leveys) s.chop(1);
        // The white box is sized from the already cut text and painted before it, since painting
        // it afterwards would hide the letters.
        maalari.fillRect(QRectF(x, y, m.horizontalAdvance(s), m.height()), Qt::white);
        maalari.setFont(f);
        maalari.setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to make y the top of the text.
        maalari.drawText(QPointF(x, y + m.ascent()), s);
    }
    // Declared before the painter, so it is destroyed after it; a painter must not outlive the
    // device it paints on.
    QPrinter printer{QPrinter::HighResolution};
    QPainter maalari;
};

// The own printout in plain code: the same title block, column titles, rules, cells and footer.
void omaPerus(const QString& kanta, const QString& pdf)
{
    Pdf p(pdf);
    const QFont normaali = p.fontti("Liberation Serif", 10);
    const QFont otsikko = p.fontti("Liberation Serif", 14, true);
    const QFontMetricsF m(normaali, &p.printer);
    const double rivi = 1.1 * m.height();
    const double korkeus = p.printer.pageLayout().paintRectPixels(int(dpi)).height();
    const double leveys = p.printer.pageLayout().paintRectPixels(int(dpi)).width();
    int sivu = 1;
    double y = 0;
    // Draws a rule a tenth of a line height below y, because rivi is 1.1 line heights. It does not
    // move y; the callers do that.
    const auto viiva = [&] {
        p.maalari.setPen(QPen(Qt::black, 1));
        p.maalari.drawLine(QPointF(pisteet(1.5), y + rivi - m.height()), QPointF(leveys, y + rivi - m.height()));
    };
    // Starts a page by resetting y to 1 cm and leaves y at the first data row. It has to run after
    // newPage, or the titles would land on the finished page.
    const auto alku = [&] {
        y = pisteet(1);
        p.teksti(QStringLiteral("Myyjät"), pisteet(1.5), y, otsikko);
        // Comes to the title's own height plus one normal line.
        y += 2 * m.height() + QFontMetricsF(otsikko, &p.printer).height() - m.height();
        p.teksti(QStringLiteral("Testiyhtiö Oy"), pisteet(1.5), y, normaali);
        y += rivi + m.height();
        viiva();
        double x = pisteet(1.5);
        for (int s = 0; s < 10; ++s) {
            p.teksti(QString::fromLatin1(sarakkeet[s]), x, y, normaali, pisteet(leveydet[s]));
            x += pisteet(leveydet[s] + 0.1);
        }
        y += rivi;
        viiva();
    };
    // The footer hangs from a fixed place 2.5 cm above the bottom of the printable area, whatever
    // y is, so a short last page has it at the same height.
    const auto loppu = [&] {
        const double ala = korkeus - pisteet(2.5);
        p.maalari.drawLine(QPointF(pisteet(1.5), ala), QPointF(leveys, ala));
        p.teksti(QStringLiteral("Sivu %1").arg(sivu), leveys / 2, ala + 2 * m.height(),
                 p.fontti("Liberation Serif", 14));
    };
    sqlite3* db = avaa(kanta);
    sqlite3_stmt* lause = nullptr;
    // The columns come in the order of sarakkeet, as widths are picked by index. Y-tunnus needs
    // its brackets, or SQL would read the hyphen as a minus.
    sqlite3_prepare_v2(
        db,
        "SELECT Numero, Nimi, Osoite, Paikka, Tili, IBAN, BIC, Pankki, [Y-tunnus], Vapaa1 FROM [Myyjät] ORDER BY rowid",
        -1, &lause, nullptr);
    alku();
    while (sqlite3_step(lause) == SQLITE_ROW) {
        double x = pisteet(1.5);
        for (int s = 0; s < 10; ++s) {
            const auto* arvo = sqlite3_column_text(lause, s);
            if (arvo)
                p.teksti(QString::fromUtf8(reinterpret_cast<const char*>(arvo)), x, y, normaali, pisteet(leveydet[s]));
            // Moves on for NULL too, so an empty field leaves a gap and later columns stay under
            // their titles.
            x += pisteet(leveydet[s] + 0.1);
        }
        y += rivi;
        // Here y is already the top of the next row, and the page ends if that row's text would
        // cross the footer rule. The footer is drawn before sivu grows, so it carries the number
        // of the page it closes.
        if (y > korkeus - pisteet(2.5) - m.height()) {
            loppu();
            p.printer.newPage();
            ++sivu;
            alku();
        }
    }
    sqlite3_finalize(lause);
    sqlite3_close(db);
    // Closes the last page, which the loop leaves without a footer. An empty register still gives
    // one page with titles and footer.
    loppu();
    p.maalari.end();
}

void oma(const QString& kanta, ui::ScriptedPrompts& kehotteet, const QString& pdf)
{
    jet::Database tietokanta = jet::Database::open(kanta);
    const auto rs = tietokanta.openRecordset(QStringLiteral("Myyjät"));
    QString kentat, leveys;
    // Builds lists with a semicolon after each item, the last included: "Numero;Nimi;" and
    // "1.2;3.5;" and so on.
    for (int s = 0; s < 10; ++s) {
        kentat += QString::fromLatin1(sarakkeet[s]) + u';';
        leveys += QString::number(leveydet[s]) + u';';
    }
    // The file name is supplied before printing starts, as nobody is there to answer during the
    // run.
    kehotteet.answerFile(pdf);
    se_RsOmaPaperille(*rs, QStringLiteral("Myyjät"), QString(), QString(), kentat, kentat, leveys, QString(10, u';'),
                      QString(), 10, QString());
}

QString koodi(int i)
{
    // Adding to 1000000000 keeps ten digits for every i, so the prefix makes twelve: i = 7 gives
    // 641000000007. The check digit is then asked for with a 0 holding its place.
    const QString alku = QStringLiteral("64%1").arg(1000000000 + i);
    return alku + fe_EanTarkiste(alku + u'0');
}

void luoTuotteet(const QString& polku)
{
    jet::Database kanta = jet::Database::create(polku);
    kanta.execute(QStringLiteral("CREATE TABLE Tuotteet (Nimi TEXT(50), Hinta TEXT(20), Koodi TEXT(20))"));
    // One transaction around all the rows spares a commit for each of the 2,000 inserts.
    jet::Transaction tapahtuma(kanta);
    const auto rs = kanta.openRecordset(QStringLiteral("Tuotteet"), jet::RecordsetType::Table);
    for (int i = 0; i < tuotteita; ++i) {
        rs->addNew();
        rs->setValue(0, QStringLiteral("Tuote %1 Äänekoski").arg(i));
        rs->setValue(1, QStringLiteral("%1,5").arg(i % 200));
        rs->setValue(2, koodi(i));
        rs->update();
    }
    tapahtuma.commit();
}

// Describes the label that tarratPerus draws by hand; a change to the texts, font size or code
// here needs its counterpart there, or the two sides no longer do the same work.
TarraArkki arkki()
{
    TarraArkki a;
    a.kutakin = true;
    const char* const lahteet[] = {"Nimi", "TARJOUS", "Hinta"};
    for (int i = 0; i < 3; ++i) {
        a.rivit[size_t(i)].lahde = QString::fromLatin1(lahteet[i]);
        a.rivit[size_t(i)].kentta = i == 1 ? -1 : i;
        a.rivit[size_t(i)].muoto = i == 2 ? 5 : -1;
        a.rivit[size_t(i)].fontti = {QStringLiteral("Arial"), 10};
    }
    a.viivakoodinKentta = 2;
    a.ean13 = true;
    return a;
}

void tarrat(const QString& kanta, ui::ScriptedPrompts& kehotteet, const QString& pdf)
{
    jet::Database tietokanta = jet::Database::open(kanta);
    const auto rs = tietokanta.openRecordset(QStringLiteral("Tuotteet"));
    kehotteet.answerFile(pdf);
    tulostaTarrat(*rs, arkki(), false);
}

// The labels in plain code: the same three texts per label and the same bar rectangles and digits.
void tarratPerus(const QString& kanta, const QString& pdf)
{
    Pdf p(pdf);
    const QFont fontti = p.fontti("Liberation Sans", 10);
    const double rivi = QFontMetricsF(fontti, &p.printer).height();
    const double mm = dpi / 25.4;
    // Printer pixels: the 95 modules of 8 make a code 760 wide, starting 85 from the label's left
    // edge. Guard bars reach 39 further down than the others.
    const int moduuli = 8, alue = 85, palkki = 539, vartija = 578;
    sqlite3* db = avaa(kanta);
    sqlite3_stmt* lause = nullptr;
    sqlite3_prepare_v2(db, "SELECT Nimi, Hinta, Koodi FROM Tuotteet ORDER BY rowid", -1, &lause, nullptr);
    int n = 0;
    while (sqlite3_step(lause) == SQLITE_ROW) {
        // Tested before a label is drawn, not after, so a count that fills its last sheet exactly
        // adds no blank page.
        if (n == 18) {
            p.printer.newPage();
            n = 0;
        }
        const double x = (n % 3) * 70 * mm;
        // The integer division gives the row and the remainder above the column: n = 7 is column
        // 1, row 2, so x is 70 mm and y 84.6 mm.
        double y = (n / 3) * 42.3 * mm;
        ++n;
        const QString nimi = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lause, 0)));
        const QString hinta = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lause, 1)));
        const QString ean = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lause, 2)));
        for (const QString& t :
             {nimi, QStringLiteral("TARJOUS"), QString::number(hinta.toDouble(), 'f', 2) + QStringLiteral(" €")}) {
            p.teksti(t, x, y, fontti, 70 * mm);
            y += rivi;
        }
        y += 2 * mm;
        const QString kuvio = fe_Ean13Viivat(ean);
        for (int k = 1; k <= 95; ++k)
            if (kuvio[k - 1] == u'1') {
                // With k counted from 1, these are the start guard (1 to 3), the centre guard (46
                // to 50) and the end guard (93 to 95).
                const bool v = k <= 3 || (k >= 46 && k <= 50) || k >= 93;
                p.maalari.fillRect(QRectF(x + alue + (k - 1) * moduuli, y, moduuli, v ? vartija : palkki), Qt::black);
            }
        const QFont numerot = p.fontti("Liberation Sans", 9);
        p.teksti(ean.left(1), x, y + palkki, numerot);
        // The first digit stands left of the bars and the other twelve in sixes under the two
        // halves, past the guards: the halves' digits start 121 and 497 pixels from the label's
        // edge.
        p.teksti(ean.mid(1, 6), x + alue + 3 * moduuli + 12, y + palkki, numerot);
        p.teksti(ean.mid(7, 6), x + alue + 50 * moduuli + 12, y + palkki, numerot);
    }
    sqlite3_finalize(lause);
    sqlite3_close(db);
    p.maalari.end();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir kansio;
    gJuurenPolku = kansio.path() + u'/';
    QDir(kansio.path()).mkpath(QStringLiteral("firma"));
    gYrityksenHakemisto = kansio.filePath(QStringLiteral("firma")) + u'/';
    gYrityksenNimi = QStringLiteral("Testiyhtiö Oy");
    gRahayksikko = QStringLiteral("EURO");
    ui::ScriptedPrompts kehotteet;
    // Makes the PDF printer current before anything is timed, so the program's printouts go to a
    // file, as the plain code's do.
    print::makeCurrent(print::pdfPrinterName());

    const QString tuotteet = kansio.filePath(QStringLiteral("tuotteet.mdb"));
    luoTuotteet(tuotteet);
    const QString pdf = kansio.filePath(QStringLiteral("tuloste.pdf"));
    std::vector<Tulos> tulokset{vertaa("label sheets, 2,000 labels with EAN-13",
                                       {[&] { tarrat(tuotteet, kehotteet, pdf); }}, {[&] { tarratPerus(tuotteet, pdf); }})};
    const std::vector<int> koot = bench::sizesFromArguments(argc, argv, {20000});
    std::vector<QByteArray> nimet;
    nimet.reserve(koot.size());  // the results point at the names
    for (const int koko : koot) {
        // Set before luoKortisto, which does not get the seller count among its arguments.
        myyjia = koko;
        const QString kortisto = kansio.filePath(QStringLiteral("myyja%1.qmk").arg(koko));
        luoKortisto(kortisto, 37);
        nimet.push_back(QStringLiteral("own printout, %1 sellers x 10 columns").arg(koko).toUtf8());
        tulokset.push_back(vertaa(nimet.back().constData(), {[&] { oma(kortisto, kehotteet, pdf); }},
                                  {[&] { omaPerus(kortisto, pdf); }}));
    }
    tulostaSuhteet(tulokset);
    return 0;
}
