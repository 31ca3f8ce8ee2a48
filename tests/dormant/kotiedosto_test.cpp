/*
 * Runs the imports of DOS and Melvio files from end to end: a test writes the file's bytes,
 * scripts the file dialog and any field map, calls the import and reads the stored rows back with
 * SQL. Invoices go to the purchase ledger, cards to the register that avaa has put in the globals,
 * so avaa comes before a card import. Answers must be scripted before the import starts, since it
 * asks for them while it runs. One test instead checks how seller names in a company folder are
 * rewritten.
 */
#include "dormant/kotiedosto.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/tietokanta.h"
#include "dormant/frmdoskentat.h"
#include "dormant/frmmelviokentat.h"
#include "ledger/ledger_fixture.h"
#include "platform/jet/database.h"
#include "platform/os/codepage.h"
#include "support/captions.h"
#include "support/modal.h"
#include "support/named_control.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

using namespace dormant;

// A DOS open invoice: its 24 lines, the given ones by line number, the others blank.
QByteArray invoice(const QMap<int, QString>& lines)
{
    // A line left out of the map becomes a bare CR LF, because nothing but the count of 24 lines
    // separates one invoice from the next. Keys outside 1 to 24 are ignored.
    QByteArray bytes;
    for (int line = 1; line <= 24; ++line) bytes += os::encode(lines.value(line), os::CodePage::Dos850) + "\r\n";
    return bytes;
}

class DosAvoimet : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        // Imported rows have to continue from these identifiers, with 6 and 8. Tila 4 keeps this
        // row itself out of rows(), which selects Tila 1.
        jet::Database::open(gOstoreskontraKanta)
            .execute("INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, Tila) VALUES ('5', '7', '4')");
        core::hooks().refreshOpenItems = [this] { ++reloads; };
    }

    QString file(const QByteArray& bytes)
    {
        const QString path = rootPath("avoin.ore");
        writeBytes(path, bytes);
        return path;
    }

    QStringList rows(const QString& fields) const
    {
        // Laskuntunniste holds text, so the order goes through Val; as text, 10 would sort before
        // 6.
        return databaseRows(gOstoreskontraKanta,
                            "SELECT " + fields + " FROM Ostolaskut WHERE Tila = '1' ORDER BY Val(Laskuntunniste)");
    }

    int reloads = 0;
};

}  // namespace

TEST_F(DosAvoimet, EachInvoiceBecomesAnOpenRowWithFreshIdentifiers)
{
    // The keys are places in the invoice: 1 is the seller's name, 11 the amount, 13 the discount
    // percent, 23 the amount still open. The second invoice leaves more lines blank, to show which
    // columns then hold empty text and which hold null.
    prompts.answerFile(file(invoice({{1, "ÄYRÄPÄÄN SAHA ÖY"},
                                     {2, "17"},
                                     {3, "Osuuspankki"},
                                     {4, "123456-785"},
                                     {7, "Lauta"},
                                     {8, "A-1"},
                                     {9, "1232"},
                                     {10, "1.2.85"},
                                     {11, "100,00"},
                                     {12, "ei päivä"},
                                     {13, "2"},
                                     {14, "8.2.2085"},
                                     {16, "99"},
                                     {23, "60,50"}})
                            + invoice({{1, "Toinen"}, {11, "33,33"}, {12, "28.2.2024"}, {13, "2"}, {23, "33,33"}})));
    YhdistaDOSavoimetVanha();

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Yhdistä DOS-avoimet");
    EXPECT_EQ(prompts.fileDialogs[0].fileName, "avoin.ore");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "DOS-avoimet (*.ore)|*.ore||");
    EXPECT_EQ(rows("Laskuntunniste, Reskontratunniste, [Myyjän nimi], [Myyjän nro], [Myyjän pankki], [Myyjän tili], "
                   "[Tavaran selostus], Laskunnumero, Viitenumero"),
              (QStringList{"6|8|ÄYRÄPÄÄN SAHA ÖY|17|Osuuspankki|123456-785|Lauta|A-1|1232", "7|9|Toinen||||||"}));
    // Two percent off turns 100 into 98 and 33.33 into 32.6634, stored as 32.66. The years 85 and
    // 2085 are both expected as 1985, while 2024 stays. A due date that is no date becomes null
    // and does not stop the import.
    EXPECT_EQ(rows("[Laskun pvm], Summa, [Eräpäivä], Kassasumma, [Kassapäivä], Avoinna"),
              (QStringList{"1.2.1985|100|<null>|98|8.2.1985|60.5", "<null>|33.33|28.2.2024|32.66|<null>|33.33"}))
        << "an empty discount leaves the whole amount, a discount is rounded to cents";
    EXPECT_EQ(rows("Tositenumero, IBAN, BIC"), (QStringList{"<null>|<null>|<null>", "<null>|<null>|<null>"}))
        << "the earlier form takes no voucher number, IBAN or BIC";
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(prompts.busy());
}

