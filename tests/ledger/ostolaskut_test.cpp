/*
 * Runs the ledger's layout upgrade, open-items list, totals and search against database files on
 * disk. The upgrade tests build a ledger with an older field count at gOstoreskontraKanta, run the
 * upgrade, then compare the fields, rows and numbered copies left behind. The open-items tests add
 * rows with avoin(), load them with NaytaAvoimetLaskut and read the result from the global
 * gAvoimetRs, so a list must be loaded before its rows are inspected. Failures surface in
 * prompts.problems; a test that provokes one calls expectProblemReports() first.
 */
#include "ledger/ledger_fixture.h"

#include "core/asetukset.h"
#include "core/numerot.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "support/workstations.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {

// The names come back in table order, so comparing two lists checks the order of the fields as
// well as their presence.
QStringList kenttienNimet(const QString& polku)
{
    QStringList nimet;
    for (const jet::FieldDef& kentta :
         jet::Database::open(polku, jet::OpenMode::ReadOnly).fields(QStringLiteral("Ostolaskut")))
        nimet << kentta.name;
    return nimet;
}

// The field count identifies the layout a file has: 30 and 38 are steps on the way, 39 is the
// finished one.
int kenttia(const QString& polku)
{
    return static_cast<int>(kenttienNimet(polku).size());
}

}  // namespace

// ---- upgrades ----

class Paivitys : public KirjanpitoTesti {
protected:
    // The ledger is removed after the base set-up so that vanhaKirjanpito can build an older
    // layout at the same path.
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        jet::removeChosenDatabaseFile(gOstoreskontraKanta);
    }

    // The number is padded to three digits as the file extension: 1 gives testi.001 and 12 would
    // give testi.012.
    QString kopio(int numero) const
    {
        return gYrityksenHakemisto + QStringLiteral("testi.%1").arg(numero, 3, 10, QLatin1Char('0'));
    }

    // Two rows filled in every field the old table has.
    void kaksiRivia(int kenttia)
    {
        // Fields are filled by position, not by name, so the same loop serves each old layout.
        // kenttia must not exceed the number of fields the table has.
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        const auto rs = kanta.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Table);
        for (int rivi = 1; rivi <= 2; ++rivi) {
            rs->addNew();
            for (int i = 0; i < kenttia; ++i) rs->setValue(i, arvo(rs->field(i), rivi));
            rs->update();
        }
    }

    // The value depends on both field and row, so a shifted column or swapped row shows up. Row 2
    // gives 20.5 for a double, 2 March 2024 at midnight for a date, and the field name followed by
    // 2 for the rest. The doubles are exact in binary, which lets the tests compare them with
    // EXPECT_EQ.
    static QVariant arvo(const jet::FieldDef& kentta, int rivi)
    {
        switch (kentta.type) {
        case jet::DaoType::Double: return rivi * 10.25;
        case jet::DaoType::Date: return QDateTime(QDate(2024, 3, rivi), QTime());
        default: return kentta.name + QString::number(rivi);
        }
    }

    // Both upgrade steps in the order the tests rely on: the voucher number field goes in before
    // the later fields are added.
    void paivita()
    {
        LisaaTositenumeroKentta();
        LisaaViestiKentat();
    }
};

