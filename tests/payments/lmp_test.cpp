/*
 * Runs the LM02 writer on small ledgers and checks the file byte by byte or field by field, the
 * messages shown, and the ledger after recording. The usual path is to mark invoices, write with
 * kirjoita, and compare the result code and the records; one test goes on to LmpTiedostonJalkeen,
 * and the first looks only at the payment table that Lmp builds. Other tests disturb a run, with a
 * second workstation, a table held open or a faulty account, and check what is left at the target.
 * A record is 300 characters and CR LF, so sizes are counted in steps of 302.
 */
#include "payments/lmp.h"
#include "payments/maksulista.h"
#include "payments/pankki.h"
#include "payments/sepa.h"
#include "test_paths.h"

#include "payments/lmp_fixture.h"
#include "platform/os/codepage.h"
#include "platform/os/lockedfile.h"
#include "platform/os/writing.h"

#include <gtest/gtest.h>

namespace {

using LmpMaksulista = SepaYritys;

// FIXTURE_DIR must be a string literal set by the build, as it is joined to the text after it at
// compile time.
QByteArray fixture(const QString& nimi)
{
    return readBytes(QStringLiteral(FIXTURE_DIR "/payments/") + nimi);
}

}  // namespace

// Four invoices cover the choice of account: a blank one and one not given are worked out from a
// Finnish IBAN, a typed one is kept even when the IBAN is Finnish, and a German IBAN gives none.
TEST_F(LmpMaksulista, TheTableTakesADomesticAccountFromAFinnishIban)
{
    // With this setting every row gets the reference date handed to Lmp, whatever its due date.
    gMaksupaivaTapa = QStringLiteral("vertailupäivä");
    // Without FI21 the IBAN is 12345600000785; leaving out the five filling zeros after the sixth
    // digit gives 123456-785. The single blank counts as no account.
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")},
                {QStringLiteral("Myyjän tili"), QStringLiteral(" ")}});
    // Here the filling zeros stand after the seventh digit: 42345670000081 becomes 423456-781.
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("FI5542345670000081")}});
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")},
                {QStringLiteral("Myyjän tili"), QStringLiteral("typed")}});
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("DE89370400440532013000")}});
    Lmp(*avoimet(), QStringLiteral("31.5.2024"));
    const QString tiedosto = maksulistanTiedosto(Maksulistalaji::Lmp);
    EXPECT_EQ(databaseRows(tiedosto, QStringLiteral("SELECT Tilinumero, Maksetaan, Maksupäivä FROM Maksulista")),
              (QStringList{QStringLiteral("123456-785|100|31.5.2024"), QStringLiteral("423456-781|100|31.5.2024"),
                           QStringLiteral("typed|100|31.5.2024"), QStringLiteral("|100|31.5.2024")}));
    QStringList kentat;
    // The columns are compared in their order too, so adding, renaming or moving one fails here.
    for (const jet::FieldDef& kentta : jet::Database::open(tiedosto).fields(QStringLiteral("Maksulista")))
        kentat += kentta.name;
    EXPECT_EQ(kentat.join(u','),
              QStringLiteral("Myyjä,Myyjän nro,Laskunnumero,Laskun pvm,Tavara,Viitenumero,Tilinumero,"
                             "Kassapäivä,Kassasumma,Summa,Eräpäivä,Avoinna,Maksetaan,Alennus,Ylikorko,"
                             "Avoimeksi,Maksupäivä,Viestin tyyppi,Viesti"));
}

