/*
 * Runs finv_LueReceiverInfoQJ over folders of notice files and checks what it leaves: customer
 * registers, part files filed under "luetut", the log, the message boxes and the printed report. A
 * test builds its registers with company(), its notices with notice() and put(), and then calls
 * run(), which types the folder into the folder window. Expected names and log texts hold one
 * fixed moment, so they can be compared exactly. Further tests cover the search for the right
 * company, the in-house database, stopped and cancelled runs, and names, links and pipes that are
 * no ordinary notice files.
 */
#include "support/hostile.h"
#include "support/modal.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "dormant/finvoiceyhteiset.h"
#include "dormant/finvoiceyhteiset_receiverinfo.h"
#include "dormant/frmreceiverinfokansio.h"
#include "dormant/receiverinfo_fixture.h"
#include "platform/jet/database.h"
#include "platform/os/codepage.h"
#include "platform/os/process.h"
#include "platform/print/printers.h"
#include "platform/vb/datetime.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace dormant;

namespace {

// The same moment as the 17.5.2024 13:45:01 in the log texts below. The run names its filing
// folder by it, so the two have to be changed together.
const QString stamp = QStringLiteral("2024-05-17_134501");
const QByteArray dashes(69, '-');
// Comes before every notice, with an XML declaration of its own. A file with several notices is
// therefore not one well-formed document, and the run has to split it before it can read the
// parts.
const QByteArray envelope = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<SOAP-ENV:Envelope>\r\n"
                            "<eb:MessageId>20240517/1</eb:MessageId>\r\n</SOAP-ENV:Envelope>\r\n";

// The elements of one notice; a field set to "-" leaves its element out.
struct Notice {
    // The defaults fit a company with the own address FI1111 and the customer 100, and lead to the
    // record "FI2222+OKOYFIHH++" with the method "e-lasku". A test sets just the fields it is
    // about.
    QByteArray action = "ADD";
    QByteArray customer = "100";
    QByteArray biller = "FI1111";
    QByteArray recipient = "FI2222";
    QByteArray intermediator = "OKOYFIHH";
    // Decides the stored method: the tests expect "e-lasku" for 00, "suoramaksu" for 01 and an
    // empty method for 02.
    QByteArray service = "00";
    QByteArray type = "RECEIVERINFO";
    QByteArray extra;  // further lines before the customer number
};

QByteArray element(const QByteArray& tag, const QByteArray& value)
{
    // The tag may carry attributes, which must not be repeated at the end:
    // "SellerInvoiceIdentifier SellerInvoiceIdentifierType=..." is closed by its first word alone.
    return value == "-" ? QByteArray() : "<" + tag + ">" + value + "</" + tag.split(' ').first() + ">\r\n";
}

QByteArray notice(const Notice& n)
{
    // The same element name occurs twice: with a type attribute it holds "1234567-8", and without
    // one the customer number. The run has to tell them apart. The extra lines go between the two,
    // so they are met before the customer number.
    return envelope + "<FinvoiceReceiverInfo Version=\"1.0\">\r\n<MessageDetails>\r\n"
         + element("MessageTypeCode", n.type) + element("MessageActionCode", n.action)
         + "</MessageDetails>\r\n<SellerInvoiceDetails>\r\n" + element("InvoiceSenderAddress", n.biller)
         + "</SellerInvoiceDetails>\r\n<BuyerPartyDetails>\r\n"
         + element("BuyerOrganisationName", "Ostaja Oy")
         + element("SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"01\"", "1234567-8") + n.extra
         + element("SellerInvoiceIdentifier", n.customer) + element("InvoiceRecipientAddress", n.recipient)
         + element("InvoiceRecipientIntermediatorAddress", n.intermediator) + element("BuyerServiceCode", n.service)
         + "</BuyerPartyDetails>\r\n</FinvoiceReceiverInfo>\r\n";
}

// The notices of the customers, one after another.
QByteArray notices(const QStringList& numbers)
{
    QByteArray bytes;
    for (const QString& number : numbers) {
        Notice n;
        n.customer = number.toLatin1();
        bytes += notice(n);
    }
    return bytes;
}

// A notice as its part file holds it when the material file ended its lines with CR LF: the
// normalised copy ends a line at the CR and another at the LF.
QByteArray asCopied(QByteArray notice)
{
    // Each line end is doubled and the last doubling taken back: "a\r\nb\r\n" becomes
    // "a\r\n\r\nb\r\n".
    return notice.replace("\r\n", "\r\n\r\n").chopped(2);
}

class ReceiverInfo : public ReceiverInfoRun {
protected:
    void SetUp() override
    {
        // The base class goes first, so that what it prepares is in place before this class makes
        // its notice folder.
        ReceiverInfoRun::SetUp();
        // The folder name holds a dot of its own, so code that looked for a file's extension from
        // the first dot of the whole path would go wrong in all these tests.
        folder = rootPath(QStringLiteral("aineisto.2024"));
        QDir().mkpath(folder);
        shown = folder + u'\\';
        shownLower = shown.toLower();
    }

    // A company folder: its settings and its customer register, rows "Numero|nimi|Lisänimi|Koodirivi|tapa".
    QString company(const QString& name, const QString& title, const QString& ownAddress, const QStringList& customers,
                    const QString& currency = QStringLiteral("EURO"))
    {
        // The company consists of perus.oma with its currency, name and register path, an optional
        // finvlask.oma with its own address, and the register database. The path of the register
        // is returned, for customers() to read later.
        const QString dir = rootPath(name);
        QDir().mkpath(dir);
        const QString db = dir + QStringLiteral("/asiakkaat.mdb");
        writeBytes(dir + QStringLiteral("/perus.oma"),
                   os::encode(QStringLiteral("RAHAYKSIKKÖ = %1\r\nNIMI = %2\r\nASIAKKAAT = %3\r\n").arg(currency, title, db),
                              os::CodePage::Windows1252));
        // A null address leaves the settings file out altogether, whereas an empty one would write
        // the line without a value.
        if (!ownAddress.isNull())
            writeBytes(dir + QStringLiteral("/finvlask.oma"), "txtInvoiceSenderAddress = " + ownAddress.toLatin1() + "\r\n");
        jet::Database d = jet::Database::create(db);
        d.execute(QStringLiteral("CREATE TABLE Asiakkaat (Numero TEXT(20), nimi TEXT(50), [Lisänimi] TEXT(50), "
                                 "Koodirivi TEXT(100), eLaskuVaiSuoramaksu TEXT(20))"));
        for (const QString& row : customers) {
            QVariantList values;
            // The row must split into exactly five values, one for each placeholder, so empty
            // fields at the end need their bars: "100|Sata|||".
            for (const QString& v : row.split(u'|')) values << v;
            d.execute(QStringLiteral("INSERT INTO Asiakkaat VALUES (?, ?, ?, ?, ?)"), values);
        }
        return db;
    }
    static QStringList customers(const QString& db)
    {
        // Gives rows as "number|record|method", for example "100|FI2222+OKOYFIHH++|e-lasku". An
        // untouched customer without data reads "100||".
        return databaseRows(db, QStringLiteral("SELECT Numero, Koodirivi, eLaskuVaiSuoramaksu FROM Asiakkaat"));
    }

