/*
 * Checks the commands that set or clear the payment mark Maksuehdotus on many invoices at once,
 * and the checks made on marked invoices before paying: the IBAN check, the overpayment question
 * and the test for anything payable. The commands write to the ledger and then reload gAvoimetRs,
 * and the tests read the marks back with a query of their own. The checks walk through gAvoimetRs,
 * so a test that edits the ledger directly calls NaytaAvoimetLaskut() before it runs one.
 */
#include "ledger/ledger_fixture.h"

#include "common/pankkitilit_fixture.h"
#include "core/asetukset.h"
#include "platform/ui/clipboard.h"
#include "support/workstations.h"

namespace {

class Merkinta : public KirjanpitoTesti {
protected:
    // Four rows: due and cash dates in January 2024, marks as given; the last one is paid.
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        // The rows differ so that each condition picks its own set: the due dates fall on both
        // sides of 15.1., A and B have different cash dates, C and D have none, and B and C carry
        // marks that a keeping command must not touch.
        rivi("A", 1, QDate(2024, 1, 10), QDate(2024, 1, 5), QVariant());
        rivi("B", 1, QDate(2024, 1, 20), QDate(2024, 1, 15), QStringLiteral("25"));
        rivi("C", 1, QDate(2024, 1, 10), QDate(), QStringLiteral("v"));
        rivi("D", 3, QDate(2024, 1, 1), QDate(), QVariant());
    }

    // An invalid QDate is stored as null, which is how a row without a cash date is made.
    void rivi(const char* nimi, int tila, const QDate& erapaiva, const QDate& kassapaiva, const QVariant& merkki)
    {
        avoin(QString::fromUtf8(nimi), 100, erapaiva,
              {{QStringLiteral("Tila"), QString::number(tila)},
               {QStringLiteral("Kassapäivä"),
                kassapaiva.isValid() ? QVariant(QDateTime(kassapaiva, QTime())) : QVariant()},
               {QStringLiteral("Maksuehdotus"), merkki}});
    }

    // The statement gives no order, and the expected lists count on the rows coming back as they
    // were added: A, B, C, D.
    QStringList merkit()
    {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut"));
    }
};

}  // namespace

