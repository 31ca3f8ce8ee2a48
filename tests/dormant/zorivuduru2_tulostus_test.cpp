/*
 * Runs the printing routines against a recording printer system and checks the texts, positions,
 * fonts and pages it has stored. A test usually takes the current printer in a known state from
 * tyo(), calls a routine that prints to that same current printer, and reads the result back
 * through tekstit() or lastJob(). Dialogs and messages are answered from queues in prompts, which
 * must be filled before the call. Address labels and the list of printer properties go to files
 * instead, and those are compared line by line.
 */
#include "dormant/zorivuduru2_tulostus.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "dormant/raportit.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/recording.h"
#include "platform/vb/datetime.h"
#include "support/hostile.h"
#include "support/testenv.h"

namespace {

using namespace dormant;
using print::RecordedOp;

constexpr double kPiste = 2.54 / 72;  // cm

// A job of its own on a page 19 cm wide, in centimetres and Times New Roman 10.
class Tulostus : public TestEnv {
protected:
    // The page is 19 cm wide, the figure from which the wrapping tests work out the room to the
    // right of x.
    Tulostus() : printers{{print::RecordingPrinterSpec{QStringLiteral("Laser"), QSizeF(19, 28.7)}}} {}
    static print::Printer& tyo()
    {
        print::Printer& p = print::current();
        // The unit is set before the position, since CurrentX and CurrentY are given in it.
        p.setScaleMode(print::vbCentimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setCurrentX(0);
        // Printing starts at y = 1, which is why a later test subtracts 1 to get the height of one
        // line.
        p.setCurrentY(1);
        return p;
    }
    QList<RecordedOp> tekstit() const
    {
        // Only the first page of the latest job is read; value(0) gives an empty page when nothing
        // has been printed.
        QList<RecordedOp> t;
        for (const RecordedOp& op : printers.lastJob().pages.value(0).ops)
            if (op.kind == RecordedOp::Text) t << op;
        return t;
    }
    print::RecordingSystem printers;
};

TEST_F(Tulostus, JobStartsWithThePrinterDialogOnlyWhenAskedFor)
{
    const QString asetukset = rootPath(QStringLiteral("kysytulo.oma"));
    // With no settings file yet, the job starts without a dialog, just as it does with the setting
    // at 0.
    EXPECT_TRUE(ex_fe_AloitaTulostus());
    se_IniKirjoita(asetukset, {}, QStringLiteral("chkKysyTulostin"), QStringLiteral("0"));
    EXPECT_TRUE(ex_fe_AloitaTulostus());
    EXPECT_TRUE(prompts.printerDialogs.isEmpty());

    se_IniKirjoita(asetukset, {}, QStringLiteral("chkKysyTulostin"), QStringLiteral("1"));
    // The answer is queued before the call, because the dialog takes it at once.
    prompts.answerPrinter(ui::PrinterChoice{QStringLiteral("Laser"), 3});
    EXPECT_TRUE(ex_fe_AloitaTulostus());
    ASSERT_EQ(prompts.printerDialogs.size(), 1);
    EXPECT_EQ(prompts.printerDialogs[0].deviceName, QStringLiteral("Laser"));
    EXPECT_EQ(print::current().copies(), 3);
    EXPECT_EQ(print::current().scaleMode(), print::vbCentimeters);

    gQYProjekti = QStringLiteral("QE");
    // The copies go back to 1 first; otherwise the 3 from the earlier choice would hide whether
    // the new choice of 5 was applied.
    print::current().setCopies(1);
    prompts.answerPrinter(ui::PrinterChoice{QStringLiteral("Laser"), 5});
    EXPECT_TRUE(ex_fe_AloitaTulostus());
    // With gQYProjekti at QE the dialog is still shown, but the copies chosen in it are not
    // carried to the printer.
    EXPECT_EQ(print::current().copies(), 1);

    EXPECT_FALSE(ex_fe_AloitaTulostus());  // the dialog cancelled
    // The cancelled dialog counts as well: two accepted and one cancelled.
    EXPECT_EQ(prompts.printerDialogs.size(), 3);
}

TEST_F(Tulostus, LinesOfTwoTextsAndOfSeveralParts)
{
    print::Printer& p = tyo();
    se_Print2(QStringLiteral("Vasen"), 2, QStringLiteral("Oikea"), 12);
    const double rivinJalkeen = p.currentY();
    se_PrintRivitetty(QStringLiteral("yksi\r\nkaksi\r\nkolme"));
    se_PrintRivitetty(QStringLiteral("neljä\r\n"));
    const QList<RecordedOp> t = tekstit();
    // Two texts from se_Print2, three parts and one part; the empty line after "neljä" leaves no
    // text of its own.
    ASSERT_EQ(t.size(), 6);
    EXPECT_NEAR(t[0].x, 2, 1e-6);
    EXPECT_NEAR(t[1].x, 12, 1e-6);
    EXPECT_EQ(t[0].y, t[1].y);
    // The line step comes from the width of "dq" and not from a height: two characters of 5 points
    // make 10, times 1.1 is 11 points, about 0.388 cm.
    const double askel = 1.1 * p.textWidth(QStringLiteral("dq"));
    EXPECT_NEAR(rivinJalkeen - 1, askel, 1e-9);
    QStringList osat;
    for (int i = 2; i < t.size(); ++i) osat << t[i].text;
    EXPECT_EQ(osat, (QStringList{"yksi", "kaksi", "kolme", "neljä"}));
    // The line break at the end prints a last, empty line.
    EXPECT_NEAR(p.currentY(), t[5].y + 2 * askel, 1e-9);
}

TEST_F(Tulostus, PrinterFailureOfALineOfTwoTextsEndsTheJobAndIsTold)
{
    expectProblemReports();
    // This system is created after the fixture's own and takes its place as the current one, so
    // tyo() below returns its printer.
    print::RecordingSystem katkeava{
        {print::RecordingPrinterSpec{QStringLiteral("Katkeava"), QSizeF(19, 28.7), 100, true, false, 2}}};
    // This text opens the job, so that the failure in se_Print2 has a job to end.
    tyo().printText(QStringLiteral("alku"));
    se_Print2(QStringLiteral("Vasen"), 2, QStringLiteral("Oikea"), 12);
    // The printer's failure does not leave se_Print2 as an exception; it is told in a report that
    // carries this number and the routine's name.
    raportit::odotaRaportti(prompts, 9548, QStringLiteral("euro"), QStringLiteral("se_Print2"));
    EXPECT_EQ(katkeava.lastJob().end, print::RecordedJob::Killed);
}

TEST_F(Tulostus, ValueShrinksToItsColumnOrSplitsAtABlank)
{
    print::Printer& p = tyo();
    const QString kymmenen = QStringLiteral("abcdefghij");  // 10 characters
    // At 10 points the ten characters need 50 points and the column has 45, so the font drops to
    // 9, where they fit exactly. The tiny addition absorbs rounding.
    se_TulostaSaraanMahtuenFonttiaPienentaen(kymmenen, 10 * 4.5 * kPiste + 1e-6);
    // The 26 characters would fit only at 7 points. The value is split at its blank instead, so
    // the shrinking stops before that size.
    se_TulostaSaraanMahtuenFonttiaPienentaen(QStringLiteral("Rakennuksen vakuutusmaksut"), 26 * 3.5 * kPiste + 1e-6);
    // These 17 characters would need 6 points to fit on one line, and there is no blank to split
    // at.
    se_TulostaSaraanMahtuenFonttiaPienentaen(QStringLiteral("abcdefghijklmnopq"), 17 * 3 * kPiste);
    // A null value prints nothing, which keeps the count below at five: one text and two split
    // pairs.
    se_TulostaSaraanMahtuenFonttiaPienentaen(QVariant(), 1);
    // The font size is put back after each value has been fitted, so the caller's later text is
    // not affected.
    EXPECT_EQ(p.fontSize(), 10);
    const QList<RecordedOp> t = tekstit();
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0].text, kymmenen);
    EXPECT_EQ(t[0].font.size, 9);
    EXPECT_EQ(t[1].text, QStringLiteral("Rakennuksen"));
    EXPECT_EQ(t[2].text, QStringLiteral("vakuutusmaksut"));
    // The second part starts at the same x, one line lower, and so stays in its column.
    EXPECT_EQ(t[1].x, t[2].x);
    EXPECT_GT(t[2].y, t[1].y);
    // No blank in the first half: the value parts at its half, the 8th character.
    EXPECT_EQ(t[3].text, QStringLiteral("abcdefgh"));
    EXPECT_EQ(t[4].text, QStringLiteral("ijklmnopq"));
}

