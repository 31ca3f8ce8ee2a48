/*
 * Drives the posting tab through its widgets, with typed keys, clicks and the clipboard, and
 * checks both what the grid shows and what the work rows hold. Valilehti builds the named
 * controls, TiliointiNakyma ties them to the work rows in tyo, and rivit() reads the rows back
 * past the grid. Part of the grid's work waits in the event queue, so the tests run
 * processEvents() before they look at the result. The tests that type into the focused widget need
 * an active window first.
 */
#include "ledger/tiliointi_fixture.h"
#include "support/modal.h"
#include "support/qt_warnings.h"

#include "core/asetukset.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The controls of the posting tab with their names, as invoice entry holds them.
class Valilehti : public QWidget {
public:
    // TiliointiNakyma is given just the parent widget, so the object names are its way to the
    // controls. A name changed here must change there too.
    Valilehti()
    {
        auto* asettelu = new QVBoxLayout(this);
        auto* lomake = new QFormLayout;
        for (const char* nimi : {"txtMyyjanNimi", "txtSumma"}) {
            auto* laatikko = new QLineEdit(this);
            laatikko->setObjectName(QString::fromLatin1(nimi));
            lomake->addRow(QString::fromLatin1(nimi), laatikko);
        }
        auto* lista = new QComboBox(this);
        lista->setObjectName(QStringLiteral("lstTilpohja"));
        lomake->addRow(QStringLiteral("Valitse tiliöintipohja"), lista);
        // The first two show the differences between the sums, the last two the names of the
        // current row's accounts.
        for (const char* nimi : {"pnlDero", "pnlKero", "pnlD", "pnlK"}) {
            auto* paneeli = new QLabel(this);
            paneeli->setObjectName(QString::fromLatin1(nimi));
            lomake->addRow(QString::fromLatin1(nimi), paneeli);
        }
        asettelu->addLayout(lomake);
        auto* grd = new QTableView(this);
        grd->setObjectName(QStringLiteral("grdTiliointi"));
        asettelu->addWidget(grd);
        for (const char* nimi : {"cmdNaytaKaikkiSarat", "cmdNaytaTilikartta", "cmdLiita", "cmdLeikepoydalle"}) {
            auto* nappi = new QPushButton(QString::fromLatin1(nimi), this);
            nappi->setObjectName(QString::fromLatin1(nimi));
            asettelu->addWidget(nappi);
        }
        resize(760, 420);
    }

    template <class W>
    W* ohjain(const char* nimi) const
    {
        // Gives null when no child has both the name and the type. The callers use the result
        // without a check, so a wrong name crashes the test.
        return findChild<W*>(QString::fromLatin1(nimi));
    }
};

class TiliointiIkkunaTesti : public TiliointiTesti {
protected:
    void SetUp() override
    {
        // The base creates the company, the chart and tyo, which the view takes by reference, so
        // it has to run first.
        TiliointiTesti::SetUp();
        ikkuna = std::make_unique<Valilehti>();
        ikkuna->ohjain<QLineEdit>("txtMyyjanNimi")->setText(myyja);
        ikkuna->ohjain<QLineEdit>("txtSumma")->setText(summa);
        nakyma = new TiliointiNakyma(ikkuna.get(), *tyo);
        grd = nakyma->grd();
    }

    void TearDown() override
    {
        // The window goes before the base cleans up, so that no grid is left showing the work
        // rows.
        ikkuna.reset();
        TiliointiTesti::TearDown();
    }

    // Types the text into the cell as the grid's editor stores it, then lets the grid finish.
    void kirjoita(int rivi, int sarake, const QString& teksti)
    {
        // The row is made current first, as the grid does when an editor opens in it. The index is
        // asked for again afterwards instead of being kept over the move.
        grd->setCurrentIndex(nakyma->malli()->index(rivi, sarake));
        nakyma->malli()->setData(nakyma->malli()->index(rivi, sarake), teksti);
        QCoreApplication::processEvents();
    }

    QString paneeli(const char* nimi) const { return ikkuna->ohjain<QLabel>(nimi)->text(); }
    // The colour is read from the label's palette, so it can be checked without painting the
    // window.
    QColor tausta(const char* nimi) const { return ikkuna->ohjain<QLabel>(nimi)->palette().color(QPalette::Window); }

