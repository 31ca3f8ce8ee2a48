/*
 * Prints through one shared printer object and builds address labels as DOS text for a file or
 * device. The line routines neither start nor end a job: they work from the position, font and
 * scale mode that the previous call left on the printer, so a job must have been prepared in
 * centimetres first. The two printouts of their own start a job with fe_AloitaTulostus(), print,
 * and close it with endDoc(). The label routine goes past the printer object altogether: it
 * collects bytes and writes them to a path.
 */
#include "dormant/zorivuduru2_tulostus.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/print/printer.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>

namespace dormant {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Asked for at the time of use, because followDefaultPrinter() and makeCurrent() decide which
// printer is current.
print::Printer& tulostin()
{
    return print::current();
}

// The system's default printer made current; false, after telling so, when it cannot be used.
bool oletustulostimeen()
{
    // An error from the printing layer and a printer name that is not installed end in the same
    // message and the same false.
    try {
        print::followDefaultPrinter();
        if (print::isInstalled(tulostin().deviceName())) return true;
    } catch (const vb::Error&) {
        // told below
    }
    tulostintaEiLoydy();
    return false;
}

// A printer error here becomes a message and false, so ex_fe_AloitaTulostus() can stop without an
// error report of its own.
bool senttimetreihin()
{
    try {
        tulostin().setScaleMode(print::vbCentimeters);
        return true;
    } catch (const vb::Error&) {
        tulostintaEiLoydy();
        return false;
    }
}

// Lowers the font a point at a time, not below 1 point, until the text fits the width.
void pienennaMahtuvaksi(const QString& teksti, double leveys)
{
    // The size test ends the loop for a text that is too wide at any size. The smaller font stays
    // set on the printer; restoring it is the caller's task.
    print::Printer& p = tulostin();
    while (p.textWidth(teksti) > leveys && p.fontSize() > 1) p.setFontSize(p.fontSize() - 1);
}

// The first line of a split value: its first half up to the last blank there; the half itself
// when it holds no blank. The second line is what follows.
std::pair<QString, QString> puolitettu(const QString& teksti)
{
    // "AB CDE FGH" has 10 characters, so the half is "AB CD"; its last blank is at 2 and the
    // result is "AB" and "CDE FGH". "ABCDEFGH" has no blank in "ABCD" and is cut there, into
    // "ABCD" and "EFGH".
    const int puoli = int(vb::Round(teksti.size() / 2.0));
    const qsizetype vali = teksti.left(puoli).lastIndexOf(u' ');
    if (vali < 0) return {teksti.left(puoli), teksti.mid(puoli)};
    return {teksti.left(vali), teksti.mid(vali + 1)};
}

// The line that begins at `alku` (a non-blank of a text that ends in one): the longest start
// that fits the room and ends at a blank; a first word wider than the room is cut by
// characters, at least one.
QString mahtuvaRivi(const QString& teksti, qsizetype alku, double tila)
{
    const qsizetype pituus = paperi::mahtuvaPituus(teksti, alku, tila);
    // When all the rest fits there is no search for a blank, which would move the last word to a
    // line of its own.
    if (alku + pituus == teksti.size()) return teksti.mid(alku);
    // The search starts from the character just after those that fit, so a word that fills the
    // room exactly is kept whole. With "yksi kaksi" and room for 4 characters, the blank at 4 is
    // found and the line is "yksi".
    const qsizetype vali = teksti.lastIndexOf(u' ', alku + pituus);
    // The line begins with a non-blank, so Trim can shorten it at its end only. The caller relies
    // on this when it moves forward by the length of the returned line.
    if (vali > alku) return vb::Trim(teksti.mid(alku, vali - alku));
    // At least one character must be returned, or the loop in se_TulostaPaperilleMahtuen() would
    // stay at the same place for ever.
    return teksti.mid(alku, qMax<qsizetype>(pituus, 1));
}

// The 3 is in the scale in force, which is centimetres because rakennesivunAlku() sets it before
// the first heading.
void otsikkorivi(const QString& teksti)
{
    print::Printer& p = tulostin();
    p.setCurrentX(3);
    p.printLine(teksti);
}

// A page of the structure printout begins: centimetres, opaque text, the path in 16-point bold.
void rakennesivunAlku(const QString& tietokanta)
{
    // The position is put back to 0 after the empty line, so the path stands at the top of the
    // page. The 16-point bold font is left on, and the caller changes it for the text that
    // follows.
    print::Printer& p = tulostin();
    p.setScaleMode(print::vbCentimeters);
    p.setFontTransparent(false);
    p.printLine();
    p.setCurrentY(0);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(16);
    p.setFontBold(true);
    otsikkorivi(QStringLiteral("Tietokanta:") + tietokanta);
    p.printLine();
}

// A type other than these two is shown as its number, so every field gets a line in the listing.
QString kentanTyyppi(jet::DaoType tyyppi)
{
    if (tyyppi == jet::DaoType::Double) return QStringLiteral("Number (double)");
    if (tyyppi == jet::DaoType::Text) return QStringLiteral("Text");
    return QString::number(int(tyyppi));
}

using Ominaisuus = std::pair<const char*, std::function<QVariant(const print::Printer&)>>;

// A setting the device does not tell fails as the property of a printer that cannot report it.
QVariant kerrottu(const std::optional<int>& arvo)
{
    // The error is caught in se_TulostinOminaisuudetTekstiksi(), where it leaves out this
    // property's line and no other.
    if (!arvo) vb::raise(print::PrinterError);
    return *arvo;
}

// An empty text counts as not told, as a missing number does in the overload above.
QVariant kerrottu(const QString& arvo)
{
    if (arvo.isEmpty()) vb::raise(print::PrinterError);
    return arvo;
}

// The printer object's properties that the printing layer can tell, in the object's order.
const QList<Ominaisuus>& ominaisuudet()
{
    using P = const print::Printer&;
    // The list is built once, but it holds functions and not values: each printout asks the
    // printer that is current at that time. The height and width entries are page measures in
    // twips, rounded to whole numbers.
    static const QList<Ominaisuus> kaikki{
        {"ColorMode", [](P p) { return kerrottu(p.deviceSettings().colorMode); }},
        {"Copies", [](P p) { return p.copies(); }},
        {"CurrentX", [](P p) { return p.currentX(); }},
        {"CurrentY", [](P p) { return p.currentY(); }},
        {"DeviceName", [](P p) { return p.deviceName(); }},
        {"DrawStyle", [](P p) { return p.drawStyle(); }},
        {"DrawWidth", [](P p) { return p.drawWidth(); }},
        {"DriverName", [](P p) { return kerrottu(p.deviceSettings().driverName); }},
        {"Duplex", [](P p) { return kerrottu(p.deviceSettings().duplex); }},
        {"Font", [](P p) { return p.fontName(); }},
        {"FontBold", [](P p) { return p.fontBold(); }},
        {"FontCount", [](P p) { return int(p.fonts().size()); }},
        {"FontItalic", [](P p) { return p.fontItalic(); }},
        {"FontName", [](P p) { return p.fontName(); }},
        {"FontSize", [](P p) { return p.fontSize(); }},
        {"FontStrikethru", [](P p) { return p.fontStrikethru(); }},
        {"FontTransparent", [](P p) { return p.fontTransparent(); }},
        {"FontUnderline", [](P p) { return p.fontUnderline(); }},
        {"height", [](P p) { return qRound(p.pageTwips().height()); }},
        {"Orientation", [](P p) { return p.orientation(); }},
        {"Page", [](P p) { return p.page(); }},
        {"PaperBin", [](P p) { return kerrottu(p.deviceSettings().paperBin); }},
        {"PaperSize", [](P p) { return kerrottu(p.deviceSettings().paperSize); }},
        {"PrintQuality", [](P p) { return kerrottu(p.deviceSettings().printQuality); }},
        {"ScaleHeight", [](P p) { return p.scaleHeight(); }},
        {"ScaleLeft", [](P) { return 0; }},
        {"ScaleMode", [](P p) { return p.scaleMode(); }},
        {"ScaleTop", [](P) { return 0; }},
        {"ScaleWidth", [](P p) { return p.scaleWidth(); }},
        {"TwipsPerPixelX", [](P p) { return p.twipsPerPixelX(); }},
        {"TwipsPerPixelY", [](P p) { return p.twipsPerPixelY(); }},
        {"width", [](P p) { return qRound(p.pageTwips().width()); }},
    };
    return kaikki;
}

// ---- labels ----

QByteArray tarrarivit(const QStringList& rivit)
{
    // The last line gets its CR LF too, so labels can be joined one after another with nothing
    // between them.
    QString teksti;
    for (const QString& rivi : rivit) teksti += rivi + kCrLf;
    return os::encode(teksti, os::CodePage::Dos850);
}

// The user's file, reached through a link too, is put in place whole; a pipe or a device there is
// refused rather than waited on.
void kirjoitaTarroille(const QString& polku, const QByteArray& tavut)
{
    os::writeWholeFile(polku, tavut);
}

// The clock is read once, so the weekday, date and time belong to the same moment. The label has
// four lines, as many as an address, the last two standing in for a street and a postal code line;
// the filler lines of taytteita() are not added.
void kohdistustarra(const QString& polku, int kpl)
{
    const QDateTime nyt = vb::Now();
    kirjoitaTarroille(
        polku,
        tarrarivit({QStringLiteral("Tulostetaan kpl:") + QString::number(kpl),
                    vb::Format(nyt, QStringLiteral("dddd")) + u' ' + vb::Format(nyt, QStringLiteral("d.m.yyyy"))
                        + QStringLiteral(", kello ") + vb::Format(nyt, QStringLiteral("hh:mm")),
                    QStringLiteral("Katuosoite 123 A1"), QStringLiteral("00000 XXXXXXXXXXX")}));
}

// The empty lines after the four address lines. A height of 6 gives 2 and a height of 9 gives 5;
// heights 1 to 4 give none, so the label still takes four lines. Zero or a negative height counts
// as 6 lines.
int taytteita(qint16 riveja)
{
    if (riveja <= 0) return 2;
    return riveja <= 4 ? 0 : riveja - 4;
}

}  // namespace

