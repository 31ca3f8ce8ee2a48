/*
 * Checks how a payment file is handed to an external multi-bank program, and how material is
 * fetched through it, with a fake peer standing in for the program. The first tests call the
 * helper functions on small files: bank choice, business id, folders and the timed wait. The later
 * ones share a fixture that installs the peer, saves its location and writes a payments file. Such
 * a test queues its answer to the modal dialog first, because the send or fetch call blocks until
 * the dialog closes and the wait ends. It then compares the returned path, the peer's recorded
 * arguments, the prompts shown and the global flags.
 */
#include "payments/monipankkiyhteys.h"

#include "payments/frmmonipankinodotusviesti.h"
#include "payments/frmmonipankkinoutoyksiyritys.h"
#include "payments/monipankki_fixture.h"
#include "platform/os/environment.h"
#include "platform/vb/numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace monipankki;

// The bank depends on both the code and the day, and the third argument is what comes back when
// the code says nothing, as for 715 and the empty code. Code 350 differs from these: it yields an
// empty string, not the earlier value.
TEST(Monipankkiyhteys, BankCodeNamesTheBankOfTheDay)
{
    // The last two days are adjacent, so they pin the day of the switch: 471 still gives its old
    // bank on 6.2.2015 and a new one on 7.2.2015. Code 400 has already moved by the middle day,
    // while 405 and 497 keep their bank on both sides of the switch.
    const QDate ennen(2014, 11, 1), valissa(2015, 2, 6), jalkeen(2015, 2, 7);
    const struct {
        const char* koodi;
        QDate paiva;
        QString pankki;
    } tapaukset[] = {
        {"123", jalkeen, QStringLiteral("Nordea")},
        {"200", jalkeen, QStringLiteral("Nordea")},
        {"313", jalkeen, QStringLiteral("Handelsbanken")},
        {"331", jalkeen, QStringLiteral("Skandinaviska Enskilda Banken")},
        {"340", jalkeen, QStringLiteral("DanskeBank")},
        {"360", jalkeen, QStringLiteral("S-Pankki")},
        {"391", jalkeen, QStringLiteral("S-Pankki")},
        {"370", jalkeen, QStringLiteral("DnB NOR Bank ")},
        {"380", jalkeen, QStringLiteral("Swedbank")},
        {"350", jalkeen, QString()},  // an unknown "3x" bank clears the preselection
        {"471", ennen, QStringLiteral("Aktia")},
        {"400", ennen, QStringLiteral("Aktia")},
        {"471", valissa, QStringLiteral("Aktia")},
        {"405", valissa, QStringLiteral("Aktia")},
        {"497", valissa, QStringLiteral("Aktia")},
        {"400", valissa, QStringLiteral("Sp")},
        {"405", jalkeen, QStringLiteral("Aktia")},
        {"497", jalkeen, QStringLiteral("Aktia")},
        {"471", jalkeen, QStringLiteral("POP")},
        {"400", jalkeen, QStringLiteral("Sp")},
        {"500", jalkeen, QStringLiteral("OP")},
        {"660", jalkeen, QStringLiteral("Ålandsbanken")},
        {"800", jalkeen, QStringLiteral("DanskeBank")},
        {"715", jalkeen, QStringLiteral("aiempi")},
        {"", jalkeen, QStringLiteral("aiempi")},
    };
    // The code and the day are added to the failure text, since the same code occurs with several
    // days.
    for (const auto& t : tapaukset)
        EXPECT_EQ(koodinPankki(QString::fromLatin1(t.koodi), t.paiva, QStringLiteral("aiempi")), t.pankki)
            << t.koodi << " " << t.paiva.toString().toStdString();
}

// Tests of the helpers that need the company's files but no peer program.
class Monipankki : public MonipankkiTesti {};

TEST_F(Monipankki, PayerIbanOfTheFirstAccountBlockPreselectsTheBank)
{
    // The day decides what code 471 means. On 1.12.2014 it still belongs to its earlier bank,
    // which the second case below expects; a clock past 6.2.2015 would change that result.
    vb::setClock([] { return QDateTime(QDate(2014, 12, 1), QTime(12, 0)); });
    // Overwrites the same file for each case and passes a fallback bank, so getting the fallback
    // back means that no payer IBAN was used.
    const auto pankki = [this](const QByteArray& sisalto) {
        writeBytes(rootPath(QStringLiteral("maksut.xml")), sisalto);
        return painTiedostonPankki(rootPath(QStringLiteral("maksut.xml")), QStringLiteral("Nordea"));
    };
    // The bank code is the three digits after the first four characters: FI49 500... gives 500.
    // The payee's IBAN has the code 123, which would give another bank, so the result shows that
    // the payer's block was read.
    EXPECT_EQ(pankki("<Dbtr>\r\n<DbtrAcct>\r\n<Id>\r\n<IBAN>FI4950009420028730</IBAN>\r\n</Id>\r\n</DbtrAcct>\r\n"
                     "<CdtrAcct>\r\n<Id>\r\n<IBAN>FI2112345600000785</IBAN>\r\n"),
              QStringLiteral("OP"));
    // The IBAN is found also without the Id element around it.
    EXPECT_EQ(pankki("<DbtrAcct>\r\n<IBAN>FI4947100000000000</IBAN>\r\n</DbtrAcct>\r\n"), QStringLiteral("Aktia"));
    // A payer account without an IBAN leaves the payee's bank out of it.
    EXPECT_EQ(
        pankki("<DbtrAcct>\r\n<Othr>1</Othr>\r\n</DbtrAcct>\r\n<CdtrAcct>\r\n<IBAN>FI4950009420028730</IBAN>\r\n"),
        QStringLiteral("Nordea"));
    // An IBAN outside a payer account block does not count, although this one would name a bank
    // other than the fallback.
    EXPECT_EQ(pankki("<IBAN>FI4950009420028730</IBAN>\r\n"), QStringLiteral("Nordea"));
}

