#include "ledger/tiliointi_fixture.h"

#include "common/pankkitilit.h"
#include "core/asetukset.h"
#include "core/numerot.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskuntallennus.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/instance.h"
#include "platform/vb/datetime.h"
#include "support/workstations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <utility>

using namespace ostolaskuntallennus;

namespace {

class TallennusTesti : public TiliointiTesti {
protected:
    void TearDown() override
    {
        ikkunan_.close();
        TiliointiTesti::TearDown();
    }

    // The ledger connection the entry window of the open company keeps and saves through, open
    // since the first save there (a second workstation's role moves to the test's company).
    jet::Database& ikkunan()
    {
        if (!ikkunan_.isOpen() || ikkunanKanta_ != gOstoreskontraKanta) {
            ikkunan_ = jet::Database::open(gOstoreskontraKanta);
            ikkunanKanta_ = gOstoreskontraKanta;
        }
        return ikkunan_;
    }

    Lasku lasku(const QString& tositenumero = QStringLiteral("100")) const
    {
        Lasku l;
        l.tekstit = {{QStringLiteral("txtMyyjanNimi"), myyja},
                     {QStringLiteral("txtMyyjanNumero"), QStringLiteral("7")},
                     {QStringLiteral("txtIBAN"), QStringLiteral("FI21 1234 5600 0007 85")},
                     {QStringLiteral("txtLaskunPvm"), QStringLiteral("20.1.2025")},
                     {QStringLiteral("txtErapaiva"), QStringLiteral("3.2.2025")},
                     {QStringLiteral("txtKassaErapaiva"), QStringLiteral("ei")},
                     {QStringLiteral("txtSumma"), summa},
                     {QStringLiteral("txtKassaSumma"), QStringLiteral("0")},
                     {QStringLiteral("txtViitenumero"), QStringLiteral("13")},
                     {QStringLiteral("txtTositenumero"), tositenumero}};
        l.viestinTyyppi = QStringLiteral("1 = viite");
        return l;
    }

    // The invoice with the voucher number the entry proposes, checked as the entry checks it.
    Lasku ehdotettu() const
    {
        Lasku l = lasku(VapaaTositenumero());
        l.ehdotettuTosite = l.teksti("txtTositenumero");
        l.tositeVapaana = !TositenumeroJoKaytossa(l.ehdotettuTosite);
        return l;
    }
    // The saved invoice as an edit window reads it when it opens.
    static ostolaskunsyotto::Korjattava luettu(const Tunnisteet& tunnisteet)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        return ostolaskunsyotto::lueKorjattava(kanta, tunnisteet.reskontratunniste);
    }
    static void tarkistetaan(bool kylla)
    {
        writeBytes(gYrityksenHakemisto + tosnotarTiedosto, kylla ? "chkTarkistetaan = 1\r\n" : "chkTarkistetaan = 0\r\n");
    }
    QStringList tositteet() const
    {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Tositenumero FROM Ostolaskut ORDER BY Val(Tositenumero)"));
    }

    QStringList laskut() const
    {
        return databaseRows(
            gOstoreskontraKanta,
            QStringLiteral("SELECT Laskuntunniste, Reskontratunniste, Tila, [Myyjän nimi], [Myyjän tili], Summa, "
                           "Avoinna, Eräpäivä, Kassapäivä, Kassasumma, Tositenumero, muistio FROM Ostolaskut "
                           "ORDER BY Reskontratunniste"));
    }
    QStringList tilioinnit() const
    {
        return databaseRows(
            gOstoreskontraKanta,
            QStringLiteral("SELECT Laskuntunniste, Selite, Debet, Kredit, Summa FROM [Tiliöintirivit]"));
    }

private:
    jet::Database ikkunan_;
    QString ikkunanKanta_;
};

const QDate kymmenes(2025, 3, 10);

}  // namespace

