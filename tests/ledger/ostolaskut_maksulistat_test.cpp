/*
 * Checks how purchase invoices marked for payment are turned into payment files and payment lists.
 * The tests start from the choice of paying account, go on to the amounts of a list row and the
 * payment date, and end with the screen and paper lists and the recording of what was printed. The
 * steps pass their results through globals such as gMaksuaineisto, gMaksupaiva, gMaksutili and
 * gAvoimetRs, so a test has to set the clock, the payment date and the open items before it asks
 * for a list. Lambdas stand in for the windows and log what they are asked, while the list tables
 * are read back from database files in the run's working folder.
 */
#include "ledger/ledger_fixture.h"
#include "support/workstations.h"

#include "core/asetukset.h"

#include "core/globals.h"
#include "core/tyokansio.h"
#include "ledger/ostolaskut.h"
#include "platform/print/printers.h"
#include "platform/vb/datetime.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Puts logging lambdas in place of the account question and the two file windows, so the order of
// the steps can be read from two string lists. No company is opened here.
class MaksuaineistoTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        MaksulistaIkkunat& ikkunat = maksulistaIkkunat();
        ikkunat.kysyMaksutili = [this](const QString& otsikko) {
            // The log takes gMaksuaineisto at the moment of the question, so an entry such as
            // "LMP-tiedoston luonti/LMP" also proves that the global was set before the account
            // was asked.
            otsikot << otsikko + u'/' + gMaksuaineisto;
            return tiliValitaan;
        };
        ikkunat.avaaLmp = [this] { avatut << QStringLiteral("LMP"); };
        ikkunat.avaaSepa = [this] { avatut << QStringLiteral("SEPA"); };
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address, so they must be gone before the fixture is;
        // otherwise a later test in the same process could call into a destroyed object.
        maksulistaIkkunat() = {};
        TestEnv::TearDown();
    }

    // The reply of the account question; false plays the user cancelling it.
    bool tiliValitaan = true;
    QStringList otsikot;
    QStringList avatut;
};

TEST_F(MaksuaineistoTesti, AccountFirstThenTheFileWindowUnlessCancelled)
{
    // With false as the second argument the call reaches the account question although nothing is
    // marked. The same call with the default argument stops before it, as the next test shows.
    MaksuaineistoTiedostoksi(QStringLiteral("LMP"), false);
    MaksuaineistoTiedostoksi(QStringLiteral("SEPA"), false);
    tiliValitaan = false;
    MaksuaineistoTiedostoksi(QStringLiteral("LMP"), false);
    EXPECT_EQ(otsikot,
              QStringList({QStringLiteral("LMP-tiedoston luonti/LMP"),
                           QStringLiteral("SEPA-tilisiirron XML-tiedoston luonti/SEPA"),
                           QStringLiteral("LMP-tiedoston luonti/LMP")}));
    // Three account questions but two file windows: the third call was cancelled at the account
    // and must not go further.
    EXPECT_EQ(avatut, QStringList({QStringLiteral("LMP"), QStringLiteral("SEPA")}));
}

TEST_F(MaksuaineistoTesti, TheMenuCommandStopsWhenNothingIsMarked)
{
    MaksuaineistoTiedostoksi(QStringLiteral("SEPA"));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei maksettavia")});
    EXPECT_TRUE(otsikot.isEmpty());
    EXPECT_TRUE(avatut.isEmpty());
}

}  // namespace

// ---- the lists ----

namespace {

// The fixed today, which also serves as the payment date. It lies before the usual cash date of
// 10.2.2024 and one day after the expired one of 31.1.2024.
const QDate tanaan(2024, 2, 1);

// Builds a row of which a case names just what differs. The defaults are 100 open of 100 and a
// cash sum of 98 valid until 10.2.2024, which makes the discount 100 - 98 = 2.
Maksettava listarivi(const QVariant& merkki, double avoinna = 100, double summa = 100,
                     const QVariant& kassasumma = 98.0, const QDate& kassa = QDate(2024, 2, 10))
{
    return {merkki, avoinna, summa, kassasumma, kassa, QDate(2024, 2, 20)};
}

}  // namespace

