/*
 * Drives the purchase invoice entry window through its real widgets: a test seeds the ledger, the
 * seller register and the company's settings files, opens the window over the open-items list,
 * sends clicks and keys, and reads back boxes, posting rows, focus and message texts. The fixture
 * finds controls by object name in whichever entry window is loaded at that moment, so its lookups
 * need an open window. Settings and register rows are generally written before the step that reads
 * them, because the window takes its defaults as it opens or is cleared. Prompt answers are
 * likewise queued before the action that asks. Several results are worked figures, such as due
 * dates, cash discounts and voucher numbers, that follow from the seeded data.
 */
#include "ledger/avoimet_fixture.h"

#include "common/iban.h"
#include "core/globals.h"
#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/frmmaaritavaluutanpaikka.h"
#include "ledger/frmmaaritaviestintyyppi.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/jet/errors.h"
#include "platform/ui/window_helpers.h"
#include "register/koastuote.h"
#include "support/access_keys.h"
#include "support/captions.h"
#include "support/keyboard_checks.h"
#include "support/workstations.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

using Tila = frmLisaaOstolasku::Tila;

class Syotto : public AvoimetIkkunaTesti {
protected:
    // The entry window is taken down first, while the list and the company set up by the base
    // fixture are still there; the base teardown then runs on a state without an entry window on
    // top.
    void TearDown() override
    {
        frmLisaaOstolasku::pura();
        AvoimetIkkunaTesti::TearDown();
    }

    // The open-items window, shown in the main frame, standing on the row.
    frmAvoimet* avoimet(int rivi = 0)
    {
        NaytaAvoimetLaskut();
        frmAvoimet* ikkuna = frmAvoimet::ladattu();
        // An empty or shorter list is left without a chosen row instead of being given an index
        // outside the model, so tests that seed no invoices can use the same helper.
        if (ikkuna->grd()->model()->rowCount() > rivi)
            ikkuna->grd()->setCurrentIndex(ikkuna->grd()->model()->index(rivi, 1));
        return ikkuna;
    }

    // Menu items are found by object name below the given window and triggered without a null
    // check, so a misspelt name crashes the test rather than failing an expectation.
    static void valitse(QWidget* ikkuna, const QString& kohta) { ikkuna->findChild<QAction*>(kohta)->trigger(); }

    // A new invoice's window over the open items, active for the keyboard; null when it is not.
    frmLisaaOstolasku* aktiivinenUusi()
    {
        // The list has to be up before the entry window opens over it. Focus tests need the window
        // to be truly active, since otherwise the application has no focus widget to send keys to;
        // callers therefore stop with ASSERT_NE on a null result.
        avoimet();
        frmLisaaOstolasku::avaa(Tila::Uusi);
        frmLisaaOstolasku* ikkuna = syotto();
        ikkuna->activateWindow();
        return QTest::qWaitForWindowActive(ikkuna) ? ikkuna : nullptr;
    }

    // Looked up afresh at each call, so after a close and reopen it gives the new window, and null
    // once the window is closed. Pointers that a test keeps from before a close must not be used
    // afterwards.
    static frmLisaaOstolasku* syotto() { return frmLisaaOstolasku::ladattu(); }
    // The work rows of the posting tab.
    static QList<QVariantList> tyorivit()
    {
        // Copies the rows out of the window's own work set, not out of the ledger, so unsaved
        // posting changes are seen too. The local list hides the fixture's counter of the same
        // name.
        const Tiliointityo& tyo = syotto()->tiliointi().tiliointi().tyo();
        QList<QVariantList> rivit;
        for (int rivi = 0; rivi < tyo.maara(); ++rivi) {
            QVariantList arvot;
            for (int sarake = 0; sarake < tiliointi::sarakkeita; ++sarake) arvot << tyo.arvo(rivi, sarake);
            rivit << arvot;
        }
        return rivit;
    }
    // Goes through the common control wrapper, so one call reads a line box, a combo box's current
    // text or the multi-line message box. The expected lists of name and value in the tests depend
    // on that.
    static QString teksti(const QString& nimi) { return ui::Control(syotto()->findChild<QWidget*>(nimi)).text(); }
    template <class W = QWidget>
    static W* ohjain(const QString& nimi)
    {
        // EXPECT is used because a gtest ASSERT cannot return from a function with a return value.
        // A missing control is thus reported by name, but the null pointer still goes back to the
        // caller.
        W* w = syotto()->findChild<W*>(nimi);
        EXPECT_NE(w, nullptr) << nimi.toStdString();
        return w;
    }

    // Seller cards in the company's register, each a list of field and value.
    void myyjat(const QList<Kentat>& kortit)
    {
        // The card file is created anew in the company's folder and filled through a table
        // recordset. A field not listed for a card is simply not set, so each test names just the
        // fields its case turns on. It has to run before the search that is to find the cards.
        const QString polku = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
        luoKortistotiedosto(polku);
        jet::Database kanta = jet::Database::open(polku);
        const auto rs = kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Table);
        for (const Kentat& kortti : kortit) {
            rs->addNew();
            for (const auto& [kentta, arvo] : kortti) rs->setValue(kentta, arvo);
            rs->update();
        }
    }

    // A full invoice of the ledger with two posting rows, and another invoice's row beside them.
    void taysiLasku(const QString& viestinTyyppi = QStringLiteral("5 = 70 merkin pituinen vapaa viesti"))
    {
        // The cash figures fit together: 1234.50 less 1209.81 is a discount of 24.69, which is 2 %
        // of the sum. The discount and its percentage are not stored here, so a loaded window that
        // shows 24,69 and 2,00 has worked them out.
        avoin(QStringLiteral("Myyjä Oy"), 1234.5, QDate(2025, 2, 15),
              {{QStringLiteral("Myyjän nro"), QStringLiteral("1002")},
               {QStringLiteral("Myyjän pankki"), QStringLiteral("Nordea")},
               {QStringLiteral("Myyjän tili"), QStringLiteral("123456-785")},
               {QStringLiteral("Tavaran selostus"), QStringLiteral("Tarvikkeet")},
               {QStringLiteral("Laskunnumero"), QStringLiteral("L-77")},
               {QStringLiteral("Viitenumero"), QStringLiteral("13")},
               {QStringLiteral("Laskun pvm"), QDateTime(QDate(2025, 1, 31), QTime())},
               {QStringLiteral("Kassapäivä"), QDateTime(QDate(2025, 2, 7), QTime())},
               {QStringLiteral("Kassasumma"), 1209.81},
               {QStringLiteral("Laskun valuutta"), QStringLiteral("EUR")},
               {QStringLiteral("Laskun summa valuutassa"), 1234.5},
               {QStringLiteral("Tositenumero"), QStringLiteral("41")},
               {QStringLiteral("Viestin tyyppi"), viestinTyyppi},
               {QStringLiteral("Viesti"), QStringLiteral("Vapaa viesti")},
               {QStringLiteral("IBAN"), QStringLiteral("FI37 1234 5600 0000 85")},
               {QStringLiteral("Maakoodi"), QStringLiteral("FI")}});
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        // Values are bound to the placeholders in the order of the named columns. Without the
        // leading invoice id that order is also the order of the work rows, so index 0 is the
        // first cost centre column, 4 the debit, 5 the credit and 6 the sum.
        const QString lisays = QStringLiteral(
            "INSERT INTO Tiliöintirivit (Laskuntunniste, [Ostor kp], [Kirjanp kp], Selite, "
            "Selite2, Debet, Kredit, Summa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        kanta.execute(lisays,
                      {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Tarvikkeet"),
                       QVariant(), QStringLiteral("4000"), QStringLiteral("****"), 995.56});
        kanta.execute(lisays,
                      {QStringLiteral("1"), QVariant(), QVariant(), QStringLiteral("Tarvikkeet"), QVariant(),
                       QStringLiteral("****"), QStringLiteral("2870"), 1234.5});
        // This row carries invoice id 2 and would show up as a third posting row if loading did
        // not filter by the id.
        kanta.execute(lisays,
                      {QStringLiteral("2"), QVariant(), QVariant(), QStringLiteral("Muu"), QVariant(),
                       QStringLiteral("4000"), QStringLiteral("****"), 1.0});
    }
};

}  // namespace

