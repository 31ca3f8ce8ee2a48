// The query tool's outputs on a result of the generated ledger's invoices (100,000 unless sizes are
// given), "SELECT * FROM Ostolaskut" with an added "Sähköposti" column that two rows of three fill:
// "Laske sarakkeiden summat yhteen" and the comma-separated e-mail copy, each against a plain C API
// loop over the same statement computing the same sums, resp. the same address text (compared
// first). Prints the medians of alternating runs against the target of 1.5.
#include "bench.h"
#include "ostolaskut_data.h"

#include "core/numerot.h"
#include "platform/jet/recordset.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "reports/sqltulosteet.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

double checksum = 0;

void addAddresses(sqlite3* db)
{
    sqlite3_exec(db, "ALTER TABLE Ostolaskut ADD COLUMN \"Sähköposti\" TEXT(100)", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "UPDATE Ostolaskut SET \"Sähköposti\" = 'laskut' || (rowid % 400) || '@toimittaja.fi' "
                 "WHERE rowid % 3 <> 0",
                 nullptr, nullptr, nullptr);
}

// A stored value as the sums message reads it: numbers as they are, dates and texts by their text.
double plainNumber(sqlite3_stmt* statement, int column, bool date)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return 0;
    case SQLITE_TEXT:
        return fe_yleisval(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                             sqlite3_column_bytes(statement, column)));
    default:
        if (!date) return sqlite3_column_double(statement, column);
        return fe_yleisval(vb::Format(vb::fromDateSerial(sqlite3_column_double(statement, column))));
    }
}

void plainSums()
{
    sqlite3_stmt* statement = plainStatement("SELECT * FROM Ostolaskut");
    const int columns = sqlite3_column_count(statement);
    std::vector<bool> dates;
    for (int i = 0; i < columns; ++i) {
        const char* declared = sqlite3_column_decltype(statement, i);
        dates.push_back(declared && std::strcmp(declared, "DATETIME") == 0);
    }
    std::vector<double> sums(std::size_t(columns), 0.0);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) sums[std::size_t(i)] += plainNumber(statement, i, dates[std::size_t(i)]);
    }
    sqlite3_reset(statement);
    checksum += sums[13] + rows;
}

QString plainAddresses()
{
    sqlite3_stmt* statement = plainStatement("SELECT * FROM Ostolaskut");
    const int column = sqlite3_column_count(statement) - 1;
    QString text;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const char* address = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (!address || !std::strchr(address, '@')) continue;
        text += QString::fromUtf8(address) + u',';
    }
    sqlite3_reset(statement);
    if (text.endsWith(u',')) text.chop(1);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizesFromArguments(argc, argv, {100000});
    QCoreApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    for (const int invoices : sizes) {
        prepareCompany(invoices);
        addAddresses(plainLedger());
        closePlainLedger();
        std::printf("result of %d invoices\n", invoices);
        jet::Database db = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
        const std::shared_ptr<jet::Recordset> result = db.openRecordset(QStringLiteral("SELECT * FROM Ostolaskut"));

        QString message = sqltulosteet::sarakkeidenSummat(*result);
        bench::printVerdictHeader();
        bench::printVerdict("Laske sarakkeiden summat yhteen",
                            bench::alternatingRuns(
                                7, [&] { message = sqltulosteet::sarakkeidenSummat(*result); }, plainSums),
                            1.5);
        std::printf("  %s\n", qPrintable(message.section(QStringLiteral("\r\n"), 13, 13)));

        QString layerText = sqltulosteet::sahkopostiosoitteet(*result, true)->teksti;
        QString plainText = plainAddresses();
        if (layerText != plainText) {
            std::printf("MISMATCH: the address texts differ (%lld and %lld characters)\n",
                        static_cast<long long>(layerText.size()), static_cast<long long>(plainText.size()));
            return 1;
        }
        bench::printVerdict("e-mail addresses separated by commas",
                            bench::alternatingRuns(
                                7, [&] { layerText = sqltulosteet::sahkopostiosoitteet(*result, true)->teksti; },
                                [&] { plainText = plainAddresses(); }),
                            1.5);
        closePlainLedger();
    }
    bench::printReportedFailures(prompts);
    std::printf("(checksum %.0f)\n", checksum);
    return 0;
}
