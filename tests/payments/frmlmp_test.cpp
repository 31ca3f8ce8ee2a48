/*
 * Drives the payment window frmLMP through its controls and checks what a run leaves behind: the
 * messages, the payment file, the ledger rows and the settings in lmp.oma. The fixture books one
 * invoice and puts the open invoices into gAvoimetRs before the window is loaded. A test then
 * fills in fields, queues the answers to the coming questions and clicks OK. The window is a
 * single shared instance, so the helpers reach it through frmLMP itself, and it has to be unloaded
 * after each test. Runs that are refused or fail must leave files and ledger as they were and
 * gMaksutiedostoKaynnissa lowered.
 */
#include "payments/frmlmp.h"

#include "core/tiedostot.h"
#include "payments/lmp_fixture.h"
#include "payments/maksulista.h"
#include "support/captions.h"
#include "support/named_control.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LmpIkkuna : public LmpYritys {
protected:
    void SetUp() override
    {
        LmpYritys::SetUp();
        // Stands in for the file viewer: the names are only collected, so a test can see which
        // file would have been shown.
        asetaTiedostonNayttaja([this](const QString& tiedosto) { naytetyt << tiedosto; });
        lasku(QStringLiteral("1"), QStringLiteral("Saaja Oy"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
        // Fetched after the invoice is booked. A test that books more invoices assigns it again.
        gAvoimetRs = avoimet();
    }
    void TearDown() override
    {
        frmLMP::pura();
        // Deferred deletions normally wait for an event loop, and none runs between tests.
        // Delivering them here finishes them off before the base class takes down its part.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LmpYritys::TearDown();
    }

    // The window is shown as well as loaded, so a later isVisible() of false means that the code
    // under test hid it.
    frmLMP* ikkuna()
    {
        frmLMP* w = frmLMP::lataa();
        w->show();
        return w;
    }

    // Goes through lataa(), which loads a window when there is none. Checks on whether a window is
    // still loaded must therefore use ladattu().
    template <class T>
    T* kontrolli(const char* nimi)
    {
        return namedControl<T>(*frmLMP::lataa(), nimi);
    }

    void ok() { kontrolli<QPushButton>("cmdOK")->click(); }

    QString lmpOma() const { return yrityksenTiedosto(QStringLiteral("lmp.oma")); }

    QStringList naytetyt;
};

}  // namespace