TEST(Paivamaarat, ShorthandsBecomeDates)
{
    struct Tapaus {
        const char* teksti;
        bool laskunPvm;
        QDate odotettu;
    };
    const Tapaus tapaukset[] = {
        {"15", true, QDate(2025, 2, 15)},
        {"5", true, QDate(2025, 3, 5)},
        {"15.", true, QDate(2025, 2, 15)},
        {"010125", true, QDate(2025, 1, 1)},
        {"01011999", true, QDate(1999, 1, 1)},
        {"311299", true, QDate(1999, 12, 31)},
        {"+14", false, QDate(2025, 2, 3)},
        {"10", false, QDate(2025, 2, 10)},
        {"25", false, QDate(2025, 1, 25)},
        {"20", false, QDate(2025, 1, 20)},
        {"1.2.2025", false, QDate(2025, 2, 1)},
        {"150230", false, QDate(1930, 2, 15)},
        {"x", false, QDate()},
        {"32", true, QDate()},
    };
    for (const Tapaus& t : tapaukset) {
        const auto tulos =
            pvmLyhenteesta(QString::fromLatin1(t.teksti), t.laskunPvm, QStringLiteral("20.1.2025"), kymmenes);
        EXPECT_EQ(tulos.value_or(QDate()), t.odotettu) << t.teksti;
    }
}

TEST_F(TallennusTesti, DateCheckWritesTheDateAndAsksAboutOddYears)
{
    QString teksti = QStringLiteral("15");
    EXPECT_TRUE(PvmTarkistus(teksti, true, {}, kymmenes, false));
    EXPECT_EQ(teksti, QStringLiteral("15.2.2025"));

    teksti = QStringLiteral("1.1.2999");
    prompts.answer(ui::vbNo);
    EXPECT_FALSE(PvmTarkistus(teksti, false, {}, kymmenes, false));
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Onko vuosiluku 2999 oikein?"));

    teksti = QStringLiteral("eilen");
    EXPECT_FALSE(PvmTarkistus(teksti, false, {}, kymmenes, true));
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_FALSE(PvmTarkistus(teksti, false, {}, kymmenes, false));
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Päivämäärä eilen ei ole kelvollinen."));
    EXPECT_TRUE(gPvmEroKysytty);
    QString tyhja;
    EXPECT_TRUE(PvmTarkistus(tyhja, true, {}, kymmenes, false));
}

TEST_F(TallennusTesti, ReferencesAreCheckedAsTyped)
{
    QString viite = QStringLiteral("000 12345 6");
    EXPECT_FALSE(ViiteTarkistus(viite, false));
    EXPECT_EQ(viite, QStringLiteral("123456"));
    EXPECT_EQ(prompts.messageTexts().last(),
              QStringLiteral("Suomalaisen viitenumeron 123456 tarkistemerkki ei täsmää."));
    viite = QStringLiteral("13");
    EXPECT_TRUE(ViiteTarkistus(viite, false));
    viite = QStringLiteral("124");
    EXPECT_FALSE(ViiteTarkistus(viite, true));
    EXPECT_EQ(prompts.messages.size(), 1);

    // Every creditor reference of the public vectors passes, with or without blanks; one changed check
    // digit fails.
    const QString polku = corpusPath(QStringLiteral("vectors/python-stdnum__test_iso11649.doctest"));
    if (polku.isEmpty() || !QFile::exists(polku)) GTEST_SKIP() << "ISO 11649 vectors not in the corpus";
    const QString teksti = QString::fromUtf8(readBytes(polku));
    const QRegularExpression rf(QStringLiteral("^\\.\\.\\. (RF[0-9A-Z]+)$"), QRegularExpression::MultilineOption);
    int maara = 0;
    for (auto osuma = rf.globalMatch(teksti); osuma.hasNext(); ++maara) {
        const QString oikea = osuma.next().captured(1);
        QString ryhmina = fe_ryhmittele(oikea, 4);
        EXPECT_TRUE(ViiteTarkistus(ryhmina, false)) << oikea.toStdString();
        QString vaara = oikea;
        vaara[3] = QChar(u'0' + (vaara[3].digitValue() + 1) % 10);
        EXPECT_FALSE(ViiteTarkistus(vaara, false)) << vaara.toStdString();
        EXPECT_EQ(prompts.messageTexts().last(),
                  QStringLiteral("RF-viitteen ") + vaara + QStringLiteral(" tarkistenumerot eivät täsmää."));
    }
    EXPECT_GT(maara, 20);
}