TEST_F(Syotto, ANewInvoiceOpensBesideTheNarrowedFrameWithFreeIdsAndTheNextVoucherNumber)
{
    // With the option for the largest number plus one switched on, the voucher 17 in the ledger
    // makes the next number 18. Both settings files must be there before the window opens, as it
    // fills the voucher box and the default message type on opening.
    avoin(QStringLiteral("A"), 10, QDate(2025, 1, 1), {{QStringLiteral("Tositenumero"), QStringLiteral("17")}});
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "optLaskTosnoSuurinPlus1 = True\r\n");
    writeBytes(gYrityksenHakemisto + QStringLiteral("viestyyp.oma"),
               "lstViestinTyyppi = 3 = 60 merkin pituinen vapaa viesti\r\n");
    frmAvoimet* lista = avoimet();
    QWidget* kehys = lista->window();
    kehys->showMaximized();
    // The frame is maximized, and the geometry it would return to is noted as well. Opening the
    // entry window narrows the frame, so closing has to restore both the maximized state and this
    // underlying rectangle.
    const QRect ennen = kehys->normalGeometry();
    valitse(lista, QStringLiteral("mnuMuokkaaLisaa"));

    frmLisaaOstolasku* ikkuna = syotto();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Lisää ostolasku"));
    EXPECT_TRUE(gLisaysikkunaAuki);
    // The seeded invoice holds id 1 in both number series, so the first free one is 2 in each.
    EXPECT_EQ(ikkuna->seuraavaLaskuntunniste(), QStringLiteral("2"));
    EXPECT_EQ(ikkuna->seuraavaReskontratunniste(), QStringLiteral("2"));
    EXPECT_EQ(teksti(QStringLiteral("txtTositenumero")), QStringLiteral("18"));
    // The voucher number is filled in but locked; the user has to open the box with its own button
    // before typing another number.
    EXPECT_FALSE(ohjain(QStringLiteral("txtTositenumero"))->isEnabled());
    EXPECT_EQ(teksti(QStringLiteral("lstViestinTyyppi")), QStringLiteral("3 = 60 merkin pituinen vapaa viesti"));
    EXPECT_TRUE(ohjain(QStringLiteral("txtViesti"))->isVisibleTo(ikkuna));
    for (const QString& nappi :
         {QStringLiteral("cmdTallennaJatka_0"), QStringLiteral("cmdTallennaJatka_1"), QStringLiteral("cmdTyhjenna")})
        EXPECT_TRUE(ohjain(nappi)->isVisible()) << nappi.toStdString();
    EXPECT_EQ(ikkuna->valilehdet()->currentIndex(), 0);

    // The entry window takes the top left corner of the available screen area and the frame gets
    // what remains to its right. QRect::right() is the last pixel inside the rectangle, so the
    // neighbour starts at right() + 1 with neither gap nor overlap.
    const QRect alue = ikkuna->screen()->availableGeometry();
    EXPECT_EQ(ikkuna->frameGeometry().topLeft(), alue.topLeft());
    EXPECT_TRUE(kehys->isVisible());
    EXPECT_FALSE(kehys->isMaximized());
    EXPECT_EQ(kehys->frameGeometry().left(), ikkuna->frameGeometry().right() + 1);
    // On a screen no wider than the entry window nothing remains for the frame to fill, so its
    // right edge is checked only when there is room left.
    if (alue.width() > ikkuna->frameGeometry().width()) {
        EXPECT_EQ(kehys->frameGeometry().right(), alue.right());
    }
    EXPECT_EQ(kehys->frameGeometry().height(), alue.height());

    // A second "&Lisää ostolasku..." comes back to the same window; "&Poistu" gives the frame back.
    valitse(lista, QStringLiteral("mnuMuokkaaLisaa"));
    // Comparing pointers shows that the open window was reused; a second window with the same
    // contents would fail here.
    EXPECT_EQ(syotto(), ikkuna);
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdPoistu")), Qt::LeftButton);
    EXPECT_EQ(syotto(), nullptr);
    EXPECT_FALSE(gLisaysikkunaAuki);
    EXPECT_TRUE(kehys->isMaximized());
    EXPECT_EQ(kehys->normalGeometry(), ennen);
}