// Two sources meet at load. The due-date choice, the name detail and the check box come from
// lmp.oma, while the file name, the reference date and both identifiers replace the saved values.
TEST_F(LmpIkkuna, TheLoadRestoresLmpOmaAndTakesThePayingAccountsFields)
{
    // Has to be written before ikkuna(), as loading the window is what reads it.
    writeBytes(lmpOma(),
               "txtLmpTiedostonNimi = vanha.lmp\r\ntxtErapaiva = 1.1.2020\r\noptMpVertailupaivana = False\r\n"
               "optMpErapaivana = True\r\noptMpKassa = False\r\ntxtPalvelutunnus = 1\r\n"
               "txtNimiTarkenne = Osasto 2\r\ntxtMaksajanTunnus = 2\r\nchkNotepadiin = 0\r\n");
    ikkuna();
    EXPECT_EQ(kontrolli<QLabel>("lblRy")->text(), QStringLiteral("EURO"));
    EXPECT_EQ(kontrolli<QLabel>("lblTili")->text(), QStringLiteral("Tililtä Nordea 123456-785"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtLmpTiedostonNimi")->text(), lmpNimi());
    EXPECT_EQ(kontrolli<QLineEdit>("txtErapaiva")->text(), QStringLiteral("31.5.2024"));
    EXPECT_TRUE(kontrolli<QRadioButton>("optMpErapaivana")->isChecked());
    EXPECT_EQ(kontrolli<QLineEdit>("txtPalvelutunnus")->text(), QStringLiteral("12345678"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtNimiTarkenne")->text(), QStringLiteral("Osasto 2"));
    // The nine digits are followed by a space in the field.
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanTunnus")->text(), QStringLiteral("012345678 "));
    EXPECT_FALSE(kontrolli<QCheckBox>("chkNotepadiin")->isChecked());
}

TEST_F(LmpIkkuna, OkWritesTheFileRecordsTheWrittenPaymentsAndShowsTheFile)
{
    ikkuna();
    kontrolli<QLineEdit>("txtErapaiva")->setText(QStringLiteral("310524"));
    kontrolli<QRadioButton>("optMpErapaivana")->setChecked(true);
    // The answers are used in the order of the questions: first the total, then whether to save
    // the payments.
    prompts.answer(ui::vbOK);
    prompts.answer(ui::vbYes);
    ok();
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Maksettavien yhteissumma = 100,00 euroa"),
                           QStringLiteral("Tallennetaanko maksut?")}));
    // The payment is dated 10.6.2024, the invoice's due date, and not the reference date
    // 31.5.2024, because optMpErapaivana is chosen. An unpaid invoice reads 1|1|x|<null>, as in
    // the failing runs below.
    EXPECT_EQ(kirjanpito(), QStringList{QStringLiteral("1|3|<null>|10.6.2024")});
    EXPECT_EQ(naytetyt, QStringList{lmpNimi()});
    EXPECT_EQ(tietueet(lmpNimi()).size(), 3);
    // The date stands in the record as year, month and day with two digits each: 10.6.2024 becomes
    // 240610.
    EXPECT_EQ(kentta(tietueet(lmpNimi()).value(0), 42, 6), QStringLiteral("240610")) << "paid on its due date";
    EXPECT_FALSE(frmLMP::ladattu()->isVisible());
    EXPECT_FALSE(gMaksutiedostoKaynnissa);
    EXPECT_TRUE(QString::fromLatin1(readBytes(lmpOma())).contains(QStringLiteral("optMpErapaivana = True")));
}

// Clicks OK three times on the same window: with an unreadable date, with the year 1800 denied,
// and with it confirmed but then turned down by the date check.
TEST_F(LmpIkkuna, AReferenceDateThatIsRefusedStopsBeforeAnythingIsWritten)
{
    // The expectations inside the hook would pass unnoticed if it were never called, so the flag
    // records that it was.
    bool tarkistettu = false;
    lmpKytkennat().tarkistaPvmEro = [&](const QString& pvm, const QString& laji) {
        EXPECT_EQ(pvm, QStringLiteral("1.1.1800"));
        EXPECT_EQ(laji, QStringLiteral("suoritus"));
        tarkistettu = true;
        return false;
    };
    ikkuna();
    kontrolli<QLineEdit>("txtErapaiva")->setText(QStringLiteral("ei päivä"));
    ok();
    kontrolli<QLineEdit>("txtErapaiva")->setText(QStringLiteral("1.1.1800"));
    prompts.answer(ui::vbNo);
    ok();
    // The field still holds 1.1.1800, so only the answer changes and the run gets as far as the
    // hook.
    prompts.answer(ui::vbYes);
    ok();
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Anna eräpäivä"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("LMP-tiedoston tallentaminen"));
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Onko vertailupäivän vuosiluku 1800 oikein?"));
    // The second button, No, is the default, so pressing Enter does not accept an odd year.
    EXPECT_EQ(prompts.messages[1].defaultButton(), 2);
    EXPECT_TRUE(tarkistettu);
    EXPECT_FALSE(QFile::exists(lmpNimi()));
    EXPECT_FALSE(QFile::exists(lmpOma()));
    EXPECT_FALSE(gMaksutiedostoKaynnissa);
    EXPECT_TRUE(frmLMP::ladattu()->isVisible());
}

// A new company's account has no file name yet: OK with an empty name is refused, the window
// stays open on the name, and lmp.oma keeps what it held.
TEST_F(LmpIkkuna, AnEmptyFileNameIsRefusedAndTheSettingsKeepTheirValues)
{
    const QByteArray tallennettu = "txtLmpTiedostonNimi = vanha.lmp\r\nchkNotepadiin = 0\r\n";
    writeBytes(lmpOma(), tallennettu);
    frmLMP* w = ikkuna();
    // A name of nothing but spaces counts as empty too.
    for (const char* nimi : {"", "   "}) {
        kontrolli<QLineEdit>("txtLmpTiedostonNimi")->setText(QString::fromLatin1(nimi));
        ok();
    }
    EXPECT_EQ(prompts.messageTexts(),
              QStringList(2, QStringLiteral("Syötä luotavan LMP-tiedoston hakemistopolku ja nimi")));
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(w->isVisible());
    // Asks the window for its focus widget, which works even when the window is not the active one
    // on the desktop.
    EXPECT_EQ(w->focusWidget(), kontrolli<QLineEdit>("txtLmpTiedostonNimi"));
    EXPECT_EQ(readBytes(lmpOma()), tallennettu);
    EXPECT_FALSE(gMaksutiedostoKaynnissa);
}

TEST_F(LmpIkkuna, NoToBothFileQuestionsChangesNothing)
{
    QDir().mkpath(rootPath(QStringLiteral("lahtevat")));
    // Known content, so that both overwriting and appending would show in the comparison below.
    writeBytes(lmpNimi(), "vanha\r\n");
    ikkuna();
    // The first No declines overwriting the file, the second appending to it.
    prompts.answer(ui::vbNo);
    prompts.answer(ui::vbNo);
    ok();
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Tiedosto ") + lmpNimi()
                               + QStringLiteral(" on jo levyllä. Tallennetaanko vanhan päälle?"),
                           QStringLiteral("Tallennetaanko tiedoston ") + lmpNimi() + QStringLiteral(" jatkeeksi?")}));
    EXPECT_EQ(readBytes(lmpNimi()), QByteArray("vanha\r\n"));
    EXPECT_FALSE(QFile::exists(lmpOma()));
    EXPECT_FALSE(QFile::exists(maksulistanTiedosto(Maksulistalaji::Lmp)));
    EXPECT_TRUE(frmLMP::ladattu()->isVisible());
}

