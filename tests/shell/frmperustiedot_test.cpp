/*
 * Drives the company settings window and the print-date dialog through their named controls, then
 * checks the messages shown and what was stored. Plain settings live as "key = value" lines in
 * perus.oma and the print date in tulpvm.oma, while the VAT accounts are rows of a database table
 * that the grid edits directly. That difference runs through the tests: settings wait for OK, but
 * grid changes survive Cancel. Files and rows are written before the window opens, and answers to
 * questions are queued before the click that raises them. Two tests add a second workstation and
 * use meetings to fix the order of the competing saves.
 */
#include "support/captions.h"
#include "support/focus.h"
#include "support/modal.h"
#include "yritys_fixture.h"

#include "common/iban.h"
#include "core/asetukset.h"
#include "ledger/frmtilikartta.h"
#include "ledger/tilikartta_fixture.h"
#include "platform/jet/errors.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/ui/recordset_model.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "shell/aloitus.h"
#include "shell/frmperustiedot.h"
#include "shell/frmtulostuspaiva.h"
#include "support/access_keys.h"
#include "support/named_control.h"
#include "support/workstations.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Fixture with the company "alfa" open and an empty VAT-account table. The checks read raw file
// bytes or a database opened afresh, so they see what was stored and not what a control still
// holds.
class Perustiedot : public YritysTesti {
protected:
    void SetUp() override
    {
        YritysTesti::SetUp();
        openCompany(QStringLiteral("alfa"));
        // The table starts without rows. The rate is a DOUBLE, so 25,5 fits, and the accounts are
        // text, so they may be empty or carry a trailing blank, both of which occur in the
        // expected results below.
        jet::Database alv = jet::Database::create(rootPath(QStringLiteral("alfa/perusalv.oma")));
        alv.execute(QStringLiteral(
            "CREATE TABLE [AlvTilit] (Prosentti DOUBLE, KassaAleTili TEXT(255), YlikorkoTili TEXT(255))"));
    }

    void TearDown() override
    {
        // Several tests end with the window still open. It has to go before the base class takes
        // down the company it works on.
        frmPerustiedot::pura();
        YritysTesti::TearDown();
    }

    // Each row is "rate|cash-discount|overpaid-interest" and needs all three parts, since f[2] is
    // read unconditionally. The rate goes into the SQL unquoted, so it must be written without a
    // decimal comma: "25,5" would turn into two values.
    void vatRows(const QStringList& rows)
    {
        jet::Database alv = jet::Database::open(rootPath(QStringLiteral("alfa/perusalv.oma")));
        for (const QString& row : rows) {
            const QStringList f = row.split(u'|');
            alv.execute(QStringLiteral("INSERT INTO AlvTilit VALUES (%1, '%2', '%3')").arg(f[0], f[1], f[2]));
        }
    }

    // The table as another connection reads it: "rate|cash-discount|overpaid-interest".
    QStringList vatTable() const
    {
        QStringList rows;
        const auto rs = jet::Database::open(rootPath(QStringLiteral("alfa/perusalv.oma")))
                            .openRecordset(QStringLiteral("AlvTilit"), jet::RecordsetType::Snapshot);
        // Rows come in the recordset's order, and the tests compare that order too. Format gives
        // the rate with a decimal comma, so a new rate without accounts reads "25,5||" and a
        // wholly empty row "||".
        for (; !rs->eof(); rs->moveNext())
            rows << vb::Format(rs->value(0)) + u'|' + rs->value(1).toString() + u'|' + rs->value(2).toString();
        return rows;
    }

    // The window as the open-items window's menu opens it: over the frame of the company, whose
    // VAT-account recordset is bound after the rows above were written.
    frmPerustiedot& open()
    {
        // The recordset is bound before the window is loaded. A test that needs other rows closes
        // the window with pura(), writes them and calls open() again.
        frmMDI::lataa()->sidoDatALV();
        return *frmPerustiedot::lataa();
    }

    // The type defaults to a text box; other controls must be asked for by their class. Callers
    // use the result without a null check, so both the name and the type have to match.
    template <class T = QLineEdit>
    static T* field(QWidget& window, const QString& name)
    {
        return namedControl<T>(window, name);
    }
    static void click(QWidget& window, const char* button)
    {
        // QPushButton::click() runs the handlers before it returns, and it works on a tab that is
        // not shown, but it does nothing on a disabled button.
        field<QPushButton>(window, QString::fromLatin1(button))->click();
    }

    // Splits at the first " = ", so a value may itself contain one. In "txtNimi = Alfa" the
    // separator is at 7 and the value starts at 10. A key that occurs twice keeps its last value.
    static QMap<QString, QString> settingsOf(const QByteArray& bytes)
    {
        QMap<QString, QString> values;
        for (const QString& line :
             os::decode(bytes, os::CodePage::Windows1252).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(QStringLiteral(" = "));
            values.insert(line.left(at), line.mid(at + 3));
        }
        return values;
    }