TEST_F(TallennusTesti, AnRfReferenceIsRebuiltToBeCheckedAndKeptInCapitals)
{
    struct Tapaus {
        const char* kirjoitettu;
        bool hyvaksytty;
        const char* tallennettava;
    };
    const Tapaus tapaukset[] = {
        {"rf18539007547034", true, "RF18539007547034"},
        {"Rf18 5390 0754 7034", true, "RF18539007547034"},
        {"RF28 ABCD 123", true, "RF28ABCD123"},
        {"rf28abcd123", true, "RF28ABCD123"},
        {"RF18539007547035", false, "RF18539007547035"},
        {"RF18-5390-0754-7034", false, "RF18-5390-0754-7034"},
        {"RF18", false, "RF18"},
    };
    for (const Tapaus& t : tapaukset) {
        QString viite = QString::fromLatin1(t.kirjoitettu);
        EXPECT_EQ(ViiteTarkistus(viite, false), t.hyvaksytty) << t.kirjoitettu;
        EXPECT_EQ(viite, QString::fromLatin1(t.tallennettava)) << t.kirjoitettu;
    }
    EXPECT_EQ(prompts.messageTexts().size(), 3);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(TallennusTesti, DuplicatesAreFoundByNameDueDateReferenceAndSum)
{
    Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
    Lasku l = lasku();
    l.tekstit[QStringLiteral("txtErapaiva")].clear();
    ASSERT_TRUE(folTallenna(ikkunan(), l, *tyo, Tallennuslaji::Uusi, laskurit));
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    Tunnusmerkit t{myyja, {}, QStringLiteral("13"), QStringLiteral("124,00")};
    EXPECT_TRUE(onSamaLasku(kanta, t, true));
    EXPECT_FALSE(onSamaLasku(kanta, t, false));
    // A name with an apostrophe is compared whole.
    t.nimi = QStringLiteral("Myyjä O'y");
    EXPECT_FALSE(onSamaLasku(kanta, t, true));

    t.nimi = myyja;
    prompts.answer(ui::vbNo);
    EXPECT_TRUE(EiTallennetaSamaaLaskua(t));
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Ostolasku jo olemassa"));
    t.summa = QStringLiteral("125");
    EXPECT_FALSE(EiTallennetaSamaaLaskua(t));
}

TEST_F(TallennusTesti, AVoucherNumberIsInUseWhenStoredOrHeldByASaveInProgress)
{
    // Another window's connection, open since before the save, sees what the save stored.
    jet::Database toisen = jet::Database::open(gOstoreskontraKanta);
    const std::function<bool(const QString&)> tavat[] = {
        [](const QString& numero) { return TositenumeroJoKaytossa(numero); },
        [&](const QString& numero) { return TositenumeroJoKaytossa(numero, toisen); }};
    Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(QStringLiteral("100")), *tyo, Tallennuslaji::Uusi, laskurit));
    for (const auto& kaytossa : tavat) {
        EXPECT_TRUE(kaytossa(QStringLiteral("100")));
        EXPECT_FALSE(kaytossa(QStringLiteral("101")));
    }
    const QString merkki = kirjoitaKeskenMerkki(QStringLiteral("101"));
    EXPECT_TRUE(merkki.endsWith(QStringLiteral("kesken_ostolaskuntallennus_1.tmp")));
    for (const auto& kaytossa : tavat) EXPECT_TRUE(kaytossa(QStringLiteral("101")));
    writeBytes(gYrityksenHakemisto + tosnotarTiedosto, "chkTarkistetaan = 0\r\n");
    for (const auto& kaytossa : tavat) EXPECT_FALSE(kaytossa(QStringLiteral("100")));
}

