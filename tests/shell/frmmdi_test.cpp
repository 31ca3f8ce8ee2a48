#include "yritys_fixture.h"

#include "backup/tarjoavarmuus.h"
#include "common/frmruudulle.h"
#include "common/ruudulle.h"
#include "ledger/frmavoimet.h"
#include "register/frmhaku.h"
#include "register/frmkohakutulos.h"
#include "register/frmrivitila.h"
#include "support/modal.h"
#include "register/kortisto_fixture.h"
#include "register/osakortisto.h"
#include "platform/jet/maintenance.h"
#include "platform/os/environment.h"
#include "platform/os/lockedfile.h"
#include "support/workstations.h"
#include "platform/ui/program_icon.h"
#include "platform/vb/datetime.h"
#include "shell/aloitus.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

class Kehys : public YritysTesti {
protected:
    void SetUp() override
    {
        YritysTesti::SetUp();
        gTutkiVarattu = true;
        company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
        ledger(QStringLiteral("alfa"));
        company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
        ledger(QStringLiteral("beta"));
    }

    frmMDI* enter(const QString& name)
    {
        frmYritykset* list = frmYritykset::lataa();
        select(list, name);
        list->findChild<QPushButton*>(QStringLiteral("cmdSiirryYritykseen"))->click();
        settle();
        return frmMDI::ladattu();
    }

    // The company entered and its seller register chosen from "Työ&vaihe": the new frame, active.
    frmMDI* inRegister(const QString& name)
    {
        frmMDI* frame = enter(name);
        if (!frame) return nullptr;
        trigger(frame, QStringLiteral("mnuMyyjakortisto"));
        settle();
        frame = frmMDI::ladattu();
        QApplication::setActiveWindow(frame);
        return QTest::qWaitForWindowActive(frame) ? frame : nullptr;
    }

    // The company entered with three open invoices of 10, 20 and 30 euros: the frame active, the
    // open items maximised in it.
    frmMDI* withOpenItems()
    {
        const auto rs = jet::Database::open(rootPath(QStringLiteral("alfa/alfa.kvo")))
                            .openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Table);
        for (int n = 1; n <= 3; ++n) {
            rs->addNew();
            rs->setValue(QStringLiteral("Reskontratunniste"), QString::number(n));
            rs->setValue(QStringLiteral("Tila"), QStringLiteral("1"));
            rs->setValue(QStringLiteral("Summa"), 10.0 * n);
            rs->setValue(QStringLiteral("Avoinna"), 10.0 * n);
            rs->setValue(QStringLiteral("Eräpäivä"), QDateTime(QDate(2026, 1, n), QTime()));
            rs->update();
        }
        frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
        if (!frame) return nullptr;
        QApplication::setActiveWindow(frame);
        return QTest::qWaitForWindowActive(frame) ? frame : nullptr;
    }

    static QTableView* openItems() { return frmAvoimet::ladattu()->grd(); }

    // The open items are the frame's active child again, maximised, with the keyboard in their grid.
    static void expectOpenItemsBack(frmMDI* frame)
    {
        QCoreApplication::processEvents();
        const QMdiSubWindow* active = frame->mdiAlue()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->widget(), frmAvoimet::ladattu()) << active->windowTitle().toStdString();
        EXPECT_TRUE(active->isMaximized());
        EXPECT_EQ(QApplication::focusWidget(), openItems())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    }

    // Muokkaa > Etsi... on the open items, "Avoinna" = the amount, "&Näytä tulosjoukko": the result
    // window in the frame.
    static frmKoHakutulos* searchAmount(frmMDI* frame, const QString& amount)
    {
        modal::answer<frmHaku>([amount](frmHaku& search) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
            search.findChild<QComboBox*>(QStringLiteral("lstKentta"))->setCurrentText(QStringLiteral("Avoinna"));
            search.findChild<QComboBox*>(QStringLiteral("lstOperaattori"))->setCurrentText(QStringLiteral("="));
            auto* value = search.findChild<QLineEdit*>(QStringLiteral("txtEhto"));
            value->setFocus();
            value->setText(amount);
            QTest::keyClick(value, Qt::Key_N, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&search] { return !search.isVisible(); }));
        });
        trigger(frame, QStringLiteral("mnuMuokkaaEtsi"));
        QApplication::setActiveWindow(frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        QCoreApplication::processEvents();
        return frmKoHakutulos::ladattu();
    }
};

