/*
 * Exercises the dialog in which the user picks a printer and a number of copies. Its list comes
 * from the installed printers, from the allowed names in tulostimet.oma or from an enumeration,
 * according to files that must be in place before the dialog is made. A choice takes effect only
 * on OK, which sets print::current(), clears gPeruttu and saves the copies and the hide choice in
 * the company's tulostin.oma. Recording printers replace the real ones, and prompts holds the
 * answers and the messages.
 */
#include "common/frmtulostin.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/os/lockedfile.h"
#include "platform/os/process.h"
#include "platform/print/recording.h"
#include "platform/ui/clipboard.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using print::RecordingPrinterSpec;

class Tulostin : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The dialog keeps its own settings in the company's folder, so a company is opened before
        // each test.
        openCompany();
        // Cleared here, so the true that the cancel test finds must have been set by cmdPeruuta.
        gPeruttu = false;
    }
    template <class T>
    static T* osa(QWidget& ikkuna, const char* nimi)
    {
        return namedControl<T>(ikkuna, nimi);
    }
    static QStringList lista(QWidget& ikkuna)
    {
        QStringList nimet;
        auto* lst = osa<QComboBox>(ikkuna, "lst");
        for (int i = 0; i < lst->count(); ++i) nimet.append(lst->itemText(i));
        return nimet;
    }
    // The name must be in the list: findText gives -1 for one that is not, and that would clear
    // the choice.
    static void valitse(QWidget& ikkuna, const QString& nimi)
    {
        auto* lst = osa<QComboBox>(ikkuna, "lst");
        lst->setCurrentIndex(lst->findText(nimi));
    }
    static void paina(QWidget& ikkuna, const char* nimi) { osa<QAbstractButton>(ikkuna, nimi)->click(); }
    // Writes the bytes as they are, without the lock that kirjoitaTulostinlista takes, so a test
    // can set up any content, a byte order mark included.
    void kirjoitaLista(const QByteArray& sisalto) { writeBytes(rootPath(QStringLiteral("tulostimet.oma")), sisalto); }
    // Has to be called before the dialog is built to have an effect on its list.
    void asetus(const QString& avain, const QString& arvo)
    {
        se_IniKirjoita(rootPath(QStringLiteral("kysytulo.oma")), QString(), avain, arvo);
    }

    // One printer for each case: Canon is plain and the default, HP bears a redirected name, and
    // Tarra takes a single copy.
    print::RecordingSystem printers{{RecordingPrinterSpec{QStringLiteral("Canon")},
                                     RecordingPrinterSpec{QStringLiteral("HP (redirected 3)")},
                                     RecordingPrinterSpec{QStringLiteral("Tarra"), QSizeF(10, 5), 1}}};
};

TEST_F(Tulostin, ListsTheInstalledPrintersAndPreselectsTheDefault)
{
    // Tarra is current, yet Canon must be preselected: the dialog starts from the system's default
    // printer, not from the one the program used last.
    print::makeCurrent(QStringLiteral("Tarra"));
    frmTulostin ikkuna;
    EXPECT_EQ(ikkuna.windowTitle(), QStringLiteral("Valitse tulostin"));
    // The choice is this program's own; the system's default printer stays, whatever the system.
    EXPECT_EQ(osa<QLabel>(ikkuna, "Label1")->text(),
              QStringLiteral("Valitse tulostin. Valinta ei vaihda järjestelmän oletuskirjoitinta:"));
    EXPECT_EQ(lista(ikkuna),
              (QStringList{QStringLiteral("Canon"), QStringLiteral("HP (redirected 3)"), QStringLiteral("Tarra")}));
    EXPECT_EQ(osa<QComboBox>(ikkuna, "lst")->currentText(), QStringLiteral("Canon"));
    // isHidden tells the control's own state. The dialog is not shown here, so isVisible would be
    // false for every control in it.
    EXPECT_FALSE(osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->isHidden());
    EXPECT_TRUE(osa<QLabel>(ikkuna, "lblRajattu")->isHidden());
    EXPECT_EQ(osa<QComboBox>(ikkuna, "txtKpl")->count(), 100);
    EXPECT_EQ(osa<QComboBox>(ikkuna, "txtKpl")->currentText(), QStringLiteral("1"));

    osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->click();
    EXPECT_EQ(lista(ikkuna), (QStringList{QStringLiteral("Canon"), QStringLiteral("Tarra")}));
    // The second click brings the redirected printer back, so hiding only filters the list.
    osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->click();
    EXPECT_EQ(lista(ikkuna).size(), 3);
}