// What precedes the first digit is dropped and the rest is kept as it is, so FI-1234567-8 becomes
// 1234567-8 but 1234567-8;x keeps its tail. Reading and judging are separate: the reader returns
// the bad value and onYtunnus refuses it. A semicolon must not get through, because it separates
// the fields of the parameter string.
TEST_F(Monipankki, BusinessIdStartsAtItsFirstDigitAndIsDigitsAndDashesOnly)
{
    const struct {
        QByteArray perus;
        QString ytunnus;
        bool kelpaa;
    } tapaukset[] = {
        {"txtLYtunnus = FI-1234567-8\r\n", QStringLiteral("1234567-8"), true},
        {"txtLYtunnus = FI12345678\r\n", QStringLiteral("12345678"), true},
        {"txtLYtunnus = 1234567-8\r\n", QStringLiteral("1234567-8"), true},
        {"txtLYtunnus = FI-\r\n", QString(), false},
        {"txtLYtunnus = 1234567-8;x\r\n", QStringLiteral("1234567-8;x"), false},
        {"txtLYtunnus = 1234567 8\r\n", QStringLiteral("1234567 8"), false},
        {"", QString(), false},
    };
    for (const auto& t : tapaukset) {
        // The id is read from the file at each call, so rewriting the file is enough to change the
        // company's id between rounds.
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), t.perus);
        EXPECT_EQ(yrityksenYtunnus(), t.ytunnus) << t.perus.constData();
        EXPECT_EQ(onYtunnus(yrityksenYtunnus()), t.kelpaa) << t.perus.constData();
    }
    // A dash is an allowed character, but a value without a single digit is still no business id.
    EXPECT_FALSE(onYtunnus(QStringLiteral("-")));
}

// The customer file lies in the folder of the saved program location, while the exchange folder
// hangs from the drive root. With no location saved, the customer file is looked for in the
// exchange folder.
TEST_F(Monipankki, ExchangeFolderAndCustomerFileFollowTheLocation)
{
    const QString juuri = os::driveRoot();
    EXPECT_EQ(vaihtokansio(), juuri + QStringLiteral("/kelviomp/"));
    EXPECT_EQ(asiakastiedot(), juuri + QStringLiteral("/kelviomp/asiakastiedot.xml"));
    writeBytes(kayttajanTiedosto(sijaintitiedosto),
               "txtPolkuNimi = " + rootPath(QStringLiteral("mp/ohjelma")).toUtf8() + "\r\n");
    EXPECT_EQ(asiakastiedot(), rootPath(QStringLiteral("mp/asiakastiedot.xml")));
    // A location written with a drive letter and backslashes is mapped under the drive root:
    // x:\mp\ohjelma.exe puts the customer file in /mp below it. The exchange folder does not move
    // with it.
    writeBytes(kayttajanTiedosto(sijaintitiedosto), "txtPolkuNimi = x:\\mp\\ohjelma.exe\r\n");
    EXPECT_EQ(vaihtokansio(), juuri + QStringLiteral("/kelviomp/"));
    EXPECT_EQ(asiakastiedot(), juuri + QStringLiteral("/mp/asiakastiedot.xml"));
}

TEST_F(Monipankki, CustomerFileValueIsReadFromTheFirstLineWithTheTag)
{
    const QString tiedosto = rootPath(QStringLiteral("asiakastiedot.xml"));
    // The file does not exist yet, and a missing file gives an empty value just as a missing tag
    // does below.
    EXPECT_EQ(fe_AsiakastiedotArvo(tiedosto, QStringLiteral("Pankki")), QString());
    // The first matching line has the tag in capitals, is indented and carries another element
    // after it. The expected value shows that case is ignored, that the value ends at its closing
    // tag and that the later line is not reached.
    writeBytes(tiedosto, "<asiakas>\r\n  <PANKKI>OP</PANKKI> <x>y</x>\r\n<Pankki>Aktia</Pankki>\r\n");
    EXPECT_EQ(fe_AsiakastiedotArvo(tiedosto, QStringLiteral("Pankki")), QStringLiteral("OP"));
    EXPECT_EQ(fe_AsiakastiedotArvo(tiedosto, QStringLiteral("Tili")), QString());
}