TEST_F(Merkinta, EachCommandChangesTheRowsOfItsCondition)
{
    struct Tapaus {
        const char* nimi;
        void (*komento)();
        // Null for the commands that ask no date; for the others it is the answer queued for the
        // input box.
        const char* paiva;
        QStringList merkit;
    };
    // The commands for all rows reach the paid row D as well. Those for due invoices take due
    // dates up to the typed day, so 15.1. picks A, C and D but not B, due on 20.1. The cash
    // discount commands take cash dates from the typed day on: 5.1. picks A and B, while 6.1. no
    // longer reaches A. Their Tanaan forms need the very day, so 14.1. changes nothing although
    // B's cash date is one day later. Names with Sailyttaen fill empty marks only.
    const Tapaus tapaukset[] = {
        {"MerkitseKaikki", MerkitseKaikki, nullptr, {"x", "x", "x", "x"}},
        {"MerkitseSailyttaenKaikki", MerkitseSailyttaenKaikki, nullptr, {"x", "25", "v", "x"}},
        {"MerkintaPoistaKaikki", MerkintaPoistaKaikki, nullptr, {"<null>", "<null>", "<null>", "<null>"}},
        {"MerkitseEraantyneet", MerkitseEraantyneet, "150124", {"x", "25", "x", "x"}},
        {"MerkitseSailyttaenEraantyneet", MerkitseSailyttaenEraantyneet, "15.1.2024", {"x", "25", "v", "x"}},
        {"MerkintaPoistaEraantyneet", MerkintaPoistaEraantyneet, "15.1.2024", {"<null>", "25", "<null>", "<null>"}},
        {"MerkitseKassaAle", MerkitseKassaAle, "5.1.2024", {"x", "x", "v", "<null>"}},
        {"MerkitseSailyttaenKassaAle", MerkitseSailyttaenKassaAle, "5.1.2024", {"x", "25", "v", "<null>"}},
        {"MerkintaPoistaKassaAle", MerkintaPoistaKassaAle, "6.1.2024", {"<null>", "<null>", "v", "<null>"}},
        {"MerkitseKassaAleTanaan", MerkitseKassaAleTanaan, "15.1.2024", {"<null>", "x", "v", "<null>"}},
        {"MerkitseKassaAleTanaan a day early", MerkitseKassaAleTanaan, "14.1.2024", {"<null>", "25", "v", "<null>"}},
        {"MerkitseSailyttaenKassaAleTanaan", MerkitseSailyttaenKassaAleTanaan, "5.1.2024", {"x", "25", "v", "<null>"}},
        {"MerkintaPoistaKassaAleTanaan",
         MerkintaPoistaKassaAleTanaan,
         "15.1.2024",
         {"<null>", "<null>", "v", "<null>"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Each case starts from the same marks: 25 for B, v for C and none for A and D. Without
        // this the result of one command would leak into the next.
        ostolaskut::avaaKirjanpito().execute(
            QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = IIf([Myyjän nimi] = 'B', '25', IIf([Myyjän nimi] = "
                           "'C', 'v', NULL))"));
        if (t.paiva) prompts.answerInput(QString::fromUtf8(t.paiva));
        t.komento();
        EXPECT_EQ(merkit(), t.merkit);
        ASSERT_TRUE(gAvoimetRs) << "the open items are reloaded";
        // D is in state 3, paid, so it is not among the open items even when a command has marked
        // it.
        EXPECT_EQ(gAvoimetRs->recordCount(), 3);
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Merkinta, TheDateIsAskedWithTodayAndCancelOrABadAnswerChangesNothing)
{
    // A box closed without an answer and an empty answer are different inputs, and both must end
    // the command after a single question.
    prompts.answerInput(std::nullopt);
    MerkitseEraantyneet();
    prompts.answerInput(QString());
    MerkitseEraantyneet();
    EXPECT_EQ(merkit(), (QStringList{"<null>", "25", "v", "<null>"}));
    EXPECT_EQ(prompts.inputPrompts, (QStringList{"Anna erääntymispäivä", "Anna erääntymispäivä"}));

    prompts.answerInput(QStringLiteral("31.2.2024"));
    prompts.answerInput(QStringLiteral("10.1.2024"));
    MerkitseEraantyneet();
    // Two boxes came from the calls above and two from this one: 31.2.2024 is refused and
    // 10.1.2024 taken. That date equals the due date of A and C, so the limit day itself is
    // included.
    EXPECT_EQ(prompts.inputPrompts.size(), 4) << "a date that does not exist is asked again";
    EXPECT_EQ(merkit(), (QStringList{"x", "25", "x", "x"}));
}

TEST_F(Merkinta, TheIbanCheckMarksBadIbansAndListsThemOnTheClipboard)
{
    // A gets a valid IBAN written in groups, B the same one with its last digit changed so that
    // the check digits fail, and C and D none at all.
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("UPDATE Ostolaskut SET IBAN = IIf([Myyjän nimi] = 'A', 'FI21 1234 5600 0007 85', IIf([Myyjän "
                       "nimi] = 'B', 'FI21 1234 5600 0007 86', NULL))"));
    NaytaAvoimetLaskut();
    prompts.answer(ui::vbNo);
    TarkastaIBANit();
    // No to the opening question leaves the marks untouched, B's bad IBAN included.
    EXPECT_EQ(merkit(), (QStringList{"<null>", "25", "v", "<null>"}));

    prompts.answer(ui::vbYes);
    TarkastaIBANit();
    // The v replaces the 25 that B had, so an invoice with a bad IBAN loses its payment amount. D
    // has no IBAN either but is paid and therefore not checked.
    EXPECT_EQ(merkit(), (QStringList{"<null>", "v", "v", "<null>"}));
    const QString leike = ui::clipboard().text();
    // The clipboard text has a heading, one line of seller, slash and IBAN for each bad row, and
    // the count, all ending in CR LF. A missing IBAN leaves the part after the slash empty.
    EXPECT_TRUE(leike.startsWith(QStringLiteral("Tunnistamattomat IBAN tilit:\r\n"))) << leike.toStdString();
    EXPECT_TRUE(leike.contains(QStringLiteral("\r\nB/ FI21 1234 5600 0007 86\r\n")));
    EXPECT_TRUE(leike.contains(QStringLiteral("\r\nC/ \r\n")));
    EXPECT_TRUE(leike.endsWith(QStringLiteral("\r\nVirheellisiä IBAN tilinumeroista 2\r\n")));
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("Löytyi 2 laskua, joissa virheellinen IBAN. Merkitty maksuun -kenttään v-kirjain ja "
                             "kopioitu leikepöydälle"));
}

// Another workstation deletes one open item and changes two after the window read them: the check
// goes on through every row as it is now, and reports.
TEST_F(Merkinta, TheIbanCheckTakesEachOpenItemAsItIsNow)
{
    // Read before the other workstation acts, so gAvoimetRs still holds A and the old IBANs when
    // the check begins.
    NaytaAvoimetLaskut();
    StartedWorkstation toinen;
    toinen.start([&toinen] {
        toinen.meet();
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        kanta.execute(QStringLiteral("DELETE * FROM Ostolaskut WHERE [Myyjän nimi] = 'A'"));
        kanta.execute(
            QStringLiteral("UPDATE Ostolaskut SET IBAN = 'FI21 1234 5600 0007 85' WHERE [Myyjän nimi] = 'B'"));
        kanta.execute(QStringLiteral("UPDATE Ostolaskut SET IBAN = 'FI00 1' WHERE [Myyjän nimi] = 'C'"));
        return true;
    });
    toinen.meet();
    // Waits for the other workstation to finish, so its changes are complete before the check
    // starts.
    ASSERT_TRUE(toinen.endedWell());

    prompts.answer(ui::vbYes);
    TarkastaIBANit();

    // Three rows are left. B keeps its 25 because its IBAN is valid by now, C is marked for its
    // new bad one, and the deleted A is passed over without an error report.
    EXPECT_EQ(merkit(), (QStringList{"25", "v", "<null>"}));
    EXPECT_EQ(ui::clipboard().text(),
              QStringLiteral("Tunnistamattomat IBAN tilit:\r\nC/ FI00 1\r\nVirheellisiä IBAN tilinumeroista 1\r\n"));
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(prompts.messages.last().text.startsWith(QStringLiteral("Löytyi 1 laskua")));
}

TEST_F(Merkinta, TheIbanCheckOfNoOpenItemsShowsNothing)
{
    ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
    NaytaAvoimetLaskut();
    prompts.answer(ui::vbYes);
    TarkastaIBANit();
    // The one message is the opening question; with nothing to check no result follows.
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(Merkinta, AnOverpaymentIsAskedAndNoStops)
{
    // A is marked for 150 of its open 100, which makes the overpayment 50. The other rows get a
    // negative mark.
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = IIf([Myyjän nimi] = 'A', '150', '-50')"));
    NaytaAvoimetLaskut();
    prompts.answer(ui::vbNo);
    EXPECT_FALSE(SaaMaksaaYlikorkoineen());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Myyjän A laskua on avoinna 100,00 euroa,\nmutta merkitty maksettavaksi "
                             "150,00 euroa.\n\nHaluatko siis maksaa ylikorkoa 50,00 euroa?"));
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(SaaMaksaaYlikorkoineen());
    // One question came from the refused call and one from the accepted call, so the rows marked
    // -50 added none.
    EXPECT_EQ(prompts.messages.size(), 2) << "a negative mark asks nothing";
}

TEST_F(Merkinta, PayableRowsAndTheVoucherRestart)
{
    MerkintaPoistaKaikki();
    EXPECT_FALSE(OnkoMaksettavia());
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ei maksettavia"});
    MerkitseKaikki();
    EXPECT_TRUE(OnkoMaksettavia());

    prompts.answer(ui::vbYes);
    NollaaSuorituksenTositenumero();
    // The file holds the last voucher number used, so a 0 in it makes 1 the next free number.
    EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("suortosn.oma")), QStringLiteral("0"));
    EXPECT_EQ(VapaaSuorTosno(), QStringLiteral("1"));
}

