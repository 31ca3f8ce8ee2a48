// The query tool on the generated ledger (100,000 invoices unless sizes are given): the company's
// first stored query over a whole year, its translated statement stepped to its end against the
// same query written for SQLite by hand; and "SELECT * FROM Ostolaskut" from "&Suorita" to the
// grid's first screen with its sum panels against a C API loop that steps the statement to its
// end and sums its Double columns. Prints the ratios (targets 1.1 and 1.5).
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
        const double layer1 = bench::perRunMilliseconds(5, [&] { stepToEnd(layerStatement, 2); });
        const double plain1 = bench::perRunMilliseconds(5, [&] { stepToEnd(nativeStatement, 2); });
        std::printf("%-44s layer %8.3f ms  plain %8.3f ms  ratio %5.2f  (target <= 1.1)\n",
                    "query 1, a whole year, stepped to its end", layer1, plain1, layer1 / plain1);

        frmSQLtilasto window;
        window.resize(1200, 800);
        window.show();
        window.SQLLoppukayttajatilaan();
        window.findChild<QPlainTextEdit*>(QStringLiteral("txtKysely"))->setPlainText(QStringLiteral("SELECT * FROM Ostolaskut"));
        std::vector<double> sums;
        const double layer2 = bench::perRunMilliseconds(1, [&] { toolSelectAll(window); });
        const double plain2 = bench::perRunMilliseconds(1, [&] { plainSelectAll(sums); });
        bench::printTimedRatio("SELECT *: run, first screen and sum panels", layer2, plain2);
        std::vector<double> toolSums;
        for (const std::optional<double>& sum : sqltilasto::doubleSummat(*window.tulos()))
            if (sum) toolSums.push_back(*sum);
        bool agree = toolSums.size() == sums.size();
        for (std::size_t k = 0; agree && k < sums.size(); ++k) agree = std::abs(toolSums[k] - sums[k]) < 1e-6 * (1 + std::abs(sums[k]));
        std::printf("the %zu Double columns' sums %s the plain code's\n", sums.size(), agree ? "equal" : "DIFFER FROM");
        closePlainLedger();
    }
    bench::printReportedFailures(prompts);
    std::printf("(checksum %.0f)\n", checksum);
    return 0;
}