    void put(const QString& name, const QByteArray& bytes) { writeBytes(folder + u'/' + name, bytes); }
    // A company whose register has the customers, and their numbers.
    QString companyOf(const QStringList& numbers)
    {
        QStringList rows;
        for (const QString& number : numbers) rows << number + QStringLiteral("|Asiakas ") + number + QStringLiteral("|||");
        // The folder name and the own address are fixed, so a test that calls this again has to
        // remove the earlier folder first.
        return company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"), rows);
    }
    static QStringList numbers(int first, int count)
    {
        QStringList list;
        for (int i = first; i < first + count; ++i) list << QString::number(i);
        return list;
    }
    // The customers whose notice is nowhere after a run: not applied to the register, not in a
    // filed part file, not in a file of the notice folder that the log names.
    QStringList lost(const QString& db, const QStringList& numbers) const
    {
        // Looks for each notice in three places: the register, the part files filed under
        // "luetut", and the notice folder. A number found in none of them is returned.
        const QStringList rows = customers(db);
        QByteArray kept;
        for (const QString& sub : {QStringLiteral("osaset"), QStringLiteral("yhtiöeilöydy"), QStringLiteral("väärämuoto")})
            for (const QString& name : files(filed(sub))) kept += readBytes(filed(sub, name));
        const QString logged = logText();
        // A file still in the notice folder counts only if the log names it. One left there
        // without a word in the log would be a loss that nobody is told about.
        for (const QString& name : files(folder))
            if (logged.contains(QStringLiteral("ReceiverInfo-tiedosto: ") + shownLower + name.toLower() + QStringLiteral("\r\n")))
                kept += readBytes(folder + u'/' + name);
        QStringList missing;
        // The searched tag has no attribute, so the identifier with a type cannot be mistaken for
        // a customer number. The "<" after the number keeps 10 from matching 100.
        for (const QString& number : numbers)
            if (!rows.contains(number + QStringLiteral("|FI2222+OKOYFIHH++|e-lasku"))
                && !kept.contains("<SellerInvoiceIdentifier>" + number.toLatin1() + "<"))
                missing << number;
        return missing;
    }
    QString filed(const QString& sub, const QString& name = {}) const
    {
        return folder + QStringLiteral("/luetut/") + stamp + u'/' + sub + (name.isEmpty() ? QString() : u'/' + name);
    }
    // The lines of the log that begin with the text.
    QStringList logLines(const QString& start) const
    {
        const QStringList all = logText().split(QStringLiteral("\r\n"));
        // The text is escaped, because log lines hold brackets and dots that would otherwise work
        // as pattern signs. Whole lines are returned, not just the part that matched.
        return all.filter(QRegularExpression(u'^' + QRegularExpression::escape(start)));
    }

    // The run, the folder typed in the folder window.
    void run(const QString& typed)
    {
        // The answer is set up before the run starts, since the folder window opens inside the
        // call and waits there.
        modal::answer<frmReceiverInfoKansio>([typed](frmReceiverInfoKansio& w) {
            w.txtKansio->setText(typed);
            QTest::mouseClick(namedControl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        finv_LueReceiverInfoQJ();
    }
    void run() { run(folder); }

    // A log entry as the run writes it.
    static QByteArray entry(const QString& file, const QString& company, const QString& dir, const QString& problem,
                            const QString& situation)
    {
        // All five texts go in with one call of arg(), which fills the places in a single pass, so
        // a percent sign in a file name is not taken for a place. The result is encoded in
        // Windows-1252, as the log is compared byte by byte.
        return os::encode(QStringLiteral("ReceiverInfo-tiedosto: %1\r\nYritys: %2\r\nTyöhakemisto: %3\r\nPulma: %4\r\n"
                                         "Tilanne: %5\r\n")
                              .arg(file, company, dir, problem, situation),
                          os::CodePage::Windows1252)
             + dashes + "\r\n";
    }
    static QByteArray logEnd(int successes, int problems)
    {
        // The Finnish letters are given as Windows-1252 bytes. A \x escape takes in every
        // hexadecimal digit after it, so a changed text where a letter from a to f follows such a
        // byte has to be cut into two literals at that point.
        return "Vastaanottoilmoitusten (FinvoiceReceiverInfo) k\xe4sittely p\xe4\xe4ttynyt\r\n"
               "K\xe4sittely p\xe4\xe4ttynyt 17.5.2024 13:45:01\r\n"
               "Onnistuneesti k\xe4siteltyj\xe4 " + QByteArray::number(successes) + " kpl\r\nVirheit\xe4 "
             + QByteArray::number(problems) + " kpl\r\n" + dashes + "\r\n";
    }
    static inline const QByteArray logStart = "Vastaanottoilmoitusten (FinvoiceReceiverInfo) k\xe4sittelyn pulmat\r\n"
                                              "K\xe4sittely aloitettu 17.5.2024 13:45:01\r\n" + dashes + "\r\n";

    QString folder;  // the notice folder as typed
    QString shown;  // with its separator
    QString shownLower;  // as the log shows it
};

// Files of different form go through one run, and everything it leaves is compared in full: the
// folder, the filed files, the register, the log, the closing box and the editor started on the
// log.
TEST_F(ReceiverInfo, SplitsFilesAndLogsByteForByte)
{
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Asiakas Sata|Lisä||"), QStringLiteral("200|Asiakas Kaksisataa|||")});
    Notice invoice;
    invoice.type = "INVOICE";
    Notice stranger;
    // The address is written with blanks, but the expected log shows FI9999, so blanks are dropped
    // before the companies are searched.
    stranger.biller = "FI 99 99";
    const QByteArray third = notice({});
    // Three notices and some text after them in one file. The parts are numbered as they come:
    // abc_1 is of the wrong type, abc_2 has no company, abc_3 is applied, and the text left over
    // becomes abc_4.
    put(QStringLiteral("ABC.xml"), notice(invoice) + "\r\n  \r\n" + notice(stranger) + "\r\n" + third
                                        + "jälkiteksti\r\ntoinen rivi\r\n");
    QByteArray oneLine = notice({});
    oneLine.replace("\r\n", "");
    put(QStringLiteral("yksirivi.xml"), oneLine);
    Notice leftover;
    leftover.customer = "200";
    leftover.action = "CHANGE";
    QByteArray lf = notice(leftover);
    // Lines that end in LF alone give a part with single CR LF ends, so old_2_1.xml equals
    // notice() as it stands, while abc_3.xml has its line ends doubled. The "_2" in the name does
    // not make the file a part: it is split like the others and gains "_1".
    lf.replace("\r\n", "\n");
    put(QStringLiteral("old_2.xml"), lf);
    put(QStringLiteral("muu.txt"), "ei ilmoitus\r\n");

    run();

    // The left-over text stays in the notice folder and is not counted as a problem, and a file
    // with another extension is not touched.
    EXPECT_EQ(files(folder), (QStringList{QStringLiteral("abc_4.xml"), QStringLiteral("muu.txt")}));
    EXPECT_EQ(readBytes(folder + QStringLiteral("/abc_4.xml")), "jälkiteksti\r\n\r\ntoinen rivi\r\n\r\n\r\n");
    // A split file is kept twice: as it came, and as the "_rivitetty" copy with normalised lines
    // from which the parts are cut.
    EXPECT_EQ(files(filed(QStringLiteral("kokonaiset"))),
              (QStringList{QStringLiteral("abc.xml"), QStringLiteral("abc_rivitetty.xml"), QStringLiteral("old_2.xml"),
                           QStringLiteral("old_2_rivitetty.xml"), QStringLiteral("yksirivi.xml"),
                           QStringLiteral("yksirivi_rivitetty.xml")}));
    EXPECT_EQ(files(filed(QStringLiteral("väärämuoto"))), QStringList{QStringLiteral("abc_1.xml")});
    EXPECT_EQ(readBytes(filed(QStringLiteral("väärämuoto"), QStringLiteral("abc_1.xml"))), asCopied(notice(invoice)));
    EXPECT_EQ(files(filed(QStringLiteral("yhtiöeilöydy"))), QStringList{QStringLiteral("abc_2.xml")});
    EXPECT_EQ(files(filed(QStringLiteral("osaset"))), (QStringList{QStringLiteral("abc_3.xml"), QStringLiteral("old_2_1.xml")}));
    EXPECT_EQ(readBytes(filed(QStringLiteral("osaset"), QStringLiteral("abc_3.xml"))), asCopied(third));
    EXPECT_EQ(readBytes(filed(QStringLiteral("osaset"), QStringLiteral("old_2_1.xml"))), notice(leftover));
    // Customer 200 is applied from a CHANGE though its record was empty before, so CHANGE does not
    // ask for an earlier address.
    EXPECT_EQ(customers(a), (QStringList{QStringLiteral("100|FI2222+OKOYFIHH++|e-lasku"),
                                         QStringLiteral("200|FI2222+OKOYFIHH++|e-lasku")}));

    // The entries follow the order of the parts. The two successes are abc_3 and old_2_1, the two
    // problems abc_1 and abc_2. The company shown is the one the program was started with, as
    // neither notice led to another.
    const QByteArray expected =
        logStart
        + entry(shownLower + QStringLiteral("abc_1.xml"), QStringLiteral("Oma Oy"), home,
                QStringLiteral("Tiedosto ") + shownLower
                    + QStringLiteral("abc_1.xml ei ole muodoltaan vastaanottoilmoitustiedosto (FinvoiceReceiverInfo)."),
                QStringLiteral("Jätettiin tiedosto käsittelemättä."))
        + entry(shownLower + QStringLiteral("abc_2.xml"), QStringLiteral("Oma Oy"), home,
                QStringLiteral("Ei löydy yritystä, jonka Finvoice-laskuttajatietojen lähetysosoite on sama kuin "
                               "vastaanottoilmoitustiedostossa (FinvoiceReceiverInfo) oleva FI9999 ja josta löytyy "
                               "asiakas numero \r\n\r\napuPT=FI1111, tyIBAN=FI9999\r\n"),
                QStringLiteral("Siirrettiin vastaanottoilmoitustiedosto ") + shownLower + QStringLiteral("abc_2.xml kansioon ")
                    + shownLower + QStringLiteral("luetut\\") + stamp + QStringLiteral("\\yhtiöeilöydy\\"))
        + logEnd(2, 2);
    // The first comparison is of decoded text, so that a difference can be read in the output; the
    // second is of bytes and decides whether the encoding is right.
    EXPECT_EQ(logText().toStdString(), os::decode(expected, os::CodePage::Windows1252).toStdString());
    EXPECT_EQ(log(), expected);

    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on päättynyt.\n"
                                         "Onnistuneesti käsiteltyjä 2 kpl.\nPulmia 2 kpl.\nPulmat on selostettu tiedostossa ")
                          + gJuurenPolku
                          + QStringLiteral("~finrepu.tmp\nKäsitellyt ReceiverInfo-tiedostot siirretty luetut-kansioon.")});
    EXPECT_EQ(prompts.messages.value(0).title, QStringLiteral("Ostoreskontra"));
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("tekstieditori"));
    EXPECT_TRUE(launcher.started[0].arguments.join(u' ').endsWith(QStringLiteral("~finrepu.tmp")));
    // The run works with other companies' settings on its way, so the program's own company has to
    // be back when it ends.
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("Oma Oy"));
    EXPECT_EQ(gYrityksenHakemisto, home);
}