// The files inside the folder that this process has open, a name for each descriptor.
std::string openIn(const QString& folder)
{
    const QString inside = QFileInfo(folder).canonicalFilePath() + u'/';
    QStringList open;
    for (const QFileInfo& handle : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System))
        if (handle.symLinkTarget().startsWith(inside)) open << handle.symLinkTarget().mid(inside.size());
    return open.join(u' ').toStdString();
}

// Runs an event loop, as the program runs its own, until the condition holds (a minute at the
// most): what a handler leaves to the loop is done as it is for the user.
bool loopUntil(const std::function<bool()>& condition)
{
    QEventLoop loop;
    const QDeadlineTimer limit(std::chrono::minutes(1));
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition() || limit.hasExpired()) loop.quit();
    });
    look.start(10);
    loop.exec();
    return condition();
}

bool listShown()
{
    return frmYritykset::ladattu() && frmYritykset::ladattu()->isVisible();
}

// The menu a popup belongs to, by the windows it stands in.
bool popupOf(const QWidget* window)
{
    for (const QObject* owner = QApplication::activePopupWidget(); owner; owner = owner->parent())
        if (owner == window) return true;
    return false;
}

}  // namespace

TEST_F(Kehys, ChangingCompanyEndsTheVisitAndShowsTheListAgain)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(marker(QStringLiteral("alfa")));

    trigger(frame, QStringLiteral("mnuYritysVaihdaYritys"));
    settle();

    EXPECT_FALSE(marker(QStringLiteral("alfa")));
    ASSERT_EQ(stamps(QStringLiteral("alfa")).size(), 1);
    EXPECT_TRUE(stamps(QStringLiteral("alfa"))[0].paattynyt);
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_TRUE(frmYritykset::ladattu()->isVisible());
    // Start-up names the first list "Yritykset"; the list shown again keeps its own caption.
    EXPECT_EQ(frmYritykset::ladattu()->windowTitle(), QStringLiteral("KELVIO OSTORESKONTRA - Yritysluettelo"));
    QStringList names;
    for (const QStringList& row : listRows(frmYritykset::ladattu())) names << row[0];
    EXPECT_TRUE(names.contains(QStringLiteral("Alfa Ky")) && names.contains(QStringLiteral("Beta Oy")));

    ASSERT_NE(enter(QStringLiteral("Beta Oy")), nullptr);
    trigger(frmMDI::ladattu(), QStringLiteral("mnuYritysVaihdaYritys"));
    settle();
    enter(QStringLiteral("Alfa Ky"));
    EXPECT_EQ(stamps(QStringLiteral("alfa")).size(), 2);
    EXPECT_EQ(stamps(QStringLiteral("beta")).size(), 1);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// A program that has left a company holds none of its files: after "Vaihda yritys", the seller
// register used too, nothing of the company is open in it, and another workstation has each file
// of the company to itself.
TEST_F(Kehys, ChangingCompanyLetsGoOfEveryFileOfIt)
{
    os::setFileLockWait(std::chrono::milliseconds(300));
    ASSERT_NE(inRegister(QStringLiteral("Alfa Ky")), nullptr);
    trigger(frmMDI::ladattu(), QStringLiteral("mnuYritysVaihdaYritys"));
    settle();
    ASSERT_NE(frmYritykset::ladattu(), nullptr);

    const QString company = rootPath(QStringLiteral("alfa"));
    EXPECT_EQ(openIn(company), "");
    StartedWorkstation other;
    other.start([company] {
        const QDir folder(onTestsDataRoot(company));
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_NO_THROW({ const jet::ExclusiveUse held(folder.filePath(name)); });
        }
        return true;
    });
    EXPECT_TRUE(other.endedWell());
}

