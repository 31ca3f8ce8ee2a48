// The query tool on the generated ledger (100,000 invoices unless sizes are given): the company's
// first stored query over a whole year, its translated statement stepped to its end against the
// same query written for SQLite by hand, their rows compared first; and "SELECT * FROM Ostolaskut" from "&Suorita" to the
// grid's first screen with its sum panels against a C API loop that steps the statement to its
// end and sums its Double columns; the sums are compared first. Prints the medians of alternating
// runs against the targets (1.1 and 1.5); query 1, whose two sides differ only in how each row's
// date is compared, is judged by its CPU time over more pairs, which the load of other programs
// moves less than the few per cent the line measures.
#include "bench.h"
#include "ostolaskut_data.h"

#include "core/globals.h"
#include "platform/jet/translate.h"
#include "reports/frmsqltilasto.h"
#include "reports/sqltilasto.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int firstScreenRows = 40;

const QString query1 = QStringLiteral(
    "SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM Ostolaskut WHERE "
    "(Tila = '1' OR Tila = '2' OR Tila = '3') AND CDate([Laskun pvm]) BETWEEN DateValue('1.1.2023') AND "
    "DateValue('31.12.2023') GROUP BY [Myyjän nro] ORDER BY Max([Myyjän nimi])");

// The same query as one would write it for SQLite: the dates as their serial numbers.
const char* const nativeQuery1 =
    "SELECT \"Myyjän nro\", max(\"Myyjän nimi\") AS Nimi, sum(Summa) AS Ostot FROM Ostolaskut WHERE "
    "(Tila = '1' OR Tila = '2' OR Tila = '3') AND \"Laskun pvm\" BETWEEN 44927 AND 45291 "
    "GROUP BY \"Myyjän nro\" ORDER BY max(\"Myyjän nimi\")";

double checksum = 0;

void stepToEnd(sqlite3_stmt* statement, int sumColumn)
{
    while (sqlite3_step(statement) == SQLITE_ROW) checksum += sqlite3_column_double(statement, sumColumn);
    sqlite3_reset(statement);
}

// The statement's rows, each as its fields' texts joined by "|".
QStringList rowsOf(sqlite3_stmt* statement)
{
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) fields << plainValue(statement, i).toString();
        rows << fields.join(u'|');
    }
    sqlite3_reset(statement);
    return rows;
}

QString translatedQuery1()
{
    jet::Database db = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    return jet::translate(query1, db).statements.first();
}

// Steps "SELECT *" to its end and sums every Double column, as the plain code of the tool's run.
void plainSelectAll(std::vector<double>& sums)
{
    sqlite3_stmt* statement = plainStatement("SELECT * FROM Ostolaskut");
    const int columns = sqlite3_column_count(statement);
    std::vector<int> doubles;
    for (int i = 0; i < columns; ++i) {
        const char* declared = sqlite3_column_decltype(statement, i);
        if (declared && std::strcmp(declared, "DOUBLE") == 0) doubles.push_back(i);
    }
    sums.assign(doubles.size(), 0.0);
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (std::size_t k = 0; k < doubles.size(); ++k) sums[k] += sqlite3_column_double(statement, doubles[k]);
    sqlite3_reset(statement);
}

void toolSelectAll(frmSQLtilasto& window)
{
    window.cmdSuorita_Click();
    const QAbstractItemModel* model = window.grid()->model();
    for (int row = 0; row < firstScreenRows && row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            checksum += model->index(row, column).data().toString().size();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizesFromArguments(argc, argv, {100000});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    for (const int invoices : sizes) {
        prepareCompany(invoices);
        gJuurenPolku = gYrityksenHakemisto;
        gKasiteltavaTietokanta = gOstoreskontraKanta;
        std::printf("ledger of %d invoices\n", invoices);

        const QByteArray translated = translatedQuery1().toUtf8();
        sqlite3_stmt* layerStatement = plainStatement(translated.constData());
        sqlite3_stmt* nativeStatement = plainStatement(nativeQuery1);
        if (!bench::printMismatch("query 1", invoices, "invoices", rowsOf(layerStatement), rowsOf(nativeStatement)))
            return 1;
        bench::printVerdictHeader();
        bench::printCpuVerdict("query 1, a whole year, stepped to its end",
                               bench::alternatingRuns(21, {[&] { stepToEnd(layerStatement, 2); }, {}, 5},
                                                      {[&] { stepToEnd(nativeStatement, 2); }, {}, 5}),
                               1.1);

        frmSQLtilasto window;
        window.resize(1200, 800);
        window.show();
        window.SQLLoppukayttajatilaan();
        window.findChild<QPlainTextEdit*>(QStringLiteral("txtKysely"))->setPlainText(QStringLiteral("SELECT * FROM Ostolaskut"));
        std::vector<double> sums;
        toolSelectAll(window);
        plainSelectAll(sums);
        std::vector<double> toolSums;
        for (const std::optional<double>& sum : sqltilasto::doubleSummat(*window.tulos()))
            if (sum) toolSums.push_back(*sum);
        bool agree = toolSums.size() == sums.size();
        for (std::size_t k = 0; agree && k < sums.size(); ++k) agree = std::abs(toolSums[k] - sums[k]) < 1e-6 * (1 + std::abs(sums[k]));
        if (!agree) {
            std::printf("MISMATCH: the %zu Double columns' sums differ from the plain code's\n", sums.size());
            return 1;
        }
        bench::printVerdict("SELECT *: run, first screen and sum panels",
                            bench::alternatingRuns(7, [&] { toolSelectAll(window); }, [&] { plainSelectAll(sums); }),
                            1.5);
        closePlainLedger();
    }
    bench::printReportedFailures(prompts);
    std::printf("(checksum %.0f)\n", checksum);
    return 0;
}