TEST_F(Paivitys, EveryOlderLayoutEndsWithTheFieldsInOrderRowsKeptAndOneCopyPerStep)
{
    struct Tapaus {
        int kenttia;
        QList<int> kopioidenKentat;  // the field count each numbered copy holds
    };
    // A ledger of 29 fields gets its thirtieth without a copy, so its first copy already holds 30;
    // the next is taken at 38, before the last field. One of 32 skips the first step and is copied
    // as it stands. The finished layout of 39 gets no copy.
    const Tapaus tapaukset[] = {{29, {30, 38}}, {30, {30, 38}}, {32, {32, 38}}, {38, {38}}, {39, {}}};
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kenttia);
        vanhaKirjanpito(t.kenttia, gOstoreskontraKanta);
        kaksiRivia(t.kenttia);

        paivita();

        EXPECT_EQ(kenttienNimet(gOstoreskontraKanta), ostolaskut::kenttienNimet());
        const QList<jet::FieldDef> kentat =
            jet::Database::open(gOstoreskontraKanta).fields(QStringLiteral("Ostolaskut"));
        // The names matched above do not prove the types, so these are compared position by
        // position with the definition in ostolaskut::kentat().
        for (int i = 0; i < kentat.size(); ++i) EXPECT_EQ(kentat[i].type, ostolaskut::kentat()[i].type) << i;
        const auto rs = jet::Database::open(gOstoreskontraKanta).openRecordset(QStringLiteral("Ostolaskut"));
        // Stops here on a wrong count, since the loop below would otherwise read past the last
        // row.
        ASSERT_EQ(rs->recordCount(), 2);
        // The recordset moves along with the row number. Old fields must keep their values and
        // added ones must be null: from a layout of 30, positions 0 to 29 are compared with arvo()
        // and 30 to 38 with an empty QVariant.
        for (int rivi = 1; rivi <= 2; rs->moveNext(), ++rivi)
            for (int i = 0; i < 39; ++i)
                EXPECT_EQ(rs->value(i), i < t.kenttia ? arvo(rs->field(i), rivi) : QVariant()) << i;
        // rs lives until the end of the loop body, so it is closed by hand to let go of the ledger
        // before the file is removed.
        rs->close();

        // Copies are numbered from 1 while the list starts at 0.
        for (int n = 0; n < t.kopioidenKentat.size(); ++n) EXPECT_EQ(kenttia(kopio(n + 1)), t.kopioidenKentat[n]);
        // The number after the last expected copy must be unused, for example testi.003 after two
        // copies, or testi.001 for the finished layout.
        EXPECT_FALSE(QFile::exists(kopio(int(t.kopioidenKentat.size()) + 1)));
        EXPECT_TRUE(prompts.problems.isEmpty());

        // The next layout needs numbering to start from 1 again. Three are removed to cover two
        // expected copies and a surplus one.
        for (int n = 1; n <= 3; ++n) jet::removeChosenDatabaseFile(kopio(n));
        jet::removeChosenDatabaseFile(gOstoreskontraKanta);
    }
}

// From 38 fields one step remains, hence one copy. With testi.001 taken it must go to testi.002.
TEST_F(Paivitys, ACopyTakesTheFirstFreeNumberAndLeavesTheOldCopies)
{
    vanhaKirjanpito(38, gOstoreskontraKanta);
    // The content need not be a database: the test compares the bytes afterwards to see that the
    // file was left as it was.
    writeBytes(kopio(1), "vanha");
    paivita();
    EXPECT_EQ(readBytes(kopio(1)), QByteArray("vanha"));
    EXPECT_EQ(kenttia(kopio(2)), 38);
    EXPECT_EQ(kenttia(gOstoreskontraKanta), 39);
}

TEST_F(Paivitys, AHeldLedgerIsNotCopiedAndTheFailureIsReported)
{
    expectProblemReports();
    vanhaKirjanpito(38, gOstoreskontraKanta);
    // This open recordset is what holds the ledger, so it must stay open across the upgrade call.
    const auto pidetty = jet::Database::open(gOstoreskontraKanta).openRecordset(QStringLiteral("Ostolaskut"));

    // The step is called directly, not through paivita(), so that the single report expected below
    // comes from it.
    LisaaViestiKentat();

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("LisaaViestiKentat")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("1502")));
    // Closed before the checks below open the ledger again to count its fields.
    pidetty->close();
    EXPECT_FALSE(QFile::exists(kopio(1)));
    EXPECT_EQ(kenttia(gOstoreskontraKanta), 38);
}