// The two endings differ: after the first the window is gone and ladattu() is null, after the
// second it is still loaded but hidden.
TEST_F(LmpIkkuna, AZeroAmountUnloadsTheWindowAndAPayingAccountErrorHidesIt)
{
    lasku(QStringLiteral("2"), QStringLiteral("Hyvitys"), QStringLiteral("123456-785"), QDate(2024, 6, 10),
          {{QStringLiteral("Avoinna"), -5.0}});
    gAvoimetRs = avoimet();
    ikkuna();
    ok();
    EXPECT_EQ(frmLMP::ladattu(), nullptr);

    // Differs from the working account 123456-785 only in the last digit, the check digit.
    asetukset(QStringLiteral("123456-784"));
    ikkuna();
    ok();
    ASSERT_NE(frmLMP::ladattu(), nullptr);
    EXPECT_FALSE(frmLMP::ladattu()->isVisible());
    EXPECT_FALSE(QFile::exists(lmpNimi()));
    EXPECT_EQ(kirjanpito().value(0), QStringLiteral("1|1|x|<null>"));
}

TEST_F(LmpIkkuna, LeavingTheReferenceDateWritesItAsAShortDateOrEmptiesIt)
{
    ikkuna();
    auto* paiva = kontrolli<QLineEdit>("txtErapaiva");
    // A two-digit year is written out in full, and a day missing from the calendar, such as 31
    // February, empties the field.
    for (const auto& [kirjoitettu, jaa] : {std::pair{"1.6.24", "1.6.2024"}, std::pair{"31.2.2024", ""}}) {
        paiva->setText(QString::fromUtf8(kirjoitettu));
        // Sent by hand, so the test does not depend on the window really having the focus;
        // sendEvent returns after the field has handled it.
        QFocusEvent poistuu(QEvent::FocusOut);
        QCoreApplication::sendEvent(paiva, &poistuu);
        EXPECT_EQ(paiva->text(), QString::fromUtf8(jaa)) << kirjoitettu;
    }
}

TEST_F(LmpIkkuna, AnErrorInTheRunIsReportedAndLeavesNoFile)
{
    expectProblemReports();
    // A plain file stands where the path needs a folder, so maksut.lmp cannot be created there.
    writeBytes(rootPath(QStringLiteral("tiedosto")), "ei kansio");
    ikkuna();
    kontrolli<QLineEdit>("txtLmpTiedostonNimi")->setText(rootPath(QStringLiteral("tiedosto/maksut.lmp")));
    ok();
    ASSERT_FALSE(prompts.problems.isEmpty());
    EXPECT_TRUE(prompts.problems.last().message.contains(QStringLiteral("cmdOK_Click")))
        << prompts.problems.last().message.toStdString();
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("tiedosto"))), QByteArray("ei kansio"));
    // The error path must also lower the running flag and end the busy state, just as a completed
    // run does.
    EXPECT_FALSE(gMaksutiedostoKaynnissa);
    EXPECT_FALSE(prompts.busy());
    EXPECT_EQ(kirjanpito().value(0), QStringLiteral("1|1|x|<null>"));
}

TEST_F(LmpIkkuna, CancelHidesAndSavesNothing)
{
    ikkuna();
    // An edit is made first, so that a save on cancelling would have something to write.
    kontrolli<QLineEdit>("txtNimiTarkenne")->setText(QStringLiteral("muutettu"));
    kontrolli<QPushButton>("cmdPeruuta")->click();
    EXPECT_FALSE(frmLMP::ladattu()->isVisible());
    EXPECT_FALSE(QFile::exists(lmpOma()));
}

TEST_F(LmpIkkuna, EveryCaptionAndHintIsShownWhole)
{
    frmLMP* w = ikkuna();
    // Lets pending layout work finish before the captions are measured.
    QApplication::processEvents();
    expectCaptionsShownWhole(w);
    // Setting LMP_KUVA to a file path also saves a picture of the window there; without it nothing
    // is written.
    const QString kuva = qEnvironmentVariable("LMP_KUVA");
    if (!kuva.isEmpty()) w->grab().save(kuva);
}

TEST_F(LmpIkkuna, ThePayersBusinessIdIsCutAndZeroFilledToNine)
{
    EXPECT_EQ(frmLMP::MuodostaMaksajanLiiketunnus(), QStringLiteral("012345678"));
}
