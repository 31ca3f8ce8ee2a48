/*
 * Checks that payments can be taken back one by one or as a batch, that invoices can be deleted
 * with their history and postings, and how the view of all rows is sorted and searched. An invoice
 * row is in state 1 when open, 2 when paid in part and 3 when paid, and a later payment turns the
 * row before it into history, state 4, beside a new current row. Most tests save the ledger as
 * text, act, and compare the text again, so a refused or failed action must leave the compared
 * columns exactly as they were. Tests with a second workstation use meet() to fix the moment at
 * which its change falls.
 */
#include "ledger/ledger_fixture.h"

#include "common/iban.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "ledger/frmperuutamaksu.h"
#include "platform/jet/errors.h"
#include "platform/vb/error.h"
#include "support/workstations.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace {

// These are the columns a payment or its reversal is compared by. A field missing from this list
// could stay wrong after a reversal without a test here noticing.
const QString kaikkiKentat = QStringLiteral(
    "Reskontratunniste, Laskuntunniste, Tila, Summa, Avoinna, [Avoinna valuuttaa], Maksuehdotus, [Monesko suoritus], "
    "Suoritus, Suorituspäivä, Maksueränumero, [Suorituksen tositenumero], Maksutili, Alennus, Ylikorko");

// Gives the tests short ways to record payments, add postings and read the ledger back as text.
// Payments go through TallennaMaksut(), so a reversal is tested against rows made by the real
// recording.
class Peruutus : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        // The recording asks for the paying account through this hook; the reply lets it go on
        // without a window and puts 1910 in Maksutili.
        gKysyMaksutili = [] {
            gMaksutili = QStringLiteral("1910");
            return true;
        };
    }

    // Records the payments marked now, on the date, as one batch.
    void maksa(const QDate& paiva, const QList<QPair<int, QString>>& merkinnat)
    {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        // The state condition keeps the mark off history rows, which share the Laskuntunniste of
        // the current row.
        for (const auto& [laskuntunniste, merkinta] : merkinnat)
            kanta.execute(
                QStringLiteral(
                    "UPDATE Ostolaskut SET Maksuehdotus = ? WHERE Laskuntunniste = ? AND (Tila = '1' OR Tila = '2')"),
                {merkinta, QString::number(laskuntunniste)});
        // TallennaMaksut() takes the payment date from this global, so it is set before the call.
        gMaksupaiva = paiva;
        TallennaMaksut();
    }

    QStringList kirjanpito(const QString& kentat = kaikkiKentat)
    {
        // Reskontratunniste is compared as text elsewhere, so Val() is needed to sort it by
        // number; as text, 10 would come before 2.
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT %1 FROM Ostolaskut ORDER BY Val(Reskontratunniste)").arg(kentat));
    }

    QStringList viennit()
    {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Laskuntunniste, Summa FROM Tiliöintirivit"));
    }

    void vienti(const QString& laskuntunniste, double summa)
    {
        ostolaskut::avaaKirjanpito().execute(
            QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Summa) VALUES (?, ?)"),
            {laskuntunniste, summa});
    }

    // The ledger-entry id of the invoice's current row.
    QString nykyinen(int laskuntunniste)
    {
        // An invoice that has been paid several times has several rows, and the one not in state 4
        // is current. Its id changes with each later payment, which is why tests look it up.
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Reskontratunniste FROM Ostolaskut WHERE Laskuntunniste "
                                           "= '%1' AND Tila <> '4'")
                                .arg(laskuntunniste))
            .value(0);
    }
};

}  // namespace

TEST_F(Peruutus, TakingBackAFirstPaymentGivesTheOpenInvoiceBack)
{
    // The open amount in foreign currency is given a value of its own, 120, so the test would
    // notice if the reversal restored only the euro amount.
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20), {{QStringLiteral("Avoinna valuuttaa"), 120.0}});
    const QStringList ennen = kirjanpito();
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("40")}});
    ASSERT_EQ(kirjanpito(QStringLiteral("Tila, Avoinna")), QStringList{"2|60"});

    PeruutaMaksuReskontratunnisteella(QStringLiteral("1"));

    EXPECT_EQ(kirjanpito(), ennen);
    // The saved text is spelled out as well, so the comparison cannot pass on two equally wrong
    // snapshots.
    EXPECT_EQ(ennen, QStringList{"1|1|1|100|100|120|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"});
}

