#include "register/frmhaku.h"
#include "support/modal.h"

#include "register/frmrivitila.h"
#include "register/haku_fixture.h"
#include "register/kotiedosto.h"

#include <QFile>
#include <QListWidget>
#include <QMenu>

namespace {

class Haku : public HakuTesti {
protected:
    QList<Tapahtuma> sample() const
    {
        return {{1, 100.0, QDate(2026, 2, 1), QStringLiteral("O'Brien öljy")},
                {2, 99.5, QDate(2026, 2, 11), QStringLiteral("ÄÄNILEVY")},
                {3, 1250.25, QDate(2025, 12, 1), QVariant()},
                {4, QVariant(), QVariant(), QStringLiteral("äänikirja")}};
    }
};

TEST_F(Haku, FromTheRowViewTheFirstSearchListsEveryFilledFieldAndIsRemembered)
{
    registerFile(
        companyFile("myyja.qmk"), 37,
        {{{"Nimi", "Aalto"}, {"Numero", "1001"}}, {{"Numero", "1002"}}, {{"Nimi", "Öljy Oy"}, {"Numero", "1003"}}});
    jet::Database(jet::Database::open(companyFile("myyja.qmk"))).createTable("zzRajattu", myyjienKentat());
    gKortistoKanta = companyFile("myyja.qmk");
    gKortistoTaulu = "Myyjät";
    OtaKortistoKayttoon(false);
    frmRivitila* rivit = frmRivitila::ladattu();
    ASSERT_NE(rivit, nullptr);
    QAction* etsi = rivit->findChild<QAction*>("mnuEtsi");
    ASSERT_TRUE(etsi->isEnabled());

    QStringList first;
    modal::answer<frmHaku>([&](frmHaku& haku) {
        first = {haku.windowTitle(), combo(&haku, "lstOperaattori")->currentText(),
                 haku.findChild<QLineEdit*>("txtEhto")->text(), combo(&haku, "lstKentta")->currentText()};
        combo(&haku, "lstKentta")->setCurrentText("Nimi");
        click(&haku, "cmdOK");
    });
    etsi->trigger();
    EXPECT_EQ(first, QStringList({"Haku", "LIKE", "*", ""}));
    EXPECT_EQ(result("Nimi"), QStringList({"Aalto", "Öljy Oy"}));
    EXPECT_TRUE(QFile::exists(kansio + QStringLiteral("hakurajaus-myyjäkortisto.oma")));

    QStringList again;
    modal::answer<frmHaku>([&](frmHaku& haku) {
        again = {combo(&haku, "lstKentta")->currentText(), combo(&haku, "lstOperaattori")->currentText()};
        click(&haku, "cmdPeruuta");
    });
    frmHaku::pura();
    etsi->trigger();
    EXPECT_EQ(again, QStringList({"Nimi", "LIKE"}));
}

TEST_F(Haku, FieldsCompareAsTheirTypesSay)
{
    ledger(sample());
    const struct {
        const char* kentta;
        const char* op;
        const char* arvo;
        QStringList tunnisteet;
    } cases[] = {
        {"Summa", ">=", "100", {"1", "3"}},      {"Summa", "LIKE", "1*", {"1", "3"}},
        {"Summa", "=", "99,5", {"2"}},           {"Pvm", "=", "1.2.2026", {"1"}},
        {"Pvm", "LIKE", "*.2.2026", {"1", "2"}}, {"Selite", "=", "o'brien ÖLJY", {"1"}},
        {"Selite", "LIKE", "ääni*", {"2", "4"}}, {"Reskontratunniste", ">", "3", {"4"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search(QString::fromUtf8(c.kentta), c.op, QString::fromUtf8(c.arvo), "Reskontratunniste"),
                  c.tunnisteet)
            << c.kentta << " " << c.op << " " << c.arvo;
        frmHaku::pura();
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Haku, NothingFoundShowsNoResultWindow)
{
    ledger(sample());
    search("Selite", "=", "ei ole", "Selite");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "Ei löytyneitä !");
    EXPECT_EQ(prompts.messages[0].title, "Hakutulos");
    ASSERT_NE(frmKoHakutulos::ladattu(), nullptr);
    EXPECT_FALSE(frmKoHakutulos::ladattu()->isVisible());
}

TEST_F(Haku, FindButtonsStepThroughMatchesAndAskBeforeWrapping)
{
    const auto rs = ledger(sample());
    frmHaku* haku = dialog("Selite", "LIKE", "*ääni*");
    click(haku, "cmdEtsi_0");
    EXPECT_EQ(rs->value("Reskontratunniste").toInt(), 2);
    click(haku, "cmdEtsi_1");
    EXPECT_EQ(rs->value("Reskontratunniste").toInt(), 4);
    prompts.answer(ui::vbYes);
    click(haku, "cmdEtsi_1");
    EXPECT_EQ(rs->value("Reskontratunniste").toInt(), 2);
    prompts.answer(ui::vbNo);
    click(haku, "cmdEtsi_2");
    EXPECT_EQ(rs->value("Reskontratunniste").toInt(), 2);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList({"Ei löytynyt. Haetaanko alusta?", "Ei löytynyt. Haetaanko lopusta?"}));

    dialog("Summa", "<", "0");
    click(haku, "cmdEtsi_0");
    EXPECT_EQ(prompts.messageTexts().last(), "Ei Löytynyt");
    dialog("Pvm", ">", "1.12.2025");
    click(haku, "cmdEtsi_0");
    EXPECT_EQ(rs->value("Reskontratunniste").toInt(), 1);
}

TEST_F(Haku, TypedValuesNeverChangeTheStatement)
{
    expectProblemReports();
    const auto rs = ledger(sample());
    rs->moveLast();
    frmHaku* haku = dialog("Summa", "=", "0 OR 1=1");
    click(haku, "cmdEtsi_0");
    EXPECT_EQ(rs->value("Reskontratunniste").toInt(), 4);
    EXPECT_EQ(prompts.problems.size(), 1);

    haku->findChild<QPlainTextEdit*>("txtSQL")->setPlainText("[Summa] > 0; DELETE * FROM [Tapahtumat]");
    click(haku, "cmdSQL");
    EXPECT_EQ(prompts.problems.size(), 2);
    EXPECT_EQ(databaseRows(companyFile("kirja.mdb"), "SELECT Reskontratunniste FROM Tapahtumat").size(), 4);

    search("Selite", "=", "x' OR 'a'='a", "Selite");
    EXPECT_EQ(prompts.messageTexts().last(), "Ei löytyneitä !");
}

TEST_F(Haku, OwnConditionWithOrderAndFieldListDoubleClick)
{
    ledger(sample());
    frmHaku* haku = dialog();
    auto* lista = haku->findChild<QListWidget*>("lstSQL");
    auto* sql = haku->findChild<QPlainTextEdit*>("txtSQL");
    lista->setCurrentRow(1);
    Q_EMIT lista->itemDoubleClicked(lista->currentItem());
    EXPECT_EQ(sql->toPlainText(), " [Summa]");
    sql->setPlainText(sql->toPlainText() + " > 99 ORDER BY [Summa] DESC");
    click(haku, "cmdSQL");
    EXPECT_EQ(result("Reskontratunniste"), QStringList({"3", "1", "2"}));
    EXPECT_FALSE(haku->isVisible());
}

}  // namespace
