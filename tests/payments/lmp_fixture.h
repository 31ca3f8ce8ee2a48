/*
 * Puts the company's settings, seller register and clock in a known state before each test. A test
 * marks invoices with lasku or kaksiPaivaa, runs the LM02 writer through kirjoita, and reads the
 * outcome from the file with tietueet and kentta or from the ledger with kirjanpito. The writer
 * takes its invoices from the global gAvoimetRs and finds the paying account by gMaksutili in
 * perus.oma, so these must be set before a run.
 */
#pragma once
// What the LM02 tests share: a company with two bank accounts, the second of them paying, a
// seller register, and invoices marked for payment.
#include "payments/lmp.h"
#include "payments/sepa_fixture.h"
#include "platform/os/codepage.h"
#include "platform/vb/datetime.h"

// The same day as the fixed clock in SetUp; the expected records hold 240531 as their date, so the
// two change together.
inline const QString vertailupaiva = QStringLiteral("31.5.2024");

// A company with two bank accounts, the second of them paying, and a seller register.
class LmpYritys : public SepaYritys {
protected:
    void SetUp() override
    {
        SepaYritys::SetUp();
        // The batch record carries the time of writing, here 2405311405, so an exact comparison of
        // files needs a fixed clock. The seconds do not reach that field.
        vb::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)); });
        asetukset(QStringLiteral("123456-785"));
        // Matches txtKpTili(1) in perus.oma. The rows with index 0 hold other values, so a run
        // that took the first account would show in the file.
        gMaksutili = QStringLiteral("1910");
        gRahayksikko = QStringLiteral("EURO");
        // Each payment takes its invoice's due date as payment date, so invoices due on different
        // days end up in different batches.
        gMaksupaivaTapa = QStringLiteral("eräpäivä");
        jet::Database rekisteri = jet::Database::create(yrityksenTiedosto(QStringLiteral("myyja.qmk")));
        rekisteri.execute(QStringLiteral("CREATE TABLE Myyjät (Nimi TEXT(255), Numero TEXT(255), Asno TEXT(255))"));
        // Seller number 12 is the one invoice 2 of kaksiPaivaa refers to; its AS-77 comes out in
        // that payment's message field.
        rekisteri.execute(QStringLiteral("INSERT INTO Myyjät VALUES ('Asnollinen Oy', '12', 'AS-77')"));
    }
    void TearDown() override
    {
        // The clock is shared by the whole program, so the fixed time must not outlive the test.
        vb::setClock({});
        SepaYritys::TearDown();
    }

    // Writes the whole settings file anew, so a test can change the paying account between two
    // runs. An account with a wrong check digit, such as 123456-784, makes the next run stop.
    void asetukset(const QString& maksajanTili)
    {
        writeBytes(yrityksenTiedosto(QStringLiteral("perus.oma")),
                   os::encode(QStringLiteral("txtLYtunnus = 1234567-8\r\nlstRahayksikko = EURO\r\n"
                                             "txtKpTili(0) = 1900\r\ntxtTilinumero(0) = 999999-999\r\n"
                                             "txtLmpNimi(0) = vaara.lmp\r\ntxtPalvelutunnus(0) = 999\r\n"
                                             "txtKpTili(1) = 1910\r\ntxtPankki(1) = Nordea\r\n"
                                             "txtPalvelutunnus(1) = 12345678\r\ntxtMaksajanTunnus(1) = 012345678\r\n"
                                             "txtLmpNimi(1) = ")
                                  + lmpNimi() + QStringLiteral("\r\ntxtTilinumero(1) = ") + maksajanTili
                                  + QStringLiteral("\r\n"),
                              os::CodePage::Windows1252));
    }

    // The file name stored for the paying account.
    QString lmpNimi() const { return rootPath(QStringLiteral("lahtevat/maksut.lmp")); }

    // An invoice marked "x", due on the given day, paid from the given account.
    void lasku(const QString& tunniste, const QString& myyja, const QString& tili, const QDate& era,
               const QVariantMap& muut)
    {
        QVariantMap kentat{{QStringLiteral("Reskontratunniste"), tunniste},
                           {QStringLiteral("Myyjän nimi"), myyja},
                           {QStringLiteral("Laskunnumero"), QStringLiteral("L") + tunniste},
                           {QStringLiteral("Myyjän tili"), tili},
                           {QStringLiteral("Eräpäivä"), era}};
        // Values in muut replace the defaults above under the same key: a null Maksuehdotus takes
        // the mark away, and a negative Avoinna makes a credit note.
        kentat.insert(muut);
        lisaaLasku(kentat);
    }

    // The file of the marked open items, of all unless given.
    LmpTulos kirjoita(const QString& polku, bool jatketaan = false, std::shared_ptr<jet::Recordset> omat = {})
    {
        // The recordset is opened again for each run, so invoices added since the last one are
        // included.
        gAvoimetRs = omat ? omat : avoimet();
        return KirjoitaLmpTiedosto(
            vertailupaiva, polku, jatketaan,
            {QStringLiteral("12345678"), QStringLiteral("Osasto Å"), QStringLiteral("012345678")});
    }

    // Two payment dates, every message type, a payee account with errors and an unmarked row.
    void kaksiPaivaa()
    {
        // Invoices 1, 2, 3 and 8 fall on the June date and 4, 5, 6 and 7 on the July one. Number 8
        // is added after the July rows, which shows that the file is ordered by payment date and
        // not by the order of adding.
        const QDate kesa(2024, 6, 10);
        const QDate heina(2024, 7, 1);
        const QString tili = QStringLiteral("123456-785");
        lasku(QStringLiteral("1"), QStringLiteral("Åström & Co"), tili, kesa,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("1 = viite")},
               {QStringLiteral("Viitenumero"), QStringLiteral("13")},
               {QStringLiteral("Avoinna"), 1234.5}});
        lasku(QStringLiteral("2"), QStringLiteral("Asnollinen Oy"), QStringLiteral("423456-781"), kesa,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("2 = laskun tiedot")},
               {QStringLiteral("Myyjän nro"), QStringLiteral("12")},
               {QStringLiteral("Laskun pvm"), QDate(2024, 2, 1)}});
        lasku(QStringLiteral("3"), QStringLiteral("Vuokranantaja Oy"), tili, kesa,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("3")},
               {QStringLiteral("Tavaran selostus"), QStringLiteral("rah:Vuokra 5/2024")},
               {QStringLiteral("Viesti"), QStringLiteral("Rivi yksi\r\nrivi kaksi")}});
        // Windows-1252 has the euro sign but neither of the two symbols after it; each of those
        // becomes one question mark, also the last, which is two UTF-16 units.
        lasku(QStringLiteral("4"), QStringLiteral("Viisi Oy"), tili, heina,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("5")},
               {QStringLiteral("Viesti"), QStringLiteral("Ääkköset € ✓ 😀 loppu")}});
        QString pitka;
        // Thirty pieces of ten characters, each beginning with its own number, make 300
        // characters. A cut piece thus tells where it came from: 07 begins at character 70.
        for (int i = 0; i < 30; ++i) pitka += QStringLiteral("%1........").arg(i, 2, 10, QLatin1Char('0'));
        lasku(QStringLiteral("5"), QStringLiteral("Kuusi Oy"), tili, heina,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("6")}, {QStringLiteral("Viesti"), pitka}});
        lasku(QStringLiteral("6"), QStringLiteral("Verohallinto"), tili, heina,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("7")},
               {QStringLiteral("Viitenumero"), QStringLiteral("1232")},
               {QStringLiteral("Viesti"), pitka.left(80)}});
        lasku(QStringLiteral("7"), QStringLiteral("Outo Oy"), tili, heina,
              {{QStringLiteral("Viestin tyyppi"), QStringLiteral("9 = outo")}});
        // Without a domestic account the payee's is taken from the IBAN, giving 42345670000081 in
        // the record.
        lasku(QStringLiteral("8"), QStringLiteral("Tyhjä Oy"), QString(), kesa,
              {{QStringLiteral("IBAN"), QStringLiteral("FI5542345670000081")},
               {QStringLiteral("Viitenumero"), QStringLiteral("13")}});
        // The last digit should be 5, so the account fails its check and the invoice is left out
        // with a message.
        lasku(QStringLiteral("9"), QStringLiteral("Väärä Oy"), QStringLiteral("123456-784"), heina, {});
        lasku(QStringLiteral("10"), QStringLiteral("Merkitsemätön Oy"), tili, heina,
              {{QStringLiteral("Maksuehdotus"), QVariant()}});
    }

    // The ledger rows by their id: id, state, mark and payment date.
    QStringList kirjanpito() const
    {
        // Val orders the ids as numbers, so 10 comes after 9 and not after 1.
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Reskontratunniste, Tila, Maksuehdotus, Suorituspäivä "
                                           "FROM Ostolaskut ORDER BY Val(Reskontratunniste)"));
    }

    // The records of the file, without their CR LF.
    static QStringList tietueet(const QString& polku)
    {
        // The CR LF of the last record leaves an empty last piece, which is taken off below. An
        // empty file therefore gives an empty list.
        QStringList rivit = os::decode(readBytes(polku), os::CodePage::Windows1252).split(QStringLiteral("\r\n"));
        EXPECT_EQ(rivit.takeLast(), QString()) << "the last record ends in CR LF";
        return rivit;
    }

    // The field at the 1-based position.
    static QString kentta(const QString& tietue, int paikka, int pituus) { return tietue.mid(paikka - 1, pituus); }
};