    std::unique_ptr<Valilehti> ikkuna;
    TiliointiNakyma* nakyma = nullptr;
    QTableView* grd = nullptr;
};

}  // namespace

TEST_F(TiliointiIkkunaTesti, TypingAnAccountOnTheNewLineSplitsAndShowsTheBalance)
{
    nettokirjaus();
    nakyma->AlustaTiliointi();
    nakyma->AsetaTilioinninSummat();
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("Myyjä Oy||2871|124.00")}));
    // Nothing is on the debit side yet against 124 on the credit side, and a difference shows in
    // red.
    EXPECT_EQ(tausta("pnlDero"), QColor(Qt::red));
    // One record and the line for a new row.
    EXPECT_EQ(nakyma->malli()->rowCount(), 2);

    // In net mode the new row starts at zero, so the account splits the unposted 124: 124 / 1.24 =
    // 100 on 4000 and the remaining 24 on 2939.
    kirjoita(1, tiliointi::Debet, QStringLiteral("4000"));
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("Myyjä Oy||2871|124.00"), QStringLiteral("Myyjä Oy|4000||100.00"),
                           QStringLiteral("Myyjä Oy|2939||24.00")}));
    EXPECT_EQ(nakyma->malli()->rowCount(), 4);
    // The debit side is now 100 + 24 = 124, equal to the credit side, so the text is that of zero
    // and the background grey.
    EXPECT_EQ(paneeli("pnlDero"), eronTeksti(0));
    EXPECT_EQ(tausta("pnlDero"), QColor(0xC0, 0xC0, 0xC0));
    // The window is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the label itself has been hidden.
    EXPECT_FALSE(ikkuna->ohjain<QLabel>("pnlKero")->isVisibleTo(ikkuna.get()));
    // The current row's account names.
    EXPECT_EQ(paneeli("pnlD"), QStringLiteral("Ostot"));
    grd->setCurrentIndex(nakyma->malli()->index(0, 0));
    EXPECT_EQ(paneeli("pnlK"), QStringLiteral("Ostovelat"));
    // Row 0 has no debit account, so the name from the row before must not stay in the panel.
    EXPECT_TRUE(paneeli("pnlD").isEmpty());

    // A typed amount is stored as its number.
    kirjoita(1, tiliointi::Summa, QStringLiteral("90,5"));
    EXPECT_EQ(tyo->arvo(1, tiliointi::Summa).toDouble(), 90.5);
    // The debit side is 90.5 + 24 = 114.5 against 124, so the difference is back. A typed amount
    // doesn't correct the VAT row.
    EXPECT_EQ(tausta("pnlDero"), QColor(Qt::red));
}