    std::string vat() const { return vatTable().join(u' ').toStdString(); }

    QString perusOma() const { return rootPath(QStringLiteral("alfa/perus.oma")); }
    bool loaded() const { return findLoaded() != nullptr; }
    // Searches Qt's top-level windows instead of calling lataa(), which open() uses to bring the
    // window up, so that asking does not load one. After a click that closes the window, the tests
    // call settle() before they ask.
    static frmPerustiedot* findLoaded()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<frmPerustiedot*>(w)) return window;
        return nullptr;
    }
};

}  // namespace

// A round trip: a file with a distinct value for nearly each key is loaded, and OK must write the
// same keys and values back.
TEST_F(Perustiedot, EveryKeyOfTheSettingsFileComesBackAsItWas)
{
    QMap<QString, QString> saved;
    for (const char* key : {"txtNimi", "txtOsoite", "txtPaikka", "txtPuhelin", "txtFax", "txtSahkoposti", "txtLYtunnus",
                            "txtTilikartta", "txtOstovelatTili", "txtOletustiliointipohja"})
        saved.insert(QString::fromLatin1(key), QString::fromLatin1(key).mid(3) + QStringLiteral(" äö"));
    // The ten bank-account rows are 0 to 9. The file writes the row in brackets, as "txtIBAN(0)",
    // where the control is named "txtIBAN_0".
    for (int row = 0; row < 10; ++row) {
        const QString index = QStringLiteral("(%1)").arg(row);
        for (const char* key : {"txtKpTili", "txtPankki", "txtBIC", "txtSEPAnimi", "txtSEPAmaksupalvelutunnus",
                                "txtLmpNimi", "txtPalvelutunnus"})
            saved.insert(QString::fromLatin1(key) + index,
                         QStringLiteral("r%1").arg(row) + QString::fromLatin1(key).mid(3));
        // This number and the IBAN below pass the window's checks. A wrong one would raise a
        // question on OK, and the test expects no messages.
        saved.insert(QStringLiteral("txtTilinumero") + index, QStringLiteral("123456-785"));
        saved.insert(QStringLiteral("txtIBAN") + index, QStringLiteral("FI59 4001 0010 0000 25"));
        // Nine characters, one short of the full length: row 0 gives "012345670". The file must
        // keep it so, while gPT at the end returns it with one blank added.
        saved.insert(QStringLiteral("txtMaksajanTunnus") + index, QStringLiteral("01234567%1").arg(row));
    }
    saved.insert(QStringLiteral("lstRahayksikko"), QStringLiteral("mk"));
    saved.insert(QStringLiteral("chkVaadiTiliointi"), QStringLiteral("1"));
    saved.insert(QStringLiteral("cboVakioviiteKentassa"), QStringLiteral("Vapaa3"));
    for (const char* option :
         {"optLaskTosnoPlus1", "Option3", "optSuorTosnoMaksunipuittain", "optSuorTosnoJuoksevasti"})
        saved.insert(QString::fromLatin1(option), QStringLiteral("False"));
    // Neither option set to True is one that a new company starts with, so a window that ignored
    // the file and kept its defaults would fail here.
    saved.insert(QStringLiteral("optLaskTosnoSuurinPlus1"), QStringLiteral("True"));
    saved.insert(QStringLiteral("optSuorTosnoEi"), QStringLiteral("True"));
    QString file;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        file += it.key() + QStringLiteral(" = ") + it.value() + QStringLiteral("\r\n");
    // The "äö" in the values makes the code page matter: in Windows-1252 each letter is one byte,
    // and reading or writing them as UTF-8 would change the text.
    writeBytes(perusOma(), os::encode(file, os::CodePage::Windows1252));

    frmPerustiedot& window = open();
    EXPECT_TRUE(field<QRadioButton>(window, QStringLiteral("optSuorTosnoEi"))->isChecked());
    EXPECT_EQ(perustieto(QStringLiteral("cboVakioviiteKentassa")).text(), QStringLiteral("Vapaa3"));
    // Emptied after the window has loaded it, so whatever is found after OK was written by the
    // window and cannot be left over from the old file. It also shows that untouched fields are
    // written when the file lacks them.
    writeBytes(perusOma(), "");
    click(window, "cmdOK");
    settle();

    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(loaded());
    const QMap<QString, QString> written = settingsOf(readBytes(perusOma()));
    // Both key lists are sorted by QMap, so the order of lines in the file does not matter, but a
    // missing or an extra key fails.
    EXPECT_EQ(written.keys(), saved.keys());
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(written.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(gRahayksikko, QStringLiteral("mk"));
    EXPECT_EQ(gPT(QStringLiteral("txtMaksajanTunnus(0)")), QStringLiteral("012345670 ")) << "a payer code padded to 10";
}

// Another workstation saves its own change while this one has the window open: OK here writes what
// the user changed here and keeps the other's.
TEST_F(Perustiedot, OkWritesWhatWasChangedHereOverAnotherWorkstationsSave)
{
    writeBytes(perusOma(), "txtNimi = Alfa\r\ntxtPuhelin = 111\r\ntxtFax = 222\r\n");
    StartedWorkstation toinen;
    // The other workstation stops at its meet() until this one has its window open. Its own checks
    // travel back as the return value, which endedWell() reports here.
    toinen.start([&] {
        toinen.meet();
        frmPerustiedot& muualla = open();
        field(muualla, QStringLiteral("txtPuhelin"))->setText(QStringLiteral("999"));
        click(muualla, "cmdOK");
        settle();
        return !loaded() && prompts.messages.isEmpty();
    });
    frmPerustiedot& window = open();
    field(window, QStringLiteral("txtFax"))->setText(QStringLiteral("333"));
    // By now this window has loaded txtPuhelin = 111. The meeting lets the other one save 999, and
    // its end is asserted before OK is clicked here, so the two saves cannot race.
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());

    click(window, "cmdOK");

    const QMap<QString, QString> written = settingsOf(readBytes(perusOma()));
    // This window still held the old 111, but the user did not change it here, so it must not
    // overwrite 999.
    EXPECT_EQ(written.value(QStringLiteral("txtPuhelin")), QStringLiteral("999"));
    EXPECT_EQ(written.value(QStringLiteral("txtFax")), QStringLiteral("333"));
    EXPECT_EQ(written.value(QStringLiteral("txtNimi")), QStringLiteral("Alfa"));
}