// The seller's IBAN of the longest SEPA kind shows whole in the entry box.
TEST_F(Syotto, TheIbanBoxShowsAnIbanOfAnySepaCountryWhole)
{
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    // Pending layout work has to be done before the box is measured, or its width would not yet be
    // the one the user sees.
    QCoreApplication::processEvents();
    for (const QString& iban : {QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"), ibanLeveimmillaan})
        expectTextShownWhole(ohjain<QLineEdit>(QStringLiteral("txtIBAN")), iban);
}

// Opens the seeded invoice through the edit menu item and compares the boxes with what was stored,
// including values the window works out itself. Unlike for a new invoice, the frame is hidden
// while the window is open, and the buttons for saving and going on and for clearing are not
// offered.
TEST_F(Syotto, AnEditLoadsEveryFieldAndThePostingsWithTheFrameHidden)
{
    taysiLasku();
    frmAvoimet* lista = avoimet();
    valitse(lista, QStringLiteral("mnuMuokkaaKorjaa"));

    frmLisaaOstolasku* ikkuna = syotto();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Korjaa ostolaskua"));
    EXPECT_TRUE(gKorjaustila);
    EXPECT_FALSE(gVainTiliointi);
    EXPECT_FALSE(lista->window()->isVisible());
    for (const QString& nappi :
         {QStringLiteral("cmdTallennaJatka_0"), QStringLiteral("cmdTallennaJatka_1"), QStringLiteral("cmdTyhjenna")})
        EXPECT_FALSE(ohjain(nappi)->isVisible()) << nappi.toStdString();
    // Dates come out without leading zeros, as in 7.2.2025, and stored sums with a blank between
    // thousands and two decimals, as in 1 234,50. The BIC was never stored and stays empty:
    // loading does not derive it from the IBAN that is there.
    const QList<QPair<QString, QString>> odotetut{
        {QStringLiteral("txtMyyjanNimi"), QStringLiteral("Myyjä Oy")},
        {QStringLiteral("txtMyyjanNumero"), QStringLiteral("1002")},
        {QStringLiteral("txtPankki"), QStringLiteral("Nordea")},
        {QStringLiteral("txtTili"), QStringLiteral("123456-785")},
        {QStringLiteral("txtLaskunPvm"), QStringLiteral("31.1.2025")},
        {QStringLiteral("txtErapaiva"), QStringLiteral("15.2.2025")},
        {QStringLiteral("txtKassaErapaiva"), QStringLiteral("7.2.2025")},
        {QStringLiteral("txtSumma"), QStringLiteral("1 234,50")},
        {QStringLiteral("txtKassaSumma"), QStringLiteral("1 209,81")},
        {QStringLiteral("txtKassaAle"), QStringLiteral("24,69")},
        {QStringLiteral("txtKalePros"), QStringLiteral("2,00")},
        {QStringLiteral("txtSummaValuutassa"), QStringLiteral("1 234,50")},
        {QStringLiteral("txtTositenumero"), QStringLiteral("41")},
        {QStringLiteral("txtViesti"), QStringLiteral("Vapaa viesti")},
        {QStringLiteral("txtBIC"), QString()},
        {QStringLiteral("txtMaakoodi"), QStringLiteral("FI")},
        {QStringLiteral("lstViestinTyyppi"), QStringLiteral("5 = 70 merkin pituinen vapaa viesti")},
    };
    for (const auto& [nimi, arvo] : odotetut) EXPECT_EQ(teksti(nimi), arvo) << nimi.toStdString();
    EXPECT_EQ(ohjain<QLabel>(QStringLiteral("pnlLoppusumma"))->text(), QStringLiteral("1 234,50"));
    const QList<QVariantList> rivit = tyorivit();
    ASSERT_EQ(rivit.size(), 2) << "the other invoice's row stays out";
    EXPECT_EQ(rivit[0].value(0).toString(), QStringLiteral("A"));
    // Index 5 is the credit account and index 6 the sum, so the second row is the supplier debt of
    // 1234.50 on account 2870; the order of the rows as inserted is kept.
    EXPECT_EQ(rivit[1].value(5).toString(), QStringLiteral("2870"));
    EXPECT_DOUBLE_EQ(rivit[1].value(6).toDouble(), 1234.5);
    EXPECT_EQ(ikkuna->lahteenLaskuntunniste(), QStringLiteral("1"));

    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdPoistu")), Qt::LeftButton);
    EXPECT_TRUE(lista->window()->isVisible());
}

// A stored type that matches no item of the list, or no type at all, falls back to the first item.
// That type hides the message box, yet the stored message text must remain in it, so that opening
// an invoice does not lose the text.
TEST_F(Syotto, AMessageTypeWithoutAnItemLoadsAsReference)
{
    for (const QString& tyyppi : {QStringLiteral("7 = tuntematon"), QString()}) {
        // Both rounds open invoice 1, so the fixture's row counter starts over together with the
        // emptied tables. Without it the second round's invoice would get another id and its
        // posting rows, stored under 1, would not belong to it.
        rivit = 0;
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        kanta.execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        kanta.execute(QStringLiteral("DELETE * FROM Tiliöintirivit"));
        taysiLasku(tyyppi);
        frmLisaaOstolasku::avaa(Tila::Korjaus, QStringLiteral("1"));
        EXPECT_EQ(teksti(QStringLiteral("lstViestinTyyppi")), QStringLiteral("1 = viite")) << tyyppi.toStdString();
        EXPECT_FALSE(ohjain(QStringLiteral("txtViesti"))->isVisibleTo(syotto()));
        EXPECT_EQ(teksti(QStringLiteral("txtViesti")), QStringLiteral("Vapaa viesti"));
        EXPECT_EQ(tyorivit().size(), 2);
        // The window is closed at the end of each round so that the next one opens a fresh window
        // and loads the newly written invoice.
        syotto()->folPoistu();
    }
}

// Reaches the window by the list's button for correcting postings. Both mode flags are set
// together: it is an edit, narrowed to the postings. The invoice page can be looked at but not
// changed, while updating the seller's card stays possible.
TEST_F(Syotto, PostingsOnlyLocksTheInvoiceAndOpensOnThePostings)
{
    taysiLasku();
    frmAvoimet* lista = avoimet();
    QTest::mouseClick(lista->findChild<QPushButton*>(QStringLiteral("cmdKorjaaTiliointia")), Qt::LeftButton);

    frmLisaaOstolasku* ikkuna = syotto();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Korjaa tiliöintiä"));
    EXPECT_TRUE(gKorjaustila && gVainTiliointi);
    EXPECT_EQ(ikkuna->valilehdet()->currentIndex(), 1);
    EXPECT_FALSE(lista->window()->isVisible());
    QWidget* sivu = ikkuna->valilehdet()->widget(0);
    // Every line box of the invoice page is checked through findChildren, so a box added later is
    // covered without being listed. The message box, the type list and the buttons are other
    // widget classes and are named one by one.
    for (QLineEdit* laatikko : sivu->findChildren<QLineEdit*>())
        EXPECT_FALSE(laatikko->isEnabled()) << laatikko->objectName().toStdString();
    for (const QString& nimi :
         {QStringLiteral("txtViesti"), QStringLiteral("lstViestinTyyppi"), QStringLiteral("cmdHaeNimella"),
          QStringLiteral("cmdHaeNumerolla"), QStringLiteral("cmdLueViivakoodi"), QStringLiteral("cmdTallennaMyyja")})
        EXPECT_FALSE(ohjain(nimi)->isEnabled()) << nimi.toStdString();
    EXPECT_TRUE(ohjain(QStringLiteral("cmdPaivitaMyyja"))->isEnabled());
    EXPECT_EQ(tyorivit().size(), 2);
}

TEST_F(Syotto, TheMessageBoxShowsForTheFreeMessageTypesOnly)
{
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    auto* lista = ohjain<QComboBox>(QStringLiteral("lstViestinTyyppi"));
    ASSERT_EQ(lista->count(), 5);
    // Indexed by position in the list, not by the type number in the item's text: the last
    // position, 4, holds type 6. The first two types carry no free message, so the box and its
    // label are hidden for them.
    const bool nakyy[] = {false, false, true, true, true};
    for (int i = 0; i < 5; ++i) {
        lista->setCurrentIndex(i);
        EXPECT_EQ(ohjain(QStringLiteral("txtViesti"))->isVisible(), nakyy[i]) << i;
        EXPECT_EQ(ohjain(QStringLiteral("lblViesti"))->isVisible(), nakyy[i]) << i;
    }
}

TEST_F(Syotto, TheCurrencyOptionMovesTheCurrencyRowsUnderTheDueDate)
{
    avoimet();
    // The order of the rounds matters. The first stores the default again, so the second dialog
    // still opens on it; the second then stores the other choice, which the dialog made after the
    // loop has to show.
    for (const bool ennenSummaa : {false, true}) {
        frmMaaritaValuutanPaikka dialogi;
        EXPECT_TRUE(dialogi.findChild<QRadioButton*>(QStringLiteral("optAlimpina"))->isChecked())
            << "the default, then as stored";
        // Both radio buttons are set explicitly, so exactly one is chosen in either round whatever
        // the dialog opened with.
        dialogi.findChild<QRadioButton*>(QStringLiteral("optEnnenSummaa"))->setChecked(ennenSummaa);
        dialogi.findChild<QRadioButton*>(QStringLiteral("optAlimpina"))->setChecked(!ennenSummaa);
        QTest::mouseClick(dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);

        frmLisaaOstolasku::avaa(Tila::Uusi);
        // Tab positions count the boxes from the seller's name: 10 and 11 follow the due date.
        QWidget* laatikko = ohjain(QStringLiteral("txtMyyjanNimi"));
        QStringList jarjestys;
        // Walks the focus chain itself instead of pressing Tab, so the order is read without
        // needing an active window and includes disabled boxes. Twelve names are collected and
        // mid(10) leaves the last two, the ones right after the due date.
        for (int i = 0; i < 12; ++i, laatikko = laatikko->nextInFocusChain()) jarjestys << laatikko->objectName();
        const QStringList odotettu = ennenSummaa
            ? QStringList{QStringLiteral("txtValuutta"), QStringLiteral("txtSummaValuutassa")}
            : QStringList{QStringLiteral("txtSumma"), QStringLiteral("txtKalePros")};
        EXPECT_EQ(jarjestys.mid(10), odotettu);
        const int erapaiva = ohjain(QStringLiteral("txtErapaiva"))->y();
        const int valuutta = ohjain(QStringLiteral("txtValuutta"))->y();
        const int summa = ohjain(QStringLiteral("txtSumma"))->y();
        // The tab order and the place on the screen are checked separately, since one can change
        // without the other. With the option on, the rows must run due date, currency, sum in
        // currency and then sum; with it off the currency lies below the sum.
        EXPECT_EQ(valuutta < summa, ennenSummaa);
        if (ennenSummaa) {
            EXPECT_GT(valuutta, erapaiva);
            EXPECT_LT(valuutta, ohjain(QStringLiteral("txtSummaValuutassa"))->y());
        }
        EXPECT_LT(ohjain(QStringLiteral("txtMaakoodi"))->y(), ohjain(QStringLiteral("txtEndToEndViesti"))->y());
        // Without the close, the next round would come back to the window already open, laid out
        // by the former choice.
        syotto()->folPoistu();
    }
    frmMaaritaValuutanPaikka tallennettu;
    EXPECT_TRUE(tallennettu.findChild<QRadioButton*>(QStringLiteral("optEnnenSummaa"))->isChecked());
}

TEST_F(Syotto, TheMessageTypeDialogKeepsTheDefault)
{
    // This test opens no invoice window, so the company whose settings the dialog reads and writes
    // has to be opened separately.
    openCompany();
    {
        // The first dialog lives in its own block and is gone before the second is made, so the
        // second can know the choice only from what OK stored.
        frmMaaritaViestinTyyppi dialogi;
        auto* lista = dialogi.findChild<QComboBox*>(QStringLiteral("lstViestinTyyppi"));
        EXPECT_EQ(lista->currentText(), QStringLiteral("1 = viite"));
        lista->setCurrentIndex(4);
        QTest::mouseClick(dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }
    frmMaaritaViestinTyyppi dialogi;
    auto* lista = dialogi.findChild<QComboBox*>(QStringLiteral("lstViestinTyyppi"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("6 = pitkä viesti, max 420 merkkiä"));
    // Another item is chosen and then cancelled. The default is read through the function that
    // gives it to the entry, so what is tested is the stored value and not what the dialog shows.
    lista->setCurrentIndex(1);
    QTest::mouseClick(dialogi.findChild<QPushButton*>(QStringLiteral("cmdPeruuta")), Qt::LeftButton);
    EXPECT_EQ(ostolaskunsyotto::oletusviestityyppi(), QStringLiteral("6 = pitkä viesti, max 420 merkkiä"));
}

// The button's caption names what the next click will do: "Avaa" while the box is locked and
// "Lukitse" while it is open. Two clicks must bring back both the lock and the caption.
TEST_F(Syotto, TheVoucherButtonOpensAndLocksTheBox)
{
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    auto* nappi = ohjain<QPushButton>(QStringLiteral("cmdLukitseTosNoKentta"));
    EXPECT_EQ(nappi->text(), QStringLiteral("Avaa"));
    QTest::mouseClick(nappi, Qt::LeftButton);
    EXPECT_TRUE(ohjain(QStringLiteral("txtTositenumero"))->isEnabled());
    EXPECT_EQ(nappi->text(), QStringLiteral("Lukitse"));
    QTest::mouseClick(nappi, Qt::LeftButton);
    EXPECT_FALSE(ohjain(QStringLiteral("txtTositenumero"))->isEnabled());
    EXPECT_EQ(nappi->text(), QStringLiteral("Avaa"));
}

TEST_F(Syotto, ClearingEmptiesTheBoxesAndPostingsButKeepsTheIdCounters)
{
    taysiLasku();
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    frmLisaaOstolasku* ikkuna = syotto();
    // Each box gets a text, also those that cannot be read as a sum or a date, so a box forgotten
    // by the clearing shows up by name in the loop further down.
    for (QLineEdit* laatikko : ikkuna->valilehdet()->widget(0)->findChildren<QLineEdit*>())
        laatikko->setText(QStringLiteral("x"));
    ohjain<QPlainTextEdit>(QStringLiteral("txtViesti"))->setPlainText(QStringLiteral("y"));
    ohjain<QComboBox>(QStringLiteral("lstViestinTyyppi"))->setCurrentIndex(3);
    ikkuna->tiliointi().lisaaRivit({{QVariant(), QVariant(), QStringLiteral("s"), QVariant(), QStringLiteral("4000"),
                                     QStringLiteral("****"), 5.0}});
    ikkuna->valilehdet()->setCurrentIndex(1);
    // The accessor returns a reference, so the counter can be set from here. The value 7 differs
    // from the 2 that the one seeded invoice would give, and finding 7 after the clearing proves
    // that the id was kept and not worked out again.
    ikkuna->seuraavaLaskuntunniste() = QStringLiteral("7");
    // Written after the window opened, so the 100 expected below, the stored 99 plus one, can come
    // only from a voucher number fetched anew by the clearing.
    writeBytes(gYrityksenHakemisto + QStringLiteral("tosno.oma"), "99\r\n");

    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdTyhjenna")), Qt::LeftButton);

    for (QLineEdit* laatikko : ikkuna->valilehdet()->widget(0)->findChildren<QLineEdit*>()) {
        // The voucher box is the exception among the line boxes: it is refilled with the next
        // number instead of being emptied, and is checked on its own below.
        if (laatikko->objectName() == QLatin1String("txtTositenumero")) continue;
        EXPECT_EQ(laatikko->text(), QString()) << laatikko->objectName().toStdString();
    }
    EXPECT_EQ(teksti(QStringLiteral("txtViesti")), QString());
    EXPECT_EQ(teksti(QStringLiteral("txtTositenumero")), QStringLiteral("100"));
    EXPECT_EQ(teksti(QStringLiteral("lstViestinTyyppi")), QStringLiteral("1 = viite"));
    const QList<QVariantList> rivit = tyorivit();
    // The row typed earlier had the text "s" and account 4000. One row remains after the clearing
    // as well, so the count alone would prove nothing; the empty description shows that it is the
    // fresh default row.
    ASSERT_EQ(rivit.size(), 1) << "a new invoice's default row";
    EXPECT_EQ(rivit[0].value(tiliointi::Selite), QVariant());
    EXPECT_EQ(ikkuna->valilehdet()->currentIndex(), 0);
    EXPECT_EQ(ikkuna->seuraavaLaskuntunniste(), QStringLiteral("7"));
    EXPECT_EQ(ikkuna->seuraavaReskontratunniste(), QStringLiteral("2"));
}

TEST_F(Syotto, ClosingBringsTheListsBackAtTheirRowsAndColumns)
{
    for (int i = 0; i < 3; ++i) avoin(QStringLiteral("M%1").arg(i), 10 + i, QDate(2025, 1, 1 + i));
    frmAvoimet* lista = avoimet(2);
    // The helper stands the list on column 1, so column 4 is chosen to tell a restored column from
    // the one the list would get anyway.
    lista->grd()->setCurrentIndex(lista->grd()->model()->index(2, 4));
    valitse(lista, QStringLiteral("mnuMuokkaaKorjaa"));
    syotto()->folPoistu();
    // The list is fetched again after the close and the recordset is compared with it: grid rows
    // and absolutePosition both count from 0, so the third invoice is 2 in each.
    frmAvoimet* uusi = frmAvoimet::ladattu();
    EXPECT_EQ(uusi->grd()->currentIndex().row(), 2);
    EXPECT_EQ(uusi->grd()->currentIndex().column(), 4);
    EXPECT_EQ(gAvoimetRs->absolutePosition(), 2);

    // From the all-rows window: its place is noted before the open items reload, and it comes
    // back after them.
    QStringList kulku;
    // The callback is called once to note the caller's place and returns a second one that brings
    // it back. The second records the number of open items as it runs, which makes the order
    // visible in the text and not just the fact that both ran.
    frmLisaaOstolasku::avaa(Tila::VainTiliointi, QStringLiteral("2"), [&kulku] {
        kulku << QStringLiteral("merkitty");
        return [&kulku] { kulku << QStringLiteral("palautettu, avoimia %1").arg(gAvoimetRs->recordCount()); };
    });
    EXPECT_TRUE(gAvattuKaikista);
    // The ledger is emptied behind the open window. A count of 0 in the restoring callback
    // therefore proves that the open items had been reloaded by then; before the reload it would
    // still be 3.
    jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdPoistu")), Qt::LeftButton);
    EXPECT_EQ(kulku, (QStringList{QStringLiteral("merkitty"), QStringLiteral("palautettu, avoimia 0")}));
    EXPECT_FALSE(frmAvoimet::ladattu()->grd()->currentIndex().isValid()) << "an empty list is no failure";
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(frmAvoimet::ladattu()->window()->isVisible());
}

TEST_F(Syotto, DownAndEnterMoveOnAndUpMovesBackExceptInThePostingGrid)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    // Gives the focus change up to two seconds to arrive. The result of the wait is dropped on
    // purpose: the name returned is compared by the caller, and a failure then shows which control
    // had the focus instead.
    auto fokuksessa = [](const char* nimi) {
        (void)QTest::qWaitFor([nimi] { return QApplication::focusWidget()->objectName() == QLatin1String(nimi); },
                              2000);
        return QApplication::focusWidget()->objectName().toStdString();
    };
    QWidget* nimi = ohjain(QStringLiteral("txtMyyjanNimi"));
    nimi->setFocus();
    QTest::keyClick(nimi, Qt::Key_Down);
    EXPECT_EQ(fokuksessa("txtMyyjanNumero"), "txtMyyjanNumero");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(fokuksessa("txtPankki"), "txtPankki");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(fokuksessa("txtTili"), "txtTili");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(fokuksessa("txtPankki"), "txtPankki");
    EXPECT_EQ(teksti(QStringLiteral("txtPankki")), QString()) << "the keys type nothing";

    ikkuna->valilehdet()->setCurrentIndex(1);
    auto* grid = ohjain<QTableView>(QStringLiteral("grdTiliointi"));
    // Two rows are added so that there is a row below the first to move to. Down goes from row 0
    // to row 1, and Return must leave the current cell in that row instead of passing the focus to
    // the next control.
    ikkuna->tiliointi().lisaaRivit({{}, {}});
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    QWidget* fokus = QApplication::focusWidget();
    // Return may have opened a cell editor, which is a child of the grid, so focus inside the grid
    // is accepted as well as focus on the grid itself.
    EXPECT_TRUE(fokus == grid || grid->isAncestorOf(fokus)) << "the grid keeps its keys";
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

TEST_F(Syotto, ThePostingGridIsReachedByTabFromTheTemplateBoxAndFromTheStrip)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    const auto fokuksessa = [] { return QApplication::focusWidget()->objectName().toStdString(); };
    QWidget* summa = ohjain(QStringLiteral("txtSumma"));
    summa->setFocus();
    // Ctrl+Tab in a box of the invoice page switches to the posting page and puts the focus on its
    // first control, the template box, from where a plain Tab has to reach the grid.
    QTest::keyClick(summa, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(ikkuna->valilehdet()->currentIndex(), 1);
    EXPECT_EQ(fokuksessa(), "lstTilpohja");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(fokuksessa(), "grdTiliointi");
    // Back from the template box to the strip, which hands the focus on to the grid.
    ohjain(QStringLiteral("lstTilpohja"))->setFocus();
    // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so both are sent together
    // here and in the other tests that go backwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(fokuksessa(), "grdTiliointi");
}

// The grid keeps Tab for its cells but lets the keyboard out at its edges, also from a cell being
// edited, whose value is stored; the tabs switch by Ctrl keys from anywhere, the grid included, and
// by their access keys, which no other control of the window shares.
TEST_F(Syotto, ThePostingGridIsLeftByTabAtItsEdgesAndTheTabsSwitchFromAnywhere)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    const auto fokuksessa = [] { return QApplication::focusWidget()->objectName().toStdString(); };
    // The key goes to whatever has the focus at that moment, which may be a cell editor and not
    // the grid, just as with a real keyboard.
    const auto paina = [](int nappain, Qt::KeyboardModifiers muuntimet = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(nappain), muuntimet);
    };
    ikkuna->valilehdet()->setCurrentIndex(1);
    ikkuna->tiliointi().lisaaRivit({{}, {}});
    auto* grid = ohjain<QTableView>(QStringLiteral("grdTiliointi"));
    // Focus comes before the current cell, so that each case starts with the grid holding the
    // keyboard, also when the case before it ended outside the grid.
    const auto soluun = [grid](int rivi, int sarake) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(rivi, sarake));
    };

    soluun(0, 1);
    paina(Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 2) << "between cells Tab stays in the grid";
    // The grid can have hidden columns, and the way out lies at the last one visible. Taking the
    // model's last column could name a cell the user cannot stand on.
    soluun(grid->model()->rowCount() - 1, ui::lastVisibleColumn(*grid));
    paina(Qt::Key_Tab);
    EXPECT_EQ(fokuksessa(), "cmdNaytaKaikkiSarat");
    soluun(0, 0);
    paina(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(fokuksessa(), "lstTilpohja");
    soluun(0, 0);
    // The first character is sent to the grid and opens an editor on the cell; the second goes to
    // the editor, which has the focus by then. Leaving by Shift+Tab must store both, so "K1" is
    // looked for in the work rows and not in the grid.
    QTest::keyClicks(grid, QStringLiteral("K"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    ASSERT_TRUE(grid->viewport()->isAncestorOf(QApplication::focusWidget())) << "an editor is open";
    paina(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(fokuksessa(), "lstTilpohja");
    EXPECT_EQ(tyorivit().value(0).value(0).toString(), QStringLiteral("K1"));

    // The order of the rows counts. The loop starts on page 1, and each key expects the page the
    // one before did not leave it on, so a key that does nothing fails. With two pages, Ctrl+Tab
    // from the last wraps to 0 and Ctrl+Shift+Tab from the first wraps to 1.
    const std::pair<std::pair<int, Qt::KeyboardModifiers>, int> nappaimet[] = {
        {{Qt::Key_Tab, Qt::ControlModifier}, 0},
        {{Qt::Key_PageDown, Qt::ControlModifier}, 1},
        {{Qt::Key_PageUp, Qt::ControlModifier}, 0},
        {{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}, 1},
        {{Qt::Key_L, Qt::AltModifier}, 0},
        {{Qt::Key_I, Qt::AltModifier}, 1},
    };
    for (const auto& [nappain, valilehti] : nappaimet) {
        // On the posting page the key is pressed from inside the grid, which handles Tab itself
        // and so is the hardest place to switch from; on the invoice page an ordinary box will do.
        if (ikkuna->valilehdet()->currentIndex() == 1)
            soluun(0, 2);
        else
            ohjain(QStringLiteral("txtSumma"))->setFocus();
        paina(nappain.first, nappain.second);
        EXPECT_EQ(ikkuna->valilehdet()->currentIndex(), valilehti) << nappain.first;
    }
    ohjain(QStringLiteral("cmdPoistu"))->setFocus();
    paina(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ikkuna->valilehdet()->currentIndex(), 0) << "from a button beside the tabs";
    EXPECT_EQ(access_keys::clashes(*ikkuna), QStringList());
}

// Tab goes from the invoice's last box to the tab strip before it goes through the buttons.
TEST_F(Syotto, TheStripFollowsTheInvoiceBoxes)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    ohjain(QStringLiteral("lstViestinTyyppi"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ikkuna->valilehdet()->tabBar());
}

// Tab from the column of buttons comes back to the invoice's first box (here from "&Tallenna, jatka",
// where a refused save leaves the keyboard), through every box, and Shift+Tab walks the same ring
// the other way.
TEST_F(Syotto, TabAndShiftTabWalkOneRingThroughTheBoxesAndTheButtons)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    // Alt+T is the access key of the save button. The invoice has no date, so the save is refused
    // with a message and the keyboard stays on the button, which is where the walk is to begin.
    QTest::keyClick(ohjain(QStringLiteral("txtMyyjanNimi")), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.messages.isEmpty(); }));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Anna laskun päivämäärä tunnistettavassa muodossa!")});
    const QString alku = QStringLiteral("cmdTallennaJatka_0");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), alku);
    // Presses the key until the starting button comes round again and lists each control reached,
    // ending with the start itself. The limit of 100 steps ends the walk when the focus is caught
    // in a smaller circle that misses the start; the check of the last name then fails.
    const auto kierros = [&alku](Qt::Key nappain, Qt::KeyboardModifiers muuntimet) {
        QStringList kuljettu;
        do {
            QTest::keyClick(QApplication::focusWidget(), nappain, muuntimet);
            kuljettu << QApplication::focusWidget()->objectName();
        } while (kuljettu.last() != alku && kuljettu.size() < 100);
        return kuljettu;
    };
    const QStringList eteen = kierros(Qt::Key_Tab, Qt::NoModifier);
    ASSERT_EQ(eteen.last(), alku) << eteen.join(u' ').toStdString();
    EXPECT_EQ(eteen.indexOf(QStringLiteral("txtMyyjanNimi")), eteen.indexOf(QStringLiteral("cmdTallennaJatka_1")) + 1)
        << eteen.join(u' ').toStdString();
    // Works in both directions: an enabled box left out of the ring fails, and so does a disabled
    // one, such as the locked voucher number, that Tab stops at.
    for (QLineEdit* laatikko : ikkuna->valilehdet()->widget(0)->findChildren<QLineEdit*>())
        EXPECT_EQ(eteen.contains(laatikko->objectName()), laatikko->isEnabled()) << laatikko->objectName().toStdString();
    QStringList taakse = kierros(Qt::Key_Backtab, Qt::ShiftModifier);
    // Both walks end with the starting button, so the last entry stays in place and the rest is
    // turned round. Forward a, b, c, start and backward c, b, a, start become the same list.
    std::reverse(taakse.begin(), taakse.end() - 1);
    EXPECT_EQ(taakse, eteen);
}