TEST_F(TiliointiIkkunaTesti, ACellReachedByTheKeyboardTakesTheTypedTextAndF2OrADoubleClickEditsWithin)
{
    rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), 1000.0);
    rivi(myyja, {}, QStringLiteral("****"), 1000.0);
    // The rows went straight into the work table, so the view has to be told to show them.
    nakyma->nayta();
    ikkuna->show();
    ikkuna->activateWindow();
    // Without an active window there is no focus widget to receive the keys, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna.get()));
    grd->setFocus();
    // Types into whatever has the focus, key by key, as the keyboard does.
    const auto nappaile = [](const QString& teksti) {
        // The focus widget is asked for again for each character: the first one goes to the grid
        // and opens an editor, and the rest must go to that editor.
        for (const QChar merkki : teksti) QTest::keyClicks(QApplication::focusWidget(), QString(merkki));
    };
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };

    // Starts one column before Debet, so that the first Tab enters that cell by the keyboard. The
    // next two Tabs pass over Kredit to Summa.
    grd->setCurrentIndex(nakyma->malli()->index(1, tiliointi::Selite2));
    tab();
    nappaile(QStringLiteral("4000"));
    tab();
    tab();
    nappaile(QStringLiteral("400"));
    // Back by Shift+Tab: the cell before takes the typed text in place of its value too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCoreApplication::processEvents();
    nappaile(QStringLiteral("1910"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Text added to the old values would have given "****4000" and "****1910". The posting mode is
    // gross here, so 4000 doesn't split.
    EXPECT_EQ(rivit()[1], QStringLiteral("Myyjä Oy|4000|1910|400.00"));

    // F2 edits within: the cursor stands at the end.
    grd->setFocus();
    grd->setCurrentIndex(nakyma->malli()->index(1, tiliointi::Debet));
    QTest::keyClick(grd, Qt::Key_F2);
    nappaile(QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Typing in place of the value would have left just "1".
    EXPECT_EQ(tyo->arvo(1, tiliointi::Debet).toString(), QStringLiteral("40001"));
    // A double click edits within too.
    const QRect solu = grd->visualRect(nakyma->malli()->index(0, tiliointi::Selite));
    // visualRect() counts from the viewport's corner, so the clicks go to the viewport and not to
    // the table around it.
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, solu.center());
    QTest::mouseDClick(grd->viewport(), Qt::LeftButton, {}, solu.center());
    QCoreApplication::processEvents();
    nappaile(QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(tyo->arvo(0, tiliointi::Selite).toString(), QStringLiteral("Myyjä OyX"));
}

TEST_F(TiliointiIkkunaTesti, TabbingOntoTheNewRowLineAndLeavingTheGridAddsNoRow)
{
    // The accounts are on the same row, so the two sides stay equal whatever amount is typed.
    rivi(myyja, QStringLiteral("4000"), QStringLiteral("2871"), 0.0);
    nakyma->nayta();
    ikkuna->show();
    ikkuna->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna.get()));
    const auto nappaile = [](const QString& teksti) {
        for (const QChar merkki : teksti) QTest::keyClicks(QApplication::focusWidget(), QString(merkki));
    };
    grd->setFocus();
    grd->setCurrentIndex(nakyma->malli()->index(0, tiliointi::Summa));
    nappaile(QStringLiteral("6,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The grid has one record, so row 1 is the line for a new row. The rest of the test has no
    // meaning unless the Tab landed there.
    ASSERT_EQ(grd->currentIndex().row(), 1);

    auto* kopioi = ikkuna->ohjain<QPushButton>("cmdLeikepoydalle");
    // The click takes the focus out of the grid, which ends the visit to the new line with nothing
    // typed.
    QTest::mouseClick(kopioi, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), kopioi);
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("Myyjä Oy|4000|2871|6.00")}));

    // Typing on the line still adds the row.
    grd->setFocus();
    grd->setCurrentIndex(nakyma->malli()->index(1, tiliointi::Debet));
    nappaile(QStringLiteral("4010"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(rivit().size(), 2);
    // The amount is left out of the comparison, as in gross mode a new row is offered one from the
    // open difference.
    EXPECT_TRUE(rivit()[1].startsWith(QStringLiteral("Myyjä Oy|4010|"))) << rivit()[1].toStdString();
}

TEST_F(TiliointiIkkunaTesti, EnterInAnEditorOfTheLastColumnStoresOnceAndGoesOnToTheNextRow)
{
    rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), 1240.0);
    rivi(myyja, {}, QStringLiteral("****"), 1240.0);
    nakyma->nayta();
    ikkuna->show();
    ikkuna->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna.get()));
    // Has to exist before the first key so that it collects the warnings of the whole run.
    const QtWarnings varoitukset;
    grd->setFocus();
    grd->setCurrentIndex(nakyma->malli()->index(1, tiliointi::Debet));
    // The empty text in the middle stands for Kredit, which is just tabbed over and keeps its
    // "****".
    for (const QString& solu : {QStringLiteral("4000"), QString(), QStringLiteral("1000")}) {
        for (const QChar merkki : solu) QTest::keyClicks(QApplication::focusWidget(), QString(merkki));
        QTest::keyClick(QApplication::focusWidget(), solu == QLatin1String("1000") ? Qt::Key_Return : Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    // Qt warns when a view is told to store or close an editor that it no longer owns, so a second
    // store of the same editor would show here.
    EXPECT_EQ(varoitukset.text(), "");
    EXPECT_EQ(rivit()[1], QStringLiteral("Myyjä Oy|4000|****|1000.00"));
    // Row 2 is the line for a new row after the two records.
    EXPECT_EQ(grd->currentIndex().row(), 2);
    EXPECT_EQ(grd->currentIndex().column(), ui::firstVisibleColumn(*grd));
}

TEST_F(TiliointiIkkunaTesti, AmountsShowWithTwoDecimals)
{
    nakyma->AlustaTiliointi();
    // Both the comma and the point are taken as the decimal mark, but the grid shows a comma, and
    // no separator for thousands.
    const QList<QPair<QString, QString>> tapaukset{
        {"219,3", "219,30"}, {"30.7", "30,70"}, {"1254,9", "1254,90"}, {"5", "5,00"}};
    for (const auto& [kirjoitettu, naytetty] : tapaukset) {
        kirjoita(0, tiliointi::Summa, kirjoitettu);
        EXPECT_EQ(nakyma->malli()->index(0, tiliointi::Summa).data().toString(), naytetty) << kirjoitettu.toStdString();
    }
}

TEST_F(TiliointiIkkunaTesti, EnterAndRightInTheLastColumnGoOnToTheNextRow)
{
    nakyma->AlustaTiliointi();
    // With the first column hidden the move has to end in column 1, so a plain jump to column 0
    // would be noticed.
    grd->setColumnHidden(tiliointi::OstorKp, true);
    for (const Qt::Key nappain : {Qt::Key_Return, Qt::Key_Right}) {
        grd->setCurrentIndex(nakyma->malli()->index(0, tiliointi::Summa));
        QTest::keyClick(grd, nappain);
        EXPECT_EQ(grd->currentIndex().row(), 1);
        EXPECT_EQ(grd->currentIndex().column(), tiliointi::KirjanpKp);
    }
}

TEST_F(TiliointiIkkunaTesti, DeletingTheOnlyRowInTheGridLeavesAnEmptyRow)
{
    nakyma->AlustaTiliointi();
    grd->selectRow(0);
    // The record is removed through the grid, and an empty one takes its place, so the model still
    // counts one record and the new-row line.
    QTest::keyClick(grd, Qt::Key_Delete);
    EXPECT_EQ(rivit(), QStringList{QStringLiteral("|||")});
    EXPECT_EQ(nakyma->malli()->rowCount(), 2);
}

TEST_F(TiliointiIkkunaTesti, TheChartButtonTellsWhyThereIsNoPicker)
{
    // Settings without a chart name give the first message. Then perus() names the chart again and
    // its file is removed, which gives the second.
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtOstovelatTili = 2871\r\n");
    auto* nappi = ikkuna->ohjain<QPushButton>("cmdNaytaTilikartta");
    nappi->click();
    perus();
    QFile::remove(kartta);
    nappi->click();
    // The grid's right button and F9 stay silent.
    nakyma->avaaTilikartta(false);
    // Three attempts but two messages: the call with false adds none.
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Tilikarttaa ei ole määritetty. Tarkista perustiedoista"),
                           QStringLiteral("Tilikartta '") + kartta
                               + QStringLiteral("' ei ole levyllä. Tarkista perustiedoista")}));
}

