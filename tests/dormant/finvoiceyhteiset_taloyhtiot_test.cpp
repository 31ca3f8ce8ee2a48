/*
 * Runs finv_LueReceiverInfoQE on receiver notices written to disk, against small housing companies
 * whose period databases are created for the test. The fixture writes the company folders, a test
 * adds notice files, and run() answers the folder window and the queued period windows while
 * recording what they showed. The lookups and the period window are also tested alone, because the
 * run chains them: the reference in a notice picks the company, then the user picks the period.
 * Company name, company folder and application name are process-wide state which the run changes
 * and has to restore.
 */
#include "support/captions.h"
#include "support/modal.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "dormant/finvoiceyhteiset.h"
#include "dormant/finvoiceyhteiset_taloyhtiot.h"
#include "dormant/frmreceiverinfokansio.h"
#include "dormant/frmseurantajakso.h"
#include "dormant/receiverinfo_fixture.h"
#include "platform/jet/database.h"
#include "platform/os/codepage.h"
#include "platform/os/process.h"
#include "platform/print/printers.h"
#include "platform/vb/datetime.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace dormant;

namespace {

// Written without blanks. The notices and Aalto's settings hold the same address in groups of
// four, so a comparison that kept the blanks would lose those matches.
const QString billerAddress = QStringLiteral("FI2112345600000785");

// A follow-up period database of the housing-management program with the tables the run reads.
struct Period {
    QStringList invoiceRows;  // Laskurivit.Viitenumero
    QList<QPair<QString, QVariant>> references;  // Viitenumerot: Viitenumero, maksaja
    QList<QStringList> payers;  // Maksajat: ID, nimi, verkkolaskuosoite, Suoraveloitus, eLaskuVaiSuoramaksu
};

// Creates the database and fills it through bound parameters, so a null QVariant in references
// becomes a row without a payer. A payer is read by position: it needs five strings in column
// order, the first of them a number.
void writePeriod(const QString& path, const Period& period)
{
    jet::Database db = jet::Database::create(path, {.finnishCollation = false});
    db.execute(QStringLiteral("CREATE TABLE Laskurivit (Viitenumero TEXT(30), Summa DOUBLE)"));
    db.execute(QStringLiteral("CREATE TABLE Viitenumerot (Viitenumero TEXT(30), maksaja LONG)"));
    db.execute(QStringLiteral("CREATE TABLE Maksajat (ID LONG, nimi TEXT(50), verkkolaskuosoite TEXT(80), "
                              "Suoraveloitus TEXT(80), eLaskuVaiSuoramaksu TEXT(20))"));
    // Summa is 10 on every row, because the tests tell invoice rows apart by their reference only.
    for (const QString& reference : period.invoiceRows)
        db.execute(QStringLiteral("INSERT INTO Laskurivit VALUES (?, 10)"), {reference});
    for (const auto& [reference, payer] : period.references)
        db.execute(QStringLiteral("INSERT INTO Viitenumerot VALUES (?, ?)"), {reference, payer});
    for (const QStringList& payer : period.payers)
        db.execute(QStringLiteral("INSERT INTO Maksajat VALUES (?, ?, ?, ?, ?)"),
                   {payer[0].toInt(), payer[1], payer[2], payer[3], payer[4]});
}

// Housing companies under the data root: Aalto and beta share the biller address (Aalto's
// written with blanks), Markka keeps marks, Oma has no own address; each has two periods.
class Taloyhtiot : public ReceiverInfoRun {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since everything below is written under the root it
        // prepares.
        ReceiverInfoRun::SetUp();
        gQYProjekti = QStringLiteral("QE");
        notices = rootPath(QStringLiteral("ilmoitukset"));
        QDir().mkpath(notices);
        // This address differs from the one the notices carry, FI334444+OKOYFIHH++, so a DELETE
        // for payer 3 is reported as a mismatch and leaves the row as it is.
        const QStringList third{QStringLiteral("3"), QStringLiteral("Maksaja Kolme"), QStringLiteral("FI99+BANK++"),
                                QString(""), QStringLiteral("e-lasku")};
        // QString("") is empty but not null and gives 2023.qek an invoice row with an empty
        // reference, through which a notice without a valid reference still leads to Aalto. In
        // 2024.QEK reference 777 points to payer 9, who is not in Maksajat, 555 to payer 3, who
        // is, and 321 to no payer, so the three take different paths.
        company(QStringLiteral("Aalto"), QStringLiteral("As Oy Aalto"), QStringLiteral("FI21 1234 5600 0007 85"), {},
                {{QStringLiteral("2023.qek"), {{QStringLiteral("555"), QString("")}, {}, {}}},
                 {QStringLiteral("2024.QEK"), {{}, {{QStringLiteral("777"), 9}, {QStringLiteral("555"), 3}, {QStringLiteral("321"), QVariant()}}, {third}}}});
        // Payer 1 starts with a direct debit mark and no invoice address, so one ADD has to fill
        // the address, clear DD-1 and change the payment kind.
        const QStringList first{QStringLiteral("1"), QStringLiteral("Maksaja Yksi"), QString(""), QStringLiteral("DD-1"),
                                QStringLiteral("suoramaksu")};
        const QStringList second{QStringLiteral("2"), QStringLiteral("Maksaja Kaksi"), QStringLiteral("FI11+X++"),
                                 QStringLiteral("DD-2"), QStringLiteral("e-lasku")};
        // Reference 12345672 is a plain invoice row in a.qek, but in B.qek it is written RF85 1234
        // 5672. A notice for 12345672 must still reach payer 2 there, so the RF prefix, its check
        // digits and the blanks may not prevent the match. The period a.qek has a payer but no
        // references, which is a problem case of its own.
        company(QStringLiteral("beta"), QStringLiteral("As Oy Beta"), billerAddress, {},
                {{QStringLiteral("a.qek"), {{QStringLiteral("999"), QStringLiteral("12345672")}, {}, {first}}},
                 {QStringLiteral("B.qek"),
                  {{}, {{QStringLiteral("123"), 1}, {QStringLiteral("RF85 1234 5672"), 2}}, {first, second}}}});
        // Markka and Oma both use reference 888. Markka has the right address and Oma has none, so
        // a hit on 888 would show that one of them had wrongly become a candidate.
        company(QStringLiteral("Markka"), QStringLiteral("As Oy Markka"), billerAddress, QStringLiteral("mk"),
                {{QStringLiteral("m.qek"), {{QStringLiteral("888")}, {}, {}}}});
        company(QStringLiteral("Oma"), QStringLiteral("As Oy Oma"), QString(), {},
                {{QStringLiteral("o.qek"), {{QStringLiteral("888")}, {}, {}}}});
    }
    // Writes the two settings files the company is recognised by, then one database for each named
    // period. Files are written through rootPath with forward slashes, while the returned folder
    // has the backslash form that the code under test uses in its own paths.
    QString company(const QString& folder, const QString& name, const QString& ownAddress, const QString& currency,
                    const QList<QPair<QString, Period>>& periods)
    {
        const QString path = rootPath(folder) + u'/';
        QDir().mkpath(path);
        writeBytes(path + QStringLiteral("perus.oma"),
                   ("cboRy = " + (currency.isEmpty() ? QStringLiteral("€") : currency) + "\r\ntxtYhtionNimi = " + name
                    + "\r\n")
                       .toLatin1());
        writeBytes(path + QStringLiteral("finvlask.oma"), ("txtInvoiceSenderAddress = " + ownAddress + "\r\n").toLatin1());
        for (const auto& [file, period] : periods) writePeriod(path + file, period);
        return gJuurenPolku + folder + u'\\';
    }
    // The form in which the run reports a company folder, with a closing backslash; expected
    // values are built with this and not with rootPath.
    QString folder(const QString& name) const { return gJuurenPolku + name + u'\\'; }
    QString period(const QString& company, const QString& file) const { return rootPath(company + u'/' + file); }
    // Rows come back as text with the columns joined by a bar, so an emptied Suoraveloitus shows
    // as two bars in a row.
    static QStringList payers(const QString& db)
    {
        return databaseRows(db, QStringLiteral("SELECT * FROM Maksajat"));
    }