TEST_F(Peruutus, TakingBackASecondPaymentMakesThePaymentBeforeCurrentAgain)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
    vienti(QStringLiteral("1"), 100);
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("40")}});
    const QStringList ensimmaisenJalkeen = kirjanpito();
    // The first payment left 60 open on row 1. Paying the rest adds row 2 in state 3 and turns row
    // 1 into history, state 4.
    maksa(QDate(2024, 1, 6), {{1, QStringLiteral("x")}});
    ASSERT_EQ(kirjanpito(QStringLiteral("Reskontratunniste, Tila, [Monesko suoritus]")),
              (QStringList{"1|4|1", "2|3|2"}));

    PeruutaMaksuReskontratunnisteella(QStringLiteral("2"));

    EXPECT_EQ(kirjanpito(), ensimmaisenJalkeen);
    // Row 2 is gone and row 1 is current again in state 2 with its 60 open. The posting belongs to
    // the invoice and not to a payment, so it stays.
    EXPECT_EQ(kirjanpito(QStringLiteral("Tila, Avoinna, [Monesko suoritus]")), QStringList{"2|60|1"});
    EXPECT_EQ(viennit(), QStringList{"1|100"});
}

TEST_F(Peruutus, TheNextPaymentVoucherContinuesFromTheGreatestInTheLedger)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
    avoin(QStringLiteral("B"), 100, QDate(2024, 1, 20));
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("x")}});
    maksa(QDate(2024, 1, 6), {{2, QStringLiteral("x")}});
    ASSERT_EQ(kirjanpito(QStringLiteral("[Suorituksen tositenumero]")), (QStringList{"1", "2"}));

    PeruutaMaksuReskontratunnisteella(QStringLiteral("2"));

    // The reversal leaves no number in the counter file. The next number then comes from the
    // ledger, where the greatest voucher left is 1, so 2 is given out again and no gap remains.
    EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("suortosn.oma")), QString());
    EXPECT_EQ(VapaaSuorTosno(), QStringLiteral("2"));
}

TEST_F(Peruutus, ABatchOfFirstAndLaterPaymentsGoesBackWholeAndABatchPaidAgainIsNotOffered)
{
    for (const char* myyja : {"A", "B", "C"}) avoin(QString::fromUtf8(myyja), 100, QDate(2024, 1, 20));
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("40")}, {3, QStringLiteral("10")}});  // batch 1
    const QStringList ennen = kirjanpito();
    // Batch 2 mixes the second payment of A with the first payment of B, so its reversal has to
    // delete a row for A and reopen the row of B in place.
    maksa(QDate(2024, 1, 6), {{1, QStringLiteral("x")}, {2, QStringLiteral("x")}});  // batch 2
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // Only batch 2 is offered: A's row from batch 1 is history by now. Once batch 2 has been taken
    // back, batch 1 appears in the list.
    EXPECT_EQ(ostolaskut::peruttavatMaksuerat(kanta), QStringList{"2 / 6.1.2024"});

    PeruutaMaksuera(QStringLiteral("2"));

    EXPECT_EQ(kirjanpito(), ennen);
    EXPECT_EQ(ostolaskut::peruttavatMaksuerat(kanta), QStringList{"1 / 5.1.2024"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The batch list offered batch 1 (A's first payment and all of B), and while it stood open the
// rest of A was paid in batch 2 elsewhere: taking batch 1 back would reopen A's history row beside
// its current row. It is refused with a message, and nothing changes, B's payment included.
TEST_F(Peruutus, ABatchPaidAgainSinceItWasOfferedIsRefusedWhole)
{
    avoin(QStringLiteral("A"), 133.34, QDate(2024, 1, 20));
    avoin(QStringLiteral("B"), 100, QDate(2024, 1, 20));
    // Paying 100 of 133.34 leaves 33.34 open on A, while B is paid in full. The batch therefore
    // holds one row that can gain a later payment and one that cannot.
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("100")}, {2, QStringLiteral("x")}});
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    ASSERT_EQ(ostolaskut::peruttavatMaksuerat(kanta), QStringList{"1 / 5.1.2024"});
    maksa(QDate(2024, 1, 6), {{1, QStringLiteral("x")}});
    const QStringList ennen = kirjanpito();
    const QString laskuri = gYrityksenHakemisto + QStringLiteral("suortosn.oma");
    const QString tosite = fe_LueEnsimmainenRivi(laskuri);

    PeruutaMaksuera(QStringLiteral("1"));

    EXPECT_EQ(kirjanpito(), ennen);
    // The refusal must come before the voucher counter is cleared, so the counter file is compared
    // along with the rows.
    EXPECT_EQ(fe_LueEnsimmainenRivi(laskuri), tosite);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Maksuerää 1 ei palautettu avoimeksi, koska sen laskuille on tallennettu "
                                         "myöhempiä maksuja. Palauta ensin myöhemmät maksut avoimiksi.")});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The single-payment dialog offered A's first payment, and while it stood open another workstation