// ---- starting a job ----

bool ex_fe_AloitaTulostus()
{
    bool tulos = false;
    try {
        if (!oletustulostimeen()) return false;
        if (fe_LueAsetus(gJuurenPolku + QStringLiteral("kysytulo.oma"), QString(), QStringLiteral("chkKysyTulostin"))
            == u"1") {
            if (!oletustulostimeen()) return false;
            tulos = true;
            print::Printer& p = tulostin();
            // The dialog starts from the default printer and its number of copies, which is why
            // the default was made current again just before.
            const auto valinta = ui::prompts().choosePrinter({p.deviceName(), p.copies()});
            // A cancelled dialog and a chosen printer that cannot be made current both end here,
            // without a message.
            if (!valinta || !print::makeCurrent(valinta->deviceName)) {
                ui::restorePointer();
                return false;
            }
            // The printer is asked for again instead of using p, since makeCurrent() has just made
            // the chosen one current.
            if (gQYProjekti != u"QE") tulostin().setCopies(valinta->copies);
        }
        tulos = true;
        // Set only after the choice of printer, so that the centimetres apply to the printer that
        // will be used.
        if (!senttimetreihin()) return false;
        // The argument keeps this from starting a new page; its text is not looked at.
        se_UusiSivuFonttiSailyttaen(QStringLiteral("aloitus"));
        return true;
    } catch (...) {
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(7277, QStringLiteral("ZoriVudUru2"), QStringLiteral("ex_fe_AloitaTulostus"));
        return tulos;
    }
}

