/*
 * Checks the helpers around the forms: start-up and locale checks, opening phone numbers and web
 * pages, small form utilities, the notice window and the debug trace. Launchers, hooks, a fake
 * clock and prepared answers replace the outside world, so nothing is really dialled, opened or
 * waited for. Several of these are process-wide and hold references to a test's local variables,
 * so they are removed before the test ends. The trace tests also depend on a debug switch and on
 * the text collected in gDebugKooste.
 */
#include "support/captions.h"
#include "support/hostile.h"
#include "support/modal.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "dormant/frmilmoitus.h"
#include "dormant/frmoikaisuperuste.h"
#include "dormant/frmvuokrapaikat.h"
#include "dormant/vezuvuvlenu_pienet.h"
#include "dormant/vezuvuvyhteinen_pienet.h"
#include "dormant/zorivuduru2_debug.h"
#include "dormant/zorivuduru2_ymparisto.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/ui/colour_dialog.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>

using namespace dormant;

namespace {

// Undoes the two global settings these tests change, the default locale and the colour chooser,
// even when a test stops early at a failed assertion. The base teardown must be called by hand,
// because C++ does not chain overrides.
class Ymparisto : public TestEnv {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
        ui::setColourChooser({});
        TestEnv::TearDown();
    }
};

TEST_F(Ymparisto, StartAndDateFormatChecks)
{
    // The check returns false even with the flag set, and clears the flag as it goes.
    gKaynnistysvirhe = true;
    EXPECT_FALSE(OnkoVirheitaKaynnistyksessa());
    EXPECT_FALSE(gKaynnistysvirhe);

    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_TRUE(fe_OnkoWindowsinPaivamaaramuotoSuomalainen());
    EXPECT_TRUE(prompts.messages.isEmpty());
    // The Swedish short date starts with the year, so the check fails and tells the user which
    // format is wanted.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));  // yyyy-MM-dd
    EXPECT_FALSE(fe_OnkoWindowsinPaivamaaramuotoSuomalainen());
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{"Päivämääärä ei ole muotoa p.k.vvvv\nVaihda Windowsin aluekohtaiset asetukset suomalaisiksi."});
}

TEST_F(Ymparisto, VersionsPhoneAndPages)
{
    // Windows 10 and 11 both report version 10.0, so the build number has to tell them apart.
    // Version 6.4 gives an empty name, while 4.0 gives the text for an unknown version.
    EXPECT_EQ(windowsVersionNimi(10, 0, 19045), QStringLiteral("Windows 10"));
    EXPECT_EQ(windowsVersionNimi(10, 0, 22631), QStringLiteral("Windows 11"));
    EXPECT_EQ(windowsVersionNimi(6, 1, 7601), QStringLiteral("Windows 7"));
    EXPECT_EQ(windowsVersionNimi(6, 4, 0), QString());
    EXPECT_EQ(windowsVersionNimi(4, 0, 0), QStringLiteral("Tuntematon Windows-versio"));
    EXPECT_EQ(GetWindowsVersion(), QStringLiteral("Tuntematon Windows-versio"));
    EXPECT_FALSE(fe_WindowsVersionumero().contains(u'.'));

    os::RecordingLauncher launcher;
    // A blank number counts as missing: a message is shown and nothing launched, yet the result is
    // still 0. It is -1 when the launcher itself fails.
    EXPECT_EQ(fe_SoitaNumeroon(QStringLiteral("   "), QStringLiteral("Matti")), 0);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Sorry, no phone number defined"});
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_EQ(fe_SoitaNumeroon(QStringLiteral(" 0401234567 "), QStringLiteral("Matti")), 0);
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].toString(), QStringLiteral("tel:0401234567"));
    launcher.succeeds = false;
    EXPECT_EQ(fe_SoitaNumeroon(QStringLiteral("1"), {}), -1);
    // Follows the ShellExecute convention, in which values up to 32 mean failure. The file does
    // not exist, and the launcher is still set to fail.
    EXPECT_LE(fe_AvaaAsiakirjaMaksimoituna(rootPath(QStringLiteral("puuttuu.pdf"))), 32);

    // The addresses are read from this file, so it has to be written before the pages are opened.
    // Argument 0 leads to tukisivu and 1 to paivityssivu.
    writeBytes(rootPath(QStringLiteral("nettiosoitteet.oma")),
               "tukisivu = https://tuki.example/\r\npaivityssivu = https://paivitys.example/\r\n");
    QStringList opened;
    core::hooks().openWebPage = [&](const QString& address) { opened << address; };
    se_AvaaTuotesivu(0);  // the test program's name is none of the family's
    se_AvaaTuotesivu(1);
    EXPECT_EQ(opened, (QStringList{"https://tuki.example/", "https://paivitys.example/"}));
    // The hook writes to a local list and must not outlive it. Without a hook the address is shown
    // in a message, so the user can open the page by hand.
    core::hooks().openWebPage = {};
    prompts.messages.clear();
    se_AvaaTuotesivu(1);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Avaa selainohjelmaasi sivu \nhttps://paivitys.example/"});
}