    // The run with the notice folder typed in the folder window; each period window in turn is
    // answered by the next step: the name of the period to choose, "" to close the window
    // without a choice, or "Poistu" for cmdPeruuta.
    void run(const QStringList& periods)
    {
        // The answers are set up before the run starts, because finv_LueReceiverInfoQE returns
        // only when its windows are done. The first period answer is likewise queued before OK is
        // clicked, so it is waiting when the first period window opens.
        modal::answer<frmReceiverInfoKansio>([this, periods](frmReceiverInfoKansio& w) {
            w.txtKansio->setText(notices);
            answerPeriods(periods);
            QTest::mouseClick(namedControl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        finv_LueReceiverInfoQE();
    }
    // Handles one window and queues itself again with the remaining steps, so the windows are
    // answered strictly in list order. An empty list queues nothing, which suits a run that should
    // open no period window.
    void answerPeriods(QStringList periods)
    {
        if (periods.isEmpty()) return;
        modal::answerWhenShown<frmSeurantajakso>([this, periods](frmSeurantajakso& w) mutable {
            // The state is copied before the window is answered, because the choice changes
            // valittuKanta and the run later changes the global names again.
            shownIn << WindowState{w.windowTitle(), w.cmdPeruuta()->text(), w.valtuutustila, w.valittuKanta,
                                   gYrityksenNimi, QCoreApplication::applicationName(), gYrityksenHakemisto};
            // The captions are checked and the picture taken once per test, on the first window.
            if (shownIn.size() == 1) {
                expectCaptionsShownWhole(&w);
                w.grab().save(rootPath(QStringLiteral("seurantajakso.png")));
                if (const QString kuva = qEnvironmentVariable("DORMANT_PDF_KUVA"); !kuva.isEmpty())
                    w.grab().save(kuva + QStringLiteral("/seurantajakso.png"));
            }
            const QString step = periods.takeFirst();
            // The next answer is queued before this window is answered, since closing this one
            // lets the run go on to the next window.
            answerPeriods(periods);
            auto* list = namedControl<QListWidget>(w, "lstSeurantajaksot");
            if (step == u"Poistu") {
                QTest::mouseClick(w.cmdPeruuta(), Qt::LeftButton);
            } else if (!step.isEmpty()) {
                const QList<QListWidgetItem*> items = list->findItems(step, Qt::MatchExactly);
                // ASSERT_EQ leaves only this lambda, not the test. The window then gets no choice,
                // and the failure is still recorded.
                ASSERT_EQ(items.size(), 1) << step.toStdString();
                list->setCurrentItem(items[0]);
                QTest::mouseClick(namedControl<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            }
        });
    }
    void put(const QString& name, const QByteArray& bytes) { writeBytes(notices + u'/' + name, bytes); }
    // The folder name carries the same moment as the closing line of the log, so these paths hold
    // only while the test clock stands at that time.
    QString filed(const QString& sub) const { return notices + QStringLiteral("/luetut/2024-05-17_134501/") + sub; }
    // Splits on CRLF only. A message with a bare line feed inside, such as the one for a missing
    // company, therefore stays one entry.
    QStringList logLines(const QString& start) const
    {
        QStringList lines;
        for (const QString& line : logText().split(QStringLiteral("\r\n")))
            if (line.startsWith(start)) lines << line.mid(start.size());
        return lines;
    }

    // What a period window and the globals held at the moment the window was shown; mode is
    // valtuutustila and chosen is valittuKanta before any choice.
    struct WindowState {
        QString caption, cancelCaption;
        bool mode;
        QString chosen, companyName, title, companyFolder;
    };
    QList<WindowState> shownIn;
    QString notices;
};

// The elements of one notice.
struct Notice {
    QByteArray action = "ADD";
    QList<QPair<QByteArray, QByteArray>> identifiers;  // SellerInvoiceIdentifier: type ("" untyped), value
    // The blanks are deliberate input: this must match billerAddress, and the recipient below must
    // end up as FI334444 in the payer's address.
    QByteArray biller = "FI21 1234 5600 0007 85";
    QByteArray recipient = "FI33 4444";
    QByteArray intermediator = "OKOYFIHH";
    // With 00 the payer becomes e-lasku, with 01 suoramaksu.
    QByteArray service = "00";
};

QByteArray notice(const Notice& n)
{
    QByteArray identifiers;
    for (const auto& [type, value] : n.identifiers)
        identifiers += (type.isEmpty() ? QByteArray("<SellerInvoiceIdentifier>")
                                       : "<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"" + type + "\">")
                     + value + "</SellerInvoiceIdentifier>\r\n";
    return "<SOAP-ENV:Envelope>\r\n<eb:MessageId>20240517/1</eb:MessageId>\r\n</SOAP-ENV:Envelope>\r\n"
           "<FinvoiceReceiverInfo Version=\"1.0\">\r\n<MessageDetails>\r\n<MessageTypeCode>RECEIVERINFO</MessageTypeCode>\r\n"
           "<MessageActionCode>" + n.action + "</MessageActionCode>\r\n</MessageDetails>\r\n"
           "<SellerInvoiceDetails>\r\n<InvoiceSenderAddress>" + n.biller + "</InvoiceSenderAddress>\r\n"
           "</SellerInvoiceDetails>\r\n<BuyerPartyDetails>\r\n<BuyerOrganisationName>Asukas</BuyerOrganisationName>\r\n"
         + identifiers + "<InvoiceRecipientAddress>" + n.recipient + "</InvoiceRecipientAddress>\r\n"
           "<InvoiceRecipientIntermediatorAddress>" + n.intermediator + "</InvoiceRecipientIntermediatorAddress>\r\n"
           "<BuyerServiceCode>" + n.service + "</BuyerServiceCode>\r\n</BuyerPartyDetails>\r\n</FinvoiceReceiverInfo>\r\n";
}

// Without a type the identifier element gets no type attribute, which is a different case from
// type 01.
Notice withReference(const QByteArray& action, const QByteArray& reference, const QByteArray& type = {})
{
    Notice n;
    n.action = action;
    n.identifiers = {{type, reference}};
    return n;
}

// Gives viite() the identifiers as separate lines between the opening and closing tags, so a case
// can set their order.
QStringList noticeLines(const QStringList& identifiers)
{
    QStringList lines{QStringLiteral("<FinvoiceReceiverInfo Version=\"1.0\">")};
    for (const QString& identifier : identifiers) lines << identifier;
    lines << QStringLiteral("</FinvoiceReceiverInfo>");
    return lines;
}

// Blanks and leading zeros are dropped, and a later valid identifier replaces an earlier one. An
// identifier that is not valid is passed over and does not erase what was found before it.
TEST_F(Taloyhtiot, TheLastValidReferenceCounts)
{
    const QString untyped = QStringLiteral("<SellerInvoiceIdentifier>%1</SellerInvoiceIdentifier>");
    const QString typed01 =
        QStringLiteral("<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"01\">%1</SellerInvoiceIdentifier>");
    const QString typed02 =
        QStringLiteral("<SellerInvoiceIdentifier SellerInvoiceIdentifierType=\"02\">%1</SellerInvoiceIdentifier>");
    // With 111 followed by an RF reference the answer stays 111, while 111 followed by 222 gives
    // 222. Type 02 and a value with a hyphen do not count, and the element name matches in lower
    // case too.
    const struct {
        QStringList lines;
        const char* reference;
    } cases[] = {
        {{untyped.arg(QStringLiteral("1234 5672"))}, "12345672"},
        {{typed01.arg(QStringLiteral("000123"))}, "123"},
        {{untyped.arg(QStringLiteral("111")), typed01.arg(QStringLiteral("222"))}, "222"},
        {{untyped.arg(QStringLiteral("111")), untyped.arg(QStringLiteral("RF18 5390 0754 7034"))}, "111"},
        {{untyped.arg(QStringLiteral("RF18 5390 0754 7034")), typed01.arg(QStringLiteral("123-45"))}, ""},
        {{typed02.arg(QStringLiteral("333"))}, ""},
        {{QStringLiteral("<sellerinvoiceidentifier>444</sellerinvoiceidentifier>")}, "444"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taloyhtiot::viite(noticeLines(c.lines)), QString::fromLatin1(c.reference)) << c.lines.join(u' ').toStdString();
}

TEST_F(Taloyhtiot, TheCompanyIsTheFirstCandidateWhosePeriodUsesTheReference)
{
    // The blank sits in a different place here than in Aalto's settings, so both sides have to be
    // compared without blanks. Markka has the same address but is left out because of its
    // currency.
    const QStringList candidates = taloyhtiot::ehdokkaat(QStringLiteral("FI21 12345600000785"));
    EXPECT_EQ(candidates, (QStringList{folder(QStringLiteral("Aalto")), folder(QStringLiteral("beta"))}));
    // Looking for candidates has a side effect: the last company that matched stays in the global
    // name and the application title.
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("As Oy Beta"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("KELVIO ISÄNNÖINTI - As Oy Beta"));
    EXPECT_TRUE(taloyhtiot::ehdokkaat(QStringLiteral("FI9999")).isEmpty());

    // A reference must match whole, so 55 does not find 555, and a quote mark in it is ordinary
    // text that matches no row. Reference 777 also shows that a period with the extension in
    // capitals is read.
    const struct {
        const char* reference;
        const char* company;  // empty: not found
    } cases[] = {
        {"555", "Aalto"},  // invoice rows of the first period
        {"777", "Aalto"},  // references of the second period, written in capitals
        {"123", "beta"},
        {"999", "beta"},
        {"888", ""},  // only the mark company and the one without an address use it
        {"55", ""},
        {"555' OR '1'='1", ""},
    };
    // An empty optional and an empty expected company both turn into an empty string, so one
    // comparison serves hits and misses.
    for (const auto& c : cases) {
        const std::optional<QString> found = taloyhtiot::viitteenTaloyhtio(candidates, QString::fromLatin1(c.reference));
        EXPECT_EQ(found.value_or(QString()), *c.company ? folder(QString::fromLatin1(c.company)) : QString()) << c.reference;
    }
    // A notice without a valid reference finds a company through an invoice row without one.
    EXPECT_EQ(taloyhtiot::viitteenTaloyhtio(candidates, QString()), folder(QStringLiteral("Aalto")));
    EXPECT_EQ(taloyhtiot::eiLoydy(billerAddress, QStringLiteral("55")),
              QStringLiteral("Ei löydy taloyhtiötä, jonka Finvoice-laskuttajatietojen lähetysosoite on sama kuin "
                             "vastaanottoilmoitustiedostossa (FinvoiceReceiverInfo) oleva FI2112345600000785\n"
                             "ja jossa olisi käytössä viitenumero 55"));
}

// Choosing, closing and leaving by cmdPeruuta are three different outcomes. The value -1 means no
// period was chosen, and gPeruttu alone separates leaving the run from merely closing the window.
TEST_F(Taloyhtiot, ThePeriodWindowListsThePeriodsOfTheCompany)
{
    const struct {
        const char* how;
        const char* chosen;
        bool cancelled;
    } cases[] = {{"choose", "2024.QEK", false}, {"close", "-1", false}, {"cmdPeruuta", "-1", true}};
    for (const auto& c : cases) {
        frmSeurantajakso window(folder(QStringLiteral("Aalto")));
        // The handler is set before exec(), which blocks until the window closes. In the close
        // case it does nothing, so the window ends without a choice.
        modal::answer<frmSeurantajakso>([&](frmSeurantajakso& shown) {
            auto* list = shown.findChild<QListWidget*>(QStringLiteral("lstSeurantajaksot"));
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("2023.qek"));
            EXPECT_EQ(shown.findChild<QLabel*>(QStringLiteral("lblTaloyhtio"))->text(), QStringLiteral("Taloyhtiö As Oy Aalto"));
            const QString how = QString::fromLatin1(c.how);
            if (how == u"choose") {
                // OK stays disabled until a row is selected, so it cannot be accepted with nothing
                // chosen.
                EXPECT_FALSE(shown.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
                list->setCurrentRow(1);
                shown.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            } else if (how == u"cmdPeruuta") {
                shown.cmdPeruuta()->click();
            }
        });
        window.exec();
        const QString chosen = QString::fromLatin1(c.chosen);
        EXPECT_EQ(window.valittuKanta, chosen == u"-1" ? chosen : folder(QStringLiteral("Aalto")) + chosen) << c.how;
        // The cancelled case stands last in the table, as this loop does not reset gPeruttu
        // between rounds.
        EXPECT_EQ(gPeruttu, c.cancelled) << c.how;
    }
}

// Ten notices cover the outcomes in one run: two are stored, seven end as problems and one is
// skipped. Nine of them open a period window, because the notice with an unknown biller never gets
// as far as a period.
TEST_F(Taloyhtiot, NoticesReachThePayersOfTheChosenPeriod)
{
    Notice add = withReference("ADD", "000123", "01");
    // The RF identifier comes first and is passed over, so the notice still counts as reference
    // 123.
    add.identifiers.prepend({QByteArray(), "RF18 5390 0754 7034"});
    Notice change = withReference("CHANGE", "1234 5672");
    change.service = "01";
    // A hyphen makes the reference invalid, so this notice reaches Aalto through the invoice row
    // with the empty reference.
    Notice noReference = withReference("ADD", "12-34");
    Notice stranger = withReference("ADD", "555");
    stranger.biller = "FI99";
    // The order here fixes both the part numbers and the order of the period answers below. The
    // seventh notice, from the stranger, takes no answer.
    put(QStringLiteral("ilmo.xml"),
        notice(add) + notice(change) + notice(withReference("DELETE", "555")) + notice(noReference)
            + notice(withReference("ADD", "777")) + notice(withReference("ADD", "999")) + notice(stranger)
            + notice(withReference("ADD", "123")) + notice(withReference("ADD", "555")));
    put(QStringLiteral("toinen.xml"), notice(withReference("ADD", "321")));

    // Answers for parts 1 to 6, then 8 and 9, and last for toinen.xml. The empty sixth answer
    // closes the window for reference 999.
    run({"B.qek", "B.qek", "2024.QEK", "2024.QEK", "2024.QEK", "", "a.qek", "2023.qek", "2024.QEK"});

    const QString b = period(QStringLiteral("beta"), QStringLiteral("B.qek"));
    // Payer 1 was updated by the ADD with service 00 and payer 2 by the CHANGE with service 01.
    // Both lost their direct debit mark.
    EXPECT_EQ(payers(b), (QStringList{"1|Maksaja Yksi|FI334444+OKOYFIHH++||e-lasku",
                                      "2|Maksaja Kaksi|FI334444+OKOYFIHH++||suoramaksu"}));
    // The DELETE named another address than the one stored, so payer 3 is unchanged.
    EXPECT_EQ(payers(period(QStringLiteral("Aalto"), QStringLiteral("2024.QEK"))),
              QStringList{"3|Maksaja Kolme|FI99+BANK++||e-lasku"});
    // The problems come in notice order. Part 8 chose a.qek, which has a payer but no references;
    // part 9 chose 2023.qek, which has neither, and is reported for its payers.
    EXPECT_EQ(logLines(QStringLiteral("Pulma: ")),
              (QStringList{"Tiedostossa on maksajalla Maksaja Kolme irtisanominen verkkolaskusoitteesta "
                           "FI334444+OKOYFIHH++, mutta Kelviossa verkkolaskuosoitteena on FI99+BANK++",
                           "Viite on tyhjä. Uusi valtuutus. IBAN FI334444, BIC OKOYFIHH", "Maksajaa 9 ei löydy",
                           "Ei löydy taloyhtiötä, jonka Finvoice-laskuttajatietojen lähetysosoite on sama kuin "
                           "vastaanottoilmoitustiedostossa (FinvoiceReceiverInfo) oleva FI99\nja jossa olisi käytössä "
                           "viitenumero ",
                           "Taloyhtiön seurantajaksossa ei yhtään viitenumeroa",
                           "Taloyhtiön seurantajaksossa ei yhtään maksajaa",
                           "Maksajaa  ei löydy"}));  // a reference row without a payer
    EXPECT_EQ(logLines(QStringLiteral("Tilanne: ")).value(1), QStringLiteral("Jätettiin ilmoitus huomiotta"));
    EXPECT_EQ(logLines(QStringLiteral("Tilanne: ")).value(4), QStringLiteral("Jätettiin seurantajakso käsittelemättä"));
    EXPECT_EQ(logLines(QStringLiteral("Taloyhtiö: ")).value(0), QStringLiteral("As Oy Beta"));
    EXPECT_EQ(logLines(QStringLiteral("Työhakemisto: ")).value(0), folder(QStringLiteral("Aalto")));

    // The part file whose period window was closed without a choice waits for the next run.
    EXPECT_EQ(files(notices), QStringList{"ilmo_6.xml"});
    EXPECT_EQ(files(filed(QStringLiteral("osaset"))),
              (QStringList{"ilmo_1.xml", "ilmo_2.xml", "ilmo_3.xml", "ilmo_4.xml", "ilmo_5.xml", "ilmo_8.xml", "ilmo_9.xml",
                           "toinen_1.xml"}));
    // A notice whose company is not found is filed apart from the handled parts, although it
    // counts as a problem like the others.
    EXPECT_EQ(files(filed(QStringLiteral("yhtiöeilöydy"))), QStringList{"ilmo_7.xml"});
    EXPECT_EQ(prompts.messageTexts().value(0).section(u'\n', 0, 2),
              QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on päättynyt.\n"
                             "Onnistuneesti käsiteltyjä 2 kpl.\nPulmia 7 kpl."));

    // Both companies of the address were matched: the later one names the run, the one whose
    // period holds the reference gives the periods to choose from.
    ASSERT_EQ(shownIn.size(), 9);
    for (const WindowState& shown : shownIn) {
        EXPECT_EQ(shown.caption, QStringLiteral("Mihin seurantajaksoon valtuutus kohdistetaan?"));
        EXPECT_EQ(shown.cancelCaption, QStringLiteral("&Poistu"));
        EXPECT_TRUE(shown.mode);
        // The window opens with no choice made, even when the same period was chosen for the
        // notice before.
        EXPECT_EQ(shown.chosen, QStringLiteral("-1"));
        EXPECT_EQ(shown.companyName, QStringLiteral("As Oy Beta"));
        EXPECT_EQ(shown.title, QStringLiteral("KELVIO ISÄNNÖINTI - As Oy Beta"));
    }
    EXPECT_EQ(shownIn[0].companyFolder, folder(QStringLiteral("beta")));
    EXPECT_EQ(shownIn[2].companyFolder, folder(QStringLiteral("Aalto")));
    // After the run the globals are back to the values of the user's own company, whichever
    // housing company was handled last.
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("Oma Oy"));
    EXPECT_EQ(gYrityksenHakemisto, home);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Ostoreskontra"));
}

// Leaving by cmdPeruuta ends the whole run, unlike closing the window, which skips one notice.
// What was already stored for the first notice stays.
TEST_F(Taloyhtiot, LeavingThePeriodWindowInterruptsTheRun)
{
    put(QStringLiteral("ilmo.xml"), notice(withReference("ADD", "123")) + notice(withReference("CHANGE", "123")));

    run({"B.qek", "Poistu"});

    EXPECT_EQ(payers(period(QStringLiteral("beta"), QStringLiteral("B.qek"))).value(0),
              QStringLiteral("1|Maksaja Yksi|FI334444+OKOYFIHH++||e-lasku"));
    EXPECT_EQ(files(filed(QStringLiteral("osaset"))), QStringList{"ilmo_1.xml"});
    // The file was split before the windows opened, so the unhandled notice stays behind as its
    // own part and not as ilmo.xml.
    EXPECT_EQ(files(notices), QStringList{"ilmo_2.xml"});
    EXPECT_TRUE(logText().endsWith(QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely keskeytetty\r\n"
                                                  "Käsittely päättynyt 17.5.2024 13:45:01\r\n"
                                                  "Onnistuneesti käsiteltyjä 1 kpl\r\nVirheitä 0 kpl\r\n")
                                   + QString(69, u'-') + QStringLiteral("\r\n")));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{"Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on keskeytetty.\n"
                          "Onnistuneesti käsiteltyjä 1 kpl.\nEi pulmia. \n"
                          "Käsitellyt ReceiverInfo-tiedostot siirretty luetut-kansion alle"});
    // The print job is ended properly and not left open, though the run was interrupted.
    EXPECT_EQ(printers.lastJob().end, print::RecordedJob::Ended);
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Ostoreskontra"));
}

// The broken file lies in beta, where reference 123 is looked for after Aalto has no match. The
// failure comes during that search, before a period window opens, so the run needs no answers.
TEST_F(Taloyhtiot, APeriodThatCannotBeOpenedEndsTheRun)
{
    expectProblemReports();
    writeBytes(rootPath(QStringLiteral("beta/0rikki.qek")), "ei tietokanta\r\n");
    put(QStringLiteral("ilmo.xml"), notice(withReference("ADD", "123")));

    run({});

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("finv_LueReceiverInfoQE")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("356")));
    // The only notice had been split off as a part but not yet handled, so it stays in the notice
    // folder.
    EXPECT_EQ(files(notices), QStringList{"ilmo_1.xml"});
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("Oma Oy"));
}