// ---- page and lines ----

void se_UusiSivuFonttiSailyttaen(const std::optional<QVariant>& vainFontti)
{
    print::Printer& p = tulostin();
    // A copy taken before the page changes, because the corner header may print in a font of its
    // own.
    const print::Font fontti = p.font();
    // Only the presence of an argument counts, not its value. The scale is set after the page
    // change and before the header, so that the header is printed in centimetres.
    if (!vainFontti) {
        p.newPage();
        p.setScaleMode(print::vbCentimeters);
        se_TulostaSivunYlakulma();
    }
    // Name, size and bold are brought back; other features of the font, such as italics, stay as
    // they are.
    p.setFontName(fontti.name);
    p.setFontSize(fontti.size);
    p.setFontBold(fontti.bold);
}

// Unlike senttimetreihin(), this catches nothing: a printer error goes on to the caller.
void se_TulostinSenttimetreihin()
{
    tulostin().setScaleMode(print::vbCentimeters);
    se_UusiSivuFonttiSailyttaen(QStringLiteral("aloitus"));
}

// The second text starts at x2 wherever the first one ended, so the caller must choose an x2
// beyond the first text's width.
void se_Print2(const QString& teksti1, float x1, const QString& teksti2, float x2)
{
    paperi::tulostaen(9548, QStringLiteral("euro"), QStringLiteral("se_Print2"), false, [&] {
        print::Printer& p = tulostin();
        p.setCurrentX(x1);
        p.printText(teksti1);
        p.setCurrentX(x2);
        p.printText(teksti2);
        paperi::riviAlas();
    });
}