TEST_F(Ymparisto, WindowsByNameAndQuestions)
{
    QWidget avoimet;
    avoimet.setObjectName(QStringLiteral("frmAvoimet"));
    // The name is matched regardless of case, and the window counts as loaded although it is never
    // shown.
    EXPECT_TRUE(IsLoaded(QStringLiteral("FRMAVOIMET")));
    EXPECT_FALSE(IsLoaded(QStringLiteral("frmKaikki")));

    EXPECT_EQ(fe_RivinPoistoNappain(13), 13);
    EXPECT_TRUE(prompts.messages.isEmpty());
    // One answer is given for two questions. Key 46 passes after Yes; the second question falls
    // back on the default No, and the returned 0 swallows the key.
    prompts.answer(ui::vbYes);
    EXPECT_EQ(fe_RivinPoistoNappain(46), 46);
    EXPECT_EQ(fe_RivinPoistoNappain(46), 0);  // the default button is No
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Poistetaanko rivi?"));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo | ui::vbDefaultButton2);

    auto* box = ui::control<QLineEdit>(&avoimet, QStringLiteral("txtNimi"));
    box->setText(QStringLiteral("  Oy  "));
    se_TrimmaaTekstikentat(&avoimet);
    EXPECT_EQ(box->text(), QStringLiteral("Oy"));

    // Picks a colour when the dialog starts from 0 and cancels otherwise. The second call starts
    // from 0x00FF00 and is therefore cancelled, which also shows that the box's current colour is
    // handed over as the start.
    ui::setColourChooser([](int start) { return start == 0 ? std::optional<int>(0x00FF00) : std::nullopt; });
    ui::Control(box).setBackColour(0);
    se_ValitseVari(box);
    EXPECT_EQ(ui::Control(box).backColour(), 0x00FF00);
    se_ValitseVari(box);  // cancelled: unchanged
    EXPECT_EQ(ui::Control(box).backColour(), 0x00FF00);

    gYrityksenNimi = QStringLiteral("Malliyritys Oy");
    EXPECT_EQ(fe_YrityksenLyhenne(), QStringLiteral("my"));
    gYrityksenNimi = QStringLiteral("Muu Oy");
    EXPECT_EQ(fe_YrityksenLyhenne(), QString());
    // The letter becomes two characters, one for each byte of its UTF-8 form.
    EXPECT_EQ(fe_AnsiUTF8KoodiksiVariant(QStringLiteral("ä")), QString::fromLatin1("\xC3\xA4"));

    QStringList keys;
    core::hooks().sendKeys = [&](const QString& sent, bool) { keys << sent; };
    se_NuoliAlasYlos();
    se_NuoliYlosAlas();
    EXPECT_EQ(keys, (QStringList{"{DOWN}{UP}", "{UP}{DOWN}"}));
    core::hooks().sendKeys = {};
}