TEST_F(DosAvoimet, AFileEndingInsideAnInvoiceKeepsTheWholeOnesAndACancelAddsNothing)
{
    expectProblemReports();
    QByteArray bytes = invoice({{1, "Eka"}, {11, "10"}});
    bytes += bytes.left(40);
    prompts.answerFile(file(bytes));
    YhdistaDOSavoimetVanha();

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSavoimet"));
    EXPECT_TRUE(prompts.problems[0].message.contains("KoTiedosto"));
    EXPECT_EQ(rows("[Myyjän nimi]"), QStringList{"Eka"});
    // The failure comes before the reload, even though one invoice has been stored by then.
    EXPECT_EQ(reloads, 0);

    YhdistaDOSavoimetVanha();  // the scripted dialog answers nothing
    EXPECT_EQ(rows("[Myyjän nimi]"), QStringList{"Eka"});
    EXPECT_EQ(prompts.problems.size(), 1);
}

// A file ends at the Ctrl-Z that DOS programs ended it with; a named pipe in its place is
// refused at once, as a file that cannot be read.
TEST_F(DosAvoimet, AFileEndsAtCtrlZAndAPipeIsNotWaitedOn)
{
    expectProblemReports();
    prompts.answerFile(file(invoice({{1, "Eka"}, {11, "10"}}) + "\x1a"));
    YhdistaDOSavoimetVanha();
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(rows("[Myyjän nimi]"), QStringList{"Eka"});

    const QString pipe = rootPath("putki.ore");
    // Opening a pipe for reading normally blocks until something opens it for writing, which
    // nothing does here, so a plain open would hang the test. Mode 0600 lets the owner read it, so
    // permissions are not the reason for the refusal.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    prompts.answerFile(pipe);
    YhdistaDOSavoimetVanha();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSavoimet"));
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 75)"));
    EXPECT_EQ(rows("[Myyjän nimi]"), QStringList{"Eka"});
}

TEST_F(DosAvoimet, SellerNamesOfTheModelCompanyKeepOneLeadingCapital)
{
    const QString malli = rootPath("malli/");
    QDir().mkpath(malli);
    jet::Database myyjat = jet::Database::create(malli + "myyja.qmk");
    myyjat.execute("CREATE TABLE [Myyjät] (Nimi TEXT(255))");
    // These are the edges of raising the first letter and lowering the rest: one letter has no
    // rest, an empty name has no first letter, and ä must be raised just as an ASCII letter is.
    for (const char* nimi : {"ACME OY", "x", "", "äITI öy"})
        myyjat.execute("INSERT INTO [Myyjät] (Nimi) VALUES (?)", {QString::fromUtf8(nimi)});
    myyjat.close();
    LuoTietokanta(malli + "malli.kvo");
    jet::Database::open(malli + "malli.kvo").execute("INSERT INTO Ostolaskut ([Myyjän nimi]) VALUES ('ÅKE AB')");
    jet::Database::open(malli + "malli.kvo").execute("INSERT INTO Ostolaskut ([Myyjän nimi]) VALUES ('')");

    YhdenmukaistaMyyjienNimet();

    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(databaseRows(malli + "myyja.qmk", "SELECT Nimi FROM [Myyjät]"),
              (QStringList{"Acme oy", "X", "", "Äiti öy"}));
    EXPECT_EQ(databaseRows(malli + "malli.kvo", "SELECT [Myyjän nimi] FROM Ostolaskut"), (QStringList{"Åke ab", ""}));
}

