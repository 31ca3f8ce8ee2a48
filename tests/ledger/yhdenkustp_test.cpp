// The one-cost-centre report: its rows, its question and outputs, and the period question of the
// cost-centre summary journals.
#include "ledger_fixture.h"
#include "support/modal.h"

#include "common/frmruudulle.h"
#include "ledger/frmkustpyhteenveto.h"
#include "ledger/frmyhdenkustp.h"
#include "ledger/yhdenkustp.h"
#include "platform/ui/recordset_model.h"
#include "platform/vb/datetime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Six postings with six different amounts hang on three invoices, so a list of Summa values alone
// tells exactly which postings a report picked up.
class YhdenKustpTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        // Invoices 1 and 2 lie on the first and last day of the March period the tests ask for,
        // and invoice 3 on the day after. Both ends count as inside: the amounts 100 and 200 are
        // listed, 300 is not.
        lasku(QStringLiteral("1"), QDate(2026, 3, 1));
        lasku(QStringLiteral("2"), QDate(2026, 3, 31));
        // The history row of the part-paid invoice 2 shares its identifier.
        lasku(QStringLiteral("2"), QDate(2026, 3, 31), QStringLiteral("4"));
        lasku(QStringLiteral("3"), QDate(2026, 4, 1));
        vienti(QStringLiteral("1"), QStringLiteral("A"), 100);
        // The missing centre is stored in three forms: an empty text (50), two spaces (20) and a
        // null (10). The report has to treat them alike.
        vienti(QStringLiteral("1"), QString(), 50);
        vienti(QStringLiteral("1"), QStringLiteral("  "), 20);
        vienti(QStringLiteral("1"), QVariant(), 10);
        vienti(QStringLiteral("2"), QStringLiteral("A"), 200);
        vienti(QStringLiteral("3"), QStringLiteral("A"), 300);
    }

    // Hides the base class function of the same name, hence the qualified call inside. The
    // identifier also serves as the voucher number and the end of the seller's name; a second row
    // with the same identifier differs only in Tila.
    void lasku(const QString& tunniste, const QDate& paiva, const QString& tila = QStringLiteral("1"))
    {
        KirjanpitoTesti::lasku({{QStringLiteral("Laskuntunniste"), tunniste},
                                {QStringLiteral("Tila"), tila},
                                {QStringLiteral("Tositenumero"), tunniste},
                                {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä ") + tunniste},
                                {QStringLiteral("Laskun pvm"), QDateTime(paiva, QTime())}});
    }

    // Writes one posting straight into the ledger database. It carries no date of its own, so the
    // period can only reach it through the invoice with the same Laskuntunniste. The centre is a
    // QVariant because a null must be storable as well as a text.
    void vienti(const QString& tunniste, const QVariant& paikka, double summa)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        kanta.execute(
            QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, [Ostor kp], Selite, Debet, Kredit, Summa) "
                           "VALUES (?, ?, 'rivi', '4000', '****', ?)"),
            {tunniste, paikka, summa});
    }

    // Comparing the whole column as text checks the number of rows, their order and their amounts
    // in one go.
    static QStringList summat(jet::Recordset& rs) { return sarake(rs, QStringLiteral("Summa")); }
};

TEST_F(YhdenKustpTesti, ListsTheCentresPostingsOfThePeriodOnceEachAndTheBlankOnesWithoutACentre)
{
    // Centre A comes once although three postings carry it, and the two spaces stay an entry of
    // their own beside the empty ones.
    EXPECT_EQ(fe_Kustannuspaikat(QStringLiteral("Ostor kp")),
              (QStringList{QString(), QString(), QStringLiteral("  "), QStringLiteral("A")}));
    YksKustpValinnat valinnat{QStringLiteral("1.3.2026"), QStringLiteral("31.3.2026"), QStringLiteral("A"), false,
                              true};
    auto rs = fe_YhdenKustpRivit(QStringLiteral("Ostor kp"), valinnat);
    // Invoice 2 has two rows under its identifier, so joining postings to invoices without care
    // would list 200 twice.
    EXPECT_EQ(summat(*rs), (QStringList{QStringLiteral("100"), QStringLiteral("200")}));
    // The seller's name must be absent here, and the order of the columns counts too.
    QStringList nimet;
    for (const auto& kentta : rs->fields()) nimet << kentta.name;
    EXPECT_EQ(nimet,
              (QStringList{QStringLiteral("Ostor kp"), QStringLiteral("Laskun pvm"), QStringLiteral("Tositenumero"),
                           QStringLiteral("Selite"), QStringLiteral("Debet"), QStringLiteral("Kredit"),
                           QStringLiteral("Summa")}));

    // An empty centre asks for the postings without a centre, not for all centres: 50, 20 and 10
    // come back, while 100 on the same invoice stays out.
    valinnat.kustannuspaikka.clear();
    valinnat.myyjanNimi = true;
    rs = fe_YhdenKustpRivit(QStringLiteral("Ostor kp"), valinnat);
    EXPECT_EQ(summat(*rs), (QStringList{QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("10")}));
    EXPECT_GE(rs->fieldIndex(QStringLiteral("Myyjän nimi")), 0);

    // An apostrophe in the centre is only a value.
    valinnat.kustannuspaikka = QStringLiteral("A' OR ''='");
    EXPECT_EQ(fe_YhdenKustpRivit(QStringLiteral("Ostor kp"), valinnat)->recordCount(), 0);
}