TEST_F(Ymparisto, RentalPlaceDuplicates)
{
    frmVuokrapaikat twelve({QStringLiteral("A1"), QStringLiteral("B2")});
    // Empty boxes are equal to each other but must not count as the same place.
    EXPECT_FALSE(fe_VuokrapaikkaKahdesti(&twelve));  // all empty
    twelve.findChild<QComboBox*>(QStringLiteral("lstVuokrapaikat_3"))->setCurrentText(QStringLiteral("B2"));
    twelve.findChild<QComboBox*>(QStringLiteral("lstVuokrapaikat_11"))->setCurrentText(QStringLiteral("B2"));
    EXPECT_TRUE(fe_VuokrapaikkaKahdesti(&twelve));
    EXPECT_FALSE(fe_VuokrapaikkaKahdesti7(&twelve));  // the eleventh is not among the seven
    // Three calls leave one message, so it comes from the call that found the duplicate.
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Valitse siten, että kahdessa sarakkeessa ei ole samaa vuokrapaikkaa!"});
}

TEST_F(Ymparisto, NoticeAndCorrectionReason)
{
    se_NaytaIlmoitusikkuna({}, QStringLiteral("Odota"));
    frmIlmoitus* notice = frmIlmoitus::ladattu();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // The second call reuses the window already loaded, so the pointer fetched above shows the new
    // title.
    se_NaytaIlmoitusikkuna(QStringLiteral("Luetaan tiliotteita, odota hetki..."), QStringLiteral("Tiliotteet"));
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("Tiliotteet"));
    expectCaptionsShownWhole(notice);
    notice->grab().save(rootPath(QStringLiteral("ilmoitus.png")));
    se_PiilotaIlmoitusikkuna();
    EXPECT_FALSE(notice->isVisible());

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    modal::answer<frmOikaisuperuste>([&](frmOikaisuperuste& dialog) {
        expectCaptionsShownWhole(&dialog);
        dialog.grab().save(rootPath(QStringLiteral("oikaisuperuste.png")));
        dialog.findChild<QRadioButton*>(QStringLiteral("optVerotarkastus"))->setChecked(true);
        dialog.accept();
    });
    se_KirjoitaOikaisuperuste(file);
    EXPECT_EQ(file.data(), QByteArray("333:1\r\n"));
}

TEST_F(Ymparisto, TraceStamps)
{
    // A tick count in milliseconds: 18000000 is five hours, 180000 three minutes, and the
    // remaining 3042 are 3 seconds and 42 milliseconds, giving 5:03:03:042.
    qint64 tick = 18183042;
    os::setTickCount([&] { return tick; });
    // Without a mode the call returns the stamp but collects nothing until mode 1 has started the
    // collection; after that, calls without a mode add to it.
    EXPECT_EQ(se_DebugAjastus(std::nullopt, QStringLiteral("alku")), QStringLiteral("5:03:03:042"));
    EXPECT_TRUE(gDebugKooste.isEmpty());
    se_DebugAjastus(1, QStringLiteral("a"));
    tick += 61001;
    se_DebugAjastus(std::nullopt, QStringLiteral("b"));
    EXPECT_EQ(gDebugKooste, QStringLiteral("5:03:03:042 : paikka = a\r\n5:04:04:043 : paikka = b\r\n"));

    openCompany();
    // Mode 4 adds its line and writes the whole collection to the company folder, keeping the text
    // in memory.
    se_DebugAjastus(4, QStringLiteral("c"));
    EXPECT_EQ(gDebugKooste.count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(readBytes(gYrityksenHakemisto + QStringLiteral("~debug.tmp")), gDebugKooste.toLatin1());

    QStringList shown;
    asetaTiedostonNayttaja([&](const QString& path) { shown << path; });
    // Mode 2 writes all four lines to the drive root, hands the file to the viewer and empties the
    // collection. The viewer gets the c: path, while the bytes are read from the test folder
    // mapped to that drive.
    se_DebugAjastus(2, QStringLiteral("d"));
    EXPECT_TRUE(gDebugKooste.isEmpty());
    EXPECT_EQ(shown, QStringList{"c:\\~debug.tmp"});
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("~debug.tmp"))).count("\r\n"), 4);

    se_DebugAjastus(3, QStringLiteral("e"));
    EXPECT_EQ(gDebugKooste, QStringLiteral("5:04:04:043 : paikka = e\r\n"));
    // The clock reads the local tick by reference, so it is removed before that variable goes
    // away.
    os::setTickCount({});
}