namespace {

// DOS card lines in the OEM code page, each ended by CR LF.
QByteArray cards(const QStringList& lines)
{
    // Nothing marks where a card ends, so the caller passes as many lines as the kind of card has,
    // six or twelve, unless it wants one cut short.
    QByteArray bytes;
    for (const QString& line : lines) bytes += os::encode(line, os::CodePage::Dos850) + "\r\n";
    return bytes;
}

// The open register: a fresh file whose table "Kortisto" the statement creates, of the given kind.
class AvoinKortisto : public TestEnv {
protected:
    // Creates the file and points the globals at it, which is how the imports find their register.
    // The kind steers them: asiakas takes its fields from fixed lines, tuote asks for a field map,
    // and myyjä takes nothing.
    void avaa(const QString& laji, const QString& kentat, const QString& tiedosto = "kortisto.qas")
    {
        kanta = rootPath(tiedosto);
        jet::Database rekisteri = jet::Database::create(kanta);
        rekisteri.execute("CREATE TABLE Kortisto (" + kentat + ")");
        gKortistoRs = rekisteri.openRecordset("Kortisto", jet::RecordsetType::Dynaset);
        gKortistoLaji = laji;
        gKortistoSana = laji;
    }

    // Reads the file by its path and not through gKortistoRs, so only rows that were really stored
    // count.
    QStringList rows(const QString& fields) const { return databaseRows(kanta, "SELECT " + fields + " FROM Kortisto"); }

    QString kanta;
};

class DosAsiakkaat : public AvoinKortisto {
protected:
    void SetUp() override
    {
        AvoinKortisto::SetUp();
        avaa("asiakas",
             "nimi TEXT(255), [Lisänimi] TEXT(255), osoite TEXT(255), paikka TEXT(255), "
             "puhelin TEXT(255), numero TEXT(255), maksuehto TEXT(255), alennus DOUBLE, "
             "Laskutusosoite TEXT(255), Toimitusosoite TEXT(255), koodirivi TEXT(255)");
    }

    void import(const QString& name, const QStringList& lines)
    {
        writeBytes(rootPath(name), cards(lines));
        prompts.answerFile(rootPath(name));
        YhdistaDOSkortisto();
    }
};

}  // namespace

TEST_F(DosAsiakkaat, SixLineCardsFillTheCustomerFieldsAndTheSixthLineItsColumns)
{
    const QString pitka = QString(300, u'n');
    import("asiakas.kto",
           {"ÄÖÅ Oy", "Lisä", "Katu 1", "00100 Helsinki", "09 1", "0123715",  //
            pitka, "", "", "", "", "12",  //
            "Kolmas", "", "", "", "", "7  x"});

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Yhdistä DOS-kortisto (Kelvio 6 tai 12-tietoinen)");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "asiakas 6-kortisto (*.kto)|*.kto|12-kortisto (*.kt2)|*.kt2||");
    EXPECT_EQ(rows("nimi, [Lisänimi], osoite, paikka, puhelin"),
              (QStringList{"ÄÖÅ Oy|Lisä|Katu 1|00100 Helsinki|09 1", QString(255, u'n') + "||||", "Kolmas||||"}));
    // The sixth line is split by position: characters 1 to 4 are numero, 5 is maksuehto, 6 and 7
    // are alennus, so 0123715 gives 0123, 7 and 15. A short line counts as padded with blanks, so
    // 12 gives numero two trailing blanks, maksuehto one blank and alennus 0.
    EXPECT_EQ(rows("numero, maksuehto, alennus"), (QStringList{"0123|7|15", "12  | |0", "7  x| |0"}));
    EXPECT_EQ(rows("Laskutusosoite, Toimitusosoite, koodirivi").value(0), "<null>|<null>|<null>");
    EXPECT_FALSE(prompts.busy());
}