TEST_F(Perustiedot, ANewCompanyGetsTheDefaultPayablesAccountChartAndNumbering)
{
    // The chart file lies in the root folder before the window opens, and there is no perus.oma
    // yet. The window then proposes that chart with its full path.
    writeBytes(rootPath(QStringLiteral("oy13.qnp")), "");

    frmPerustiedot& window = open();

    EXPECT_EQ(field(window, QStringLiteral("txtOstovelatTili"))->text(), QStringLiteral("2430"));
    EXPECT_EQ(field(window, QStringLiteral("txtTilikartta"))->text(), gJuurenPolku + QStringLiteral("oy13.qnp"));
    EXPECT_TRUE(field<QRadioButton>(window, QStringLiteral("optLaskTosnoPlus1"))->isChecked());
    EXPECT_TRUE(field<QRadioButton>(window, QStringLiteral("optSuorTosnoJuoksevasti"))->isChecked());
    EXPECT_TRUE(
        field<QLabel>(window, QStringLiteral("lblVinkki1"))->text().startsWith(QStringLiteral("Palvelutunnus on")));
    EXPECT_EQ(field<QTabWidget>(window, QStringLiteral("SSTab1"))->currentIndex(), 0);
}

TEST_F(Perustiedot, OpensInTheNameAndTabsThroughTheShownTabToTheButtons)
{
    // Nine Tab presses give ten names, because the list begins with the box that has the focus at
    // the start. From the last box of the tab the focus goes on to OK and Cancel.
    EXPECT_EQ(focus::tabWalk(&open(), 9),
              (QStringList{"txtNimi", "txtOsoite", "txtPaikka", "txtPuhelin", "txtFax", "txtSahkoposti",
                           "lstRahayksikko", "txtLYtunnus", "cmdOK", "cmdPeruuta"}));
}

