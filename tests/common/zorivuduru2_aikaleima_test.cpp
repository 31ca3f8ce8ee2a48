/*
 * Tests where the user-local folder lies, the worker-name file inside it and the question that
 * fills that file at start-up. The fixture writes the per-user settings and unloads the settings
 * window, so the next call has to load them again. The tests then call the path functions or the
 * question, and check the files left on disk and the prompts that were recorded. Answers are
 * queued before the call that asks, and the name and ask-again files sit in a ravarade folder
 * under the place the settings choose.
 */
#include "common/zorivuduru2.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "support/testenv.h"

#include <QDir>

namespace {

class Tyontekijakansio : public TestEnv {
protected:
    // The window holds loaded settings and the variable belongs to the whole process, so both are
    // dropped before the base class takes down its own part; otherwise the next test would start
    // with them.
    void TearDown() override
    {
        frmKayttajakohtainenLevyasema::pura();
        qunsetenv("KOEKANSIO");
        TestEnv::TearDown();
    }

    // The per-user settings as the settings window saved them; the window reads them at its next load.
    void asetukset(const QByteArray& rivit)
    {
        frmKayttajakohtainenLevyasema::pura();
        writeBytes(rootPath("ravarade.oma"), rivit);
    }

    // Both sides of a comparison go through this, so that separators do not count: cleanPath drops
    // doubled and trailing slashes.
    static QString siistitty(const QString& polku) { return QDir::cleanPath(os::nativePath(polku)); }

    QString nimitiedosto() const { return rootPath("ravarade/ttnimi.oma"); }
};

}  // namespace

TEST_F(Tyontekijakansio, UserLocalFolderFollowsThePerUserSettings)
{
    qputenv("KOEKANSIO", root.path().toUtf8());
    // Only oma is made here, so in the last two cases the ravarade folder below it has to come
    // from the called code.
    QDir(root.path()).mkpath("oma");
    const struct {
        const char* nimi;
        QByteArray asetukset;
        QString paikka;
    } tapaukset[] = {
        {"default", "", root.path()},
        {"drive letter", "optMuu = True\r\nlstLevyasema = E\r\n", root.path()},
        {"folder with a trailing separator",
         "optHakemistopolku = True\r\ncboHakemistopolku = " + rootPath("oma/").toUtf8() + "\r\n", rootPath("oma")},
        {"environment reference", "optHakemistopolku = True\r\ncboHakemistopolku = %KOEKANSIO%\\oma\\\r\n",
         rootPath("oma")},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        asetukset(t.asetukset);
        const QString paikka = fe_LokaaliLevyasema();
        // Looked at before siistitty, which would hide a trailing separator.
        EXPECT_FALSE(paikka.endsWith('/') || paikka.endsWith('\\'));
        EXPECT_EQ(siistitty(paikka), siistitty(t.paikka));
        const QString kansio = fe_AikaleimaTyontekijakansio();
        EXPECT_EQ(siistitty(kansio), siistitty(t.paikka + "/ravarade"));
        EXPECT_TRUE(os::isFolder(os::nativePath(kansio)));
        EXPECT_EQ(siistitty(fe_AikaleimaTyontekijanKysymistiedosto()), siistitty(t.paikka + "/ravarade/ttkysymi.oma"));
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tyontekijakansio, SystemFolderIsShownOnlyForTheDefaultChoice)
{
    fe_LokaaliLevyasema(QStringLiteral("valikosta"));
    ASSERT_EQ(prompts.messages.size(), 1);
    // Said without a system's name: the folder the user-local place comes from.
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Kotihakemisto = ") + QDir::toNativeSeparators(os::homeFolder()));

    // With a drive chosen the same call shows nothing, so the count stays at the one message from
    // before.
    asetukset("optMuu = True\r\nlstLevyasema = E\r\n");
    fe_LokaaliLevyasema(QStringLiteral("valikosta"));
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(Tyontekijakansio, FirstStartWritesTheNoNameMarkWithoutAQuestion)
{
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_EQ(readBytes(nimitiedosto()), "xx\r\n");
    EXPECT_TRUE(prompts.inputPrompts.isEmpty());

    // Without the ask-again choice later starts ask nothing either.
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_TRUE(prompts.inputPrompts.isEmpty());
}

TEST_F(Tyontekijakansio, AskAgainTakesTheTypedNameOrAConfirmedEmptyOne)
{
    // A nullopt input is a cancelled box. In the second case the empty input brings the
    // confirmation, vbNo brings the name question back, and "Liisa" is stored: two inputs and one
    // answer.
    const struct {
        const char* nimi;
        QList<std::optional<QString>> syotteet;
        QList<int> vastaukset;  // to "Haluatko työntekijän nimen tyhjäksi?"
        QByteArray tallennettu;
    } tapaukset[] = {
        {"typed", {QString("Pekka")}, {}, "Pekka\r\n"},
        {"emptied on second thought", {QString(""), QString("Liisa")}, {ui::vbNo}, "Liisa\r\n"},
        {"cancelled and confirmed empty", {std::nullopt}, {ui::vbYes}, "\r\n"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Each case starts from a stored name and the ask-again line; without that line the call
        // would ask nothing, as the test above shows.
        se_KirjoitaTiedosto(fe_AikaleimaTyontekijanNimitiedosto(), "Maija");
        se_KirjoitaTiedosto(fe_AikaleimaTyontekijanKysymistiedosto(), "chkKysyAinaUudelleen = 1");
        prompts.inputPrompts.clear();
        prompts.messages.clear();
        for (const auto& syote : t.syotteet) prompts.answerInput(syote);
        for (int vastaus : t.vastaukset) prompts.answer(vastaus);

        se_AikaleimaKysyTyontekijamaaritys();

        EXPECT_EQ(readBytes(nimitiedosto()), t.tallennettu);
        EXPECT_EQ(prompts.inputPrompts.size(), t.syotteet.size());
        EXPECT_EQ(prompts.messages.size(), t.vastaukset.size());
        for (const ui::Message& kysymys : prompts.messages) {
            EXPECT_EQ(kysymys.text, "Haluatko työntekijän nimen tyhjäksi?");
            EXPECT_EQ(kysymys.defaultButton(), 2);
        }
    }
    // The lists are cleared at the start of each round, so this is the prompt of the last case.
    EXPECT_TRUE(prompts.inputPrompts.first().startsWith("Mitä käytetään tämän koneen työntekijän nimenä"));
    EXPECT_TRUE(prompts.allAnswered());
}

TEST_F(Tyontekijakansio, AMissingUserLocalFolderIsReportedWithItsAdvice)
{
    expectProblemReports();
    // The parent folder is missing too, not just the last one.
    asetukset("optHakemistopolku = True\r\ncboHakemistopolku = " + rootPath("puuttuu/syva").toUtf8() + "\r\n");
    se_AikaleimaKysyTyontekijamaaritys();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].step.contains("ei ehkä ole tai voitu luoda. Tarkista!"));
    EXPECT_TRUE(prompts.problems[0].step.endsWith("valinnalla 'määritä / käyttäjäkohtainen levyasema'"));
    EXPECT_TRUE(prompts.problems[0].message.contains("tsto="));
}