TEST_F(DosAsiakkaat, AKt2AnywhereInThePathMeansTwelveLinesAndACardCutShortStopsTheImport)
{
    expectProblemReports();
    import("X.KT2",
           {"Eka", "", "", "", "", "0001", "Laskutus", "Toimitus", "Koodi", "10", "11", "12",  //
            "Toka", "", ""});

    EXPECT_EQ(rows("nimi, Laskutusosoite, Toimitusosoite, koodirivi"), QStringList{"Eka|Laskutus|Toimitus|Koodi"});
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSasiakaskortisto"));

    // Cancelling the dialog is no error; another kind of register takes nothing.
    YhdistaDOSkortisto();
    // The file that follows is a complete six-line card, so only the kind of register can keep it
    // out.
    gKortistoLaji = "myyjä";
    import("toinen.kto", {"Kolmas", "", "", "", "", ""});
    EXPECT_EQ(rows("nimi"), QStringList{"Eka"});
    EXPECT_EQ(prompts.problems.size(), 1);
}

// Six-line and twelve-line files alike end at a Ctrl-Z; a named pipe is refused at once.
TEST_F(DosAsiakkaat, AFileEndsAtCtrlZAndAPipeIsNotWaitedOn)
{
    expectProblemReports();
    for (const char* name : {"asiakas.kto", "asiakas.kt2"}) {
        QStringList lines{"Eka", "", "", "", "", "0001"};
        // With six lines alone, the Ctrl-Z would fall inside a twelve-line card and count as a
        // card cut short.
        if (QByteArray(name).endsWith("kt2")) lines << "" << "" << "" << "" << "" << "";
        writeBytes(rootPath(name), cards(lines) + "\x1a");
        prompts.answerFile(rootPath(name));
        YhdistaDOSkortisto();
        EXPECT_TRUE(prompts.problems.isEmpty()) << name;
    }
    EXPECT_EQ(rows("nimi"), (QStringList{"Eka", "Eka"}));

    const QString pipe = rootPath("putki.kto");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    prompts.answerFile(pipe);
    YhdistaDOSkortisto();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSasiakaskortisto"));
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 75)"));
    EXPECT_EQ(rows("nimi").size(), 2);
}

namespace {

class DosTuotteet : public AvoinKortisto {
protected:
    void SetUp() override
    {
        AvoinKortisto::SetUp();
        // The field map numbers its controls by the place of the column, from 0: nimi is 0, alv 9,
        // pakkauskoko 21. Moving or inserting a column here shifts the numbers that the test below
        // uses.
        avaa("tuote",
             "nimi TEXT(255), koodi TEXT(50), [yksikkö] TEXT(10), [ryhmä] TEXT(50), toimittaja TEXT(255), "
             "ostohinta DOUBLE, myyntihinta DOUBLE, kate DOUBLE, varasto DOUBLE, alv DOUBLE, "
             "hyllypaikka TEXT(50), hinta2 DOUBLE, hinta3 DOUBLE, ale1 DOUBLE, ale2 DOUBLE, "
             "tilausraja DOUBLE, tilattu DOUBLE, [lisätieto] TEXT(255), viivakoodi TEXT(50), paino DOUBLE, "
             "tilavuus DOUBLE, pakkauskoko DOUBLE");
    }