// The stored file catches any changed byte, while the field table further down tells which field
// it was. A wanted change of format needs both brought up to date.
TEST_F(LmpYritys, TwoPaymentDatesGiveTheExactFile)
{
    kaksiPaivaa();
    const QString polku = rootPath(QStringLiteral("maksut.lmp"));
    const LmpTulos tulos = kirjoita(polku);
    EXPECT_EQ(tulos.loppu, LmpLoppu::Valmis);
    EXPECT_EQ(readBytes(polku), fixture(QStringLiteral("lmp_kaksi_paivaa.txt")));
    // The ids come in the order of the file, by payment date: 8 stands before 4. Number 9 has a
    // faulty account and 10 no mark, so neither is there.
    EXPECT_EQ(tulos.maksetut, (QStringList{"1", "2", "3", "8", "4", "5", "6", "7"}));
    // Invoice 1 is 1234.50 and the seven others are 100 each.
    EXPECT_DOUBLE_EQ(tulos.yhteissumma, 1234.5 + 700);
    // An unknown message type is only told of, and invoice 7 is still paid; a faulty payee account
    // drops invoice 9 from the file.
    EXPECT_EQ(
        prompts.messageTexts(),
        (QStringList{QStringLiteral("Laskussa L7 on tuntematon viestin tyyppi 9 = outo"),
                     QStringLiteral("Ostolaskua Väärä Oy 100\nei oteta mukaan LM02-tiedostoon, koska\n"
                                    "tilinumerossa \"123456-784\"\non seuraavat virheet:\nTarkiste virheellinen")}));

    const QStringList rivit = tietueet(polku);
    QStringList lajit;
    for (const QString& rivi : rivit) {
        // The length is counted in characters after decoding, and in Windows-1252 that equals the
        // number of bytes.
        EXPECT_EQ(rivi.size(), 300) << rivi.toStdString();
        lajit += rivi.left(6);
    }
    // Each payment date has a batch of its own, from LM0200 to LM0290. An LM0219 continues the
    // message of the LM0210 before it: invoice 5, with 300 characters, needs two of them, and
    // invoice 6 one.
    EXPECT_EQ(lajit.join(u' '),
              QStringLiteral("LM0200 LM0210 LM0210 LM0210 LM0210 LM0290 "
                             "LM0200 LM0210 LM0210 LM0219 LM0219 LM0210 LM0219 LM0210 LM0290"));
    // tietue counts from 0 over the whole file, while paikka is the position in the record counted
    // from 1. The long message shows where it is cut: the payment holds 70 characters from
    // position 109, so the first LM0219 begins with 07 at 105. The second begins at character 245,
    // as ".....25" tells, so a continuation holds 175. In the sums the last digits are cents:
    // 1234.50 and three times 100 give 0000000153450, after the count 000004.
    const struct {
        int tietue, paikka, pituus;
        std::string arvo;
    } kentat[] = {
        {0, 7, 14, "12345600000785"},
        {0, 21, 9, "012345678"},
        {0, 30, 10, "2405311405"},
        {0, 40, 2, "1 "},
        {0, 42, 6, "240610"},
        {0, 135, 1, "1"},
        {0, 225, 10, "012345678 "},
        {1, 91, 14, "12345600000785"},
        {1, 105, 4, " 891"},
        {1, 109, 20, "00000000000000000013"},
        {1, 187, 13, "0000001234500"},
        {2, 91, 14, "42345670000081"},
        {2, 109, 31, "AS-77     L2             240201"},
        {3, 51, 20, "Vuokra 5/2024       "},
        {3, 109, 70, "Rivi yksi rivi kaksi" + std::string(50, ' ')},
        {4, 91, 14, "42345670000081"},
        {5, 30, 6, "240531"},
        {5, 36, 6, "000004"},
        {5, 42, 13, "0000000153450"},
        {7, 109, 24, "Ääkköset € ? ? loppu    "},
        {9, 105, 16, "07........08...."},
        {10, 105, 16, ".....25........2"},
        {11, 109, 40, "00000000000000001232               00..."},
        {12, 105, 10, ".....04..."},
        {13, 108, 71, "9" + std::string(70, ' ')},
        {14, 36, 19, "0000040000000040000"},
    };
    // The expected values are UTF-8 and are converted before comparing, so that Ä counts as one
    // character. A record missing from the file gives an empty field and a failed check, not a
    // read past the list.
    for (const auto& k : kentat) {
        EXPECT_EQ(kentta(rivit.value(k.tietue), k.paikka, k.pituus), QString::fromStdString(k.arvo))
            << "record " << k.tietue << " at " << k.paikka;
    }
}

