#include "support/testenv.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "ledger/frmmaksutili.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class MaksutiliTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
    }

    // Account i: bookkeeping key, bank, domestic number, IBAN.
    void tili(int i, const QString& kp, const QString& pankki, const QString& numero, const QString& iban)
    {
        const QString perus = gYrityksenHakemisto + QStringLiteral("perus.oma");
        const QString n = u'(' + QString::number(i) + u')';
        se_IniKirjoita(perus, QString(), QStringLiteral("txtKpTili") + n, kp);
        se_IniKirjoita(perus, QString(), QStringLiteral("txtPankki") + n, pankki);
        se_IniKirjoita(perus, QString(), QStringLiteral("txtTilinumero") + n, numero);
        se_IniKirjoita(perus, QString(), QStringLiteral("txtIBAN") + n, iban);
    }

    // Opens the dialog and presses the button; the entry the dialog had selected.
    static QString valittuJa(const char* nappi, int valinta = -1)
    {
        frmMaksutili ikkuna(QStringLiteral("LMP-tiedoston luonti"));
        auto* lista = ikkuna.findChild<QComboBox*>(QStringLiteral("lstMaksutili"));
        const QString valittu = lista->currentText();
        if (valinta >= 0) lista->setCurrentIndex(valinta);
        ikkuna.findChild<QPushButton*>(QLatin1String(nappi))->click();
        return valittu;
    }
};

TEST_F(MaksutiliTesti, EntriesFollowTheMode)
{
    tili(0, QStringLiteral("1910"), QStringLiteral("Pankki A"), QStringLiteral("123456-785"), QString());
    tili(2, QStringLiteral("1920"), QStringLiteral("Pankki B"), QString(), QStringLiteral("FI2112345600000785"));
    tili(3, QString(), QStringLiteral("Ei kirjanpitotiliä"), QStringLiteral("1"), QStringLiteral("FI1"));
    EXPECT_EQ(frmMaksutili::vaihtoehdot(QStringLiteral("LMP")),
              QStringList({QString(), QStringLiteral("1910 : Pankki A 123456-785")}));
    EXPECT_EQ(frmMaksutili::vaihtoehdot(QStringLiteral("SEPA")),
              QStringList({QString(), QStringLiteral("1920 : Pankki B FI2112345600000785")}));
    EXPECT_EQ(frmMaksutili::vaihtoehdot(QString()),
              QStringList({QString(), QStringLiteral("1910 : Pankki A 123456-785 : "),
                           QStringLiteral("1920 : Pankki B  : FI2112345600000785")}));
}

TEST_F(MaksutiliTesti, PreselectionAndTheLastChoiceComingBack)
{
    gMaksutili.clear();
    EXPECT_EQ(valittuJa("cmdOK"), QString());
    EXPECT_EQ(gMaksutili, QStringLiteral("****"));
    EXPECT_FALSE(gPeruttu);

    tili(0, QStringLiteral("1900"), QStringLiteral("A"), QStringLiteral("1"), QString());
    tili(1, QStringLiteral("1910"), QStringLiteral("B"), QStringLiteral("2"), QString());
    gMaksutili.clear();
    EXPECT_EQ(valittuJa("cmdOK", 2), QStringLiteral("1900 : A 1 : "));
    EXPECT_EQ(gMaksutili, QStringLiteral("1910"));
    EXPECT_EQ(valittuJa("cmdPeruuta"), QStringLiteral("1910 : B 2 : "));
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(gMaksutili, QStringLiteral("1910"));
}

TEST_F(MaksutiliTesti, AnEntryWithoutLeadingNumberGivesNoAccount)
{
    EXPECT_EQ(frmMaksutili::tiliKohdasta(QStringLiteral("1910 : Pankki")), QStringLiteral("1910"));
    EXPECT_EQ(frmMaksutili::tiliKohdasta(QStringLiteral("Kassa : Pankki")), QStringLiteral("****"));
    EXPECT_EQ(frmMaksutili::tiliKohdasta(QString()), QStringLiteral("****"));
}

}  // namespace
