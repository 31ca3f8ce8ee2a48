#include "payments/xmlvalidointi.h"

#include "core/tiedostot.h"
#include "payments/frmkelviomonipankinsijainti.h"
#include "payments/monipankki_fixture.h"
#include "payments/monipankkiyhteys.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace xmlvalidointi;

// The program in <root>/a/ohjelma: P is <root>/a/zenvira/…, D and C are <root>/zenvira/….
class Validointi : public MonipankkiTesti {
protected:
    // The program folder lies two levels below the root so that the place beside the program,
    // a/zenvira, differs from the one at the root, zenvira. With one level they would coincide and
    // the search order could not be told apart.
    void SetUp() override
    {
        MonipankkiTesti::SetUp();
        os::setProgramFolder(rootPath(QStringLiteral("a/ohjelma")));
        tiedosto = rootPath(QStringLiteral("SEPA maksut/maksut 1.xml"));
    }
    // The program folder is set through a free function and not held by the fixture, so it is
    // emptied here to keep a later test from inheriting this test's path.
    void TearDown() override
    {
        os::setProgramFolder({});
        MonipankkiTesti::TearDown();
    }

    // Takes raw bytes so that a test fixes the exact "key = value" lines, without relying on the
    // dialog that normally saves them.
    void asetukset(const QByteArray& sisalto) { writeBytes(asetustiedosto(), sisalto); }

    QStringList kaynnistetyt() const
    {
        QStringList ohjelmat;
        for (const auto& k : kaynnistys.started) ohjelmat << k.program;
        return ohjelmat;
    }

    // Sends a mouse press and release to the button, so the slots connected directly to its click
    // have run when this returns.
    static void napsauta(QWidget& ikkuna, const char* nimi)
    {
        QTest::mouseClick(osa<QPushButton>(ikkuna, nimi), Qt::LeftButton);
    }

    // GoogleTest builds a new fixture for each test, so the recorded starts and opened addresses
    // begin empty; a test that loops over cases must clear them itself.
    os::RecordingLauncher kaynnistys;
    // Blanks in both the folder and the file name make a path that gets split or quoted on its way
    // to the validator show up in the comparisons.
    QString tiedosto;
};

TEST_F(Validointi, PlacesAreBesideTheProgramAndAtTheDriveRoot)
{
    EXPECT_EQ(paikkaP(), rootPath(QStringLiteral("a/zenvira/KelvioXmlValidaattori.exe")));
    EXPECT_EQ(paikkaD(), rootPath(QStringLiteral("zenvira/KelvioXmlValidaattori.exe")));
    EXPECT_EQ(paikkaC(), paikkaD());
    // One level below the root, the folder beside the program is <root>/zenvira itself, so both
    // places give the same path.
    os::setProgramFolder(rootPath(QStringLiteral("ohjelma")));
    EXPECT_EQ(paikkaP(), paikkaD());
}

// Each case takes away the candidate that won the case before: with all three installed the custom
// one starts, without it P, and with D alone D.
TEST_F(Validointi, FirstValidatorThatCountsGetsTheFileAsItsOneArgument)
{
    const QString oma = rootPath(QStringLiteral("oma/validaattori"));
    const struct {
        const char* tapaus;
        bool oma, p, d;
        QString kaynnistetty;
    } tapaukset[] = {
        {"custom first", true, true, true, oma},
        {"then P", false, true, true, paikkaP()},
        {"then D", false, false, true, paikkaD()},
    };
    for (const auto& t : tapaukset) {
        kaynnistys.started.clear();
        // A program left from the previous case would still be found: P from the second case would
        // win the third, where D is expected.
        for (const QString& paikka : {oma, paikkaP(), paikkaD()}) QFile::remove(paikka);
        if (t.oma) asennaVertainen(oma);
        if (t.p) asennaVertainen(paikkaP());
        if (t.d) asennaVertainen(paikkaD());
        // When the custom program is not installed, the setting still names a path, one that does
        // not exist, so the case also shows that a dead setting falls through to the next place.
        asetukset("chkAlaValidoi = 0\r\ntxtXmlValidaattorinSijainti = "
                  + (t.oma ? oma : QStringLiteral("/ei/ole")).toUtf8() + "\r\n");
        ValidoiXml(tiedosto);
        ASSERT_EQ(kaynnistys.started.size(), 1) << t.tapaus;
        EXPECT_EQ(kaynnistys.started[0].program, t.kaynnistetty) << t.tapaus;
        EXPECT_EQ(kaynnistys.started[0].arguments, QStringList{tiedosto}) << t.tapaus;
    }
    // D is still installed from the last case, so the count staying at 1 is due to this setting
    // and not to a missing validator.
    asetukset("chkAlaValidoi = 1\r\n");
    ValidoiXml(tiedosto);
    EXPECT_EQ(kaynnistys.started.size(), 1);
}

