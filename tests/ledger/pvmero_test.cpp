/*
 * Checks the warning for dates far from today, its settings file and the dialog that edits it.
 * TarkistaPvmEro accepts a date within the limit without asking and otherwise returns the user's
 * answer; the limit and the on/off switch come from pvmero::asetukset, separately for "lasku" and
 * "suoritus". The clock is fixed before each test, so day counts can be worked out from tanaan.
 */
#include "support/testenv.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "ledger/frmpvmero.h"
#include "ledger/pvmero.h"
#include "platform/vb/datetime.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QDate tanaan(2024, 3, 15);

// Gives the date as text without leading zeros: 30 gives 14.4.2024 and -10 gives 5.3.2024.
QString paivanPaasta(int paivia)
{
    return tanaan.addDays(paivia).toString(QStringLiteral("d.M.yyyy"));
}

class PvmEroTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        vb::setClock([] { return QDateTime(tanaan, QTime(12, 0)); });
    }

    void aseta(const QString& avain, const QString& arvo) { se_IniKirjoita(pvmero::polku(), QString(), avain, arvo); }

    // Whether the check asked; the question is left to its default answer, No.
    bool kysyi(const QString& pvm, const QString& laji)
    {
        // Comparing the message count before and after tells whether this call asked. As the
        // default answer is No, accepted must be the opposite of asked, and the global flag must
        // agree.
        const qsizetype ennen = prompts.messages.size();
        const bool hyvaksytty = TarkistaPvmEro(pvm, laji);
        const bool kysyttiin = prompts.messages.size() > ennen;
        EXPECT_EQ(hyvaksytty, !kysyttiin) << pvm.toStdString();
        EXPECT_EQ(gPvmEroKysytty, kysyttiin);
        return kysyttiin;
    }
};

// No settings are written here, so both kinds use the default limit of 30, which is itself still
// accepted.
TEST_F(PvmEroTesti, ThirtyDaysPassAndThirtyOneAskInBothDirections)
{
    for (const char* laji : {"lasku", "suoritus"}) {
        EXPECT_FALSE(kysyi(paivanPaasta(30), QLatin1String(laji)));
        EXPECT_FALSE(kysyi(paivanPaasta(-30), QLatin1String(laji)));
        EXPECT_TRUE(kysyi(paivanPaasta(31), QLatin1String(laji)));
        EXPECT_TRUE(kysyi(paivanPaasta(-31), QLatin1String(laji)));
    }
    const ui::Message& kysymys = prompts.messages.last();
    EXPECT_EQ(kysymys.text,
              QStringLiteral("Päivämäärä ei ole 30 päivän sisällä kuluvasta päivästä. Hyväksytäänkö silti?"));
    EXPECT_EQ(kysymys.title, QStringLiteral("Tarkista päivämäärä"));
    EXPECT_EQ(kysymys.defaultButton(), 2);
    // A Yes accepts a date that is far outside the limit.
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(TarkistaPvmEro(paivanPaasta(100), QStringLiteral("suoritus")));
}

TEST_F(PvmEroTesti, SwitchesAreIndependentAndLimitsReadWithoutSign)
{
    aseta(QStringLiteral("chkLaskunPvm"), QStringLiteral("0"));
    // The sign is dropped, so -10 means ten days either way: 10 passes and 11 asks.
    aseta(QStringLiteral("txtSuoritusPvmEro"), QStringLiteral("-10"));
    EXPECT_FALSE(kysyi(paivanPaasta(5000), QStringLiteral("lasku")));
    EXPECT_FALSE(kysyi(paivanPaasta(-10), QStringLiteral("suoritus")));
    EXPECT_TRUE(kysyi(paivanPaasta(11), QStringLiteral("suoritus")));
    // The first 22 characters end just after the limit, enough to see that the question names 10
    // and not the default.
    EXPECT_EQ(prompts.messages.last().text.left(22), QStringLiteral("Päivämäärä ei ole 10 p"));

    aseta(QStringLiteral("txtSuoritusPvmEro"), QStringLiteral("99999"));
    // Larger limits are cut to 32767 when read.
    EXPECT_EQ(pvmero::asetukset(QStringLiteral("suoritus")).paivia, 32767);
}

TEST_F(PvmEroTesti, DialogStoresEmptyBoxAsTwentyAndReadsItsFileBack)
{
    {
        // The block ends the first dialog before a second one is opened on the stored file.
        frmPvmEro ikkuna;
        EXPECT_TRUE(ikkuna.findChild<QCheckBox*>(QStringLiteral("chkLaskunPvm"))->isChecked());
        EXPECT_EQ(ikkuna.findChild<QLineEdit*>(QStringLiteral("txtSuoritusPvmEro"))->text(), QStringLiteral("30"));
        ikkuna.findChild<QCheckBox*>(QStringLiteral("chkSuoritusPvm"))->setChecked(false);
        // An emptied box is stored as 20, which differs from the 30 shown when no setting exists.
        ikkuna.findChild<QLineEdit*>(QStringLiteral("txtLaskunPvmEro"))->clear();
        ikkuna.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(fe_LueAsetus(pvmero::polku(), QString(), QStringLiteral("txtLaskunPvmEro")), QStringLiteral("20"));
    EXPECT_FALSE(pvmero::asetukset(QStringLiteral("suoritus")).paalla);
    EXPECT_EQ(pvmero::asetukset(QStringLiteral("lasku")).paivia, 20);

    frmPvmEro uudelleen;
    EXPECT_FALSE(uudelleen.findChild<QCheckBox*>(QStringLiteral("chkSuoritusPvm"))->isChecked());
    EXPECT_EQ(uudelleen.findChild<QLineEdit*>(QStringLiteral("txtLaskunPvmEro"))->text(), QStringLiteral("20"));
    uudelleen.findChild<QCheckBox*>(QStringLiteral("chkLaskunPvm"))->setChecked(false);
    // Cancelling must leave the file alone, so the unticked box has no effect on the setting read
    // next.
    uudelleen.findChild<QPushButton*>(QStringLiteral("cmdPeruuta"))->click();
    EXPECT_TRUE(pvmero::asetukset(QStringLiteral("lasku")).paalla);
}

}  // namespace