    void import(const QStringList& lines)
    {
        writeBytes(rootPath("tuotteet.kto"), cards(lines));
        prompts.answerFile(rootPath("tuotteet.kto"));
        YhdistaDOSkortisto();
    }
};

// Takes a picture only when the environment variable KUVAT names a folder. A picture that cannot
// be made does not fail the test.
void saveScreenshot(QWidget& window, const char* name)
{
    if (qEnvironmentVariableIsEmpty("KUVAT")) return;
    // The scroll bar of a long map shows once the shown window is exposed and laid out.
    if (!QTest::qWaitForWindowExposed(&window)) return;
    QCoreApplication::processEvents();
    window.grab().save(qEnvironmentVariable("KUVAT") + "/" + QString::fromLatin1(name) + ".png");
}

}  // namespace

TEST_F(DosTuotteet, TheFieldMapTakesLinesOrPartsOfThemAndCancelImportsNothing)
{
    // field, then its line, start and length as typed
    const struct {
        int field;
        const char *line, *start, *length;
    } map[] = {
        {0, "1", "", ""},  // the whole line as text
        {1, "2", "3", "4"},  // a part of a line, trailing blanks dropped
        {5, "3", "10", "8"},  // characters 10 to 17 as a number
        {6, "4", "0", "5"},  // start 0: the whole line, whatever the length
        {8, "6", "1", "2"},  // blank: 0
        {9, "6", "1", "2"},  // blank: left as a new record has it
        {10, "5", "2", "3"}, {17, "1", "x", ""},  // no number: the whole line
    };
    // Fields that get no line here, such as yksikkö at 2, are not imported and stay null.
    modal::answer<frmDOSkentat>([&](frmDOSkentat& window) {
        EXPECT_EQ(namedControl<QLabel>(window, "lblKentta_21")->text(), "pakkauskoko");
        EXPECT_TRUE(namedControl<QLabel>(window, "lblOhje")->text().contains("1–6"));
        for (const auto& row : map) {
            const QString i = QString::number(row.field);
            namedControl<QLineEdit>(window, "txtDOSkentta_" + i)->setText(row.line);
            namedControl<QLineEdit>(window, "txtAlkaen_" + i)->setText(row.start);
            namedControl<QLineEdit>(window, "txtMerkkia_" + i)->setText(row.length);
        }
        expectCaptionsShownWhole(&window);
        saveScreenshot(window, "frmdoskentat");
        namedControl<QPushButton>(window, "cmdOK")->click();
    });
    import({"ÄÖÅ-tuote", "K-A1  ", "XXXXXXXXX00012,5099", "  250,00", "H-12-3", "",  //
            "Toinen", "", "", "", "", "24"});

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(rows("nimi, koodi, ostohinta, myyntihinta, varasto, alv, hyllypaikka, [lisätieto], [yksikkö]"),
              (QStringList{"ÄÖÅ-tuote|A1|12.5|250|0|<null>|-12|ÄÖÅ-tuote|<null>", "Toinen||0|0|24|24||Toinen|<null>"}));
    EXPECT_FALSE(prompts.busy());

    modal::answer<frmDOSkentat>([](frmDOSkentat& window) {
        namedControl<QLineEdit>(window, "txtDOSkentta_0")->setText("1");
        namedControl<QPushButton>(window, "cmdPeruuta")->click();
    });
    import({"Kolmas", "", "", "", "", ""});
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(rows("nimi").size(), 2);
}