// The group is taken from the start of the paying account and may be one digit, filled with a
// blank, or two: 1 for 123456-785 and 31 for 312345-672. The currency is 1 for EURO and 0 for mk.
TEST_F(LmpYritys, TheBankGroupAndCurrencyFollowThePayingAccountAndTheCompany)
{
    const struct {
        const char* tili;
        const char* rahayksikko;
        const char* ryhma;
        const char* valuutta;
    } tapaukset[] = {{"123456-785", "EURO", "1 ", "1"}, {"312345-672", "mk", "31", "0"}};
    // One invoice serves both rounds, because writing a file does not record its payment; that is
    // left to LmpTiedostonJalkeen.
    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    for (const auto& t : tapaukset) {
        // Each run reads the account from perus.oma, so the file is written again before it.
        asetukset(QString::fromUtf8(t.tili));
        gRahayksikko = QString::fromUtf8(t.rahayksikko);
        const QString polku = rootPath(QStringLiteral("ryhma.lmp"));
        kirjoita(polku);
        const QString eratietue = tietueet(polku).value(0);
        EXPECT_EQ(kentta(eratietue, 7, 14), KonekielinenTili(QString::fromUtf8(t.tili))) << t.tili;
        EXPECT_EQ(kentta(eratietue, 40, 2), QString::fromUtf8(t.ryhma)) << t.tili;
        EXPECT_EQ(kentta(eratietue, 135, 1), QString::fromUtf8(t.valuutta)) << t.tili;
    }
}

TEST_F(LmpYritys, AStoppedRunLeavesTheTargetAsItWas)
{
    const QByteArray vanha = "vanha sisalto\r\n";
    const QString polku = rootPath(QStringLiteral("kansio/maksut.lmp"));
    QDir().mkpath(rootPath(QStringLiteral("kansio")));
    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    // The amount must be above zero. The valid invoice for the same day means the run has
    // something to pay when it is stopped.
    lasku(QStringLiteral("2"), QStringLiteral("Hyvitys"), QStringLiteral("123456-785"), QDate(2024, 6, 10),
          {{QStringLiteral("Summa"), -50.0}, {QStringLiteral("Avoinna"), -50.0}});
    // Hidden files are listed too, since the work file has a name beginning with a dot and would
    // otherwise go unseen.
    const auto kansio = [&] { return QDir(rootPath(QStringLiteral("kansio"))).entryList(QDir::Files | QDir::Hidden); };

    // Appending, then a credit note: the long message, and the old content stays.
    writeBytes(polku, vanha);
    EXPECT_EQ(kirjoita(polku, true).loppu, LmpLoppu::NollaTaiNegatiivinen);
    EXPECT_EQ(readBytes(polku), vanha);
    EXPECT_TRUE(prompts.messageTexts().value(0).endsWith(QStringLiteral("Keskeytän tämän LMP-tiedoston tekemisen.")));

    // Overwriting with a paying account that has errors.
    asetukset(QStringLiteral("123456-784"));
    // Cleared because the next check compares the whole list of messages.
    prompts.messages.clear();
    // The credit note is still among the open items, yet the result and the single message are
    // about the paying account: it is checked before the payments.
    EXPECT_EQ(kirjoita(polku).loppu, LmpLoppu::MaksajanTiliVirheellinen);
    EXPECT_EQ(readBytes(polku), vanha);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Yrityksen tilinumerossa on seuraavat virheet:\nTarkiste virheellinen")});

    // A new target does not appear, and no work file is left beside it.
    QFile::remove(polku);
    kirjoita(polku);
    // The paying account is still the faulty one, so this run stops as well, now with no earlier
    // file to keep.
    EXPECT_EQ(kansio(), QStringList());
}