TEST_F(Tulostus, TextWrapsIntoTheRoomRightOfX)
{
    print::Printer& p = tyo();
    // From x = 15 to the page's edge at 19 there are 4 cm, or 113.4 points; at 5 points a
    // character that is 22 whole characters.
    p.setCurrentX(15);
    // 4 cm hold 22 characters of 10 points.
    se_TulostaPaperilleMahtuen(QStringLiteral("  Ensimmäinen rivi tässä ja toinen tulee tähän sekä "
                                              "Pitkäsanaisuusesimerkkisanayli  "),
                               15);
    const QList<RecordedOp> t = tekstit();
    QStringList rivit;
    for (const RecordedOp& op : t) {
        rivit << op.text;
        EXPECT_EQ(op.x, 15);
        EXPECT_LE(p.textWidth(op.text), 4 + 1e-9) << op.text.toStdString();
    }
    // The first line is exactly 22 characters long and still fits. "sekä" stands alone because the
    // 30-letter word after it starts on a line of its own, where it is cut into 22 and 8. The
    // blanks around the whole text are dropped.
    EXPECT_EQ(rivit, (QStringList{"Ensimmäinen rivi tässä", "ja toinen tulee tähän", "sekä",
                                  "Pitkäsanaisuusesimerkk", "isanayli"}));
    // The lines are 14.4 points apart, about 0.508 cm, although the text itself is 10 points.
    for (int i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i].y - t[i - 1].y, 1.2 * 12 * kPiste, 1e-9);

    // This x lies beyond the 19 cm page and leaves no room at all, which brings a message instead
    // of an endless search for a fitting piece.
    p.setCurrentX(20);
    se_TulostaPaperilleMahtuen(QStringLiteral("ei mahdu"), 20);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Sisäinen virhe: x ulkona paperilta!"));
}