// Runs the report three times in a row: to the screen, to the printer and cancelled. The order
// matters, because the second run relies on the choices left by the first.
TEST_F(YhdenKustpTesti, AsksShowsAndPrintsTheReportAndKeepsTheChoices)
{
    // The answer is set up before YksKustp is called, since the dialog is modal and the call
    // returns only once it has been closed.
    modal::answer<frmYhdenKustp>([](frmYhdenKustp& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Yhden kustannuspaikan tuloste [Ostor kp]-kentän mukaan"));
        auto* lista = d.findChild<QComboBox*>(QStringLiteral("lstKustannuspaikat"));
        // Nothing is chosen at first, which differs from choosing the blank centre: that one is a
        // real entry at index 0.
        EXPECT_EQ(lista->currentIndex(), -1);
        EXPECT_EQ(lista->itemText(0), QString());
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("optRuudulle"))->isChecked());
        d.findChild<QLineEdit*>(QStringLiteral("txtAlkaen"))->setText(QStringLiteral("1.3.2026"));
        d.findChild<QLineEdit*>(QStringLiteral("txtPaattyen"))->setText(QStringLiteral("31.3.2026"));
        lista->setCurrentIndex(lista->findText(QStringLiteral("A")));
        d.findChild<QCheckBox*>(QStringLiteral("chkMyyjanNimi"))->setChecked(false);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    YksKustp(QStringLiteral("Ostor kp"));
    // An ASSERT, because the next line dereferences the window.
    ASSERT_NE(frmRuudulle::ladattu(), nullptr);
    EXPECT_EQ(summat(*frmRuudulle::ladattu()->datRuudulle()->recordset()),
              (QStringList{QStringLiteral("100"), QStringLiteral("200")}));

    // The start date and the cleared check box are expected without being entered again. The
    // centre is picked anew, so this run says nothing about whether it is remembered.
    modal::answer<frmYhdenKustp>([](frmYhdenKustp& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtAlkaen"))->text(), QStringLiteral("1.3.2026"));
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("chkMyyjanNimi"))->isChecked());
        auto* lista = d.findChild<QComboBox*>(QStringLiteral("lstKustannuspaikat"));
        lista->setCurrentIndex(lista->findText(QStringLiteral("A")));
        d.findChild<QRadioButton*>(QStringLiteral("optKirjoittimelle"))->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    YksKustp(QStringLiteral("Ostor kp"));
    // Exactly one job after two runs also shows that the run to the screen printed nothing.
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("Kustannuspaikka Ostor kp = A")))
        << tekstit.join(QLatin1Char('\n')).toStdString();
    // The end date was not entered in the second run, so this line also proves that it was kept.
    EXPECT_TRUE(tekstit.contains(QStringLiteral("Ajalta 1.3.2026 - 31.3.2026")));

    modal::answer<frmYhdenKustp>(
        [](frmYhdenKustp& d) { d.findChild<QPushButton*>(QStringLiteral("cmdPeruuta"))->click(); });
    YksKustp(QStringLiteral("Ostor kp"));
    // Cancelling raises gPeruttu, and the job count stays at the one from the second run.
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(printers.jobs.size(), 1);
}

TEST_F(YhdenKustpTesti, ReportsADateThatCannotBeRead)
{
    // Called before the run because this test provokes a problem report on purpose.
    expectProblemReports();
    modal::answer<frmYhdenKustp>([](frmYhdenKustp& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtAlkaen"))->setText(QStringLiteral("32.13.x"));
        d.findChild<QLineEdit*>(QStringLiteral("txtPaattyen"))->setText(QStringLiteral("31.3.2026"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    YksKustp(QStringLiteral("Kirjanp kp"));
    ASSERT_EQ(prompts.problems.size(), 1);
    // The report must name the procedure that failed, and no result window may be left loaded.
    EXPECT_TRUE(prompts.problems.first().message.contains(QStringLiteral("YksKustp")))
        << prompts.problems.first().message.toStdString();
    EXPECT_EQ(frmRuudulle::ladattu(), nullptr);
}

TEST_F(YhdenKustpTesti, SummaryPeriodDialogExpandsDdmmyyAndRefusesAMissingDate)
{
    // The dialog is never executed modally; clicking OK runs its handler directly, and result()
    // tells whether it accepted.
    frmKustpYhteenveto d;
    EXPECT_EQ(d.txtTiedosto()->text(), gYrityksenHakemisto + QStringLiteral("ostolask.qnp"));
    EXPECT_TRUE(d.optKredit()->isChecked());
    // Only the end date is given. It is still rewritten from 310326 to 31.3.2026, although the
    // empty start date makes OK refuse.
    d.txtLoppu()->setText(QStringLiteral("310326"));
    d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(d.txtLoppu()->text(), QStringLiteral("31.3.2026"));
    // Rejected is also the value a QDialog starts with, so this shows only that OK did not accept.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // The example date in the message is the current day, so the expected text is built at run
    // time.
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Anna alkaen- ja päättyen-kohtiin kelvollinen päivämäärä, esim. ")
                          + vb::dateText(QDateTime(vb::Date(), QTime()))});
    d.txtAlku()->setText(QStringLiteral("010326"));
    // Raised beforehand so that the check below proves an accepted OK lowers it.
    gPeruttu = true;
    d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(gPeruttu);
}

}  // namespace