TEST_F(Syotto, ANameSearchWithOneHitFillsTheInvoiceWithDueDateAndFixedReference)
{
    // The setting names the card field that holds the seller's fixed reference, here Vapaa2. That
    // field is empty on the card, and the reference 13 typed below is expected to be emptied by
    // it.
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "cboVakioviiteKentassa = Vapaa2\r\n");
    myyjat({{{QStringLiteral("Nimi"), QStringLiteral("Tukku Oy")},
             {QStringLiteral("Numero"), QStringLiteral("1001")},
             {QStringLiteral("Tili"), QStringLiteral("123456-785")},
             {QStringLiteral("Oletusselostus"), QStringLiteral("Tarvikkeet")},
             {QStringLiteral("Vapaa1"), QStringLiteral("7 pv 2 %, 30 pv netto")},
             {QStringLiteral("Vapaa2"), QString()}},
            {{QStringLiteral("Nimi"), QStringLiteral("A*B Oy")}, {QStringLiteral("Numero"), QStringLiteral("1002")}}});
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    syotto()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(syotto()));
    // Sum and invoice date are entered before the search, because the terms on the card are
    // applied to them. Counted from 31.1.2025, 7 days give 7.2. and 30 days give 2.3., February
    // having 28 days; 2 % of 1234,50 is 24,69, which leaves 1209,81.
    ohjain<QLineEdit>(QStringLiteral("txtSumma"))->setText(QStringLiteral("1234,50"));
    ohjain<QLineEdit>(QStringLiteral("txtLaskunPvm"))->setText(QStringLiteral("31.1.2025"));
    ohjain<QLineEdit>(QStringLiteral("txtViitenumero"))->setText(QStringLiteral("13"));
    auto* nimi = ohjain<QLineEdit>(QStringLiteral("txtMyyjanNimi"));
    // Lower case and only the beginning of the name: the search has to find "Tukku Oy" regardless
    // of case and from a part. Return in this box starts the search and does not just move on, as
    // it does in other boxes.
    nimi->setText(QStringLiteral("tukku"));
    nimi->setFocus();
    QTest::keyClick(nimi, Qt::Key_Return);

    const QList<QPair<QString, QString>> odotetut{
        {QStringLiteral("txtMyyjanNimi"), QStringLiteral("Tukku Oy")},
        {QStringLiteral("txtMyyjanNumero"), QStringLiteral("1001")},
        {QStringLiteral("txtTili"), QStringLiteral("123456-785")},
        {QStringLiteral("txtSelostus"), QStringLiteral("Tarvikkeet")},
        {QStringLiteral("txtErapaiva"), QStringLiteral("2.3.2025")},
        {QStringLiteral("txtKalePros"), QStringLiteral("2")},
        {QStringLiteral("txtKassaAle"), QStringLiteral("24,69")},
        {QStringLiteral("txtKassaSumma"), QStringLiteral("1209,81")},
        {QStringLiteral("txtKassaErapaiva"), QStringLiteral("7.2.2025")},
        {QStringLiteral("txtViitenumero"), QString()},
    };
    for (const auto& [laatikko, arvo] : odotetut) EXPECT_EQ(teksti(laatikko), arvo) << laatikko.toStdString();
    EXPECT_FALSE(ohjain(QStringLiteral("pnlHakutulos"))->isVisible());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtLaskunNumero"));

    // "*" is a character of the name like any other.
    nimi->setText(QStringLiteral("*"));
    // Read as a wildcard, the star would match both cards and bring up the result list. As a plain
    // character it is found in one name, so that seller is filled in directly.
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdHaeNimella")), Qt::LeftButton);
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QStringLiteral("A*B Oy"));
}