// paid A again: the offered ledger-entry id is now A's history row, and taking it back would reopen
// the history row beside A's current row. It is refused with a message, and nothing changes.
TEST_F(Peruutus, APaymentPaidAgainElsewhereWhileTheDialogStoodOpenIsRefused)
{
    avoin(QStringLiteral("A"), 133.34, QDate(2024, 1, 20));
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("50")}});
    StartedWorkstation toinen;
    toinen.start([this, &toinen] {
        toinen.meet();
        maksa(QDate(2024, 1, 6), {{1, QStringLiteral("50")}});
        // A problem or message on the other workstation makes its result false, so endedWell()
        // also tells whether its payment was recorded without trouble.
        return prompts.problems.isEmpty() && prompts.messages.isEmpty();
    });
    // The dialog reads its list when it is made, so it has to exist before the other workstation
    // pays; otherwise it would offer the newer payment and the refusal would not be reached.
    frmPeruutaMaksu dialogi;
    ASSERT_EQ(dialogi.grd()->model()->rowCount(), 1);
    dialogi.grd()->setCurrentIndex(dialogi.grd()->model()->index(0, 1));
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());
    const QStringList ennen = kirjanpito();
    // 133.34 - 50 = 83.34 stands on what is now the history row, and 83.34 - 50 = 33.34 on the
    // current one.
    ASSERT_EQ(kirjanpito(QStringLiteral("Tila, Avoinna")), (QStringList{"4|83.34", "2|33.34"}));
    const QString laskuri = gYrityksenHakemisto + QStringLiteral("suortosn.oma");
    const QString tosite = fe_LueEnsimmainenRivi(laskuri);

    // The dialog still holds the id of the payment it offered, now the history row, so the state
    // has to be read again from the ledger when OK is pressed.
    dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();

    EXPECT_EQ(kirjanpito(), ennen);
    EXPECT_EQ(fe_LueEnsimmainenRivi(laskuri), tosite);
    ASSERT_TRUE(gAvoimetRs);
    EXPECT_EQ(gAvoimetRs->recordCount(), 1) << "the invoice is shown once";
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Maksua ei palautettu avoimeksi, koska laskulle on tallennettu myöhempiä "
                                         "maksuja. Palauta ensin myöhemmät maksut avoimiksi.")});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// A payment file dates its invoices one by one, so one batch can stand under several dates; a
// later payment under any of them keeps every date of that batch off the list.
TEST_F(Peruutus, ABatchWithALaterPaymentUnderAnotherDateIsNotOffered)
{
    lasku({{QStringLiteral("Tila"), QStringLiteral("3")},
           {QStringLiteral("Maksueränumero"), QStringLiteral("5")},
           {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2024, 1, 5), QTime())}});
    lasku({{QStringLiteral("Tila"), QStringLiteral("4")},
           {QStringLiteral("Maksueränumero"), QStringLiteral("5")},
           {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2024, 1, 9), QTime())}});
    lasku({{QStringLiteral("Tila"), QStringLiteral("3")},
           {QStringLiteral("Maksueränumero"), QStringLiteral("6")},
           {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2024, 1, 9), QTime())}});
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // Batch 5 has its later payment under 9.1.2024 only, yet its entry for 5.1.2024 must be
    // missing too, because a batch is taken back by its number and not by its date.
    EXPECT_EQ(ostolaskut::peruttavatMaksuerat(kanta), QStringList{"6 / 9.1.2024"});
}