// A word thousands of characters long is cut into lines of the room, each measured a few times
// and not once for every character cut away.
TEST_F(Tulostus, ALongWordWrapsWithAFewMeasurementsALine)
{
    print::Printer& p = tyo();
    p.setCurrentX(15);
    QString sana;
    for (int i = 0; i < 2000; ++i) sana += QChar(u'a' + i % 26);
    QStringList odotetut;
    // 2000 letters give 90 full lines and a rest of 20. "loppu" does not fit after that rest,
    // since 20 + 1 + 5 is more than 22, and gets its own line.
    for (int i = 0; i < sana.size(); i += 22) odotetut << sana.mid(i, 22);  // 4 cm hold 22 characters
    odotetut << QStringLiteral("loppu");
    // The counter is reset right before the call, so it holds only what the wrapping itself
    // measures.
    printers.measured.characters = 0;
    se_TulostaPaperilleMahtuen(sana + QStringLiteral(" loppu"), 15);
    QStringList rivit;
    for (const RecordedOp& op : tekstit()) rivit << op.text;
    EXPECT_EQ(rivit, odotetut);
    // The limit is 64 * 2006 = 128,384 characters. Shortening the word one letter at a time would
    // measure about two million for the first line alone.
    EXPECT_LT(printers.measured.characters, 64 * (sana.size() + 6));
}