// Every name the run makes is lower-cased, in a folder that may already hold files of those
// names: none of them is written over, and every notice of every file is applied.
TEST_F(ReceiverInfo, NoFileOfTheFolderIsWrittenOver)
{
    const QStringList all = numbers(100, 8);
    const QString a = companyOf(all);
    // Both names become pankki.xml in lower case, so one must not take the place of the other when
    // they are renamed, copied or filed.
    put(QStringLiteral("Pankki.xml"), notices({QStringLiteral("100"), QStringLiteral("101")}));
    put(QStringLiteral("pankki.xml"), notices({QStringLiteral("102"), QStringLiteral("103")}));
    put(QStringLiteral("abc.xml"), notices({QStringLiteral("104"), QStringLiteral("105")}));
    // This is the very name the first part of abc.xml would get, and the next file has the name of
    // its normalised copy. Both hold notices of their own that must be applied too.
    put(QStringLiteral("abc_1.xml"), notices({QStringLiteral("106")}));  // left by an interrupted run
    put(QStringLiteral("abc_rivitetty.xml"), notices({QStringLiteral("107")}));
    // No notice at all, but it stands where the second part of abc.xml would go. It has to remain
    // in the folder unchanged.
    put(QStringLiteral("abc_2.xml"), "oma muistiinpano\r\n");

    run();

    EXPECT_EQ(lost(a, all), QStringList());
    EXPECT_EQ(customers(a).filter(QStringLiteral("|FI2222+OKOYFIHH++|e-lasku")).size(), 8);
    EXPECT_EQ(files(folder), QStringList{QStringLiteral("abc_2.xml")});
    EXPECT_EQ(readBytes(folder + QStringLiteral("/abc_2.xml")), "oma muistiinpano\r\n");
    // Five files with a copy each make ten, and the parts below are 2 + 2 + 2 + 1 + 1, which is
    // eight.
    EXPECT_EQ(files(filed(QStringLiteral("kokonaiset"))).size(), 10);  // five files and their copies
    EXPECT_EQ(files(filed(QStringLiteral("osaset"))).size(), 8);
    EXPECT_TRUE(prompts.messageTexts().value(0).contains(QStringLiteral("Onnistuneesti käsiteltyjä 8 kpl.\nEi pulmia.")))
        << prompts.messageTexts().value(0).toStdString();
}