TEST(Listamaarat, TheListsShowTypedAmountsAsTypedAndTheDiscountWheneverTheCashDateHolds)
{
    struct Tapaus {
        const char* nimi;
        Maksettava rivi;
        Listamaarat odotettu;
    };
    // In each row paid + discount - overpayment + left open equals the open amount, for example 97
    // + 0 - 0 + 3 = 100 and 150 + 0 - 50 + 0 = 100. A typed 99 leaves 1, which fits in the
    // discount of 2 and is taken as discount; 97 leaves 3, which does not fit and stays open. With
    // a cash sum of 96 the discount is 4, so there the 3 fits. The "x" of a part-paid invoice
    // still gets the whole discount: 60 - 2 = 58.
    const Tapaus tapaukset[] = {
        {"x", listarivi("x"), {98, 2, 0, 0}},
        {"x after a part payment", listarivi("x", 60), {58, 2, 0, 0}},
        {"0.40 shows its discount", listarivi("x", 0.40, 0.40, 0.39), {0.39, 0.01, 0, 0}},
        {"x of a credit note", listarivi("x", -100, -100, -98.0), {-100, 0, 0, 0}},
        {"x after the cash date", listarivi("x", 100, 100, 98.0, QDate(2024, 1, 31)), {100, 0, 0, 0}},
        {"x without a cash sum", listarivi("x", 100, 100, QVariant()), {100, 0, 0, 0}},
        {"99 takes the rest as discount", listarivi("99"), {99, 1, 0, 0}},
        {"97 below the cash sum shows a discount too", listarivi("97", 100, 100, 96.0), {97, 3, 0, 0}},
        {"97 beyond the discount stays open", listarivi("97"), {97, 0, 0, 3}},
        {"40 after the cash date", listarivi("40", 100, 100, 98.0, QDate(2024, 1, 31)), {40, 0, 0, 60}},
        {"40,006 shown in cents", listarivi("40,006", 100, 100, 98.0, QDate(2024, 1, 31)), {40.01, 0, 0, 59.99}},
        {"150 shown paid with the overpayment", listarivi("150"), {150, 0, 50, 0}},
        {"credit note -50", listarivi("-50", -100, -100, QVariant(), QDate()), {-50, 0, 0, -50}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const Listamaarat m = listanMaarat(t.rivi, tanaan);
        // This comparison allows four units in the last place. A bare 0.40 - 0.39 in doubles is
        // five units away from 0.01, so the amounts have to come out rounded to cents for the
        // small invoice to pass.
        EXPECT_DOUBLE_EQ(m.maksetaan, t.odotettu.maksetaan);
        EXPECT_DOUBLE_EQ(m.alennus, t.odotettu.alennus);
        EXPECT_DOUBLE_EQ(m.ylikorko, t.odotettu.ylikorko);
        EXPECT_DOUBLE_EQ(m.avoimeksi, t.odotettu.avoimeksi);
    }
}

namespace {

// Runs the payment date question in an opened company with the clock held at noon of the fixed
// today, since both the year check and the distance check depend on the current date.
class MaksupaivaTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        vb::setClock([] { return QDateTime(tanaan, QTime(12, 0)); });
    }

    // The messages shown while the date was asked with the answers given, the last one cancelled.
    QStringList kysyttiin(Listatapa lista, const QStringList& vastaukset, bool odotettu = false)
    {
        // An input box that finds no answer left counts as cancelled, so an empty list plays a
        // cancel at once. Replies to yes/no questions are queued by the caller beforehand, and the
        // returned texts pile up over calls unless the caller clears prompts.messages.
        for (const QString& vastaus : vastaukset) prompts.answerInput(vastaus);
        EXPECT_EQ(KysyMaksupaiva(lista), odotettu);
        return prompts.messageTexts();
    }
};

}  // namespace

