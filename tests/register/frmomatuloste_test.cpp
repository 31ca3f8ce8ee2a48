#include "register/frmomatuloste.h"

#include "core/asetukset.h"
#include "register/frmrajattu.h"
#include "register/frmrivitila.h"
#include "register/korstulosta.h"
#include "register/kortisto_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

class Omatuloste : public KortistoIkkunaTesti {
protected:
    // The register with the sellers (number, name) open in its windows.
    void open(int sellers)
    {
        openNumberedSellers(sellers);
        ASSERT_NE(frmRivitila::ladattu(), nullptr);
    }

    // The dialog of the next own printout, looked at and filled by `fill`, then closed with the button.
    static void answer(const QString& button, std::function<void(frmOmatuloste*)> fill = {})
    {
        modal::answer<frmOmatuloste>([=](frmOmatuloste& dialog) {
            if (fill) fill(&dialog);
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        });
    }

    static void set(QWidget* dialog, const QString& name, const QString& text)
    {
        if (auto* box = dialog->findChild<QLineEdit*>(name))
            box->setText(text);
        else
            dialog->findChild<QComboBox*>(name)->setCurrentText(text);
    }

    QString caption(const QWidget* window, int n) const
    {
        return window->findChild<QAction*>(QStringLiteral("mnuOmatulosteAk1_%1").arg(n))->text();
    }
    QString file(int n) const { return companyFile(QStringLiteral("aktulos%1.oma").arg(n)); }
};