// Another workstation stores the number after the entry found it free: the save checks again
// under the ledger's lock. The program's proposal that the counter has reached gives way to the
// next number, even where numbers are not checked, and the user is told; a number the user typed
// is put to the user where numbers are checked, and saved where they are not.
TEST_F(TallennusTesti, AVoucherNumberStoredMeanwhileIsReplacedWhenProposedAndAskedAboutWhenTyped)
{
    const QString vaihdettu = QStringLiteral("Tositenumero 1 oli jo käytössä. Lasku tallennettiin tositenumerolla 3.");
    const QString kysymys = QStringLiteral("Tositenumero 1 on jo käytössä.\nTallennetaanko silti?");
    const struct {
        const char* nimi;
        bool ehdotettu;
        bool tarkistetaan;
        std::optional<ui::MsgAnswer> vastaus;  // to the question
        QStringList tositteet;
        QStringList viestit;
    } tapaukset[] = {
        {"proposed", true, true, std::nullopt, {"1", "2", "3"}, {vaihdettu}},
        {"proposed, numbers not checked", true, false, std::nullopt, {"1", "2", "3"}, {vaihdettu}},
        {"typed, saved all the same", false, true, ui::vbYes, {"1", "1", "2"}, {kysymys}},
        {"typed, not saved", false, true, ui::vbNo, {"1", "2"}, {kysymys}},
        {"typed, numbers not checked", false, false, std::nullopt, {"1", "1", "2"}, {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        QFile::remove(gYrityksenHakemisto + tositelaskuri);
        tarkistetaan(t.tarkistetaan);
        Lasku l = ehdotettu();
        if (!t.ehdotettu) l.ehdotettuTosite.clear();
        Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
        ASSERT_TRUE(folTallenna(ikkunan(), lasku(QStringLiteral("1")), *tyo, Tallennuslaji::Uusi, laskurit));
        ASSERT_TRUE(folTallenna(ikkunan(), lasku(QStringLiteral("2")), *tyo, Tallennuslaji::Uusi, laskurit));
        prompts.messages.clear();
        if (t.vastaus) prompts.answer(*t.vastaus);
        EXPECT_EQ(folTallenna(ikkunan(), l, *tyo, Tallennuslaji::Uusi, laskurit), t.vastaus != ui::vbNo);
        EXPECT_EQ(tositteet(), t.tositteet);
        EXPECT_EQ(prompts.messageTexts(), t.viestit);
        EXPECT_TRUE(keskenMerkit().isEmpty());
    }
}

// Last year's vouchers 1-5 stay in the ledger and the user starts a new series by typing 1: the
// proposals go on from the counter. Only where numbers are checked is the proposal 2 in use (the
// entry asks the user before the save); the save stores it as proposed either way. Once the new
// series is deleted, the counter still goes on from it.
TEST_F(TallennusTesti, ARestartedSeriesGoesOnFromTheCounter)
{
    for (const bool tarkistus : {false, true}) {
        SCOPED_TRACE(tarkistus ? "numbers checked" : "numbers not checked");
        jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        tarkistetaan(tarkistus);
        Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
        for (int tosite = 1; tosite <= 5; ++tosite)
            ASSERT_TRUE(folTallenna(ikkunan(), lasku(QString::number(tosite)), *tyo, Tallennuslaji::Uusi, laskurit));
        ASSERT_TRUE(folTallenna(ikkunan(), lasku(QStringLiteral("1")), *tyo, Tallennuslaji::Uusi, laskurit));
        prompts.messages.clear();

        const Lasku l = ehdotettu();
        EXPECT_EQ(l.teksti("txtTositenumero"), QStringLiteral("2"));
        EXPECT_EQ(l.tositeVapaana, !tarkistus);
        ASSERT_TRUE(folTallenna(ikkunan(), l, *tyo, Tallennuslaji::Uusi, laskurit));
        EXPECT_EQ(tositteet(), (QStringList{"1", "1", "2", "2", "3", "4", "5"}));
        EXPECT_TRUE(prompts.messageTexts().isEmpty());

        jet::Database::open(gOstoreskontraKanta)
            .execute(QStringLiteral("DELETE * FROM Ostolaskut WHERE Val(Laskuntunniste) > 6"));
        EXPECT_EQ(VapaaTositenumero(), QStringLiteral("3"));
    }
}

// Two workstations save at once, each taking the ledger the moment the other has committed, both
// beginning with the same proposal: every voucher number is given once. A proposal that the check
// before a save finds held by the other's save in progress is put to the user, who declines here.
// Where numbers are not checked, a series started anew over last year's goes on from its counter
// on both.
TEST_F(TallennusTesti, TwoWorkstationsSavingAtOnceGiveEveryVoucherNumberOnce)
{
    for (const bool tarkistus : {true, false}) {
        SCOPED_TRACE(tarkistus ? "numbers checked" : "numbers not checked, series restarted");
        jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        QFile::remove(gYrityksenHakemisto + tositelaskuri);
        tarkistetaan(tarkistus);
        Tunnisteet aiemmat{QStringLiteral("0"), QStringLiteral("0")};
        // Last year's 1-5, and the new series begun by typing 1.
        const QStringList aiemmatTositteet = tarkistus ? QStringList() : QStringList{"1", "2", "3", "4", "5", "1"};
        for (const QString& tosite : aiemmatTositteet)
            ASSERT_TRUE(folTallenna(ikkunan(), lasku(tosite), *tyo, Tallennuslaji::Uusi, aiemmat));
        const Lasku ensimmainen = ehdotettu();
        const auto tallennus = [&] {
            Lasku l = ensimmainen;
            for (int n = 0; n < 4; ++n) {
                Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
                if (l.tositeVapaana) {
                    EXPECT_TRUE(folTallenna(ikkunan(), l, *tyo, Tallennuslaji::Uusi, laskurit));
                }
                l = ehdotettu();
            }
            EXPECT_TRUE(prompts.problems.isEmpty());
        };
        ASSERT_TRUE(runAsTwoWorkstations(tallennus, tallennus));
        const QStringList tallennetut = databaseRows(
            gOstoreskontraKanta, QStringLiteral("SELECT Tositenumero FROM Ostolaskut WHERE Val(Laskuntunniste) > ")
                                     + aiemmat.laskuntunniste + QStringLiteral(" ORDER BY Val(Tositenumero)"));
        EXPECT_EQ(QSet<QString>(tallennetut.begin(), tallennetut.end()).size(), tallennetut.size());
        if (tarkistus) {
            EXPECT_EQ(tallennetut.mid(0, 2), (QStringList{"1", "2"}));
        } else {
            EXPECT_EQ(tallennetut, (QStringList{"2", "3", "4", "5", "6", "7", "8", "9"}));
        }
    }
}

// A voucher number so large that one more is the same number to a double, or a counter beyond any
// number, gives no proposal: a save with the proposal, or with one another workstation took while
// the counter went past every number, returns with the failure told and nothing stored. The save
// has let the ledger go before it tells: the other workstation takes the ledger while the user
// reads of the failure.
TEST_F(TallennusTesti, AVoucherNumberThatCannotAdvanceStopsTheSaveWithAMessage)
{
    tarkistetaan(false);
    const struct {
        const char* nimi;
        const char* kirjoitettu;  // saved as typed first
        const char* laskuri;  // then written to tosno.oma; nullptr: as the save left it
        bool ehdotusEnnen;  // the proposal taken before the typed save
    } tapaukset[] = {
        {"typed 10000000000000000", "10000000000000000", nullptr, false},
        {"counter 1e400", "7", "1e400", false},
        {"proposal taken meanwhile, counter 1e400", "1", "1e400", true},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        QFile::remove(gYrityksenHakemisto + tositelaskuri);
        const Lasku ennen = ehdotettu();
        Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
        ASSERT_TRUE(folTallenna(ikkunan(), lasku(QString::fromLatin1(t.kirjoitettu)), *tyo, Tallennuslaji::Uusi, laskurit));
        if (t.laskuri) se_KirjoitaTiedosto(gYrityksenHakemisto + tositelaskuri, QString::fromLatin1(t.laskuri));
        const QStringList tallennetut = tositteet();
        expectProblemReports();
        StartedWorkstation toinen;
        toinen.start([&] {
            const Lasku l = t.ehdotusEnnen ? ennen : ehdotettu();
            // The user reads of the first save's failure while the other workstation takes the ledger.
            struct Ilmoitukset : ui::ScriptedPrompts {
                std::function<void()> naytettaessa;
                bool problem(const ui::ProblemReport& ilmoitus) override
                {
                    if (naytettaessa) std::exchange(naytettaessa, {})();
                    return ScriptedPrompts::problem(ilmoitus);
                }
            } ilmoitukset;
            ilmoitukset.naytettaessa = [&] {
                toinen.meet();
                toinen.meet();
            };
            bool palasi = true;
            for (int n = 0; n < 3; ++n) palasi = !folTallenna(ikkunan(), l, *tyo, Tallennuslaji::Uusi, laskurit) && palasi;
            EXPECT_TRUE(palasi);
            EXPECT_EQ(ilmoitukset.problems.size(), 3);
            for (const ui::ProblemReport& ilmoitus : ilmoitukset.problems)
                EXPECT_TRUE(ilmoitus.message.contains(QStringLiteral("Kirjoita tositenumero itse.")));
            EXPECT_EQ(tositteet(), tallennetut);
            EXPECT_TRUE(keskenMerkit().isEmpty());
            return true;
        });
        toinen.meet();  // its user reads of the failure
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        EXPECT_NO_THROW(jet::Transaction(kanta, jet::Transaction::Mode::Immediate).commit());
        kanta.close();
        toinen.meet();
        EXPECT_TRUE(toinen.endedWell());
        ASSERT_TRUE(folTallenna(ikkunan(), lasku(QStringLiteral("8")), *tyo, Tallennuslaji::Uusi, laskurit));
        EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + tositelaskuri), QStringLiteral("8"));
        EXPECT_EQ(VapaaTositenumero(), QStringLiteral("9"));
    }
}

