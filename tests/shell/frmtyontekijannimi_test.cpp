#include "shell/frmtyontekijannimi.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class TyontekijanNimi : public TestEnv {
protected:
    void TearDown() override
    {
        frmKayttajakohtainenLevyasema::pura();
        TestEnv::TearDown();
    }

    void muuta(const QString& nimi, const char* painike)
    {
        frmTyontekijanNimi ikkuna;
        EXPECT_EQ(ikkuna.windowTitle(), "Aikaleiman työntekijännimen syöttäminen");
        auto* laatikko = ikkuna.findChild<QLineEdit*>("txtTyontekijanNimi");
        ASSERT_NE(laatikko, nullptr);
        EXPECT_EQ(laatikko->text(), fe_LueEnsimmainenRivi(fe_AikaleimaTyontekijanNimitiedosto()));
        laatikko->setText(nimi);
        ikkuna.findChild<QPushButton*>(painike)->click();
    }
};

}  // namespace

TEST_F(TyontekijanNimi, OKStoresTheNameExactlyAsTypedAndCancelKeepsTheOldOne)
{
    const QString tiedosto = fe_AikaleimaTyontekijanNimitiedosto();
    se_KirjoitaTiedosto(tiedosto, "Maija");
    gTyontekijanNimi = "Maija";

    muuta(" Pekka ", "cmdPeruuta");
    EXPECT_EQ(fe_LueEnsimmainenRivi(tiedosto), "Maija");
    EXPECT_EQ(gTyontekijanNimi, "Maija");

    muuta(" Pekka ", "cmdOK");
    EXPECT_EQ(fe_LueEnsimmainenRivi(tiedosto), " Pekka ");
    EXPECT_EQ(gTyontekijanNimi, " Pekka ");

    muuta("", "cmdOK");
    EXPECT_EQ(readBytes(tiedosto), "\r\n");
    EXPECT_EQ(gTyontekijanNimi, "");
}