TEST_F(Perustiedot, ABankAccountRowIsTypedAlongTheRowWithTabAndSavedAsTyped)
{
    // The boxes of one row in the order Tab should visit them. Two are left empty to show that Tab
    // passes through them as well.
    const std::pair<const char*, const char*> rivi[] = {
        {"txtKpTili", "1910"},         {"txtPankki", "Nordea"},
        {"txtTilinumero", "123456-785"}, {"txtBIC", "NDEAFIHH"},
        {"txtIBAN", "FI2112345600000785"}, {"txtSEPAnimi", ""},
        {"txtSEPAmaksupalvelutunnus", "P1"}, {"txtLmpNimi", ""},
        {"txtPalvelutunnus", "012345678"}, {"txtMaksajanTunnus", "0123456789"}};
    frmPerustiedot& window = open();
    // A walk of no steps, whose result is not used. It comes first because the keys below are sent
    // to QApplication::focusWidget(), which is null while no window is active.
    focus::tabWalk(&window, 0);
    // The tab is turned before the box is given the focus, as a box on a hidden page cannot take
    // it.
    field<QTabWidget>(window, QStringLiteral("SSTab1"))->setCurrentIndex(1);
    field(window, QStringLiteral("txtKpTili_0"))->setFocus();
    QStringList kaydyt;
    for (const auto& [laatikko, arvo] : rivi) {
        // The name is noted before typing, so it tells where the previous Tab led. The last Tab is
        // noted after the loop, which makes eleven names for ten boxes, ending in the first box of
        // the next row.
        kaydyt << focus::focusedName();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(arvo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    kaydyt << focus::focusedName();
    click(window, "cmdOK");
    settle();

    QStringList odotetut;
    for (const auto& [laatikko, arvo] : rivi) odotetut << QString::fromLatin1(laatikko) + QStringLiteral("_0");
    EXPECT_EQ(kaydyt, odotetut << QStringLiteral("txtKpTili_1"));
    const QMap<QString, QString> written = settingsOf(readBytes(perusOma()));
    for (const auto& [laatikko, arvo] : rivi)
        EXPECT_EQ(written.value(QString::fromLatin1(laatikko) + QStringLiteral("(0)")), QString::fromUtf8(arvo))
            << laatikko;
    // value() gives an empty string for a key that is not there, so this holds whether the
    // untouched row is written empty or left out.
    EXPECT_EQ(written.value(QStringLiteral("txtKpTili(1)")), QString());
}

// An IBAN of the longest SEPA kind, in groups of four or without blanks, shows whole in its box.
TEST_F(Perustiedot, TheIbanBoxesShowAnIbanOfAnySepaCountryWhole)
{
    frmPerustiedot& window = open();
    // The window is shown, its tab turned and the layout settled before measuring, because a page
    // that has not been laid out does not have its final box widths.
    window.show();
    field<QTabWidget>(window, QStringLiteral("SSTab1"))->setCurrentIndex(1);
    settle();
    // The grouped Polish number takes 34 positions, 28 characters and 6 blanks, while the Maltese
    // one takes 31 without blanks but has wide capitals.
    for (const QString& iban : {QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"),
                                QStringLiteral("MT84MALT011000012345MTLCAST001S"), ibanLeveimmillaan})
        expectTextShownWhole(field(window, QStringLiteral("txtIBAN_0")), iban);
}

TEST_F(Perustiedot, BrowsingForTheChartAddsTheChartExtensionToATypedName)
{
    frmPerustiedot& window = open();
    field(window, QStringLiteral("txtTilikartta"))->setText(rootPath(QStringLiteral("kartat/oma.qnp")));
    // The queued answer stands in for the user's choice in the file dialog. It already ends in
    // ".qnp", so the extension is checked as the dialog received it, without a dot.
    prompts.answerFile(rootPath(QStringLiteral("kartat/uusi.qnp")));
    click(window, "cmdSelaa");

    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs.last().defaultExtension, QStringLiteral("qnp"));
    EXPECT_EQ(field(window, QStringLiteral("txtTilikartta"))->text(), rootPath(QStringLiteral("kartat/uusi.qnp")));
}

// The window names no default button: Enter in a box of any tab presses none (such as "Selaa"
// beside the chart's box, which would open the file dialog).
TEST_F(Perustiedot, EnterInABoxPressesNoButton)
{
    frmPerustiedot& window = open();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList painetut;
    // Listens to all the push buttons of the window, so a button pressed by mistake is reported by
    // its name.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        QObject::connect(button, &QPushButton::clicked, &window, [&painetut, button] { painetut << button->objectName(); });
    auto* tabs = field<QTabWidget>(window, QStringLiteral("SSTab1"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        for (QLineEdit* box : tabs->widget(tab)->findChildren<QLineEdit*>()) {
            // Hidden or disabled boxes cannot take the focus, so a user could not press Enter in
            // them.
            if (!box->isVisible() || !box->isEnabled()) continue;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(painetut, QStringList()) << box->objectName().toStdString();
            // Cleared for each box, so that a press caused by one is not blamed on the next.
            painetut.clear();
        }
    }
    EXPECT_TRUE(prompts.fileDialogs.isEmpty());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Perustiedot, AWrongAccountNumberIsQuestionedAndNoKeepsEverythingUnsaved)
{
    writeBytes(perusOma(), "txtNimi = Alfa Ky\r\n");
    frmPerustiedot& window = open();
    // Row 1 holds an acceptable number with a blank inside, and row 3 one whose last digit is
    // wrong. Only row 3 may be questioned, and blanks alone are no reason to ask.
    field(window, QStringLiteral("txtTilinumero_1"))->setText(QStringLiteral("1234 56-785"));
    field(window, QStringLiteral("txtTilinumero_3"))->setText(QStringLiteral(" 1234 56-786"));

    prompts.answer(ui::vbNo);
    click(window, "cmdOK");

    ASSERT_EQ(prompts.messages.size(), 1);
    // The question shows the number without its blanks: " 1234 56-786" has become "123456-786",
    // and the box holds the same text.
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Tilinumerossa 123456-786 voi olla näppäilyvirhe. Hyväksytäänkö silti?"));
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNo);
    // The second button is No, so pressing Enter at the question does not accept the number.
    EXPECT_EQ(prompts.messages[0].defaultButton(), 2);
    EXPECT_EQ(field<QTabWidget>(window, QStringLiteral("SSTab1"))->currentIndex(), 1);
    // The window's own focusWidget() is asked, since it names the box even when the window is not
    // the active one.
    EXPECT_EQ(window.focusWidget(), field(window, QStringLiteral("txtTilinumero_3")));
    EXPECT_EQ(field(window, QStringLiteral("txtTilinumero_3"))->selectedText(), QStringLiteral("123456-786"))
        << "what is typed replaces the number";
    // No stops the whole save, not just the row in question.
    EXPECT_EQ(readBytes(perusOma()), QByteArray("txtNimi = Alfa Ky\r\n"));
    EXPECT_TRUE(loaded());

    // Yes accepts the same number as it stands. Both rows are then saved without blanks, so row 1
    // loses the one it was typed with.
    prompts.answer(ui::vbYes);
    click(window, "cmdOK");
    settle();
    const QMap<QString, QString> written = settingsOf(readBytes(perusOma()));
    EXPECT_EQ(written.value(QStringLiteral("txtTilinumero(1)")), QStringLiteral("123456-785"));
    EXPECT_EQ(written.value(QStringLiteral("txtTilinumero(3)")), QStringLiteral("123456-786"));
    EXPECT_FALSE(loaded());
}

TEST_F(Perustiedot, AWrongIbanIsQuestionedAndARightOneIsSavedAsTyped)
{
    frmPerustiedot& window = open();
    field(window, QStringLiteral("txtIBAN_0"))->setText(QStringLiteral("FI59 4001 0010 0000 25"));
    // Only the last digit differs from row 0. The IBAN standard moves "FI59" to the end as 151859
    // and wants remainder 1 modulo 97. One more in that digit adds 1000000, whose remainder is 27,
    // so the result is 28.
    field(window, QStringLiteral("txtIBAN_4"))->setText(QStringLiteral("FI59 4001 0010 0000 26"));

    prompts.answer(ui::vbNo);
    click(window, "cmdOK");

    ASSERT_EQ(prompts.messages.size(), 1);
    // Unlike a domestic account number, the IBAN keeps its blanks, both in the question and in the
    // file.
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("IBAN-tilinumero FI59 4001 0010 0000 26 on virheellistä muotoa. Jatketaanko silti?"));
    EXPECT_EQ(prompts.messages[0].defaultButton(), 2);
    EXPECT_EQ(window.focusWidget(), field(window, QStringLiteral("txtIBAN_4")));
    EXPECT_FALSE(QFile::exists(perusOma()));

    // An empty IBAN is accepted without a question, so no answer is queued for the second OK.
    field(window, QStringLiteral("txtIBAN_4"))->clear();
    click(window, "cmdOK");
    settle();
    EXPECT_EQ(settingsOf(readBytes(perusOma())).value(QStringLiteral("txtIBAN(0)")),
              QStringLiteral("FI59 4001 0010 0000 25"));
}