TEST_F(Peruutus, AFailureInsideAReversalLeavesTheInvoiceAsItWas)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("40")}});
    maksa(QDate(2024, 1, 6), {{1, QStringLiteral("x")}});
    // A stray row of the invoice in state "2": making the history row current again collides with
    // it in this ledger, after the latest payment's row is already deleted.
    lasku({{QStringLiteral("Reskontratunniste"), QStringLiteral("9")},
           {QStringLiteral("Laskuntunniste"), QStringLiteral("1")},
           {QStringLiteral("Tila"), QStringLiteral("2")}});
    // The rows stand in states 4, 3 and 2, so the index can be created. Row 1 going from 4 back to
    // 2 then breaks it, which makes the reversal fail halfway.
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("CREATE UNIQUE INDEX Tilayksi ON Ostolaskut (Laskuntunniste, Tila)"));
    // A number is put in the counter file so the test can see that a failed reversal does not
    // clear it.
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("suortosn.oma"), QStringLiteral("2"));
    const QStringList ennen = kirjanpito();
    expectProblemReports();

    PeruutaMaksuReskontratunnisteella(QStringLiteral("2"));

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("PeruutaMaksu")));
    // Row 2, already deleted when the error came, must be back, so the deletion and the change of
    // row 1 have to be one transaction.
    EXPECT_EQ(kirjanpito(), ennen);
    EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("suortosn.oma")), QStringLiteral("2"));
}

// The report of a payment that failed waits until the reversal has let the ledger go: another
// workstation saving while the report stands open is not kept waiting on the user.
TEST_F(Peruutus, AFailedPaymentIsReportedWithTheLedgerFreeForOtherWorkstations)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("40")}});
    maksa(QDate(2024, 1, 6), {{1, QStringLiteral("x")}});
    lasku({{QStringLiteral("Reskontratunniste"), QStringLiteral("9")},
           {QStringLiteral("Laskuntunniste"), QStringLiteral("1")},
           {QStringLiteral("Tila"), QStringLiteral("2")}});
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("CREATE UNIQUE INDEX Tilayksi ON Ostolaskut (Laskuntunniste, Tila)"));
    expectProblemReports();
    StartedWorkstation toinen;
    toinen.start([&toinen] {
        toinen.meet();
        // An error from the ledger, such as one for a lock still held, becomes false here and
        // shows up in endedWell().
        try {
            ostolaskut::avaaKirjanpito().execute(
                QStringLiteral("UPDATE Ostolaskut SET muistio = 'toinen' WHERE Reskontratunniste = '9'"));
        } catch (const vb::Error&) {
            return false;
        }
        return true;
    });
    // Receives the error report in this test and runs a hook before logging it. What the hook does
    // thus happens while the report would be standing in front of the user.
    struct Ilmoitukset : ui::ScriptedPrompts {
        std::function<void()> naytettaessa;
        bool problem(const ui::ProblemReport& ilmoitus) override
        {
            naytettaessa();
            return ScriptedPrompts::problem(ilmoitus);
        }
    } ilmoitukset;
    bool toinenTallensi = false;
    ilmoitukset.naytettaessa = [&] {
        // The other workstation is let go only now, and endedWell() waits for it. If the reversal
        // still held the ledger at this point, the save could not succeed.
        toinen.meet();
        toinenTallensi = toinen.endedWell();
    };

    PeruutaMaksuReskontratunnisteella(QStringLiteral("2"));

    ASSERT_EQ(ilmoitukset.problems.size(), 1);
    EXPECT_TRUE(ilmoitukset.problems[0].message.contains(QStringLiteral("PeruutaMaksu")));
    EXPECT_TRUE(toinenTallensi) << "the other workstation saved while the report stood open";
    // Row 9 sorts last by its number and is the one the other workstation wrote to.
    EXPECT_EQ(kirjanpito(QStringLiteral("muistio")).last(), QStringLiteral("toinen"));
}

