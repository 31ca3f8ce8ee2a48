// The payment lists against plain SQLite C API code doing the same inserts in one transaction, on
// the generated ledger of 100,000 invoices with 2,000 marked open items; the lists' rows are
// compared first. Prints the medians of alternating runs against the target of at most 1.5 times
// the plain code, and the screen list's first screen with its sums against 0.5 s.
#include "bench.h"
#include "ostolaskut_data.h"

#include "common/frmruudulle.h"
#include "common/ruudulle.h"
#include "ledger/frmruudullemaksulista.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr int firstScreenRows = 40;

// The open items' fields in the list's order, as the plain code reads them.
const char* const openItems =
    "SELECT Reskontratunniste, Tositenumero, \"Myyjän nimi\", \"Tavaran selostus\", Laskunnumero, Viitenumero, IBAN, "
    "BIC, "
    "\"Kassapäivä\", Kassasumma, Summa, \"Eräpäivä\", Avoinna, Maksuehdotus FROM Ostolaskut "
    "WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY \"Eräpäivä\", rowid";

// A value of the read statement copied as it is stored into a parameter of the insert.
void copy(sqlite3_stmt* read, int column, sqlite3_stmt* insert, int parameter)
{
    sqlite3_bind_value(insert, parameter, sqlite3_column_value(read, column));
}

// A stored date as the paper list prints it; Null stays Null.
void bindDateText(sqlite3_stmt* read, int column, sqlite3_stmt* insert, int parameter)
{
    if (sqlite3_column_type(read, column) == SQLITE_NULL) {
        sqlite3_bind_null(insert, parameter);
        return;
    }
    const QDate day = QDate(1899, 12, 30).addDays(qint64(sqlite3_column_double(read, column)));
    bindText(insert, parameter, vb::dateText(day));
}

QDate dateOrNone(sqlite3_stmt* read, int column)
{
    if (sqlite3_column_type(read, column) == SQLITE_NULL) return {};
    return QDate(1899, 12, 30).addDays(qint64(sqlite3_column_double(read, column)));
}

// A mark is neither Null nor blank.
bool marked(sqlite3_stmt* read, int column)
{
    const auto* mark = reinterpret_cast<const char*>(sqlite3_column_text(read, column));
    if (!mark) return false;
    for (; *mark; ++mark)
        if (!std::isspace(static_cast<unsigned char>(*mark))) return true;
    return false;
}

// The amounts the list shows for a marked row, by the program's own rule.
Listamaarat amounts(sqlite3_stmt* read)
{
    const auto* mark = reinterpret_cast<const char*>(sqlite3_column_text(read, 13));
    const QVariant cash =
        sqlite3_column_type(read, 9) == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_double(read, 9));
    const Maksettava item{QString::fromUtf8(mark), sqlite3_column_double(read, 12), sqlite3_column_double(read, 10),
                          cash, dateOrNone(read, 8), dateOrNone(read, 11)};
    return listanMaarat(item, gMaksupaiva);
}

// The plain list: the work file made anew (not waited for on the disk, as the program keeps its
// own), the table, and one insert per marked row in one transaction.
void plainList(const char* file, const char* createTable, int fields,
               const std::function<void(sqlite3_stmt* read, sqlite3_stmt* insert)>& row)
{
    const QString path = gYrityksenHakemisto + QString::fromUtf8(file);
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(db, createTable, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::string placeholders = "?";
    for (int i = 1; i < fields; ++i) placeholders += ",?";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO t VALUES (" + placeholders + ")").c_str(), -1, &insert, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(plainLedger(), openItems, -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        if (!marked(read, 13)) continue;
        row(read, insert);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void screenTablePlain()
{
    plainList("plain1.tmp",
              "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT, h TEXT, i REAL, j REAL, k REAL, "
              "l REAL, m REAL, n REAL, o REAL, p REAL, q REAL)",
              17, [](sqlite3_stmt* read, sqlite3_stmt* insert) {
                  for (int i = 0; i < 13; ++i) copy(read, i, insert, i + 1);
                  const Listamaarat m = amounts(read);
                  int parameter = 14;
                  for (const double amount : {m.maksetaan, m.alennus, m.ylikorko, m.avoimeksi})
                      sqlite3_bind_double(insert, parameter++, amount);
              });
}

void paperTablePlain()
{
    plainList("plain2.tmp", "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT, h TEXT, i REAL)",
              9, [](sqlite3_stmt* read, sqlite3_stmt* insert) {
                  copy(read, 1, insert, 1);
                  copy(read, 2, insert, 2);
                  copy(read, 6, insert, 3);
                  copy(read, 4, insert, 4);
                  bindText(insert, 5, QString());
                  copy(read, 5, insert, 6);
                  bindDateText(read, 8, insert, 7);
                  bindDateText(read, 11, insert, 8);
                  sqlite3_bind_double(insert, 9, amounts(read).maksetaan);
              });
}

// The list built and shown with its sums, and the grid's first screen read.
void screenListFirstScreen()
{
    const auto rs = RsMaksettavat();
    se_RsRuudulleKvoMaksulista(rs, [] { return frmRuudulleMaksulista::lataa(); });
    frmRuudulleMaksulista* window = frmRuudulleMaksulista::ladattu();
    window->show();
    const QAbstractItemModel* model = window->grdRuudulle()->model();
    for (int row = 0; row < firstScreenRows; ++row)
        for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->index(row, c).data());
    benchmark::DoNotOptimize(window->lblSumma(13)->text());
}

void closeScreenList()
{
    frmRuudulleMaksulista::pura();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each list's rows as the program and the plain code wrote them, before timing.
bool listsAgree()
{
    const auto layerRows = [](const std::shared_ptr<jet::Recordset>& rs) {
        QStringList rows;
        for (int row = 0; row < rs->recordCount(); ++row) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant value = rs->valueAt(row, i);
                const bool date = value.typeId() == QMetaType::QDateTime;
                fields << (date ? QVariant(vb::toDateSerial(value.toDateTime())) : value).toString();
            }
            rows << fields.join(u'|');
        }
        return rows;
    };
    const QStringList screen = layerRows(RsMaksettavat());
    const QStringList paper = layerRows(RsMaksPaperille());
    screenTablePlain();
    paperTablePlain();
    const bool screensAgree = bench::printMismatch("screen list", invoiceCount, "invoices", screen,
                                                   bench::fileRows(gYrityksenHakemisto + QStringLiteral("plain1.tmp"),
                                                                   "SELECT * FROM t ORDER BY rowid"));
    return bench::printMismatch("paper list", invoiceCount, "invoices", paper,
                                bench::fileRows(gYrityksenHakemisto + QStringLiteral("plain2.tmp"),
                                                "SELECT * FROM t ORDER BY rowid"))
        && screensAgree;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    prepareCompany();
    gMaksupaiva = QDate(2024, 6, 1);
    NaytaAvoimetLaskut();
    if (!listsAgree()) return 1;
    bench::printVerdictHeader(40);
    bench::printVerdict("screen list's table", bench::alternatingRuns(9, [] { RsMaksettavat(); }, screenTablePlain),
                        1.5, 40);
    bench::printVerdict("paper list's table", bench::alternatingRuns(9, [] { RsMaksPaperille(); }, paperTablePlain),
                        1.5, 40);
    bench::printTimeVerdict("screen list's first screen with its sums",
                            bench::medianRun(7, {screenListFirstScreen, closeScreenList}), 500, 40);
    closeScreenList();
    bench::printReportedFailures(prompts);
    gAvoimetRs.reset();
    return 0;
}
