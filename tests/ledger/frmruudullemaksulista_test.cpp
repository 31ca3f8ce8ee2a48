/*
 * Tests the payment list shown on screen: its columns and sum boxes, its clipboard copy, the
 * recording of payments and the ways it is opened, replaced and closed. A test first stores
 * invoices and shows the open items, then makes the list for a payment date answered in advance,
 * and works through the window's buttons. Results are read from the prompts, the ledger rows and
 * the loaded window. Global hooks stand between the ledger and the other windows, so the fixture
 * and some tests put their own functions in them.
 */
#include "ledger/frmruudullemaksulista.h"

#include "ledger/ledger_fixture.h"

#include "core/asetukset.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmmaksulistapapasetukset.h"
#include "payments/lmp.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/form_state.h"
#include "platform/vb/datetime.h"
#include "shell/frmmdi.h"
#include "shell/tyovaihe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

namespace {

// The payment date typed in the tests is this same day, 1.2.2024.
const QDate tanaan(2024, 2, 1);

class RuutulistaTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        vb::setClock([] { return QDateTime(tanaan, QTime(12, 0)); });
        gNaytaAvoimetIkkuna = frmAvoimet::nayta;
        // Stands in for the question about the paying account: it notes which payment material was
        // set at the time, picks account 1910 and lets the recording go on.
        gKysyMaksutili = [this] {
            tilikysymykset << QStringLiteral("tallennus/") + gMaksuaineisto;
            gMaksutili = QStringLiteral("1910");
            return true;
        };
        kehys = frmMDI::lataa();
        kehys->naytaJatka(false);
        kehys->showNormal();
        // A fixed frame size gives the grid the same room in each test, which the column width
        // checks depend on.
        kehys->resize(1400, 800);
    }

    void TearDown() override
    {
        frmAvoimet::unload();
        // Objects waiting in deleteLater are destroyed here, while what the base fixture set up
        // still exists; without an event loop running they would otherwise linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KirjanpitoTesti::TearDown();
    }

    void laskut()
    {
        maksulistanLaskut({{QStringLiteral("Laskunnumero"), QStringLiteral("2024-117")},
                           {QStringLiteral("Viitenumero"), QStringLiteral("RF18539007547034")},
                           {QStringLiteral("IBAN"), QStringLiteral("FI2112345600000785")}});
    }

    // The list shown for today's payment date.
    frmRuudulleMaksulista* lista()
    {
        // The date must be queued before the call, because making the list asks for it before
        // returning. The result is null if no list was loaded.
        prompts.answerInput(QStringLiteral("1.2.2024"));
        MaksulistaRuudulle();
        EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        return frmRuudulleMaksulista::ladattu();
    }

    static QPushButton* nappi(QWidget* ikkuna, const char* nimi)
    {
        return ikkuna->findChild<QPushButton*>(QString::fromUtf8(nimi));
    }

    // A twip is 1/1440 inch, so at 96 dots per inch 1000 twips give 66.67, rounded to 67 pixels.
    static int px(double twips)
    {
        return qRound(twips * QApplication::primaryScreen()->logicalDotsPerInchX() / 1440.0);
    }

    // Where column i of the grid begins, in the window's pixels.
    static int sarakkeenAlku(frmRuudulleMaksulista* ikkuna, int i)
    {
        QTableView* grid = ikkuna->grdRuudulle();
        // columnViewportPosition counts from the viewport's left edge, so the point is mapped to
        // the window, where the sum boxes have their coordinates.
        return grid->viewport()->mapTo(ikkuna, QPoint(grid->columnViewportPosition(i), 0)).x();
    }

    // The seller, invoice number, reference and account share the room of six default columns.
    static int tekstienLeveys(const QTableView* grid)
    {
        int leveys = 0;
        // Only the sum of these four is fixed; how it is split among them depends on the contents,
        // so a test can't expect a width for one alone.
        for (int i : {2, 4, 5, 6}) leveys += grid->columnWidth(i);
        return leveys;
    }

    frmMDI* kehys = nullptr;
    QStringList tilikysymykset;
};

}  // namespace