TEST_F(MaksupaivaTesti, TheScreenListAsksTheYearUnlessItWasTypedInFull)
{
    // A year typed with four digits passes without a question on the screen list, while both short
    // forms below, six digits and a two-digit year, are asked about.
    EXPECT_EQ(kysyttiin(Listatapa::Ruudulle, {QStringLiteral("1.2.2024")}, true), QStringList());
    EXPECT_EQ(gMaksupaiva, tanaan);
    EXPECT_EQ(prompts.inputPrompts, QStringList{QStringLiteral("Maksupäivä")});
    const QString vuosi = QStringLiteral("Onko vuosiluku 2024 oikein?");
    for (const QString& typed : {QStringLiteral("010224"), QStringLiteral("1.2.24")}) {
        prompts.messages.clear();
        // Emptied so that the check after the call cannot pass on the date left by the round
        // before.
        gMaksupaiva = {};
        prompts.answer(ui::vbYes);
        EXPECT_EQ(kysyttiin(Listatapa::Ruudulle, {typed}, true), QStringList{vuosi}) << typed.toStdString();
        EXPECT_EQ(gMaksupaiva, tanaan);
    }
    const ui::Message& kysymys = prompts.messages.last();
    EXPECT_EQ(kysymys.title, QStringLiteral("Tarkista vuosiluku"));
    // The second button is the default, so pressing Enter without reading does not accept the
    // year.
    EXPECT_EQ(kysymys.defaultButton(), 2);
}

TEST_F(MaksupaivaTesti, NoToTheYearOrToTheDistanceAsksTheDateAgain)
{
    // No to the year: the box again, where an empty answer gives up.
    EXPECT_EQ(kysyttiin(Listatapa::Ruudulle, {QStringLiteral("010224"), QString()}),
              QStringList{QStringLiteral("Onko vuosiluku 2024 oikein?")});
    // No reply was queued for the year question and it counted as No, so the date box came twice:
    // once for 010224 and once for the empty answer that ended it.
    EXPECT_EQ(prompts.inputPrompts.size(), 2);
    prompts.messages.clear();
    // A date far from today is confirmed or typed again.
    EXPECT_EQ(kysyttiin(Listatapa::Ruudulle, {QStringLiteral("1.6.2024"), QStringLiteral("5.2.2024")}, true).size(), 1);
    // 1.6.2024 is 121 days after the fixed today and is questioned, whereas 5.2.2024 is 4 days
    // away and passes silently. That is why exactly one message is expected.
    EXPECT_EQ(gMaksupaiva, QDate(2024, 2, 5));
    EXPECT_TRUE(prompts.messages.first().text.startsWith(QStringLiteral("Päivämäärä ei ole 30 päivän")));
}

TEST_F(MaksupaivaTesti, ThePaperListAsksTheYearOutsideItsRangeAndAnythingButADateEnds)
{
    // The clock moves along with each typed date, so the question about a date far from today
    // stays out of the way and any message left concerns the year.
    vb::setClock([] { return QDateTime(QDate(2030, 1, 1), QTime(12, 0)); });
    EXPECT_EQ(kysyttiin(Listatapa::Paperille, {QStringLiteral("1.1.2030")}, true), QStringList());
    vb::setClock([] { return QDateTime(QDate(2025, 1, 1), QTime(12, 0)); });
    EXPECT_EQ(kysyttiin(Listatapa::Paperille, {QStringLiteral("020125")}, true), QStringList())
        << "a short year in range passes";
    EXPECT_EQ(gMaksupaiva, QDate(2025, 1, 2));
    // Unlike on the screen list, a year typed in full is no way past the question here: 1.1.2045
    // is asked about although it is today by the clock.
    vb::setClock([] { return QDateTime(QDate(2045, 1, 1), QTime(12, 0)); });
    prompts.answer(ui::vbYes);
    EXPECT_EQ(kysyttiin(Listatapa::Paperille, {QStringLiteral("1.1.2045")}, true),
              QStringList{QStringLiteral("Onko vuosiluku 2045 oikein?")});
    prompts.messages.clear();
    EXPECT_EQ(kysyttiin(Listatapa::Paperille, {QStringLiteral("huomenna")}), QStringList());
    EXPECT_EQ(kysyttiin(Listatapa::Paperille, {}), QStringList()) << "cancelled";
    // Five calls gave five boxes, so neither the word that is no date nor the cancel led to a
    // second try.
    EXPECT_EQ(prompts.inputPrompts.size(), 5);
}

