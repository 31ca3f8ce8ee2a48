#include "yritys_fixture.h"

#include "core/asetukset.h"
#include "core/tiedostot.h"
#include "core/tyokansio.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "register/frmmykortvinkki.h"
#include "register/osakortisto.h"
#include "shell/frmuusiyritys.h"
#include "support/focus.h"
#include "support/workstations.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The folders of the data root but the run's own work folder, which stands there when the folder
// for temporary files is the data root.
QStringList kansiot(const QString& juuri)
{
    QStringList nimet = QDir(juuri).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    nimet.removeAll(QFileInfo(QDir::cleanPath(ajonTyokansio())).fileName());
    return nimet;
}

class UusiYritys : public YritysTesti {
protected:
    // The dialog as the company list opens it.
    frmUusiYritys* open()
    {
        dialog = new frmUusiYritys(frmYritykset::lataa());
        return dialog;
    }
    void type(const char* name, const QString& text)
    {
        dialog->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    }
    void click(QWidget* window, const char* name)
    {
        window->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    static bool menuShown(frmMDI* frame, const char* name)
    {
        return frame->findChild<QMenu*>(QString::fromLatin1(name))->menuAction()->isVisible();
    }

    frmUusiYritys* dialog = nullptr;
};

}  // namespace

TEST(Hakemistoehdotus, KeepsTheFirstFiveAsciiLettersInLowerCase)
{
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("Oy Esimerkki Ab"), QStringLiteral("oyesi")},
        {QStringLiteral("Äänekosken Sähkö"), QStringLiteral("nekos")},
        {QStringLiteral("123 Oy"), QStringLiteral("oy")},
        {QStringLiteral("123"), QString()},
    };
    for (const auto& [nimi, ehdotus] : cases) EXPECT_EQ(hakemistoehdotus(nimi), ehdotus) << nimi.toStdString();
}

TEST_F(UusiYritys, NameProposesTheFolderAndTheDataRootStandsBeforeIt)
{
    open();
    type("txtHakemisto", QStringLiteral("oma"));
    type("txtYrityksenNimi", QStringLiteral("Oy Esimerkki Ab"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtHakemisto"))->text(), QStringLiteral("oyesi"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblAppPath"))->text(), gJuurenPolku);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Luo uusi yritys"));
}

TEST_F(UusiYritys, RefusedFolderNamesKeepTheDialogAndCreateNothing)
{
    QDir(root.path()).mkpath(QStringLiteral("vanha"));
    const QString length = QStringLiteral("Anna hakemistolle 1-8 merkkiä pitkä nimi");
    const QString characters = QStringLiteral("Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)");
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("abcdefgh9"), length},
        {QStringLiteral("   "), length},
        {QString(), length},
        {QStringLiteral("ab c"), characters},
        {QStringLiteral("abä"), characters},
        {QStringLiteral("vanha"),
         QStringLiteral("Hakemisto '") + gJuurenPolku
             + QStringLiteral("vanha' on jo olemassa. Syötä jokin muu hakemistonimi.")},
    };
    open();
    type("txtYrityksenNimi", QStringLiteral("Testi Oy"));
    for (const auto& [folder, message] : cases) {
        prompts.messages.clear();
        type("txtHakemisto", folder);
        click(dialog, "cmdOK");
        EXPECT_EQ(prompts.messageTexts(), QStringList{message}) << folder.toStdString();
    }
    EXPECT_EQ(kansiot(root.path()), QStringList{"vanha"});
    EXPECT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
}

TEST_F(UusiYritys, KeyboardStartsInTheNameTabsToTheFolderAndEnterPressesOk)
{
    EXPECT_EQ(focus::tabWalk(open(), 4),
              (QStringList{"txtYrityksenNimi", "txtHakemisto", "cmdOK", "cmdPeruuta", "txtYrityksenNimi"}));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Oy Esimerkki Ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("oyesi/perus.oma"))));
    EXPECT_NE(frmMDI::ladattu(), nullptr);
}

TEST_F(UusiYritys, CancelCreatesNothing)
{
    open();
    type("txtYrityksenNimi", QStringLiteral("Oy Esimerkki Ab"));
    click(dialog, "cmdPeruuta");
    EXPECT_TRUE(kansiot(root.path()).isEmpty());
    EXPECT_TRUE(stamps(QStringLiteral("oyesi")).isEmpty());
}

