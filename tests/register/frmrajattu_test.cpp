#include "register/frmrajattu.h"
#include "support/modal.h"
#include "support/workstations.h"

#include "platform/ui/clipboard.h"
#include "platform/vb/error.h"
#include "register/frmrajaus.h"
#include "register/frmrajaussql.h"
#include "register/frmrivitila.h"
#include "register/frmselaustila.h"
#include "register/komuokkaa.h"
#include "register/kortisto_fixture.h"
#include "register/kotiedosto.h"
#include "register/osakortisto.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>

#include <functional>

namespace {

using Rows = QList<QList<QPair<QString, QString>>>;

class Rajattu : public KortistoIkkunaTesti {
protected:
    // The company's register with the sellers (name, town), taken into use.
    void open(const QList<QPair<QString, QString>>& sellers)
    {
        Rows rows;
        for (const auto& [name, town] : sellers)
            rows << QList<QPair<QString, QString>>{{"Nimi", name}, {"Paikka", town}};
        registerFile(companyFile("myyja.qmk"), 37, rows);
        jet::Database(jet::Database::open(companyFile("myyja.qmk"))).createTable("zzRajattu", myyjienKentat());
        gKortistoKanta = companyFile("myyja.qmk");
        gKortistoTaulu = "Myyjät";
        OtaKortistoKayttoon(false);
        subset = frmRajattu::ladattu();
        ASSERT_NE(subset, nullptr);
        grid = subset->findChild<QTableView*>("grdRajattu");
        ASSERT_NE(grid, nullptr);
    }

