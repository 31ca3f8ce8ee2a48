// The work mode of purchase invoices: the open items' menu entries whose windows lie above the
// ledger are connected when the company is entered.
#include "yritys_fixture.h"

#include "ledger/frmavoimet.h"
#include "shell/aloitus.h"
#include "support/modal.h"

#include <QDialog>

namespace {

// Enters a company with an existing ledger. The company and its ledger must be made before
// Pikakaynnistus opens them, and settle() comes last so that the window is there when the test
// looks for it.
class Ostolaskutila : public YritysTesti {
protected:
    void SetUp() override
    {
        YritysTesti::SetUp();
        company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
        ledger(QStringLiteral("beta"));
        Pikakaynnistys(gJuurenPolku + QStringLiteral("beta\\"));
        settle();
    }
};

}  // namespace

TEST_F(Ostolaskutila, TheJournalEntriesOfThePrintMenuOpenTheirDialogs)
{
    frmAvoimet* avoimet = frmAvoimet::ladattu();
    ASSERT_NE(avoimet, nullptr);
    // Some entries share a dialog, so the dialog's name alone does not tell which of them was
    // chosen.
    const QList<QPair<const char*, const char*>> kohdat{
        {"mnuLaskupaivakirja", "frmOstolaskupaivakirja"},      {"mnuLaskupaivakirjaTileittain", "frmOstolPvkKontta"},
        {"mnuLaskupaivakirjaKustp", "frmOstolPvkKontta"},      {"mnuKustpYhteenvetoOstorKp", "frmKustpYhteenveto"},
        {"mnuKustpYhteenvetoKirjanpKp", "frmKustpYhteenveto"}, {"mnuSuorituspaivakirja", "frmSuorituspaivakirja"},
        {"mnuSuorituspaivakirjaTileittain", "frmSuorPvkTileittain"}, {"mnuMyyjienKaikki", "frmMyyjatilastonJakso"},
        {"mnuMyyjienAvoimet", "frmMyyjatilastonJakso"},
    };
    for (const auto& [kohta, ikkuna] : kohdat) {
        QAction* valinta = avoimet->findChild<QAction*>(QString::fromLatin1(kohta));
        ASSERT_NE(valinta, nullptr) << kohta;
        EXPECT_TRUE(valinta->isEnabled()) << kohta;
        // Declared anew for each entry: an entry that opens nothing then leaves it empty instead
        // of passing with the name of the dialog before it.
        QString avautui;
        // Set before the trigger, since a modal dialog holds up trigger() until it is answered.
        modal::answer([&](QDialog& kysely) { avautui = kysely.objectName(); });
        valinta->trigger();
        EXPECT_EQ(avautui, QString::fromLatin1(ikkuna)) << kohta;
    }
}
