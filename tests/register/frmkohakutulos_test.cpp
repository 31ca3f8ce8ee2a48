#include "register/frmkohakutulos.h"
#include "support/modal.h"

#include "core/hakukutsujat.h"
#include "platform/ui/data_control.h"
#include "register/haku_fixture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>

namespace {

class Hakutulos : public HakuTesti {
protected:
    QList<Tapahtuma> seven() const
    {
        QList<Tapahtuma> rows;
        for (int i = 1; i <= 7; ++i)
            rows << Tapahtuma{i, i * 10.5, QDate(2026, 1, i),
                              i == 3 ? QVariant() : QVariant(QStringLiteral("rivi %1").arg(i))};
        return rows;
    }
    void menu(const char* name)
    {
        QAction* action = frmKoHakutulos::ladattu()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

TEST_F(Hakutulos, ChoosingARegisterRowMovesTheRegisterThereAlsoWithNullsAndApostrophes)
{
    registerFile(companyFile("myyja.qmk"), 37,
                 {{{"Nimi", "Aalto"}, {"Numero", "1001"}},
                  {{"Numero", "1002"}, {"Osoite", "Kuja 1"}},
                  {{"Nimi", "O'Hara & Co"}, {"Numero", "1003"}, {"Muistio1", "rivi\r\ntoinen"}}});
    jet::Database kanta = jet::Database::open(companyFile("myyja.qmk"));
    gKortistoRs = kanta.openRecordset("Myyjät", jet::RecordsetType::Dynaset);
    gHakuKohde = QStringLiteral("myyjäkortisto");
    for (const int row : {1, 2, 0}) {
        search("Numero", "LIKE", "*", "Numero");
        choose(row);
        EXPECT_EQ(gKortistoRs->value("Numero").toString(), QStringLiteral("100%1").arg(row + 1));
        EXPECT_EQ(frmKoHakutulos::ladattu(), nullptr);
        frmHaku::pura();
    }
    EXPECT_TRUE(QFile::exists(kansio + "mykort"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messageTexts().join('|').toStdString();
}

TEST_F(Hakutulos, ChoosingWithoutACurrentRowSaysWhy)
{
    ledger(seven());
    search("Selite", "LIKE", "*", "Selite");
    frmKoHakutulos::ladattu()->grdHakutulos()->setCurrentIndex({});
    click(frmKoHakutulos::ladattu(), "cmdValitse");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("Valitse ensin rivi\n(")) << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(prompts.messages[0].text.endsWith(")"));
    EXPECT_NE(frmKoHakutulos::ladattu(), nullptr);
}

TEST_F(Hakutulos, LedgerCallersAreMovedToTheChosenRowAndRefreshed)
{
    for (const QString& avain : {QStringLiteral("avostol"), QStringLiteral("kaikkirstapahtumat")}) {
        const auto open = ledger(seven(), avain);
        // The caller's own data control, on a recordset of its own for the all-rows window.
        const auto callers = avain == QStringLiteral("avostol") ? open : open->clone();
        callers->moveFirst();
        ui::DataControl stand_in;
        stand_in.setRecordset(callers);
        int refreshed = 0;
        int followed = 0;
        QObject::connect(&stand_in, &ui::DataControl::repositioned, [&] { ++followed; });
        asetaHakukutsuja(avain, {[callers] { return callers; }, [&] { ++refreshed; }});

        search("Summa", ">=", "50", "Reskontratunniste");
        choose(1);
        EXPECT_EQ(callers->value("Reskontratunniste").toInt(), 6) << avain.toStdString();
        EXPECT_EQ(refreshed, 1);
        EXPECT_GE(followed, 1);
        EXPECT_EQ(QFile::exists(kansio + "avostol"), true);
        frmHaku::pura();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        callers->close();
        open->close();
        gKortistoRs.reset();
        QFile::remove(companyFile("kirja.mdb"));
    }
}

TEST_F(Hakutulos, RowsSideBySidePrintNRowsAPageWithTheNamesRepeated)
{
    ledger(seven());
    search("Reskontratunniste", "LIKE", "*", "Selite");
    prompts.answerInput(std::nullopt);
    menu("mnuVierekkain");
    prompts.answerInput(QStringLiteral("0"));
    menu("mnuVierekkain");
    EXPECT_TRUE(printers.jobs.isEmpty());

    prompts.answerInput(QStringLiteral("3"));
    menu("mnuVierekkain");
    ASSERT_EQ(printers.jobs.size(), 1);
    const print::RecordedJob& job = printers.lastJob();
    EXPECT_EQ(job.end, print::RecordedJob::Ended);
    ASSERT_EQ(job.pages.size(), 3);
    for (const print::RecordedPage& page : job.pages) {
        EXPECT_EQ(page.orientation, print::vbPRORLandscape);
        const auto name = page.findText("Reskontratunniste");
        ASSERT_TRUE(name);
        EXPECT_DOUBLE_EQ(name->x, 0);
        EXPECT_EQ(name->font.name, "Times New Roman");
    }
    const auto second = job.pages[0].findText("rivi 2");
    const auto third = job.pages[0].findText("rivi 1");
    ASSERT_TRUE(second && third);
    EXPECT_NEAR(second->x, 2 * third->x, 1e-6);
    EXPECT_TRUE(job.pages[1].findText("rivi 4") && job.pages[1].findText("rivi 6"));
    EXPECT_TRUE(job.pages[2].findText("rivi 7"));
    EXPECT_FALSE(job.pages[2].findText("rivi 6"));
}

TEST_F(Hakutulos, ListOneRowAndEveryRowPrint)
{
    ledger(seven());
    search("Reskontratunniste", "<", "3", "Selite");
    menu("mnuPaperille");
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList list = printers.lastJob().texts();
    EXPECT_TRUE(list.contains("Hakutulos") && list.contains("Selite") && list.contains("rivi 2"))
        << list.join('|').toStdString();
    printers.jobs.clear();

    frmKoHakutulos::ladattu()->grdHakutulos()->setCurrentIndex(
        frmKoHakutulos::ladattu()->grdHakutulos()->model()->index(1, 0));
    menu("mnuYksiRivi");
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList texts = printers.lastJob().texts();
    EXPECT_TRUE(texts.contains("Hakutulos"));
    EXPECT_TRUE(texts.contains("Selite........... rivi 2")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Reskontratunniste 2"));
    EXPECT_EQ(printers.lastJob().pages[0].findText("Hakutulos")->font.name, "Courier New");

    prompts.answer(ui::vbNo);
    menu("mnuKaikkiRivit");
    EXPECT_EQ(printers.jobs.size(), 1);
    prompts.answer(ui::vbYes);
    menu("mnuKaikkiRivit");
    ASSERT_EQ(printers.jobs.size(), 3);
    EXPECT_EQ(prompts.messages.last().title, "KORTTEINA PAPERILLE");
    EXPECT_TRUE(printers.jobs[1].texts().contains("Selite........... rivi 1"));
    EXPECT_TRUE(printers.jobs[2].texts().contains("Selite........... rivi 2"));
}

}  // namespace

namespace {

TEST_F(Hakutulos, HiddenSortEntryReordersTheResultByTheChosenField)
{
    ledger({{1, 1.0, QVariant(), QStringLiteral("Öljy")},
            {2, 2.0, QVariant(), QStringLiteral("aalto")},
            {3, 3.0, QVariant(), QStringLiteral("Zeta")}});
    search("Summa", ">", "0", "Reskontratunniste");
    QStringList shown;
    const auto choose = [&](int row) {
        modal::answer<QDialog>([&shown, row](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("lstKentat");
            shown = {QString::number(list->currentRow())};
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            if (row < 0) {
                dialog.findChild<QPushButton*>("cmdPeruuta")->click();
                return;
            }
            list->setCurrentRow(row);
            dialog.findChild<QPushButton*>("cmdOK")->click();
        });
        frmKoHakutulos::ladattu()->findChild<QAction*>("mnuJarjesta")->trigger();
    };
    choose(3);
    EXPECT_EQ(shown, QStringList({"-1", "Reskontratunniste", "Summa", "Pvm", "Selite"}));
    EXPECT_EQ(result("Reskontratunniste"), QStringList({"2", "3", "1"}));
    choose(-1);
    EXPECT_EQ(shown.first(), "3");
    EXPECT_EQ(result("Reskontratunniste"), QStringList({"2", "3", "1"}));
}

}  // namespace

namespace {

TEST_F(Hakutulos, APrinterFailureEndsEveryRowPrintoutWithOneReport)
{
    expectProblemReports();
    ledger(seven());
    search("Reskontratunniste", "<", "4", "Selite");
    print::RecordingPrinterSpec broken{QStringLiteral("Rikki")};
    broken.usable = false;
    print::RecordingSystem brokenPrinters({broken});
    prompts.answer(ui::vbYes);
    menu("mnuKaikkiRivit");
    EXPECT_EQ(prompts.problems.size(), 1);
    for (const print::RecordedJob& job : brokenPrinters.jobs) EXPECT_NE(job.end, print::RecordedJob::Ended);
    EXPECT_FALSE(prompts.busy());
}

}  // namespace

namespace {

TEST_F(Hakutulos, HiddenFileAndSearchEntriesReachTheirRoutines)
{
    registerFile(companyFile("myyja.qmk"), 37,
                 {{{"Nimi", "Aalto"}, {"Numero", "1001"}},
                  {{"Nimi", "Beeta"}, {"Numero", "1002"}},
                  {{"Nimi", "Bertta"}, {"Numero", "1003"}}});
    gKortistoKanta = companyFile("myyja.qmk");
    gKortistoTaulu = QStringLiteral("Myyjät");
    jet::Database kanta = jet::Database::open(gKortistoKanta);
    const auto rekisteri = kanta.openRecordset(gKortistoTaulu, jet::RecordsetType::Dynaset);
    gKortistoRs = rekisteri;
    gHakuKohde = QStringLiteral("myyjäkortisto");
    ASSERT_EQ(search("Nimi", "LIKE", "B*", "Nimi"), QStringList({"Beeta", "Bertta"}));
    frmKoHakutulos* w = frmKoHakutulos::ladattu();
    for (const char* name : {"mnuEtsi", "mnuTiedostoUusi", "mnuTiedostoAvaa", "mnuToiseksiKortistoksi", "mnuLopeta"})
        EXPECT_TRUE(w->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;

    const QString file = kansio + "haku.qmk";
    prompts.answerFile(file);
    prompts.answerInput(QStringLiteral("Löydetyt"));
    menu("mnuToiseksiKortistoksi");
    EXPECT_EQ(databaseRows(file, "SELECT Nimi FROM Löydetyt ORDER BY Nimi"), QStringList({"Beeta", "Bertta"}));

    // The dialog searches the result: a find moves the result's grid, a listing narrows it, and
    // the register keeps its recordset and its row.
    int found = -1;
    modal::answer<frmHaku>([&](frmHaku& haku) {
        combo(&haku, "lstKentta")->setCurrentText("Nimi");
        haku.findChild<QLineEdit*>("txtEhto")->setText("Bertta");
        click(&haku, "cmdEtsi_0");
        found = w->grdHakutulos()->currentIndex().row();
        click(&haku, "cmdOK");
    });
    menu("mnuEtsi");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(result("Nimi"), QStringList({"Bertta"}));
    EXPECT_EQ(gKortistoRs.get(), rekisteri.get());
    choose(0);
    EXPECT_EQ(frmKoHakutulos::ladattu(), nullptr);
    EXPECT_EQ(rekisteri->value("Nimi").toString(), "Aalto");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messageTexts().join('|').toStdString();
}

}  // namespace