namespace {

// A Melvio header: 21 lines passed over, the field count, a line, the names, a line, the lengths.
QByteArray melvioHeader(const QList<QPair<QString, int>>& fields, const QString& count = {})
{
    QStringList lines;
    for (int line = 1; line <= 21; ++line) lines << "otsake";
    lines << (count.isEmpty() ? QString::number(fields.size()) : count) << "kentät";
    for (const auto& field : fields) lines << field.first;
    lines << "pituudet";
    for (const auto& field : fields) lines << QString::number(field.second);
    lines << "loppu";
    return cards(lines);
}

// The data file: five head bytes, then each record's four-byte prefix and its fields, each padded
// to its length.
QByteArray melvioRecord(const QStringList& values, const QList<int>& lengths)
{
    QByteArray record = "0001";
    // Padding follows encoding because the lengths are in bytes, and Ä is one byte in this code
    // page. leftJustified does not cut, so a value that is too long would push the later fields
    // out of place.
    for (qsizetype i = 0; i < values.size(); ++i)
        record += os::encode(values[i], os::CodePage::Dos850).leftJustified(lengths[i], ' ');
    return record;
}

const QList<QPair<QString, int>> melvioFields{{"NIMI", 30}, {"NUMERO", 10}, {"KÄYNTI", 8}};
// Must agree with the lengths in melvioFields. A whole record is then 4 + 30 + 10 + 8 = 52 bytes.
const QList<int> melvioLengths{30, 10, 8};

class Melvio : public AvoinKortisto {
protected:
    void openCustomers(const QString& file)
    {
        avaa("asiakas", "nimi TEXT(255), numero TEXT(50), saldo DOUBLE, osoite TEXT(255), [Lisänimi] TEXT(255)", file);
    }

    void import(const QString& header, const QByteArray& headerBytes, const QString& data, const QByteArray& dataBytes)
    {
        writeBytes(rootPath(header), headerBytes);
        writeBytes(rootPath(data), dataBytes);
        // Only the header is picked; the import derives the name of the data file, and the data
        // argument must match it. Characters 6 to 8 become rek, so aska$oma.rek leads to
        // aska$rek.rek.
        prompts.answerFile(rootPath(header));
        YhdistaMelvioKortisto();
    }

    // Register fields 0, 1, … from the source fields given (0: none).
    static void chooseSources(frmMelvioKentat& window, const QList<int>& sources)
    {
        // Index 0 is the choice not to import, so source field n sits at index n.
        for (qsizetype i = 0; i < sources.size(); ++i)
            namedControl<QComboBox>(window, "lstMelvioKentat_" + QString::number(i))->setCurrentIndex(sources[i]);
    }
};

}  // namespace

TEST_F(Melvio, EachWholeRecordBecomesARecordThroughTheFieldMap)
{
    openCustomers("kortisto.qas");
    modal::answer<frmMelvioKentat>([](frmMelvioKentat& window) {
        EXPECT_EQ(window.windowTitle(), "Yhdistä Melvio-asiakaskortisto");
        auto* list = namedControl<QComboBox>(window, "lstMelvioKentat_4");
        EXPECT_EQ(list->count(), 4);
        EXPECT_EQ(list->itemText(0), "(ei tuoda)");
        EXPECT_EQ(list->itemText(3), "KÄYNTI");
        // One source field to two register fields, a text and a double.
        chooseSources(window, {1, 2, 2, 0, 3});
        expectCaptionsShownWhole(&window);
        saveScreenshot(window, "frmmelviokentat");
        namedControl<QPushButton>(window, "cmdOK")->click();
    });
    // The data file's name comes from the header's by the places of its characters, not its parts.
    import("ASIAKAS1.REK", melvioHeader(melvioFields), "ASIAKrek.REK",
           "HEAD!" + melvioRecord({"ÄÖÅ Oy", "0000123,50", "x"}, melvioLengths)
               + melvioRecord({"Toka", "42", "12345678"}, melvioLengths) + " \x1a");

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Yhdistä Melvio-asiakaskortisto");
    EXPECT_EQ(prompts.fileDialogs[0].fileName, "aska$oma.rek");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "Melvio-kortistot (*.rek)|*.rek||");
    // NUMERO feeds two columns: 0000123,50 keeps its zeros as text and becomes 123.5 as a double.
    // The blank and the Ctrl-Z after the last record are not taken for a record cut short.
    EXPECT_EQ(rows("nimi, numero, saldo, osoite, [Lisänimi]"),
              (QStringList{"ÄÖÅ Oy|0000123,50|123.5|<null>|x", "Toka|42|42|<null>|12345678"}));
    // Field names are kept padded with blanks to 256 characters, here 6 + 250, so a comparison
    // with a bare name would fail.
    EXPECT_EQ(gMelvioKentat.value(2), "KÄYNTI" + QString(250, u' '));
    EXPECT_FALSE(prompts.busy());
}