TEST_F(Perustiedot, ANewNameShowsInTheCaptionsAtOnce)
{
    gTyovaihe = QStringLiteral("ol");
    frmPerustiedot& window = open();
    field(window, QStringLiteral("txtNimi"))->setText(QStringLiteral("Uusi nimi"));
    click(window, "cmdOK");
    // There is no settle() after the click, so the global name and both captions must have changed
    // by the time OK returns.
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("Uusi nimi"));
    EXPECT_EQ(frmMDI::ladattu()->windowTitle(), QStringLiteral("KELVIO OSTORESKONTRA - Uusi nimi"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("KELVIO OSTORESKONTRA - Uusi nimi"));
}

TEST_F(Perustiedot, ARateOnTwoRowsKeepsTheWindowOpenOnTheVatTab)
{
    // The same rate with different accounts: it is the rate alone that may not occur twice.
    vatRows({QStringLiteral("24|3456|2940"), QStringLiteral("24|3457|2941")});
    frmPerustiedot& window = open();
    field(window, QStringLiteral("txtNimi"))->setText(QStringLiteral("Uusi nimi"));

    click(window, "cmdOK");
    EXPECT_EQ(settingsOf(readBytes(perusOma())).value(QStringLiteral("txtNimi")), QStringLiteral("Uusi nimi"))
        << "the other settings are saved first";
    // Cleared so that the check below shows whether the refused Cancel set it. Cancel is held back
    // by the doubled rate just as OK was, which is why the message is expected twice.
    gPeruttu = false;
    click(window, "cmdPeruuta");
    settle();

    EXPECT_EQ(prompts.messageTexts(),
              QStringList(2, QStringLiteral("Ainakin verokanta 24 esiintyy kahdesti.\nKorjaa alv-tili-tiedot.")));
    EXPECT_EQ(field<QTabWidget>(window, QStringLiteral("SSTab1"))->currentIndex(), 2);
    EXPECT_TRUE(loaded());
    EXPECT_FALSE(gPeruttu);

    auto* grid = field<QTableView>(window, QStringLiteral("grdAlvTilit"));
    // The delete button works on the current row. Making the second row current is what puts 3457
    // and 2941 into the question, and the first row stays.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    prompts.answer(ui::vbYes);
    click(window, "cmpPoistaALV");
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[2].title, QStringLiteral("POISTETAAN RIVI '24'"));
    EXPECT_EQ(
        prompts.messages[2].text,
        QStringLiteral("Poistetaanko aktiivinen rivi\r\nprosentti:24\r\nKassa-aletili:3457\r\nYlikorkotili:2941"));
    // With the double gone Cancel goes through. It sets gPeruttu but does not bring the deleted
    // row back.
    click(window, "cmdPeruuta");
    settle();

    EXPECT_FALSE(loaded());
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(vat(), "24|3456|2940");
}