// Each writer finds a link leading outside, or a pipe, at the path of its trace file. The test
// passes when the other end is left untouched, whether the writer gives up silently or raises an
// error.
TEST_F(Ymparisto, TraceFilesTakeNothingThroughALinkOrIntoAPipe)
{
    openCompany();
    QTemporaryDir outside;
    // The routines that open the trace file create none while the switch is off, so that case
    // would prove nothing.
    asetaDebugKytkin(true);
    const struct {
        const char* writer;
        QString file;
        std::function<void()> write;
    } cases[] = {
        {"company", gYrityksenHakemisto + QStringLiteral("~debug.tmp"),
         [] { se_DebugAjastus(4, QStringLiteral("a")); }},
        {"drive", rootPath(QStringLiteral("~debug.tmp")), [] { se_DebugAjastus(2, QStringLiteral("a")); }},
        {"trace file", rootPath(QStringLiteral("~debug.tmp")),
         [] {
             se_DebugAvaaTiedosto();
             se_DebugKirjoitaRivi(QStringLiteral("rivi"));
             se_DebugSuljeTiedosto();
         }},
    };
    for (const auto& c : cases)
        for (const Hostile kind : {Hostile::LinkOut, Hostile::Pipe}) {
            // Two cases share the drive file and each path is used for both kinds, so whatever the
            // last round left there is cleared first.
            QFile::remove(c.file);
            const HostileTarget neighbour(kind, c.file, outside.filePath(QStringLiteral("oma.txt")));
            try {
                // Refusing with a Visual Basic error is an accepted outcome, so it is swallowed
                // and the verdict left to the check below.
                c.write();
            } catch (const vb::Error&) {}
            EXPECT_TRUE(neighbour.untouched()) << c.writer << ", " << nameOf(kind);
        }
    asetaDebugKytkin(false);
}

TEST_F(Ymparisto, DeveloperMessagesAndStubs)
{
    // With the switch off, the developer message stays hidden and opening the trace creates no
    // file. se_DebugViesti below does not depend on the switch.
    EXPECT_FALSE(fe_DebugPaalla());
    se_DebugIlmoitus1(QStringLiteral("ei näy"));
    se_DebugAvaaTiedosto();
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("~debug.tmp"))));
    EXPECT_TRUE(prompts.messages.isEmpty());

    se_DebugViesti(QStringLiteral("näkyy"));
    // The problem box takes the number and description from the global Err object, so they are
    // filled in as a failed statement would have left them.
    vb::Err().Number = 53;
    vb::Err().Description = QStringLiteral("Tiedostoa ei löydy");
    se_PulmaLaatikko(12, QStringLiteral("Moduuli"), QStringLiteral("Rutiini"));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Debug-viesti"));
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Tiedostoa ei löydy\n(virhe 53)\n\nKutsurivi      12\nModuulista   Moduuli\n"
                                                       "Rutiinista     Rutiini"));
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Pulma"));
    EXPECT_EQ(prompts.messages[1].icon(), ui::vbExclamation);
    // The box is an ordinary message and must not be counted among the reported problems.
    EXPECT_TRUE(prompts.problems.isEmpty());

    asetaDebugKytkin(true);
    se_DebugAvaaTiedosto();
    se_DebugKirjoitaRivi(QStringLiteral("rivi"));
    se_DebugSuljeTiedosto();
    // Just the end of the line is compared, leaving what precedes the slash open.
    EXPECT_TRUE(readBytes(rootPath(QStringLiteral("~debug.tmp"))).endsWith(" / rivi\r\n"));

    EXPECT_TRUE(fe_AinaTosi1() && fe_AinaTosi2());
    EXPECT_EQ(fe_AinaNolla(1, QStringLiteral("x")), 0);
    se_TyhjaRutiini(5);
}

}  // namespace