// Two programs entering a company whose ledger has an older layout at once: each step of the layout
// is decided under the ledger's write lock, once. The second comes to its upgrade while the first
// has decided on its first step and is about to keep its copy; it waits for the first and finds
// the layout made. Neither user is shown a problem, and each step has its one copy.
TEST_F(Paivitys, TwoProgramsEnteringAtOnceChangeTheLayoutOnce)
{
    vanhaKirjanpito(30, gOstoreskontraKanta);
    kaksiRivia(30);
    StartedWorkstation toinen;
    // The two sides step together through meet(), which pairs one call here with one in the first
    // program. There must be exactly two on each side, or one of them is left waiting.
    toinen.start([this, &toinen] {
        // Holds the second back until the first is about to place its copy.
        toinen.meet();
        bool odotti = false;
        // Called when the second is about to wait for a lock, which is the moment the first may go
        // on. It can be called again for later waits, so the exchange lets just the first call
        // meet.
        os::FileLock::beforeWaiting() = [&](const QString&) {
            if (!std::exchange(odotti, true)) toinen.meet();
        };
        paivita();
        // If the upgrade ended without waiting, the first still stands at its second meeting.
        // Meeting it here lets the test go on to its checks instead of hanging.
        if (!odotti) toinen.meet();
        EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        return true;
    });
    bool tavattu = false;
    // Called with the target path before a file is put in place. Copy 2 goes through the same
    // hook, so the path test and the flag limit the meetings to the first placing of copy 1.
    os::beforePlacing() = [&](const QString& kohde) {
        if (kohde != kopio(1) || std::exchange(tavattu, true)) return;
        toinen.meet();  // the second starts its upgrade
        toinen.meet();  // and waits for this one
    };
    paivita();
    EXPECT_TRUE(toinen.endedWell());

    // Shows that the hook was reached; without it the two upgrades need not have overlapped and
    // the checks below would prove little.
    EXPECT_TRUE(tavattu);
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta), ostolaskut::kenttienNimet());
    EXPECT_EQ(jet::Database::open(gOstoreskontraKanta).openRecordset(QStringLiteral("Ostolaskut"))->recordCount(), 2);
    // The copies hold 30 and 38 fields as after a single upgrade. A third would mean that the
    // second program had repeated a step.
    EXPECT_EQ(kenttia(kopio(1)), 30);
    EXPECT_EQ(kenttia(kopio(2)), 38);
    EXPECT_FALSE(QFile::exists(kopio(3)));
}

// The file exists but holds no database. The step must give one report in total, not one for each
// field change it would have made.
TEST_F(Paivitys, ALedgerThatIsNoDatabaseIsReportedOnce)
{
    expectProblemReports();
    writeBytes(gOstoreskontraKanta, QByteArray(4096, 'x'));
    LisaaViestiKentat();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("LisaaViestiKentat")));
}

// ---- the open items ----

class Avoimet : public KirjanpitoTesti {
protected:
    // Writes the field name that NaytaAvoimetLaskut sorts by; the new order shows at the next
    // load.
    void jarjestys(const QString& kentta)
    {
        se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("avnayjar.oma"), kentta);
    }

    // Reloads the list and returns one column in list order. When nothing is loaded it returns a
    // marker row, so that a failed load cannot pass for an empty ledger.
    QStringList avoimet(const QString& kentta = QStringLiteral("Myyjän nimi"))
    {
        NaytaAvoimetLaskut();
        return gAvoimetRs ? sarake(*gAvoimetRs, kentta) : QStringList{QStringLiteral("<ei ladattu>")};
    }
};