// The wait counts on the platform clock, here one second for each turn of the waits' event
// loop; the awaited file appears once the clock has reached its second.
TEST_F(Monipankki, WaitLooksFromTheFifthSecondUpToTheLongestWait)
{
    // The limit is given as the text in the settings file, then the second at which the file
    // appears. A limit below five, or text that is no number, still waits five seconds: with 0 a
    // file at second 5 is found and one at second 6 is not.
    const struct {
        QByteArray pisin;
        int ilmestyy;
        bool loytyy;
    } tapaukset[] = {
        {"120", 5, true},       {"120", 120, true},      {"120", 121, false}, {"0", 5, true},  {"0", 6, false},
        {"ei numero", 5, true}, {"ei numero", 6, false}, {"7,5", 7, true},    {"7", 8, false},
    };
    const QString odotettava = rootPath(QStringLiteral("merkki.txt"));
    for (const auto& t : tapaukset) {
        writeBytes(kayttajanTiedosto(odotustiedosto), t.pisin + "\r\n");
        // A file left from the previous round would be found at the first look, whatever this
        // round's second is.
        QFile::remove(odotettava);
        int sekunti = 0;
        QTimer kello;
        // Each turn of the event loop advances the count by one and the clock below reads that
        // count, so the seconds pass without any real waiting and the file appears at an exact
        // second.
        QObject::connect(&kello, &QTimer::timeout, [&] {
            if (++sekunti == t.ilmestyy) writeBytes(odotettava, {});
        });
        kello.start(0);
        vb::setClock([&] { return QDateTime(QDate(2024, 6, 3), QTime(10, 0)).addSecs(sekunti); });
        EXPECT_EQ(odotaTiedostoa(odotettava), t.loytyy) << t.pisin.constData() << " " << t.ilmestyy;
        if (!t.loytyy) {
            // The wait gives up at the first second past its limit without another look. With 120
            // it stops at 121 although the file is created at that very second; with 0 the floor
            // of five makes it stop at 6.
            EXPECT_EQ(sekunti, qMax(vb::Val(QString::fromLatin1(t.pisin)), 5.0) + 1) << t.pisin.constData();
        }
    }
}

// The fake multi-bank program at the saved location; a SEPA file whose payer banks with OP.
class Kaytossa : public MonipankkiTesti {
protected:
    // The peer has to be in place before its path is saved as the program location, and the path
    // of its arguments' record is what the clock's condition watches.
    void SetUp() override
    {
        MonipankkiTesti::SetUp();
        ohjelma = asennaVertainen(rootPath(QStringLiteral("Kelvio/zezadizuva")));
        // The waits count only once the program has done all it does, which its arguments'
        // record ends.
        kello.emplace([this] { return QFile::exists(ohjelma + QStringLiteral(".args")); });
        writeBytes(kayttajanTiedosto(sijaintitiedosto), "txtPolkuNimi = " + ohjelma.toUtf8() + "\r\n");
        maksut = rootPath(QStringLiteral("SEPA maksut/maksut 1.xml"));
        QDir().mkpath(QFileInfo(maksut).absolutePath());
        kirjoitaMaksut("FI4950009420028730");
    }

    // Puts the IBAN on a line of its own inside a payer account block, the form from which the
    // bank is preselected. Calling it again replaces the earlier file.
    void kirjoitaMaksut(const QByteArray& iban)
    {
        writeBytes(maksut, "<DbtrAcct>\r\n<Id>\r\n<IBAN>" + iban + "</IBAN>\r\n</Id>\r\n</DbtrAcct>\r\n");
    }

    // Changes how the peer behaves on its next run, so it has to be called before the send or
    // fetch that starts it.
    void toimii(const QString& tapa) { writeBytes(ohjelma + QStringLiteral(".tapa"), tapa.toUtf8()); }

    // The fields of the parameter string the program got as its one argument.
    QStringList kentat() const
    {
        // If the peer was never run the list is empty. The size check then fails, and value(0)
        // gives an empty string instead of reading past the end, so the caller's comparison fails
        // without a crash.
        const QStringList annetut = argumentit(ohjelma);
        EXPECT_EQ(annetut.size(), 1);
        return annetut.value(0).split(u';');
    }

    // The button is looked up by its object name and gets a mouse click, so the dialog's own
    // handler decides whether the dialog closes.
    static void napsauta(QWidget& ikkuna, const char* nimi)
    {
        QTest::mouseClick(osa<QPushButton>(ikkuna, nimi), Qt::LeftButton);
    }

    // Optional because the clock can be neither copied nor assigned and is built in SetUp, with a
    // condition that depends on the peer's path. Its destructor gives the platform clock back.
    std::optional<NopeaKello> kello;
    QString ohjelma;
    QString maksut;
};

