// The euro conversion of a generated markka ledger (100,000 invoices with 3 postings each unless
// given other counts; cash discounts, payments, credit notes, payment batches and posting
// templates among them) through the program's conversion against the same nine updates written
// for SQLite directly, with floor(), in one transaction. Any amount that differs is printed before
// timing; then the medians of alternating runs against the target of at most 1.5 times the plain
// code.
#include "bench.h"
#include "ostolaskut_data.h"

#include "backup/euromuunnos.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// The markka amounts the conversion touches, with a few rows beside the invoices for the tables
// the invoices leave empty; every twentieth invoice becomes a credit note, where the floor tells
// from truncation.
const char* const taydennys = R"(
    UPDATE Ostolaskut SET Summa = -Summa, Avoinna = -Avoinna WHERE rowid % 20 = 7;
    UPDATE "Tiliöintirivit" SET Summa = -Summa WHERE CAST(Laskuntunniste AS INTEGER) % 20 = 7;
    UPDATE Ostolaskut SET Kassasumma = round(Summa * 0.98, 2), Alennus = round(Summa * 0.02, 2),
        Ylikorko = CASE WHEN rowid % 9 = 0 THEN 12.35 END, Suoritus = Summa - Avoinna;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
    INSERT INTO "Maksuerät" SELECT i, '1.3.2001', 50, i * 1234.57 FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
    INSERT INTO "Tiliöintipohjat" SELECT i, '', '', 'Pohja ' || i, '', '4000', '2871', i * 99.99 - 20000 FROM n;
)";

// The plain code's nine updates: what the conversion does, in the order it does it.
const char* const muunnos = R"(
    BEGIN;
    UPDATE Ostolaskut SET Summa = floor((Summa / 5.94573) * 100 + 0.5) / 100;
    UPDATE Ostolaskut SET Kassasumma = floor((Kassasumma / 5.94573) * 100 + 0.5) / 100;
    UPDATE Ostolaskut SET Alennus = floor((Alennus / 5.94573) * 100 + 0.5) / 100;
    UPDATE Ostolaskut SET Ylikorko = floor((Ylikorko / 5.94573) * 100 + 0.5) / 100;
    UPDATE Ostolaskut SET Suoritus = floor((Suoritus / 5.94573) * 100 + 0.5) / 100;
    UPDATE Ostolaskut SET Avoinna = floor((Avoinna / 5.94573) * 100 + 0.5) / 100;
    UPDATE "Maksuerät" SET "Laskujen summa" = floor(("Laskujen summa" / 5.94573) * 100 + 0.5) / 100;
    UPDATE "Tiliöintirivit" SET Summa = floor((Summa / 5.94573) * 100 + 0.5) / 100;
    UPDATE "Tiliöintipohjat" SET Summa = floor((Summa / 5.94573) * 100 + 0.5) / 100;
    COMMIT;
)";

struct Summat {
    const char* mita;
    const char* lause;
};

const Summat luettavat[] = {
    {"invoices", "SELECT Summa, Kassasumma, Alennus, Ylikorko, Suoritus, Avoinna FROM Ostolaskut ORDER BY rowid"},
    {"payment batches", "SELECT \"Laskujen summa\" FROM \"Maksuerät\" ORDER BY rowid"},
    {"postings", "SELECT Summa FROM \"Tiliöintirivit\" ORDER BY rowid"},
    {"posting templates", "SELECT Summa FROM \"Tiliöintipohjat\" ORDER BY rowid"},
};

void muunnaTavallisesti(const QString& kanta)
{
    sqlite3* db = bench::openPlain(kanta);
    char* virhe = nullptr;
    if (sqlite3_exec(db, muunnos, nullptr, nullptr, &virhe) != SQLITE_OK) std::printf("PLAIN FAILED: %s\n", virhe);
    sqlite3_free(virhe);
    sqlite3_close(db);
}

void kopioi(const QString& lahde, const QString& kohde)
{
    QFile::remove(kohde);
    if (!QFile::copy(lahde, kohde)) std::printf("COPY FAILED: %s\n", qPrintable(kohde));
}

// The program's and the plain code's amounts after one conversion each; false when they differ.
bool samatSummat(const QString& ohjelman, const QString& tavallisen, int koko)
{
    bool samat = true;
    for (const Summat& summat : luettavat) {
        const QStringList ohjelma = bench::fileRows(ohjelman, summat.lause);
        const QStringList tavallinen = bench::fileRows(tavallisen, summat.lause);
        bench::printMismatch(summat.mita, koko, "invoices", ohjelma, tavallinen);
        samat = samat && ohjelma == tavallinen;
    }
    return samat;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication sovellus(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ui::ScriptedPrompts kehotteet;
    const std::vector<int> koot = bench::sizesFromArguments(argc, argv, {100000});
    QTemporaryDir juuri;
    bool kaikkiSamat = true;
    bench::printVerdictHeader();
    for (const int koko : koot) {
        invoiceCount = koko;
        const bench::Company markat = bench::newCompany(juuri, koko, [](sqlite3* db) {
            fillLedger(db);
            sqlite3_exec(db, taydennys, nullptr, nullptr, nullptr);
        });
        // The program converts every ledger of its folder; the plain code's copy lies outside it.
        const QString kansio = juuri.filePath(QStringLiteral("euro%1").arg(koko));
        QDir().mkpath(kansio);
        const QString ohjelman = QDir(kansio).filePath(QStringLiteral("bench.kvo"));
        const QString tavallisen = juuri.filePath(QStringLiteral("plain%1.kvo").arg(koko));

        const bench::Side ohjelma{[&] { MuunnaOstoreskontratietokannat(kansio); },
                                  [&] { kopioi(markat.ledger, ohjelman); }};
        const bench::Side tavallinen{[&] { muunnaTavallisesti(tavallisen); }, [&] { kopioi(markat.ledger, tavallisen); }};
        for (const bench::Side& puoli : {ohjelma, tavallinen}) {
            puoli.prepare();
            puoli.work();
        }
        if (!samatSummat(ohjelman, tavallisen, koko)) {
            kaikkiSamat = false;
            continue;
        }
        bench::printVerdict(qPrintable(QStringLiteral("euro conversion, %1 invoices").arg(koko)),
                            bench::alternatingRuns(7, ohjelma, tavallinen), 1.5);
    }
    bench::printReportedFailures(kehotteet);
    return kaikkiSamat && kehotteet.problems.empty() ? 0 : 1;
}