TEST_F(Syotto, ManyHitsAreChosenWithCtrlLetters)
{
    QList<Kentat> kortit;
    for (int i = 1; i <= 30; ++i)
        kortit << Kentat{{QStringLiteral("Nimi"), QStringLiteral("Myyjä %1").arg(i, 2, 10, QLatin1Char('0'))},
                         {QStringLiteral("Numero"), QString::number(1000 + i)}};
    myyjat(kortit);
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    syotto()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(syotto()));
    auto* nimi = ohjain<QLineEdit>(QStringLiteral("txtMyyjanNimi"));
    nimi->setText(QStringLiteral("Anything"));
    nimi->selectAll();
    QTest::keyClick(nimi, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Anything")) << "no result shown: Ctrl+C copies";

    nimi->setText(QStringLiteral("myyjä"));
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdHaeNimella")), Qt::LeftButton);
    ASSERT_TRUE(ohjain(QStringLiteral("pnlHakutulos"))->isVisible());
    QAbstractItemModel* tulos = ohjain<QTableView>(QStringLiteral("grdHakutulos"))->model();
    ASSERT_EQ(tulos->rowCount(), 30);
    EXPECT_EQ(tulos->index(0, 0).data().toString(), QStringLiteral("Ctrl A"));
    EXPECT_EQ(tulos->index(25, 0).data().toString(), QStringLiteral("Ctrl Z"));
    // The alphabet gives shortcuts to 26 rows, A on row 0 to Z on row 25. The remaining rows are
    // still listed, with an empty shortcut cell.
    for (int rivi = 26; rivi < 30; ++rivi) EXPECT_EQ(tulos->index(rivi, 0).data().toString(), QString()) << rivi;
    const QHeaderView* otsikot = ohjain<QTableView>(QStringLiteral("grdHakutulos"))->horizontalHeader();
    EXPECT_GE(otsikot->sectionSize(0), otsikot->sectionSizeHint(0)) << "\"Pikavalinta\" whole";
    // A picture for a person to look at, into the folder KUVAT names.
    if (!qEnvironmentVariableIsEmpty("KUVAT"))
        syotto()->grab().save(QDir(qEnvironmentVariable("KUVAT")).filePath(QStringLiteral("entry_hakutulos.png")));

    // The same Ctrl+C that copied text above now picks the third row, because the result is shown.
    // The shortcuts take over the usual editing keys just for as long as the panel is visible.
    QTest::keyClick(nimi, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QStringLiteral("Myyjä 03"));
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNumero")), QStringLiteral("1003"));
    EXPECT_FALSE(ohjain(QStringLiteral("pnlHakutulos"))->isVisible());
}