namespace {

// Sets up a ledger with one paying account in the company settings, a fixed payment date and
// logging lambdas for both places where an account can be asked. Tests read tilikysymykset to see
// which of the two was used.
class ListaTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        vb::setClock([] { return QDateTime(tanaan, QTime(12, 0)); });
        // The lists compare the cash dates with this global, so a test that wants other amounts
        // changes it before making the list.
        gMaksupaiva = tanaan;
        const QString perus = gYrityksenHakemisto + QStringLiteral("perus.oma");
        se_IniKirjoita(perus, {}, QStringLiteral("txtKpTili(0)"), QStringLiteral("1910"));
        se_IniKirjoita(perus, {}, QStringLiteral("txtIBAN(0)"), QStringLiteral("FI2112345600000785"));
        se_IniKirjoita(perus, {}, QStringLiteral("txtBIC(0)"), QStringLiteral("NDEAFIHH"));
        maksulistaIkkunat().kysyMaksutili = [this](const QString& otsikko) {
            tilikysymykset << otsikko + u'/' + gMaksuaineisto;
            // The account travels onward in this global, and the recording writes it to Maksutili
            // of each paid row.
            gMaksutili = QStringLiteral("1910");
            return tiliValitaan;
        };
        // This is the question the recording would ask by itself. An entry "tallennus" in the log
        // would mean that the account chosen for the printed list was not reused.
        gKysyMaksutili = [this] {
            tilikysymykset << QStringLiteral("tallennus");
            return true;
        };
    }

    // Adds the payment list invoices; the extra fields land on the first of them, Äyräpää Oy. As
    // the expectations show, Öljy Ab is marked with 40, Pikku is an invoice of 0.40 and Ei
    // merkitty has no mark.
    void laskut()
    {
        maksulistanLaskut({{QStringLiteral("Laskunnumero"), QStringLiteral("L-1")},
                           {QStringLiteral("BIC"), QStringLiteral("OKOYFIHH")},
                           {QStringLiteral("Tositenumero"), QStringLiteral("7")}});
    }

    QStringList rivit(const char* tiedosto, const char* sql)
    {
        return databaseRows(ajonTyokansio() + QString::fromUtf8(tiedosto), QString::fromUtf8(sql));
    }

    bool tiliValitaan = true;
    QStringList tilikysymykset;
};

}  // namespace

TEST_F(ListaTesti, TheScreenTableHoldsTheMarkedRowsWithTheirAmountsInOrder)
{
    // The unmarked invoice must not appear in the table, so three of the four invoices are
    // expected, in ledger order.
    laskut();
    const auto rs = RsMaksettavat();
    ASSERT_TRUE(rs);
    QStringList nimet;
    for (const jet::FieldDef& kentta : rs->fields()) nimet << kentta.name;
    EXPECT_EQ(nimet.join(u','),
              QStringLiteral("Reskontratunniste,Tositenumero,Myyjä,Tavara,Lasku nro,Viitenumero,IBAN,BIC,"
                             "Kassapäivä,Kassasumma,Summa,Eräpäivä,Avoinna,Maksetaan,Alennus,Ylikorko,Avoimeksi"));
    EXPECT_EQ(
        rivit("maksuli2.tmp", "SELECT Myyjä, [Lasku nro], Maksetaan, Alennus, Ylikorko, Avoimeksi FROM Maksulista"),
        QStringList({QStringLiteral("Äyräpää Oy|L-1|98|2|0|0"), QStringLiteral("Öljy Ab|<null>|40|0|0|60"),
                     QStringLiteral("Pikku|<null>|0.39|0.01|0|0")}));
    // Making the table walks through gAvoimetRs, which the window also shows, so its position has
    // to be put back afterwards.
    EXPECT_EQ(gAvoimetRs->absolutePosition(), 0) << "the open items keep their place";
}