// The company list's first box (the warning of a date format other than the Finnish one, here)
// waits for the user after the open items' "V&aihda yritys" with nothing of the company open in
// the program, though windows with views of the ledger and of the VAT accounts were open: another
// workstation compacts the ledger and has every file of the company to itself meanwhile.
TEST_F(Kehys, ChangingCompanyLetsGoOfItsFilesBeforeTheListsFirstBox)
{
    os::setFileLockWait(std::chrono::milliseconds(300));
    asetaAutomaattinenVarmuus({false, {}});
    asetaKysytaankoVarmuus(false);
    frmMDI* frame = withOpenItems();
    ASSERT_NE(frame, nullptr);
    trigger(frame, QStringLiteral("mnuIkkunaKaikki"));
    trigger(frame, QStringLiteral("mnuIkkunaTilikartta"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString company = rootPath(QStringLiteral("alfa"));
    bool atBox = false;
    prompts.answer(ui::vbOK, [&] {
        atBox = true;
        EXPECT_EQ(openIn(company), "");
        StartedWorkstation other;
        other.start([company] {
            const QDir folder(onTestsDataRoot(company));
            EXPECT_NO_THROW(jet::compactInPlace(folder.filePath(QStringLiteral("alfa.kvo"))));
            for (const QString& name : folder.entryList(QDir::Files)) {
                SCOPED_TRACE(name.toStdString());
                EXPECT_NO_THROW({ const jet::ExclusiveUse held(folder.filePath(name)); });
            }
            return true;
        });
        EXPECT_TRUE(other.endedWell());
    });

    // Clicked by the user, from the event loop: the handler is the open items' own.
    auto* change = frmAvoimet::ladattu()->findChild<QPushButton*>(QStringLiteral("cmdVaihdaYritys"));
    QTimer::singleShot(0, change, [change] { QTest::mouseClick(change, Qt::LeftButton); });
    EXPECT_TRUE(loopUntil(listShown));
    EXPECT_TRUE(atBox) << "the list showed no box";
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
}

// A work mode that cannot start (the ledger gone) takes the user back to the company list, and
// by the list's first box nothing of the company is open in the program.
TEST_F(Kehys, AWorkModeThatCannotStartLetsGoOfTheCompanyBeforeTheListsFirstBox)
{
    expectProblemReports();
    frmMDI* frame = inRegister(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QFile::rename(rootPath(QStringLiteral("alfa/alfa.kvo")), rootPath(QStringLiteral("alfa.kvo"))));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::string openAtBox = "no box";
    prompts.answer(ui::vbOK, [&] { openAtBox = openIn(rootPath(QStringLiteral("alfa"))); });

    QTimer::singleShot(0, frame, [frame] { trigger(frame, QStringLiteral("mnuOstolaskut")); });
    EXPECT_TRUE(loopUntil(listShown));
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(openAtBox, "");
}

TEST_F(Kehys, ClosingTheFrameLeavesTheCompany)
{
    frmMDI* frame = enter(QStringLiteral("Beta Oy"));
    ASSERT_NE(frame, nullptr);

    frame->close();
    settle();

    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    EXPECT_FALSE(marker(QStringLiteral("beta")));
    ASSERT_EQ(stamps(QStringLiteral("beta")).size(), 1);
    EXPECT_TRUE(stamps(QStringLiteral("beta"))[0].paattynyt);
    EXPECT_FALSE(gPoistutaanYrityksesta) << "the frame's unload has taken the leaving in hand";
}

TEST_F(Kehys, BusyCheckOffNeitherWritesNorRemovesAMarker)
{
    gTutkiVarattu = false;
    writeBytes(rootPath(QStringLiteral("alfa/~varattu.txt")), "Pekka\r\n");
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("alfa/~varattu.txt"))), QByteArray("Pekka\r\n"));
    trigger(frame, QStringLiteral("mnuLopeta"));
    settle();
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("alfa/~varattu.txt"))), QByteArray("Pekka\r\n"));
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
}