void se_PrintRivitetty(const QString& teksti)
{
    qsizetype alku = 0;
    for (qsizetype cr = teksti.indexOf(u'\r'); cr >= 0; cr = teksti.indexOf(u'\r', alku)) {
        se_Print(teksti.mid(alku, cr - alku));
        // Two characters are passed over, so each CR must be followed by its LF. "A\r\nB" prints
        // "A", continues from 3 and prints "B". A text that ends in CR LF prints one more, empty
        // line, and an empty text prints one empty line.
        alku = cr + 2;
    }
    se_Print(teksti.mid(alku));
}

// A null value prints nothing and leaves the position and font as they were.
void se_TulostaSaraanMahtuenFonttiaPienentaen(const QVariant& arvo, double leveys)
{
    if (arvo.isNull()) return;
    print::Printer& p = tulostin();
    const double koko = p.fontSize();
    paperi::tulostaen(9401, QStringLiteral("ZoriVudUru2"), QStringLiteral("se_TulostaSaraanMahtuenFonttiaPienentaen"),
                      true, [&] {
                          const QString teksti = vb::Format(arvo);
                          pienennaMahtuvaksi(teksti, leveys);
                          // Starting from 12 points, a value that fits at 9 is printed on one line
                          // at 9. One that would need 7 goes on to the split.
                          if (p.fontSize() >= 8) {
                              p.printText(teksti);
                              return;
                          }
                          const auto [eka, toka] = puolitettu(teksti);
                          // The first half needs less room than the whole, so the shrinking starts
                          // again from the original size.
                          p.setFontSize(koko);
                          pienennaMahtuvaksi(eka, leveys);
                          // Kept before printLine() moves the position, so that the second line
                          // starts under the first.
                          const double x = p.currentX();
                          // The two lines are drawn close around the original line. With
                          // printLine() stepping one line height, the first is 0.3 heights above
                          // the starting y and the second 0.7 below it, and the last move leaves
                          // the position 0.5 below.
                          p.setCurrentY(p.currentY() - 0.3 * p.textHeight());
                          p.printLine(eka);
                          p.setCurrentX(x);
                          p.printText(toka);
                          p.setCurrentY(p.currentY() - 0.2 * p.textHeight());
                      });
    // The caller's size comes back after both the one-line and the split printing.
    p.setFontSize(koko);
}

void se_TulostaPaperilleMahtuen(const QString& teksti, double x)
{
    trapped(8270, "ZoriVudUru2", "se_TulostaPaperilleMahtuen", [&] {
        print::Printer& p = tulostin();
        // The room is measured from the current x, but the lines are printed at the parameter x,
        // so the caller should already stand at x for the two to agree.
        const double tila = p.scaleWidth() - p.currentX();
        if (tila < 0) {
            ui::restorePointer();
            ui::MsgBox(QStringLiteral("Sisäinen virhe: x ulkona paperilta!"));
            return;
        }
        // The trimming gives mahtuvaRivi() the text it requires, with no blank at either end. A
        // text of blanks alone becomes empty and prints nothing.
        const QString kaikki = vb::Trim(teksti);
        qsizetype alku = 0;
        for (bool ensimmainen = true; alku < kaikki.size(); ensimmainen = false) {
            const QString rivi = mahtuvaRivi(kaikki, alku, tila);
            // Moves past the printed line and then past all the blanks after it, so the next line
            // starts with a word even where the text has several blanks in a row.
            for (alku += rivi.size(); alku < kaikki.size() && kaikki[alku] == u' ';) ++alku;
            // The step comes before each further line and not after it, so the position stays on
            // the last printed line.
            if (!ensimmainen) p.setCurrentY(p.currentY() + 1.2 * p.textHeight());
            p.setCurrentX(x);
            p.printText(rivi);
        }
    });
}

// ---- printouts of their own ----

void se_TulostaTaulukkoRiveina(const QList<QVariantList>& taulukko, const QString& otsikko, qint32 alaraja)
{
    if (!fe_AloitaTulostus()) return;
    print::Printer& p = tulostin();
    p.setScaleMode(print::vbCentimeters);
    p.setFontSize(12);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.printLine(otsikko + QStringLiteral(" - ") + vb::Format(vb::Now(), QStringLiteral("d.m.yyyy")));
    p.printLine();
    // An empty array gives an empty list here, and then the title alone is printed.
    const QVariantList ensimmainen = taulukko.value(0);
    for (qsizetype j = 0; j < ensimmainen.size(); ++j)
        p.printLine(QString::number(alaraja + j) + QStringLiteral(": ") + vb::Format(ensimmainen[j]));
    p.endDoc();
}