// Checks the report twice: first as recorded page texts with their positions, then as a real PDF
// whose text is read back.
TEST_F(Taloyhtiot, ReportShowsThePeriodAndTheHousingCompany)
{
    put(QStringLiteral("ilmo.xml"), notice(withReference("ADD", "123")) + notice(withReference("DELETE", "555")));
    run({"B.qek", "2024.QEK"});

    const print::RecordedPage& page = printers.lastJob().pages.value(0);
    const auto database = page.findText(QStringLiteral("Seurantajakson tietokanta ")
                                        + folder(QStringLiteral("beta")) + QStringLiteral("B.qek"));
    // The heading names the company that owns the chosen period, so the same page shows Beta for
    // the first notice and Aalto for the second.
    const auto company = page.findText(QStringLiteral("Taloyhtiö As Oy Beta"));
    ASSERT_TRUE(database && company);
    EXPECT_DOUBLE_EQ(database->x, 1);
    EXPECT_GT(company->y, database->y);
    EXPECT_TRUE(page.findText(QStringLiteral("Taloyhtiö As Oy Aalto")));
    EXPECT_TRUE(page.findText(QStringLiteral("FI334444+OKOYFIHH++      e-lasku")));

    // The same report on a PDF page; DORMANT_PDF_KUVA names a folder for a PNG of it to look at.
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The recorded page has been checked by now; without the tool only the PDF half is left out.
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    // The first run moved its parts away, so the second run finds this one notice and needs one
    // answer.
    put(QStringLiteral("toinen.xml"), notice(withReference("CHANGE", "123")));
    // Replaces the recording print system, then makes the PDF printer the answer to the printer
    // question. Both must be in place before the run starts printing.
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    // The answer has no extension; the report is expected under the same name with .pdf added.
    prompts.answerFile(rootPath(QStringLiteral("raportti")));
    run({"B.qek"});
    const QString pdf = rootPath(QStringLiteral("raportti.pdf"));
    QProcess text;
    text.start(pdfToText, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // simplified() turns runs of blanks and line breaks into single blanks, so the column layout
    // does not affect the text searches below.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Seurantajakson tietokanta ") + folder(QStringLiteral("beta"))))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Taloyhtiö As Oy Beta")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Valtuutuksen muutos:")));
    if (const QString kuva = qEnvironmentVariable("DORMANT_PDF_KUVA"); !kuva.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                      pdf, kuva + QStringLiteral("/taloyhtiot")});
}

}  // namespace