TEST_F(RuutulistaTesti, TheListShowsTheMarkedRowsWithSumsUnderTheAmountColumns)
{
    laskut();
    frmRuudulleMaksulista* ikkuna = lista();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Maksulista ruudulle"));
    QTableView* grid = ikkuna->grdRuudulle();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(2, 13).data().toString(), QStringLiteral("0,39"));
    // The payments are 98, 40 and 0,39, together 138,39. The 60,00 under column 16 is what the
    // part payment of 40 leaves open of 100.
    EXPECT_EQ(ikkuna->lblSumma(13)->text().trimmed(), QStringLiteral("138,39"));
    EXPECT_EQ(ikkuna->lblSumma(14)->text().trimmed(), QStringLiteral("2,01"));
    EXPECT_EQ(ikkuna->lblSumma(16)->text().trimmed(), QStringLiteral("60,00"));
    // Boxes show from column 9 on, except under 11, which holds the due date and has nothing to
    // add up.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(ikkuna->lblSumma(i)->isVisible(), i >= 9 && i != 11) << i;

    const ui::Grid leveydet(grid);
    for (int i : {0, 1, 3, 7, 8}) EXPECT_NEAR(leveydet.columnWidth(i), 50, 15) << i;
    EXPECT_NEAR(tekstienLeveys(grid), 6 * grid->horizontalHeader()->defaultSectionSize(), 4);
    // Every amount 1000 twips, or what its title needs to show whole, in bold as a chosen row
    // shows it where the room holds that.
    for (int i : {9, 10, 12, 13}) {
        // The larger of the two widths wins: a short title leaves the column at 1000 twips, a long
        // one widens it.
        const int otsikolle = ui::titlePixels(*grid->horizontalHeader(), i);
        EXPECT_EQ(grid->columnWidth(i), qMax(px(1000), otsikolle)) << i;
    }

    // The boxes follow the columns as they are widened, and a column hidden takes its box along
    // at the next layout.
    auto allaSarakkeen = [&](int i) {
        EXPECT_NEAR(ikkuna->lblSumma(i)->x(), sarakkeenAlku(ikkuna, i), 2) << i;
        EXPECT_EQ(ikkuna->lblSumma(i)->width(), grid->columnWidth(i)) << i;
    };
    // Column 11 is checked too: its box is hidden but still placed under its column.
    for (int i = 9; i < 17; ++i) allaSarakkeen(i);
    EXPECT_EQ(ikkuna->lblSumma(13)->y(), ikkuna->height() - px(350));
    // Widening column 6 pushes the later columns right, and hiding column 10 pulls those after it
    // left, so both movements must reach the boxes together. The window is then resized by 20
    // pixels to bring about the layout that hides box 10.
    grid->horizontalHeader()->resizeSection(6, grid->columnWidth(6) + 80);
    grid->setColumnHidden(10, true);
    ikkuna->resize(ikkuna->width() + 20, ikkuna->height());
    QApplication::processEvents();
    for (int i : {9, 12, 13, 14, 15, 16}) allaSarakkeen(i);
    EXPECT_FALSE(ikkuna->lblSumma(10)->isVisible());
}

TEST_F(RuutulistaTesti, ALongNameAndAccountTakeTheRoomOfShortNumbersAndShowWhole)
{
    // The short invoice number and reference need little, so the room they give up must go to the
    // seller and the account.
    maksulistanLaskut({{QStringLiteral("Myyjän nimi"), QStringLiteral("Sähkö ja Vesi Länsi-Suomen Energia Oy")},
                       {QStringLiteral("Laskunnumero"), QStringLiteral("117")},
                       {QStringLiteral("Viitenumero"), QStringLiteral("13")},
                       {QStringLiteral("IBAN"), QStringLiteral("FI86 8000 1234 5678 9012 34")}});
    frmRuudulleMaksulista* ikkuna = lista();
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grdRuudulle();
    const QHeaderView* otsikot = grid->horizontalHeader();
    // QTableView makes sizeHintForColumn protected, while the base class has it public, so the
    // call goes through a base pointer.
    const auto* solut = static_cast<const QAbstractItemView*>(grid);
    for (int i : {2, 4, 5, 6}) {
        EXPECT_GE(grid->columnWidth(i), solut->sizeHintForColumn(i)) << i;
        EXPECT_GE(grid->columnWidth(i), otsikot->sectionSizeHint(i)) << i;
    }
    // Fitting the long texts must not widen the four columns as a whole, or the amount columns
    // would lose their place.
    EXPECT_NEAR(tekstienLeveys(grid), 6 * otsikot->defaultSectionSize(), 4);
}

