// The report period dialogs: the title they build, the dates they take and refuse, cancel, and
// the values kept in the company's files.
#include "reports/frmjakso.h"

#include "core/globals.h"
#include "platform/vb/datetime.h"
#include "raportit_fixture.h"
#include "reports/frmjaksosaaper.h"
#include "reports/frmreskausi.h"
#include "reports/frmtavaraostot.h"
#include "platform/ui/window_helpers.h"
#include "support/modal.h"

#include <QApplication>
#include <QTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// click() runs the connected slots before it returns, so the results can be checked on the next
// line. The name must be that of an existing button.
void paina(QWidget& ikkuna, const char* nappi)
{
    ikkuna.findChild<QAbstractButton*>(QString::fromUtf8(nappi))->click();
}

// A null time counts as midnight in QDateTime, so this is today's date as the error messages give
// it for an example.
QString tanaan()
{
    return vb::dateText(QDateTime(vb::Date(), QTime()));
}

class Jaksokyselyt : public RaporttiTesti {};

TEST_F(Jaksokyselyt, TheTitleFollowsTheDatesAndOkTakesDdmmyyButRefusesANonDate)
{
    frmJakso* d = frmJakso::lataa();
    ui::setCaption(d, QStringLiteral("Saapuneet laskut"));
    d->txtAlku()->setText(QStringLiteral("1.5.2023"));
    d->txtLoppu()->setText(QStringLiteral("31.5.2023"));
    // Typed before the dialog is shown, so it does not last: showing builds the title anew from
    // the caption and the two dates.
    d->txtOtsikko()->setText(QStringLiteral("oma"));
    d->show();
    EXPECT_EQ(d->txtOtsikko()->text(), QStringLiteral("Saapuneet laskut 1.5.2023 - 31.5.2023"));
    // Typed while the dialog is open, the title is kept and OK passes it on as it is.
    d->txtOtsikko()->setText(QStringLiteral("Toukokuu"));
    paina(*d, "cmdOK");
    EXPECT_FALSE(gPeruttu);
    EXPECT_EQ(gJaksonAlku, QDate(2023, 5, 1));
    EXPECT_EQ(gOtsikko, QStringLiteral("Toukokuu"));

    d->show();
    // The start is good and the end is not, having month 13. The start is still rewritten from
    // 010523 to 1.5.2023, but nothing reaches the globals: the end of the period stays at
    // 31.5.2023 from the first OK.
    d->txtAlku()->setText(QStringLiteral("010523"));
    d->txtLoppu()->setText(QStringLiteral("1.13.2023"));
    paina(*d, "cmdOK");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtAlku()->text(), QStringLiteral("1.5.2023"));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Anna alkaen- ja päättyen-kohtiin kelvollinen päivämäärä, esim. ") + tanaan()});
    EXPECT_EQ(gJaksonLoppu, QDate(2023, 5, 31));

    // Cancel leaves the period and title of the last accepted OK alone, yet the box keeps 300623,
    // not even rewritten as a date, for the next time the dialog is loaded.
    d->txtLoppu()->setText(QStringLiteral("300623"));
    paina(*d, "cmdPeruuta");
    EXPECT_TRUE(gPeruttu);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(gJaksonLoppu, QDate(2023, 5, 31));
    EXPECT_EQ(gOtsikko, QStringLiteral("Toukokuu"));
    EXPECT_EQ(frmJakso::lataa()->txtLoppu()->text(), QStringLiteral("300623"));
}

