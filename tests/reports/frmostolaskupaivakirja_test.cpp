// The journals as the user runs them from the menu: the period dialogs, the journal window's
// buttons, the printouts and the summary's print question.
#include "paivakirjat_fixture.h"

#include "common/frmruudullepvk.h"
#include "ledger/frmkustpyhteenveto.h"
#include "platform/vb/datetime.h"
#include "reports/frmostolaskupaivakirja.h"
#include "reports/frmostolpvkkontta.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// setText() replaces the whole content, so a value kept from an earlier showing does not mix with
// the new one.
void kirjoita(QWidget& ikkuna, const char* kentta, const QString& teksti)
{
    ikkuna.findChild<QLineEdit*>(QString::fromUtf8(kentta))->setText(teksti);
}

// Looks for any kind of button, since the tests press radio buttons such as optDebet as well as OK
// and Cancel.
void paina(QWidget& ikkuna, const char* nappi)
{
    ikkuna.findChild<QAbstractButton*>(QString::fromUtf8(nappi))->click();
}

// Two January invoices, 100 + 24 and 50 + 12, lie behind the expected figures: 124 and 62 make the
// total of 186. March has none, which gives the empty period.
class Ajo : public PaivakirjaTesti {
protected:
    void SetUp() override
    {
        PaivakirjaTesti::SetUp();
        ostolasku(QStringLiteral("1"), QDate(2024, 1, 10), 100, 24);
        ostolasku(QStringLiteral("2"), QDate(2024, 1, 20), 50, 12);
    }

    // Answers the period dialog with January and then the journal window with the button.
    template <class Kysely>
    void tammikuu(const char* ikkunanNappi, const std::function<void(Kysely&)>& lisaksi = {})
    {
        // The answers run only when the dialogs open, after this method has returned, so the
        // button's name and the extra step are captured by value. The fixture itself is captured
        // by pointer, as the title and row count are to be left in its members.
        modal::answer<Kysely>([=, this](Kysely& kysely) {
            kirjoita(kysely, "txtAlku", QStringLiteral("010124"));
            kirjoita(kysely, "txtLoppu", QStringLiteral("31.1.2024"));
            // Comes after the dates and before OK, so a test can check the dialog or fill in more
            // boxes while it is still open.
            if (lisaksi) lisaksi(kysely);
            // Has to be in place before OK is pressed, because accepting the period leads on to
            // the journal window.
            modal::answer<frmRuudullePvk>([=, this](frmRuudullePvk& ikkuna) {
                // Read before the button is pressed, while the window is sure to be open.
                otsikko = ikkuna.windowTitle();
                riveja = ikkuna.grdRuudulle()->model()->rowCount();
                paina(ikkuna, ikkunanNappi);
            });
            paina(kysely, "cmdOK");
        });
    }

    QString otsikko;
    // No real count is -1, so a journal window that never opened is not taken for an empty one.
    int riveja = -1;
};