// Status 2 and a negative amount still count as open. A zero or null open amount and statuses 3
// and 4 leave a row out, both from the list and from the total: 100 + 40 - 20 = 120.
TEST_F(Avoimet, ExactlyTheOpenItemsInDueDateOrder)
{
    avoin(QStringLiteral("Kolmas"), 100, QDate(2024, 5, 3));
    avoin(QStringLiteral("Osittain"), 40, QDate(2024, 5, 2), {{QStringLiteral("Tila"), QStringLiteral("2")}});
    avoin(QStringLiteral("Hyvitys"), -20, QDate(2024, 5, 1));
    avoin(QStringLiteral("Nolla"), 0, QDate(2024, 5, 1));
    avoin(QStringLiteral("Maksettu"), 10, QDate(2024, 5, 1), {{QStringLiteral("Tila"), QStringLiteral("3")}});
    avoin(QStringLiteral("Historia"), 10, QDate(2024, 5, 1), {{QStringLiteral("Tila"), QStringLiteral("4")}});
    avoin(QStringLiteral("EiAvoinnaa"), 10, QDate(2024, 5, 1), {{QStringLiteral("Avoinna"), QVariant()}});

    EXPECT_EQ(avoimet(), (QStringList{"Hyvitys", "Osittain", "Kolmas"}));
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    EXPECT_DOUBLE_EQ(ostolaskut::avoinnaYhteensa(kanta), 120);
}

TEST_F(Avoimet, AnEmptyLedgerHasNoRowsAndAZeroTotal)
{
    EXPECT_TRUE(avoimet().isEmpty());
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // The text is trimmed because the test is about digits, grouping and the decimal comma, not
    // about padding.
    EXPECT_EQ(ostolaskut::avoinnaTeksti(ostolaskut::avoinnaYhteensa(kanta)).trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(ostolaskut::avoinnaTeksti(1234567.5).trimmed(), QStringLiteral("1 234 567,50"));
}

TEST_F(Avoimet, TheOrderFileNamesAFieldOrMeansTheDueDate)
{
    avoin(QStringLiteral("B"), 300, QDate(2024, 1, 1));
    avoin(QStringLiteral("C"), 100, QDate(2024, 1, 3));
    avoin(QStringLiteral("A"), 200, QDate(2024, 1, 2));

    // The case differs from the field's own name on purpose: the match ignores it.
    jarjestys(QStringLiteral("myyjän nimi"));
    EXPECT_EQ(avoimet(), (QStringList{"A", "B", "C"}));
    jarjestys(QStringLiteral("Summa"));
    EXPECT_EQ(avoimet(), (QStringList{"C", "A", "B"}));
    // Text that is not the name of a field falls back to the due date, here B on the 1st, A on the
    // 2nd and C on the 3rd. The whole text is compared as one name, so the one that begins with
    // Summa does not sort by the sum.
    for (const QString& vieras :
         {QStringLiteral("Summa]; DROP TABLE Ostolaskut"), QStringLiteral("Eiole"), QString()}) {
        jarjestys(vieras);
        EXPECT_EQ(avoimet(), (QStringList{"B", "A", "C"})) << vieras.toStdString();
    }
    // Falling back is normal behaviour and must not be reported.
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Voucher numbers are stored as text, where "10" sorts before "9"; the list must order them by
// value. A null becomes "0" in the ledger itself and so comes first. The paid row gets its 0 too,
// although the list leaves it out.
TEST_F(Avoimet, VoucherOrderIsNumericAndFillsNullVoucherNumbersOfEveryRow)
{
    avoin(QStringLiteral("Kymmenen"), 1, QDate(2024, 1, 1), {{QStringLiteral("Tositenumero"), QStringLiteral("10")}});
    avoin(QStringLiteral("Yhdeksan"), 1, QDate(2024, 1, 2), {{QStringLiteral("Tositenumero"), QStringLiteral("9")}});
    avoin(QStringLiteral("Tyhja"), 1, QDate(2024, 1, 3));
    avoin(QStringLiteral("Maksettu"), 1, QDate(2024, 1, 3), {{QStringLiteral("Tila"), QStringLiteral("3")}});

    jarjestys(QStringLiteral("Tositenumero"));
    EXPECT_EQ(avoimet(), (QStringList{"Tyhja", "Yhdeksan", "Kymmenen"}));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Tositenumero FROM Ostolaskut")),
              (QStringList{"10", "9", "0", "0"}));
}

TEST_F(Avoimet, AFailedReloadKeepsTheRowsShown)
{
    expectProblemReports();
    avoin(QStringLiteral("A"), 1, QDate(2024, 1, 1));
    ASSERT_EQ(avoimet().size(), 1);
    // Kept to compare identity: a failed load must leave the same recordset in place, not an equal
    // or empty one.
    const auto ennen = gAvoimetRs;
    gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("puuttuu.kvo");
    NaytaAvoimetLaskut();
    EXPECT_EQ(gAvoimetRs, ennen);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("NaytaAvoimetLaskut")));
}