// The first use shows the defaults; "&Tulosta" saves every control and prints the register in
// the chosen columns.
TEST_F(Omatuloste, FirstUseShowsTheDefaultsAndPrintingSavesEveryControl)
{
    open(3);
    answer("cmdOK", [](frmOmatuloste* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Omatulosteen määrittely"));
        EXPECT_EQ(dialog->txtFonttikoko(), QStringLiteral("10"));
        EXPECT_EQ(dialog->findChild<QLabel*>("pnlKirjoittimenLeveys")->text(), QStringLiteral("18,5"));
        for (int i = 0; i < 10; ++i) {
            auto* kentta = dialog->findChild<QComboBox*>(QStringLiteral("lstKentta_%1").arg(i));
            EXPECT_EQ(kentta->currentIndex(), -1);
            EXPECT_EQ(kentta->count(), 38);
            EXPECT_EQ(kentta->itemText(0), QString());
            EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("lstTabOhje_%1").arg(i))->currentIndex(), -1);
        }
        EXPECT_EQ(dialog->muodot(), QString(10, u';'));
        set(dialog, "txtPaaotsikko", "Myyjälista");
        set(dialog, "lstKentta_0", "Nimi");
        set(dialog, "txtLeveys_0", "5");
        set(dialog, "lstKentta_1", "Numero");
        set(dialog, "txtLeveys_1", "2");
        set(dialog, "lstTabOhje_1", "oikealle tasaus");
    });
    OmatulosteAk("frmRivitila", 3);

    ASSERT_TRUE(QFile::exists(file(3)));
    EXPECT_EQ(fe_LueAsetus(file(3), {}, "lstKentta(0)"), QStringLiteral("Nimi"));
    EXPECT_EQ(fe_LueAsetus(file(3), {}, "txtOtsikko(0)"), QStringLiteral("Nimi"));
    EXPECT_EQ(fe_LueAsetus(file(3), {}, "lstTabOhje(1)"), QStringLiteral("oikealle tasaus"));
    EXPECT_EQ(fe_LueAsetus(file(3), {}, "txtFonttikoko"), QStringLiteral("10"));
    const QString text = QString::fromLatin1(readBytes(file(3)));
    for (const char* key : {"txtMenuNimi =", "txtOtsikko3 =", "lstKentta(9) =", "txtOtsikko(9) =", "txtLeveys(9) =",
                            "lstTabOhje(9) =", "txtFonttikoko ="})
        EXPECT_TRUE(text.contains(QString::fromLatin1(key))) << key;

    const QStringList texts = printers.lastJob().texts();
    EXPECT_EQ(texts.first(), QStringLiteral("Myyjälista"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Myyjä 3")));
    EXPECT_EQ(printers.lastJob().end, print::RecordedJob::Ended);
    // The typed widths come back with the file on the next use.
    answer("cmdPeruuta", [](frmOmatuloste* dialog) {
        EXPECT_EQ(dialog->leveydet(), QStringLiteral("5;2;;;;;;;;;"));
        EXPECT_EQ(dialog->muodot(), QStringLiteral(";o;;;;;;;;;"));
        EXPECT_EQ(dialog->kentat(), QStringLiteral("Nimi;Numero;;;;;;;;;"));
    });
    OmatulosteAk("frmRivitila", 3);
}

TEST_F(Omatuloste, TotalWidthCountsTheGapOfEveryColumnWithAWidth)
{
    frmOmatuloste dialog;
    set(&dialog, "txtLeveys_0", "3");
    set(&dialog, "txtLeveys_1", "2.5");
    set(&dialog, "txtLeveys_3", "leveä");
    EXPECT_EQ(dialog.findChild<QLabel*>("pnlLeveysYhteensa")->text(), QStringLiteral("5,7"));
    set(&dialog, "lstTabOhje_3", "oikealle tasaus");
    set(&dialog, "lstTabOhje_9", "yhteenlasku");
    EXPECT_EQ(dialog.muodot(), QStringLiteral(";;;o;;;;;;.;"));
    set(&dialog, "txtOtsikko_2", "Oma");
    set(&dialog, "lstKentta_2", "Nimi");
    EXPECT_EQ(dialog.otsikot(), QStringLiteral(";;Oma;;;;;;;;"));
}

// "T&allenna" only saves: the windows keep their captions until loaded again. A print renames the
// item in both windows at once, an empty name too; a window loaded later shows its default.
TEST_F(Omatuloste, MenuCaptionsFollowTheSavedName)
{
    open(2);
    frmRajattu* subset = frmRajattu::ladattu();
    ASSERT_NE(subset, nullptr);
    answer("cmdTallenna", [](frmOmatuloste* dialog) { set(dialog, "txtMenuNimi", "Puhelinlista"); });
    subset->findChild<QAction*>("mnuOmatulosteAk1_4")->trigger();
    EXPECT_EQ(fe_LueAsetus(file(4), {}, "txtMenuNimi"), QStringLiteral("Puhelinlista"));
    EXPECT_EQ(caption(frmRivitila::ladattu(), 4), QStringLiteral("Tuloste &5"));
    EXPECT_TRUE(printers.jobs.isEmpty());

    // From the empty subset: the no-rows message, and both windows renamed.
    answer("cmdOK", [](frmOmatuloste* dialog) {
        set(dialog, "txtMenuNimi", "Osoitteet");
        set(dialog, "txtPaaotsikko", "Osoitteet");
        set(dialog, "lstKentta_0", "Nimi");
        set(dialog, "txtLeveys_0", "5");
    });
    subset->findChild<QAction*>("mnuOmatulosteAk1_4")->trigger();
    EXPECT_EQ(prompts.messages.value(0).text, QStringLiteral("Ei tulostettavia rivejä."));
    EXPECT_EQ(prompts.messages.value(0).title, QStringLiteral("Osoitteet"));
    EXPECT_EQ(caption(frmRivitila::ladattu(), 4), QStringLiteral("Osoitteet"));
    EXPECT_EQ(caption(subset, 4), QStringLiteral("Osoitteet"));

    answer("cmdOK", [](frmOmatuloste* dialog) { set(dialog, "txtMenuNimi", ""); });
    frmRivitila::ladattu()->findChild<QAction*>("mnuOmatulosteAk1_4")->trigger();
    EXPECT_EQ(caption(frmRivitila::ladattu(), 4), QString());
    KoPoistaLapsiIkkunat();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OtaKortistoKayttoon(false);
    EXPECT_EQ(caption(frmRivitila::ladattu(), 4), QStringLiteral("Tuloste &5"));
}

// A test print prints 17 rows and brings the dialog back from its file; "&Peruuta" then saves
// nothing more.
TEST_F(Omatuloste, TestPrintStopsAfterSeventeenRowsAndShowsTheDialogAgain)
{
    open(30);
    answer("cmdTestituloste", [this](frmOmatuloste* dialog) {
        set(dialog, "lstKentta_0", "Nimi");
        set(dialog, "txtLeveys_0", "5");
        set(dialog, "txtFonttikoko", "11,6");
        // The dialog shown again after the print.
        modal::answerWhenShown<frmOmatuloste>([this](frmOmatuloste& again) {
            EXPECT_EQ(again.kentat(), QStringLiteral("Nimi;;;;;;;;;;"));
            EXPECT_EQ(again.Tag(), QString());
            EXPECT_EQ(printers.jobs.size(), 1);
            set(&again, "lstKentta_1", "Numero");
            QTest::mouseClick(again.findChild<QPushButton*>("cmdPeruuta"), Qt::LeftButton);
        });
    });
    OmatulosteAk("frmRivitila", 0);
    EXPECT_TRUE(gPeruttu);
    const QStringList texts = printers.lastJob().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Myyjä 17")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Myyjä 18")));
    EXPECT_EQ(printers.lastJob().pages.value(0).findText(QStringLiteral("Myyjä 1"))->font.size, 12);
    EXPECT_EQ(fe_LueAsetus(file(0), {}, "lstKentta(1)"), QString());
}

}  // namespace
