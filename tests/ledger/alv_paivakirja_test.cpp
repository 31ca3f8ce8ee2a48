// The VAT journal of the report on screen: the scaling of the postings to the open or paid part,
// the paying account in place of the payables account, the totals and the two outputs.
#include "ledger_fixture.h"

#include "common/ruudulle.h"
#include "common/tyotiedostot.h"
#include "ledger/alv.h"

#include <tuple>

namespace {

const QString avoimet = QStringLiteral("Avoimet ostolaskut per pvm 31.3.2026");
const QString maksetut = QStringLiteral("Maksetut ostolaskut 1.3.2026 - 31.3.2026");

class AlvPaivakirjaTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), QByteArrayLiteral("txtOstovelatTili = 2430\r\n"));
    }

    void vienti(const QString& tunniste, const QString& selite, const QString& debet, const QString& kredit,
                double summa)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        kanta.execute(
            QStringLiteral(
                "INSERT INTO Tiliöintirivit (Laskuntunniste, Selite, Debet, Kredit, Summa) VALUES (?, ?, ?, ?, ?)"),
            {tunniste, selite, debet, kredit, summa});
    }

    // An invoice of 124.00 posted to purchases, VAT and payables, paid from the account; a credit
    // note has the same postings on their other sides.
    void lasku(const QString& tunniste, const QString& maksutili, bool hyvitys = false)
    {
        KirjanpitoTesti::lasku({{QStringLiteral("Laskuntunniste"), tunniste},
                                {QStringLiteral("Tila"), QStringLiteral("2")},
                                {QStringLiteral("Summa"), hyvitys ? -124.0 : 124.0},
                                {QStringLiteral("Maksutili"), maksutili}});
        const auto puolet = [hyvitys](const char* tili) {
            const QString t = QString::fromUtf8(tili);
            return hyvitys ? std::pair(QStringLiteral("****"), t) : std::pair(t, QStringLiteral("****"));
        };
        const auto [ostotD, ostotK] = puolet("4000");
        const auto [alvD, alvK] = puolet("2939");
        const auto [velatK, velatD] = puolet("2430");
        vienti(tunniste, QStringLiteral("Ostot"), ostotD, ostotK, 100);
        vienti(tunniste, QStringLiteral("ALV 24 %"), alvD, alvK, 24);
        vienti(tunniste, QStringLiteral("Ostovelat"), velatD, velatK, 124);
    }

    // A screen report of the invoices: identifier, amount and the open or paid part, and when
    // given the payment voucher of each report row.
    void naytaRaportti(const QString& otsikko, const char* osa,
                       const QList<std::tuple<QString, QVariant, double>>& rivit,
                       const QStringList& suoritustositteet = {})
    {
        jet::Database kanta = jet::Database::create(rootPath(QStringLiteral("raportti%1.tmp").arg(++raportteja)));
        const bool riveittain = !suoritustositteet.isEmpty();
        kanta.execute(
            QStringLiteral("CREATE TABLE Raportti (laskuntunniste TEXT(255), summa DOUBLE, %1 DOUBLE%2)")
                .arg(QLatin1String(osa),
                     riveittain ? QStringLiteral(", [Suorituksen tositenumero] TEXT(255)") : QString()));
        for (int i = 0; i < rivit.size(); ++i) {
            const auto& [tunniste, summa, maara] = rivit[i];
            QVariantList arvot{tunniste, summa, maara};
            if (riveittain) arvot << suoritustositteet[i];
            kanta.execute(QStringLiteral("INSERT INTO Raportti VALUES (?, ?, ?%1)").arg(riveittain ? ", ?" : ""),
                          arvot);
        }
        se_RsRuudulle(kanta.openRecordset(QStringLiteral("Raportti"), jet::RecordsetType::Snapshot), otsikko);
    }

    // The clipboard's rows: description, second description, debit, credit, amount.
    QStringList leikeRivit(const QString& tapa)
    {
        alv_AlvPaivakirja(tapa, QStringLiteral("leike"));
        const QStringList rivit = clipboard.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList lyhyet;
        for (const QString& rivi : rivit) lyhyet << rivi.split(QLatin1Char('\t')).mid(5, 5).join(QLatin1Char('|'));
        return lyhyet;
    }

    int raportteja = 0;
};