// An x in either case stands for the row's open amount, and a number stands for itself whatever is
// open: "25,50" adds 25.5, not 999. Comma, dot and grouping space are accepted. Words, null, empty
// text and v add nothing, so the total is 1170.75.
TEST_F(Avoimet, TheMarkedTotalCountsXAtTheOpenAmountAndWordsAsZero)
{
    const QList<QPair<QVariant, double>> merkit = {
        {QStringLiteral("x"), 100},
        {QStringLiteral("X"), 50},
        {QStringLiteral("25,50"), 999},
        {QStringLiteral("1 000.25"), 1},
        {QStringLiteral("sanoja"), 70},
        {QVariant(), 80},
        {QString(), 90},
        {QStringLiteral("v"), 60},
        {QStringLiteral("-5"), 10},
    };
    int paiva = 1;
    for (const auto& [merkki, avoinna] : merkit)
        avoin(QStringLiteral("M"), avoinna, QDate(2024, 1, paiva++), {{QStringLiteral("Maksuehdotus"), merkki}});
    NaytaAvoimetLaskut();
    ASSERT_TRUE(gAvoimetRs);
    // Put on the last row to show that summing, which has to visit the other rows, returns the
    // cursor to where it was: position 8 of nine rows counted from 0.
    gAvoimetRs->moveLast();
    EXPECT_DOUBLE_EQ(ostolaskut::maksuunYhteensa(*gAvoimetRs), 100 + 50 + 25.5 + 1000.25 - 5);
    EXPECT_EQ(gAvoimetRs->absolutePosition(), int(merkit.size()) - 1);
    EXPECT_EQ(ostolaskut::maksuunTeksti(1170.75).trimmed(), QStringLiteral("1 170,75"));
}

// The window's two totals come from one read of the ledger: they must be what the open amount's
// Sum and the marks over the open items' recordset give, to the bit where the order is the same.
TEST_F(Avoimet, BothTotalsInOneReadMatchTheSumAndTheMarkedTotal)
{
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // With no rows both totals must be 0 and not a null or a failure.
    EXPECT_EQ(ostolaskut::avoimetSummat(kanta).avoinna, 0);
    EXPECT_EQ(ostolaskut::avoimetSummat(kanta).maksuun, 0);

    avoin(QStringLiteral("A"), 0.1, QDate(2024, 1, 3), {{QStringLiteral("Maksuehdotus"), QStringLiteral("x")}});
    avoin(QStringLiteral("B"), 0.2, QDate(2024, 1, 2), {{QStringLiteral("Maksuehdotus"), QStringLiteral("0,05")}});
    // Near 3.3e14 neighbouring doubles are 0.0625 apart, so the order of the additions shows in
    // the last bits. That gives the exact comparison of the open total below its force.
    avoin(QStringLiteral("C"), 1e15 / 3, QDate(2024, 1, 1));
    avoin(QStringLiteral("D"), -7.25, QDate(2024, 1, 4),
          {{QStringLiteral("Tila"), QStringLiteral("2")}, {QStringLiteral("Maksuehdotus"), QStringLiteral("X")}});
    // This row and the next carry marks but are not open, one by status and one by amount. Neither
    // 500 nor 9 may reach the marked total.
    avoin(QStringLiteral("Maksettu"), 500, QDate(2024, 1, 1),
          {{QStringLiteral("Tila"), QStringLiteral("3")}, {QStringLiteral("Maksuehdotus"), QStringLiteral("x")}});
    avoin(QStringLiteral("Nolla"), 0, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("9")}});
    NaytaAvoimetLaskut();
    ASSERT_TRUE(gAvoimetRs);

    const ostolaskut::AvoimetSummat summat = ostolaskut::avoimetSummat(kanta);
    EXPECT_EQ(summat.avoinna, ostolaskut::avoinnaYhteensa(kanta));
    // The list runs in due date order, which need not be the order of the single read, so this
    // comparison allows for rounding.
    EXPECT_DOUBLE_EQ(summat.maksuun, ostolaskut::maksuunYhteensa(*gAvoimetRs));
    EXPECT_DOUBLE_EQ(summat.maksuun, 0.1 + 0.05 - 7.25);
}