// Two workstations show their screen lists at the same moment, each on a payment date of its own:
// the file of either list keeps the rows its own workstation listed.
TEST_F(ListaTesti, TwoWorkstationsShowingTheirListsAtOnceEachKeepTheirOwnRows)
{
    laskut();
    // Each workstation reads the open items itself before listing, because the list is made from
    // its own gAvoimetRs.
    const auto listattu = [](const QDate& maksupaiva) {
        gMaksupaiva = maksupaiva;
        NaytaAvoimetLaskut();
        return RsMaksettavat();
    };
    const auto maksetaan = [this] { return rivit("maksuli2.tmp", "SELECT Maksetaan FROM Maksulista"); };
    StartedWorkstation toinen;
    toinen.start([&] {
        // After the cash date "x" pays the whole invoice.
        const auto lista = listattu(QDate(2024, 2, 15));
        toinen.meet();
        toinen.meet();
        return lista && maksetaan() == QStringList({"100", "40", "0.4"}) && prompts.problems.isEmpty();
    });
    // The first meeting waits until the other workstation has made its list, and the second lets
    // it read its file only after this one has listed too. Files shared by the two would therefore
    // show the same amounts on both sides, not 100 on one and 98 on the other.
    toinen.meet();
    const auto lista = listattu(tanaan);
    toinen.meet();
    EXPECT_TRUE(lista);
    EXPECT_EQ(maksetaan(), QStringList({"98", "40", "0.39"}));
    EXPECT_TRUE(toinen.endedWell());
}

// Another workstation corrects where the payments go: once after the open items were shown, and
// again while the user is asked whether to record the printed list. The list shows the IBAN as it
// is now, and a payment whose IBAN, BIC or reference changed after the list is not recorded but
// named.
TEST_F(ListaTesti, TheListShowsWhereEachPaymentGoesNowAndARecordingComparesItWithTheList)
{
    laskut();
    // A column name cannot be a statement parameter, so it is put into the text, while the value
    // and the seller's name are passed as parameters.
    const auto muuta = [](const char* sarake, const char* arvo, const char* myyja) {
        ostolaskut::avaaKirjanpito().execute(
            QStringLiteral("UPDATE Ostolaskut SET %1 = ? WHERE [Myyjän nimi] = ?").arg(QString::fromUtf8(sarake)),
            {QString::fromUtf8(arvo), QString::fromUtf8(myyja)});
    };
    StartedWorkstation toinen;
    toinen.start([&] {
        toinen.meet();
        muuta("IBAN", "FI2112345600000785", "Äyräpää Oy");
        toinen.meet();
        toinen.meet();
        muuta("IBAN", "FI4950009420028730", "Äyräpää Oy");
        muuta("BIC", "NDEAFIHH", "Öljy Ab");
        muuta("Viitenumero", "13", "Pikku");
        return true;
    });
    // The first meeting lets the other workstation make its first correction and the second waits
    // until that is done. The list made next must therefore show the new IBAN although the open
    // items were read earlier.
    toinen.meet();
    toinen.meet();
    // Filled by RsMaksPaperille() with the payments as the list showed them and handed to
    // TallennaListanMaksut(), which compares the ledger with it before recording.
    NaytetytMaksut naytetyt;
    ASSERT_TRUE(RsMaksPaperille(&naytetyt));
    EXPECT_EQ(rivit("makspap2.tmp", "SELECT Myyjä, IBAN FROM [Maksut paperille]").first(),
              QStringLiteral("Äyräpää Oy|FI2112345600000785"));

    // The callback runs while the question is open, which places the second round of changes
    // between the printed list and the recording.
    prompts.answer(ui::vbYes, [&] {
        toinen.meet();
        EXPECT_TRUE(toinen.endedWell());
    });
    TallennaListanMaksut(naytetyt);

    EXPECT_EQ(ledger("Tila"), QStringList(4, QStringLiteral("1"))) << "nothing recorded";
    // Index 1 is the message after the question. One invoice had its IBAN changed, one its BIC and
    // one its reference, so all three fields must be compared for all three names to appear.
    // Voucher and invoice number are given only where the invoice has them.
    EXPECT_EQ(prompts.messageTexts().value(1),
              QStringLiteral("Näiden laskujen maksuja ei tallennettu, koska laskuja on muutettu tällä välin toisessa "
                             "ikkunassa tai toisella työasemalla:\n\ntosite 7, Äyräpää Oy, lasku L-1\nÖljy Ab\nPikku"
                             "\n\nTarkista laskut ja tallenna niiden maksut tarvittaessa käsin."));
}