TEST_F(Tulostin, HidingTheDefaultRedirectedPrinterSelectsTheFirstListedOne)
{
    printers.setDefaultPrinter(QStringLiteral("HP (redirected 3)"));
    frmTulostin ikkuna;
    EXPECT_EQ(osa<QComboBox>(ikkuna, "lst")->currentText(), QStringLiteral("HP (redirected 3)"));

    osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->click();
    // The chosen printer has left the list, so the choice falls to the first one that remains, and
    // OK must use that one.
    EXPECT_EQ(osa<QComboBox>(ikkuna, "lst")->currentText(), QStringLiteral("Canon"));
    paina(ikkuna, "cmdOK");
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Canon"));
}

TEST_F(Tulostin, HideBoxShowsOnlyWithRedirectedPrinters)
{
    // Takes the fixture's place as the printer system while it lives. The Finnish wording counts
    // as redirected too, also with text after the closing bracket.
    print::RecordingSystem paikalliset(
        QStringList{QStringLiteral("Canon"), QStringLiteral("Epson (uudelleenohjattu 2)x")});
    frmTulostin ikkuna;
    EXPECT_FALSE(osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->isHidden());
    print::RecordingSystem yksi(QStringList{QStringLiteral("Canon")});
    // Made after yksi took over, so it sees Canon alone and has nothing to hide.
    frmTulostin toinen;
    EXPECT_TRUE(osa<QCheckBox>(toinen, "chkPiilotaRedirectPrinters")->isHidden());
}