// Two workstations write a file each from their own open items at the same moment: the second
// builds its payment table while the first has built its own and not yet read it. Each file pays
// its own workstation's invoices.
TEST_F(LmpYritys, TwoWorkstationsWritingAtOnceEachWriteTheirOwnPayments)
{
    // The two sets are added by turns, so the rows of one workstation lie between those of the
    // other in the ledger.
    for (int i = 1; i <= 5; ++i) {
        for (const QString& asema : {QStringLiteral("Eka"), QStringLiteral("Toka")})
            lasku(asema + QString::number(i), asema + u' ' + QString::number(i), QStringLiteral("123456-785"),
                  QDate(2024, 6, 10), {});
    }
    // Gives its verdict as a value for the caller to check. It holds only when the run ended well,
    // the payees are exactly this workstation's five in order, and no problem was reported.
    const auto kirjoitaMyyjienMaksut = [this](const QString& myyjat, const QString& polku) {
        const LmpTulos tulos = kirjoita(polku, false, myyjienAvoimet(myyjat));
        QStringList saajat;
        QStringList odotetut;
        for (const QString& tietue : tietueet(polku)) {
            // The payee's name stands at 21 to 50, filled with blanks. Only LM0210 records are
            // read, so a payment is counted once even if its message continues.
            if (tietue.startsWith(QLatin1String("LM0210"))) saajat += kentta(tietue, 21, 30).trimmed();
        }
        for (int i = 1; i <= 5; ++i) odotetut += myyjat + u' ' + QString::number(i);
        return tulos.loppu == LmpLoppu::Valmis && saajat == odotetut && prompts.problems.isEmpty();
    };
    EXPECT_TRUE(kaksiAjoaYhtaAikaa(
        QStringLiteral("lmpapudb.tmp"),
        [&] { return kirjoitaMyyjienMaksut(QStringLiteral("Eka"), rootPath(QStringLiteral("eka.lmp"))); },
        [&] { return kirjoitaMyyjienMaksut(QStringLiteral("Toka"), rootPath(QStringLiteral("toka.lmp"))); }));
}

// A payment table that cannot be built stops the run after its report: no file is put in place,
// neither one without the marked payments nor one from a table another run left.
TEST_F(LmpYritys, ATableThatCannotBeBuiltStopsTheRunAndPutsNoFileInPlace)
{
    expectProblemReports();
    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    const QString polku = rootPath(QStringLiteral("maksut.lmp"));
    {
        // Held open, the table's file is not made anew.
        const jet::Database pidetty = jet::Database::create(maksulistanTiedosto(Maksulistalaji::Lmp));
        // The result differs from Valmis, so a caller can tell this from a run with nothing to
        // pay, which also writes no payments.
        EXPECT_EQ(kirjoita(polku).loppu, LmpLoppu::EiTaulua);
    }
    EXPECT_FALSE(QFile::exists(polku));
    // An ASSERT, because the next line reads the first report and there must be one.
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("1136")))
        << prompts.problems[0].message.toStdString();
    // The held table was closed at the end of the block above, and the same run now succeeds: the
    // failed one left nothing behind that stops the next.
    EXPECT_EQ(kirjoita(polku).loppu, LmpLoppu::Valmis);
    // One batch record, one payment and one sum record.
    EXPECT_EQ(tietueet(polku).size(), 3);
}

TEST_F(LmpYritys, AppendingAddsThisRunsBatchesAfterTheOldContent)
{
    const QByteArray vanha = "vanha sisalto\r\n";
    const QString polku = rootPath(QStringLiteral("maksut.lmp"));
    writeBytes(polku, vanha);
    // A run with nothing marked ends as Valmis and not as an error, and adds not even an empty
    // batch.
    EXPECT_EQ(kirjoita(polku, true).loppu, LmpLoppu::Valmis);
    EXPECT_EQ(readBytes(polku), vanha) << "no marked rows, no records";

    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    kirjoita(polku, true);
    const QByteArray sisalto = readBytes(polku);
    EXPECT_TRUE(sisalto.startsWith(vanha));
    // Three records of 300 characters with CR LF each; the old content is neither changed nor
    // given a separator.
    EXPECT_EQ(sisalto.size(), vanha.size() + 3 * 302);
}