// A file that cannot be split, or whose name no path can hold, is logged by name and left where
// it is; the run goes on with the others, and the next run splits no part of them again.
TEST_F(ReceiverInfo, AFileThatCannotBeSplitIsLoggedAndTheRunGoesOn)
{
    expectProblemReports();
    const QStringList all = numbers(200, 4);
    const QString a = companyOf(all);
    // 248 letters and ".xml" make a name of 252 bytes, which fits the usual limit of 255. With
    // "_rivitetty" added it would be 262, so the copy cannot be made.
    const QString longName = QString(248, u'l') + QStringLiteral(".xml");  // its copy's name would be too long
    const QString backslash = QStringLiteral("x\\y.xml");
    const QString undecodable = QStringLiteral("ilmoitus\uFFFD.xml");  // as the log shows a byte that is no text
    // The byte 0xff is not valid UTF-8, so this name cannot be written by way of a QString. The
    // file is therefore made with open() on the raw bytes.
    const QByteArray undecodableBytes = QFile::encodeName(folder) + "/ilmoitus\xff.xml";
    put(longName, notices({QStringLiteral("200")}));
    put(QStringLiteral("a.xml"), notices({QStringLiteral("201"), QStringLiteral("202")}));
    put(backslash, notices({QStringLiteral("203")}));
    {
        QFile raw;
        const int fd = ::open(undecodableBytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        // AutoCloseHandle hands the descriptor over to the QFile, which closes it at the end of
        // the block, before the run reads the folder.
        ASSERT_TRUE(raw.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        raw.write(notices({QStringLiteral("204")}));
    }
    // The second round meets the three refused files alone. It must log them again in the same
    // way, and neither split them partly nor apply anything more.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        prompts.messages.clear();
        run();
        EXPECT_EQ(lost(a, all), QStringList());
        EXPECT_EQ(files(folder), (QStringList{longName, backslash}));
        // The listing of the folder above does not hold the undecodable name, so the system is
        // asked directly whether that file is still there.
        EXPECT_EQ(::access(undecodableBytes.constData(), F_OK), 0);
        QStringList logged = logLines(QStringLiteral("ReceiverInfo-tiedosto: "));
        // Sorted because the order in which the files are met is not what this test is about.
        logged.sort();
        // The replacement character has no place in Windows-1252. Encoding and decoding the name
        // gives it the form it has after its way through the log.
        const QString loggedName =
            os::decode(os::encode(shownLower + undecodable, os::CodePage::Windows1252), os::CodePage::Windows1252);
        EXPECT_EQ(logged,
                  (QStringList{QStringLiteral("ReceiverInfo-tiedosto: ") + loggedName,
                               QStringLiteral("ReceiverInfo-tiedosto: ") + shownLower + longName,
                               QStringLiteral("ReceiverInfo-tiedosto: ") + shownLower + backslash}));
        EXPECT_EQ(logLines(QStringLiteral("Tilanne: ")),
                  QStringList(3, QStringLiteral("Tilanne: Jätettiin tiedosto käsittelemättä.")));
        EXPECT_TRUE(prompts.messageTexts().value(0).contains(QStringLiteral("Pulmia 3 kpl.")))
            << prompts.messageTexts().value(0).toStdString();
    }
    // Customers 201 and 202 came in a.xml, the one file that could be split, so two rows are
    // changed and two parts filed after both rounds.
    EXPECT_EQ(customers(a).filter(QStringLiteral("|FI2222+OKOYFIHH++|e-lasku")).size(), 2);
    EXPECT_EQ(files(filed(QStringLiteral("osaset"))), (QStringList{QStringLiteral("a_1.xml"), QStringLiteral("a_2.xml")}));
}

TEST_F(ReceiverInfo, AppliesTheActionsToTheCustomerRegister)
{
    // One customer for each kind of notice, with the record and method it has beforehand. The last
    // one is reached by way of the extra identifier and not by the customer number.
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Sata|||"), QStringLiteral("101|Satayksi||FIVANHA+VANHA++|e-lasku"),
                               QStringLiteral("102|Satakaksi|||suoramaksu"),
                               QStringLiteral("103|Satakolme||FI2222+OKOYFIHH++|e-lasku"),
                               QStringLiteral("104|Satanelja||FI3333+X++|e-lasku"), QStringLiteral("105|Sataviisi|||"),
                               QStringLiteral("106|Sataseitsemän|||"), QStringLiteral("107|Satakahdeksan|||")});
    const QString b = company(QStringLiteral("yhtio_b"), QStringLiteral("Tyhjä Oy"), QStringLiteral("FI5555"), {});
    // Row i becomes the file n0.xml, n1.xml and so on, which also gives the order of the log
    // lines. The last row has an unknown customer 999 and, before it, an identifier of type 09
    // with the number 107, and it is 107 that gets changed.
    const struct {
        QByteArray customer, action, service, extra;
    } cases[] = {
        {"100", "ADD", "00", {}},
        {"101", "ADD", "01", {}},  // an address already there is overwritten
        {"102", "CHANGE", "02", {}},  // an empty method
        {"103", "DELETE", "00", {}},
        {"104", "DELETE", "00", {}},  // another address: not removed
        {"105", "DELETE", "00", {}},  // none at all
        {"106", "add", "00", {}},
        {"999", "ADD", "00", element("SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"09\"", "107")},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Notice n;
        n.customer = cases[i].customer;
        n.action = cases[i].action;
        n.service = cases[i].service;
        n.extra = cases[i].extra;
        put(QStringLiteral("n%1.xml").arg(i), notice(n));
    }
    // The address fits the second company, but its register is empty. Both the address and the
    // customer must be found, so the notice ends among those without a company.
    Notice empty;
    empty.biller = "FI5555";
    put(QStringLiteral("tyhja.xml"), notice(empty));

    run();

    // DELETE clears record and method when the stored address is the one in the notice, as for
    // 103. For 104 another address is stored and for 105 none, so nothing is removed. The action
    // must be in capitals: "add" for 106 is unknown.
    EXPECT_EQ(customers(a), (QStringList{QStringLiteral("100|FI2222+OKOYFIHH++|e-lasku"),
                                         QStringLiteral("101|FI2222+OKOYFIHH++|suoramaksu"),
                                         QStringLiteral("102|FI2222+OKOYFIHH++|"), QStringLiteral("103||"),
                                         QStringLiteral("104|FI3333+X++|e-lasku"), QStringLiteral("105||"),
                                         QStringLiteral("106||"), QStringLiteral("107|FI2222+OKOYFIHH++|e-lasku")}));
    EXPECT_TRUE(customers(b).isEmpty());
    EXPECT_EQ(logLines(QStringLiteral("Pulma: ")),
              (QStringList{QStringLiteral("Pulma: Tiedostossa on asiakkaalla Satanelja irtisanominen verkkolaskusoitteesta "
                                          "FI2222+OKOYFIHH++, mutta Kelviossa verkkolaskuosoitteena on FI3333+X++"),
                           QStringLiteral("Pulma: Tiedostossa on asiakkaalla Sataviisi irtisanominen verkkolaskusoitteesta "
                                          "FI2222+OKOYFIHH++, mutta Kelviossa verkkolaskuosoitteena on "),
                           QStringLiteral("Pulma: Tuntematon MessageActionCode 'add'"),
                           QStringLiteral("Pulma: Ei löydy yritystä, jonka Finvoice-laskuttajatietojen lähetysosoite on "
                                          "sama kuin vastaanottoilmoitustiedostossa (FinvoiceReceiverInfo) oleva FI5555 "
                                          "ja josta löytyy asiakas numero 100")}));
    // The fourth line holds the path of the filing folder and is left out of the comparison.
    EXPECT_EQ(logLines(QStringLiteral("Tilanne: ")).mid(0, 3),
              (QStringList{QStringLiteral("Tilanne: Ei merkitty irtisanomista"),
                           QStringLiteral("Tilanne: Ei merkitty irtisanomista"),
                           QStringLiteral("Tilanne: Ilmoitus jätettiin huomiotta")}));
    EXPECT_EQ(logLines(QStringLiteral("Yritys: ")).value(0), QStringLiteral("Yritys: Yhtiö A Oy"));
    // Notices that found their customer are filed here even if they led to a problem, so 104, 105
    // and 106 are among the eight.
    EXPECT_EQ(files(filed(QStringLiteral("osaset"))).size(), 8);
    EXPECT_EQ(files(filed(QStringLiteral("yhtiöeilöydy"))), QStringList{QStringLiteral("tyhja_1.xml")});
    // Customers 100, 101, 102, 103 and 107 make the five successes; 104, 105, 106 and tyhja.xml
    // the four problems.
    EXPECT_TRUE(prompts.messageTexts().value(0).contains(QStringLiteral("Onnistuneesti käsiteltyjä 5 kpl.\nPulmia 4 kpl.")));
}