TEST_F(Avoimet, MarksAndOpenItemsAsTheRestOfTheLedgerReadsThem)
{
    EXPECT_FALSE(ostolaskut::onMerkitty(QVariant()));
    EXPECT_FALSE(ostolaskut::onMerkitty(QStringLiteral("  ")));
    // Marked is wider than payable: v counts as a mark here, yet adds zero to the marked total.
    EXPECT_TRUE(ostolaskut::onMerkitty(QStringLiteral("v")));
    // Being open takes both an open status and an amount other than zero; a credit of -1
    // qualifies.
    EXPECT_TRUE(ostolaskut::onAvoin(QStringLiteral("2"), -1.0));
    EXPECT_FALSE(ostolaskut::onAvoin(QStringLiteral("1"), 0.0));
    EXPECT_FALSE(ostolaskut::onAvoin(QStringLiteral("3"), 5.0));
    EXPECT_EQ(ostolaskut::kentat().size(), 39);
}

TEST_F(Avoimet, FindNextWrapsToTheFirstMatchingRowAndStaysWhenNoneMatches)
{
    for (int i = 1; i <= 4; ++i)
        avoin(QString::number(i), 1, QDate(2024, 1, i),
              {{QStringLiteral("Maksuehdotus"), i % 2 ? QVariant(QStringLiteral("x")) : QVariant()},
               {QStringLiteral("IBAN"), QStringLiteral("FI21")}});
    NaytaAvoimetLaskut();
    jet::Recordset& rs = *gAvoimetRs;
    auto nimi = [&] { return rs.value(QStringLiteral("Myyjän nimi")).toString(); };

    // The search starts after the current row. Row 1 matches too but is passed over for 3, and the
    // next call wraps round to 1.
    rs.moveFirst();
    ASSERT_TRUE(ostolaskut::etsiSeuraava(rs, ostolaskut::maksuunMerkittyEhto));
    EXPECT_EQ(nimi(), QStringLiteral("3"));
    ASSERT_TRUE(ostolaskut::etsiSeuraava(rs, ostolaskut::maksuunMerkittyEhto));
    EXPECT_EQ(nimi(), QStringLiteral("1"));

    // Positions count from 0, so this is row 2. No row lacks an IBAN, so the search must fail and
    // leave the cursor there.
    rs.setAbsolutePosition(1);
    EXPECT_FALSE(ostolaskut::etsiSeuraava(rs, ostolaskut::puuttuvaIbanEhto));
    EXPECT_EQ(nimi(), QStringLiteral("2"));
}

TEST_F(Avoimet, TheToggleGoesFromAnAmountToEmptyToX)
{
    avoin(QStringLiteral("A"), 150, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("150,00")}});
    NaytaAvoimetLaskut();
    gAvoimetRs->moveFirst();
    // The value is read back from the file after each toggle, which shows that the call saves the
    // row itself. An amount is cleared first and becomes x at the second toggle.
    ostolaskut::vaihdaMaksuehdotus(*gAvoimetRs);
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut")),
              QStringList{""});
    ostolaskut::vaihdaMaksuehdotus(*gAvoimetRs);
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut")),
              QStringList{"x"});
}