TEST_F(Tulostus, ArrayAndDatabaseStructurePrintouts)
{
    vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
    se_TulostaTaulukkoRiveina({{QStringLiteral("a"), 2.5, QVariant()}, {QStringLiteral("ei")}},
                              QStringLiteral("Taulukko"), 1);
    // Only the first inner list is printed, one value a line and numbered from 1; "ei" does not
    // appear. The number has a decimal comma, the date has no leading zeros, and an empty value
    // leaves just its number.
    EXPECT_EQ(printers.lastJob().texts(),
              (QStringList{"Taulukko - 5.3.2024", "1: a", "2: 2,5", "3: "}));
    vb::setClock({});

    const QString polku = rootPath(QStringLiteral("rakenne.mdb"));
    {
        jet::Database kanta = jet::Database::create(polku);
        kanta.execute(QStringLiteral("CREATE TABLE Laskut (Nimi TEXT(20), Summa DOUBLE, Pvm DATETIME, Nro LONG)"));
        kanta.execute(QStringLiteral("CREATE TABLE Myyjat (Nimi TEXT(20))"));
        // A table whose name starts with MSys must stay out of the printout.
        kanta.execute(QStringLiteral("CREATE TABLE MSysKokeilu (Nimi TEXT(20))"));
    }
    se_TulostaTietokannanRakenne(polku);
    const print::RecordedJob& tyo = printers.lastJob();
    // One page lists the tables, one follows for each of the two listed, and the last stays empty.
    ASSERT_EQ(tyo.pages.size(), 4);
    EXPECT_TRUE(tyo.pages[0].findText(QStringLiteral("Taulut:")));
    EXPECT_TRUE(tyo.pages[0].findText(QStringLiteral("Laskut")));
    EXPECT_TRUE(tyo.pages[0].findText(QStringLiteral("Myyjat")));
    EXPECT_FALSE(tyo.pages[0].findText(QStringLiteral("MSysKokeilu")));
    // Two empty lines of 16 points under the path on the first page, one on a table's page.
    const double rivi16 = 1.2 * 16 * kPiste;
    const double polunY = tyo.pages[0].findText(QStringLiteral("Tietokanta:") + polku).value_or(RecordedOp{}).y;
    // Three steps of 19.2 points: the line of the path itself and the two empty ones.
    EXPECT_NEAR(tyo.pages[0].findText(QStringLiteral("Taulut:")).value_or(RecordedOp{}).y - polunY, 3 * rivi16, 1e-9);
    // The order of the two table pages is left open. If Laskut is on page 1, 3 - 1 gives page 2
    // for Myyjat, and the other way round.
    const int laskusivu = tyo.pages[1].findText(QStringLiteral("Taulu:Laskut")) ? 1 : 2;
    const QStringList laskut = tyo.pages[laskusivu].texts();
    EXPECT_TRUE(tyo.pages[3 - laskusivu].findText(QStringLiteral("Taulu:Myyjat")));
    EXPECT_NEAR(tyo.pages[laskusivu].findText(QStringLiteral("Taulu:Laskut")).value_or(RecordedOp{}).y
                    - tyo.pages[laskusivu].findText(QStringLiteral("Tietokanta:") + polku).value_or(RecordedOp{}).y,
                2 * rivi16, 1e-9);
    // Fields are numbered from 0. Text and double have a name in the printout, while the date and
    // the long integer show their type as the numbers 8 and 4.
    for (const char* odotettu : {"0 - Nimi", "Text", "1 - Summa", "Number (double)", "2 - Pvm", "8", "3 - Nro", "4"})
        EXPECT_TRUE(laskut.contains(QString::fromUtf8(odotettu))) << odotettu;
    EXPECT_EQ(tyo.pages[laskusivu].findText(QStringLiteral("Number (double)")).value_or(RecordedOp{}).x, 10);
    EXPECT_TRUE(tyo.pages[3].ops.isEmpty());
}