// The folder names begin with a, b, c and d to give the order of the search. A company is taken
// when it is kept in euros, has the address of the notice and has the customer.
TEST_F(ReceiverInfo, FindsTheCompanyByOwnAddressAndCustomer)
{
    // Address and customer would both fit, but the currency is "mk", so the company is passed over
    // and its register stays as it was.
    const QString mk = company(QStringLiteral("a_markat"), QStringLiteral("Markka Oy"), QStringLiteral("FI1111"),
                               {QStringLiteral("100|Markka-asiakas|||")}, QStringLiteral("mk"));
    company(QStringLiteral("b_ilman"), QStringLiteral("Ilman Oy"), QString(), {QStringLiteral("100|Ilman|||")});
    const QString first = company(QStringLiteral("c_eka"), QStringLiteral("Eka Oy"), QStringLiteral("FI1111"),
                                  {QStringLiteral("200|Eka-asiakas|||")});
    // Shares its address with the company before it. A notice for 100 gets here because the
    // earlier one lacks that customer, while a notice for 200 stops at the earlier one, and the
    // 200 here is left unchanged.
    const QString second = company(QStringLiteral("d_toka"), QStringLiteral("Toka Oy"), QStringLiteral("FI1111"),
                                   {QStringLiteral("100|Toka-asiakas|||"), QStringLiteral("200|Toka-asiakas|||")});
    Notice toSecond;
    put(QStringLiteral("a.xml"), notice(toSecond));
    Notice toFirst;
    toFirst.customer = "200";
    put(QStringLiteral("b.xml"), notice(toFirst));
    Notice noBiller;
    // Leaves the address element out altogether. Such a notice fits no company, not even the one
    // without an address.
    noBiller.biller = "-";
    put(QStringLiteral("c.xml"), notice(noBiller));

    run();

    EXPECT_EQ(customers(mk), QStringList{QStringLiteral("100||")});
    EXPECT_EQ(customers(first), QStringList{QStringLiteral("200|FI2222+OKOYFIHH++|e-lasku")});
    EXPECT_EQ(customers(second), (QStringList{QStringLiteral("100|FI2222+OKOYFIHH++|e-lasku"), QStringLiteral("200||")}));
    EXPECT_EQ(files(filed(QStringLiteral("yhtiöeilöydy"))), QStringList{QStringLiteral("c_1.xml")});
    // The walk reads the own address of every company it does not pass over for its currency.
    EXPECT_EQ(logLines(QStringLiteral("apuPT=")), QStringList{QStringLiteral("apuPT=FI1111, tyIBAN=")}) << logText().toStdString();
}

// The record of customer 200 holds something else than an address. Neither notice is about that
// customer, yet the question comes up, so the whole register is looked through and not just the
// row to be changed.
TEST_F(ReceiverInfo, OtherDataInTheRecordFieldIsAskedAboutAtEveryNotice)
{
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Sata|||"), QStringLiteral("200|Kaksisataa||puhelin 123|"),
                               QStringLiteral("300|Kolmesataa|||")});
    Notice n;
    put(QStringLiteral("a.xml"), notice(n));
    n.customer = "300";
    put(QStringLiteral("b.xml"), notice(n));
    // No lets the first notice go on; Yes stops the run at the second.
    prompts.answer(ui::vbNo);
    prompts.answer(ui::vbYes);

    run();

    const QString question = QStringLiteral("Asiakaskortistossa ") + a
                           + QStringLiteral(" on Koodirivi-kentässä muutakin tietoa kuin verkkolaskuosoitteita.\n"
                                            "Keskeytänkö, jotta pääset kopioimaan nuo tiedot turvaan johonkin muuhun "
                                            "vapaaseen kenttään?");
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].text, question);
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNo);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Ostoreskontra"));
    EXPECT_EQ(prompts.messages[1].text, question);
    EXPECT_TRUE(prompts.messages[2].text.startsWith(
        QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on päättynyt.\n"
                       "Onnistuneesti käsiteltyjä 1 kpl.\nPulmia 1 kpl.")));
    // The first notice was applied before the stop and stays applied. The second was not, and its
    // part b_1.xml remains in the notice folder for a later run.
    EXPECT_EQ(customers(a), (QStringList{QStringLiteral("100|FI2222+OKOYFIHH++|e-lasku"),
                                         QStringLiteral("200|puhelin 123|"), QStringLiteral("300||")}));
    EXPECT_EQ(files(folder), QStringList{QStringLiteral("b_1.xml")});
    // A stop by the user counts as a problem, and the log still gets its closing lines with one
    // success and one problem.
    const QByteArray end = "Pulma: Asiakaskortistossa " + a.toLatin1()
                         + " on Koodirivi-kent\xe4ss\xe4 muutakin tietoa kuin verkkolaskuosoitteita\r\n"
                           "Tilanne: K\xe4ytt\xe4j\xe4 keskeytti sis\xe4\xe4nluvun, jotta p\xe4\xe4st\xe4\xe4n kopioimaan nuo "
                           "tiedot turvaan johonkin muuhun vapaaseen kentt\xe4\xe4n\r\n"
                         + dashes + "\r\n" + logEnd(1, 1);
    EXPECT_TRUE(log().endsWith(end)) << log().toStdString();
    EXPECT_EQ(launcher.started.size(), 1);
}