// Another workstation adds to the target while this run tells of a payee account with errors. An
// append goes after what the other added; a new file is never put over it unasked (declining both
// file questions asked again leaves it, and is told).
TEST_F(LmpYritys, WhatAnotherWorkstationWroteMeanwhileStays)
{
    struct Tapaus {
        const char* nimi;
        QByteArray vanha;
        bool jatketaan;
        QList<int> vastaukset;  // after the account message
        LmpLoppu loppu;
        int tietueita;  // of this run after the old content and the other's
    };
    const Tapaus tapaukset[] = {
        {"appending", "vanha\r\n", true, {}, LmpLoppu::Valmis, 3},
        {"a new file", {}, false, {ui::vbNo, ui::vbNo, ui::vbOK}, LmpLoppu::EiTallennettu, 0},
    };
    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    // The account 12 is what brings up the message during which the other workstation writes. This
    // invoice is left out, so the run's own records come from the first one alone.
    lasku(QStringLiteral("2"), QStringLiteral("Virheellinen"), QStringLiteral("12"), QDate(2024, 6, 10), {});
    // As long as one record, but of a letter that sets it apart from this run's records.
    const QByteArray toisen = QByteArray(300, 'T') + "\r\n";
    const QString polku = rootPath(QStringLiteral("maksut.lmp"));
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The target of the case before must go, as the second case needs a run that starts with
        // no file there.
        QFile::remove(polku);
        if (t.jatketaan) writeBytes(polku, t.vanha);
        // The action runs while the message is open, so the other's append falls between the start
        // of this run and the moment its file is put in place.
        prompts.answer(ui::vbOK, [&] {
            StartedWorkstation toinen;
            toinen.start([&] {
                // The other workstation has a work folder of its own, so the path is turned into
                // one on this test's data root.
                os::appendToFile(onTestsDataRoot(polku), toisen);
                return true;
            });
            // Checked before the message is answered, so the append is complete when the run goes
            // on.
            EXPECT_TRUE(toinen.endedWell());
        });
        for (const int vastaus : t.vastaukset) prompts.answer(vastaus);
        EXPECT_EQ(kirjoita(polku, t.jatketaan).loppu, t.loppu);
        // Unused answers would mean that the new-file case never asked its questions again.
        EXPECT_TRUE(prompts.allAnswered());
        const QByteArray sisalto = readBytes(polku);
        EXPECT_TRUE(sisalto.startsWith(t.vanha + toisen));
        // The exact size shows that nothing else was added: three records when appending, none
        // when the file questions were declined.
        EXPECT_EQ(sisalto.size(), t.vanha.size() + toisen.size() + t.tietueita * 302);
    }
}

// The same result is handed over twice, first declined and then accepted, so the first round also
// shows that a refusal leaves the payments open to be recorded later.
TEST_F(LmpYritys, OnlyTheWrittenPaymentsAreRecordedAfterTheTotal)
{
    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    lasku(QStringLiteral("2"), QStringLiteral("Väärä"), QStringLiteral("123456-784"), QDate(2024, 6, 10), {});
    const LmpTulos tulos = kirjoita(rootPath(QStringLiteral("maksut.lmp")));
    const QStringList ennen = kirjanpito();
    for (const int vastaus : {ui::vbNo, ui::vbYes}) {
        prompts.messages.clear();
        // The first answer is for the message with the total, the second for the question about
        // recording.
        prompts.answer(ui::vbOK);
        prompts.answer(vastaus);
        LmpTiedostonJalkeen(tulos, vertailupaiva, rootPath(QStringLiteral("maksut.lmp")), false);
        if (vastaus == ui::vbNo) {
            EXPECT_EQ(kirjanpito(), ennen);
        }
    }
    // The messages are cleared at the start of each round, so these are the second round's. The
    // total is 100,00 because the invoice with the faulty account is not in it.
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Maksettavien yhteissumma = 100,00 euroa"),
                           QStringLiteral("Tallennetaanko maksut?")}));
    // The paid invoice goes to state 3, loses its mark and gets its due date as payment date. The
    // one left out keeps its state and its mark, so it can be paid in a later run.
    EXPECT_EQ(kirjanpito(), (QStringList{QStringLiteral("1|3|<null>|10.6.2024"), QStringLiteral("2|1|x|<null>")}));
}

