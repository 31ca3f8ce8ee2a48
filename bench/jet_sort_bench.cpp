// The permanent sort of a table ("Aakkosta pysyvästi": jet::Database::putInOrder) after nine sorts
// before it, side by side with plain sqlite3 code doing the same renumbering on a copy of the same
// table sorted as often: each row a new id above every id given, in the order of the sort. Prints,
// for each table size (100,000 rows unless other counts are given as arguments), the medians of
// alternating runs of the tenth sort against the target of at most 1.5 times the plain code, and the
// size of the file after ten sorts against that of the plain file, held to at most 1.2 times it.
// Both must leave the rows in the same order before they are timed.
#include "bench.h"
#include "platform/jet/database.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int sortsBefore = 9;

// The order of the nth sort: by name, rising and falling in turn.
const char* orderOf(int sort)
{
    return sort % 2 == 0 ? "Nimi" : "Nimi DESC";
}

void run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::printf("SQL FAILED: %s: %s\n", sql, error);
        sqlite3_free(error);
    }
}

// The table of the size, as the layer declares it, in a new file of the program's own.
void makeTable(const QString& path, int rows)
{
    jet::Database::create(path).execute(
        QStringLiteral("CREATE TABLE Myyjat (Nro LONG, Nimi TEXT (40), Paikka TEXT (40), Summa DOUBLE)"));
    sqlite3* db = bench::openPlain(path);
    run(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Myyjat VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        // Names in no order of their ids, so that every sort moves every row.
        const QByteArray name = QStringLiteral("Myyjä %1 Oy").arg((i * 7919) % rows, 6, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "00100 HELSINKI", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, i * 1.25);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    run(db, "COMMIT");
    sqlite3_close(db);
}

// A copy page by page through SQLite's backup, as a file is copied while it may be open.
void copyDatabase(const QString& from, const QString& to)
{
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    sqlite3_open(from.toUtf8().constData(), &source);
    sqlite3_open(to.toUtf8().constData(), &target);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(target);
    sqlite3_close(source);
}

void programSort(const QString& path, int sort)
{
    jet::Database db = jet::Database::open(path);
    db.putInOrder(QStringLiteral("Myyjat"), QStringLiteral("ORDER BY ") + QString::fromLatin1(orderOf(sort)));
}

// What a careful SQLite programmer writes: the new ids worked out by the engine in one statement,
// then every row given its new one, in one transaction.
void plainSort(const QString& path, int sort)
{
    sqlite3* db = bench::openPlain(path);
    run(db, "BEGIN IMMEDIATE");
    const QByteArray map = QByteArray("CREATE TEMP TABLE uudet (vanha INTEGER PRIMARY KEY, uusi INTEGER NOT NULL); "
                                      "INSERT INTO uudet SELECT rowid, (SELECT max(rowid) FROM Myyjat) "
                                      "+ row_number() OVER (ORDER BY ")
        + orderOf(sort) + ", rowid) FROM Myyjat";
    run(db, map.constData());
    run(db, "UPDATE Myyjat SET rowid = (SELECT uusi FROM uudet WHERE vanha = Myyjat.rowid)");
    run(db, "DROP TABLE uudet");
    run(db, "COMMIT");
    sqlite3_close(db);
}

QStringList rowsInTableOrder(const QString& path)
{
    return bench::fileRows(path, "SELECT Nro, Nimi FROM Myyjat ORDER BY rowid");
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizesFromArguments(argc, argv, {100000});
    bool allMet = true;
    for (const int rows : sizes) {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("tuore.kvo"));
        makeTable(fresh, rows);
        // Nine sorts done by each side on its own copy: the tenth is timed on copies of these.
        const QString programBase = dir.filePath(QStringLiteral("ohjelma.kvo"));
        const QString plainBase = dir.filePath(QStringLiteral("perus.kvo"));
        copyDatabase(fresh, programBase);
        copyDatabase(fresh, plainBase);
        for (int sort = 0; sort < sortsBefore; ++sort) {
            programSort(programBase, sort);
            plainSort(plainBase, sort);
        }
        const QString programFile = dir.filePath(QStringLiteral("ohjelma10.kvo"));
        const QString plainFile = dir.filePath(QStringLiteral("perus10.kvo"));
        const bench::Side program{[&] { programSort(programFile, sortsBefore); },
                                  [&] {
                                      QFile::remove(programFile);
                                      copyDatabase(programBase, programFile);
                                  }};
        const bench::Side plain{[&] { plainSort(plainFile, sortsBefore); },
                                [&] {
                                    QFile::remove(plainFile);
                                    copyDatabase(plainBase, plainFile);
                                }};
        bench::sideRun(program);
        bench::sideRun(plain);
        if (!bench::printMismatch("tenth sort", rows, "rows", rowsInTableOrder(programFile), rowsInTableOrder(plainFile)))
            return 1;

        std::printf("\n%d rows, %d sorts before\n", rows, sortsBefore);
        bench::printVerdictHeader();
        const bench::Verdict tenth = bench::alternatingRuns(7, program, plain);
        allMet &= bench::printVerdict("tenth permanent sort", tenth, 1.5);
        allMet &= bench::printFigureVerdict("file after ten sorts, program / plain",
                                            double(fileSize(programFile)) / double(fileSize(plainFile)), 1.2, "x");
        std::printf("  file sizes: program %lld bytes, plain %lld bytes\n", qlonglong(fileSize(programFile)),
                    qlonglong(fileSize(plainFile)));
    }
    return allMet ? 0 : 1;
}