TEST_F(Tulostin, AllowedListAdmitsInstalledNamesOrEveryLineInFastMode)
{
    const QStringList asennetut = {QStringLiteral("Canon"), QStringLiteral("HP")};
    // Row by row: a name that is not installed and a blank line drop out. PIKA as the first line
    // that is not blank starts the fast mode, which admits each later line unchecked, leading
    // space and all. In second place pika is just a name that is not installed, and a bare LF
    // parts lines as well. Without the fast mode names must match exactly, so ' Canon' and 'hp'
    // are refused.
    const struct {
        const char* lista;
        QStringList odotettu;
    } tapaukset[] = {
        {"Canon\r\nPuuttuva\r\n  \r\nHP\r\n", {QStringLiteral("Canon"), QStringLiteral("HP")}},
        {"\r\nPIKA\r\nPuuttuva\r\n Canon\r\n", {QStringLiteral("Puuttuva"), QStringLiteral(" Canon")}},
        {"Canon\npika\nPuuttuva", {QStringLiteral("Canon")}},
        {" Canon\r\nhp\r\n", {}},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(sallitutTulostimet(tulosteapu::rivit(QString::fromLatin1(t.lista)), asennetut), t.odotettu)
            << t.lista;
}

TEST_F(Tulostin, AllowedListReplacesTheInstalledOnes)
{
    kirjoitaLista("HP (redirected 3)\r\nEi ole\r\n");
    frmTulostin ikkuna;
    EXPECT_EQ(lista(ikkuna), QStringList{QStringLiteral("HP (redirected 3)")});
    // With an allowed list the hide box is gone, even though the one printer listed is a
    // redirected one.
    EXPECT_TRUE(osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->isHidden());
    EXPECT_EQ(osa<QLabel>(ikkuna, "lblRajattu")->text(),
              QStringLiteral("(valittavissa olevat tulostimet rajattu, ks ")
                  + rootPath(QStringLiteral("tulostimet.oma")) + QStringLiteral(")"));
    EXPECT_FALSE(osa<QLabel>(ikkuna, "lblRajattu")->isHidden());
}

TEST_F(Tulostin, OkMakesTheChoiceCurrentWithItsCopies)
{
    // A fraction is cut off, so 2,7 gives 2 copies, and zero or an empty box gives 1.
    const struct {
        const char* kpl;
        int kopiot;
    } tapaukset[] = {{"2,7", 2}, {"0", 1}, {"", 1}, {"5", 5}};
    for (const auto& t : tapaukset) {
        // The round before left HP current. Going back to the default makes the check for Canon
        // below mean something.
        print::followDefaultPrinter();
        frmTulostin ikkuna;
        valitse(ikkuna, QStringLiteral("HP (redirected 3)"));
        EXPECT_EQ(print::current().deviceName(), QStringLiteral("Canon")) << "the choice counts only on OK";
        osa<QComboBox>(ikkuna, "txtKpl")->setCurrentText(QString::fromLatin1(t.kpl));
        // Set to true, so the false below must come from OK.
        gPeruttu = true;
        paina(ikkuna, "cmdOK");
        EXPECT_EQ(ikkuna.result(), QDialog::Accepted) << t.kpl;
        EXPECT_FALSE(gPeruttu);
        EXPECT_EQ(print::current().deviceName(), QStringLiteral("HP (redirected 3)"));
        EXPECT_EQ(print::current().copies(), t.kopiot) << t.kpl;
    }
}

TEST_F(Tulostin, CopiesAndHideChoiceComeBackFromTheCompanysFile)
{
    {
        // This dialog is gone before the next one is made, so the values can only come back
        // through the file.
        frmTulostin ikkuna;
        osa<QComboBox>(ikkuna, "txtKpl")->setCurrentText(QStringLiteral("3"));
        osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->click();
        paina(ikkuna, "cmdOK");
    }
    // The folder name is joined to the file name as it is, so it must end in a separator.
    EXPECT_EQ(fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("tulostin.oma"), QString(), QStringLiteral("txtKpl")),
              QStringLiteral("3"));
    frmTulostin uusi;
    EXPECT_EQ(osa<QComboBox>(uusi, "txtKpl")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(lista(uusi), (QStringList{QStringLiteral("Canon"), QStringLiteral("Tarra")}));
}

TEST_F(Tulostin, OneCopyPrinterShowsTheNoteInPlaceOfTheCopiesBox)
{
    frmTulostin ikkuna;
    valitse(ikkuna, QStringLiteral("Tarra"));
    EXPECT_TRUE(osa<QComboBox>(ikkuna, "txtKpl")->isHidden());
    EXPECT_TRUE(osa<QLabel>(ikkuna, "lblKpl")->isHidden());
    EXPECT_FALSE(osa<QLabel>(ikkuna, "lblVainYksiKopio")->isHidden());
    // Tarra is only chosen, not confirmed, so the current printer has not changed, although the
    // copies box has already given way to the note.
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Canon"));
    valitse(ikkuna, QStringLiteral("Canon"));
    EXPECT_FALSE(osa<QComboBox>(ikkuna, "txtKpl")->isHidden());
    EXPECT_TRUE(osa<QLabel>(ikkuna, "lblVainYksiKopio")->isHidden());
}

TEST_F(Tulostin, UnusablePrinterIsToldWhenChosenAndOnOk)
{
    // The false makes Rikki a printer that is installed but cannot be printed to.
    print::RecordingSystem rikki{{RecordingPrinterSpec{QStringLiteral("Canon")},
                                  RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false}}};
    frmTulostin ikkuna;
    valitse(ikkuna, QStringLiteral("Rikki"));
    ASSERT_EQ(prompts.messages.size(), 1);
    // The message comes at the choice itself, before OK. The index counts from zero, so Rikki,
    // second in the list, is 1.
    EXPECT_EQ(
        prompts.messages[0].text,
        QStringLiteral("Tulostinta 'Rikki' (index: 1) ei löydy tai sille ei voi tulostaa.\r\nValitse toinen tulostin"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TULOSTIN EI KÄYTETTÄVISSÄ (lst_Click.1.2)"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbExclamation);
    paina(ikkuna, "cmdOK");
    // OK checks again and tells it under another title; the dialog is not accepted.
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("TULOSTIN EI KÄYTETTÄVISSÄ (click.1)"));
    EXPECT_NE(ikkuna.result(), QDialog::Accepted);
}

// A fast allowed list may name a printer that is not installed: printing would silently go to
// whichever printer happened to be current.
TEST_F(Tulostin, OkRefusesAFastListEntryThatIsNotInstalled)
{
    // In small letters the word starts the fast mode too, so Kadonnut is listed without being
    // installed.
    kirjoitaLista("pika\r\nKadonnut\r\nCanon\r\n");
    frmTulostin ikkuna;
    valitse(ikkuna, QStringLiteral("Kadonnut"));
    paina(ikkuna, "cmdOK");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Tulostinta ei löydy tai sille ei voi tulostaa.\r\nValitse toinen tulostin"));
    EXPECT_NE(ikkuna.result(), QDialog::Accepted);
    // A refused OK saves nothing, so the settings file has not come into being.
    EXPECT_FALSE(QFile::exists(gYrityksenHakemisto + QStringLiteral("tulostin.oma")));
    // The same dialog goes on after the refusal and accepts a printer that is installed.
    valitse(ikkuna, QStringLiteral("Canon"));
    paina(ikkuna, "cmdOK");
    EXPECT_EQ(ikkuna.result(), QDialog::Accepted);
}

TEST_F(Tulostin, EmptyAllowedListLeavesTheCurrentPrinterOnOk)
{
    // The only name is not installed, so the list is empty. OK then has nothing to switch to and
    // still accepts, with the current printer kept.
    kirjoitaLista("Ei ole\r\n");
    frmTulostin ikkuna;
    EXPECT_TRUE(lista(ikkuna).isEmpty());
    paina(ikkuna, "cmdOK");
    EXPECT_EQ(ikkuna.result(), QDialog::Accepted);
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Canon"));
}

TEST_F(Tulostin, EnumerationListsItsNamesOrThePlaceholder)
{
    asetus(QStringLiteral("chkHaeTulostimetAPIlla"), QStringLiteral("1"));
    // Verkko is not among the fixture's printers, so the names must come from the enumeration. The
    // one that is only a space is left out.
    printers.setEnumeration({{0, {}, QStringLiteral("Canon"), {}},
                             {0, {}, QStringLiteral(" "), {}},
                             {0, {}, QStringLiteral("Verkko"), {}}});
    frmTulostin ikkuna;
    EXPECT_EQ(lista(ikkuna), (QStringList{QStringLiteral("Canon"), QStringLiteral("Verkko")}));
    printers.setEnumeration({});
    // An enumeration that finds nothing gives one placeholder line instead of an empty list.
    frmTulostin tyhja;
    EXPECT_EQ(lista(tyhja), QStringList{QStringLiteral("[No printers available]")});
}

TEST_F(Tulostin, CancelSetsTheCancelledFlag)
{
    frmTulostin ikkuna;
    valitse(ikkuna, QStringLiteral("Tarra"));
    paina(ikkuna, "cmdPeruuta");
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Canon"));
}

TEST_F(Tulostin, PrinterNamesGoToTheClipboardAndOnYesToTheList)
{
    os::RecordingLauncher kaynnistin;
    frmTulostin ikkuna;
    // Hides the redirected printer first: the clipboard and the file must hold the names on show,
    // not all the installed ones.
    osa<QCheckBox>(ikkuna, "chkPiilotaRedirectPrinters")->click();
    prompts.answer(ui::vbYes);
    paina(ikkuna, "cmdTulostimienNimetLeikeP");
    EXPECT_EQ(ui::clipboard().text(), QStringLiteral("Canon\r\nTarra\r\n"));
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("tulostimet.oma"))), QByteArray("Canon\r\nTarra\r\n"));
    EXPECT_EQ(prompts.messages.size(), 3);
    // Of the three messages the second is the offer to create the list, which the Yes answers.
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("LUODAAN LISTA VALINTALISTALLA NÄYTETTÄVISTÄ TULOSTIMISTA"));
    // The list opens in the text editor, which is the desktop's program for text files by default.
    ASSERT_EQ(kaynnistin.opened.size(), 1);
    EXPECT_EQ(kaynnistin.opened[0].toLocalFile(), rootPath(QStringLiteral("tulostimet.oma")));
}