TEST_F(RuutulistaTesti, TheCopyHasTheFieldNamesAsTitles)
{
    laskut();
    nappi(lista(), "cmdLeikepoydalle")->click();
    // Rows end in CR LF and fields are split by tabs. The first row has the titles, so the first
    // invoice is at index 1.
    const QStringList rivit = clipboard.text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(
        rivit.first(),
        QStringLiteral("Reskontratunniste\tTositenumero\tMyyjä\tTavara\tLasku nro\tViitenumero\tIBAN\tBIC\t"
                       "Kassapäivä\tKassasumma\tSumma\tEräpäivä\tAvoinna\tMaksetaan\tAlennus\tYlikorko\tAvoimeksi"));
    // The two tabs after the 1 show that a missing voucher number keeps its place as an empty
    // field.
    EXPECT_TRUE(rivit.value(1).startsWith(QStringLiteral("1\t\tÄyräpää Oy\t")));
}

TEST_F(RuutulistaTesti, AcceptingAsksThenRecordsAfterThePayingAccountReloadsAndCloses)
{
    laskut();
    frmRuudulleMaksulista* ikkuna = lista();
    // A value left from making a payment file. The account question must see it cleared, which is
    // why the note expected below ends at the slash instead of reading "tallennus/SEPA".
    gMaksuaineisto = QStringLiteral("SEPA");
    prompts.answer(ui::vbNo);
    nappi(ikkuna, "cmdHyvaksy")->click();
    EXPECT_EQ(frmRuudulleMaksulista::ladattu(), ikkuna) << "No keeps the list";
    EXPECT_TRUE(tilikysymykset.isEmpty());

    prompts.answer(ui::vbYes);
    nappi(ikkuna, "cmdHyvaksy")->click();
    EXPECT_EQ(prompts.messageTexts(), QStringList(2, QStringLiteral("Tallennetaanko maksut?")));
    EXPECT_EQ(tilikysymykset, QStringList{QStringLiteral("tallennus/")}) << "every account is offered";
    // The first invoice is closed by 98 paid and 2 of discount, the second was not marked and
    // stays as it was, and the third has 40 paid of 100 and moves to state 2 with 60 open. The
    // last is stored as 0.4 without discount, although the list shows 0,39.
    EXPECT_EQ(ledger("Tila, Suoritus, Alennus, Avoinna"),
              QStringList({QStringLiteral("3|98|2|0"), QStringLiteral("1|<null>|<null>|50"),
                           QStringLiteral("2|40|0|60"), QStringLiteral("3|0.4|0|0")}));
    EXPECT_EQ(frmRuudulleMaksulista::ladattu(), nullptr);
    // The unmarked invoice and the partly paid one remain open.
    EXPECT_EQ(gAvoimetRs->recordCount(), 2) << "the open items are reloaded";
}

