/*
 * Starts the program straight on a path below gJuurenPolku and checks where the user lands.
 * Pikakaynnistys is given the company's folder with a trailing separator or a file inside it, and
 * settle() runs before the globals, the windows and the files on disk are looked at. Success means
 * a frame and one visit stamp; a ledger choice left unanswered means the company list and no
 * stamp.
 */
#include "yritys_fixture.h"

#include "shell/aloitus.h"

namespace {

class Pikakaynnistys_ : public YritysTesti {
protected:
    void SetUp() override
    {
        YritysTesti::SetUp();
        gTutkiVarattu = true;
        company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    }
};

}  // namespace

TEST_F(Pikakaynnistys_, EntersTheNamedCompanyWithoutABusyMarker)
{
    ledger(QStringLiteral("beta"));

    Pikakaynnistys(gJuurenPolku + QStringLiteral("beta\\"));
    settle();

    EXPECT_EQ(gYrityksenHakemisto, companyPath(QStringLiteral("beta")));
    EXPECT_EQ(gYrityksenNimi, QStringLiteral("Beta Oy"));
    EXPECT_TRUE(gYritysAvattu);
    // No marker although SetUp turned gTutkiVarattu on: a company entered from the list with the
    // same setting does get one.
    EXPECT_FALSE(marker(QStringLiteral("beta")));
    ASSERT_EQ(stamps(QStringLiteral("beta")).size(), 1);
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("beta/sqlkysely6.oma"))));
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("beta/tulpvm.oma"))));
    ASSERT_NE(frmMDI::ladattu(), nullptr);
    EXPECT_TRUE(frmMDI::ladattu()->isVisible());
    EXPECT_EQ(frmYritykset::ladattu(), nullptr);

    Lopeta();
    settle();
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    EXPECT_TRUE(stamps(QStringLiteral("beta"))[0].paattynyt);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Pikakaynnistys_, AFileInsideTheFolderNamesItTooAndAMissingLedgerIsCreated)
{
    Pikakaynnistys(gJuurenPolku + QStringLiteral("beta/jotain.txt"));
    settle();
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("beta/beta.kvo"))));
    EXPECT_NE(frmMDI::ladattu(), nullptr);
}

TEST_F(Pikakaynnistys_, CancelledLedgerChoiceEndsInTheCompanyList)
{
    // Two ledgers, neither named beta.kvo, force a choice. No answer is scripted, so it counts as
    // cancelled.
    writeBytes(rootPath(QStringLiteral("beta/yksi.kvo")), "");
    writeBytes(rootPath(QStringLiteral("beta/kaksi.kvo")), "");

    Pikakaynnistys(gJuurenPolku + QStringLiteral("beta\\"));
    settle();

    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_TRUE(frmYritykset::ladattu()->isVisible());
    EXPECT_TRUE(stamps(QStringLiteral("beta")).isEmpty());
}