TEST_F(Merkinta, TheIbanCheckTakesThePublishedIbansGroupedOrNotAndMarksTheBrokenOnes)
{
    const auto blocks = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    if (blocks.empty()) GTEST_SKIP() << "the IBAN test vectors of the shared corpus are not present";
    ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
    QStringList odotetut;
    for (const VectorBlock& block : blocks) {
        // Blocks that list neither valid numbers nor broken checksums are left out, since they do
        // not tell what the check should answer.
        const bool rikki = block.description.contains(QStringLiteral("broken checksums"));
        if (!block.listsValidNumbers() && !rikki) continue;
        for (const QString& iban : block.numbers) {
            // The IBAN doubles as the seller's name. One expected mark is added for each invoice,
            // in the same order, so the two lists can be compared as wholes.
            avoin(iban, 10, QDate(2024, 1, 1), {{QStringLiteral("IBAN"), iban}});
            // The check takes out blanks only: a form written with "-" or "." is no IBAN to it.
            const bool muuMerkki = iban.contains(u'-') || iban.contains(u'.');
            odotetut << (rikki || muuMerkki ? QStringLiteral("v") : QStringLiteral("<null>"));
        }
    }
    // Guards against a corpus that is read wrongly: with few or no valid numbers the comparison
    // below would prove little.
    ASSERT_GT(odotetut.count(QStringLiteral("<null>")), 190);
    NaytaAvoimetLaskut();
    prompts.answer(ui::vbYes);
    TarkastaIBANit();
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut")), odotetut);
    EXPECT_TRUE(prompts.messages.last().text.startsWith(
        QStringLiteral("Löytyi %1 laskua").arg(odotetut.count(QStringLiteral("v")))));
}
