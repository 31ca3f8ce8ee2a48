#include "ledger/tiliointi_fixture.h"

#include "core/globals.h"
#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/ostolaskuntallennus.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/vb/datetime.h"
#include "support/keyboard_checks.h"
#include "support/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

class Tallennusnapit : public TiliointiTesti {
protected:
    void SetUp() override
    {
        TiliointiTesti::SetUp();
        gNaytaAvoimetIkkuna = frmAvoimet::nayta;
        gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;
        vb::setClock([] { return QDateTime(QDate(2025, 2, 10), QTime(12, 0)); });
    }

    void TearDown() override
    {
        frmLisaaOstolasku::pura();
        frmAvoimet::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock({});
        TiliointiTesti::TearDown();
    }

    static frmLisaaOstolasku* ikkuna() { return frmLisaaOstolasku::ladattu(); }
    static QLineEdit* ruutu(const char* nimi) { return ikkuna()->findChild<QLineEdit*>(QString::fromLatin1(nimi)); }
    static void kirjoita(const char* nimi, const QString& teksti) { ruutu(nimi)->setText(teksti); }
    static void paina(const char* nimi) { ikkuna()->findChild<QPushButton*>(QString::fromLatin1(nimi))->click(); }

    // A new invoice typed in: seller, date, due date, sum and reference, and the template's postings.
    void uusiLasku()
    {
        frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
        kirjoita("txtMyyjanNimi", myyja);
        kirjoita("txtSumma", summa);
        kirjoita("txtMyyjanNumero", QStringLiteral("7"));
        kirjoita("txtLaskunPvm", QStringLiteral("20.1.2025"));
        kirjoita("txtErapaiva", QStringLiteral("31.1.2025"));
        kirjoita("txtViitenumero", QStringLiteral("13"));
        ikkuna()->tiliointi().AsetaTiliointipohja(QStringLiteral("7"));
    }

    QStringList tallennetut() const
    {
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Laskuntunniste, [Myyjän nimi], Summa, Eräpäivä, Tositenumero "
                                           "FROM Ostolaskut ORDER BY Reskontratunniste"));
    }
    QStringList tallennetutRivit() const
    {
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Laskuntunniste, Debet, Kredit, Summa FROM [Tiliöintirivit]"));
    }
};

}  // namespace

TEST_F(Tallennusnapit, AnInvoiceWithTemplatePostingsIsSavedAndTheWindowClearedForTheNext)
{
    pohja(QStringLiteral("Ostot"), {}, QStringLiteral("****"), QStringLiteral("2871"));
    pohja(QStringLiteral("Ostot"), {}, QStringLiteral("4000"), QStringLiteral("****"));
    myyjakortti(QStringLiteral("7"), QStringLiteral("Ostot"));
    perus({QStringLiteral("chkVaadiTiliointi = 1")});
    uusiLasku();
    paina("cmdTallennaJatka_0");
    EXPECT_EQ(tallennetut(), QStringList{QStringLiteral("2|Myyjä Oy|124|31.1.2025|1")});
    EXPECT_EQ(tallennetutRivit(),
              (QStringList{QStringLiteral("2|****|2871|124"), QStringLiteral("2|4000|****|100"),
                           QStringLiteral("2|2939|<null>|24")}));
    EXPECT_TRUE(ruutu("txtMyyjanNimi")->text().isEmpty());
    EXPECT_EQ(ruutu("txtTositenumero")->text(), QStringLiteral("2"));
    EXPECT_EQ(ikkuna()->seuraavaLaskuntunniste(), QStringLiteral("2"));
    // The open items show it.
    ASSERT_TRUE(gAvoimetRs) << "the open items were not shown";
    EXPECT_EQ(gAvoimetRs->recordCount(), 1);
}

TEST_F(Tallennusnapit, TheNextMonthButtonKeepsTheInvoiceAndMovesItsDueDate)
{
    uusiLasku();
    paina("cmdTallennaJatka_1");
    EXPECT_EQ(tallennetut().size(), 1);
    EXPECT_EQ(ruutu("txtErapaiva")->text(), QStringLiteral("3.3.2025"));
    EXPECT_EQ(ruutu("txtMyyjanNimi")->text(), myyja);
    EXPECT_EQ(ruutu("txtTositenumero")->text(), QStringLiteral("2"));
}