// Builds address tables for the label tests. The database is a member, so it outlives the call
// that returns a recordset from it, and a running number gives each new database its own file.
class Tarrat : public TestEnv {
protected:
    std::shared_ptr<jet::Recordset> osoitteet(int kpl)
    {
        kanta = jet::Database::create(rootPath(QStringLiteral("tarrat%1.mdb").arg(++kantoja)));
        kanta.execute(QStringLiteral("CREATE TABLE A (Nro LONG, Nimi TEXT(30), Katu TEXT(30), Posti TEXT(30), "
                                     "Maa TEXT(10))"));
        // The names end in two blanks, so the expected lines show that values are trimmed. Maa is
        // left null throughout.
        for (int i = 1; i <= kpl; ++i)
            kanta.execute(QStringLiteral("INSERT INTO A VALUES (%1, 'Nimi %1  ', 'Mäkitie %1', '00100 HKI', Null)").arg(i));
        return kanta.openRecordset(QStringLiteral("A"));
    }
    QString polku() const { return rootPath(QStringLiteral("tarrat.prn")); }
    // Splitting at the line feed leaves the carriage return on each line and one empty piece after
    // the last, hence the + 1 in the expected sizes.
    QList<QByteArray> rivit() const { return readBytes(polku()).split('\n'); }
    const QList<qint16> kentat{0, 1, 2, 3, 4};
    jet::Database kanta;
    int kantoja = 0;
};

TEST_F(Tarrat, LabelsOfFourLinesFilledToTheLabelHeight)
{
    struct Tapaus {
        qint16 riveja;
        int tarralla;
    };
    // A height of 0 gives six lines, 2 is raised to the four that the address needs, and 4 and 9
    // are taken as they are. Twelve labels bring no question about alignment.
    for (const Tapaus& t : {Tapaus{0, 6}, Tapaus{4, 4}, Tapaus{2, 4}, Tapaus{9, 9}}) {
        se_rsTarratMatriisille(*osoitteet(12), polku(), t.riveja, kentat);
        const QList<QByteArray> r = rivit();
        ASSERT_EQ(r.size(), 12 * t.tarralla + 1) << t.riveja;
        EXPECT_EQ(r[0], "Nimi 1\r");
        // The byte 84 hex is ä in the DOS code pages, so the file is not written in the Windows
        // one.
        EXPECT_EQ(r[1], "M\x84kitie 1\r");
        EXPECT_EQ(r[3], "\r");  // Null
        EXPECT_EQ(r[t.tarralla], "Nimi 2\r");
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Tarrat, ThirteenLabelsOfferAlignmentLabelsFirst)
{
    vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7)); });
    auto rs = osoitteet(13);
    // Each Yes writes an alignment label and asks again; Cancel then ends the run before any
    // address is written.
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbCancel);
    se_rsTarratMatriisille(*rs, polku(), 4, kentat);
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tulostetaanko kohdistus/otsikkotarra"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Postitustarrat kaikille (13 kpl)"));
    // Two labels were asked for but one is in the file, so each new one replaces the file's
    // content.
    EXPECT_EQ(readBytes(polku()),
              QByteArray("Tulostetaan kpl:13\r\ntiistai 5.3.2024, kello 09:07\r\nKatuosoite 123 A1\r\n"
                         "00000 XXXXXXXXXXX\r\n"));

    prompts.answer(ui::vbYes);
    // No goes on to the addresses. The 52 lines of 13 labels show that the same recordset is read
    // from its start and that no alignment label remains in front.
    prompts.answer(ui::vbNo);
    se_rsTarratMatriisille(*rs, polku(), 4, kentat);
    EXPECT_EQ(rivit().size(), 13 * 4 + 1);
    vb::setClock({});
}

TEST_F(Tarrat, APipeInTheLabelFilesPlaceIsRefusedWithoutWaiting)
{
    // Opening a named pipe for writing normally waits for a reader, so the path has to be refused
    // before such an open.
    const HostileTarget pipe(Hostile::Pipe, polku(), {});
    EXPECT_THROW(se_rsTarratMatriisille(*osoitteet(2), polku(), 4, kentat), vb::Error);
    EXPECT_TRUE(pipe.untouched());
}