TEST_F(Peruutus, ARowWithNoPaymentIsLeftAlone)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
    const QStringList ennen = kirjanpito();
    PeruutaMaksuReskontratunnisteella(QStringLiteral("1"));
    // The id belongs to a row in state 1, which has no payment to take back, so nothing in it may
    // change.
    EXPECT_EQ(kirjanpito(), ennen);
}

TEST_F(Peruutus, DeletingAnInvoiceAsksAndTakesItsHistoryRowsAndPostings)
{
    avoin(QStringLiteral("Osittain"), 1234.5, QDate(2024, 1, 20));
    avoin(QStringLiteral("Toinen"), 50, QDate(2024, 1, 21));
    vienti(QStringLiteral("1"), 1234.5);
    vienti(QStringLiteral("2"), 50);
    maksa(QDate(2024, 1, 5), {{1, QStringLiteral("100")}});
    // The second part payment makes a history row, so invoice 1 has two rows and the ledger three
    // in all.
    maksa(QDate(2024, 1, 6), {{1, QStringLiteral("100")}});
    NaytaAvoimetLaskut();
    ASSERT_TRUE(ostolaskut::siirryRiviin(*gAvoimetRs, nykyinen(1)));

    prompts.answer(ui::vbNo);
    PoistaOstolasku();
    EXPECT_EQ(kirjanpito(QStringLiteral("Laskuntunniste")).size(), 3);

    // The position is set again before the second try because the first call may have moved or
    // reloaded the open items.
    ASSERT_TRUE(ostolaskut::siirryRiviin(*gAvoimetRs, nykyinen(1)));
    prompts.answer(ui::vbYes);
    PoistaOstolasku();
    // The question shows the whole sum of the invoice, 1 234,50, and not the 1 034,50 still open
    // after two payments of 100.
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Poistetaanko ostolasku: Osittain,  1 234,50"));
    EXPECT_EQ(prompts.messages.last().flags, ui::vbYesNo);
    // Both rows of invoice 1 are gone along with its posting, since the deletion goes by
    // Laskuntunniste and not by the id of the selected row.
    EXPECT_EQ(kirjanpito(QStringLiteral("Laskuntunniste, [Myyjän nimi]")), QStringList{"2|Toinen"});
    EXPECT_EQ(viennit(), QStringList{"2|50"});
    EXPECT_EQ(gAvoimetRs->recordCount(), 1);
}