void se_TulostaTietokannanRakenne(const QString& tietokanta)
{
    // Opened before the job starts, so a database that cannot be opened fails before anything is
    // printed. The error goes to the caller.
    const jet::Database kanta = jet::Database::open(tietokanta, jet::OpenMode::ReadOnly);
    if (!fe_AloitaTulostus()) return;
    print::Printer& p = tulostin();
    QStringList taulut = kanta.tableNames();
    // Jet's own system tables begin with MSys and are left out of both the list and the table
    // pages.
    taulut.removeIf([](const QString& taulu) { return taulu.startsWith(QLatin1String("MSys")); });
    rakennesivunAlku(tietokanta);
    p.printLine();
    otsikkorivi(QStringLiteral("Taulut:"));
    p.setFontBold(false);
    p.printLine();
    for (const QString& taulu : taulut) otsikkorivi(taulu);
    p.newPage();
    se_TulostaSivunYlakulma();
    for (const QString& taulu : taulut) {
        rakennesivunAlku(tietokanta);
        otsikkorivi(QStringLiteral("Taulu:") + taulu);
        p.printLine();
        // Each page starts in 16-point bold from rakennesivunAlku(), so the field list must set
        // its own font every time.
        p.setFontSize(12);
        p.setFontBold(false);
        const QList<jet::FieldDef> kentat = kanta.fields(taulu);
        for (qsizetype i = 0; i < kentat.size(); ++i) {
            p.setCurrentX(3);
            p.printText(QString::number(i) + QStringLiteral(" - ") + kentat[i].name);
            p.setCurrentX(10);
            p.printLine(kentanTyyppi(kentat[i].type));
        }
        p.newPage();
        se_TulostaSivunYlakulma();
    }
    p.endDoc();
}

void se_TulostinOminaisuudetTekstiksi(const QString& tiedosto)
{
    QString teksti;
    // Each property has its own try, and its line is complete before it is added to the text, so a
    // failing one leaves no half line behind.
    for (const auto& [nimi, arvo] : ominaisuudet()) {
        try {
            teksti += QStringLiteral("Printer.") + QString::fromLatin1(nimi) + QStringLiteral(" = ")
                + vb::Format(arvo(tulostin())) + kCrLf;
        } catch (...) {
            // A property the printer cannot report leaves out its line.
        }
    }
    try {
        tulosteapu::kirjoitaAnsi(tiedosto, teksti);
    } catch (...) {
        // What could be written is shown all the same.
    }
    se_NaytaTiedosto(tiedosto);
}

// ---- labels ----

void se_rsTarratMatriisille(jet::Recordset& rs, const QString& polku, qint16 riveja, const QList<qint16>& kentat)
{
    const int kpl = rs.recordCount();
    if (kpl > 12) {
        const QString otsikko = QStringLiteral("Postitustarrat kaikille (%1 kpl)").arg(kpl);
        // Yes writes an alignment label and asks again, so the user can repeat it until the labels
        // are in place. No goes on to the addresses, and Cancel ends without writing them.
        for (;;) {
            const int vastaus = ui::MsgBox(QStringLiteral("Tulostetaanko kohdistus/otsikkotarra"),
                                           ui::vbQuestion + ui::vbYesNoCancel, otsikko);
            if (vastaus == ui::vbCancel) return;
            if (vastaus == ui::vbNo) break;
            kohdistustarra(polku, kpl);
        }
    }
    // The empty write comes before the error, so that labels from an earlier run do not stay in
    // the file. 3021 is the database engine's "No current record".
    if (kpl == 0) {
        kirjoitaTarroille(polku, {});
        vb::raise(3021);
    }
    QByteArray tarrat;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList rivit;
        // Elements 1 to 4 are read and element 0 is passed over, so the list must have at least
        // five elements.
        for (int k = 1; k <= 4; ++k) rivit << fe_AnsiOemiksi(vb::Format(rs.value(kentat.value(k, -1))));
        for (int i = 0; i < taytteita(riveja); ++i) rivit << QString();
        tarrat += tarrarivit(rivit);
        // Keeps the windows responsive during a long run; it also means that other event handlers
        // may run between two records.
        QCoreApplication::processEvents();
    }
    // Written once at the end, so an error in the middle of the records leaves no partial set of
    // addresses at the path.
    kirjoitaTarroille(polku, tarrat);
}

}  // namespace dormant