TEST_F(Avoimet, GoingToARowFindsItsLedgerEntryId)
{
    // Due dates run against the order of entry, so entry 1 is last in the list. Finding it by "1"
    // shows that the id is used and not the position.
    for (int i = 1; i <= 3; ++i) avoin(QString::number(i), 1, QDate(2024, 1, 4 - i));
    NaytaAvoimetLaskut();
    ASSERT_TRUE(ostolaskut::siirryRiviin(*gAvoimetRs, QStringLiteral("1")));
    EXPECT_EQ(gAvoimetRs->value(QStringLiteral("Myyjän nimi")).toString(), QStringLiteral("1"));
    // The quotes are taken as part of the id sought. No entry has such an id, so the call fails
    // and the current row stays.
    EXPECT_FALSE(ostolaskut::siirryRiviin(*gAvoimetRs, QStringLiteral("1' OR '1'='1")));
    EXPECT_EQ(gAvoimetRs->value(QStringLiteral("Myyjän nimi")).toString(), QStringLiteral("1"));
}

// ---- the open-items search ----

TEST_F(Avoimet, ASearchTextBecomesItsConditionByTheFirstCharacter)
{
    // The last member is true for conditions on the sum. A decimal comma or dot overrides the
    // first character in two cases: "'Pek.ka" and "-10,5" become sums with the sign or quote kept,
    // while "'Pekka" and "-1023" lose theirs. Other text is an invoice number, leading space
    // included.
    const QList<QPair<QString, Hakuehto>> tapaukset = {
        {QStringLiteral("+1234"), {QStringLiteral("Viitenumero"), QStringLiteral("="), QStringLiteral("1234")}},
        {QStringLiteral("<0"), {QStringLiteral("Summa"), QStringLiteral("<"), QStringLiteral("0"), true}},
        {QStringLiteral(">1,5"), {QStringLiteral("Summa"), QStringLiteral(">"), QStringLiteral("1,5"), true}},
        {QStringLiteral("'Pek.ka"), {QStringLiteral("Summa"), QStringLiteral("="), QStringLiteral("'Pek.ka"), true}},
        {QStringLiteral("'Pekka"), {QStringLiteral("Myyjän nimi"), QStringLiteral("Like"), QStringLiteral("Pekka")}},
        {QStringLiteral("-1023"), {QStringLiteral("Myyjän nro"), QStringLiteral("="), QStringLiteral("1023")}},
        {QStringLiteral("-10,5"), {QStringLiteral("Summa"), QStringLiteral("="), QStringLiteral("-10,5"), true}},
        {QStringLiteral(" 12"), {QStringLiteral("Laskunnumero"), QStringLiteral("="), QStringLiteral(" 12")}},
        {QString(), {QStringLiteral("Laskunnumero"), QStringLiteral("="), QString()}},
    };
    for (const auto& [teksti, ehto] : tapaukset) EXPECT_EQ(hakuehtoAvoimille(teksti), ehto) << teksti.toStdString();
}

