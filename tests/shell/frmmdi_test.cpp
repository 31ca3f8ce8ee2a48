#include "yritys_fixture.h"

#include "shell/aloitus.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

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
};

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

TEST_F(Kehys, ChildWindowsAreListedAndUnloadedWithoutTheFrame)
{
    frmMDI* frame = enter(QStringLiteral("Alfa Ky"));
    ASSERT_NE(frame, nullptr);
    for (const char* title : {"Avoimet laskut", "Tiliöintipohjat"}) {
        auto* child = new QLabel;
        child->setWindowTitle(QString::fromUtf8(title));
        frame->lisaaLapsi(child);
    }
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("mnuIkkuna"));
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&1 Avoimet laskut")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&2 Tiliöintipohjat")));

    trigger(frame, QStringLiteral("mnuVierekkain"));
    const QList<QMdiSubWindow*> children = frame->mdiAlue()->subWindowList();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->width(), frame->mdiAlue()->viewport()->width());
    EXPECT_LT(children[0]->y(), children[1]->y());

    se_UnloadMDIchildren();
    settle();
    EXPECT_TRUE(frame->mdiAlue()->subWindowList().isEmpty());
    EXPECT_EQ(frmMDI::ladattu(), frame);
}
