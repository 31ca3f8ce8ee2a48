/*
 * Tests how a payment method value is brought to one of its accepted forms, first value by value
 * and then over the tables Asiakkaat and Maksajat. Values that can be recognised are converted
 * without a question; others open a frmMaksutapakysymys window, which answerQuestions() fills in
 * from a prepared list while noting what the window showed. The answers must be set up before the
 * call that opens the windows. The last test covers a table or a database that is missing.
 */
#include "support/captions.h"
#include "support/modal.h"
#include "support/testenv.h"

#include "dormant/finvoiceyhteiset.h"
#include "dormant/frmmaksutapakysymys.h"
#include "platform/jet/database.h"

#include <QLabel>
#include <QLineEdit>

using namespace dormant;

namespace {

// asked grows over the whole test, so a test with several rounds has to clear it between them.
class Maksutapa : public TestEnv {
protected:
    // Answers every question window in turn with the next answer, keeping the value each showed.
    void answerQuestions(QStringList answers)
    {
        // Ends the chain when the answers run out; a window beyond the expected number gets no
        // answer from here.
        if (answers.isEmpty()) return;
        modal::answerWhenShown<frmMaksutapakysymys>([this, answers](frmMaksutapakysymys& window) mutable {
            asked << window.findChild<QLabel*>(QStringLiteral("lblArvo"))->text();
            // The look of the window is checked and saved for the first question alone, as the
            // later ones differ just in the value shown.
            if (asked.size() == 1) {
                expectCaptionsShownWhole(&window);
                window.grab().save(rootPath(QStringLiteral("maksutapakysymys.png")));
            }
            window.findChild<QLineEdit*>(QStringLiteral("txtVastaus"))->setText(answers.takeFirst());
            // The next answer is made ready before accept() closes this window, since the code
            // under test may open its next question as soon as the window is gone.
            answerQuestions(answers);
            window.accept();
        });
    }
    QStringList asked;
};

// No answer is prepared, so none of these values may open a window. Blanks around the value and
// its case do not matter, "elasku" gains its hyphen, and a value of blanks alone becomes empty.
TEST_F(Maksutapa, ValuesThatCanBeToldNeedNoQuestion)
{
    const struct {
        const char* arvo;
        const char* tulos;
    } tapaukset[] = {
        {" E-Lasku ", "e-lasku"}, {"elasku", "e-lasku"}, {"ELASKU", "e-lasku"},
        {"Suoramaksu", "suoramaksu"}, {"  ", ""}, {"", ""},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(finv_MuunnaElaskuSuoramaksuKentanTiedoksi(QString::fromUtf8(t.arvo)), QString::fromUtf8(t.tulos))
            << t.arvo;
}

TEST_F(Maksutapa, OtherValuesAreAskedAndTheAnswerTakenAsItIs)
{
    // "Paperilasku" is not one of the recognised values, yet it comes back unchanged and is not
    // asked about again. An empty answer is accepted as well.
    answerQuestions({QStringLiteral("e-lasku"), QStringLiteral("Paperilasku"), QStringLiteral("")});
    EXPECT_EQ(finv_MuunnaElaskuSuoramaksuKentanTiedoksi(QStringLiteral("e lasku")), QStringLiteral("e-lasku"));
    EXPECT_EQ(finv_MuunnaElaskuSuoramaksuKentanTiedoksi(QStringLiteral(" paperi")), QStringLiteral("Paperilasku"));
    EXPECT_EQ(finv_MuunnaElaskuSuoramaksuKentanTiedoksi(QStringLiteral("E")), QString());
    // The window shows the value as it was typed, not as it was worked on.
    EXPECT_EQ(asked, (QStringList{"e lasku", " paperi", "E"}));
}

// The same check for both tables, through a pointer to the function that belongs to each. The two
// databases are built alike.
TEST_F(Maksutapa, ATableOfCustomersOrPayersChangesOnlyItsInvalidRows)
{
    const struct {
        const char* taulu;
        void (*tarkista)(const QString&);
    } rekisterit[] = {
        {"Asiakkaat", finv_TarkistaElaskuSuoramaksuKenttaQJ},
        {"Maksajat", finv_TarkistaElaskuSuoramaksuKenttaQE},
    };
    // A QMap is ordered by its key, so values() gives the three values in the order of the IDs 7,
    // 40 and 93, which is the order the questions are expected in.
    const QMap<int, QString> invalid{{7, QStringLiteral("paperi")}, {40, QStringLiteral("e lasku")}, {93, QStringLiteral("x")}};
    for (const auto& rekisteri : rekisterit) {
        const QString table = QString::fromLatin1(rekisteri.taulu);
        const QString path = rootPath(table + QStringLiteral(".db"));
        {
            // The block closes the database before the function under test opens the same file.
            jet::Database db = jet::Database::create(path, {.finnishCollation = false});
            db.execute(QStringLiteral("CREATE TABLE %1 (ID LONG, eLaskuVaiSuoramaksu TEXT(20))").arg(table));
            for (int id = 1; id <= 100; ++id) {
                // Rows outside the map get a valid value by ID: 3 gets "e-lasku", 4 "suoramaksu",
                // 2 an empty text and 5 a NULL. Neither of the last two may lead to a question or
                // a change.
                const QVariant method = invalid.value(id, id % 3 == 0 ? QStringLiteral("e-lasku")
                                                          : id % 3 == 1 ? QStringLiteral("suoramaksu")
                                                          : id % 2 == 0 ? QString("") : QString());
                db.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table), {id, method});
            }
        }
        const QStringList before = databaseRows(path, QStringLiteral("SELECT * FROM ") + table);
        asked.clear();
        answerQuestions({QStringLiteral("suoramaksu"), QStringLiteral("?"), QStringLiteral("e-lasku")});
        rekisteri.tarkista(path);
        EXPECT_EQ(asked, QStringList(invalid.values())) << rekisteri.taulu;
        const QStringList after = databaseRows(path, QStringLiteral("SELECT * FROM ") + table);
        // Rows are compared by position, so a changed order would show up as changes too. The
        // answer "?" is stored as given.
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) changed << after[i];
        EXPECT_EQ(changed, (QStringList{"7|suoramaksu", "40|?", "93|e-lasku"})) << rekisteri.taulu;
    }
}

// An empty table is left in silence. A missing table and a missing database file each give one
// report that names the function called, and neither error reaches the caller.
TEST_F(Maksutapa, AMissingTableIsReportedAndAnEmptyOneLeftAlone)
{
    const QString path = rootPath(QStringLiteral("tyhja.db"));
    jet::Database::create(path).execute(QStringLiteral("CREATE TABLE Maksajat (ID LONG, eLaskuVaiSuoramaksu TEXT(20))"));
    finv_TarkistaElaskuSuoramaksuKenttaQE(path);
    EXPECT_TRUE(prompts.problems.isEmpty());

    expectProblemReports();
    finv_TarkistaElaskuSuoramaksuKenttaQJ(path);
    finv_TarkistaElaskuSuoramaksuKenttaQE(rootPath(QStringLiteral("puuttuu.db")));
    ASSERT_EQ(prompts.problems.size(), 2);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("finv_TarkistaElaskuSuoramaksuKenttaQJ")));
    EXPECT_TRUE(prompts.problems[1].message.contains(QStringLiteral("finv_TarkistaElaskuSuoramaksuKenttaQE")));
}

}  // namespace