// With the two lines of finvomat.oma in place, changes go to the table osokone of the named
// database. The company's own register is read for the names but not written.
TEST_F(ReceiverInfo, InHouseModeChangesTheInHouseDatabase)
{
    // Record and second name differ from row to row because they show in the report. Customer "x"
    // is in this register, but it cannot match the numeric key of the in-house table.
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Oma talo Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Sata|Lisä|FIVANHA+X++|"), QStringLiteral("101|Satayksi|||"),
                               QStringLiteral("102|Satakaksi|B|FI2222+OKOYFIHH++|"),
                               QStringLiteral("103|Satakolme||FI2222+OKOYFIHH++|"), QStringLiteral("x|Kirjain|||")});
    const QString house = rootPath(QStringLiteral("talo.mdb"));
    {
        jet::Database d = jet::Database::create(house);
        d.execute(QStringLiteral("CREATE TABLE osokone (avain LONG, nimi TEXT(50), verkkolaskuosoite TEXT(50), "
                                 "valittaja TEXT(20), laskuspostiin YESNO, sahkopostilaskuosoite TEXT(50))"));
        // Customer 100 starts with the paper post flag on, which a new address must turn off. 102
        // has an e-mail address with blanks around it, and 103 a blank alone.
        d.execute(QStringLiteral("INSERT INTO osokone VALUES (100, 'Sata', '', '', True, '')"));
        d.execute(QStringLiteral("INSERT INTO osokone VALUES (101, 'Satayksi', 'FIX', 'X', False, '')"));
        d.execute(QStringLiteral("INSERT INTO osokone VALUES (102, 'Satakaksi', 'FI2222', 'OKOYFIHH', False, ' a@b.fi ')"));
        d.execute(QStringLiteral("INSERT INTO osokone VALUES (103, 'Satakolme', 'FI2222', 'OKOYFIHH', False, ' ')"));
    }
    writeBytes(rootPath(QStringLiteral("finvomat.oma")),
               "OMA_LASKUTTAJAOSOITE = FI1111\r\nOMA_ASIAKASKANTA = " + house.toLatin1() + "\r\n");
    const struct {
        QByteArray customer, action;
    } cases[] = {{"100", "ADD"}, {"101", "CHANGE"}, {"102", "DELETE"}, {"103", "DELETE"}, {"x", "ADD"}};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Notice n;
        n.customer = cases[i].customer;
        n.action = cases[i].action;
        put(QStringLiteral("n%1.xml").arg(i), notice(n));
    }

    run();

    // A new or changed address is split into two columns and clears the flag. A removal empties
    // both columns and sets the flag for 102, which has an e-mail address, but not for 103, whose
    // field holds just a blank.
    EXPECT_EQ(databaseRows(house, QStringLiteral("SELECT avain, verkkolaskuosoite, valittaja, laskuspostiin FROM osokone")),
              (QStringList{QStringLiteral("100|FI2222|OKOYFIHH|false"), QStringLiteral("101|FI2222|OKOYFIHH|false"),
                           QStringLiteral("102|||true"), QStringLiteral("103|||false")}));
    EXPECT_EQ(customers(a).value(0), QStringLiteral("100|FIVANHA+X++|"));
    EXPECT_EQ(logLines(QStringLiteral("Pulma: ")), QStringList{QStringLiteral("Pulma: Asiakasnumeroa x ei löydy. "
                                                                              "Uusi valtuutus. IBAN FI2222, BIC OKOYFIHH")});
    ASSERT_EQ(prompts.messages.size(), 1);  // no box of its own for a change
    const print::RecordedPage& page = printers.lastJob().pages.value(0);
    const auto action = page.findText(QStringLiteral("Uusi valtuutus: "));
    const auto name = page.findText(QStringLiteral("Sata - Lisä FI2222+OKOYFIHH"));
    const auto number = page.findText(QStringLiteral("100"));
    const auto buyer = page.findText(QStringLiteral("Ostaja Oy  1234567-8"));
    ASSERT_TRUE(action && name && number && buyer);
    EXPECT_DOUBLE_EQ(action->x, 1.5);
    // Text on the recorded page is taken as 5 points wide per character. The 16 characters of the
    // heading make 16 * 5 * 2.54 / 72 = 2.82 cm, so the name begins at about 4.32 cm, straight
    // after the heading.
    EXPECT_NEAR(name->x, 1.5 + QStringLiteral("Uusi valtuutus: ").size() * 5 * 2.54 / 72, 1e-6);
    EXPECT_DOUBLE_EQ(number->x, 1.5);
    // The buyer's line stands under the name, at the same left edge.
    EXPECT_NEAR(buyer->x, name->x, 1e-6);
    EXPECT_GT(buyer->y, name->y);
    EXPECT_TRUE(page.findText(QStringLiteral("Valtuutuksen muutos: ")));
    EXPECT_TRUE(page.findText(QStringLiteral("Valtuutuksen irtisanominen: ")));
}

// Checks the places of the texts on the page in centimetres. The two notices come from one file
// and are printed one after the other.
TEST_F(ReceiverInfo, PrintsTheRunReport)
{
    company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
            {QStringLiteral("100|Asiakas Sata Pitkänimi Oy|||"), QStringLiteral("200|Kaksisataa||FI2222+OKOYFIHH++|")});
    Notice add;
    Notice remove;
    remove.customer = "200";
    remove.action = "DELETE";
    put(QStringLiteral("a.xml"), notice(add) + notice(remove));

    run();

    const print::RecordedJob& job = printers.lastJob();
    EXPECT_EQ(job.end, print::RecordedJob::Ended);
    ASSERT_EQ(job.pages.size(), 1);
    const print::RecordedPage& page = job.pages[0];
    // One line is 12 points, about 0.42 cm. The heights below are whole numbers of lines from the
    // top: the heading of the file at two, the biller at four, the action at six and the separator
    // at eight.
    const double line = 12 * 2.54 / 72;
    const auto header = page.findText(QStringLiteral("Vastaanottoilmoitustiedosto (FinvoiceReceiverInfo) ") + shownLower
                                      + QStringLiteral("a_1.xml"));
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->x, 1);
    EXPECT_NEAR(header->y, 2 * line, 1e-6);
    const auto register_ = page.findText(QStringLiteral("Asiakaskortisto ") + rootPath(QStringLiteral("yhtio_a/asiakkaat.mdb")));
    const auto biller = page.findText(QStringLiteral("Laskuttaja Yhtiö A Oy"));
    ASSERT_TRUE(register_ && biller);
    EXPECT_DOUBLE_EQ(register_->x, 1);
    EXPECT_NEAR(biller->y, 4 * line, 1e-6);
    const auto added = page.findText(QStringLiteral("Uusi valtuutus:"));
    ASSERT_TRUE(added);
    EXPECT_DOUBLE_EQ(added->x, 1.5);
    EXPECT_NEAR(added->y, 6 * line, 1e-6);
    std::optional<print::RecordedOp> name;
    // The name is found by its column and not by its text, since the text may have been cut.
    for (const print::RecordedOp& op : page.ops)
        if (op.kind == print::RecordedOp::Text && std::abs(op.x - 4.5) < 1e-6) name = op;
    ASSERT_TRUE(name);
    EXPECT_TRUE(QStringLiteral("Asiakas Sata Pitkänimi Oy").startsWith(name->text));
    // At 5 points a character, 3.5 cm holds 19 characters, and the full name has 25. The printed
    // name must therefore be a shorter beginning of it.
    EXPECT_LE(name->text.size() * 5 * 2.54 / 72, 3.5);
    EXPECT_LT(name->text.size(), 25);
    const auto record = page.findText(QStringLiteral("FI2222+OKOYFIHH++      e-lasku"));
    ASSERT_TRUE(record);
    EXPECT_DOUBLE_EQ(record->x, 8.5);
    const auto removed = page.findText(QStringLiteral("Valtuutuksen irtisanominen:"));
    // A removal uses another layout than an addition: name and stored address are one text in a
    // column further to the right, on the line of the heading.
    const auto stored = page.findText(QStringLiteral("Kaksisataa    FI2222+OKOYFIHH++"));
    ASSERT_TRUE(removed && stored);
    EXPECT_DOUBLE_EQ(stored->x, 6.5);
    EXPECT_NEAR(stored->y, removed->y, 1e-6);
    const QList<print::RecordedOp> separators = page.lines();
    // One separator closes the block of each notice.
    ASSERT_EQ(separators.size(), 2);
    EXPECT_DOUBLE_EQ(separators[0].x, 1);
    EXPECT_DOUBLE_EQ(separators[0].x2, 19);
    EXPECT_NEAR(separators[0].y, 8 * line, 1e-6);
    EXPECT_NEAR(separators[0].y2, separators[0].y, 1e-6);
}