// The same keys give the same period each time the dialog is shown: it opens with the focus in
// the first box. Access keys of nothing type nothing into the boxes.
TEST_F(Jaksokyselyt, TheSameKeysGiveTheSamePeriodEveryTime)
{
    frmJakso* d = frmJakso::lataa();
    ui::setCaption(d, QStringLiteral("Maksuerälista"));
    for (int time = 1; time <= 2; ++time) {
        // The answer is set up before exec(), which does not return until the dialog has been
        // closed.
        modal::answer<frmJakso>([time](frmJakso& dialog) {
            // Without an active window QApplication::focusWidget() is null, so the keys would have
            // nowhere to go.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_EQ(QApplication::focusWidget(), dialog.txtAlku()) << time;
            // Keys go to whichever widget has the focus, so the order of the boxes is tested too.
            // Selecting all first matters on the second round, when the box already holds
            // 1.12.2026 and typing would otherwise add to it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.12.2026"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
            // Moving in with Tab selects a line edit's whole text, so the end date needs no
            // Ctrl+A.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31.12.2026"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        d->exec();
        EXPECT_FALSE(gPeruttu) << time;
        EXPECT_EQ(gJaksonAlku, QDate(2026, 12, 1)) << time;
        EXPECT_EQ(gJaksonLoppu, QDate(2026, 12, 31)) << time;
        EXPECT_EQ(gOtsikko, QStringLiteral("Maksuerälista 1.12.2026 - 31.12.2026")) << time;
    }
}

// Three dates are not enough: the missing end of the due period is refused with a message.
TEST_F(Jaksokyselyt, TheDueDateDialogTakesFourDates)
{
    frmJaksoSaapEr* d = frmJaksoSaapEr::lataa();
    d->txtAlku()->setText(QStringLiteral("1.5.2023"));
    d->txtLoppu()->setText(QStringLiteral("31.5.2023"));
    d->txtErapAlku()->setText(QStringLiteral("010623"));
    d->show();
    paina(*d, "cmdOK");
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Anna jaksojen alkamis- ja päättymispäivät esim. muodossa 14.5.2001")});
    d->txtErapLoppu()->setText(QStringLiteral("30.6.2023"));
    // The title follows the boxes while the dialog is open, before the second OK, and shows 010623
    // as 1.6.2023.
    EXPECT_EQ(d->txtOtsikko()->text(), QStringLiteral("Saapuneet 1.5.2023 - 31.5.2023, erääntyvät 1.6.2023 - 30.6.2023"));
    paina(*d, "cmdOK");
    EXPECT_FALSE(gPeruttu);
    EXPECT_EQ(gErapAlku, QDate(2023, 6, 1));
    EXPECT_EQ(gErapLoppu, QDate(2023, 6, 30));
    EXPECT_EQ(gJaksonLoppu, QDate(2023, 5, 31));
}

TEST_F(Jaksokyselyt, TheGoodsDialogKeepsItsValuesInTheCompanysFile)
{
    frmTavaraostot* d = frmTavaraostot::lataa();
    EXPECT_EQ(d->cboJarjestys()->currentText(), QStringLiteral("(oletus)"));
    EXPECT_EQ(d->cboJarjestys()->count(), 7);
    d->cboJarjestys()->setCurrentText(QStringLiteral("Laskun pvm"));
    d->txtTavara()->setText(QStringLiteral("kone"));
    // The file must be there once the dialog is unloaded. The pointer is not used after this; a
    // newly loaded dialog takes its place, so the values it shows have come from the file.
    frmTavaraostot::pura();
    EXPECT_TRUE(QFile::exists(gYrityksenHakemisto + QStringLiteral("tavaraostot.oma")));

    d = frmTavaraostot::lataa();
    EXPECT_EQ(d->cboJarjestys()->currentText(), QStringLiteral("Laskun pvm"));
    EXPECT_EQ(d->txtTavara()->text(), QStringLiteral("kone"));
    EXPECT_EQ(ui::caption(d), QStringLiteral("Tavaraostot"));
}

TEST_F(Jaksokyselyt, ThePeriodReportDialogSavesBeforeRefusingABadEndDate)
{
    // Set up before nayta(), which runs the dialog to its end. Cancel at the bottom closes it
    // after the refusal has been checked.
    modal::answer<frmResKausi>([this](frmResKausi& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtAlku"))->setText(QStringLiteral("1.5.2023"));
        QLineEdit* loppu = d.findChild<QLineEdit*>(QStringLiteral("txtLoppu"));
        loppu->setText(QStringLiteral("31.13.2023"));
        paina(d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
        // The dialog's own focusWidget() is asked, which holds even if the window is not the
        // active one.
        EXPECT_EQ(d.focusWidget(), loppu);
        QCoreApplication::processEvents();
        EXPECT_EQ(loppu->selectedText(), QStringLiteral("31.13.2023")) << "what is typed replaces the date";
        EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Syötä loppupäivä muodossa ") + tanaan()});
        paina(d, "cmdPeruuta");
    });
    frmResKausi::nayta();
    // Unloaded, so the next run cannot find the values in memory and has to read them from the
    // file.
    EXPECT_FALSE(frmResKausi::ladattu());
    const QString tiedosto = QString::fromUtf8(readBytes(gYrityksenHakemisto + QStringLiteral("reskausi.oma")));
    // The refused date is stored just as typed, month 13 and all, although the dialog ended in a
    // cancel.
    EXPECT_TRUE(tiedosto.contains(QStringLiteral("31.13.2023")));

    // The second run starts from the stored text, so the user meets the same bad date again and
    // can correct it.
    modal::answer<frmResKausi>([](frmResKausi& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtLoppu"))->text(), QStringLiteral("31.13.2023"));
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("optKaikkiMyyjat"))->isChecked());
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("optPaperille"))->isChecked());
    });
    frmResKausi::nayta();
}

}  // namespace