TEST_F(ListaTesti, ThePaperTableSwapsTheInvoiceNumberAndBicByTheSettingAndWritesDatesAsText)
{
    laskut();
    ASSERT_TRUE(RsMaksPaperille());
    // The column that is switched off holds an empty text, while a value missing from the invoice
    // is null. Here the BIC is empty although the invoice has one; after the setting is 0 the
    // invoice number is empty and the BIC of Öljy Ab, which has none, is null.
    EXPECT_EQ(rivit("makspap2.tmp", "SELECT * FROM [Maksut paperille]").first(),
              QStringLiteral("7|Äyräpää Oy|<null>|L-1||<null>|10.2.2024|20.2.2024|98"));
    se_IniKirjoita(gYrityksenHakemisto + paperilista::asetustiedosto, {}, QStringLiteral("chkLsno"),
                   QStringLiteral("0"));
    ASSERT_TRUE(RsMaksPaperille());
    EXPECT_EQ(rivit("makspap2.tmp", "SELECT [lasku nro], BIC, Kassapäivä, Maksetaan FROM [Maksut paperille]"),
              QStringList({QStringLiteral("|OKOYFIHH|10.2.2024|98"), QStringLiteral("|<null>|<null>|40"),
                           QStringLiteral("|<null>|10.2.2024|0.39")}));
}

TEST_F(ListaTesti, NoOpenItemsGiveNoTable)
{
    NaytaAvoimetLaskut();
    EXPECT_FALSE(RsMaksettavat());
    EXPECT_FALSE(RsMaksPaperille());
    EXPECT_EQ(prompts.messageTexts(), QStringList(2, QStringLiteral("Ei maksettavia.")));
}

TEST_F(ListaTesti, CancellingThePayingAccountPrintsAndRecordsNothing)
{
    laskut();
    tiliValitaan = false;
    MaksettavatPaperille();
    EXPECT_EQ(tilikysymykset, QStringList{QStringLiteral("Maksettavat paperille/SEPA")});
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
    // The flag must be down after a cancel as well as after a finished list.
    EXPECT_FALSE(gPaperilistaKaynnissa);
    EXPECT_EQ(ledger("Tila").count(QStringLiteral("1")), 4) << "nothing recorded";
}