TEST_F(Kehys, PurchaseInvoicesInPurchaseInvoiceModeKeepsTheFrame)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    trigger(frame, QStringLiteral("mnuOstolaskut"));
    settle();
    EXPECT_EQ(frmMDI::ladattu(), frame);
    EXPECT_TRUE(frame->findChild<QAction*>(QStringLiteral("mnuOstolaskut"))->isChecked());
}

TEST_F(Kehys, SellerRegisterModeOpensTheCompanyRegister)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    trigger(frame, QStringLiteral("mnuMyyjakortisto"));
    settle();
    frame = frmMDI::ladattu();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("KELVIO OSTORESKONTRA - Alfa Ky"));
    EXPECT_TRUE(frame->findChild<QAction*>(QStringLiteral("mnuMyyjakortisto"))->isChecked());
    EXPECT_EQ(gTyovaihe, QStringLiteral("mk"));
    EXPECT_EQ(gKortistoSana, QStringLiteral("myyjä"));
    EXPECT_EQ(gKortistoKanta, companyPath(QStringLiteral("alfa")) + QStringLiteral("myyja.qmk"));
    EXPECT_EQ(gRaporttiHakemisto, gJuurenPolku);
    ASSERT_TRUE(gKortistoRs);
    EXPECT_EQ(gKortistoRs->name(), QStringLiteral("Myyjät"));
    QStringList shown;
    for (QMdiSubWindow* child : frame->mdiAlue()->subWindowList()) shown << child->widget()->objectName();
    EXPECT_EQ(
        shown,
        (QStringList{QStringLiteral("frmRajattu"), QStringLiteral("frmSelaustila"), QStringLiteral("frmRivitila")}));
    EXPECT_EQ(frame->mdiAlue()->activeSubWindow()->widget(), frmRivitila::ladattu());

    trigger(frame, QStringLiteral("mnuMyyjakortisto"));
    settle();
    EXPECT_EQ(frmMDI::ladattu(), frame);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kehys, QuickCardViewsOfferTheLedgerOrAChosenDatabase)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    TableChoosers choosers;
    choosers.answer(QStringLiteral("Tiliöintirivit"));
    trigger(frame, QStringLiteral("mnuPikakortistoTasta"));
    settle();
    frame = frmMDI::ladattu();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("KELVIO KORTISTO - Alfa Ky - EURO"));
    ASSERT_EQ(choosers.size(), 1);
    EXPECT_EQ(choosers[0].tables,
              (QStringList{QStringLiteral("Maksuerät"), QStringLiteral("Ostolaskut"), QStringLiteral("Tiliöintipohjat"),
                           QStringLiteral("Tiliöintirivit")}));
    EXPECT_EQ(choosers[0].selected, QStringLiteral("Ostolaskut"));
    EXPECT_EQ(gTyovaihe, QStringLiteral("pk"));
    EXPECT_EQ(gKortistoLaji, QStringLiteral("pika"));
    EXPECT_EQ(gKortistoKanta, gOstoreskontraKanta);
    EXPECT_EQ(gKortistoRs->name(), QStringLiteral("Tiliöintirivit"));
    EXPECT_TRUE(jet::Database::open(rajatunKanta()).hasTable(QStringLiteral("zzRajattu")));
    EXPECT_FALSE(jet::Database::open(gOstoreskontraKanta).hasTable(QStringLiteral("zzRajattu")));

    // Another database: the register of the other company.
    prompts.answerFile(rootPath(QStringLiteral("beta/myyja.qmk")));
    choosers.answer(QStringLiteral("Myyjät"));
    trigger(frame, QStringLiteral("mnuPikakortistoValitusta"));
    settle();
    EXPECT_EQ(prompts.fileDialogs.value(0).title, QStringLiteral("Avaa kortisto"));
    EXPECT_EQ(gKortistoKanta, rootPath(QStringLiteral("beta/myyja.qmk")));
    EXPECT_EQ(gKortistoRs->name(), QStringLiteral("Myyjät"));
    ASSERT_NE(frmMDI::ladattu(), nullptr);
    EXPECT_TRUE(frmMDI::ladattu()->isVisible());
    // The register windows stand in the new frame, not in the one unloaded.
    ASSERT_NE(frmRivitila::ladattu(), nullptr);
    EXPECT_TRUE(frmMDI::ladattu()->isAncestorOf(frmRivitila::ladattu()));
    EXPECT_TRUE(frmRivitila::ladattu()->isVisible());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kehys, QuickCardViewOfALedgerWithoutUserTablesLeavesNoRegister)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        for (const QString& table : kanta.tableNames()) kanta.execute(QStringLiteral("DROP TABLE [%1]").arg(table));
        kanta.execute(QStringLiteral("CREATE TABLE zzApu (Id LONG)"));
        kanta.execute(QStringLiteral("CREATE TABLE MSysObjects (Id LONG)"));
    }
    trigger(frame, QStringLiteral("mnuPikakortistoTasta"));
    settle();
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("En voi avata. Tietokannassa ei tauluja.")});
    EXPECT_TRUE(gKortistoKanta.isEmpty());
    ASSERT_NE(frmMDI::ladattu(), nullptr);
    EXPECT_TRUE(frmMDI::ladattu()->isVisible());
}