// What the wait window showed, seen while the wait runs.
struct Odotus {
    // Has to be created before the blocking call: the timer fires inside the wait's event loop,
    // which is the only time the window can be seen, since it is gone when the call returns.
    Odotus()
    {
        QObject::connect(&tarkkailija, &QTimer::timeout, [this] {
            frmMonipankinOdotusviesti* ikkuna = frmMonipankinOdotusviesti::ladattu();
            // The window is looked up anew at each tick, as it may not be loaded yet. A title
            // already stored means the snapshot is taken, so later ticks leave the values alone.
            if (!ikkuna || !ikkuna->isVisible() || !otsikko.isEmpty()) return;
            otsikko = ikkuna->windowTitle();
            parametrit = ikkuna->findChild<QLabel*>(QStringLiteral("lblParametrit"))->text();
            sijainti = ikkuna->findChild<QLabel*>(QStringLiteral("lblMoniPankinSijainti"))->text();
            modaalinen = QApplication::activeModalWidget() == ikkuna;
        });
        tarkkailija.start(0);
    }
    QTimer tarkkailija;
    QString otsikko, parametrit, sijainti;
    bool modaalinen = false;
};

using Lahetys = Kaytossa;

// The whole path of a successful send: the dialog's contents, the marker file, the peer's argument
// and the wait window.
TEST_F(Lahetys, FileIsHandedOverWithTheBankOfThePayerIban)
{
    // The customer file names another bank than the payer's IBAN does, so the dialog's choice
    // below shows that the IBAN comes first.
    writeBytes(QFileInfo(ohjelma).absolutePath() + QStringLiteral("/asiakastiedot.xml"), "<Pankki>Nordea</Pankki>\r\n");
    modal::answer([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("SEPA XML-maksuaineiston lähetys Kelvio Monipankilla"));
        EXPECT_EQ(osa<QLabel>(d, "lblLahetettava")->text(), QStringLiteral("Lähetettävä tiedosto: ") + maksut);
        EXPECT_EQ(osa<QComboBox>(d, "lstPankki")->currentText(), QStringLiteral("OP"));
        napsauta(d, "cmdOK");
    });
    const Odotus odotus;
    const QString merkki = fe_MonipankkiLahetys(QStringLiteral("pain"), maksut);

    // The marker's name is built from the company's id, the kind of material and the platform
    // clock's time. The clock starts at 10:20:30 on 3.6.2024, hence 2024060310; the pattern leaves
    // minutes and seconds open.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1/kelviomp/~1234567-8_pain_2024060310\\d{4}\\.txt$")
                                       .arg(QRegularExpression::escape(os::driveRoot())))
                    .match(merkki)
                    .hasMatch())
        << merkki.toStdString();
    EXPECT_TRUE(QFile::exists(merkki));
    // The order of the fields is the contract with the program: bank, kind of material, file,
    // business id, direction, marker file and a closing code. The fields are told apart by
    // position alone.
    const QStringList odotetut{QStringLiteral("OP"),        QStringLiteral("SEPA_xml_maksu"), maksut,
                               QStringLiteral("1234567-8"), QStringLiteral("lähetys"),        merkki,
                               QStringLiteral("QD")};
    EXPECT_EQ(kentat(), odotetut);
    EXPECT_EQ(odotus.parametrit, odotetut.join(u';'));
    EXPECT_EQ(odotus.sijainti, ohjelma);
    EXPECT_TRUE(odotus.otsikko.startsWith(QStringLiteral("Odota: Siirretään tietoa Kelvio Monipankilla / ")))
        << odotus.otsikko.toStdString();
    EXPECT_TRUE(odotus.otsikko.endsWith(QStringLiteral(" Versio: ") + gVersio));
    EXPECT_TRUE(odotus.modaalinen);
    // The wait window must be unloaded by the time the call returns, not just hidden.
    EXPECT_EQ(frmMonipankinOdotusviesti::ladattu(), nullptr);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Lahetys, PayerIbanOrCustomerFilePreselectsTheBank)
{
    // Replaces the fixture's fast clock, which is possible because no wait starts here. The day is
    // past the switch of code 471, so its newer bank is expected.
    vb::setClock([] { return QDateTime(QDate(2015, 3, 1), QTime(12, 0)); });
    writeBytes(QFileInfo(ohjelma).absolutePath() + QStringLiteral("/asiakastiedot.xml"),
               "<Pankki>Handelsbanken</Pankki>\r\n");
    // The customer file's bank is used when the code is unknown, as with 715. Code 331 is known
    // but its bank is not in the dialog's list, so the choice falls to the list's default and not
    // to the customer file.
    const struct {
        QByteArray iban;
        QString pankki;
    } tapaukset[] = {
        {"FI4950009420028730", QStringLiteral("OP")},
        {"FI4933100000000000", QStringLiteral("Nordea")},  // a bank the list does not know
        {"FI4971500000000000", QStringLiteral("Handelsbanken")},
        {"FI4947100000000000", QStringLiteral("POP")},
    };
    for (const auto& t : tapaukset) {
        kirjoitaMaksut(t.iban);
        // The answer presses no button, so the dialog is closed without OK, which counts as
        // cancelling: the path is empty, gPeruttu is set and the program is not started.
        modal::answer([&](QDialog& d) {
            EXPECT_EQ(osa<QComboBox>(d, "lstPankki")->currentText(), t.pankki) << t.iban.constData();
        });
        EXPECT_EQ(fe_MonipankkiLahetys(QStringLiteral("pain"), maksut), QString());
        EXPECT_TRUE(gPeruttu);
    }
    EXPECT_TRUE(argumentit(ohjelma).isEmpty());
}