    static QStringList subsetNames() { return databaseRows(rajatunKanta(), "SELECT Nimi FROM zzRajattu"); }
    QStringList shownNames() const
    {
        QStringList names;
        const int column = gKortistoRs->fieldIndex("Nimi");
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << grid->model()->index(row, column).data().toString();
        return names;
    }
    void menu(const char* name)
    {
        QAction* action = subset->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // The modal dialog the action opens, filled in and confirmed with OK.
    static void answerDialog(const QString& caption, std::function<void(QDialog*)> fill, QAction* action)
    {
        modal::answer<QDialog>([=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), caption);
            fill(&dialog);
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "Valitse joukko..." answered as the user fills it in.
    void select(const QString& field, const QString& op, const QString& value, bool append = true)
    {
        answerDialog(
            "Valitse osajoukko",
            [=](QDialog* dialog) {
                dialog->findChild<QComboBox*>("lstKentta")->setCurrentText(field);
                dialog->findChild<QComboBox*>("lstOperaattori")->setCurrentText(op);
                dialog->findChild<QLineEdit*>("txtEhto")->setText(value);
                dialog->findChild<QRadioButton*>(append ? "optLiita" : "optAinoa")->setChecked(true);
            },
            frmRivitila::ladattu()->findChild<QAction*>("mnuValitseJoukko"));
    }
    // A sort dialog answered with the field and the order option.
    void sortWith(const QString& field, const char* option, QAction* action)
    {
        answerDialog(
            action->objectName() == "mnuJarjesta" ? "Aakkosta pysyvästi" : "Järjestä",
            [=](QDialog* dialog) {
                dialog->findChild<QComboBox*>("lstKentat")->setCurrentText(field);
                dialog->findChild<QRadioButton*>(option)->setChecked(true);
            },
            action);
    }
    void sortRegister(const QString& field, const char* option)
    {
        sortWith(field, option, frmRivitila::ladattu()->findChild<QAction*>("mnuJarjesta"));
    }

    frmRajattu* subset = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(Rajattu, ConditionsSelectByTextQuotingAndCaseAndKeepDuplicates)
{
    open({{"Alfa", "999"}, {"Beeta", "1001"}, {"O'Hara Oy", "20000"}, {"Äänekosken Öljy", "30100"}, {"ääni", "10000"}});
    select("Paikka", ">=", "20000");
    EXPECT_EQ(shownNames(),
              (QStringList{"Alfa", "O'Hara Oy", "Äänekosken Öljy"}));  // "999" sorts after "20000" as text
    select("Nimi", "=", "O'Hara Oy");
    EXPECT_EQ(subsetNames(), (QStringList{"Alfa", "O'Hara Oy", "Äänekosken Öljy", "O'Hara Oy"}));

    select("Nimi", "LIKE", "ää*", false);
    EXPECT_EQ(subsetNames(), (QStringList{"Äänekosken Öljy", "ääni"}));
    select("Nimi", "LIKE", "?EETA");
    EXPECT_EQ(shownNames(), (QStringList{"Äänekosken Öljy", "ääni", "Beeta"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rajattu, ARejectedConditionIsReportedAndLeavesTheSubsetAsItWas)
{
    expectProblemReports();
    open({{"Alfa", "1"}, {"Beeta", "2"}});
    ASSERT_TRUE(RajausSQL("[Nimi] = 'Alfa'", true));
    for (const QString& condition :
         {QString("[Ei ole] = 1"), QString(), QString("[Nimi] = 'x'; DELETE * FROM [Myyjät]")}) {
        prompts.answerProblem(true);
        EXPECT_FALSE(RajausSQL(condition, false)) << condition.toStdString();
        EXPECT_EQ(subsetNames(), QStringList{"Alfa"}) << condition.toStdString();
    }
    EXPECT_EQ(prompts.problems.size(), 3);
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät").size(), 2);
}

TEST_F(Rajattu, TypedValuesBecomeLiteralsAndNumbersOnlyForDoubleFields)
{
    const jet::FieldDef text{"Nimi", jet::DaoType::Text, 255};
    const jet::FieldDef number{"Summa", jet::DaoType::Double, 8};
    EXPECT_EQ(rajausehto(text, ">=", "20000"), "[Nimi] >= '20000'");
    EXPECT_EQ(rajausehto(text, "=", "x' OR 'a'='a"), "[Nimi] = 'x'' OR ''a''=''a'");
    EXPECT_EQ(rajausehto(number, "<", "1 234,5"), "[Summa] < 1234.5");
    EXPECT_THROW(rajausehto(number, "=", "1 OR 1=1"), vb::Error);
    EXPECT_THROW(rajausehto(text, "; DROP", "x"), vb::Error);
}

TEST_F(Rajattu, RowsArriveByDoubleClickDropAndPasteAndTheSubsetEmptiesOnOk)
{
    open({{"Alfa", "1"}, {"Beeta", "2"}});
    auto* rows = frmRivitila::ladattu()->grdRivitila();
    rows->setCurrentIndex(rows->model()->index(1, 0));
    Q_EMIT rows->doubleClicked(rows->model()->index(1, 0));
    EXPECT_EQ(shownNames(), QStringList{"Beeta"});  // at once, without a refresh

    QMimeData data;
    data.setText("anything");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &drop);
    EXPECT_EQ(shownNames(), (QStringList{"Beeta", "Beeta"}));

    menu("mnuKopioi");
    prompts.answer(ui::vbYes);
    menu("mnuLiita");
    EXPECT_EQ(subsetNames().size(), 4);

    prompts.answer(ui::vbCancel);
    menu("mnuTyhjenna");
    EXPECT_EQ(subsetNames().size(), 4);
    prompts.answer(ui::vbOK);
    menu("mnuTyhjenna");
    EXPECT_EQ(prompts.messageTexts().mid(1),
              (QStringList{"Tyhjennän koko osakortiston.", "Tyhjennän koko osakortiston."}));
    EXPECT_TRUE(subsetNames().isEmpty());
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rajattu, PressingARowAndMovingOnDragsTheRowViewsCurrentRow)
{
    open({{"Alfa", "1"}, {"Beeta", "2"}});
    auto* rows = frmRivitila::ladattu()->grdRivitila();
    const QPoint alku = rows->visualRect(rows->model()->index(1, 0)).center();
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, alku);
    QTimer peru;  // ends the drag where the platform runs one; gone with the test where it does not
    peru.setSingleShot(true);
    QObject::connect(&peru, &QTimer::timeout, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    peru.start(0);
    QMouseEvent siirto(QEvent::MouseMove, alku + QPoint(0, 30), rows->viewport()->mapToGlobal(alku + QPoint(0, 30)),
                       Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(rows->viewport(), &siirto);
    auto* veto = rows->findChild<QDrag*>();
    ASSERT_NE(veto, nullptr);
    EXPECT_EQ(veto->mimeData()->text(), "2");
    EXPECT_EQ(rows->currentIndex().row(), 1);
}

TEST_F(Rajattu, TheWindowRefusesToCloseAndKeepsItsColumnWidths)
{
    open({{"Alfa", "1"}});
    EXPECT_EQ(subset->windowTitle(), "Rajattu osakortisto");
    EXPECT_EQ(grid->model()->headerData(17, Qt::Horizontal).toString(), "Oletusmaksuehto");
    subset->close();
    EXPECT_EQ(frmRajattu::ladattu(), subset);

    grid->setColumnWidth(0, 321);
    KoPoistaLapsiIkkunat();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NaytaLapsiIkkunat();
    auto* again = frmRajattu::ladattu()->findChild<QTableView*>("grdRajattu");
    EXPECT_NEAR(again->columnWidth(0), 321, 2);
}

TEST_F(Rajattu, EmailAddressesAreJoinedByOneCommaAndCounted)
{
    ui::RecordingClipboard clipboard;
    open({{"Alfa", "1"}, {"Beeta", "2"}, {"Gamma", "3"}});
    const QStringList addresses{"a@x.fi", "", " g@y.fi\t"};
    gKortistoRs->moveFirst();
    for (const QString& address : addresses) {
        gKortistoRs->edit();
        gKortistoRs->setValue("Sähköposti", address);
        gKortistoRs->update();
        gKortistoRs->moveNext();
    }
    frmRivitila::ladattu()->findChild<QAction*>("mnuKopioiSahkopostit")->trigger();
    EXPECT_EQ(clipboard.text(), "a@x.fi,g@y.fi");
    menu("mnuKopioiSahkopostit");  // the subset is empty
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{"Sähköpostiosoitteet 2 kpl kopioitu leikepöydälle",
                           "Tarkista, että Sähköposti -kentässä on sähköpostiosoitteita"}));
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rajattu, ReplaceMatchesWholeValuesAndAnEmptyOldValueFillsEmptyAndNull)
{
    open({{"Oy", "1"}, {"Alfa Oy", ""}, {"Beeta", "3"}});
    jet::Database(jet::Database::open(gKortistoKanta))
        .execute("UPDATE [Myyjät] SET [Paikka] = Null WHERE [Nimi] = 'Beeta'");
    korvaaKentassa(gKortistoRs->field(gKortistoRs->fieldIndex("Nimi")), "Oy", "Uusi");
    korvaaKentassa(gKortistoRs->field(gKortistoRs->fieldIndex("Paikka")), "", "TYHJÄ");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Paikka FROM Myyjät"),
              (QStringList{"Uusi|1", "Alfa Oy|TYHJÄ", "Beeta|TYHJÄ"}));
}

TEST_F(Rajattu, DeletingTheLastRowsTurnsTheCardButtonsOffAndTheSubsetKeepsTheRegister)
{
    open({{"Alfa", "1"}, {"Beeta", "2"}});
    subset->lisaaKortistonRivi();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    prompts.answer(ui::vbOK);
    menu("mnuPoistaOsakortistosta");
    EXPECT_TRUE(subsetNames().isEmpty());
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät").size(), 2);

    auto* card = frmSelaustila::ladattu();
    auto* remove = card->findChild<QPushButton*>("cmdPoista");
    ASSERT_TRUE(remove->isEnabled());
    prompts.answer(ui::vbCancel);
    remove->click();
    EXPECT_EQ(gKortistoRs->recordCount(), 2);
    for (int n = 0; n < 2; ++n) {
        prompts.answer(ui::vbOK);
        remove->click();
    }
    EXPECT_TRUE(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät").isEmpty());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(card->findChild<QPushButton*>("cmdPaivita")->isEnabled());
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
}

TEST_F(Rajattu, ThePermanentSortRewritesTheTableInEachOrder)
{
    open({{"Celsius", "999"}, {"Aino", "1001"}, {"Bertta", "10000"}});
    sortRegister("Paikka", "optNumeerinen");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Paikka FROM Myyjät"), (QStringList{"999", "1001", "10000"}));
    sortRegister("Paikka", "optNouseva");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Paikka FROM Myyjät"), (QStringList{"10000", "1001", "999"}));
    sortRegister("Nimi", "optLaskeva");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), (QStringList{"Celsius", "Bertta", "Aino"}));
    EXPECT_NE(frmRivitila::ladattu(), nullptr);
    EXPECT_FALSE(jet::Database::open(gKortistoKanta).hasTable("zzAakkostus"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rajattu, PostOfficeOrderIsByTownThenName)
{
    open({{"Cee", "00100 HELSINKI"}, {"Aa", "20100 TURKU"}, {"Bee", "00500 HELSINKI"}});
    sortRegister("Numero", "optPaikkaNouseva");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), (QStringList{"Bee", "Cee", "Aa"}));
    sortRegister("Numero", "optPaikkaLaskeva");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), (QStringList{"Aa", "Bee", "Cee"}));
}

TEST_F(Rajattu, TheSubsetsSortLeavesTheTableInItsOrder)
{
    open({{"Beeta", "1"}, {"Alfa", "2"}});
    ASSERT_TRUE(RajausSQL("[Nimi] <> ''", true));
    subset->paivita();
    sortWith("Nimi", "optNouseva", subset->findChild<QAction*>("mnuJarjestaOsakortisto"));
    EXPECT_EQ(shownNames(), (QStringList{"Alfa", "Beeta"}));
    EXPECT_EQ(subsetNames(), (QStringList{"Beeta", "Alfa"}));
}

TEST_F(Rajattu, ReplaceAsksForAFieldAndThenConfirmsTheWholeChange)
{
    open({{"Oy", "1"}, {"Alfa Oy", "2"}});
    QAction* replace = frmRivitila::ladattu()->findChild<QAction*>("mnuKorvaa");
    prompts.answer(ui::vbOK);
    answerDialog(
        "Korvaa", [](QDialog* dialog) { dialog->findChild<QLineEdit*>("txtVanha")->setText("Oy"); }, replace);
    prompts.answer(ui::vbYes);
    answerDialog(
        "Korvaa",
        [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("txtVanha")->setText("Oy");
            dialog->findChild<QLineEdit*>("txtUusi")->setText("O'Hara");
            dialog->findChild<QComboBox*>("lstKentta")->setCurrentText("Nimi");
        },
        replace);
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{"Valitse kenttä, jossa korvataan.",
                           "Korvaan tekstin 'Oy'\ntekstillä 'O'Hara'\nkentässä 'Nimi'.\nKorvataanko?"}));
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), (QStringList{"O'Hara", "Alfa Oy"}));
    EXPECT_EQ(frmRivitila::ladattu()->grdRivitila()->model()->index(0, 0).data().toString(), "O'Hara");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rajattu, OwnConditionsRunFromTheirBoxAndAreKeptWhileHidden)
{
    open({{"Alfa", "1"}, {"Beeta", "2"}});
    ASSERT_TRUE(RajausSQL("[Nimi] = 'Alfa'", true));
    QAction* own = frmRivitila::ladattu()->findChild<QAction*>("mnuValitseJoukkoSql");
    modal::answer<frmRajausSQL>([](frmRajausSQL& dialog) {
        dialog.findChild<QLineEdit*>("txtSQL_3")->setText("[Paikka] >= '2'");
        dialog.findChild<QRadioButton*>("optAinoa")->setChecked(true);
        QMimeData data;
        data.setText("[Nimi]");
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(dialog.findChild<QLineEdit*>("txtSQL_3"), &drop);  // not from a list: ignored
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK_3"), Qt::LeftButton);
    });
    own->trigger();
    EXPECT_EQ(subsetNames(), QStringList{"Beeta"});
    ASSERT_NE(frmRajausSQL::ladattu(), nullptr);
    EXPECT_FALSE(frmRajausSQL::ladattu()->isVisible());
    EXPECT_EQ(frmRajausSQL::ladattu()->findChild<QLineEdit*>("txtSQL_3")->text(), "[Paikka] >= '2'");
    EXPECT_TRUE(QFile::exists(gYrityksenHakemisto + "sqlasiak.oma"));

    frmRajausSQL::pura();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmRajausSQL::lataa()->findChild<QLineEdit*>("txtSQL_3")->text(), "[Paikka] >= '2'");
    frmRajausSQL::pura();
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Each workstation keeps a subset of its own: another taking the register into use and selecting
// its own subset leaves this one's, in the window and in the register saved from it.
TEST_F(Rajattu, ASubsetIsTheWorkstationsOwn)
{
    open({{"Alfa", "1"}, {"Beeta", "2"}, {"Gamma", "3"}});
    ASSERT_TRUE(RajausSQL("[Nimi] = 'Alfa'", false));
    StartedWorkstation toinen;
    toinen.start([&] {
        KoPoistaLapsiIkkunat();
        OtaKortistoKayttoon(false);
        const bool tyhjana = subsetNames().isEmpty();
        return tyhjana && RajausSQL("[Paikka] >= '2'", false) && subsetNames() == QStringList{"Beeta", "Gamma"};
    });
    ASSERT_TRUE(toinen.endedWell());
    subset->paivita();
    EXPECT_EQ(shownNames(), QStringList{"Alfa"});
    // The subset's work file lies in neither folder the workstations share.
    for (const QString& shared : {gYrityksenHakemisto, rootPath()}) {
        EXPECT_TRUE(QDir(shared).entryList({"*rajattu*"}, QDir::AllEntries | QDir::Hidden).isEmpty())
            << shared.toStdString();
    }

    const QString saved = companyFile("osa.qmk");
    prompts.answerFile(saved);
    prompts.answerInput("Osa");
    menu("mnuTallennaToiseksi");
    EXPECT_EQ(databaseRows(saved, "SELECT Nimi FROM Osa"), QStringList{"Alfa"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The quick card view of a table without "Paikka": the post-office order cannot be written.
TEST_F(Rajattu, AFailedRewriteIsReportedAndLeavesTheRegisterAsItWas)
{
    expectProblemReports();
    registerFile(companyFile("kortit.qmk"), 3, {{{"Nimi", "Beeta"}}, {{"Nimi", "Alfa"}}});
    gKortistoKanta = companyFile("kortit.qmk");
    gKortistoTaulu = "Myyjät";
    OtaKortistoKayttoon(false);
    prompts.answerProblem(true);
    sortRegister("Nimi", "optPaikkaNouseva");
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), (QStringList{"Beeta", "Alfa"}));
    EXPECT_FALSE(jet::Database::open(gKortistoKanta).hasTable("zzAakkostus"));
    EXPECT_NE(frmRivitila::ladattu(), nullptr);
}

// Another workstation saves a seller while this one has the register open, before each permanent
// sort: the sort keeps every seller another workstation saved, and no number is given twice.
TEST_F(Rajattu, ThePermanentSortKeepsTheSellersAnotherWorkstationSaved)
{
    struct Kierros {
        const char* kentta;
        const char* jarjestys;
        QString uusi;
        QString paikka;
        QStringList nimet;
    };
    const Kierros kierrokset[] = {
        {"Nimi", "optNouseva", "Bertta", "00500 HELSINKI", {"Aino", "Bertta", "Celsius"}},
        {"Paikka", "optPaikkaNouseva", "Doris", "00100 ESPOO", {"Doris", "Bertta", "Celsius", "Aino"}},
        {"Nimi", "optLaskeva", "Eemeli", "20100 TURKU", {"Eemeli", "Doris", "Celsius", "Bertta", "Aino"}},
    };
    open({{"Celsius", "00100 HELSINKI"}, {"Aino", "20100 TURKU"}});
    for (const Kierros& kierros : kierrokset) {
        StartedWorkstation toinen;
        toinen.start([&] {
            jet::Database kanta = jet::Database::open(gKortistoKanta);
            const auto rs = kanta.openRecordset("Myyjät", jet::RecordsetType::Dynaset);
            rs->addNew();
            rs->setValue("Nimi", kierros.uusi);
            rs->setValue("Paikka", kierros.paikka);
            return !tallennaVapaaMyyjanumero(*rs, "Myyjät", "Numero").isEmpty();
        });
        ASSERT_TRUE(toinen.endedWell());
        sortRegister(kierros.kentta, kierros.jarjestys);
        EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), kierros.nimet) << kierros.jarjestys;
    }
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Numero FROM Myyjät WHERE Numero <> '' ORDER BY Numero"),
              (QStringList{"1001", "1002", "1003"}));
    EXPECT_EQ(VapaaMyyjanumero(gKortistoKanta, "Myyjät", "Numero"), "1004");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

}  // namespace