// The next invoice's amount is typed over the last one, whichever tab the button was pressed on:
// the sum box is shown and its value selected, so nothing typed is added to the old amount.
TEST_F(Tallennusnapit, TheNextMonthsAmountIsTypedOverTheLastOne)
{
    for (const int valilehti : {0, 1}) {
        uusiLasku();
        // Another due date for each, or the second would be asked about as the first's duplicate.
        kirjoita("txtErapaiva", valilehti == 0 ? QStringLiteral("31.1.2025") : QStringLiteral("15.1.2025"));
        QApplication::setActiveWindow(ikkuna());
        ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
        ikkuna()->valilehdet()->setCurrentIndex(valilehti);
        ikkuna()->findChild<QWidget*>(valilehti == 0 ? QStringLiteral("txtLaskunNumero") : QStringLiteral("grdTiliointi"))
            ->setFocus();
        paina("cmdTallennaJatka_1");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5,00"));
        EXPECT_EQ(QApplication::focusWidget(), ruutu("txtSumma")) << valilehti;
        EXPECT_EQ(ikkuna()->valilehdet()->currentIndex(), 0) << valilehti;
        EXPECT_EQ(ruutu("txtSumma")->text(), QStringLiteral("5,00")) << valilehti;
        paina("cmdTallennaPoistu");
    }
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Summa FROM Ostolaskut ORDER BY Eräpäivä")),
              (QStringList{QStringLiteral("124"), QStringLiteral("124"), QStringLiteral("5"), QStringLiteral("5")}));
}

// The keys that took the user to the debit cell of the posting grid on the window's first invoice
// take them there on every next one, whichever button saved the last.
TEST_F(Tallennusnapit, TheKeysOfTheFirstInvoicePutTheAccountOnTheDebitSideOfTheNext)
{
    uusiLasku();
    ikkuna()->show();
    QApplication::setActiveWindow(ikkuna());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
    auto* grid = ikkuna()->findChild<QTableView*>(QStringLiteral("grdTiliointi"));
    const auto paina = [](int nappain, Qt::KeyboardModifiers muuntimet = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(nappain), muuntimet);
    };
    // The posting tab by its key, then Tab until the grid has the focus: the Tabs are counted.
    ruutu("txtSumma")->setFocus();
    paina(Qt::Key_I, Qt::AltModifier);
    int tabit = 0;
    for (; QApplication::focusWidget() != grid && tabit < 5; ++tabit) paina(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    const QModelIndex alku = grid->currentIndex();
    EXPECT_EQ(std::pair(alku.row(), alku.column()), std::pair(1, int(tiliointi::Selite)));
    const auto tiliDebetiin = [&](const char* tili) {
        paina(Qt::Key_Right);
        paina(Qt::Key_Right);
        for (const char* merkki = tili; *merkki; ++merkki)
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(merkki, 1));
        paina(Qt::Key_Return);
        QCoreApplication::processEvents();
        const Tiliointityo& tyo = ikkuna()->tiliointi().tiliointi().tyo();
        EXPECT_EQ(tyo.arvo(alku.row(), tiliointi::Debet).toString(), QString::fromLatin1(tili));
        EXPECT_NE(tyo.arvo(alku.row(), tiliointi::Kredit).toString(), QString::fromLatin1(tili));
    };
    tiliDebetiin("4000");
    // A button's access key clicks it a moment after it has shown it pressed.
    qsizetype tallennettuja = 0;
    const auto tallenna = [&](Qt::Key nappain) {
        paina(nappain, Qt::AltModifier);
        ++tallennettuja;
        return QTest::qWaitFor([&] { return tallennetut().size() == tallennettuja; });
    };

    const struct {
        Qt::Key nappain;  // the access key of the save button
        const char* erapaiva;  // a due date of its own, or the invoice would be its predecessor's twin
    } tallennukset[] = {{Qt::Key_T, "14.2.2025"}, {Qt::Key_S, nullptr}, {Qt::Key_T, "28.2.2025"}};
    for (const auto& t : tallennukset) {
        ASSERT_TRUE(tallenna(t.nappain));
        if (t.erapaiva) {
            kirjoita("txtMyyjanNimi", myyja);
            kirjoita("txtSumma", summa);
            kirjoita("txtMyyjanNumero", QStringLiteral("7"));
            kirjoita("txtLaskunPvm", QStringLiteral("20.1.2025"));
            kirjoita("txtErapaiva", QString::fromLatin1(t.erapaiva));
            kirjoita("txtViitenumero", QStringLiteral("13"));
        }
        paina(Qt::Key_I, Qt::AltModifier);
        for (int i = 0; i < tabit; ++i) paina(Qt::Key_Tab);
        tiliDebetiin("4000");
    }
    ASSERT_TRUE(tallenna(Qt::Key_N));
    const auto laskut = [](const char* sarake) {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Laskuntunniste FROM [Tiliöintirivit] WHERE %1 "
                                                                "= '4000' ORDER BY 1").arg(QString::fromLatin1(sarake)));
    };
    EXPECT_EQ(laskut("Debet"), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(laskut("Kredit"), QStringList());
}