// The id of the master certificate replaces the company's own id in the parameter string but not
// in the marker's name. The choices are saved and come back when the dialog opens again.
TEST_F(Lahetys, MasterCertificateIdMustBeABusinessIdAndIsKept)
{
    modal::answer([&](QDialog& d) {
        osa<QCheckBox>(d, "chkYtunnus")->setChecked(true);
        osa<QLineEdit>(d, "txtYtunnus")->setText(QStringLiteral("7654321-0;x"));
        osa<QLineEdit>(d, "txtMaksimiOdotusaika")->setText(QStringLiteral("60"));
        napsauta(d, "cmdOK");
        // A refused OK leaves the dialog open, so the same answer can correct the id and press OK
        // again.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Master-varmenteen y-tunnus pitää antaa")});
        osa<QLineEdit>(d, "txtYtunnus")->setText(QStringLiteral("7654321-0"));
        napsauta(d, "cmdOK");
    });
    const QString merkki = fe_MonipankkiLahetys(QStringLiteral("pain"), maksut);
    EXPECT_TRUE(QFileInfo(merkki).fileName().startsWith(QStringLiteral("~1234567-8_pain_"))) << merkki.toStdString();
    // Field 3, counted from zero, is the business id the program gets. It differs from the
    // 1234567-8 in the marker's name checked above.
    EXPECT_EQ(kentat().value(3), QStringLiteral("7654321-0"));
    EXPECT_EQ(readBytes(kayttajanTiedosto(ytunnusvalintatiedosto)), "1\r\n");
    EXPECT_EQ(readBytes(kayttajanTiedosto(ytunnustiedosto)), "7654321-0\r\n");
    EXPECT_EQ(readBytes(kayttajanTiedosto(odotustiedosto)), "60\r\n");

    // This second dialog is there to show what was saved; it is closed without OK.
    modal::answer([&](QDialog& d) {
        EXPECT_TRUE(osa<QCheckBox>(d, "chkYtunnus")->isChecked());
        EXPECT_EQ(osa<QLineEdit>(d, "txtYtunnus")->text(), QStringLiteral("7654321-0"));
        EXPECT_EQ(osa<QLineEdit>(d, "txtMaksimiOdotusaika")->text(), QStringLiteral("60"));
    });
    fe_MonipankkiLahetys(QStringLiteral("pain"), maksut);
}

// The business id and the file path are checked before the dialog opens, so those cases expect no
// dialog. The missing program comes to light only after OK.
TEST_F(Lahetys, SendStopsWithoutStartingTheProgram)
{
    const QString eiLoydy = QStringLiteral(
        "Pulma:\nKelvio Monipankkia ei löydy.\nTarkista Yritysluettelo-ikkunan Määritä|Kelvio "
        "Monipankin sijainti.");
    const struct {
        const char* tapaus;
        QByteArray perus;
        // Left empty, it stands for the fixture's own payments file.
        QString tiedosto;
        bool dialogi;
        QString viesti;
    } tapaukset[] = {
        {"no business id", "txtLYtunnus = FI-\r\n", {}, false, QStringLiteral("Määritä perustietoihin Y-tunnus")},
        {"business id with a separator",
         "txtLYtunnus = 1234567-8;9\r\n",
         {},
         false,
         QStringLiteral("Määritä perustietoihin Y-tunnus")},
        {"file path with a separator", "txtLYtunnus = 1234567-8\r\n", rootPath(QStringLiteral("a;b.xml")), false,
         QStringLiteral("Tiedostopolussa ei saa olla merkkiä ;")},
        {"cancelled", "txtLYtunnus = 1234567-8\r\n", {}, true, {}},
        {"program missing", "txtLYtunnus = 1234567-8\r\n", {}, true, eiLoydy},
    };
    for (const auto& t : tapaukset) {
        prompts.messages.clear();
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), t.perus);
        // The case with the missing program is recognised by its message. The peer is renamed away
        // for that round and back afterwards, so the fixture's path holds again.
        const bool puuttuu = t.viesti == eiLoydy;
        if (puuttuu) QFile::rename(ohjelma, ohjelma + QStringLiteral(".pois"));
        if (t.dialogi)
            modal::answer([&](QDialog& d) {
                if (!t.viesti.isEmpty()) napsauta(d, "cmdOK");
            });
        EXPECT_EQ(fe_MonipankkiLahetys(QStringLiteral("pain"), t.tiedosto.isEmpty() ? maksut : t.tiedosto), QString())
            << t.tapaus;
        EXPECT_EQ(prompts.messageTexts(), t.viesti.isEmpty() ? QStringList() : QStringList{t.viesti}) << t.tapaus;
        if (puuttuu) QFile::rename(ohjelma + QStringLiteral(".pois"), ohjelma);
    }
    EXPECT_TRUE(argumentit(ohjelma).isEmpty());
    // A send that stops early leaves no trace on the disk either: the exchange folder has not been
    // created.
    EXPECT_FALSE(QDir(os::driveRoot() + QStringLiteral("/kelviomp")).exists());
}