TEST_F(Avoimet, ASearchFindsExactlyTheExpectedOpenInvoices)
{
    auto kentat = [](const char* viite, const char* nro, const char* lasku) {
        return Kentat{{QStringLiteral("Viitenumero"), QString::fromUtf8(viite)},
                      {QStringLiteral("Myyjän nro"), QString::fromUtf8(nro)},
                      {QStringLiteral("Laskunnumero"), QString::fromUtf8(lasku)}};
    };
    avoin(QStringLiteral("Viite"), 10, QDate(2024, 1, 1), kentat("1234", "1", "L1"));
    avoin(QStringLiteral("Pitkä viite"), 11, QDate(2024, 1, 2), kentat("12345", "2", "L2"));
    avoin(QStringLiteral("Iso"), 2500, QDate(2024, 1, 3), kentat("", "3", "L3"));
    avoin(QStringLiteral("Hyvitys"), -10.5, QDate(2024, 1, 4), kentat("", "4", "L4"));
    avoin(QStringLiteral("Pekan Puu's Oy"), 12, QDate(2024, 1, 5), kentat("", "1023", ""));
    avoin(QStringLiteral("Nro #1 Oy"), 13, QDate(2024, 1, 6), kentat("", "5", "L6"));
    avoin(QStringLiteral("Nro 51 Oy"), 14, QDate(2024, 1, 7), kentat("", "6", "L7"));
    // Matches the searches for 1234, 2500, 1023 and the empty invoice number, but is paid. It
    // would turn up in those results if the search dropped its open-items condition.
    avoin(QStringLiteral("Maksettu Iso"), 2500, QDate(2024, 1, 8),
          kentat("1234", "1023", "") + Kentat{{QStringLiteral("Tila"), QStringLiteral("3")}});

    // References match whole, so 1234 does not find 12345, and the space in "+ 1234" makes it
    // match nothing. Names match in part and without regard to case. A # stands for itself, so '#1
    // leaves out "Nro 51 Oy", while ? stands for one character and finds both.
    const QList<QPair<QString, QStringList>> haut = {
        {QStringLiteral("+1234"), {"Viite"}},
        {QStringLiteral("+ 1234"), {}},
        {QStringLiteral("<0"), {"Hyvitys"}},
        {QStringLiteral("2500,00"), {"Iso"}},
        {QStringLiteral("2500.00"), {"Iso"}},
        {QStringLiteral("2 500,00"), {"Iso"}},
        {QStringLiteral("'puu's"), {"Pekan Puu's Oy"}},
        {QStringLiteral("'#1"), {"Nro #1 Oy"}},
        {QStringLiteral("'Nro ?1"), {"Nro #1 Oy", "Nro 51 Oy"}},
        {QStringLiteral("-1023"), {"Pekan Puu's Oy"}},
        {QStringLiteral("-10,5"), {"Hyvitys"}},
        {QString(), {"Pekan Puu's Oy"}},
        {QStringLiteral("L3"), {"Iso"}},
    };
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    for (const auto& [teksti, odotetut] : haut) {
        const auto rs = haeAvoimet(kanta, hakuehtoAvoimille(teksti));
        EXPECT_EQ(sarake(*rs, QStringLiteral("Myyjän nimi")), odotetut) << teksti.toStdString();
    }
}

TEST_F(Avoimet, TheResultWindowGetsTheOpenTotalOfAllOpenItems)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 1), {{QStringLiteral("Laskunnumero"), QStringLiteral("7")}});
    avoin(QStringLiteral("B"), 20, QDate(2024, 1, 2));
    QStringList nahdyt;
    // A starting value the total cannot have here, so a callback that was not called is noticed.
    double yhteensa = -1;
    gNaytaHaetutAvoimet = [&](std::shared_ptr<jet::Recordset> rs, double summa) {
        nahdyt = sarake(*rs, QStringLiteral("Myyjän nimi"));
        yhteensa = summa;
    };
    NaytaAvoimetLaskut2(hakuehtoAvoimille(QStringLiteral("7")));
    EXPECT_EQ(nahdyt, QStringList{"A"});
    // The search finds just A, but the total covers B as well: 100 + 20.
    EXPECT_DOUBLE_EQ(yhteensa, 120);
}

TEST_F(Avoimet, ABadSumIsReportedAndShowsNothing)
{
    expectProblemReports();
    bool naytetty = false;
    gNaytaHaetutAvoimet = [&](std::shared_ptr<jet::Recordset>, double) { naytetty = true; };
    // The < makes this a condition on the sum, and abc is no number. The failure must come before
    // the result window is called.
    NaytaAvoimetLaskut2(hakuehtoAvoimille(QStringLiteral("<abc")));
    EXPECT_FALSE(naytetty);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("1006")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("NaytaAvoimetLaskut2")));
}