// After the account's question is answered "Kyllä" (a real message box, which has the keyboard
// while it is shown), the "&Tallenna, jatka" whose key left the box saves the invoice.
TEST_F(Tallennusnapit, AnAccountAcceptedAtItsQuestionIsSavedByTheKeyThatLeftIt)
{
    uusiLasku();
    ikkuna()->show();
    QApplication::setActiveWindow(ikkuna());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
    keyboard_checks::RealQuestions kysymykset;
    ruutu("txtTili")->setFocus();
    QTest::keyClicks(ruutu("txtTili"), QStringLiteral("123456-789"));
    kysymykset.answer(Qt::Key_K);
    QTest::keyClick(ruutu("txtTili"), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return tallennetut().size() == 1; }));
    EXPECT_EQ(kysymykset.asked, QStringList{QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?")});
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT [Myyjän tili] FROM Ostolaskut")),
              QStringList{QStringLiteral("123456-789")});
}

// Clearing for the next invoice is the program's work: the seller number it empties runs no
// template choice, so a seller whose default template is missing is not told of again in the
// middle of it, and the next seller's name goes into "Myyjän nimi", after "T&yhjennä" as after
// "&Tallenna, jatka".
TEST_F(Tallennusnapit, ClearingAsksNothingAndTheNextSellersNameGoesIntoItsBox)
{
    myyjakortti(QStringLiteral("8"), QStringLiteral("Puuttuva"));
    const QString puuttuu = QStringLiteral("Tiliöintipohjaa 'Puuttuva' ei löydy");
    for (const Qt::Key nappain : {Qt::Key_Y, Qt::Key_T}) {
        SCOPED_TRACE(nappain);
        uusiLasku();
        ikkuna()->show();
        QApplication::setActiveWindow(ikkuna());
        ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
        prompts.messages.clear();
        ruutu("txtMyyjanNumero")->setFocus();
        ruutu("txtMyyjanNumero")->selectAll();
        QTest::keyClicks(ruutu("txtMyyjanNumero"), QStringLiteral("8"));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(puuttuu)) << prompts.messages[0].text.toStdString();
        QTest::keyClick(QApplication::focusWidget(), nappain, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return ruutu("txtMyyjanNumero")->text().isEmpty(); }));
        EXPECT_EQ(prompts.messages.size(), 1) << prompts.messageTexts().join(u'\n').toStdString();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Uusi Oy"));
        EXPECT_EQ(ruutu("txtMyyjanNimi")->text(), QStringLiteral("Uusi Oy"));
        ikkuna()->folPoistu();
    }
    EXPECT_EQ(tallennetut().size(), 1);
}

TEST_F(Tallennusnapit, TheChecksStopTheSaveInTheirOrder)
{
    uusiLasku();
    struct Tapaus {
        std::function<void()> muutos;
        QString viesti;
    };
    const Tapaus tapaukset[] = {
        {[] { kirjoita("txtLaskunPvm", QStringLiteral("x")); },
         QStringLiteral("Anna laskun päivämäärä tunnistettavassa muodossa!")},
        {[] { kirjoita("txtSumma", QStringLiteral(" ")); }, QStringLiteral("Laskun summaa ei ole syötetty.")},
        {[] { kirjoita("txtViitenumero", {}); },
         QStringLiteral("Viitenumeroa ei ole syötetty, vaikka viestin tyypiksi on valittu 1 = viite")},
    };
    for (const Tapaus& t : tapaukset) {
        uusiLasku();
        t.muutos();
        paina("cmdTallennaPoistu");
        ASSERT_NE(ikkuna(), nullptr);
        EXPECT_EQ(prompts.messageTexts().last(), t.viesti);
    }
    EXPECT_EQ(ikkuna()->valilehdet()->currentIndex(), 0);

    // Unbalanced postings are refused when the company requires balance, in the button's wording.
    perus({QStringLiteral("chkVaadiTiliointi = 1")});
    uusiLasku();
    paina("cmdTallennaJatka_0");
    EXPECT_TRUE(prompts.messageTexts().last().startsWith(
        QStringLiteral("Tiliöinnissä debet- tai kredit-eroa. En voi tallentaa.\n\n(")));
    EXPECT_EQ(ikkuna()->valilehdet()->currentIndex(), 1);
    paina("cmdTallennaPoistu");
    EXPECT_TRUE(prompts.messageTexts().last().startsWith(
        QStringLiteral("Tiliöinnissä debet- tai kredit-eroa. En voi tallettaa.")));
    EXPECT_TRUE(tallennetut().isEmpty());
}