TEST_F(TallennusTesti, ASaveKilledRightAfterItsCommitLeavesNoVoucherNumberToGiveAgain)
{
    ASSERT_TRUE(runKilledAfterLedgerCommit([&] {
        Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
        folTallenna(ikkunan(), ehdotettu(), *tyo, Tallennuslaji::Uusi, laskurit);
    }));
    ASSERT_EQ(tositteet(), QStringList{"1"});
    Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
    ASSERT_TRUE(folTallenna(ikkunan(), ehdotettu(), *tyo, Tallennuslaji::Uusi, laskurit));
    EXPECT_EQ(tositteet(), (QStringList{"1", "2"}));
}

// A killed save leaves its marker: once the program that wrote it has ended, the marker is
// removed when met and its number is free. Markers of other machines, or without their writer,
// keep holding their numbers.
TEST_F(TallennusTesti, TheMarkerOfAnEndedProgramHoldsNoVoucherNumber)
{
    QProcess kirjoittaja;
    kirjoittaja.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(kirjoittaja.waitForStarted());
    const QString kuollut = gYrityksenHakemisto + QStringLiteral("kesken_ostolaskuntallennus_1.tmp");
    writeBytes(kuollut, "102\r\n" + os::instanceName(kirjoittaja.processId()).toLatin1() + "\r\n");
    EXPECT_TRUE(TositenumeroJoKaytossa(QStringLiteral("102")));
    kirjoittaja.kill();
    ASSERT_TRUE(kirjoittaja.waitForFinished());

    writeBytes(gYrityksenHakemisto + QStringLiteral("kesken_ostolaskuntallennus_2.tmp"), "103\r\nmuu-kone 1 1\r\n");
    writeBytes(gYrityksenHakemisto + QStringLiteral("kesken_ostolaskuntallennus_3.tmp"), "104\r\n");
    kirjoitaKeskenMerkki(QStringLiteral("105"));
    EXPECT_FALSE(TositenumeroJoKaytossa(QStringLiteral("102")));
    EXPECT_FALSE(QFile::exists(kuollut));
    for (const char* pidetty : {"103", "104", "105"}) EXPECT_TRUE(TositenumeroJoKaytossa(pidetty)) << pidetty;
    EXPECT_EQ(keskenMerkit().size(), 3);
}