// Twelve notices do not fit on one page. No text may reach below 28.7 cm, and each notice must be
// printed once.
TEST_F(ReceiverInfo, ALongReportGoesOnToNewPages)
{
    company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"), {QStringLiteral("100|Sata|||")});
    QByteArray many;
    for (int i = 0; i < 12; ++i) many += notice({});
    put(QStringLiteral("a.xml"), many);

    run();

    const print::RecordedJob& job = printers.lastJob();
    ASSERT_GE(job.pages.size(), 2);
    int headers = 0;
    for (const print::RecordedPage& page : job.pages)
        for (const print::RecordedOp& op : page.ops) {
            // y is the top of the text, so the height of one line is added before it is compared
            // with the lower edge.
            EXPECT_LE(op.y + 12 * 2.54 / 72, 28.7 + 1e-6) << op.text.toStdString();
            if (op.text.startsWith(QStringLiteral("Vastaanottoilmoitustiedosto"))) ++headers;
        }
    // A block that was dropped or printed twice at a page change would alter this count.
    EXPECT_EQ(headers, 12);
}

// The filing folder is named to the second, so both runs use the same one. The second must be able
// to file under names that are taken, and the files then hold the later notice.
TEST_F(ReceiverInfo, ASecondRunInTheSameSecondReplacesTheFiledCopies)
{
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Sata|||")});
    put(QStringLiteral("a.xml"), notice({}));
    run();
    Notice change;
    change.action = "CHANGE";
    change.service = "01";
    put(QStringLiteral("a.xml"), notice(change));
    run();
    EXPECT_EQ(customers(a), QStringList{QStringLiteral("100|FI2222+OKOYFIHH++|suoramaksu")});
    EXPECT_EQ(readBytes(filed(QStringLiteral("kokonaiset"), QStringLiteral("a.xml"))), notice(change));
    EXPECT_EQ(readBytes(filed(QStringLiteral("osaset"), QStringLiteral("a_1.xml"))), asCopied(notice(change)));
    EXPECT_TRUE(files(folder).isEmpty());
    EXPECT_EQ(prompts.messages.size(), 2);
}

// A filing folder that is a link to a folder elsewhere, or a file, stops the run before it
// touches anything: nothing is split, moved or applied, and the run says why. Once the filing
// folder can be made, the next run applies each notice once.
TEST_F(ReceiverInfo, AFilingFolderThatIsNoFolderOfItsOwnStopsTheRun)
{
    const QString outside = rootPath(QStringLiteral("muualla"));
    QDir().mkpath(outside);
    // Each case puts something else in the place of "luetut". The text is the part of the message
    // that tells what stands there.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        QString said;
        QStringList left;  // the files of the notice folder after a stopped run
    } cases[] = {
        {"link",
         [&](const QString& luetut) { ASSERT_TRUE(QFile::link(outside, luetut)); },
         "on linkki toiseen kansioon",
         {QStringLiteral("a.xml")}},
        {"file",
         [](const QString& luetut) { writeBytes(luetut, "muistiinpano\r\n"); },
         "on tiedosto eikä kansio",
         {QStringLiteral("a.xml"), QStringLiteral("luetut")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = companyOf({QStringLiteral("100")});
        put(QStringLiteral("a.xml"), notice({}));
        const QString luetut = folder + QStringLiteral("/luetut");
        c.make(luetut);
        // Two rounds show that a stopped run leaves nothing behind that would let the next one
        // through.
        for (int round = 1; round <= 2; ++round) {
            prompts.messages.clear();
            run();
            // a.xml stands there whole: it was not renamed, copied or split. The plain file in the
            // place of the folder is listed as well, the link to a folder is not.
            EXPECT_EQ(files(folder), c.left);
            ASSERT_EQ(prompts.messageTexts().size(), 1);
            EXPECT_TRUE(prompts.messageTexts()[0].contains(shownLower + QStringLiteral("luetut ") + c.said))
                << prompts.messageTexts()[0].toStdString();
            EXPECT_EQ(customers(a), QStringList{QStringLiteral("100||")});
        }
        // Nothing was filed through the link into the folder it points to.
        EXPECT_TRUE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

        // For the link this removes the link itself, and the folder it points to stays for the
        // next case.
        QFile::remove(luetut);
        prompts.messages.clear();
        run();
        EXPECT_EQ(customers(a), QStringList{QStringLiteral("100|FI2222+OKOYFIHH++|e-lasku")});
        EXPECT_TRUE(
            prompts.messageTexts().value(0).contains(QStringLiteral("Onnistuneesti käsiteltyjä 1 kpl.\nEi pulmia.")))
            << prompts.messageTexts().value(0).toStdString();
        EXPECT_TRUE(files(folder).isEmpty());
        // The next case builds the same company and the same notice folder, so both are taken away
        // first; the notice folder is made anew empty.
        QDir(folder).removeRecursively();
        QDir(rootPath(QStringLiteral("yhtio_a"))).removeRecursively();
        QDir().mkpath(folder);
    }
}

// Three runs of one test: cancelled in the folder window, finished without finding a notice, and
// cancelled at the choice of the printer.
TEST_F(ReceiverInfo, CancelledWindowsAndAnEmptyFolder)
{
    company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"), {QStringLiteral("100|Sata|||")});
    modal::answer<frmReceiverInfoKansio>([](frmReceiverInfoKansio& w) {
        w.txtKansio->setText(QStringLiteral("/ei/mikaan"));
        // The folder typed does not exist, but Cancel must leave it unchecked. The run ends with
        // gPeruttu set and without starting a log.
        QTest::mouseClick(namedControl<QPushButton>(w, "cmdPeruuta"), Qt::LeftButton);
    });
    finv_LueReceiverInfoQJ();
    EXPECT_TRUE(gPeruttu);
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("~finrepu.tmp"))));

    // A folder without notices: the log opens and closes, nothing is printed.
    put(QStringLiteral("muu.xml"), "<Finvoice>\r\n</Finvoice>\r\n");
    run(folder + u'/');
    EXPECT_EQ(log(), logStart + logEnd(0, 0));
    EXPECT_TRUE(printers.jobs.isEmpty());
    // With no problems the message names no log file, and accordingly no editor is started.
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on päättynyt.\n"
                                         "Onnistuneesti käsiteltyjä 0 kpl.\nEi pulmia. \n"
                                         "Käsitellyt ReceiverInfo-tiedostot siirretty luetut-kansioon.")});
    EXPECT_TRUE(launcher.started.isEmpty());
    // The filing folder is made when there is something to file, so a run without notices leaves
    // none.
    EXPECT_FALSE(QDir(folder + QStringLiteral("/luetut")).exists());

    // A cancelled printer choice: the parts stay, the log keeps its opening lines, nothing is said.
    prompts.messages.clear();
    put(QStringLiteral("a.xml"), notice({}));
    // The question comes after the splitting, so a.xml has already become a_1.xml when the run is
    // given up. The part stays in the folder, and the next run can take it.
    print::setPrinterQuestion([] { return false; });
    run();
    EXPECT_EQ(log(), logStart);
    EXPECT_EQ(files(folder), (QStringList{QStringLiteral("a_1.xml"), QStringLiteral("muu.xml")}));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(printers.jobs.isEmpty());
}