TEST_F(Tallennusnapit, AnEditOfAnInvoicePaidMeanwhileIsRefusedAndTheWindowKeepsWhatWasTyped)
{
    uusiLasku();
    paina("cmdTallennaJatka_0");
    ikkuna()->folPoistu();
    frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Korjaus, QStringLiteral("2"));
    ASSERT_NE(ikkuna(), nullptr);
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral("UPDATE Ostolaskut SET Tila = '2', [Monesko suoritus] = '1', Suoritus = 40, "
                                "Avoinna = 84"));
    kirjoita("txtSumma", QStringLiteral("200,00"));
    paina("cmdTallennaPoistu");
    ASSERT_NE(ikkuna(), nullptr);
    EXPECT_TRUE(prompts.messageTexts().last().startsWith(QStringLiteral("Ostolaskua on muutettu tällä välin")));
    EXPECT_EQ(ruutu("txtSumma")->text(), QStringLiteral("200,00"));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Tila, Summa, Avoinna FROM Ostolaskut")),
              QStringList{QStringLiteral("2|124|84")});
}

TEST_F(Tallennusnapit, LeavingADateBoxTurnsAShorthandIntoADate)
{
    uusiLasku();
    ikkuna()->show();
    QApplication::setActiveWindow(ikkuna());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
    kirjoita("txtErapaiva", QStringLiteral("+14"));
    ruutu("txtErapaiva")->setFocus();
    ruutu("txtKassaErapaiva")->setFocus();
    EXPECT_EQ(ruutu("txtErapaiva")->text(), QStringLiteral("3.2.2025"));
    kirjoita("txtLaskunPvm", QStringLiteral("15"));
    ruutu("txtLaskunPvm")->setFocus();
    ruutu("txtKassaErapaiva")->setFocus();
    EXPECT_EQ(ruutu("txtLaskunPvm")->text(), QStringLiteral("15.1.2025"));
    // A date refused takes the focus back with its text selected, for the user to type it anew.
    kirjoita("txtErapaiva", QStringLiteral("1.2.x"));
    ruutu("txtErapaiva")->setFocus();
    ruutu("txtKassaErapaiva")->setFocus();
    EXPECT_EQ(prompts.messageTexts().last(), QStringLiteral("Päivämäärä 1.2.x ei ole kelvollinen."));
    EXPECT_EQ(QApplication::focusWidget(), ruutu("txtErapaiva"));
    EXPECT_TRUE(QTest::qWaitFor([] { return ruutu("txtErapaiva")->selectedText() == QStringLiteral("1.2.x"); }));
}

TEST_F(Tallennusnapit, TheQuestionsLetTheUserStopOrGoOn)
{
    // A voucher number held by a save in progress: No keeps the locked box locked on the first tab.
    ostolaskuntallennus::kirjoitaKeskenMerkki(QStringLiteral("1"));
    uusiLasku();
    ikkuna()->valilehdet()->setCurrentIndex(1);
    prompts.answer(ui::vbNo);
    paina("cmdTallennaJatka_0");
    EXPECT_EQ(prompts.messageTexts().last(), QStringLiteral("Tositenumero 1 on jo käytössä.\nTallennetaanko silti?"));
    EXPECT_EQ(ikkuna()->valilehdet()->currentIndex(), 0);
    EXPECT_FALSE(ruutu("txtTositenumero")->isEnabled());
    EXPECT_TRUE(tallennetut().isEmpty());
    // An open box takes the focus with the number selected, for the user to type another.
    paina("cmdLukitseTosNoKentta");
    prompts.answer(ui::vbNo);
    paina("cmdTallennaJatka_0");
    EXPECT_EQ(ikkuna()->focusWidget(), ruutu("txtTositenumero"));
    EXPECT_EQ(ruutu("txtTositenumero")->selectedText(), QStringLiteral("1"));

    // Balanced postings whose credit side differs from the total: asked, and Yes saves.
    QFile::remove(gYrityksenHakemisto + QStringLiteral("kesken_ostolaskuntallennus_1.tmp"));
    perus({QStringLiteral("chkVaadiTiliointi = 1")});
    uusiLasku();
    Tiliointityo& tyo = ikkuna()->tiliointi().tiliointi().tyo();
    tyo.tyhjenna();
    tyo.lisaa({{}, {}, {}, {}, QStringLiteral("4000"), QStringLiteral("2871"), 100.0});
    prompts.answer(ui::vbYes);
    paina("cmdTallennaJatka_0");
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Ero:") + eronTeksti(-24));
    EXPECT_EQ(tallennetut().size(), 1);
}