// The list is a settings file of the data root that workstations share: written in the turn of its
// writers, as every settings file is, so that a write not had within the lock wait writes nothing;
// and read as the settings files are, one the text editor saved as UTF-8 with its mark as such.
TEST_F(Tulostin, TheListIsWrittenAndReadAsASettingsFile)
{
    const QString polku = rootPath(QStringLiteral("tulostimet.oma"));
    // Kept short, so the write that is meant to fail gives up soon.
    os::setFileLockWait(std::chrono::milliseconds(50));
    {
        // Stands for another workstation in the middle of its write. The block releases the lock
        // before the write that should succeed.
        const os::SettingsLock toinenTyoasema(polku);
        const auto kirjoita = [] { kirjoitaTulostinlista(QStringLiteral("Canon\r\n")); };
        expectVbError(70, kirjoita, "the other's turn");
    }
    // The failed write must not leave even an empty file, since an existing list limits the choice
    // of printers.
    EXPECT_FALSE(QFile::exists(polku));
    kirjoitaTulostinlista(QStringLiteral("Canon\r\nTarra\r\n"));
    EXPECT_EQ(readBytes(polku), QByteArray("Canon\r\nTarra\r\n"));

    // The mark stands in a literal of its own because C and a are hex digits and would be read as
    // part of the last escape. Were the mark taken as text, the first name would not match Canon
    // and would drop out.
    kirjoitaLista(QByteArray("\xEF\xBB\xBF") + "Canon\r\nHP (redirected 3)\r\n");
    frmTulostin ikkuna;
    EXPECT_EQ(lista(ikkuna), (QStringList{QStringLiteral("Canon"), QStringLiteral("HP (redirected 3)")}));
}