TEST_F(Perustiedot, GridEditsAndDeletesAreStoredAtOnceAndStayAfterCancel)
{
    vatRows({QStringLiteral("24|3456|2940"), QStringLiteral("14|3455|2939"), QStringLiteral("10|3454|2938")});
    frmPerustiedot& window = open();
    auto* grid = field<QTableView>(window, QStringLiteral("grdAlvTilit"));

    // Column 1 is the cash-discount account. The next line reads it through another connection, so
    // the edit must be in the database as soon as setData() returns.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("3400")));
    EXPECT_EQ(vat(), "24|3400|2940 14|3455|2939 10|3454|2938");
    grid->selectRow(1);
    // Adds the third row to the selection made by selectRow(1), so Delete has two rows to remove.
    // No answer is queued for the key, unlike for the delete button elsewhere.
    grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(vat(), "24|3400|2940");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    click(window, "cmdPeruuta");
    settle();

    EXPECT_EQ(vat(), "24|3400|2940");
    EXPECT_FALSE(QFile::exists(perusOma()));
    ASSERT_NE(frmMDI::ladattu()->datALV(), nullptr);
    // The frame's recordset was bound before the edit and still gives the new account after the
    // window is cancelled.
    EXPECT_EQ(frmMDI::ladattu()->datALV()->value(QStringLiteral("KassaAleTili")).toString(), QStringLiteral("3400"));
}

// The VAT grid lets Tab out at its edges, to its buttons and back to the box above it; the tabs
// switch by Ctrl keys from the grid, and the buttons have access keys of their own.
TEST_F(Perustiedot, TheVatGridIsLeftByTabAndItsButtonsAndTheOtherTabsAreOneKeyAway)
{
    vatRows({QStringLiteral("24|3456|2940"), QStringLiteral("14|3455|2939")});
    frmPerustiedot& window = open();
    focus::tabWalk(&window, 0);
    auto* tabs = field<QTabWidget>(window, QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(2);
    auto* grid = field<QTableView>(window, QStringLiteral("grdAlvTilit"));
    // Gives the grid the focus and makes one cell current. Which cell it is decides whether Tab
    // moves within the grid or leaves it.
    const auto toCell = [grid](int row, int column) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
    };
    // The last cell of two rows and three columns, from where Tab goes on to the add button
    // instead of wrapping. The first cell is the matching edge for Shift+Tab.
    toCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(focus::focusedName(), QStringLiteral("cmdLisaaAlvRivi"));
    toCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus::focusedName(), QStringLiteral("chkVaadiTiliointi"));
    toCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 3);
    // Sent to the widget that now has the focus, because the grid is on the page just left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);

    // No two controls of the window may share an access key. The loop below then makes sure that
    // the grid's three buttons are among those that have one.
    EXPECT_EQ(access_keys::clashes(window), QStringList());
    const QStringList keys = access_keys::taken(window);
    for (const char* button : {"cmdLisaaAlvRivi", "cmpPoistaALV", "cmdLisaaALV255"})
        EXPECT_TRUE(std::ranges::any_of(keys, [button](const QString& key) { return key.endsWith(QLatin1String(button)); }))
            << button;
    toCell(0, 1);
    QTest::keyClick(grid, Qt::Key_L, Qt::AltModifier);
    // The access key clicks its button a moment after it shows the button down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 3; }));
    EXPECT_EQ(vat(), "24|3456|2940 14|3455|2939 25,5||");
}