TEST_F(Lahetys, WaitRunsOutWhenTheProgramCreatesNothing)
{
    // The peer still records its arguments, which lets the clock run, but creates no marker, so
    // the wait has nothing to find.
    toimii(QStringLiteral("ei-mitaan"));
    // A zero limit gives the shortest wait, five seconds of the platform clock.
    writeBytes(kayttajanTiedosto(odotustiedosto), "0\r\n");
    modal::answer([&](QDialog& d) { napsauta(d, "cmdOK"); });
    EXPECT_EQ(fe_MonipankkiLahetys(QStringLiteral("pain"), maksut), QString());
    EXPECT_EQ(kentat().value(4), QStringLiteral("lähetys"));
    // An assertion and not an expectation, because the next line reads the first message and must
    // not run when there is none.
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString viesti = prompts.messages[0].text;
    EXPECT_TRUE(
        viesti.startsWith(QStringLiteral("Pulma:\nKelvio Monipankin taustakäynnistys ei onnistu.\r\nKutsuja: ")));
    EXPECT_TRUE(
        viesti.endsWith(QStringLiteral("\r\nVersio: ") + gVersio + QStringLiteral(" \r\nMp sijainti :") + ohjelma));
    EXPECT_EQ(frmMonipankinOdotusviesti::ladattu(), nullptr);
}

// The saved choice is 1 for a ticked box, so this text cannot be read as one. The problem report
// must end with the path of the file, so that the user knows what to delete.
TEST_F(Lahetys, UnreadableCertificateChoiceNamesTheFileToDelete)
{
    expectProblemReports();
    writeBytes(kayttajanTiedosto(ytunnusvalintatiedosto), "kyllä\r\n");
    modal::answer([](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("frmMonipankkiLahetaYksiYritys")); });
    fe_MonipankkiLahetys(QStringLiteral("pain"), maksut);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].step.endsWith(
        QStringLiteral("Idea: Poista ") + kayttajanTiedosto(ytunnusvalintatiedosto) + QStringLiteral(" tiedosto")))
        << prompts.problems[0].step.toStdString();
}

// Tries a click and a keyboard shortcut on another window while the wait window is up. The same
// two are repeated after the wait as a control: they must work then, or the zero count during the
// wait would prove nothing.
TEST_F(Lahetys, NoOtherCommandRunsDuringTheWait)
{
    QWidget muu;
    auto* nappi = new QPushButton(QStringLiteral("Muu komento"), &muu);
    QAction komento(QStringLiteral("Valikon komento"), &muu);
    komento.setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    muu.addAction(&komento);
    muu.show();
    // The clicks go to the native window, so it has to be on the screen before any event is sent
    // to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&muu));
    int komentoja = 0;
    QObject::connect(nappi, &QPushButton::clicked, [&] { ++komentoja; });
    QObject::connect(&komento, &QAction::triggered, [&] { ++komentoja; });
    // A click as the window system delivers it, which a modal window holds back.
    const auto klikkaa = [&] { QTest::mouseClick(muu.windowHandle(), Qt::LeftButton, {}, nappi->geometry().center()); };
    bool kokeiltu = false;
    QTimer kokeilija;
    QObject::connect(&kokeilija, &QTimer::timeout, [&] {
        if (kokeiltu || !frmMonipankinOdotusviesti::ladattu() || !frmMonipankinOdotusviesti::ladattu()->isVisible())
            return;
        // Set before the events are sent, so that a tick arriving while they are being delivered
        // cannot start a second try.
        kokeiltu = true;
        klikkaa();
        QTest::keyClick(muu.windowHandle(), Qt::Key_K, Qt::ControlModifier);
    });
    kokeilija.start(0);
    modal::answer([&](QDialog& d) { napsauta(d, "cmdOK"); });
    EXPECT_FALSE(fe_MonipankkiLahetys(QStringLiteral("pain"), maksut).isEmpty());
    EXPECT_TRUE(kokeiltu);
    EXPECT_EQ(komentoja, 0);
    klikkaa();
    EXPECT_EQ(komentoja, 1);
    // A shortcut of this kind fires only in the active window, and the dialogs have taken the
    // activation in between.
    muu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&muu));
    QTest::keyClick(muu.windowHandle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(komentoja, 2);
}