// Another workstation corrects a seller's bank data while the search result is shown: the invoice
// takes the card as it is now; a card deleted meanwhile fills nothing and the user is told.
TEST_F(Syotto, AChosenSellerFillsTheInvoiceFromTheCardAsItIsNow)
{
    myyjat({{{QStringLiteral("Nimi"), QStringLiteral("Tukku A")},
             {QStringLiteral("Numero"), QStringLiteral("1001")},
             {QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")},
             {QStringLiteral("BIC"), QStringLiteral("HANDFIHH")}},
            {{QStringLiteral("Nimi"), QStringLiteral("Tukku B")}, {QStringLiteral("Numero"), QStringLiteral("1002")}}});
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    auto* nimi = ohjain<QLineEdit>(QStringLiteral("txtMyyjanNimi"));
    nimi->setText(QStringLiteral("tukku"));
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdHaeNimella")), Qt::LeftButton);
    ASSERT_EQ(ohjain<QTableView>(QStringLiteral("grdHakutulos"))->model()->rowCount(), 2);
    StartedWorkstation toinen;
    // Started after the result is on the screen and ended before a row is picked, so the grid
    // still shows the old cards while the register already holds the new ones. That gap is the
    // case being tested.
    toinen.start([&toinen] {
        toinen.meet();
        jet::Database kanta = jet::Database::open(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
        kanta.execute(
            QStringLiteral("UPDATE Myyjät SET IBAN = 'FI49 5000 9420 0287 30', BIC = 'OKOYFIHH' "
                           "WHERE Nimi = 'Tukku A'"));
        kanta.execute(QStringLiteral("DELETE * FROM Myyjät WHERE Nimi = 'Tukku B'"));
        return true;
    });
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());

    // Ctrl+B is the second row, the seller deleted meanwhile. The user gets the database's text
    // for a deleted record with a line saying nothing was chosen, and the name box keeps the
    // search word.
    QTest::keyClick(nimi, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{jet::errorMessage(jet::errRecordDeleted) + QStringLiteral("\n\nMyyjää ei valittu.")});
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QStringLiteral("tukku"));
    // The failed choice must leave the result usable: the other row can still be picked from the
    // same list, and it brings the IBAN and BIC written by the other workstation, not those read
    // by the search.
    QTest::keyClick(nimi, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QStringLiteral("Tukku A"));
    EXPECT_EQ(teksti(QStringLiteral("txtIBAN")), QStringLiteral("FI49 5000 9420 0287 30"));
    EXPECT_EQ(teksti(QStringLiteral("txtBIC")), QStringLiteral("OKOYFIHH"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Syotto, TheNumberSearchKeepsATypedDueDateAndTheDiscountBoxesComputeEachOther)
{
    myyjat({{{QStringLiteral("Nimi"), QStringLiteral("Tukku Oy")},
             {QStringLiteral("Numero"), QStringLiteral("1001")},
             {QStringLiteral("Vapaa1"), QStringLiteral("30 pv netto")}}});
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    ohjain<QLineEdit>(QStringLiteral("txtLaskunPvm"))->setText(QStringLiteral("31.1.2025"));
    // The card's terms of 30 days net would give 2.3.2025. The date already typed wins over them,
    // so a search made late does not change what the user entered.
    ohjain<QLineEdit>(QStringLiteral("txtErapaiva"))->setText(QStringLiteral("10.2.2025"));
    ohjain<QLineEdit>(QStringLiteral("txtMyyjanNumero"))->setText(QStringLiteral("1001"));
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdHaeNumerolla")), Qt::LeftButton);
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QStringLiteral("Tukku Oy"));
    EXPECT_EQ(teksti(QStringLiteral("txtErapaiva")), QStringLiteral("10.2.2025"));

    ohjain<QLineEdit>(QStringLiteral("txtSumma"))->setText(QStringLiteral("200"));
    EXPECT_EQ(ohjain<QLabel>(QStringLiteral("pnlLoppusumma"))->text(), QStringLiteral("200,00"));
    // The box changed last decides the others: 5 of 200 is 2,5 % and leaves 195,00, then 3 % of
    // 200 is 6,00 and leaves 194,00. When the sum changes to 100, the percentage is kept and the
    // amounts follow, leaving 97,00.
    ohjain<QLineEdit>(QStringLiteral("txtKassaAle"))->setText(QStringLiteral("5"));
    EXPECT_EQ(teksti(QStringLiteral("txtKalePros")), QStringLiteral("2,5"));
    EXPECT_EQ(teksti(QStringLiteral("txtKassaSumma")), QStringLiteral("195,00"));
    ohjain<QLineEdit>(QStringLiteral("txtKalePros"))->setText(QStringLiteral("3"));
    EXPECT_EQ(teksti(QStringLiteral("txtKassaAle")), QStringLiteral("6,00"));
    EXPECT_EQ(teksti(QStringLiteral("txtKassaSumma")), QStringLiteral("194,00"));
    ohjain<QLineEdit>(QStringLiteral("txtSumma"))->setText(QStringLiteral("100"));
    EXPECT_EQ(teksti(QStringLiteral("txtKassaSumma")), QStringLiteral("97,00"));
}

TEST_F(Syotto, TheBarcodeFillsTheInvoiceAndFindsTheSellerByIban)
{
    myyjat({{{QStringLiteral("Nimi"), QStringLiteral("Pankkimyyjä")},
             {QStringLiteral("Numero"), QStringLiteral("1005")},
             {QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")},
             {QStringLiteral("Pankki"), QStringLiteral("Nordea")}}});
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    syotto()->valilehdet()->setCurrentIndex(1);
    // After the leading 105 come 54 digits: a 4, the 16 digits of the IBAN without its country
    // letters, the sum in cents over 8 digits, 000, the reference over 20 and the date as year,
    // month and day. So 00123450 is 1234,50, the reference loses its leading zeros, and 250315 is
    // 15.3.2025.
    prompts.answerInput(QStringLiteral("105") + QStringLiteral("4") + QStringLiteral("2112345600000785")
                        + QStringLiteral("00123450") + QStringLiteral("000") + QStringLiteral("00000000000000000013")
                        + QStringLiteral("250315"));
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdLueViivakoodi")), Qt::LeftButton);
    // The seller's name, number and bank are not in the code; they come from the card whose IBAN
    // matches, although the card has it in groups of four and the code as bare digits. The account
    // 123456-785 is taken from the IBAN by dropping the filling zeros.
    const QList<QPair<QString, QString>> odotetut{
        {QStringLiteral("txtSumma"), QStringLiteral("1234,50")},
        {QStringLiteral("txtViitenumero"), QStringLiteral("13")},
        {QStringLiteral("txtIBAN"), QStringLiteral("FI21 1234 5600 0007 85")},
        {QStringLiteral("txtTili"), QStringLiteral("123456-785")},
        {QStringLiteral("txtErapaiva"), QStringLiteral("15.3.2025")},
        {QStringLiteral("txtMyyjanNimi"), QStringLiteral("Pankkimyyjä")},
        {QStringLiteral("txtMyyjanNumero"), QStringLiteral("1005")},
        {QStringLiteral("txtPankki"), QStringLiteral("Nordea")},
    };
    for (const auto& [laatikko, arvo] : odotetut) EXPECT_EQ(teksti(laatikko), arvo) << laatikko.toStdString();
    EXPECT_FALSE(teksti(QStringLiteral("txtBIC")).isEmpty());
    // Reading was started on the posting page; the window turns to the invoice page, where the
    // filled boxes are.
    EXPECT_EQ(syotto()->valilehdet()->currentIndex(), 0);
}

TEST_F(Syotto, ABarcodeMissingADigitFillsNothingAndSaysSo)
{
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    // The date is one digit short, so the code has 53 digits. The other parts could still be read,
    // but nothing is filled from a code of the wrong length, and the message repeats the code as
    // it was read.
    const QString koodi = QStringLiteral("4") + QStringLiteral("2112345600000785") + QStringLiteral("00123450")
        + QStringLiteral("000") + QStringLiteral("00000000000000000013") + QStringLiteral("25031");
    prompts.answerInput(koodi);
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdLueViivakoodi")), Qt::LeftButton);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Viivakoodi ") + koodi
                          + QStringLiteral(" ei kelpaa: pankkiviivakoodissa on 54 numeroa. Laskulle ei täytetty "
                                           "mitään.")});
    for (const char* laatikko : {"txtSumma", "txtViitenumero", "txtIBAN", "txtTili", "txtBIC", "txtErapaiva"})
        EXPECT_EQ(teksti(QString::fromLatin1(laatikko)), QString()) << laatikko;
}

