#include "ledger/ledger_fixture.h"

#include "ledger/frmperuutamaksu.h"
#include "ledger/frmperuutamaksuera.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

class PeruutusIkkunat : public KirjanpitoTesti {
protected:
    // Invoice "1" paid in batch 1 on 5.1. and again in batch 2 on 6.1.; invoice "2" paid in batch 2.
    void kaksiEraa()
    {
        const auto paiva = [](int d) { return QDateTime(QDate(2024, 1, d), QTime()); };
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("1")},
               {QStringLiteral("Tila"), QStringLiteral("4")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("A")},
               {QStringLiteral("Monesko suoritus"), QStringLiteral("1")},
               {QStringLiteral("Maksueränumero"), QStringLiteral("1")},
               {QStringLiteral("Suorituspäivä"), paiva(5)},
               {QStringLiteral("Summa"), 100.0},
               {QStringLiteral("Avoinna"), 60.0},
               {QStringLiteral("Suoritus"), 40.0}});
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("1")},
               {QStringLiteral("Tila"), QStringLiteral("3")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("A")},
               {QStringLiteral("Monesko suoritus"), QStringLiteral("2")},
               {QStringLiteral("Maksueränumero"), QStringLiteral("2")},
               {QStringLiteral("Suorituspäivä"), paiva(6)},
               {QStringLiteral("Summa"), 100.0},
               {QStringLiteral("Avoinna"), 0.0},
               {QStringLiteral("Suoritus"), 60.0}});
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("2")},
               {QStringLiteral("Tila"), QStringLiteral("3")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("B")},
               {QStringLiteral("Monesko suoritus"), QStringLiteral("1")},
               {QStringLiteral("Maksueränumero"), QStringLiteral("2")},
               {QStringLiteral("Suorituspäivä"), paiva(6)},
               {QStringLiteral("Summa"), 20.0},
               {QStringLiteral("Avoinna"), 0.0},
               {QStringLiteral("Suoritus"), 20.0}});
    }

    QStringList kirjanpito()
    {
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Reskontratunniste, Tila, Avoinna FROM Ostolaskut "
                                           "ORDER BY Val(Reskontratunniste)"));
    }
};

}  // namespace

TEST_F(PeruutusIkkunat, TheSinglePaymentDialogListsTheLatestPaymentsAndTakesTheChosenOneBack)
{
    kaksiEraa();
    frmPeruutaMaksu dialogi;
    EXPECT_EQ(dialogi.windowTitle(), QStringLiteral("Maksun palauttaminen avoimeksi"));
    EXPECT_TRUE(dialogi.findChild<QLabel*>(QStringLiteral("Label1"))
                    ->text()
                    .startsWith(QStringLiteral("Tällä toiminnolla voit palauttaa avoimeksi haluamasi maksun.")));
    const QAbstractItemModel* malli = dialogi.grd()->model();
    ASSERT_EQ(malli->rowCount(), 2) << "no history rows";
    EXPECT_EQ(malli->columnCount(), 7);
    EXPECT_EQ(malli->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Myyjän nimi"));
    auto* cmdOK = dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    EXPECT_EQ(cmdOK->text(), QStringLiteral("Palauta maksu avoim&eksi"));
    EXPECT_TRUE(cmdOK->isDefault());
    EXPECT_EQ(dialogi.findChild<QPushButton*>(QStringLiteral("cmdPoistu"))->text(), QStringLiteral("&Poistu"));

    const int b = malli->index(0, 1).data().toString() == QLatin1String("B") ? 0 : 1;
    dialogi.grd()->setCurrentIndex(malli->index(b, 2));
    cmdOK->click();
    EXPECT_EQ(dialogi.result(), QDialog::Accepted);
    EXPECT_EQ(kirjanpito(), (QStringList{"1|4|60", "2|3|0", "3|1|20"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Money with two decimals, a credit note's too, and every title whole in the dialog as it opens.
TEST_F(PeruutusIkkunat, TheSinglePaymentDialogShowsMoneyWithTwoDecimalsAndItsTitlesWhole)
{
    const auto paiva = [](int d) { return QDateTime(QDate(2024, 1, d), QTime()); };
    for (const auto& [suoritus, d] : {std::pair{114.0, 3}, std::pair{25.5, 4}, std::pair{-24.6, 5}})
        lasku({{QStringLiteral("Tila"), QStringLiteral("3")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä")},
               {QStringLiteral("Monesko suoritus"), QStringLiteral("1")},
               {QStringLiteral("Suorituspäivä"), paiva(d)},
               {QStringLiteral("Summa"), suoritus},
               {QStringLiteral("Avoinna"), 0.0},
               {QStringLiteral("Suoritus"), suoritus}});
    frmPeruutaMaksu dialogi;
    dialogi.show();
    const QAbstractItemModel* malli = dialogi.grd()->model();
    QStringList suoritukset;
    for (int rivi = 0; rivi < malli->rowCount(); ++rivi) suoritukset << malli->index(rivi, 6).data().toString();
    EXPECT_EQ(suoritukset, (QStringList{"-24,60", "25,50", "114,00"}));
    const QHeaderView* otsikot = dialogi.grd()->horizontalHeader();
    for (int sarake = 0; sarake < malli->columnCount(); ++sarake)
        EXPECT_GE(otsikot->sectionSize(sarake), otsikot->sectionSizeHint(sarake)) << sarake;
    EXPECT_LE(otsikot->length(), dialogi.grd()->viewport()->width());
}

TEST_F(PeruutusIkkunat, TheBatchDialogOffersOnlyBatchesNotPaidAgainAndTakesOneBackWhole)
{
    kaksiEraa();
    frmPeruutaMaksuera dialogi;
    EXPECT_EQ(dialogi.windowTitle(), QStringLiteral("Maksuerän palauttaminen avoimeksi"));
    EXPECT_TRUE(dialogi.findChild<QLabel*>(QStringLiteral("Label1"))
                    ->text()
                    .endsWith(QStringLiteral("joka sisältää osittainmaksetun laskun keskimmäisiä osasuorituksia.")));
    auto* erat = dialogi.findChild<QComboBox*>(QStringLiteral("lstMaksuerat"));
    ASSERT_EQ(erat->count(), 1);
    EXPECT_EQ(erat->currentText(), QStringLiteral("2 / 6.1.2024"));
    auto* cmdOK = dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    EXPECT_EQ(cmdOK->text(), QStringLiteral("Palauta maksu&erä avoimeksi"));
    cmdOK->click();
    EXPECT_EQ(kirjanpito(), (QStringList{"1|2|60", "3|1|20"}));

    frmPeruutaMaksuera uusi;
    EXPECT_EQ(uusi.findChild<QComboBox*>(QStringLiteral("lstMaksuerat"))->currentText(),
              QStringLiteral("1 / 5.1.2024"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(PeruutusIkkunat, WithNoBatchToOfferNothingIsChosenAndTheButtonIsOff)
{
    frmPeruutaMaksuera dialogi;
    EXPECT_EQ(dialogi.findChild<QComboBox*>(QStringLiteral("lstMaksuerat"))->currentIndex(), -1);
    EXPECT_FALSE(dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
}