TEST_F(ListaTesti, ThePaperListPrintsTitleAndAccountLineAndRecordsWithoutASecondAccountQuestion)
{
    laskut();
    prompts.answer(ui::vbYes);
    MaksettavatPaperille();
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("Maksulista 1.2.2024")));
    EXPECT_TRUE(tekstit.contains(QStringLiteral("IBAN   FI2112345600000785        BIC   NDEAFIHH")));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Tallennetaanko maksut?")});
    EXPECT_EQ(tilikysymykset, QStringList{QStringLiteral("Maksettavat paperille/SEPA")});
    // State 3 is paid in full and 2 is paid in part. Äyräpää Oy is settled by 98 thanks to the
    // discount, and Öljy Ab keeps 60 open. For Pikku the ledger takes 0.4 although the list table
    // shows 0.39 and a discount of 0.01.
    EXPECT_EQ(ledger("[Myyjän nimi], Tila, Suoritus, Maksutili"),
              QStringList({QStringLiteral("Äyräpää Oy|3|98|1910"), QStringLiteral("Ei merkitty|1|<null>|<null>"),
                           QStringLiteral("Öljy Ab|2|40|1910"), QStringLiteral("Pikku|3|0.4|1910")}));
    EXPECT_FALSE(gPaperilistaKaynnissa);
}

TEST_F(ListaTesti, ThePaperListRecordsThePaymentsItPrinted)
{
    laskut();
    // The new mark arrives while the question is open. The recording must follow the printed list
    // and not the marks of the moment, or an invoice that was never on the paper would be paid.
    prompts.answer(ui::vbYes, [] {
        ostolaskut::avaaKirjanpito().execute(
            QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE [Myyjän nimi] = 'Ei merkitty'"));
    });
    MaksettavatPaperille();
    EXPECT_EQ(ledger("Tila, Maksuehdotus"),
              QStringList({QStringLiteral("3|<null>"), QStringLiteral("1|x"), QStringLiteral("2|<null>"),
                           QStringLiteral("3|<null>")}))
        << "the invoice marked while the list was printed keeps its mark";
}

TEST_F(ListaTesti, LandscapeAndPortraitPrintTheirOwnWidthsAndTypeWithTheAmountLast)
{
    laskut();
    struct Tapaus {
        const char* vaaka;
        const char* lsno;
        int suunta;
        const char* neljas;  // the invoice number or the BIC, whichever is printed
        double neljasX;  // the left margin and the widths of the columns before it, 0.1 cm apart
        double maksetaanX;  // where the amount column starts; its title stands right-aligned in it
        double koko;
    };
    // The positions are in centimetres. In landscape with the invoice number, the fourth column
    // starts at 1.5 + 2 + 4 + 4.5 + 0.3 = 12.3 and the amount at 25.0; in portrait the same two
    // are 9.0 and 17.7. Seven columns stand before the amount since just one of invoice number and
    // BIC is printed. A koko of 0 leaves the type size unchecked.
    const Tapaus tapaukset[] = {
        {"True", "1", print::vbPRORLandscape, "lasku nro", 1.5 + 2 + 4 + 4.5 + 0.3,
         1.5 + 2 + 4 + 4.5 + 3.5 + 5.2 + 1.8 + 1.8 + 0.7, 0},
        {"True", "0", print::vbPRORLandscape, "BIC", 1.5 + 2 + 4 + 4.5 + 0.3,
         1.5 + 2 + 4 + 4.5 + 1.8 + 5.2 + 1.8 + 1.8 + 0.7, 0},
        {"False", "1", print::vbPRORPortrait, "lasku nro", 1.5 + 1.1 + 2.6 + 3.5 + 0.3,
         1.5 + 1.1 + 2.6 + 3.5 + 2.4 + 3.3 + 1.3 + 1.3 + 0.7, 8},
        {"False", "0", print::vbPRORPortrait, "BIC", 1.5 + 1.4 + 2.6 + 3.5 + 0.3,
         1.5 + 1.4 + 2.6 + 3.5 + 1.6 + 3.3 + 1.3 + 1.3 + 0.7, 8},
    };
    const QString asetukset = gYrityksenHakemisto + paperilista::asetustiedosto;
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(std::string(t.vaaka) + t.lsno);
        se_IniKirjoita(asetukset, {}, QStringLiteral("optVaaka"), QLatin1String(t.vaaka));
        se_IniKirjoita(asetukset, {}, QStringLiteral("chkLsno"), QLatin1String(t.lsno));
        // No keeps the marks in place, so the following round has the same payments to print.
        prompts.answer(ui::vbNo);
        MaksettavatPaperille();
        const print::RecordedPage& sivu = printers.lastJob().pages.first();
        EXPECT_EQ(sivu.orientation, t.suunta);
        const std::optional<print::RecordedOp> neljas = sivu.findText(QString::fromUtf8(t.neljas));
        ASSERT_TRUE(neljas);
        EXPECT_NEAR(neljas->x, t.neljasX, 1e-9);
        const std::optional<print::RecordedOp> maksetaan = sivu.findText(QStringLiteral("Maksetaan"));
        ASSERT_TRUE(maksetaan) << "the amount to pay is printed";
        // A right-aligned title starts to the right of its column's edge, but still inside the
        // column, which is 1.8 wide in portrait and 3 in landscape.
        EXPECT_GT(maksetaan->x, t.maksetaanX);
        EXPECT_LT(maksetaan->x, t.maksetaanX + (t.koko > 0 ? 1.8 : 3));
        if (t.koko > 0) {
            EXPECT_EQ(neljas->font.size, t.koko);
        }
    }
}