// Two saves at once each make a marker of their own: the second comes while the first makes its
// marker and takes the next number. The markers of ended programs are removed when met, but only
// the names the saves make: a user's file in another letter case stays.
TEST_F(TallennusTesti, TwoSavesAtOnceEachHaveAMarkerOfTheirOwn)
{
    StartedWorkstation toinen;
    bool aloitettu = false;
    const auto toinenTallentaa = [&] {
        if (std::exchange(aloitettu, true)) return;
        toinen.start([] { return !kirjoitaKeskenMerkki(QStringLiteral("202")).isEmpty(); });
        EXPECT_TRUE(toinen.endedWell());
    };
    os::beforePlacing() = [&](const QString&) { toinenTallentaa(); };
    const QString oma = kirjoitaKeskenMerkki(QStringLiteral("201"));
    toinenTallentaa();
    const QString nimi = QStringLiteral("kesken_ostolaskuntallennus_%1.tmp");
    QStringList numerot;
    for (int n = 1; n <= 3; ++n) numerot += fe_LueEnsimmainenRivi(gYrityksenHakemisto + nimi.arg(n));
    EXPECT_EQ(numerot, (QStringList{QStringLiteral("201"), QStringLiteral("202"), QString()}));
    EXPECT_EQ(fe_LueEnsimmainenRivi(oma), QStringLiteral("201"));

    // The second save's program has ended: its marker goes, the user's look-alike stays.
    const QString kaltainen = gYrityksenHakemisto + QStringLiteral("KESKEN_ostolaskuntallennus_3.TMP");
    writeBytes(kaltainen, readBytes(gYrityksenHakemisto + nimi.arg(2)));
    EXPECT_EQ(keskenMerkit(), QStringList{nimi.arg(1)});
    EXPECT_TRUE(QFile::exists(kaltainen));
}