TEST_F(Syotto, TheSellerButtonsRefuseWhatCannotBeStored)
{
    avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    // No seller card has been written, so 1001 is a number the register does not know. With a
    // number in the box, saving as a new seller is refused, and updating finds no card; with the
    // box empty, updating has nothing to search by.
    ohjain<QLineEdit>(QStringLiteral("txtMyyjanNumero"))->setText(QStringLiteral("1001"));
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdTallennaMyyja")), Qt::LeftButton);
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdPaivitaMyyja")), Qt::LeftButton);
    ohjain<QLineEdit>(QStringLiteral("txtMyyjanNumero"))->clear();
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdPaivitaMyyja")), Qt::LeftButton);
    // An assertion and not an expectation, because the lines after it index the list of messages.
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Tekstikentässä on jo myyjänumero. Tämä ei liene uusi myyjä. En tallenna."));
    EXPECT_TRUE(prompts.messages[1].text.startsWith(QStringLiteral("Myyjänumeroa ei löydy kortistosta.")));
    EXPECT_EQ(prompts.messages[2].text,
              QStringLiteral("Tekstikentässä ei ole myyjänumeroa. En voi etsiä kortistosta."));
}

TEST_F(Syotto, AccountIbanAndBankAreDerivedAfterTheirQuestions)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    auto* tili = ohjain<QLineEdit>(QStringLiteral("txtTili"));
    auto* iban = ohjain<QLineEdit>(QStringLiteral("txtIBAN"));

    // A mistyped account: No keeps the focus in the box and derives nothing.
    tili->setFocus();
    tili->setText(QStringLiteral("123456-786"));
    // The question comes as the account box is left, so the answer has to be queued before the
    // focus moves. Here the last digit is 6 where the check digit calls for 5.
    prompts.answer(ui::vbNo);
    iban->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), tili);
    EXPECT_EQ(iban->text(), QString());
    // A right one (the blanks go) brings IBAN, BIC and bank.
    tili->setText(QStringLiteral("123456 - 785"));
    iban->setFocus();
    EXPECT_EQ(tili->text(), QStringLiteral("123456-785"));
    EXPECT_EQ(iban->text(), QStringLiteral("FI21 1234 5600 0007 85"));
    EXPECT_FALSE(teksti(QStringLiteral("txtBIC")).isEmpty());
    EXPECT_FALSE(teksti(QStringLiteral("txtPankki")).isEmpty());

    // From the IBAN back to an empty account.
    tili->clear();
    tili->setFocus();
    iban->setFocus();
    ohjain(QStringLiteral("txtBIC"))->setFocus();
    EXPECT_EQ(tili->text(), QStringLiteral("123456-785"));

    // The button asks before it overwrites; No keeps what is there.
    iban->setText(QStringLiteral("vanha"));
    prompts.answer(ui::vbNo);
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdMuodostaIBANBIC")), Qt::LeftButton);
    EXPECT_EQ(iban->text(), QStringLiteral("vanha"));
    prompts.answer(ui::vbYes);
    QTest::mouseClick(ohjain<QPushButton>(QStringLiteral("cmdMuodostaIBANBIC")), Qt::LeftButton);
    EXPECT_EQ(iban->text(), QStringLiteral("FI21 1234 5600 0007 85"));
    // One question about the account and two from the button, for No and for Yes. The steps with a
    // valid or an empty account asked nothing, or the count would be higher.
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"));

    // A currency suffix in the sum is converted as soon as its letter is released.
    gRahayksikko = QStringLiteral("EURO");
    auto* summa = ohjain<QLineEdit>(QStringLiteral("txtSumma"));
    summa->setFocus();
    summa->setText(QStringLiteral("594,57"));
    QTest::keyClick(summa, Qt::Key_M);
    EXPECT_EQ(summa->text(), QStringLiteral("100,00"));
}