using Nouto = Kaytossa;

TEST_F(Nouto, FetchPassesTheDialogsChoicesAndReturnsTheResult)
{
    // A path of the user's own, set in the dialog over the suggested name, must be both the result
    // returned and the file the program writes.
    const QString oma = rootPath(QStringLiteral("noudot/oma tulos.txt"));
    modal::answer([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Finvoice-aineiston nouto Kelvio Monipankilla"));
        const QString ehdotus = osa<QLineEdit>(d, "txtTiedostonimi")->text();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1/kelviomp/noudetut/~1234567-8_finv_2024060310\\d{4}\\.txt$")
                                           .arg(QRegularExpression::escape(os::driveRoot())))
                        .match(ehdotus)
                        .hasMatch())
            << ehdotus.toStdString();
        osa<QLineEdit>(d, "txtTiedostonimi")->setText(oma);
        auto* pankit = osa<QListWidget>(d, "lstPankki");
        EXPECT_EQ(pankit->selectedItems().size(), 1);
        // These two are added to the bank already selected, so three names are expected, joined
        // with a plus sign inside the one bank field.
        pankit->item(static_cast<int>(monipankki::pankit().indexOf(QStringLiteral("OP"))))->setSelected(true);
        pankit->item(0)->setSelected(true);
        osa<QComboBox>(d, "lstStatus")->setCurrentText(QStringLiteral("jo aiemmin haetut"));
        osa<QLineEdit>(d, "txtAlkaen")->setText(QStringLiteral("1.1.2024"));
        napsauta(d, "cmdOK");
    });
    // Both flags start out true, so finding them false afterwards shows that a successful fetch
    // clears them.
    gPeruttu = true;
    gEiTuotavaa = true;
    EXPECT_EQ(fe_MonipankkiNouto(QStringLiteral("Finvoice")), oma);
    // A fetch puts the status where a send has the file, and the result file where a send has the
    // marker. The start and end of the period follow last, and an end date left blank still leaves
    // its empty field.
    EXPECT_EQ(kentat(),
              (QStringList{QStringLiteral("Aktia+Nordea+OP"), QStringLiteral("saapuneet_verkkolaskut_Finvoice"),
                           QStringLiteral("jo aiemmin haetut"), QStringLiteral("1234567-8"), QStringLiteral("nouto"),
                           oma, QStringLiteral("QD"), QStringLiteral("1.1.2024"), QString()}));
    EXPECT_TRUE(readBytes(oma).contains("<Finvoice"));
    EXPECT_FALSE(gPeruttu);
    EXPECT_FALSE(gEiTuotavaa);
}

// The caller tells the endings apart by the two flags and the path together. Nothing found still
// returns a path but sets gEiTuotavaa; skipping sets gPeruttu alone; stopping and the close box
// set both.
TEST_F(Nouto, FlagsTellTheCallerHowTheFetchEnded)
{
    const struct {
        const char* tapa;
        const char* nappi;
        bool peruttu;
        bool eiTuotavaa;
        bool tulos;
    } tapaukset[] = {
        {"valmis", "cmdOK", false, false, true},         {"ei-loytynyt", "cmdOK", false, true, true},
        {"ilman-tulosta", "cmdOK", false, false, false}, {"ei-mitaan", "cmdOK", false, false, false},
        {"valmis", "cmdOhita", true, false, false},      {"valmis", "cmdKeskeyta", true, true, false},
        {"valmis", nullptr, true, true, false},  // the close box
    };
    for (const auto& t : tapaukset) {
        prompts.messages.clear();
        // An old record would let the clock run before this round's peer has finished, and would
        // make a cancelled round look as if the program had been started.
        QFile::remove(ohjelma + QStringLiteral(".args"));
        toimii(QString::fromLatin1(t.tapa));
        const bool aikakatkaisu = qstrcmp(t.tapa, "ei-mitaan") == 0;
        // The case that creates nothing has to sit through its whole wait, so it gets the shortest
        // limit. The others end by what the peer does or by the dialog.
        writeBytes(kayttajanTiedosto(odotustiedosto), aikakatkaisu ? "0\r\n" : "120\r\n");
        // Each flag starts as the opposite of what is expected, so a fetch that left it untouched
        // would fail.
        gPeruttu = !t.peruttu;
        gEiTuotavaa = !t.eiTuotavaa;
        modal::answer([&](QDialog& d) {
            if (t.nappi) napsauta(d, t.nappi);
        });
        const QString tulos = fe_MonipankkiNouto(QStringLiteral("Finvoice"));
        const std::string tapaus = std::string(t.tapa) + " " + (t.nappi ? t.nappi : "close");
        EXPECT_EQ(!tulos.isEmpty(), t.tulos) << tapaus;
        EXPECT_EQ(gPeruttu, t.peruttu) << tapaus;
        EXPECT_EQ(gEiTuotavaa, t.eiTuotavaa) << tapaus;
        EXPECT_EQ(argumentit(ohjelma).isEmpty(), t.peruttu) << tapaus;
        // Running out of time is reported with a message; a run that ends without a result is not.
        EXPECT_EQ(prompts.messages.size(), aikakatkaisu ? 1 : 0) << tapaus;
    }
}