TEST_F(TiliointiIkkunaTesti, ThePickerOpensWithAChartAndWritesIntoTheGrid)
{
    nakyma->AlustaTiliointi();
    bool avattiin = false;
    // The answer is set before the click, because the click doesn't return until the modal dialog
    // has closed.
    modal::answer([&](QDialog& kartta) { avattiin = kartta.objectName() == QStringLiteral("frmTiliointiTilikartta"); });
    ikkuna->ohjain<QPushButton>("cmdNaytaTilikartta")->click();
    EXPECT_TRUE(avattiin);

    // On the line for a new row the account makes a row of its own, then splits in net mode.
    nettokirjaus();
    grd->setCurrentIndex(nakyma->malli()->index(1, tiliointi::Debet));
    EXPECT_TRUE(nakyma->ollaanLisaysrivilla());
    // The default row has no amount yet. This 124 on the credit side is what the split below
    // divides.
    tyo->aseta(0, tiliointi::Summa, 124.0);
    // Writes the account and nothing else. The split is a separate call with the column of the
    // same side.
    kirjaaTiliKohteeseen(*nakyma, debetiksi, QStringLiteral("4000"));
    nakyma->HoidaNettokirjaus(debetiksi.sarake);
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("||2871|124.00"), QStringLiteral("|4000||100.00"),
                           QStringLiteral("|2939||24.00")}));
    // On a row the account replaces its side.
    grd->setCurrentIndex(nakyma->malli()->index(0, tiliointi::Debet));
    EXPECT_FALSE(nakyma->ollaanLisaysrivilla());
    kirjaaTiliKohteeseen(*nakyma, kreditiksi, QStringLiteral("2940"));
    // The credit account is replaced, while the empty debit side and the amount stay.
    EXPECT_EQ(rivit()[0], QStringLiteral("||2940|124.00"));
}