// A payment file is written beside its target under a hidden name of its own until it is whole:
// what a killed run left there goes with the next file written into the folder, no other file.
TEST_F(LmpYritys, TheNextPaymentFileRemovesWhatKilledRunsLeftBesideTheirTargets)
{
    lasku(QStringLiteral("1"), QStringLiteral("Saaja"), QStringLiteral("123456-785"), QDate(2024, 6, 10), {});
    // Just enough of a message for the merge to work on; the same file is given as both of its
    // sources.
    const QByteArray sanoma = "<GrpHdr>\r\n<NbOfTxs>1</NbOfTxs>\r\n</GrpHdr>\r\n<PmtInf>\r\n</PmtInf>\r\n"
                              "</pain.001.001.02>\r\n";
    const QString vanha = rootPath(QStringLiteral("vanha.xml"));
    writeBytes(vanha, sanoma);
    // Each writer makes its file by its own route, so each is tried against the same leftovers in
    // the folder.
    const struct {
        const char* kirjoittaja;
        std::function<void(const QString& kohde)> kirjoita;
    } kirjoittajat[] = {
        {"LM02", [&](const QString& kohde) { EXPECT_EQ(kirjoita(kohde).loppu, LmpLoppu::Valmis); }},
        {"SEPA",
         [](const QString& kohde) {
             // Lines go to the work file, and valmis ends the writing and puts the file in place.
             SepaTiedosto tiedosto(kohde, SepaTiedosto::Kirjoitus::Valmiina);
             tiedosto.kirjoitaRivi(QStringLiteral("<Document>"));
             tiedosto.kirjoitaRivi(QStringLiteral("</Document>"));
             tiedosto.valmis();
         }},
        {"SEPA merge", [&](const QString& kohde) { SEPA_YhdisteleMaksutiedostot(vanha, vanha, kohde); }},
    };
    const QDir kansio(rootPath(QStringLiteral("kansio")));
    ASSERT_TRUE(kansio.mkpath(QStringLiteral(".")));
    for (const auto& k : kirjoittajat) {
        SCOPED_TRACE(k.kirjoittaja);
        // The first name is that of a killed run's work file: a dot, the target's name and a kopio
        // part. The second has the same ending but neither the dot nor kopio, so it is another's
        // file and must stay, content included.
        writeBytes(kansio.filePath(QStringLiteral(".maksut.dat.kopio-Ab12Cd")), "kesken");
        writeBytes(kansio.filePath(QStringLiteral("maksut.dat.Ab12Cd")), "toisen");
        k.kirjoita(kansio.filePath(QStringLiteral("maksut.dat")));
        EXPECT_EQ(kansio.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("maksut.dat"), QStringLiteral("maksut.dat.Ab12Cd")}));
        EXPECT_EQ(readBytes(kansio.filePath(QStringLiteral("maksut.dat.Ab12Cd"))), "toisen");
        // The next writer starts without a target, as this one did.
        QFile::remove(kansio.filePath(QStringLiteral("maksut.dat")));
    }
}

// A line break or a control character in a seller's name or message, as an e-invoice can bring
// them, is a blank in the record, so that every record stays 300 characters and CR LF.
TEST_F(LmpYritys, ControlCharactersBecomeBlanksInTheRecords)
{
    // The message is 107 characters, more than the 70 a payment record holds, so its closing tab
    // falls in the part that continues in the next record.
    lasku(QStringLiteral("1"), QStringLiteral("Rivi\r\nkaksi\x01 Oy"), QStringLiteral("123456-785"),
          QDate(2024, 6, 10),
          {{QStringLiteral("Viestin tyyppi"), QStringLiteral("6")},
           {QStringLiteral("Viesti"), QStringLiteral("Alku\x01\x1F") + QString(100, u'x') + u'\t'}});
    const QString polku = rootPath(QStringLiteral("merkit.lmp"));
    ASSERT_EQ(kirjoita(polku).loppu, LmpLoppu::Valmis);
    const QByteArray sisalto = readBytes(polku);
    // The loop below cuts the file at every 302 bytes, so an uneven size would shift every record
    // after the fault.
    ASSERT_EQ(sisalto.size() % 302, 0);
    for (qsizetype alku = 0; alku < sisalto.size(); alku += 302) {
        const QByteArray tietue = sisalto.mid(alku, 302);
        EXPECT_TRUE(tietue.endsWith("\r\n")) << tietue.constData();
        // The break at the end is left out of the search; one inside the 300 would split the
        // record for its reader.
        EXPECT_FALSE(tietue.left(300).contains('\r') || tietue.left(300).contains('\n')) << tietue.constData();
    }
    const QStringList rivit = tietueet(polku);
    ASSERT_GE(rivit.size(), 3);
    // Each character is replaced by one blank and none is dropped: CR and LF give two, and the
    // control character with the blank after it gives two more.
    EXPECT_EQ(kentta(rivit[1], 21, 30), QStringLiteral("Rivi  kaksi  Oy").leftJustified(30));
    EXPECT_TRUE(rivit[1].contains(QStringLiteral("Alku  xxx"))) << rivit[1].toStdString();
}
