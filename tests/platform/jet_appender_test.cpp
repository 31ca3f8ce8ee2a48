#include "jet_fixture.h"

#include "platform/jet/appender.h"
#include "platform/jet/connection.h"
#include "platform/vb/datetime.h"

#include <sqlite3.h>
#include <QDateTime>

using namespace jet;

namespace {

// Each row of a table as SQLite stores it: the storage class and the quoted value of each column.
QStringList storedRows(const QString& file, const QString& table)
{
    return rawRows(file, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                   [](sqlite3_stmt* statement) {
                       QStringList values;
                       for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                           const int type = sqlite3_column_type(statement, i);
                           const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                           values.append(QString::number(type) + QLatin1Char(':') + QString::fromUtf8(text ? text : ""));
                       }
                       return values.join(QLatin1Char('|'));
                   });
}

const QStringList fields{"Nro", "Nimi", "Summa", "Pvm", "Maksettu", "Teksti"};

}  // namespace

class JetAppender : public JetFixture {
protected:
    void SetUp() override
    {
        db = Database::create(path("a.kvo"));
        for (const char* table : {"Lisatyt", "Paivitetyt"})
            db.execute(QStringLiteral("CREATE TABLE %1 (Nro LONG, Nimi TEXT (6), Summa DOUBLE, Pvm DATETIME, "
                                      "Maksettu YESNO, Teksti MEMO)")
                           .arg(QLatin1String(table)));
    }

    Database db;
};

TEST_F(JetAppender, StoresEachValueAsARecordsetUpdateStoresIt)
{
    // Values of each field's own type, values the field converts, Nulls after a row of values,
    // an empty text, and a row with fewer values than fields.
    const QList<QVariantList> rows{
        {7, QStringLiteral("Öljy"), 12.5, QDateTime(QDate(2024, 3, 1), QTime(13, 30)), true,
         QStringLiteral("€ ja \U0001D11E")},
        {QStringLiteral("8"), 3, QStringLiteral("12,5"), QStringLiteral("1.3.2024"), QStringLiteral("True"), 2.25},
        {qint64(9), QVariant(), 2, QVariant(), QVariant(), QString()},
        {10},
    };
    {
        Appender appender(db, QStringLiteral("lisatyt"), fields);
        for (const QVariantList& row : rows) appender.append(row);
    }
    const auto rs = db.openRecordset(QStringLiteral("Paivitetyt"), RecordsetType::Table);
    for (const QVariantList& row : rows) {
        rs->addNew();
        for (int i = 0; i < row.size(); ++i) rs->setValue(i, row[i]);
        rs->update();
    }
    const QStringList appended = storedRows(path("a.kvo"), QStringLiteral("Lisatyt"));
    ASSERT_EQ(appended.size(), rows.size());
    EXPECT_EQ(appended, storedRows(path("a.kvo"), QStringLiteral("Paivitetyt")));
    EXPECT_EQ(appended[2], QStringLiteral("1:9|5:|2:2.0|5:|5:|3:"));
}

// A row set field by field stores what the same values appended as a list store: a date as its
// serial, a null text as Null, a field not set as Null, and nothing of one row left in the next.
TEST_F(JetAppender, ARowSetFieldByFieldStoresWhatTheListStores)
{
    const QDateTime pvm(QDate(2024, 3, 1), QTime(13, 30));
    {
        Appender appender(db, QStringLiteral("Lisatyt"), fields);
        appender.setNumber(0, 7);
        appender.setText(1, QStringLiteral("Öljy"));
        appender.setNumber(2, 12.5);
        appender.setNumber(3, vb::toDateSerial(pvm));
        appender.setText(5, QString());
        appender.appendSet();
        appender.setText(1, QStringLiteral("toinen"));
        appender.appendSet();
    }
    {
        Appender appender(db, QStringLiteral("Paivitetyt"), fields);
        appender.append({7, QStringLiteral("Öljy"), 12.5, pvm});
        appender.append({QVariant(), QStringLiteral("toinen")});
    }
    EXPECT_EQ(storedRows(path("a.kvo"), QStringLiteral("Lisatyt")),
              storedRows(path("a.kvo"), QStringLiteral("Paivitetyt")));
    EXPECT_EQ(errorOf([&] {
                  Appender appender(db, QStringLiteral("Lisatyt"), fields);
                  appender.setText(1, QStringLiteral("1234567"));
              }),
              errFieldTooSmall);
}

TEST_F(JetAppender, RefusesATextLongerThanItsFieldAndGoesOn)
{
    Appender appender(db, QStringLiteral("Lisatyt"), {QStringLiteral("Nimi"), QStringLiteral("Teksti")});
    appender.append({QStringLiteral("ÄÄÄÄÄÄ"), QStringLiteral("ensimmäinen")});
    EXPECT_EQ(errorOf([&] { appender.append({QStringLiteral("1234567"), QStringLiteral("liian pitkä")}); }),
              errFieldTooSmall);
    EXPECT_EQ(errorOf([&] { appender.append({1234567, QStringLiteral("luku tekstiksi")}); }), errFieldTooSmall);
    appender.append({QStringLiteral("Å"), QString(1000, u'x')});
    EXPECT_EQ(storedRows(path("a.kvo"), QStringLiteral("Lisatyt")),
              (QStringList{"5:|3:ÄÄÄÄÄÄ|5:|5:|5:|3:ensimmäinen", "5:|3:Å|5:|5:|5:|3:" + QString(1000, u'x')}));
}

// The appender measures texts itself; a table declared by another program may hold checks of its
// own, which still refuse a row.
TEST_F(JetAppender, KeepsTheChecksOfATableDeclaredElsewhere)
{
    ASSERT_EQ(sqlite3_exec(db.connection()->db(), "CREATE TABLE Vieras (Nimi TEXT(6), Summa DOUBLE CHECK (Summa > 0))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Appender appender(db, QStringLiteral("Vieras"), {QStringLiteral("Nimi"), QStringLiteral("Summa")});
    EXPECT_EQ(errorOf([&] { appender.append({QStringLiteral("miinus"), -1.0}); }), errFieldTooSmall);
    appender.append({QStringLiteral("plus"), 1.0});
    EXPECT_EQ(storedRows(path("a.kvo"), QStringLiteral("Vieras")), QStringList{"3:plus|2:1.0"});
}

TEST_F(JetAppender, NamesAnUnknownTableOrFieldWithTheEnginesNumbers)
{
    EXPECT_EQ(errorOf([&] { Appender(db, QStringLiteral("Puuttuu"), fields); }), errNoSuchTable);
    EXPECT_EQ(errorOf([&] { Appender(db, QStringLiteral("Lisatyt"), {QStringLiteral("Puuttuu")}); }), errItemNotFound);
}