TEST_F(AlvPaivakirjaTesti, ScalesThePostingsToTheOpenPartOfEachInvoiceByTheReportsKind)
{
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    lasku(QStringLiteral("2"), QStringLiteral("1910"));
    const QList<std::tuple<QString, QVariant, double>> rivit{{QStringLiteral("1"), 124.0, 24.0},
                                                             {QStringLiteral("2"), QVariant(), 10.0}};
    naytaRaportti(avoimet, "avoinna", rivit);
    // 100 * 24/124 = 19,354..., 24 * 24/124 = 4.645...: the rounded rows need not add up to 24.00.
    EXPECT_EQ(leikeRivit(QStringLiteral("tapahtumittain")),
              (QStringList{QStringLiteral("Ostot||4000|****|19,35"), QStringLiteral("ALV 24 %||2939|****|4,65"),
                           QStringLiteral("Ostovelat||****|2430|24"), QStringLiteral("Ostot||4000|****|0"),
                           QStringLiteral("ALV 24 %||2939|****|0"), QStringLiteral("Ostovelat||****|2430|0")}));

    naytaRaportti(QStringLiteral("Ostolaskut"), "avoinna", rivit);
    EXPECT_EQ(leikeRivit(QStringLiteral("tapahtumittain")).first(), QStringLiteral("Ostot||4000|****|100"));
}

TEST_F(AlvPaivakirjaTesti, PutsThePayingAccountInPlaceOfThePayablesOnlyAndBalancesEachPaidInvoice)
{
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    lasku(QStringLiteral("2"), QStringLiteral("1920"), true);
    naytaRaportti(maksetut, "suoritus", {{QStringLiteral("1"), 124.0, 62.0}, {QStringLiteral("2"), -124.0, -124.0}});
    // A debit and a credit of 62.00 for the paid half of the invoice, 124.00 each for the credit note.
    EXPECT_EQ(leikeRivit(QStringLiteral("tapahtumittain")),
              (QStringList{QStringLiteral("Ostot||4000|****|50"), QStringLiteral("ALV 24 %||2939|****|12"),
                           QStringLiteral("Ostovelat||****|1910|62"), QStringLiteral("Ostot||****|4000|100"),
                           QStringLiteral("ALV 24 %||****|2939|24"), QStringLiteral("Ostovelat||1920|****|124")}));
    // The totals leave the "****" sides out: one row per account, debits and credits alike.
    EXPECT_EQ(leikeRivit(QStringLiteral("yhteissummina")),
              (QStringList{QStringLiteral("||****|1910|62"), QStringLiteral("||****|2939|24"),
                           QStringLiteral("||****|4000|100"), QStringLiteral("||1920|****|124"),
                           QStringLiteral("||2939|****|12"), QStringLiteral("||4000|****|50")}));
}

TEST_F(AlvPaivakirjaTesti, EachPaymentOfAPaidReportTakesTheAccountOfItsOwnLedgerRow)
{
    // 40.00 paid from 1910 (now the history row), then 84.00 from 1920 on the current row.
    lasku(QStringLiteral("1"), QStringLiteral("1920"));
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral("UPDATE Ostolaskut SET Suoritus = 84, [Suorituksen tositenumero] = '6'"));
    KirjanpitoTesti::lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("1")},
                            {QStringLiteral("Tila"), QStringLiteral("4")},
                            {QStringLiteral("Summa"), 124.0},
                            {QStringLiteral("Suoritus"), 40.0},
                            {QStringLiteral("Suorituksen tositenumero"), QStringLiteral("5")},
                            {QStringLiteral("Maksutili"), QStringLiteral("1910")}});
    naytaRaportti(maksetut, "suoritus", {{QStringLiteral("1"), 124.0, 40.0}, {QStringLiteral("1"), 124.0, 84.0}},
                  {QStringLiteral("5"), QStringLiteral("6")});
    EXPECT_EQ(leikeRivit(QStringLiteral("yhteissummina")),
              (QStringList{QStringLiteral("||****|1910|40"), QStringLiteral("||****|1920|84"),
                           QStringLiteral("||2939|****|24"), QStringLiteral("||4000|****|100")}));
}

// The report's order, not the table's, decides the order of the invoices; each invoice keeps its
// postings in table order even when another invoice's postings lie between them.
TEST_F(AlvPaivakirjaTesti, FollowsTheReportsRowsAndKeepsEachInvoicesPostingsInTableOrder)
{
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    lasku(QStringLiteral("B2"), QStringLiteral("1920"));
    vienti(QStringLiteral("1"), QStringLiteral("Rahti"), QStringLiteral("4100"), QStringLiteral("****"), 10);
    // Postings of an invoice the ledger no longer has keep their own accounts.
    vienti(QStringLiteral("9"), QStringLiteral("Orpo"), QStringLiteral("4000"), QStringLiteral("2430"), 5);
    // An invoice listed twice is journalled twice; its id matches whatever the letters' case.
    naytaRaportti(maksetut, "suoritus",
                  {{QStringLiteral("B2"), 124.0, 124.0},
                   {QStringLiteral("9"), 5.0, 5.0},
                   {QStringLiteral("1"), 124.0, 124.0},
                   {QStringLiteral("b2"), 124.0, 62.0}});
    EXPECT_EQ(leikeRivit(QStringLiteral("tapahtumittain")),
              (QStringList{QStringLiteral("Ostot||4000|****|100"), QStringLiteral("ALV 24 %||2939|****|24"),
                           QStringLiteral("Ostovelat||****|1920|124"), QStringLiteral("Orpo||4000|2430|5"),
                           QStringLiteral("Ostot||4000|****|100"), QStringLiteral("ALV 24 %||2939|****|24"),
                           QStringLiteral("Ostovelat||****|1910|124"), QStringLiteral("Rahti||4100|****|10"),
                           QStringLiteral("Ostot||4000|****|50"), QStringLiteral("ALV 24 %||2939|****|12"),
                           QStringLiteral("Ostovelat||****|1920|62")}));
    // The journal file holds the journal and nothing of how it was gathered.
    EXPECT_EQ(jet::Database::open(tyotiedosto(QStringLiteral("~alvpvk.tmp"))).tableNames(),
              QStringList{QStringLiteral("AlvPvk")});
}

