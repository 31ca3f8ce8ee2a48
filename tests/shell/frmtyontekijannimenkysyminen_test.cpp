#include "shell/frmtyontekijannimenkysyminen.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class TyontekijanNimenKysyminen : public TestEnv {
protected:
    void TearDown() override
    {
        frmKayttajakohtainenLevyasema::pura();
        TestEnv::TearDown();
    }
};

}  // namespace

TEST_F(TyontekijanNimenKysyminen, OKSavesTheChoiceThatStartUpThenFollows)
{
    se_KirjoitaTiedosto(fe_AikaleimaTyontekijanNimitiedosto(), "Maija");
    {
        frmTyontekijanNimenKysyminen ikkuna;
        auto* kysy = ikkuna.findChild<QCheckBox*>("chkKysyAinaUudelleen");
        ASSERT_NE(kysy, nullptr);
        EXPECT_FALSE(kysy->isChecked());
        kysy->setChecked(true);
        ikkuna.findChild<QPushButton*>("cmdOK")->click();
    }
    EXPECT_EQ(fe_LueAsetus(fe_AikaleimaTyontekijanKysymistiedosto(), {}, "chkKysyAinaUudelleen"), "1");

    {
        frmTyontekijanNimenKysyminen ikkuna;
        auto* kysy = ikkuna.findChild<QCheckBox*>("chkKysyAinaUudelleen");
        EXPECT_TRUE(kysy->isChecked());
        kysy->setChecked(false);
        ikkuna.findChild<QPushButton*>("cmdPeruuta")->click();
    }
    prompts.answerInput(QString("Pekka"));
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_EQ(prompts.inputPrompts.size(), 1);
    EXPECT_EQ(readBytes(rootPath("ravarade/ttnimi.oma")), "Pekka\r\n");
}