TEST_F(UusiYritys, OkCreatesTheCompanyAndGoesOnToTheLedgerThroughTheRegisterStep)
{
    open();
    type("txtYrityksenNimi", QStringLiteral("Oy Esimerkki Ab"));
    type("txtHakemisto", QStringLiteral("Esim2024"));
    click(dialog, "cmdOK");
    settle();

    const QString folder = QStringLiteral("Esim2024");
    EXPECT_EQ(
        readBytes(rootPath(folder + QStringLiteral("/perus.oma"))),
        QByteArray("txtNimi = Oy Esimerkki Ab\r\ntxtHakemisto = Esim2024\r\ntxtYrityksenNimi = Oy Esimerkki Ab\r\n"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(QFile::exists(rootPath(folder + QStringLiteral("/sqlkysely%1.oma").arg(n))));
    ASSERT_EQ(stamps(folder).size(), 1);
    EXPECT_EQ(stamps(folder)[0].yritys, QStringLiteral("Oy Esimerkki Ab"));
    // Reports printed before the company is first entered from the list carry today's date.
    EXPECT_EQ(fe_LueAsetus(rootPath(folder + QStringLiteral("/tulpvm.oma")), {}, QStringLiteral("txtTulostuspaiva")),
              vb::Format(vb::Date(), QStringLiteral("Short Date")));
    EXPECT_EQ(gOstoreskontraKanta, companyPath(folder) + QStringLiteral("Esim2024.kvo"));
    EXPECT_FALSE(QFile::exists(gOstoreskontraKanta));
    EXPECT_EQ(databaseRows(rootPath(folder + QStringLiteral("/perusalv.oma")), QStringLiteral("SELECT * FROM AlvTilit"))
                  .size(),
              11);

    EXPECT_EQ(frmYritykset::ladattu(), nullptr);
    frmMDI* frame = frmMDI::ladattu();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(gTyovaihe, QStringLiteral("mk"));
    EXPECT_TRUE(frame->findChild<QWidget*>(QStringLiteral("pnlJatka"))->isVisible());
    EXPECT_FALSE(menuShown(frame, "mnuTyovaihe"));
    EXPECT_FALSE(menuShown(frame, "mnuYritys"));
    const QString register_ = companyPath(folder) + QStringLiteral("myyja.qmk");
    EXPECT_EQ(gKortistoKanta, register_);
    ASSERT_TRUE(gKortistoRs);
    EXPECT_EQ(gKortistoRs->name(), QStringLiteral("Myyjät"));
    EXPECT_EQ(jet::Database::open(rajatunKanta()).fields(QStringLiteral("zzRajattu")).size(), 37);
    ASSERT_NE(frmMykortvinkki::ladattu(), nullptr);
    EXPECT_TRUE(frmMykortvinkki::ladattu()->isVisible());

    // By keyboard: the tip in front takes Enter, then Alt+J goes on from wherever the user is in
    // the frame.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMykortvinkki::ladattu()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(frmMykortvinkki::ladattu(), nullptr);
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_J, Qt::AltModifier);
    // The access key clicks the button a moment after it shows it down.
    EXPECT_TRUE(QTest::qWaitFor([] { return gTyovaihe == QLatin1String("ol"); }));
    settle();

    EXPECT_TRUE(QFile::exists(gOstoreskontraKanta));
    EXPECT_EQ(jet::Database::open(gOstoreskontraKanta).fields(QStringLiteral("Ostolaskut")).size(), 39);
    EXPECT_EQ(gTyovaihe, QStringLiteral("ol"));
    EXPECT_TRUE(gYritysAvattu);
    frame = frmMDI::ladattu();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->findChild<QWidget*>(QStringLiteral("pnlJatka"))->isVisible());
    EXPECT_TRUE(menuShown(frame, "mnuTyovaihe"));
    EXPECT_TRUE(menuShown(frame, "mnuYritys"));
    EXPECT_EQ(stamps(folder).size(), 1);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(UusiYritys, RegisterStepHidesTheLedgerMenusAlsoAfterAnEarlierCompany)
{
    gYritysAvattu = true;
    open();
    type("txtYrityksenNimi", QStringLiteral("Toinen Oy"));
    click(dialog, "cmdOK");
    settle();

    frmMDI* frame = frmMDI::ladattu();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->findChild<QWidget*>(QStringLiteral("pnlJatka"))->isVisible());
    EXPECT_FALSE(menuShown(frame, "mnuTyovaihe"));
    EXPECT_FALSE(menuShown(frame, "mnuYritys"));
}

// Two workstations create a company in the same folder at the same moment, both having found the
// name free: the one that makes the folder first creates its company, the other is told that the
// folder exists and keeps its dialog, and nothing of it goes into the other's folder.
TEST_F(UusiYritys, OfTwoWorkstationsCreatingOneFolderAtOnceTheSecondIsToldItExists)
{
    StartedWorkstation toinen;
    toinen.start([&] {
        toinen.meet();
        open();
        type("txtYrityksenNimi", QStringLiteral("Toinen Oy"));
        type("txtHakemisto", QStringLiteral("yhteinen"));
        click(dialog, "cmdOK");
        settle();
        return prompts.problems.isEmpty() && prompts.messages.isEmpty() && frmMDI::ladattu() != nullptr;
    });
    ennenHakemistonLuontia() = [&](const QString&) {
        toinen.meet();  // the other makes the folder and its company now
        EXPECT_TRUE(toinen.endedWell());
    };
    open();
    type("txtYrityksenNimi", QStringLiteral("Oma Oy"));
    type("txtHakemisto", QStringLiteral("yhteinen"));
    click(dialog, "cmdOK");
    settle();

    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Hakemisto '") + gJuurenPolku
                          + QStringLiteral("yhteinen' on jo olemassa. Syötä jokin muu hakemistonimi.")});
    EXPECT_TRUE(readBytes(rootPath(QStringLiteral("yhteinen/perus.oma"))).startsWith("txtNimi = Toinen Oy\r\n"));
    ASSERT_EQ(stamps(QStringLiteral("yhteinen")).size(), 1);
    EXPECT_EQ(stamps(QStringLiteral("yhteinen"))[0].yritys, QStringLiteral("Toinen Oy"));
    EXPECT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    EXPECT_TRUE(prompts.problems.isEmpty());
}
