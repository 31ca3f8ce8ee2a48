/*
 * Checks the Finnish texts of errors, both those raised by number and the one the database engine
 * gives when it opens a file of another format.
 */
#include "platform/jet/database.h"
#include "platform/vb/error.h"
#include "support/testenv.h"

namespace {

class ErrorTexts : public TestEnv {};

TEST_F(ErrorTexts, RunTimeAndEngineFailuresReadInFinnish)
{
    const struct {
        int number;
        QString text;
    } runTime[] = {
        {53, QStringLiteral("Tiedostoa ei löydy")},
        {62, QStringLiteral("Luku jatkui tiedoston lopun yli")},
        {3021, QStringLiteral("Ei nykyistä tietuetta.")},
        {99999, QStringLiteral("Sovelluksen tai objektin määrittämä virhe")},
    };
    // 99999 has no text of its own and falls back to the general application-defined message.
    for (const auto& c : runTime) {
        expectVbError(
            c.number, [&] { vb::raise(c.number); }, "raise");
        EXPECT_EQ(vb::errorText(c.number), c.text) << c.number;
    }

    const QString notADatabase = rootPath(QStringLiteral("kirjanpito.mdb"));
    // The file has content, since the case is an unrecognized format and not a missing file.
    writeBytes(notADatabase, QByteArray(4096, 'x'));
    try {
        jet::Database::open(notADatabase);
        ADD_FAILURE() << "a file that is no database opened";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3343);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Tunnistamaton tietokantamuoto '")))
            << e.description().toStdString();
    }
}

}  // namespace