TEST_F(Perustiedot, AddingARowGivesTheNewRateOnceAndThenAnEmptyRow)
{
    frmPerustiedot& window = open();
    // Adding does nothing in an empty table, and deleting there ends in a notice instead of a
    // question.
    click(window, "cmdLisaaAlvRivi");
    EXPECT_EQ(vat(), "") << "an empty table stays empty";
    prompts.answer(ui::vbYes);
    click(window, "cmpPoistaALV");
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Ei tietoja poistettavaksi."));
    EXPECT_EQ(prompts.messages.last().icon(), ui::vbExclamation);
    // The window is closed before the row is written, so that the next open() binds a recordset
    // that includes it.
    frmPerustiedot::pura();
    settle();

    vatRows({QStringLiteral("24|3456|2940")});
    frmPerustiedot& again = open();
    click(again, "cmdLisaaAlvRivi");
    // The first click adds 25,5 without accounts. The second finds that rate present and adds an
    // empty row, so the rate is not doubled.
    click(again, "cmdLisaaAlvRivi");

    EXPECT_EQ(vat(), "24|3456|2940 25,5|| ||");
    EXPECT_EQ(field<QTableView>(again, QStringLiteral("grdAlvTilit"))->model()->rowCount(), 3);
}

TEST_F(Perustiedot, TheNewRateTakesTheAccountsOf24AndOffersToDeleteOldRates)
{
    struct Case {
        const char* cashDiscount24;
        QStringList after;
    };
    // The 25,5 row takes over the accounts of 24. A four-digit cash-discount account moves to
    // 25,5, and 24 gets it with a 1 appended: 3456 becomes 34561. The five-digit 34567 stays with
    // 24 as it is, blank included, and 25,5 gets none. The overpaid-interest account 2940 is
    // copied in both cases.
    const Case cases[] = {
        {"3456", {"24|34561|2940", "13|3455|2939", "25,5|3456|2940"}},
        {"34567", {"24|34567 |2940", "13|3455|2939", "25,5||2940"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cashDiscount24);
        // Each round starts from an emptied table and message list, since the checks count rows
        // and messages from the beginning.
        jet::Database::open(rootPath(QStringLiteral("alfa/perusalv.oma")))
            .execute(QStringLiteral("DELETE * FROM AlvTilit"));
        vatRows({QStringLiteral("24|%1 |2940").arg(QString::fromLatin1(c.cashDiscount24)),
                 QStringLiteral("23|3454|2938"), QStringLiteral("13|3455|2939"), QStringLiteral("9|3453|2937")});
        prompts.messages.clear();
        frmPerustiedot& window = open();

        // In the order of the messages: OK to the notice, Yes to deleting 23, No to 13 and Yes to
        // 9. That is why 23 and 9 are missing from the expected rows.
        for (int answer : {ui::vbOK, ui::vbYes, ui::vbNo, ui::vbYes}) prompts.answer(answer);
        click(window, "cmdLisaaALV255");

        EXPECT_EQ(vat(), c.after.join(u' ').toStdString());
        ASSERT_EQ(prompts.messages.size(), 4);
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("lisätty ALV-kanta 25,5%\r\n"
                                 "Tarkista, että KassaAleTili ja Ylikorkotili 25,5% ja 24% kannoille ok"));
        EXPECT_EQ(prompts.messages[1].title, QStringLiteral("POISTETAANKO 23% ALV-KANTA"));
        EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Poistetaanko vanha ALV-kanta 23%"));
        EXPECT_EQ(prompts.messages[1].flags, ui::vbYesNo | ui::vbQuestion);
        EXPECT_EQ(prompts.messages[2].title, QStringLiteral("POISTETAANKO VANHA 13% ALV-KANTA"));
        EXPECT_EQ(prompts.messages[3].title, QStringLiteral("POISTETAANKO VANHA 9% ALV-KANTA"));

        // The second click finds 25,5 present and 13 the only old rate left, so it raises two
        // messages, six in all, and leaves the table as it was.
        prompts.answer(ui::vbOK);
        prompts.answer(ui::vbNo);
        click(window, "cmdLisaaALV255");
        ASSERT_EQ(prompts.messages.size(), 6);
        EXPECT_EQ(prompts.messages[4].title, QStringLiteral("Ei tarvinnut lisätä"));
        EXPECT_EQ(prompts.messages[4].text, QStringLiteral("ALV-kannoissa oli jo 25,5"));
        EXPECT_EQ(prompts.messages[5].title, QStringLiteral("POISTETAANKO VANHA 13% ALV-KANTA"));
        EXPECT_EQ(vat(), c.after.join(u' ').toStdString());
        frmPerustiedot::pura();
        settle();
    }
}

