#include "register/frmmykortvinkki.h"

#include "support/testenv.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Mykortvinkki = TestEnv;

TEST_F(Mykortvinkki, ShowsTheTipWithoutWaitingAndClosesFromItsButton)
{
    frmMykortvinkki::nayta(nullptr);
    frmMykortvinkki::nayta(nullptr);
    frmMykortvinkki* tip = frmMykortvinkki::ladattu();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->isModal());
    EXPECT_EQ(tip->windowTitle(), "Vinkki");
    EXPECT_EQ(tip->findChild<QLabel*>("Label1")->text(),
              "Syötä seuraavaksi myyjäkortistoon ainakin jonkun tavarantoimittajan nimi. Voit myöhemmin täydentää "
              "myyjäkortistoa valitsemalla Työvaihe|Myyjäkortisto.");
    auto* close = tip->findChild<QPushButton*>("cmdSulje");
    EXPECT_EQ(close->text(), "&Sulje tämä ikkuna");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(frmMykortvinkki::ladattu(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