TEST_F(Ajo, TheDialogOffersTheCompanysFileAndKeepsWhatWasTypedUntilTheCompanyIsLeft)
{
    // Kept in order to check at the end that cancelling left this same dialog loaded.
    frmOstolaskupaivakirja* kysely = frmOstolaskupaivakirja::lataa();
    EXPECT_EQ(kysely->windowTitle(), QStringLiteral("Ostolaskupäiväkirja"));
    EXPECT_EQ(kysely->txtTiedosto()->text(), gYrityksenHakemisto + QStringLiteral("ostolask.qnp"));
    EXPECT_TRUE(kysely->findChild<QRadioButton*>(QStringLiteral("optSeliteSellaisenaan"))->isChecked());
    // isHidden() tells that the box itself was hidden. isVisible() would be false for every box
    // here, as the dialog has not been shown yet.
    EXPECT_TRUE(kysely->findChild<QLineEdit*>(QStringLiteral("txtTositenumero"))->isHidden());
    QStringList otsikot;
    for (const char* nimi : {"lblAlku", "lblAlkuEsim", "lblLoppu", "lblLoppuEsim", "lblTositelaji", "lblTiedosto"})
        otsikot << kysely->findChild<QLabel*>(QString::fromUtf8(nimi))->text();
    EXPECT_EQ(otsikot,
              (QStringList{"&Alkaen päivästä", "esim. 1.5.2001", "Pää&ttyen päivään", "esim. 31.5.2001", "Tositelaji",
                           "Tiedoston nimi"}));

    // "kesäkuu" is no date, so OK is refused and the dialog stays open. The voucher type is typed
    // only after that and the dialog is then cancelled, which shows that even a cancelled entry is
    // kept.
    modal::answer<frmOstolaskupaivakirja>([](frmOstolaskupaivakirja& d) {
        kirjoita(d, "txtAlku", QStringLiteral("1.1.2024"));
        kirjoita(d, "txtLoppu", QStringLiteral("kesäkuu"));
        paina(d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
        kirjoita(d, "txtTositelaji", QStringLiteral("OL"));
        paina(d, "cmdPeruuta");
    });
    Laskupaivakirja();
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Anna alkaen- ja päättyen-kohtiin kelvollinen päivämäärä, esim. ")
                          + vb::dateText(QDateTime(vb::Date(), QTime()))});
    // A cancelled run makes no journal file.
    EXPECT_FALSE(QFileInfo::exists(oletus()));
    EXPECT_EQ(frmOstolaskupaivakirja::lataa(), kysely);
    EXPECT_EQ(kysely->valinnat().tositelaji, QStringLiteral("OL"));
}

TEST_F(Ajo, OistuLeavesTheNewFileUnprintedAndPaperillePrintsIt)
{
    // Leaving the window still leaves the file behind: its six rows match the six shown, and
    // nothing has gone to the printer.
    tammikuu<frmOstolaskupaivakirja>("cmdPoistu");
    Laskupaivakirja();
    EXPECT_EQ(otsikko, QStringLiteral("Päiväkirja ruudulle"));
    EXPECT_EQ(riveja, 6);
    EXPECT_EQ(vertainen().size(), 6);
    EXPECT_TRUE(printers.jobs.isEmpty());

    // Answered anew for the second run, this time with the print button.
    tammikuu<frmOstolaskupaivakirja>("cmdPaperille");
    Laskupaivakirja();
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    for (const QString& odotettu :
         {QStringLiteral("Ostolaskupäiväkirja"), QStringLiteral("Jakso: 1.1.2024 - 31.1.2024"),
          QStringLiteral("Tos.no"), QStringLiteral("Kust.p."), QStringLiteral("Debet yht."),
          QStringLiteral("Ostolaskut yht.")})
        EXPECT_TRUE(tekstit.contains(odotettu)) << odotettu.toStdString();
    // The period's new purchase debt: the credits of 2871 less its debits, turned by the sign.
    const qsizetype yhteensa = tekstit.indexOf(QStringLiteral("Ostolaskut yht."));
    // indexOf() gives -1 for a missing label, and the next line would then compare the very first
    // text of the printout.
    ASSERT_GE(yhteensa, 0);
    // The amount is the text right after its label, trimmed of padding: 124 + 62 = 186.
    EXPECT_EQ(tekstit.value(yhteensa + 1).trimmed(), QStringLiteral("186,00"));
}

// Both invoices are from January, so March has no rows. The same message comes twice, once from
// each of the two places, and neither a row nor a print job results.
TEST_F(Ajo, AnEmptyPeriodIsToldByTheWindowAndByThePrinter)
{
    modal::answer<frmOstolaskupaivakirja>([](frmOstolaskupaivakirja& d) {
        kirjoita(d, "txtAlku", QStringLiteral("1.3.2024"));
        kirjoita(d, "txtLoppu", QStringLiteral("31.3.2024"));
        paina(d, "cmdOK");
    });
    Laskupaivakirja();
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Ei tulostettavia rivejä."), QStringLiteral("Ei tulostettavia rivejä.")}));
    EXPECT_TRUE(vertainen().isEmpty());
    EXPECT_TRUE(printers.jobs.isEmpty());
}