TEST_F(Tulostin, ClickOnTheLimitNoteOffersToDeleteTheList)
{
    kirjoitaLista("Canon\r\n");
    frmTulostin ikkuna;
    // No comes first, since the file must survive it for the Yes to have something to delete.
    prompts.answer(ui::vbNo);
    // A label has no click() as the buttons do, so a mouse event is sent to it.
    QTest::mouseClick(osa<QLabel>(ikkuna, "lblRajattu"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("tulostimet.oma"))));
    prompts.answer(ui::vbYes);
    QTest::mouseClick(osa<QLabel>(ikkuna, "lblRajattu"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("tulostimet.oma"))));
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("Poistettu. Seuraavalla tulostuskerralla näyttää kaikki tulostimet"));
}

TEST_F(Tulostin, PropertiesOpenTheSetUpDialogOfTheChosenPrinter)
{
    frmTulostin ikkuna;
    valitse(ikkuna, QStringLiteral("Tarra"));
    paina(ikkuna, "cmdOminaisuudet");
    EXPECT_EQ(printers.setupDialogs, QStringList{QStringLiteral("Tarra")});
    // After the set-up dialog the list stands on the default printer again, so Tarra would have to
    // be chosen anew before OK.
    EXPECT_EQ(osa<QComboBox>(ikkuna, "lst")->currentText(), QStringLiteral("Canon"));
}

}  // namespace