TEST_F(Kehys, ChildWindowsAreListedAndUnloadedWithoutTheFrame)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    // Entering has opened the posting templates and the open items.
    auto* child = new QLabel;
    child->setWindowTitle(QStringLiteral("Avoimet laskut"));
    frame->lisaaLapsi(child);
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("mnuIkkuna"));
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&1 Tiliöintipohjat")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&2 Avoimet ostolaskut")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&3 Avoimet laskut")));

    trigger(frame, QStringLiteral("mnuVierekkain"));
    const QList<QMdiSubWindow*> children = frame->mdiAlue()->subWindowList();
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0]->width(), frame->mdiAlue()->viewport()->width());
    EXPECT_LT(children[0]->y(), children[1]->y());
    // Each carries the program's own icon, as the frame does, not the toolkit's.
    const QImage icon = ui::programIcon().pixmap(32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(frame->windowIcon().pixmap(32).toImage(), icon);
    for (const QMdiSubWindow* shown : children) EXPECT_EQ(shown->windowIcon().pixmap(32).toImage(), icon);

    se_UnloadMDIchildren();
    settle();
    EXPECT_TRUE(frame->mdiAlue()->subWindowList().isEmpty());
    EXPECT_EQ(frmMDI::ladattu(), frame);
}

// The open items come up maximised; each window opened over them takes the whole work area and
// keeps a smaller size of its own to be restored to.
TEST_F(Kehys, WindowsOpenedOverAMaximisedOneFillTheWorkArea)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    frame->show();
    ASSERT_TRUE(frame->mdiAlue()->activeSubWindow()->isMaximized());
    for (const char* item : {"mnuIkkunaKaikki", "mnuIkkunaTilikartta"}) {
        SCOPED_TRACE(item);
        trigger(frame, QString::fromLatin1(item));
        settle();
        QMdiSubWindow* child = frame->mdiAlue()->activeSubWindow();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isMaximized());
        EXPECT_EQ(child->geometry(), frame->mdiAlue()->viewport()->rect());
        child->showNormal();
        EXPECT_LT(child->width(), frame->mdiAlue()->viewport()->width());
        child->showMaximized();
        EXPECT_EQ(child->geometry(), frame->mdiAlue()->viewport()->rect());
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kehys, HiddenFinvoiceImportAsksForTheFileAndReloadsTheOpenItems)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    auto* item = frame->findChild<QAction*>(QStringLiteral("mnuFinvoicenSisaanluku"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Tuo &Finvoice-verkkolaskuja..."));
    EXPECT_FALSE(item->isVisible());
    ASSERT_NE(gAvoimetRs, nullptr);
    EXPECT_EQ(gAvoimetRs->recordCount(), 0);
    // An invoice recorded behind the window's back shows only when the list is read again.
    const auto rs = jet::Database::open(rootPath(QStringLiteral("alfa/alfa.kvo")))
                        .openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Table);
    rs->addNew();
    rs->setValue(QStringLiteral("Tila"), QStringLiteral("1"));
    rs->setValue(QStringLiteral("Avoinna"), 25.0);
    rs->update();

    item->trigger();  // the scripted file dialog answers nothing: cancelled
    settle();

    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Finvoice-verkkolaskun sisäänluku"));
    EXPECT_EQ(gAvoimetRs->recordCount(), 1);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kehys, LeavingTheRegisterWhileItsGridHasTheFocusReportsNothing)
{
    frmMDI* frame = inRegister(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    QWidget* grid = frmRivitila::ladattu()->findChild<QWidget*>(QStringLiteral("grdRivitila"));
    grid->setFocus();
    settle();
    ASSERT_TRUE(grid->hasFocus());

    trigger(frame, QStringLiteral("mnuOstolaskut"));
    settle();
    EXPECT_EQ(gTyovaihe, QStringLiteral("ol"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// A child window brought forward by the work mode or from "&Ikkuna" takes the keyboard in its
// grid, so that what is typed and the arrows reach the rows.
TEST_F(Kehys, AChildWindowBroughtForwardTakesTheKeyboardInItsGrid)
{
    frmMDI* frame = inRegister(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    EXPECT_EQ(focused(), QStringLiteral("grdRivitila"));

    auto* menu = frame->findChild<QMenu*>(QStringLiteral("mnuIkkuna"));
    const auto choose = [menu](const QString& window) {
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text().endsWith(u' ' + window)) action->trigger();
    };
    for (const QString& window : {QStringLiteral("Rajattu osakortisto"), QStringLiteral("Rivitila")}) {
        choose(window);
        settle();
        EXPECT_EQ(frame->mdiAlue()->activeSubWindow()->windowTitle(), window);
    }
    EXPECT_EQ(focused(), QStringLiteral("grdRivitila"));
    // The card view has no grid: its first box takes the keyboard.
    choose(QStringLiteral("Selaustila"));
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << focused().toStdString();
    EXPECT_TRUE(frame->findChild<QWidget*>(QStringLiteral("frmSelaustila"))->isAncestorOf(QApplication::focusWidget()));
    choose(QStringLiteral("Rivitila"));
    settle();
    // The window already in front, chosen while the keyboard is elsewhere in the frame.
    frame->findChild<QWidget*>(QStringLiteral("cmdTauko"))->setFocus();
    choose(QStringLiteral("Rivitila"));
    EXPECT_EQ(focused(), QStringLiteral("grdRivitila"));
}

TEST_F(Kehys, LeavingTheCompanyBacksItUpThenOffersAnotherBackup)
{
    vb::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(17, 0)); });
    // The backup's folder on the user's drive, as in use, apart from the data root.
    QTemporaryDir drive;
    os::setDriveRoot(drive.path());
    frmMDI* frame = enter(QStringLiteral("Beta Oy"));
    ASSERT_NE(frame, nullptr);

    frame->close();
    settle();

    const QString copy = drive.path() + QStringLiteral("/kelviovarmuus/202612/") + QFileInfo(root.path()).fileName()
                         + QStringLiteral("/beta/");
    EXPECT_EQ(databaseRows(copy + QStringLiteral("aikleima.oma"), QStringLiteral("SELECT [Päättyi] Is Not Null FROM Aikaleima")),
              QStringList{"true"})
        << "the copy is made after the visit's end stamp";
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("beta.kvo")));
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Tallennetaanko lisäksi toinen varmuuskopio ?"});
    EXPECT_FALSE(gPoistutaanYrityksesta);
}