TEST_F(Perustiedot, PrintDateDefaultsToTodayAndIsSavedOnlyOnOK)
{
    {
        // The block destroys this dialog before the next is made. Its text is no date, yet Cancel
        // closes without writing a file.
        frmTulostuspaiva window;
        EXPECT_EQ(field(window, QStringLiteral("txtTulostuspaiva"))->text(),
                  vb::Format(vb::Date(), QStringLiteral("Short Date")));
        EXPECT_TRUE(field<QCheckBox>(window, QStringLiteral("chkTulostetaan"))->isChecked());
        field(window, QStringLiteral("txtTulostuspaiva"))->setText(QStringLiteral("kesäkuu"));
        click(window, "cmdPeruuta");
    }
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("alfa/tulpvm.oma"))));

    frmTulostuspaiva window;
    field<QCheckBox>(window, QStringLiteral("chkTulostetaan"))->setChecked(false);
    field(window, QStringLiteral("txtTulostuspaiva"))->setText(QStringLiteral("1.2.2024"));
    click(window, "cmdOK");
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("alfa/tulpvm.oma"))),
              QByteArray("chkTulostetaan = 0\r\ntxtTulostuspaiva = 1.2.2024\r\n"));
    // A new dialog takes the date from the file, not today's date as the first one did.
    frmTulostuspaiva reopened;
    EXPECT_EQ(field(reopened, QStringLiteral("txtTulostuspaiva"))->text(), QStringLiteral("1.2.2024"));
}

// Entering the company on another workstation writes today's date into "tulpvm.oma" while the
// dialog's choice is saved: the entry has read the file and not yet written it. The save waits for
// the entry's write, and the choice the user saved is what the file keeps.
TEST_F(Perustiedot, ThePrintDateChoiceSurvivesACompanyEntryMeanwhile)
{
    const QString tiedosto = rootPath(QStringLiteral("alfa/tulpvm.oma"));
    writeBytes(tiedosto, "chkTulostetaan = 1\r\ntxtTulostuspaiva = 1.2.2024\r\n");
    frmTulostuspaiva window;
    field<QCheckBox>(window, QStringLiteral("chkTulostetaan"))->setChecked(false);
    StartedWorkstation dialogi;
    bool odotti = false;
    // Called when the dialog's save finds the file locked and is about to wait. It is set before
    // the workstation starts, and the flag makes it meet once, however often the save waits.
    os::FileLock::beforeWaiting() = [&](const QString&) {
        if (!std::exchange(odotti, true)) dialogi.meet();
    };
    dialogi.start([&] {
        dialogi.meet();
        click(window, "cmdOK");
        // If the save went through without waiting, the second meeting is kept here. Either way
        // the dialog's side meets exactly twice, so the entry is not left waiting for a partner.
        if (!odotti) dialogi.meet();
        return true;
    });
    bool tavattu = false;
    // Runs when the entry is about to put its new file in place, having already read the old one.
    // Only the first call meets, as a later one would find nobody on the other side.
    os::beforePlacing() = [&](const QString&) {
        if (std::exchange(tavattu, true)) return;
        dialogi.meet();  // the dialog saves now
        dialogi.meet();  // it waits for this write, or it has written
    };
    kirjoitaTulostuspaiva();
    EXPECT_TRUE(dialogi.endedWell());
    // The entry alone would have left today's date. The unticked box and 1.2.2024 show that the
    // dialog's save came last and was not overwritten.
    EXPECT_EQ(readBytes(tiedosto), QByteArray("chkTulostetaan = 0\r\ntxtTulostuspaiva = 1.2.2024\r\n"));
}

TEST_F(Perustiedot, ViewingTheChartHidesThePostingButtonsAndAChangedChartClosesTheEditor)
{
    const QString kartta = rootPath(QStringLiteral("oy13.qnp"));
    luoTilikartta(kartta);
    // The chart is saved as the company's setting before the windows open, so the editor and the
    // later viewing both start from it.
    writeBytes(perusOma(), (QStringLiteral("txtTilikartta = ") + kartta + QStringLiteral("\r\n")).toUtf8());
    frmMDI::lataa()->show();
    frmTilikartta::nayta();
    ASSERT_NE(frmTilikartta::ladattu(), nullptr);

    frmPerustiedot& window = open();
    field(window, QStringLiteral("txtTilikartta"))->setText(rootPath(QStringLiteral("muu.qnp")));
    QString caption;
    bool buttonsHidden = false;
    // Registered before the click, because the chart opens as a modal window and the click does
    // not return until it is closed.
    modal::answer<QWidget>([&](QWidget& picker) {
        caption = picker.windowTitle();
        // isHidden() is true for a button that was itself hidden, whereas a false isVisible()
        // could also come from a parent that is not shown.
        buttonsHidden = field<QPushButton>(picker, QStringLiteral("cmdDebetiksi"))->isHidden()
            && field<QPushButton>(picker, QStringLiteral("cmdKreditiksi"))->isHidden();
    });
    click(window, "cmdTarkasteleTilikarttaa");
    EXPECT_EQ(caption, QStringLiteral("Tilikartta (") + kartta + u')') << "the saved chart, not the one typed";
    EXPECT_TRUE(buttonsHidden);
    // Viewing leaves the chart editor open. It is OK, which saves the changed chart name, that
    // closes it.
    EXPECT_NE(frmTilikartta::ladattu(), nullptr);

    click(window, "cmdOK");
    settle();
    EXPECT_EQ(frmTilikartta::ladattu(), nullptr);
    EXPECT_TRUE(prompts.problems.isEmpty());
}