TEST_F(TallennusTesti, ANewInvoiceIsSavedWithItsPostingsAndFreshIds)
{
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral(
            "INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, Tila) VALUES ('41', '41', '3')"));
    rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), 124.0);
    rivi({}, QStringLiteral("4000"), {}, -100.0);
    rivi({}, {}, QStringLiteral("****"), 0.0);
    rivi(QStringLiteral("  "), {}, {}, 0.0);
    Tunnisteet laskurit{QStringLiteral("42"), QStringLiteral("42")};
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Uusi, laskurit));
    EXPECT_EQ(laskurit.laskuntunniste, QStringLiteral("43"));
    // The payables account comes from the Finnish IBAN; a text that is no date and a zero cash sum
    // stay Null.
    EXPECT_EQ(laskut().last(), QStringLiteral("43|43|1|Myyjä Oy|123456-785|124|124|3.2.2025|<null>|<null>|100|<null>"));
    EXPECT_EQ(tilioinnit(),
              (QStringList{QStringLiteral("43|Myyjä Oy|****|2871|124"), QStringLiteral("43||<null>|4000|100"),
                           QStringLiteral("43||<null>|****|0")}));
    EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("tosno.oma")), QStringLiteral("100"));
    EXPECT_TRUE(keskenMerkit().isEmpty());
}

TEST_F(TallennusTesti, EditingReplacesTheInvoiceAndPostingsOnlyReplacesItsRows)
{
    Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
    rivi(myyja, QStringLiteral("4000"), QStringLiteral("2871"), 124.0);
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Uusi, laskurit));
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = 'x', muistio = 'oma huomio'"));

    summa = QStringLiteral("200");
    tyo->aseta(0, tiliointi::Summa, 200.0);
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Korjaus, laskurit, luettu(laskurit)));
    // The mark goes; the user's own note stays.
    EXPECT_EQ(laskut(),
              QStringList{QStringLiteral("1|1|1|Myyjä Oy|123456-785|200|200|3.2.2025|<null>|<null>|100|oma huomio")});
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut")),
              QStringList{QStringLiteral("<null>")});

    tyo->aseta(0, tiliointi::Selite, QStringLiteral("korjattu"));
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::VainTiliointi, laskurit, luettu(laskurit)));
    EXPECT_EQ(laskut().size(), 1);
    EXPECT_EQ(tilioinnit(), QStringList{QStringLiteral("1|korjattu|4000|2871|200")});
}

const QString muuttunut = QStringLiteral(
    "Ostolaskua on muutettu tällä välin: se on maksettu, korjattu tai poistettu toisessa ikkunassa tai toisella "
    "työasemalla. Korjauksia ei tallennettu.");

TEST_F(TallennusTesti, AnEditIsRefusedWhenTheInvoiceWasChangedMeanwhile)
{
    // What another window or workstation did to the invoice between opening the edit and saving.
    const struct {
        const char* muutos;
        bool vainTiliointiHylataan;  // the postings-only save is refused too
    } tapaukset[] = {
        {"UPDATE Ostolaskut SET Tila = '2', [Monesko suoritus] = '1', Suoritus = 40, Avoinna = 84", false},
        {"UPDATE Ostolaskut SET Tila = '3', [Monesko suoritus] = '1', Suoritus = 124, Avoinna = 0", false},
        {"UPDATE Ostolaskut SET Tila = '4'", false},
        {"UPDATE Ostolaskut SET Summa = 300, Avoinna = 300", false},
        {"UPDATE Ostolaskut SET Maksuehdotus = 'x'", false},
        {"UPDATE [Tiliöintirivit] SET Selite = 'toisen korjaus'", true},
        {"DELETE * FROM Ostolaskut", true},
    };
    rivi(myyja, QStringLiteral("4000"), QStringLiteral("2871"), 124.0);
    for (const auto& t : tapaukset) {
        for (const Tallennuslaji tapa : {Tallennuslaji::Korjaus, Tallennuslaji::VainTiliointi}) {
            SCOPED_TRACE(std::string(t.muutos) + (tapa == Tallennuslaji::Korjaus ? "" : ", postings only"));
            // A fresh ledger with the invoice saved and read by the edit, then changed behind its back.
            jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
            kanta.execute(QStringLiteral("DELETE * FROM Ostolaskut"));
            kanta.execute(QStringLiteral("DELETE * FROM [Tiliöintirivit]"));
            Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
            summa = QStringLiteral("124,00");
            tyo->aseta(0, tiliointi::Selite, myyja);
            ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Uusi, laskurit));
            const ostolaskunsyotto::Korjattava lahde = luettu(laskurit);
            kanta.execute(QString::fromUtf8(t.muutos));
            kanta.close();
            const QStringList ennen = laskut();
            const QStringList rivitEnnen = tilioinnit();

            summa = QStringLiteral("200");
            tyo->aseta(0, tiliointi::Selite, QStringLiteral("korjattu"));
            prompts.messages.clear();
            const bool hylataan = tapa == Tallennuslaji::Korjaus || t.vainTiliointiHylataan;
            EXPECT_EQ(folTallenna(ikkunan(), lasku(), *tyo, tapa, laskurit, lahde), !hylataan);
            if (hylataan) {
                EXPECT_EQ(laskut(), ennen);
                EXPECT_EQ(tilioinnit(), rivitEnnen);
                EXPECT_EQ(prompts.messageTexts(), QStringList{muuttunut});
            } else {
                // The postings of an invoice paid or marked meanwhile may still be corrected.
                EXPECT_EQ(tilioinnit(), QStringList{QStringLiteral("1|korjattu|4000|2871|124")});
            }
            EXPECT_TRUE(keskenMerkit().isEmpty());
        }
    }
}

