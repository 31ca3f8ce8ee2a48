#pragma once
// The run shared by the journal benchmarks: at a small and a large company each journal is written
// by the layer and by the plain code, the two files' rows compared, both timed in alternating runs
// and their ratios printed, then how the layer's time grows from the small to the large one.
#include "bench.h"

#include <QFile>
#include <array>
#include <span>

// A new journal file with its table, the amount column named `sumColumn`, a transaction begun.
inline sqlite3* newPlainJournal(const QString& path, const char* table, const char* sumColumn)
{
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QString create =
        QStringLiteral("CREATE TABLE \"%1\" (Tositenumero INTEGER, Paivamaara TEXT(11), Tositelaji TEXT(8), "
                       "Kustannuspaikka TEXT(8), Laskunnumero TEXT(8), Selite1 TEXT(30), Selite2 TEXT(30), Debet "
                       "TEXT(8), Kredit TEXT(8), %2 DOUBLE, Tunniste TEXT(1))")
            .arg(QString::fromUtf8(table), QLatin1String(sumColumn));
    sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    return db;
}

struct ChartAccount {
    const char* number;
    const char* vatCode;
};

// The company's chart of accounts, each account named "Tili <number>", and the settings file that
// names the chart and the payables account.
inline void writeChartAndSettings(const bench::Company& company, std::span<const ChartAccount> chart,
                                  const QString& payables)
{
    const QString chartFile = company.folder + QStringLiteral("kartta.qnp");
    jet::Database charts = jet::Database::create(chartFile);
    charts.execute(
        QStringLiteral("CREATE TABLE Tilikartta (Tilinumero TEXT(20), Tilinnimi TEXT(50), ALVtunnus TEXT(10))"));
    for (const ChartAccount& account : chart)
        charts.execute(
            QStringLiteral("INSERT INTO Tilikartta VALUES (?, ?, ?)"),
            {QString::fromLatin1(account.number), QStringLiteral("Tili %1").arg(QLatin1String(account.number)),
             QString::fromLatin1(account.vatCode)});
    QFile settings(company.folder + QStringLiteral("perus.oma"));
    settings.open(QIODevice::WriteOnly);
    settings.write("txtOstovelatTili = " + payables.toUtf8() + "\r\ntxtTilikartta = " + chartFile.toUtf8() + "\r\n");
}

struct JournalPair {
    const char* name;
    std::function<void()> layer;
    std::function<void()> plain;
};

struct JournalFiles {
    const char* table;
    std::function<QString()> layer;  // where the layer's journal is written
    std::function<QString()> plain;  // where the plain code's is written
};

// `prepare` makes the company of a size and enters it; `unit` names what the sizes count.
inline void compareJournals(const char* unit, const int (&sizes)[2], const std::function<void(int)>& prepare,
                            std::span<const JournalPair> journals, const JournalFiles& files)
{
    std::vector<std::array<double, 2>> layerTimes(journals.size());
    bench::printVerdictHeader();
    for (int size = 0; size < 2; ++size) {
        prepare(sizes[size]);
        for (std::size_t j = 0; j < journals.size(); ++j) {
            const JournalPair& journal = journals[j];
            journal.layer();
            journal.plain();
            const QByteArray read = QByteArray("SELECT * FROM \"") + files.table + "\" ORDER BY rowid";
            if (!bench::printMismatch(journal.name, sizes[size], unit, bench::fileRows(files.layer(), read.constData()),
                                      bench::fileRows(files.plain(), read.constData())))
                continue;
            const bench::Verdict verdict = bench::alternatingRuns(size == 0 ? 9 : 7, journal.layer, journal.plain);
            layerTimes[j][std::size_t(size)] = verdict.program.wall;
            bench::printVerdict(qPrintable(QStringLiteral("%1, %2 %3")
                                               .arg(QLatin1String(journal.name))
                                               .arg(sizes[size])
                                               .arg(QLatin1String(unit))),
                                verdict, 1.5);
        }
    }
    for (std::size_t j = 0; j < journals.size(); ++j)
        if (layerTimes[j][0] > 0 && layerTimes[j][1] > 0)
            bench::printGrowth(journals[j].name, sizes[1], sizes[0], unit, layerTimes[j][1], layerTimes[j][0]);
}