TEST_F(TiliointiIkkunaTesti, RowsGoToAndComeFromTheClipboard)
{
    nakyma->AlustaTiliointi();
    ikkuna->ohjain<QPushButton>("cmdLeikepoydalle")->click();
    EXPECT_TRUE(clipboard.text().startsWith(
        QStringLiteral("Ostor kp\tKirjanpidon kp\tSelite\tSelite2\tDebet\tKredit\tSumma\r\n")));

    // Seven fields in the order of the heading above: two empty ones, the description, an empty
    // one, the debit account, an empty credit account and the amount.
    clipboard.setText(QStringLiteral("\t\tliitetty\t\t4000\t\t10\r\n"));
    // Pasting asks a question first, so the answer has to wait ready before the click.
    prompts.answer(ui::vbYes);
    ikkuna->ohjain<QPushButton>("cmdLiita")->click();
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("||2871|"), QStringLiteral("liitetty|4000||10.00")}));
    // The pasted row puts 10 on the debit side, and the default row on 2871 has no amount to set
    // against it.
    EXPECT_EQ(paneeli("pnlDero"), eronTeksti(10));
}

TEST_F(TiliointiIkkunaTesti, ColumnWidthsPersistAndAllColumnsComeBack)
{
    nakyma->AlustaTiliointi();
    grd->horizontalHeader()->resizeSection(tiliointi::Selite, 211);
    grd->setColumnHidden(tiliointi::OstorKp, true);
    // This last change comes after the hiding, so the stored file must hold the width 210 instead
    // of 211 and the hidden column too.
    grd->horizontalHeader()->resizeSection(tiliointi::Selite, 210);
    ASSERT_TRUE(QFileInfo::exists(tiliointi::polku(tiliointi::leveysTiedosto)));

    Valilehti toinen;
    toinen.ohjain<QLineEdit>("txtSumma")->setText(summa);
    toinen.ohjain<QLineEdit>("txtMyyjanNimi")->setText(myyja);
    // A second view with its own controls, so the width and the hidden column can have come only
    // from the file. Declared after its widgets, it is destroyed before them.
    TiliointiNakyma luettu(&toinen, *tyo);
    luettu.ladataan = true;
    luettu.lueLeveydet();
    EXPECT_EQ(luettu.grd()->columnWidth(tiliointi::Selite), 210);
    EXPECT_TRUE(luettu.grd()->isColumnHidden(tiliointi::OstorKp));
    toinen.ohjain<QPushButton>("cmdNaytaKaikkiSarat")->click();
    EXPECT_FALSE(luettu.grd()->isColumnHidden(tiliointi::OstorKp));
}

TEST_F(TiliointiIkkunaTesti, TheTabStripHandsTheFocusOnToTheGrid)
{
    QTabWidget valilehdet;
    valilehdet.addTab(new QWidget, QStringLiteral("Laskun tiedot"));
    valilehdet.addTab(new Valilehti, QStringLiteral("Tiliöinti"));
    // The view gets the whole tab widget and finds its controls inside the second page.
    TiliointiNakyma valilehdella(&valilehdet, *tyo);
    // The page of the grid must be the current one, since a hidden widget can't take the focus.
    valilehdet.setCurrentIndex(1);
    valilehdet.show();
    QApplication::setActiveWindow(&valilehdet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&valilehdet));
    valilehdet.tabBar()->setFocus();
    EXPECT_TRUE(valilehdella.grd()->hasFocus());
    valilehdet.setCurrentIndex(0);
    // On the other page there is no grid to hand the focus to, so the strip keeps it.
    valilehdet.tabBar()->setFocus();
    EXPECT_TRUE(valilehdet.tabBar()->hasFocus());
}