// Two workstations open the correction of one invoice; the second saves first. The first's save
// would put back the invoice and postings as it read them over the other's correction: it is
// refused, and the other's correction stays.
TEST_F(TallennusTesti, TwoCorrectionsOfOneInvoiceKeepTheOneSavedFirst)
{
    rivi(myyja, QStringLiteral("4000"), QStringLiteral("2871"), 124.0);
    Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Uusi, laskurit));
    const auto korjaus = [&](const char* uusiSumma, StartedWorkstation& toinen, bool ensin) {
        const ostolaskunsyotto::Korjattava lahde = luettu(laskurit);
        toinen.meet();  // both have read the invoice
        if (!ensin) toinen.meet();  // the other has saved
        summa = QString::fromLatin1(uusiSumma);
        // The work rows of each workstation's own run.
        Tiliointityo omat;
        omat.lisaa({{}, {}, myyja, {}, QStringLiteral("4000"), QStringLiteral("2871"), fe_yleisval(summa)});
        prompts.messages.clear();
        const bool tallennettu = folTallenna(ikkunan(), lasku(), omat, Tallennuslaji::Korjaus, laskurit, lahde);
        if (ensin) toinen.meet();
        return tallennettu;
    };
    StartedWorkstation toinen;
    toinen.start([&] { return korjaus("300", toinen, true) && prompts.messages.isEmpty(); });
    EXPECT_FALSE(korjaus("200", toinen, false));
    EXPECT_EQ(prompts.messageTexts(), QStringList{muuttunut});
    EXPECT_TRUE(toinen.endedWell());
    EXPECT_EQ(laskut(),
              QStringList{QStringLiteral("1|1|1|Myyjä Oy|123456-785|300|300|3.2.2025|<null>|<null>|100|<null>")});
    EXPECT_EQ(tilioinnit(), QStringList{QStringLiteral("1|Myyjä Oy|4000|2871|300")});
}

TEST_F(TallennusTesti, AFailedSaveLeavesTheLedgerAsItWasAndNoMarker)
{
    Tunnisteet laskurit{QStringLiteral("0"), QStringLiteral("0")};
    rivi(myyja, QStringLiteral("4000"), QStringLiteral("2871"), 124.0);
    ASSERT_TRUE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Uusi, laskurit));
    const QStringList ennen = laskut();
    // Posting rows that cannot be written, a text too long for its field: the deletes and the
    // invoice row are rolled back.
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    kanta.execute(QStringLiteral("DELETE * FROM [Tiliöintirivit]"));
    kanta.execute(QStringLiteral("DROP TABLE [Tiliöintirivit]"));
    kanta.execute(QStringLiteral("CREATE TABLE [Tiliöintirivit] (Laskuntunniste TEXT(255), [Ostor kp] TEXT(255), "
                                 "[Kirjanp kp] TEXT(255), Selite TEXT(3), Selite2 TEXT(255), Debet TEXT(255), "
                                 "Kredit TEXT(255), Summa DOUBLE)"));
    kanta.close();
    expectProblemReports();
    EXPECT_FALSE(folTallenna(ikkunan(), lasku(), *tyo, Tallennuslaji::Korjaus, laskurit, luettu(laskurit)));
    EXPECT_EQ(laskut(), ennen);
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(keskenMerkit().isEmpty());
}
