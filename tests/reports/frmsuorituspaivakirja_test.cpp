// The payment journals as the user runs them from the menu: their dialogs, the values the payment
// journal's dialog keeps for the next time, and the journal window.
#include "paivakirjat_fixture.h"

#include "common/frmruudullepvk.h"
#include "reports/frmsuorituspaivakirja.h"
#include "reports/frmsuorpvktileittain.h"
#include "support/focus.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace {

// Names are looked up without a check, so a misspelt one dereferences a null pointer and ends the
// run instead of failing one expectation.
void kirjoita(QWidget& ikkuna, const char* kentta, const QString& teksti)
{
    ikkuna.findChild<QLineEdit*>(QString::fromUtf8(kentta))->setText(teksti);
}

void paina(QWidget& ikkuna, const char* nappi)
{
    ikkuna.findChild<QAbstractButton*>(QString::fromUtf8(nappi))->click();
}

// Prepares one invoice of 124, dated 1 February 2024 and paid in full on the 20th from account
// 1910 with voucher 40. Its postings put the cost on 4000 and the debt on 2871, the account that
// the payment later clears.
class SuoritusAjo : public PaivakirjaTesti {
protected:
    void SetUp() override
    {
        PaivakirjaTesti::SetUp();
        lasku(QStringLiteral("1"), QDate(2024, 2, 1),
              {{QStringLiteral("Summa"), 124.0},
               {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2024, 2, 20), QTime())},
               {QStringLiteral("Suoritus"), 124.0},
               {QStringLiteral("Maksutili"), QStringLiteral("1910")},
               {QStringLiteral("Suorituksen tositenumero"), QStringLiteral("40")}});
        viennit(QStringLiteral("1"),
                {{QStringLiteral("4000"), QStringLiteral("****"), 124, {}, {}, QStringLiteral("ostot")},
                 {QStringLiteral("****"), QStringLiteral("2871"), 124}});
    }

    // Answers the dialog with February and the journal window with "P&oistu".
    template <class Kysely>
    void helmikuu(const std::function<void(Kysely&)>& lisaksi = {})
    {
        // The handler runs after helmikuu has returned, so lisaksi is captured by copy; a
        // reference would dangle. The journal window's handler is registered before OK is clicked,
        // because that click leads on to the journal.
        modal::answer<Kysely>([=, this](Kysely& kysely) {
            kirjoita(kysely, "txtAlku", QStringLiteral("1.2.2024"));
            kirjoita(kysely, "txtLoppu", QStringLiteral("290224"));
            if (lisaksi) lisaksi(kysely);
            modal::answer<frmRuudullePvk>([this](frmRuudullePvk& ikkuna) {
                riveja = ikkuna.grdRuudulle()->model()->rowCount();
                paina(ikkuna, "cmdPoistu");
            });
            paina(kysely, "cmdOK");
        });
    }

    QString suoritus() const { return gYrityksenHakemisto + QStringLiteral("suoritus.qnp"); }

    // Starts at -1 so that a journal window that never opened cannot be taken for one with zero
    // rows.
    int riveja = -1;
};

TEST_F(SuoritusAjo, TheDialogBringsBackWhatWasGivenAtTheNextRun)
{
    frmSuorituspaivakirja* kysely = frmSuorituspaivakirja::lataa();
    EXPECT_EQ(kysely->windowTitle(), QStringLiteral("Suorituspäiväkirja"));
    EXPECT_EQ(kysely->txtTiedosto()->text(), suoritus());
    EXPECT_TRUE(kysely->findChild<QRadioButton*>(QStringLiteral("optSeliteMyyjaTavara"))->isChecked());
    QStringList otsikot;
    for (const char* nimi : {"lblAlku", "lblAlkuEsim", "lblLoppu", "lblLoppuEsim", "lblTositelaji", "lblTiedosto"})
        otsikot << kysely->findChild<QLabel*>(QString::fromUtf8(nimi))->text();
    EXPECT_EQ(otsikot,
              (QStringList{"&Alkaen päivästä", "esim. 1.2.2023", "pää&ttyen päivään", "esim. 28.2.2023", "tositelaji",
                           "tiedoston nimi"}));
    // Three tab steps from the first field pass through four fields, in the order in which the
    // user fills them in.
    EXPECT_EQ(focus::tabWalk(kysely, 3), (QStringList{"txtAlku", "txtLoppu", "txtTositelaji", "txtTiedosto"}));
    kysely->hide();

    helmikuu<frmSuorituspaivakirja>([](frmSuorituspaivakirja& d) {
        kirjoita(d, "txtTositelaji", QStringLiteral("SU"));
        paina(d, "optOstovelkaSeliteSellaisenaan");
    });
    Suorituspaivakirja();
    EXPECT_EQ(riveja, 1);
    // The payment becomes a single row with 2871 and 1910 side by side. It keeps its own voucher
    // 40 and date 20.2.2024, while SU comes from the dialog.
    EXPECT_EQ(readAsPeer(suoritus(), suorituspaivakirjanTaulu).rows,
              QStringList{QStringLiteral("40|20.2.2024|SU|<null>|L1||1|2871|1910|124|<null>")});

    // Unloading the dialog discards its widgets, so the values read from the new one must have
    // been stored. The end date was typed as 290224 and comes back as 29.2.2024.
    frmSuorituspaivakirja::pura();
    const SuorituspaivakirjanValinnat valinnat = frmSuorituspaivakirja::lataa()->valinnat();
    EXPECT_EQ(valinnat.alku, QStringLiteral("1.2.2024"));
    EXPECT_EQ(valinnat.loppu, QStringLiteral("29.2.2024"));
    EXPECT_EQ(valinnat.tositelaji, QStringLiteral("SU"));
    EXPECT_EQ(valinnat.selite, SuorituksenSelite::Ostovelkarivilta);
}

TEST_F(SuoritusAjo, ByAccountTheDialogGivesTheVoucherNumber)
{
    helmikuu<frmSuorPvkTileittain>([](frmSuorPvkTileittain& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Suorituspäiväkirja tileittäin yhteensä"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblTositenumero"))->text(), QStringLiteral("tositenumero"));
        kirjoita(d, "txtTositenumero", QStringLiteral("501"));
    });
    SuorituspaivakirjaTileittain();
    EXPECT_EQ(riveja, 2);
    // The totals are split into one row per account, with **** on the opposite side: 2871 in the
    // first and 1910 in the second, 124 each. Both carry voucher 501 from the dialog and the
    // period's last day, not the payment's own 40 and 20.2.2024.
    const QString rivi = QStringLiteral("501|29.2.2024|<null>|<null>|<null>|<null>|<null>|%1|%2|124|<null>");
    EXPECT_EQ(readAsPeer(suoritus(), suorituspaivakirjanTaulu).rows,
              (QStringList{rivi.arg("2871", "****"), rivi.arg("****", "1910")}));
}

}  // namespace