// Started from the company list, the fetch has no company's id to use: the suggested name has
// nothing between the tilde and the underscore. The master id therefore becomes compulsory.
TEST_F(Nouto, FromTheCompanyListTheMasterIdIsRequired)
{
    gNoutoYritysluettelosta = true;
    modal::answer([&](QDialog& d) {
        EXPECT_TRUE(QFileInfo(osa<QLineEdit>(d, "txtTiedostonimi")->text())
                        .fileName()
                        .startsWith(QStringLiteral("~_finv_2024")));
        // Blanks alone count as a missing id.
        osa<QLineEdit>(d, "txtYtunnus")->setText(QStringLiteral("  "));
        napsauta(d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
        // The test never ticks the box, so the dialog itself has it ticked in this mode.
        EXPECT_TRUE(osa<QCheckBox>(d, "chkYtunnus")->isChecked());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Master-varmenteen y-tunnus pitää antaa"));
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("ANNA MASTER VARMENTEEN Y-TUNNUS"));
        osa<QLineEdit>(d, "txtYtunnus")->setText(QStringLiteral("7654321-0"));
        napsauta(d, "cmdOK");
    });
    EXPECT_FALSE(fe_MonipankkiNouto(QStringLiteral("Finvoice")).isEmpty());
    EXPECT_EQ(kentat().value(3), QStringLiteral("7654321-0"));
}

TEST_F(Nouto, FetchDialogKeepsWrongChoicesOpen)
{
    const struct {
        // Spoils one choice in an otherwise acceptable dialog, so the message can come from that
        // choice alone.
        std::function<void(QDialog&)> muuta;
        QString viesti;
    } tapaukset[] = {
        {[](QDialog& d) { osa<QLineEdit>(d, "txtAlkaen")->setText(QStringLiteral("32.1.2024")); },
         QStringLiteral("Jakson alkamispäivä 32.1.2024 ei ole kelvollista päivämäärämuotoa.")},
        {[](QDialog& d) { osa<QLineEdit>(d, "txtPaattyen")->setText(QStringLiteral("x")); },
         QStringLiteral("Jakson alkamispäivä x ei ole kelvollista päivämäärämuotoa.")},
        {[](QDialog& d) {
             // Both dates are valid by themselves; it is their order, 2.1. before 1.1., that is
             // refused.
             osa<QLineEdit>(d, "txtAlkaen")->setText(QStringLiteral("2.1.2024"));
             osa<QLineEdit>(d, "txtPaattyen")->setText(QStringLiteral("1.1.2024"));
         },
         QStringLiteral("Jakson alkamispäivä ei voi olla myöhempi kuin päättymispäivä.")},
        {[](QDialog& d) { osa<QListWidget>(d, "lstPankki")->clearSelection(); },
         QStringLiteral("Valitse ainakin yksi pankki.")},
        {[](QDialog& d) { osa<QLineEdit>(d, "txtTiedostonimi")->setText(QStringLiteral("/tmp/a;b.txt")); },
         QStringLiteral("Tiedostopolussa ei saa olla merkkiä ;")},
    };
    for (const auto& t : tapaukset) {
        prompts.messages.clear();
        modal::answer([&](QDialog& d) {
            t.muuta(d);
            napsauta(d, "cmdOK");
            EXPECT_TRUE(d.isVisible()) << t.viesti.toStdString();
        });
        // After the refused OK the dialog is closed without another try, which gives the empty
        // path. Exactly one message shows that the closing adds none of its own.
        EXPECT_EQ(fe_MonipankkiNouto(QStringLiteral("Finvoice")), QString());
        EXPECT_EQ(prompts.messageTexts(), QStringList{t.viesti});
    }
    EXPECT_TRUE(argumentit(ohjelma).isEmpty());
}

TEST_F(Nouto, MissingBusinessIdStopsBeforeTheDialog)
{
    // With no digit in the value, the business id is read as empty.
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtLYtunnus = FI\r\n");
    // Unlike a fetch that goes through, this one must not clear the flag, so the caller still sees
    // it as cancelled.
    gPeruttu = true;
    EXPECT_EQ(fe_MonipankkiNouto(QStringLiteral("Finvoice")), QString());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Nouto monipankilla peruutettu\nY-tunnus puuttuu\nMääritä perustietoihin Y-tunnus"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Monipankkinouto peruutettu"));
    EXPECT_TRUE(gPeruttu);
    // No dialog answer is queued in this test, because the check comes before the dialog is even
    // loaded.
    EXPECT_EQ(frmMonipankkiNoutoYksiYritys::ladattu(), nullptr);
}

}  // namespace