TEST_F(Validointi, FakeValidatorReceivesThePathWithBlanksUnquoted)
{
    os::setLauncher(nullptr);
    const QString validaattori = asennaVertainen(paikkaD());
    ValidoiXml(tiedosto);
    // However slowly the machine starts it: the limit only keeps a lost run from hanging the test.
    for (int odotettu = 0; odotettu < 120000 && !QFile::exists(validaattori + QStringLiteral(".args")); odotettu += 20)
        QTest::qWait(20);
    EXPECT_EQ(argumentit(validaattori), QStringList{tiedosto});
}

TEST_F(Validointi, ValidatorThatOthersCouldChangeIsNotStarted)
{
    const QString p = asennaVertainen(paikkaP());
    // Adds the given bits to those already set, so each check differs from the accepted state by
    // one permission only.
    const auto tila = [](const QString& polku, QFileDevice::Permissions lisaa) {
        QFile::setPermissions(polku, QFile::permissions(polku) | lisaa);
    };
    const QString kansio = QFileInfo(p).absolutePath();
    tila(kansio, QFileDevice::WriteGroup);
    EXPECT_FALSE(kelpaa(p));
    // The folder's bit is taken back before the file's own is set; otherwise the next refusal
    // could come from either.
    QFile::setPermissions(kansio, QFile::permissions(kansio) & ~QFileDevice::Permissions(QFileDevice::WriteGroup));
    tila(p, QFileDevice::WriteOther);
    EXPECT_FALSE(kelpaa(p));
    QFile::setPermissions(p, QFile::permissions(p) & ~QFileDevice::Permissions(QFileDevice::WriteOther));
    // With both bits undone the same program is accepted, which ties the refusals above to those
    // bits and not to the place or the file.
    EXPECT_TRUE(kelpaa(p));
    QFile::setPermissions(p,
                          QFile::permissions(p)
                              & ~QFileDevice::Permissions(QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                          | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    EXPECT_FALSE(kelpaa(p));
    // P is accepted again once its execute bits return, so it is removed to leave ValidoiXml below
    // with only the link and D, neither of which counts.
    QFile::remove(p);

    // A link in a safe folder to a program in a folder that others may write counts as that program.
    const QString d = asennaVertainen(paikkaD());
    tila(QFileInfo(d).absolutePath(), QFileDevice::WriteOther);
    QDir().mkpath(rootPath(QStringLiteral("oma")));
    ASSERT_TRUE(QFile::link(d, rootPath(QStringLiteral("oma/linkki"))));
    EXPECT_FALSE(kelpaa(rootPath(QStringLiteral("oma/linkki"))));

    asetukset("txtXmlValidaattorinSijainti = " + rootPath(QStringLiteral("oma/linkki")).toUtf8() + "\r\n");
    // The marker keeps the installation offer from opening when no validator counts. Its content
    // here is arbitrary, as its presence is enough.
    writeBytes(eiTarjotaTiedosto(), "x\r\n");
    ValidoiXml(tiedosto);
    EXPECT_TRUE(kaynnistys.started.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// "cmdEi" turns validation off but writes no marker, "cmdEiKysyMyohemmin" does both, and closing
// the dialog without a button leaves both files unwritten, so the offer can come again.
TEST_F(Validointi, OfferAnswersDecideTheNextFiles)
{
    const struct {
        const char* nappi;
        bool alaValidoi;
        bool eiTarjota;
    } tapaukset[] = {{"cmdEi", true, false}, {"cmdEiKysyMyohemmin", true, true}, {nullptr, false, false}};
    for (const auto& t : tapaukset) {
        // Either file left from the case before would suppress the offer, and the dialog's checks
        // would not run.
        QFile::remove(asetustiedosto());
        QFile::remove(eiTarjotaTiedosto());
        modal::answer([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kelvio Xml-validaattorin asennus"));
            EXPECT_TRUE(osa<QLabel>(d, "lblTarjous")->isVisible());
            EXPECT_TRUE(osa<QCheckBox>(d, "chkAlaValidoi")->isVisible());
            EXPECT_FALSE(osa<QLineEdit>(d, "txtXmlValidaattorinSijainti")->isVisible());
            if (t.nappi) napsauta(d, t.nappi);
        });
        ValidoiXml(tiedosto);
        EXPECT_EQ(alaValidoi(), t.alaValidoi) << (t.nappi ? t.nappi : "close");
        EXPECT_EQ(
            readBytes(eiTarjotaTiedosto()),
            t.eiTarjota ? QByteArray("Ei tarjota Kelvio Xml-validaattorin asennusta uudelleen\r\n") : QByteArray());
    }
    EXPECT_TRUE(kaynnistys.started.isEmpty());

    // Answered "Ei": no later file is offered or validated.
    QFile::remove(eiTarjotaTiedosto());
    asetukset("chkAlaValidoi = 1\r\n");
    // With a validator in place and the marker gone, only the setting can be what prevents the
    // start.
    asennaVertainen(paikkaD());
    ValidoiXml(tiedosto);
    EXPECT_TRUE(kaynnistys.started.isEmpty());
}

TEST_F(Validointi, YesOpensTheInstallerAndStartsWhatItInstalled)
{
    writeBytes(gJuurenPolku + QStringLiteral("nettiosoitteet.oma"),
               "xmlvalidaattorilataus = https://example.invalid/asennakelvioxmlvalidaattori.exe\r\n");
    // The program is installed while the offer is open, before the click, as if the installer had
    // finished. Installed earlier, it would be found at once and no offer would be made.
    modal::answer([&](QDialog& d) {
        asennaVertainen(paikkaP());
        napsauta(d, "cmdKylla");
    });
    ValidoiXml(tiedosto);
    ASSERT_EQ(kaynnistys.opened.size(), 1);
    EXPECT_EQ(kaynnistys.opened[0].toString(),
              QStringLiteral("https://example.invalid/asennakelvioxmlvalidaattori.exe"));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Kun olet loppuunsaattanut Kelvio Xml-validaattorin asennuksen, paina OK.")});
    // Accepting the offer saves no settings; the program is started because the search is repeated
    // after the message and now finds P.
    EXPECT_FALSE(QFile::exists(asetustiedosto()));
    ASSERT_EQ(kaynnistetyt(), QStringList{paikkaP()});

    // An address that is not https is never opened.
    writeBytes(gJuurenPolku + QStringLiteral("nettiosoitteet.oma"),
               "xmlvalidaattorilataus = http://example.invalid/a.exe\r\n");
    avaaAsennussivu();
    // The count is still the one from the accepted offer, so the http address added nothing.
    EXPECT_EQ(kaynnistys.opened.size(), 1);
}

TEST_F(Validointi, NeverAskMarkerWithoutValidatorDoesNothing)
{
    writeBytes(eiTarjotaTiedosto(), "Ei tarjota Kelvio Xml-validaattorin asennusta uudelleen\r\n");
    ValidoiXml(tiedosto);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(kaynnistys.started.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Validointi, SettingsModeSavesOnlyOnTallenna)
{
    // Registers the steps before opening the dialog, because the opening call returns only after
    // the dialog has closed.
    const auto avaa = [&](std::function<void(QDialog&)> askeleet) {
        modal::answer(std::move(askeleet));
        se_XmlValidaattorinAsetukset();
    };
    avaa([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("XML-validaattorin sijainti ja käyttäminen"));
        EXPECT_FALSE(osa<QLabel>(d, "lblTarjous")->isVisible());
        EXPECT_TRUE(osa<QLabel>(d, "lblVihje")->isVisible());
        EXPECT_FALSE(osa<QPushButton>(d, "cmdKaynnista")->isVisible());
        // A change is made before cancelling, so that the missing settings file afterwards proves
        // the change was dropped.
        osa<QCheckBox>(d, "chkAlaValidoi")->setChecked(true);
        napsauta(d, "cmdPeruuta");
    });
    EXPECT_FALSE(QFile::exists(asetustiedosto()));
    const QString oma = asennaVertainen(rootPath(QStringLiteral("oma/validaattori")));
    prompts.answerFile(oma);
    avaa([&](QDialog& d) {
        napsauta(d, "cmdSelaa");
        EXPECT_EQ(osa<QLineEdit>(d, "txtXmlValidaattorinSijainti")->text(), oma);
        osa<QCheckBox>(d, "chkAlaValidoi")->setChecked(true);
        napsauta(d, "cmdTallenna");
    });
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Valitse KelvioXMLValidaattorin sijainti"));
    // With no location saved yet, browsing starts from zenvira beside the root; both paths are
    // cleaned because one may still contain "..".
    EXPECT_EQ(QDir::cleanPath(prompts.fileDialogs[0].folder),
              QDir::cleanPath(root.path() + QStringLiteral("/../zenvira")));
    EXPECT_TRUE(alaValidoi());
    EXPECT_EQ(omaSijainti(), oma);
    avaa([&](QDialog& d) {
        EXPECT_TRUE(osa<QCheckBox>(d, "chkAlaValidoi")->isChecked());
        // The start button was hidden in the first opening, when no validator existed, and shows
        // now that the saved location leads to one.
        EXPECT_TRUE(osa<QPushButton>(d, "cmdKaynnista")->isVisible());
        napsauta(d, "cmdKaynnista");
    });
    ASSERT_EQ(kaynnistys.started.size(), 1);
    EXPECT_EQ(kaynnistys.started[0].program, oma);
    // A start by hand passes no file, unlike ValidoiXml, which passes the payment file as the one
    // argument.
    EXPECT_TRUE(kaynnistys.started[0].arguments.isEmpty());
}

TEST_F(Validointi, StartingByHandWithoutValidatorTellsSo)
{
    // The button is hidden while no validator is found, so its click slot is invoked by name
    // instead of through a mouse event.
    modal::answer([&](QDialog& d) { QMetaObject::invokeMethod(osa<QPushButton>(d, "cmdKaynnista"), "click"); });
    se_XmlValidaattorinAsetukset();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Kelvio XML validaattoria ei löytynyt"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("XML validaattorin sijaintia ei tunnistettu"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbQuestion);
}

using Sijainti = MonipankkiTesti;

// Runs on the base fixture alone, as it needs neither the program folder nor the launcher. The
// mixed-case path must come back unchanged, which matters where file names are case-sensitive.
TEST_F(Sijainti, LocationDialogSavesOnOkAndKeepsTheChosenPathsCase)
{
    const QString ohjelma = asennaVertainen(rootPath(QStringLiteral("Kelvio/Zezadizuva")));
    prompts.answerFile(ohjelma);
    modal::answer([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kelvio Monipankin sijainti"));
        QTest::mouseClick(osa<QPushButton>(d, "cmdSelaa"), Qt::LeftButton);
        EXPECT_EQ(osa<QLineEdit>(d, "txtPolkuNimi")->text(), ohjelma);
        QTest::mouseClick(osa<QPushButton>(d, "cmdPeruuta"), Qt::LeftButton);
    });
    frmKelvioMonipankinSijainti::nayta(nullptr);
    // The chosen path was already in the field, but cancelling saved nothing, so no program is
    // known yet.
    EXPECT_FALSE(monipankki::onOlemassa());
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Valitse Kelvio Monipankin sijainti"));
    EXPECT_TRUE(prompts.fileDialogs[0].filter.contains(QStringLiteral("*.*")));

    modal::answer([&](QDialog& d) {
        osa<QLineEdit>(d, "txtPolkuNimi")->setText(ohjelma);
        QTest::mouseClick(osa<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    frmKelvioMonipankinSijainti::nayta(nullptr);
    EXPECT_EQ(monipankki::sijainti(), ohjelma);
    EXPECT_TRUE(monipankki::onOlemassa());
    modal::answer([&](QDialog& d) {
        EXPECT_EQ(osa<QLineEdit>(d, "txtPolkuNimi")->text(), ohjelma);
        QTest::mouseClick(osa<QPushButton>(d, "cmdSelaa"), Qt::LeftButton);
    });
    frmKelvioMonipankinSijainti::nayta(nullptr);
    // Once a location is saved, browsing starts in that program's own folder.
    EXPECT_EQ(QDir::cleanPath(prompts.fileDialogs.last().folder), rootPath(QStringLiteral("Kelvio")));
}

}  // namespace