// Another workstation changes the invoice before the question or while it is open: the question
// names the invoice as it is now, and Yes deletes it only while its rows are as the question read
// them; else nothing goes and the user is told why.
TEST_F(Peruutus, DeletingAnInvoiceAsksAboutItAsItIsNowAndRefusesOneChangedSince)
{
    const QString eiPoistettu = QStringLiteral("\n\nLaskua ei poistettu.");
    const QString kysymys = QStringLiteral("Poistetaanko ostolasku: %1,   100,00");
    // One case of a change made elsewhere: when it happens, what it does, which messages the user
    // then sees and which rows are left.
    struct Tapaus {
        const char* nimi;
        bool kysyttaessa;  // the other workstation acts while the question is open
        std::function<void()> muutos;
        QStringList viestit;
        QStringList jaljella;  // [Myyjän nimi]|Tila of the rows left
    };
    const Tapaus tapaukset[] = {
        {"renamed before the question",
         false,
         [] {
             ostolaskut::avaaKirjanpito().execute(
                 QStringLiteral("UPDATE Ostolaskut SET [Myyjän nimi] = 'Aa' WHERE Laskuntunniste = '1'"));
         },
         {kysymys.arg(QStringLiteral("Aa"))},
         {"B|1"}},
        {"paid while the question is open",
         true,
         [this] {
             maksa(QDate(2024, 1, 5), {{1, QStringLiteral("x")}});
         },
         {kysymys.arg(QStringLiteral("A")), jet::errorMessage(jet::errChangedByAnother) + eiPoistettu},
         {"A|3", "B|1"}},
        {"deleted before the question",
         false,
         [] {
             jet::Database kanta = ostolaskut::avaaKirjanpito();
             ostolaskut::poistaLasku(kanta, QStringLiteral("1"));
         },
         {jet::errorMessage(jet::errRecordDeleted) + eiPoistettu},
         {"B|1"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        // The fixture's row counter starts over so that A gets id 1 again in every case; the
        // changes and the selection of the row rely on that id.
        rivit = 0;
        prompts.messages.clear();
        avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
        avoin(QStringLiteral("B"), 100, QDate(2024, 1, 20));
        NaytaAvoimetLaskut();
        ASSERT_TRUE(ostolaskut::siirryRiviin(*gAvoimetRs, QStringLiteral("1")));
        StartedWorkstation toinen;
        const auto& muutos = t.muutos;
        toinen.start([&] {
            toinen.meet();
            muutos();
            return true;
        });
        const auto muuttaa = [&] {
            toinen.meet();
            EXPECT_TRUE(toinen.endedWell());
        };
        if (!t.kysyttaessa) muuttaa();
        // When the change belongs inside the question it is passed as the callback of the answer;
        // otherwise it has already been made. In the last case no question comes up at all, since
        // the invoice is gone before it could be named.
        prompts.answer(ui::vbYes, t.kysyttaessa ? std::function<void()>(muuttaa) : std::function<void()>());

        PoistaOstolasku();

        EXPECT_EQ(prompts.messageTexts(), t.viestit);
        EXPECT_EQ(kirjanpito(QStringLiteral("[Myyjän nimi], Tila")), t.jaljella);
        // A is not among the open items in any of the cases, being deleted or paid, so the list
        // must be reloaded after a refusal as well.
        EXPECT_EQ(sarake(*gAvoimetRs, QStringLiteral("Myyjän nimi")), QStringList{QStringLiteral("B")})
            << "the open items are shown as they are now";
    }
}

// An id the user can edit in the all-rows grid only ever names itself.
TEST_F(Peruutus, AnInvoiceIdIsAValueNeverPartOfTheStatement)
{
    lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("x' OR 'a'='a")}});
    lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("7")}});
    vienti(QStringLiteral("7"), 5);
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // Placed between quotes in the statement text, this id would make the condition 'x' OR
    // 'a'='a', which is true for every row, and invoice 7 would be deleted too.
    ostolaskut::poistaLasku(kanta, QStringLiteral("x' OR 'a'='a"));
    EXPECT_EQ(kirjanpito(QStringLiteral("Laskuntunniste")), QStringList{"7"});
    EXPECT_EQ(viennit(), QStringList{"7|5"});
}

TEST_F(Peruutus, AFailureInsideAnInvoiceDeleteLeavesTheLedgerAsItWas)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 20));
    // Paid in May 2023, so the deletion of paid invoices up to the end of 2023 has a row to remove
    // before it fails.
    lasku({{QStringLiteral("Tila"), QStringLiteral("3")},
           {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2023, 5, 1), QTime())}});
    // The postings' table is gone, so each delete fails after its invoice rows went.
    ostolaskut::avaaKirjanpito().execute(QStringLiteral("DROP TABLE Tiliöintirivit"));
    const QStringList ennen = kirjanpito();
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // Jet error 3078 says that a table cannot be found. It has to reach the caller, and the
    // invoice rows deleted before it have to come back.
    expectVbError(
        3078, [&] { ostolaskut::poistaLasku(kanta, QStringLiteral("1")); }, "one invoice");
    expectVbError(
        3078, [&] { ostolaskut::poistaMaksetut(kanta, QDate(2023, 12, 31)); }, "paid invoices");
    EXPECT_EQ(kirjanpito(), ennen);
}