// Another workstation marks the unmarked invoice and types a new amount on a listed one while the
// list is on the screen: "Hyväksy!" records the other two as shown, leaves the invoice marked since
// for a list of its own and names the one marked anew instead of paying it an amount never shown.
TEST_F(RuutulistaTesti, AcceptingRecordsThePaymentsTheListShowsAsItShowsThem)
{
    laskut();
    frmRuudulleMaksulista* ikkuna = lista();
    // A second connection writes straight to the database, so the open list knows nothing of the
    // changes until the payments are recorded.
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    kanta.execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE [Myyjän nimi] = 'Ei merkitty'"));
    kanta.execute(QStringLiteral(
        "UPDATE Ostolaskut SET Maksuehdotus = '60', Laskunnumero = 'Ö-5' WHERE [Myyjän nimi] = 'Öljy Ab'"));
    prompts.answer(ui::vbYes);
    // The answers are used in order: Yes to the question, then OK to the notice about the invoice
    // left out.
    prompts.answer(ui::vbOK);
    nappi(ikkuna, "cmdHyvaksy")->click();
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Tallennetaanko maksut?"),
                           QStringLiteral("Näiden laskujen maksuja ei tallennettu, koska laskuja on muutettu tällä "
                                          "välin toisessa ikkunassa tai toisella työasemalla:\n\nÖljy Ab, lasku "
                                          "Ö-5\n\nTarkista laskut ja tallenna niiden maksut tarvittaessa käsin.")}));
    // A recorded payment clears its Maksuehdotus. The two marks made meanwhile, x and 60, stay in
    // place with nothing paid, ready for a later list.
    EXPECT_EQ(ledger("Tila, Maksuehdotus, Suoritus"),
              QStringList({QStringLiteral("3|<null>|98"), QStringLiteral("1|x|<null>"), QStringLiteral("1|60|<null>"),
                           QStringLiteral("3|<null>|0.4")}));
}

TEST_F(RuutulistaTesti, NothingMarkedOrAnOverpaymentRefusedStopsBeforeTheDate)
{
    NaytaAvoimetLaskut();
    MaksulistaRuudulle();
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei maksettavia")});
    avoin(QStringLiteral("Yli"), 100, QDate(2024, 2, 20), {{QStringLiteral("Maksuehdotus"), QStringLiteral("150")}});
    // The invoice was added after the open items were read, so they are shown again before the
    // list is made from them.
    NaytaAvoimetLaskut();
    prompts.answer(ui::vbNo);
    MaksulistaRuudulle();
    EXPECT_TRUE(prompts.messages.last().text.startsWith(QStringLiteral("Myyjän Yli laskua on avoinna 100,00")));
    // No input prompt means that the refusal came before the question about the payment date.
    EXPECT_TRUE(prompts.inputPrompts.isEmpty());
    EXPECT_EQ(frmRuudulleMaksulista::ladattu(), nullptr);
}

TEST_F(RuutulistaTesti, AListMadeAgainReplacesTheOpenOneAndThePaymentFilesSkipTheChecks)
{
    laskut();
    frmRuudulleMaksulista* ensimmainen = lista();
    ASSERT_NE(ensimmainen, nullptr);
    frmRuudulleMaksulista* toinen = lista();
    ASSERT_NE(toinen, nullptr);
    // The second call must build a new window, since the old one would still show the rows as they
    // were when it was made.
    EXPECT_NE(toinen, ensimmainen);
    EXPECT_EQ(kehys->findChild<QMdiArea*>()->subWindowList().size(), 2) << "the open items and one list";

    QStringList avatut;
    // The comma expression notes the title and then returns true, as if an account had been
    // chosen, so the button goes on to open its window.
    maksulistaIkkunat().kysyMaksutili = [&](const QString& otsikko) { return avatut << otsikko, true; };
    maksulistaIkkunat().avaaSepa = [&] { avatut << QStringLiteral("SEPA"); };
    maksulistaIkkunat().avaaLmp = [&] { avatut << QStringLiteral("LMP"); };
    nappi(toinen, "cmdSepa")->click();
    nappi(toinen, "cmdLmp")->click();
    // For both buttons the account question comes first, with its own title, and the file window
    // after it.
    EXPECT_EQ(avatut,
              QStringList({QStringLiteral("SEPA-tilisiirron XML-tiedoston luonti"), QStringLiteral("SEPA"),
                           QStringLiteral("LMP-tiedoston luonti"), QStringLiteral("LMP")}));
    EXPECT_EQ(prompts.messages.size(), 0);

    SuljeRuudulleMaksulista();
    EXPECT_EQ(frmRuudulleMaksulista::ladattu(), nullptr);
}