// An error in the middle of the run must not leave the program with the settings of another
// company or with an open print job.
TEST_F(ReceiverInfo, ProgramWideValuesComeBackAfterAnError)
{
    expectProblemReports();
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"), {});
    // Writes the settings anew with a register path where there is no file, so the error comes
    // when the search opens this company's register.
    writeBytes(rootPath(QStringLiteral("yhtio_a/perus.oma")), "NIMI = Yhtiö A Oy\r\nASIAKKAAT = " + rootPath(QStringLiteral("ei.mdb")).toLatin1() + "\r\n");
    put(QStringLiteral("a.xml"), notice({}));

    run();

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("finv_LueReceiverInfoQJ")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("9357")));
    // The name, the folder and the application name are all back to the values from before the
    // run.
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("Oma Oy"));
    EXPECT_EQ(gYrityksenHakemisto, home);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Ostoreskontra"));
    EXPECT_FALSE(print::current().printing());
    // The file had been split and its whole copies filed before the error, so the part is what
    // remains to be handled.
    EXPECT_EQ(files(folder), QStringList{QStringLiteral("a_1.xml")});
    EXPECT_EQ(files(filed(QStringLiteral("kokonaiset"))).size(), 2);
}

// A notice written in UTF-8 keeps its capital letters too, whatever the single-byte code page
// has at the second byte of each.
TEST_F(ReceiverInfo, ANoticeInUtf8IsStoredAsWritten)
{
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Sata|||")});
    Notice n;
    // The envelope still declares ISO-8859-15, so the declaration cannot be relied on here: the
    // bytes themselves have to show that the text is UTF-8.
    n.recipient = QStringLiteral("FIäöåÄÖÅ").toUtf8();
    put(QStringLiteral("a.xml"), notice(n));
    run();
    EXPECT_EQ(customers(a), QStringList{QStringLiteral("100|FIäöåÄÖÅ+OKOYFIHH++|e-lasku")});
}

// The run takes the files of the notice folder itself by their names as they stand: a name that
// reads as a path elsewhere is left alone, and so is what that path would name.
TEST_F(ReceiverInfo, ANameIsNeverReadAsAPath)
{
    const QString a = company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
                              {QStringLiteral("100|Sata|||")});
    // With this folder in place the name below would, read as a path, lead from the notice folder
    // to x, two steps up, and so to evil.xml beside the notice folder.
    QDir().mkpath(folder + QStringLiteral("/x"));
    const QString outside = rootPath(QStringLiteral("evil.xml"));
    writeBytes(outside, notice({}));
    put(QStringLiteral("x\\..\\..\\evil.xml"), "ei ilmoitus\r\n");
    run();
    // The outside file holds a proper notice for customer 100. Had it been read, the row would
    // have changed; had it been split, the file would be gone.
    EXPECT_EQ(readBytes(outside), notice({}));
    EXPECT_EQ(customers(a), QStringList{QStringLiteral("100||")});
    EXPECT_EQ(files(folder), QStringList{QStringLiteral("x\\..\\..\\evil.xml")});
}

// A named pipe where a notice file should be is refused at once, as a file that cannot be read.
TEST_F(ReceiverInfo, APipeIsNotWaitedOn)
{
    expectProblemReports();
    const QString pipe = folder + QStringLiteral("/putki.xml");
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The question whether this is a notice is answered with no and one report, whereas the line
    // reader called below lets the error through to its caller.
    EXPECT_FALSE(finv_OnkoVastaanottoilmoitus(pipe));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("8340")));
    expectVbError(75, [&] { receiverinfo::tekstinRivit(pipe); }, "tekstinRivit");
}

// The log path is taken by a link that leads out of the folder, then by a pipe. The run may end as
// it will, but it must not write through either.
TEST_F(ReceiverInfo, ALinkOrPipeInTheLogsPlaceTakesNothing)
{
    expectProblemReports();
    put(QStringLiteral("muu.xml"), "<Finvoice>\r\n</Finvoice>\r\n");
    QTemporaryDir outside;
    for (const Hostile kind : {Hostile::LinkOut, Hostile::Pipe}) {
        // Clears the path before the next kind is put there; the previous round has left its own
        // entry in the log's place.
        QFile::remove(rootPath(QStringLiteral("~finrepu.tmp")));
        const HostileTarget neighbour(kind, rootPath(QStringLiteral("~finrepu.tmp")),
                                      outside.filePath(QStringLiteral("oma.txt")));
        run();
        EXPECT_TRUE(neighbour.untouched()) << nameOf(kind);
    }
}

TEST_F(ReceiverInfo, FolderWindow)
{
    frmReceiverInfoKansio window;
    window.txtKansio->setText(QStringLiteral("c:\\aineisto\\vastaanottoilmoitukset\\"));
    window.show();
    window.grab().save(rootPath(QStringLiteral("kansio.png")));
    // Saves a second picture for looking at when the variable names a folder. The test does not
    // depend on it.
    if (const QString kuva = qEnvironmentVariable("DORMANT_PDF_KUVA"); !kuva.isEmpty())
        window.grab().save(kuva + QStringLiteral("/receiverinfo_kansio.png"));
    EXPECT_TRUE(namedControl<QLineEdit>(window, "txtKansio"));
    // As the default button, OK also answers to Enter.
    EXPECT_TRUE(namedControl<QPushButton>(window, "cmdOK")->isDefault());
}

// The report on a real page; DORMANT_PDF_KUVA names a folder for a PNG of it to look at.
TEST_F(ReceiverInfo, ReportOnAPdfPage)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    company(QStringLiteral("yhtio_a"), QStringLiteral("Yhtiö A Oy"), QStringLiteral("FI1111"),
            {QStringLiteral("100|Asiakas Sata Pitkänimi Oy|||"), QStringLiteral("200|Kaksisataa||FI2222+OKOYFIHH++|")});
    Notice remove;
    remove.customer = "200";
    remove.action = "DELETE";
    put(QStringLiteral("a.xml"), notice({}) + notice(remove));
    // From here on the run prints to a PDF file and not to the recorded pages, so the result is
    // read back from the file.
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    // The name is given without an extension, and the file is expected under raportti.pdf.
    prompts.answerFile(rootPath(QStringLiteral("raportti")));

    run();

    const QString pdf = rootPath(QStringLiteral("raportti.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    // The last argument "-" sends the text to standard output, and -layout keeps the columns of
    // one line together, so that a name and its address follow each other.
    text.start(pdfToText, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // The layout option pads columns with blanks. Joined to single ones, the six blanks between
    // address and method on the page become one in the expected text.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Laskuttaja Yhtiö A Oy")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Uusi valtuutus:")));
    EXPECT_TRUE(printed.contains(QStringLiteral("FI2222+OKOYFIHH++ e-lasku")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Kaksisataa FI2222+OKOYFIHH++"))) << printed.toStdString();
    if (const QString kuva = qEnvironmentVariable("DORMANT_PDF_KUVA"); !kuva.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, kuva + QStringLiteral("/receiverinfo")});
}

}  // namespace