TEST_F(AlvPaivakirjaTesti, ReadsALedgerWhoseFileNameHasAQuote)
{
    gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("Kahvila Nelli's.kvo");
    LuoTietokanta(gOstoreskontraKanta);
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    naytaRaportti(maksetut, "suoritus", {{QStringLiteral("1"), 124.0, 124.0}});
    EXPECT_EQ(leikeRivit(QStringLiteral("tapahtumittain")),
              (QStringList{QStringLiteral("Ostot||4000|****|100"), QStringLiteral("ALV 24 %||2939|****|24"),
                           QStringLiteral("Ostovelat||****|1910|124")}));
}

// A ledger failing after the postings were read: reported, and the journal file is left with an
// empty journal and nothing of the run's work.
TEST_F(AlvPaivakirjaTesti, ReportsALedgerItCannotReadAndLeavesNoWorkTableBehind)
{
    expectProblemReports();
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    naytaRaportti(maksetut, "suoritus", {{QStringLiteral("1"), 124.0, 124.0}});
    jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DROP TABLE Ostolaskut"));
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("leike"));
    EXPECT_TRUE(clipboard.written.isEmpty());
    ASSERT_EQ(prompts.problems.size(), 1);
    jet::Database paivakirja = jet::Database::open(tyotiedosto(QStringLiteral("~alvpvk.tmp")));
    EXPECT_EQ(paivakirja.tableNames(), QStringList{QStringLiteral("AlvPvk")});
    EXPECT_EQ(paivakirja.openRecordset(QStringLiteral("AlvPvk"))->recordCount(), 0);
}

TEST_F(AlvPaivakirjaTesti, PrintsTheRowsWithTheirTotalsUnderTheReportsCaption)
{
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    vienti(QStringLiteral("1"), QStringLiteral("Kärryt ja öljy"), QStringLiteral("4000"), QStringLiteral("****"), 0);
    naytaRaportti(maksetut, "suoritus", {{QStringLiteral("1"), 124.0, 124.0}});
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("paperi"));
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("ALV-päiväkirja / ") + maksetut))
        << tekstit.join(QLatin1Char('\n')).toStdString();
    const QString kaikki = tekstit.join(QLatin1Char('|'));
    EXPECT_TRUE(kaikki.contains(QStringLiteral("Ostovelat|****|1910|124,00|Kärryt ja öljy|4000|****|0,00")))
        << kaikki.toStdString();
    EXPECT_TRUE(kaikki.contains(QStringLiteral("Debet yht.|  124,00|Kredit yht.|-  124,00")));

    alv_AlvPaivakirja(QStringLiteral("yhteissummina"), QStringLiteral("paperi"));
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_TRUE(printers.lastJob().texts().contains(QStringLiteral("ALV-päiväkirja yhteissummin / ") + maksetut));
}

TEST_F(AlvPaivakirjaTesti, DoesNothingWithoutARowOnScreenAndReportsAJournalItCannotReplace)
{
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("paperi"));
    naytaRaportti(maksetut, "suoritus", {});
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("leike"));
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_TRUE(clipboard.written.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_FALSE(QFile::exists(tyotiedosto(QStringLiteral("~alvpvk.tmp"))));

    // A journal file held open cannot be replaced: reported, and the program goes on.
    expectProblemReports();
    lasku(QStringLiteral("1"), QStringLiteral("1910"));
    naytaRaportti(maksetut, "suoritus", {{QStringLiteral("1"), 124.0, 124.0}});
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("leike"));
    jet::Database pidetty = jet::Database::open(tyotiedosto(QStringLiteral("~alvpvk.tmp")));
    clipboard.written.clear();
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("leike"));
    EXPECT_TRUE(clipboard.written.isEmpty());
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems.first().message.contains(QStringLiteral("alv_AlvPaivakirja")))
        << prompts.problems.first().message.toStdString();
}

}  // namespace