TEST_F(Tallennusnapit, AnInvoiceWithoutASellerNumberOpensTheNewSellerDialog)
{
    luoKortistotiedosto(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
    uusiLasku();
    kirjoita("txtMyyjanNumero", {});
    bool avattiin = false;
    modal::answer([&](QDialog& dialogi) { avattiin = dialogi.objectName() == QStringLiteral("frmLisaaMyyja"); });
    paina("cmdTallennaPoistu");
    EXPECT_TRUE(avattiin);
    EXPECT_EQ(tallennetut().size(), 1);
    EXPECT_EQ(frmLisaaOstolasku::ladattu(), nullptr);
}

TEST(SeuraavaKuu, ADayBeyondTheNextMonthRollsOn)
{
    EXPECT_EQ(vb::DateSerial(2025, 2, 31), QDate(2025, 3, 3));
    EXPECT_EQ(vb::DateSerial(2024, 2, 31), QDate(2024, 3, 2));
}

TEST_F(Tallennusnapit, AShownMessageSkipsTheNextCheckOfTheReferenceOnce)
{
    uusiLasku();
    ikkuna()->show();
    QApplication::setActiveWindow(ikkuna());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
    gPvmEroKysytty = false;
    const auto poistu = [] {
        kirjoita("txtViitenumero", QStringLiteral("124"));
        ruutu("txtViitenumero")->setFocus();
        ruutu("txtKassaErapaiva")->setFocus();
    };
    for (int kerta = 0; kerta < 3; ++kerta) poistu();
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList(2, QStringLiteral("Suomalaisen viitenumeron 124 tarkistemerkki ei täsmää."))));
}

// A company fresh from the quick start has no payables account: the postings are typed whole by
// the keys. The same keys give every invoice the same postings, after "&Tallenna, jatka" and after
// "T&yhjennä", because the grid starts each invoice at the cell it started the first one at.
TEST_F(Tallennusnapit, WithoutAPayablesAccountTheSameKeysPostEveryInvoiceAlike)
{
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"),
               QStringLiteral("txtTilikartta = %1\r\n").arg(kartta).toUtf8());
    frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
    QApplication::setActiveWindow(ikkuna());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ikkuna()));
    const auto paina = [](Qt::Key nappain, Qt::KeyboardModifiers muuntimet = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), nappain, muuntimet);
        QCoreApplication::processEvents();
    };
    const auto laskunTiedot = [this](const char* erapaiva) {
        kirjoita("txtMyyjanNimi", myyja);
        kirjoita("txtSumma", summa);
        kirjoita("txtMyyjanNumero", QStringLiteral("7"));
        kirjoita("txtLaskunPvm", QStringLiteral("20.1.2025"));
        kirjoita("txtErapaiva", QString::fromLatin1(erapaiva));
        kirjoita("txtViitenumero", QStringLiteral("13"));
        ruutu("txtSumma")->setFocus();
    };
    // Each key to where the focus is then: the first digit opens the cell's editor.
    const auto tili = [](const char* numero) {
        for (const char* merkki = numero; *merkki; ++merkki)
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(merkki, 1));
    };
    const auto tilit = [&] {
        paina(Qt::Key_I, Qt::AltModifier);
        for (int tab = 0; tab < 5; ++tab) paina(Qt::Key_Tab);
        tili("4000");
        paina(Qt::Key_Tab);
        tili("2871");
        paina(Qt::Key_Tab);
    };
    const auto tallenna = [&](qsizetype tallennettuja) {
        paina(Qt::Key_T, Qt::AltModifier);
        return QTest::qWaitFor([&] { return tallennetut().size() == tallennettuja; });
    };

    const char* const erapaivat[] = {"14.2.2025", "21.2.2025", "28.2.2025"};
    for (qsizetype lasku = 0; lasku < 3; ++lasku) {
        laskunTiedot(erapaivat[lasku]);
        tilit();
        if (lasku == 1) {
            // Cleared and typed again.
            paina(Qt::Key_Y, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return ruutu("txtMyyjanNimi")->text().isEmpty(); }));
            laskunTiedot(erapaivat[lasku]);
            tilit();
        }
        ASSERT_TRUE(tallenna(lasku + 1)) << lasku;
    }
    EXPECT_EQ(
        databaseRows(gOstoreskontraKanta,
                     QStringLiteral("SELECT Laskuntunniste, Debet, Kredit FROM [Tiliöintirivit] ORDER BY 1")),
        (QStringList{QStringLiteral("2|4000|2871"), QStringLiteral("3|4000|2871"), QStringLiteral("4|4000|2871")}));
}
