#pragma once
// The run shared by the journal benchmarks: at a small and a large company each journal is written
// by the layer and by the plain code, the two files' rows compared, both timed (best of a few
// runs) and their ratio printed, then how the layer's time grows from the small to the large one.
#include "plain_ledger.h"
#include "ratio_reporter.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/functions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <array>
#include <span>
#include <vector>

// A generated company: its folder and its ledger, filled by the benchmark.
struct JournalCompany {
    QString folder;
    QString ledger;
};

inline JournalCompany newJournalCompany(const QTemporaryDir& root, int size, const std::function<void(sqlite3*)>& fill)
{
    JournalCompany company;
    company.folder = QDir::toNativeSeparators(root.filePath(QString::number(size)) + QLatin1Char('/'));
    QDir().mkpath(company.folder);
    company.ledger = company.folder + QStringLiteral("bench.kvo");
    LuoTietokanta(company.ledger);
    jet::Database db = jet::Database::open(company.ledger);
    fill(db.connection()->db());
    return company;
}

inline void enterCompany(const JournalCompany& company)
{
    gYrityksenHakemisto = company.folder;
    gOstoreskontraKanta = company.ledger;
}

// A database of the company opened by the plain code, with the functions its SQL calls.
inline sqlite3* openPlain(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    return db;
}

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

struct JournalPair {
    const char* name;
    std::function<void()> layer;
    std::function<void()> plain;
};

// The rows of a journal file's table in their order, each as its fields joined by "|".
inline QStringList journalRows(const QString& path, const char* table)
{
    QStringList result;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM \"") + table + "\" ORDER BY rowid").constData(), -1, &read,
                       nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(read); ++i) values << plainValue(read, i).toString();
        result << values.join(u'|');
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return result;
}

// Milliseconds per run, the best of `rounds`.
inline double bestMilliseconds(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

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
    for (int size = 0; size < 2; ++size) {
        prepare(sizes[size]);
        for (std::size_t j = 0; j < journals.size(); ++j) {
            const JournalPair& journal = journals[j];
            journal.layer();
            journal.plain();
            const QStringList layerRows = journalRows(files.layer(), files.table);
            const QStringList plainRows = journalRows(files.plain(), files.table);
            if (layerRows != plainRows) {
                qsizetype at = 0;
                while (at < layerRows.size() && at < plainRows.size() && layerRows[at] == plainRows[at]) ++at;
                std::printf("MISMATCH: %s, %d %s, row %lld of %lld / %lld:\n  layer %s\n  plain %s\n", journal.name,
                            sizes[size], unit, qlonglong(at), qlonglong(layerRows.size()), qlonglong(plainRows.size()),
                            qPrintable(layerRows.value(at)), qPrintable(plainRows.value(at)));
            }
            const int rounds = size == 0 ? 5 : 3;
            const double layer = bestMilliseconds(rounds, journal.layer);
            const double plain = bestMilliseconds(rounds, journal.plain);
            layerTimes[j][std::size_t(size)] = layer;
            printTimedRatio(QStringLiteral("%1, %2 %3")
                                .arg(QLatin1String(journal.name))
                                .arg(sizes[size])
                                .arg(QLatin1String(unit))
                                .toUtf8()
                                .constData(),
                            layer, plain);
        }
    }
    for (std::size_t j = 0; j < journals.size(); ++j)
        std::printf("%-44s %d / %d %s = %5.2f  (target <= 12)\n", journals[j].name, sizes[1], sizes[0], unit,
                    layerTimes[j][1] / layerTimes[j][0]);
}