TEST_F(Peruutus, DeletingPaidInvoicesKeepsLaterPaymentsAndPartPaidInvoices)
{
    const QDate vuodenLoppu(2023, 12, 31);
    for (const char* myyja : {"Joulukuu", "Tammikuu", "Osittain", "Avoin"})
        avoin(QString::fromUtf8(myyja), 100, QDate(2023, 12, 1));
    for (int lasku = 1; lasku <= 4; ++lasku) vienti(QString::number(lasku), 100);
    // Invoice 1 is paid off in two steps, the last on the limit day itself, so it also has a
    // history row. Invoice 2 is paid one day after the limit, invoice 3 in part on the limit day,
    // and invoice 4 not at all.
    maksa(QDate(2023, 11, 30), {{1, QStringLiteral("30")}});
    maksa(vuodenLoppu, {{1, QStringLiteral("x")}, {3, QStringLiteral("10")}});
    maksa(QDate(2024, 1, 1), {{2, QStringLiteral("x")}});

    jet::Database kanta = ostolaskut::avaaKirjanpito();
    ostolaskut::poistaMaksetut(kanta, vuodenLoppu);

    // The limit day is included, and the history row of Joulukuu goes with its paid row. A
    // part-paid invoice stays however old its payment is, and so do the postings of all invoices
    // that are kept.
    EXPECT_EQ(kirjanpito(QStringLiteral("[Myyjän nimi], Tila")), (QStringList{"Tammikuu|3", "Osittain|2", "Avoin|1"}));
    EXPECT_EQ(viennit(), (QStringList{"2|100", "3|100", "4|100"}));
}

TEST_F(Peruutus, TheAllRowsOrderFollowsTheFieldType)
{
    // The ids are text and the sums are numbers, and the values are chosen so that the two kinds
    // of order differ: by number the ids run 1, 2, 10 and as text 1, 10, 2.
    for (const auto& [tunniste, summa] : {QPair<const char*, double>{"10", 2}, {"2", 10}, {"1", 1.5}})
        lasku({{QStringLiteral("Laskuntunniste"), QString::fromUtf8(tunniste)}, {QStringLiteral("Summa"), summa}});
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    auto jarjestyksessa = [&](const char* kentta, ostolaskut::Jarjestys jarjestys) {
        const auto rs =
            kanta.openRecordset(ostolaskut::kaikkiJarjestyksessa(kanta, QString::fromUtf8(kentta), jarjestys));
        return sarake(*rs, QStringLiteral("Laskuntunniste"));
    };
    using J = ostolaskut::Jarjestys;
    // Without a chosen field the rows keep the order in which they were added.
    EXPECT_EQ(sarake(*ostolaskut::avaaKaikki(kanta), QStringLiteral("Laskuntunniste")), (QStringList{"10", "2", "1"}));
    EXPECT_EQ(jarjestyksessa("Summa", J::NousevaNumeerisesti), (QStringList{"1", "10", "2"}));
    // The field name is accepted in lower case too, so it is matched without regard to case.
    EXPECT_EQ(jarjestyksessa("summa", J::LaskevaNumeerisesti), (QStringList{"2", "10", "1"}));
    EXPECT_EQ(jarjestyksessa("Laskuntunniste", J::NousevaNumeerisesti), (QStringList{"1", "2", "10"}));
    EXPECT_EQ(jarjestyksessa("Laskuntunniste", J::LaskevaNumeerisesti), (QStringList{"10", "2", "1"}));
    EXPECT_EQ(jarjestyksessa("Laskuntunniste", J::Nouseva), (QStringList{"1", "10", "2"}));
    EXPECT_EQ(jarjestyksessa("Laskuntunniste", J::Laskeva), (QStringList{"2", "10", "1"}));
    // The name is looked up among the fields before it goes into the ORDER BY clause, so a text
    // that would extend the clause ends in error 3265, item not found.
    expectVbError(
        3265, [&] { ostolaskut::kaikkiJarjestyksessa(kanta, QStringLiteral("Summa] DESC, [Tila"), J::Nouseva); },
        "a name that is no field");
}