TEST_F(ListaTesti, APdfOfFortyPaymentsShowsTheTitleTheAccountAndTheColumns)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    for (int i = 1; i <= 40; ++i) {
        avoin(QStringLiteral("Myyjä Ääkkönen %1").arg(i), 10 * i, QDate(2024, 2, 20),
              {{QStringLiteral("Maksuehdotus"), QStringLiteral("x")},
               {QStringLiteral("IBAN"), QStringLiteral("FI2112345600000785")},
               {QStringLiteral("Laskunnumero"), QStringLiteral("Å-%1").arg(i)},
               {QStringLiteral("Tositenumero"), QString::number(i)}});
    }
    NaytaAvoimetLaskut();
    // The recorded printer jobs are given up here and the PDF printer is chosen, so the run ends
    // in a real file that an outside program can read.
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    const QString polku = rootPath(QStringLiteral("maksulista"));
    // The name is given without an ending; the file is then expected with .pdf added.
    prompts.answerFile(polku);
    prompts.answer(ui::vbNo);
    MaksettavatPaperille();
    ASSERT_TRUE(QFile::exists(polku + QStringLiteral(".pdf")));
    QProcess teksti;
    teksti.start(pdfToText, {QStringLiteral("-layout"), polku + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(teksti.waitForFinished());
    // Runs of spaces and line breaks become single spaces, so the expected texts do not depend on
    // how pdftotext spaces the columns.
    const QString sisalto = QString::fromUtf8(teksti.readAllStandardOutput()).simplified();
    for (const QString& odotettu :
         {QStringLiteral("Maksulista 1.2.2024"), QStringLiteral("IBAN FI2112345600000785 BIC NDEAFIHH"),
          QStringLiteral("Tositenumero"), QStringLiteral("Viitenumero"), QStringLiteral("Kassapäivä"),
          QStringLiteral("40 Myyjä Ääkkönen 40 FI2112345600000785 Å-40")})
        EXPECT_TRUE(sisalto.contains(odotettu)) << odotettu.toStdString() << "\n" << sisalto.toStdString();
    // When this variable holds a path, the pages are also written there as PNG images for viewing;
    // ordinary runs skip it.
    const QString kuva = qEnvironmentVariable("MAKSULISTA_PDF_KUVA");
    if (!kuva.isEmpty())
        QProcess::execute(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), polku + QStringLiteral(".pdf"), kuva});
}