// A search result chosen or the result window left gives the frame back to the open items the
// search started from, maximised as they were, with the found invoice current; the keys typed next
// go to them and to no other child window.
TEST_F(Kehys, AfterASearchResultTheOpenItemsAreActiveAgainOnTheFoundRow)
{
    frmMDI* frame = withOpenItems();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->mdiAlue()->activeSubWindow()->isMaximized());
    for (const QString& amount : {QStringLiteral("20"), QStringLiteral("30")}) {
        SCOPED_TRACE(amount.toStdString());
        frmKoHakutulos* result = searchAmount(frame, amount);
        ASSERT_NE(result, nullptr);
        QTest::keyClick(result->grdHakutulos(), Qt::Key_P, Qt::AltModifier);  // "&Peruuta"
        ASSERT_TRUE(QTest::qWaitFor([result] { return !result->isVisible(); }));
        expectOpenItemsBack(frame);

        result = searchAmount(frame, amount);
        ASSERT_NE(result, nullptr);
        QTest::keyClick(result->grdHakutulos(), Qt::Key_V, Qt::AltModifier);  // "&Valitse"
        ASSERT_TRUE(QTest::qWaitFor([] { return frmKoHakutulos::ladattu() == nullptr; }));
        settle();
        expectOpenItemsBack(frame);
        EXPECT_DOUBLE_EQ(gAvoimetRs->value(QStringLiteral("Avoinna")).toDouble(), amount.toDouble());
        EXPECT_EQ(openItems()->currentIndex().row(), gAvoimetRs->absolutePosition());
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// In the result window its own menus and buttons take their access keys before the frame's: Alt+T
// opens its own "&Tiedosto" each time, not the frame's in turn, and Alt+V is its "&Valitse", not the
// frame's "Työ&vaihe".
TEST_F(Kehys, TheResultWindowsOwnAccessKeysComeBeforeTheFrames)
{
    frmMDI* frame = withOpenItems();
    ASSERT_NE(frame, nullptr);
    frmKoHakutulos* result = searchAmount(frame, QStringLiteral("20"));
    ASSERT_NE(result, nullptr);
    for (int time = 1; time <= 2; ++time) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << time;
        EXPECT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuTiedosto")) << time;
        EXPECT_TRUE(popupOf(result)) << time;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return frmKoHakutulos::ladattu() == nullptr; }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Ctrl+F4 closes the frame's active child window, a report on the screen or a search result too,
// and gives the frame back to the child active before it (not to another child behind it), as
// it was: maximised, with the keyboard in its grid.
TEST_F(Kehys, CtrlF4ClosesAChildAndReturnsToTheOneActiveBefore)
{
    frmMDI* frame = withOpenItems();
    ASSERT_NE(frame, nullptr);
    const auto report = [](const QString& title) {
        return [title](frmMDI*) -> QWidget* {
            se_RsRuudulle(
                jet::Database::open(gOstoreskontraKanta)
                    .openRecordset(QStringLiteral("SELECT Avoinna FROM Ostolaskut"), jet::RecordsetType::Snapshot),
                title);
            QCoreApplication::processEvents();
            return frmRuudulle::ladattu();
        };
    };
    const std::pair<const char*, std::function<QWidget*(frmMDI*)>> children[] = {
        {"Tuloste ruudulle", report(QStringLiteral("Tuloste ruudulle"))},
        {"Rahoitusennuste", report(QStringLiteral("Rahoitusennuste"))},
        {"search result", [](frmMDI* frame) -> QWidget* { return searchAmount(frame, QStringLiteral("20")); }},
    };
    for (const auto& [name, open] : children) {
        SCOPED_TRACE(name);
        const QPointer<QWidget> child = open(frame);
        ASSERT_NE(child, nullptr);
        ASSERT_NE(frame->mdiAlue()->currentSubWindow(), nullptr);
        ASSERT_EQ(frame->mdiAlue()->currentSubWindow()->widget(), child);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::processEvents();
        settle();
        EXPECT_TRUE(child.isNull() || !child->isVisible());
        expectOpenItemsBack(frame);
    }
}

// A minimised child window takes no typed keys: closing the child in front returns to the child
// shown before it, not to the minimised one, and the window list restores a minimised child it
// brings forward, with the keyboard in it. Typed into the minimised posting templates, "Z3" and
// Enter would rename one.
TEST_F(Kehys, KeysTypedAfterAMinimisedChildGoNeverReachIt)
{
    jet::Database::open(rootPath(QStringLiteral("alfa/alfa.kvo")))
        .execute(QStringLiteral("INSERT INTO [Tiliöintipohjat] VALUES ('Vuokra', 1, 10, 'Vuokra', '', 4000, '', 100)"));
    frmMDI* frame = withOpenItems();
    ASSERT_NE(frame, nullptr);
    QMdiArea* area = frame->mdiAlue();
    QMdiSubWindow* templates = nullptr;
    for (QMdiSubWindow* child : area->subWindowList())
        if (child->windowTitle() == QStringLiteral("Tiliöintipohjat")) templates = child;
    ASSERT_NE(templates, nullptr);
    const auto typed = [](const QString& keys) {
        if (!keys.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), keys);
        QCoreApplication::processEvents();
        settle();
    };
    // Alt+I and the key in the menu. The offscreen platform activates a popup after showing it:
    // taken in while the menu is open, as a window manager's activation is.
    const auto fromWindowMenu = [&typed](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), key);
        typed({});
    };
    // The templates' number in the window list.
    const auto listKey = [area, templates] { return Qt::Key(Qt::Key_1 + area->subWindowList().indexOf(templates)); };
    const auto expectKeyboardIn = [](const QWidget* window) {
        EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    };

    fromWindowMenu(Qt::Key_L);  // "&Limittäin"
    fromWindowMenu(listKey());
    ASSERT_EQ(area->activeSubWindow(), templates);
    expectKeyboardIn(templates->widget());
    templates->showMinimized();
    typed({});
    const qsizetype children = area->subWindowList().size();
    fromWindowMenu(Qt::Key_K);  // "&Kaikki reskontratapahtumat"
    ASSERT_EQ(area->activeSubWindow()->windowTitle(), QStringLiteral("Kaikki reskontratapahtumat"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    typed({});
    EXPECT_EQ(area->subWindowList().size(), children);
    EXPECT_TRUE(templates->isMinimized());
    EXPECT_EQ(area->activeSubWindow()->widget(), frmAvoimet::ladattu());
    // Where it was in the open items, though "Limittäin" hid them for a moment as it restored them.
    EXPECT_EQ(QApplication::focusWidget(), openItems());
    typed(QStringLiteral("Z3\r"));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Tunniste, Selite FROM [Tiliöintipohjat]")),
              QStringList{"Vuokra|Vuokra"});

    // Chosen from the list, the minimised templates are restored and take the keyboard.
    fromWindowMenu(listKey());
    EXPECT_FALSE(templates->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), templates);
    EXPECT_TRUE(templates->widget()->isVisible());
    expectKeyboardIn(templates->widget());
}