TEST_F(Peruutus, TheNextMissingDateWrapsToTheFirstRowFromTheEnd)
{
    const QDateTime paiva(QDate(2024, 1, 1), QTime());
    // Rows 0 and 3 have both dates, row 1 lacks the due date and row 2 the invoice date.
    lasku({{QStringLiteral("Laskun pvm"), paiva}, {QStringLiteral("Eräpäivä"), paiva}});
    lasku({{QStringLiteral("Laskun pvm"), paiva}});
    lasku({{QStringLiteral("Eräpäivä"), paiva}});
    lasku({{QStringLiteral("Laskun pvm"), paiva}, {QStringLiteral("Eräpäivä"), paiva}});
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    const auto rs = kanta.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Dynaset);
    QList<int> rivit;
    for (int kerta = 0; kerta < 4; ++kerta) {
        ostolaskut::etsiSeuraavaPuuttuvaPaivays(*rs);
        rivit << rs->absolutePosition();
    }
    // The search starts after the current row: from 0 it finds 1 and then 2. Row 3 lacks nothing,
    // so the third call goes to the first row, although that row is complete, and the fourth finds
    // 1 again.
    EXPECT_EQ(rivit, (QList<int>{1, 2, 0, 1}));
}

TEST_F(Peruutus, TheAccountComparisonListsOnlyMismatchingRowsThatHaveAnAccount)
{
    QStringList naytetyt;
    // The hook takes the place of the program that would show the text file and logs the file name
    // it is given.
    asetaTiedostonNayttaja([&](const QString& tiedosto) { naytetyt << tiedosto; });
    const QString tili = QStringLiteral("123456-785");
    // The IBAN worked out from the account serves as the matching value, both as it comes and with
    // its blanks removed, so the comparison must not depend on grouping.
    const QString iban = fe_IBAN(tili, 1);
    auto rivi = [&](const char* nimi, const QString& rivinTili, const QString& rivinIban) {
        lasku({{QStringLiteral("Myyjän nimi"), QString::fromUtf8(nimi)},
               {QStringLiteral("Myyjän tili"), rivinTili},
               {QStringLiteral("IBAN"), rivinIban}});
    };
    rivi("Sama", tili, iban);
    rivi("Ilman välejä", tili, fe_IlmanValilyonteja(iban));
    rivi("Eri", tili, QStringLiteral("FI49 5000 0120 2533 29"));
    // An account with an empty IBAN counts as a mismatch, whereas the next row has an IBAN but no
    // account to compare it with and is left out.
    rivi("Tyhjä IBAN", tili, QString());
    rivi("Ei tiliä", QString(), QStringLiteral("FI49 5000 0120 2533 29"));
    const QString kanta = QStringLiteral("~veriban.tmp");
    const QString teksti = QStringLiteral("~veriba2.tmp");

    vertaaTiliaJaIbania(gOstoreskontraKanta, QStringLiteral("Ostolaskut"), QStringLiteral("Myyjän tili"), kanta,
                        teksti);

    EXPECT_EQ(databaseRows(tyotiedosto(kanta), QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut")),
              (QStringList{"Eri", "Tyhjä IBAN"}));
    EXPECT_EQ(
        prompts.messageTexts(),
        QStringList{"Löytyi rivejä, joissa suomalainen tili ja IBAN eivät täsmää keskenään.\nNäytän ne Muistiossa"});
    EXPECT_EQ(naytetyt, QStringList{tyotiedosto(teksti)});
    // One line per mismatching row, with nothing else in the file that ends in CR LF.
    EXPECT_EQ(QString::fromLatin1(readBytes(tyotiedosto(teksti))).count(QStringLiteral("\r\n")), 2);

    // A ledger without such rows shows nothing, and the temporary database is made anew.
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("DELETE * FROM Ostolaskut WHERE [Myyjän nimi] IN ('Eri', 'Tyhjä IBAN')"));
    vertaaTiliaJaIbania(gOstoreskontraKanta, QStringLiteral("Ostolaskut"), QStringLiteral("Myyjän tili"), kanta,
                        teksti);
    EXPECT_EQ(databaseRows(tyotiedosto(kanta), QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut")), QStringList{});
    // The counts are the same as after the first run: with nothing to report there is neither a
    // message nor a file shown, but the database is still replaced by an empty one.
    EXPECT_EQ(naytetyt.size(), 1);
    EXPECT_EQ(prompts.messages.size(), 1);
}
