/*
 * Compares the table of Finnish country names with independent sources: the iso-codes package, its
 * Finnish translations and the IBAN registry. Two helpers read the package's files into hash
 * tables and return an empty one if a file cannot be opened, so that the comparison is skipped
 * instead of failing. Fixed examples cover the lookup itself, and a recording launcher shows which
 * page would be opened.
 */
#include "common/maakoodit.h"

#include "pankkitilit_fixture.h"
#include "platform/os/process.h"
#include "support/testenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

class Maakoodit : public TestEnv {};

const QString kIsoCodes = QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json");

// The ISO 3166-1 codes with their English names, from the iso-codes package.
QHash<QString, QString> isoCountries()
{
    // A key that is missing from the JSON gives an empty array here, so a file of another form
    // also ends in an empty result.
    QHash<QString, QString> countries;
    QFile f(kIsoCodes);
    if (!f.open(QIODevice::ReadOnly)) return countries;
    const QJsonArray list = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("3166-1")).toArray();
    for (const QJsonValue& entry : list)
        countries.insert(entry[QStringLiteral("alpha_2")].toString(), entry[QStringLiteral("name")].toString());
    return countries;
}

// The Finnish translations of iso-codes (a gettext catalogue): English name -> Finnish name.
QHash<QString, QString> finnishCountryNames()
{
    QHash<QString, QString> names;
    QFile f(QStringLiteral("/usr/share/locale/fi/LC_MESSAGES/iso_3166-1.mo"));
    if (!f.open(QIODevice::ReadOnly)) return names;
    const QByteArray mo = f.readAll();
    // Reads 32 bits at a byte offset without checking the bounds, so callers have to know that the
    // file is long enough.
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint32>(mo.constData() + at); };
    // The size is tested first: the header words used here end at byte 20, and a shorter file
    // would be read past its end. The number is the mark of a gettext catalogue in little-endian
    // order.
    if (mo.size() < 20 || word(0) != 0x950412deu) return names;
    const quint32 count = word(8), originals = word(12), translations = word(16);
    // A table entry takes 8 bytes, the length of the text and then its offset in the file. Entry 2
    // thus has its length at table + 16 and its offset at table + 20.
    const auto text = [&](quint32 table, quint32 i) {
        return QString::fromUtf8(mo.mid(word(table + 8 * i + 4), word(table + 8 * i)));
    };
    for (quint32 i = 0; i < count; ++i) names.insert(text(originals, i), text(translations, i));
    return names;
}

}  // namespace

TEST_F(Maakoodit, LookupGivesTheFinnishNameOfTheFirstTwoCharacters)
{
    // The code is trimmed, put in upper case and cut to two characters, so a whole IBAN works as
    // well. An unknown code comes back with a note instead of an empty text.
    struct Case {
        const char *code, *name;
    } cases[] = {
        {"fi", "Suomi"},
        {" se ", "Ruotsi"},
        {"FI2112345600000785", "Suomi"},
        {"DE89370400440532013000", "Saksa"},
        {"AX", "Ahvenanmaa"},
        {"EE", "Viro/Eesti"},
        {"US", "Yhdysvallat, USA"},
        {"kr", "Korean tasavalta / Etelä-Korea"},
        {"MK", "(2) entinen Jugoslavian tasavalta Makedonia"},
        {"VA", "Pyhä istuin (Vatikaanivaltio)"},
        {"BA", "Bosnia ja Hertsegovina"},  // without the row's trailing blank
        {"TT", "Trinidad ja Tobago"},
        // ISO codes, and the EU's codes for the same countries
        {"GR", "Kreikka"},
        {"EL", "Kreikka"},
        {"GB", "Yhdistynyt kuningaskunta"},
        {"uk", "Yhdistynyt kuningaskunta"},
        {"XX", "XX (tunnistamaton)"},
        {"f", "F (tunnistamaton)"},
        {"", " (tunnistamaton)"},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_ISOMaa(c.code), u8(c.name)) << c.code;
    // A second argument of "1" or a null text gives an empty result even for a known code.
    EXPECT_EQ(fe_ISOMaa("FI", QStringLiteral("1")), "");
    EXPECT_EQ(fe_ISOMaa("FI", QString()), "");
}

TEST_F(Maakoodit, TableHoldsIsoCodesInOrderWithTheirFinnishNames)
{
    const QHash<QString, QString> iso = isoCountries();
    const QHash<QString, QString> finnish = finnishCountryNames();
    if (iso.isEmpty() || finnish.isEmpty()) GTEST_SKIP() << "iso-codes with its Finnish names is not installed";
    const QStringList& rows = maakooditaulu();
    EXPECT_EQ(rows.size(), 197);
    // Rows whose usual Finnish name begins otherwise than the Finnish ISO name does.
    const QSet<QString> ownNames{"AF", "CV", "CZ", "MK", "SZ", "TR"};
    // Starts empty, which sorts before any code. The strict comparison in the loop rejects
    // duplicates as well as a wrong order.
    QString previous;
    for (const QString& row : rows) {
        const QString code = row.left(2);
        EXPECT_LT(previous, code);
        previous = code;
        // Stops the test at an unknown code, as the name comparison below would have nothing to
        // compare with.
        ASSERT_TRUE(iso.contains(code)) << row.toStdString();
        EXPECT_EQ(row.at(2), u' ') << row.toStdString();
        if (!ownNames.contains(code)) {
            const QString isoName = finnish.value(iso.value(code));
            // Only the first four characters of the name, which starts at position 3, are
            // compared, because a row may add another name: "Viro/Eesti" is compared as "Viro".
            EXPECT_EQ(row.mid(3, 4), isoName.left(4)) << row.toStdString() << " / " << isoName.toStdString();
        }
    }
}

TEST_F(Maakoodit, EveryIbanCountryIsNamedButTerritoriesWithoutARow)
{
    const QStringList countries = registryCountries();
    if (countries.isEmpty()) GTEST_SKIP() << "the IBAN registry of the shared corpus is not present";
    const QSet<QString> withoutRow{"FK", "FO", "GI", "GL", "PS", "VG", "XK"};
    for (const QString& country : countries) {
        // The lookup reports an unknown code only through the ending of its text, so that ending
        // is what is tested.
        const bool named = !fe_ISOMaa(country).endsWith(QStringLiteral("(tunnistamaton)"));
        // Works both ways: a country that loses its row fails, and so does a listed territory that
        // gets one.
        EXPECT_EQ(named, !withoutRow.contains(country)) << country.toStdString();
    }
}

TEST_F(Maakoodit, CodeListPageOpensInTheBrowser)
{
    os::RecordingLauncher launcher;
    se_AvaaMaakoodisivu();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened.first().scheme(), "https");
    EXPECT_EQ(launcher.opened.first().host(), "www.iso.org");
}