// In the search result Enter presses "&Valitse" and Esc "&Peruuta", its default and cancel
// buttons, as they do in a dialog; the buttons lie within the frame.
TEST_F(Kehys, EnterAndEscInTheSearchResultPressItsDefaultAndCancelButtons)
{
    frmMDI* frame = withOpenItems();
    ASSERT_NE(frame, nullptr);
    frmKoHakutulos* result = searchAmount(frame, QStringLiteral("20"));
    ASSERT_NE(result, nullptr);
    const QRect area = frame->mdiAlue()->viewport()->rect();
    for (const char* name : {"cmdValitse", "cmdPeruuta"}) {
        const auto* button = result->findChild<QPushButton*>(QString::fromLatin1(name));
        const QRect shown(button->mapTo(frame->mdiAlue()->viewport(), QPoint()), button->size());
        EXPECT_TRUE(area.contains(shown)) << name;
    }
    QTest::keyClick(result->grdHakutulos(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([result] { return !result->isVisible(); }));
    expectOpenItemsBack(frame);

    result = searchAmount(frame, QStringLiteral("30"));
    ASSERT_NE(result, nullptr);
    QTest::keyClick(result->grdHakutulos(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return frmKoHakutulos::ladattu() == nullptr; }));
    settle();
    expectOpenItemsBack(frame);
    EXPECT_DOUBLE_EQ(gAvoimetRs->value(QStringLiteral("Avoinna")).toDouble(), 30.0);
    EXPECT_TRUE(prompts.problems.isEmpty());
}