// The names of the listed properties and the lines, of the current printer.
std::pair<QStringList, QStringList> ominaisuusrivit(const QString& polku)
{
    se_TulostinOminaisuudetTekstiksi(polku);
    const QStringList rivit = QString::fromLatin1(readBytes(polku)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList nimet;
    // Keeps what stands before " = " and drops the 8 characters of "Printer.", so "Printer.Copies
    // = 1" gives "Copies".
    for (const QString& rivi : rivit) nimet << rivi.section(QStringLiteral(" = "), 0, 0).mid(8);
    return {nimet, rivit};
}

TEST_F(Tulostus, PrinterPropertiesAreListedInTheObjectsOrderAndShown)
{
    // Bold is switched on so that the list must show the printer's present state.
    tyo().setFontBold(true);
    QStringList naytetyt;
    // The viewer is replaced by one that notes the path it is given. It refers to a local list and
    // is therefore removed at the end of the test.
    asetaTiedostonNayttaja([&](const QString& t) { naytetyt << t; });
    const QString polku = rootPath(QStringLiteral("tulostin.txt"));
    const auto [nimet, rivit] = ominaisuusrivit(polku);
    EXPECT_EQ(naytetyt, QStringList{polku});
    EXPECT_EQ(nimet, (QStringList{"ColorMode", "Copies", "CurrentX", "CurrentY", "DeviceName", "DrawStyle",
                                  "DrawWidth", "Duplex", "Font", "FontBold", "FontCount", "FontItalic", "FontName",
                                  "FontSize", "FontStrikethru", "FontTransparent", "FontUnderline", "height",
                                  "Orientation", "Page", "PaperBin", "PaperSize", "PrintQuality", "ScaleHeight",
                                  "ScaleLeft", "ScaleMode", "ScaleTop", "ScaleWidth", "TwipsPerPixelX",
                                  "TwipsPerPixelY", "width"}));
    // ScaleWidth follows the centimetres set by tyo(), while width and height are in twips, 1440
    // to the inch: 19 / 2.54 * 1440 rounds to 10772.
    for (const char* rivi : {"Printer.DeviceName = Laser", "Printer.FontBold = True", "Printer.ScaleWidth = 19",
                             "Printer.CurrentY = 1", "Printer.ColorMode = 1", "Printer.Duplex = 1",
                             "Printer.PaperSize = 9", "Printer.PaperBin = 1", "Printer.PrintQuality = 600",
                             "Printer.DrawWidth = 1", "Printer.width = 10772", "Printer.height = 16271"})
        EXPECT_TRUE(rivit.contains(QString::fromLatin1(rivi))) << rivi;

    // A printer that tells its driver and none of its other settings.
    print::RecordingPrinterSpec vaitelias{QStringLiteral("Vaitelias"), QSizeF(19, 28.7)};
    vaitelias.settings = print::DeviceSettings{};
    vaitelias.settings.driverName = QStringLiteral("Testiajuri 1.0");
    // From here on the new system's printer is the current one, and the second listing describes
    // it.
    print::RecordingSystem vaiteliaat{{vaitelias}};
    const auto [vaiteliaanNimet, vaiteliaanRivit] = ominaisuusrivit(polku);
    for (const char* nimi : {"ColorMode", "Duplex", "PaperBin", "PaperSize", "PrintQuality"})
        EXPECT_FALSE(vaiteliaanNimet.contains(QString::fromLatin1(nimi))) << nimi;
    // The 31 names of the first list lose the five unknown settings and gain DriverName, which
    // makes 27.
    EXPECT_EQ(vaiteliaanNimet.size(), 27);
    EXPECT_TRUE(vaiteliaanRivit.contains(QStringLiteral("Printer.DriverName = Testiajuri 1.0")));
    asetaTiedostonNayttaja({});
}

}  // namespace