TEST_F(Ajo, AFailureIsReportedUnderTheJournalsName)
{
    expectProblemReports();
    // The added records are what make the run fail, since the two invoices of SetUp go through by
    // themselves. 99999999999 is beyond the largest 32-bit integer, 2147483647.
    lasku(QStringLiteral("99999999999"), QDate(2024, 1, 5));
    viennit(QStringLiteral("3"), {{QStringLiteral("4000"), QStringLiteral("2871"), 1}});
    modal::answer<frmOstolaskupaivakirja>([](frmOstolaskupaivakirja& d) {
        kirjoita(d, "txtAlku", QStringLiteral("1.1.2024"));
        kirjoita(d, "txtLoppu", QStringLiteral("31.1.2024"));
        paina(d, "cmdOK");
    });
    Laskupaivakirja();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Laskupaivakirja")))
        << prompts.problems[0].message.toStdString();
    // The failed run leaves no journal file behind, and the busy state has ended as well.
    EXPECT_FALSE(QFileInfo::exists(oletus()));
    EXPECT_FALSE(prompts.busy());
}

TEST_F(Ajo, TheJournalsByAccountSetTheirCaptionOnTheSharedDialog)
{
    // Both journals use one dialog class, so the caption has to be set for each run. The first run
    // types 77 and the second finds it still there under the other caption.
    tammikuu<frmOstolPvkKontta>("cmdPoistu", [](frmOstolPvkKontta& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ostolaskupäiväkirja tileittäin kustannuspaikoittain"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblTositenumero"))->text(),
                  QStringLiteral("Ensimmäinen tositenumero"));
        kirjoita(d, "txtTositenumero", QStringLiteral("77"));
    });
    LaskupaivakirjaTileittainKustannuspaikoittain();
    // The two invoices make three rows here, against six in the plain journal.
    EXPECT_EQ(riveja, 3);
    tammikuu<frmOstolPvkKontta>("cmdPoistu", [](frmOstolPvkKontta& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ostolaskupäiväkirja tileittäin"));
        EXPECT_EQ(d.txtTositenumero()->text(), QStringLiteral("77"));
    });
    LaskupaivakirjaTileittain();
    EXPECT_EQ(riveja, 3);
}

TEST_F(Ajo, TheSummaryAsksBeforePrintingAndOnAllRowsTakesTheCreditSide)
{
    // Only sets up the answer; the summary itself is started afterwards. The side is captured by
    // value, as the dialog opens after this lambda has returned.
    const auto yhteenveto = [](const char* puoli) {
        modal::answer<frmKustpYhteenveto>([=](frmKustpYhteenveto& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kustannuspaikkayhteenveto OstorKp-kentän mukaan"));
            kirjoita(d, "txtAlku", QStringLiteral("1.1.2024"));
            kirjoita(d, "txtLoppu", QStringLiteral("31.1.2024"));
            paina(d, puoli);
            paina(d, "cmdOK");
        });
    };
    yhteenveto("optMolempiin");
    // The reply to the print question is queued before the run, which asks it on the way.
    prompts.answer(ui::vbNo);
    KustannuspaikkayhteenvetoOstorKp();
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Tulostetaanko kustannuspaikkayhteenveto paperille?")});
    // One row for all the invoices, written although printing was refused. The sum is 186, so each
    // invoice is counted once even with both sides chosen. The fourth field is empty text and not
    // null, which the row spells out as <null>.
    EXPECT_EQ(vertainen(),
              QStringList{QStringLiteral("<null>|<null>|<null>||<null>|<null>|<null>|<null>|<null>|186|<null>")});
    EXPECT_TRUE(printers.jobs.isEmpty());

    // The same period with the debit side and a yes. The refused run printed nothing, so the
    // single job must be this one.
    yhteenveto("optDebet");
    prompts.answer(ui::vbYes);
    KustannuspaikkayhteenvetoOstorKp();
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    for (const QString& odotettu :
         {QStringLiteral("Kustannuspaikkayhteenveto (ostor kp)"), QStringLiteral("Jakso: 1.1.2024 - 31.1.2024"),
          QStringLiteral("Kustannuspaikka"), QStringLiteral("Summa")})
        EXPECT_TRUE(tekstit.contains(odotettu)) << odotettu.toStdString() << ": " << tekstit.join(u'|').toStdString();
}

}  // namespace