// The account's and the IBAN's questions in real message boxes: after "Ei" the user is back in the
// box with the value selected, so that what is typed replaces it; a value accepted with "Kyllä" is
// not asked about again as the box is left once more.
TEST_F(Syotto, AfterEiTheValueIsSelectedAndAfterKyllaItIsNotAskedAgain)
{
    frmLisaaOstolasku* ikkuna = aktiivinenUusi();
    ASSERT_NE(ikkuna, nullptr);
    keyboard_checks::RealQuestions kysymykset;
    // The key to the control that has the keyboard, once the window has it back from a question.
    const auto paina = [ikkuna](Qt::Key nappain, Qt::KeyboardModifiers muuntimet = Qt::NoModifier) {
        // After a question closes, the window may not have the keyboard back at once, and a key
        // sent too early would miss the box. A failed ASSERT here leaves just the lambda, not the
        // whole test.
        ASSERT_TRUE(QTest::qWaitFor([ikkuna] { return ikkuna->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget(), nappain, muuntimet);
    };
    // Both values have a 6 in place of the valid last digit 5, so each fails its check and raises
    // its own question.
    const std::pair<const char*, const char*> tapaukset[] = {{"txtTili", "123456-786"}, {"txtIBAN", "FI2112345600000786"}};
    for (const auto& [nimi, arvo] : tapaukset) {
        SCOPED_TRACE(nimi);
        auto* laatikko = ohjain<QLineEdit>(QString::fromLatin1(nimi));
        laatikko->setFocus();
        QTest::keyClicks(laatikko, QString::fromLatin1(arvo));
        // The answer is given by the access key in a real message box: E for "Ei" and here below K
        // for "Kyllä". It is set before the Tab that leaves the box and brings up the question.
        kysymykset.answer(Qt::Key_E);
        paina(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([laatikko] { return laatikko->hasFocus(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(laatikko->selectedText(), laatikko->text());

        kysymykset.answer(Qt::Key_K);
        // The first Tab asks and is answered with "Kyllä", Shift+Tab returns to the box, and the
        // second Tab leaves it with no answer prepared. The accepted value has to be remembered
        // for that to pass without a question.
        paina(Qt::Key_Tab);
        paina(Qt::Key_Backtab, Qt::ShiftModifier);
        paina(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), laatikko);
    }
    // Two questions for each box, one refused and one accepted; a repeated question for an
    // accepted value would appear as an extra entry. The recorder used by the other tests must
    // stay empty, since the questions went to real boxes.
    EXPECT_EQ(kysymykset.asked,
              (QStringList{QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"),
                           QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"),
                           QStringLiteral("IBAN-tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"),
                           QStringLiteral("IBAN-tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?")}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messageTexts().join(u'\n').toStdString();
}

TEST_F(Syotto, TheAddButtonAsksWhetherToGoOnWithAnEntryLeftOpen)
{
    frmAvoimet* lista = avoimet();
    frmLisaaOstolasku::avaa(Tila::Uusi);
    // A text typed but not saved marks the entry, so it can be told apart from a new window: it
    // survives the Yes and is gone after the No.
    ohjain<QLineEdit>(QStringLiteral("txtMyyjanNimi"))->setText(QStringLiteral("kesken"));
    auto* cmdLisaa = lista->findChild<QPushButton*>(QStringLiteral("cmdLisaa"));
    prompts.answer(ui::vbYes);
    QTest::mouseClick(cmdLisaa, Qt::LeftButton);
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QStringLiteral("kesken")) << "Yes goes on with it";
    prompts.answer(ui::vbNo);
    QTest::mouseClick(cmdLisaa, Qt::LeftButton);
    // Deletions put off with deleteLater are carried out here, so the closed entry window is
    // really gone before the next lookup and the one found is the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(syotto(), nullptr);
    EXPECT_EQ(teksti(QStringLiteral("txtMyyjanNimi")), QString()) << "No opens a new one";
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Lisäysikkuna oli taustalla auki"));
}