TEST_F(RuutulistaTesti, ThePaperSettingsKeepTheirStateAndTheListReadsThem)
{
    {
        frmMaksulistaPapAsetukset ikkuna;
        EXPECT_TRUE(ikkuna.findChild<QRadioButton*>(QStringLiteral("optVaaka"))->isChecked());
        EXPECT_TRUE(ikkuna.findChild<QCheckBox*>(QStringLiteral("chkLsno"))->isChecked());
        ikkuna.findChild<QRadioButton*>(QStringLiteral("optPysty"))->setChecked(true);
        ikkuna.findChild<QCheckBox*>(QStringLiteral("chkLsno"))->setChecked(false);
        nappi(&ikkuna, "cmdPeruuta")->click();
    }
    // Both settings are flipped in the window, so a cancel that stored either of them would fail
    // here.
    EXPECT_EQ(paperilista::asetukset(), (paperilista::Asetukset{true, true})) << "Peruuta keeps nothing";
    {
        frmMaksulistaPapAsetukset ikkuna;
        ikkuna.findChild<QRadioButton*>(QStringLiteral("optPysty"))->setChecked(true);
        ikkuna.findChild<QCheckBox*>(QStringLiteral("chkLsno"))->setChecked(false);
        nappi(&ikkuna, "cmdOK")->click();
    }
    EXPECT_EQ(paperilista::asetukset(), (paperilista::Asetukset{false, false}));
    // A new window has only the stored settings to start from, so this shows that they are read
    // back as well as written.
    frmMaksulistaPapAsetukset ikkuna;
    EXPECT_TRUE(ikkuna.findChild<QRadioButton*>(QStringLiteral("optPysty"))->isChecked());
    EXPECT_FALSE(ikkuna.findChild<QCheckBox*>(QStringLiteral("chkLsno"))->isChecked());
}

TEST_F(RuutulistaTesti, TheMenuEntriesAreThere)
{
    laskut();
    frmAvoimet* avoimet = frmAvoimet::ladattu();
    ASSERT_NE(avoimet, nullptr);
    auto* ruudulle = avoimet->findChild<QAction*>(QStringLiteral("mnuMaksulistaRuudulle"));
    ASSERT_NE(ruudulle, nullptr);
    for (const char* nimi : {"mnuMaksulistaRuudulle", "mnuMaksulistaPaperille", "mnuMaksulistaAsetukset"})
        EXPECT_TRUE(avoimet->findChild<QAction*>(QString::fromUtf8(nimi))->isEnabled()) << nimi;
    prompts.answerInput(QStringLiteral("1.2.2024"));
    // Triggering the menu action takes the same path as a user's choice, including the date
    // question answered just above.
    ruudulle->trigger();
    frmRuudulleMaksulista* ikkuna = frmRuudulleMaksulista::ladattu();
    ASSERT_NE(ikkuna, nullptr);
    QApplication::processEvents();
    // With this variable set to a file name the test also saves a picture of the tiled frame
    // there; without it the checks are already complete.
    const QString kuva = qEnvironmentVariable("MAKSULISTA_KUVA");
    if (kuva.isEmpty()) return;
    kehys->findChild<QMdiArea*>()->tileSubWindows();
    QApplication::processEvents();
    kehys->grab().save(kuva);
}

TEST_F(RuutulistaTesti, ThePaymentFileWindowsCloseTheListThroughWhatEnteringTheLedgerConnects)
{
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtNimi = Testi Oy\r\nlstRahayksikko = EURO\r\n");
    laskut();
    gYritysAvattu = true;
    // Entering the ledger is what fills the hook used below, so the test calls this instead of
    // setting the hook itself. The company's settings and the open company flag are in place
    // before it.
    KaynnistaOstolaskutila();
    ASSERT_NE(lista(), nullptr);
    const auto& sulje = lmpKytkennat().suljeRuudulleMaksulista;
    // Calling an empty std::function would throw, so the connection is checked first.
    ASSERT_TRUE(sulje);
    sulje();
    EXPECT_EQ(frmRuudulleMaksulista::ladattu(), nullptr);
}