TEST_F(Melvio, FailuresKeepTheWholeRecordsBeforeThem)
{
    // One value padded to 48 bytes covers all three fields and, with the prefix, fills the 52
    // bytes of a record.
    const QByteArray first = melvioRecord({"Eka"}, {52 - 4});
    // The cut record has 10 of its 52 bytes. A bad count is reported before the map comes up, a
    // missing data file only after the map has been accepted.
    const struct {
        const char* what;
        QString count;  // of the header; empty: the right one
        QByteArray data;
        bool mapShown, accept, reported;
        int kept;
    } cases[] = {
        {"a record cut off", {}, "HEAD!" + first + "0002Kesken", true, true, true, 1},
        {"line 22 no count", "kolme", "HEAD!" + first, false, false, true, 0},
        {"no data file", {}, {}, true, true, true, 0},
        {"map cancelled", {}, "HEAD!" + first, true, false, false, 0},
    };
    expectProblemReports();
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openCustomers(QString("kortisto%1.qas").arg(++file));
        prompts.problems.clear();
        if (c.mapShown)
            modal::answer<frmMelvioKentat>([&](frmMelvioKentat& window) {
                chooseSources(window, {1});
                namedControl<QPushButton>(window, c.accept ? "cmdOK" : "cmdPeruuta")->click();
            });
        import("aska$oma.rek", melvioHeader(melvioFields, c.count), c.data.isEmpty() ? "muu.rek" : "aska$rek.rek",
               c.data);
        EXPECT_EQ(rows("nimi").size(), c.kept);
        ASSERT_EQ(prompts.problems.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaMelvioKortisto"));
        }
        // If it were left behind, the case without a data file would find the one written by the
        // case before it.
        QFile::remove(rootPath("aska$rek.rek"));
    }

    // The kind of register also sets the dialog's title and the file name it suggests.
    gKortistoLaji = "tuote";
    YhdistaMelvioKortisto();  // the scripted dialog answers nothing
    EXPECT_EQ(prompts.fileDialogs.last().title, "Yhdistä Melvio-tuotekortisto");
    EXPECT_EQ(prompts.fileDialogs.last().fileName, "tute$oma.rek");
}

// A named pipe for the header or beside it for the data is refused at once, as a file that cannot
// be read.
TEST_F(Melvio, APipeIsNotWaitedOn)
{
    expectProblemReports();
    openCustomers("kortisto.qas");
    // The header is read before the map is shown and the data after it is accepted, so only the
    // data round scripts the map.
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "data");
        prompts.problems.clear();
        // mkfifo fails on a name that exists, and the second round needs an ordinary header file
        // where the first left a pipe.
        QFile::remove(rootPath("aska$oma.rek"));
        QFile::remove(rootPath("aska$rek.rek"));
        const QString pipe = rootPath(header ? "aska$oma.rek" : "aska$rek.rek");
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (header) {
            prompts.answerFile(pipe);
        } else {
            writeBytes(rootPath("aska$oma.rek"), melvioHeader(melvioFields));
            prompts.answerFile(rootPath("aska$oma.rek"));
            modal::answer<frmMelvioKentat>([](frmMelvioKentat& window) {
                chooseSources(window, {1});
                namedControl<QPushButton>(window, "cmdOK")->click();
            });
        }
        YhdistaMelvioKortisto();
        ASSERT_EQ(prompts.problems.size(), 1);
        EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaMelvioKortisto"));
        EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 75)"));
        EXPECT_TRUE(rows("nimi").isEmpty());
    }
}
