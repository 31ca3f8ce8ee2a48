/*
 * Writes small SEPA payment files around single pieces and reads them back, comparing their lines,
 * their schema validity, the values returned by reference and the questions put to the user. The
 * usual path is dokumentti, which opens a file, writes the head, lets a callback add payments,
 * writes the end and closes it; the returned path then goes to the schema check or is split into
 * lines. The clock stands at 3 June 2024, so ids with a date in them can be compared as fixed
 * text. Some results also depend on global settings, which a test sets before it calls the piece.
 */
#include "dormant/sepa_lyhyet.h"

#include "core/globals.h"
#include "payments/sepa.h"
#include "payments/sepa_fixture.h"
#include "platform/vb/datetime.h"

#include <iostream>

using namespace dormant;

namespace {

// Grouped with spaces on purpose: the account is expected in the file as FI4950009420028730.
const QString maksajanIban = QStringLiteral("FI49 5000 9420 0287 30");

class SepaPalat : public SepaYritys {
protected:
    void SetUp() override
    {
        SepaYritys::SetUp();
        // Set after the base set-up and before any piece runs, because the date becomes part of
        // the ids: this day gives 20240603 in 1-12345678-20240603-1.
        vb::setClock([] { return QDateTime(QDate(2024, 6, 3), QTime(10, 20, 30)); });
    }
    void TearDown() override
    {
        // The fixed clock is taken off before the base fixture is torn down, so it does not
        // outlive the test that needed it.
        vb::setClock({});
        SepaYritys::TearDown();
    }

    // The live head and end around the pieces `runko` writes.
    QString dokumentti(const QString& nimi, int maksuja, const std::function<void(SepaTiedosto&)>& runko)
    {
        const QString polku = yrityksenTiedosto(nimi);
        SepaTiedosto tiedosto(polku);
        // The payment count goes into the head before any payment exists, so the caller must pass
        // the number that runko will really write: 1 for a single payment, 2 for the batch below.
        SEPA_Tilisiirto_Aloita(tiedosto, maksuja, QStringLiteral("Maksaja Oy"), QStringLiteral("12345678"),
                               QStringLiteral("false"));
        runko(tiedosto);
        SEPA_Tilisiirto_Lopeta(tiedosto);
        // Closed before the path is returned, since the callers open the same file again to read
        // or validate it.
        tiedosto.sulje();
        return polku;
    }

    // Checks the file against both schemas. A schema absent from the corpus is noted on the
    // console and passed over, so the other one and the rest of the test still run; skipping the
    // whole test would lose those checks.
    static void odotaKelpaavan(const QString& polku)
    {
        for (const QString& xsd : {pain001Xsd, tiukkaPain001Xsd}) {
            if (corpusPath(xsd).isEmpty()) {
                std::cout << "[ skipped  ] schema check: " << xsd.toStdString() << " is not in the shared corpus\n";
                continue;
            }
            // The result is compared with empty text instead of a flag, so a failure prints the
            // validator's own messages along with the schema name.
            EXPECT_EQ(xsdVirheet(polku, corpusPath(xsd)), QString()) << xsd.toStdString();
        }
    }

    // Splits on CR LF, so a line that ended in a bare LF would stay joined to the next and fail
    // the comparison. The bytes are read as UTF-8 whatever gSepaUTF8 says; the lines that the
    // tests compare are plain ASCII.
    static QStringList rivit(const QString& polku)
    {
        return QString::fromUtf8(readBytes(polku)).split(QStringLiteral("\r\n"));
    }
};

// The lines of the file between the first line holding `alku` and the next holding `loppu`.
QStringList valilta(const QStringList& rivit, const QString& alku, const QString& loppu)
{
    const auto a = std::find_if(rivit.begin(), rivit.end(), [&](const QString& r) { return r.contains(alku); });
    // The search starts at the opening line itself, and both end lines belong to the result. If
    // either text is not found, b is the end of the list and the result is empty, which the
    // creditor agent test reads as "not written".
    const auto b = std::find_if(a, rivit.end(), [&](const QString& r) { return r.contains(loppu); });
    return b == rivit.end() ? QStringList() : QStringList(a, b + 1);
}

}  // namespace

TEST_F(SepaPalat, DocumentsOfTheShortPiecesValidateInBothTextModes)
{
    // Holds letters outside ASCII as well as &, < and >, so both the encoding and the XML escaping
    // must be right for the file to validate.
    const QString nimi = QStringLiteral("Åke & <Öljy> Oy");
    for (const char* tila : {"", "ok"}) {
        gSepaUTF8 = QString::fromLatin1(tila);
        QString bic;
        const QString yksi = dokumentti(QStringLiteral("yksi %1.xml").arg(tila), 1, [&](SepaTiedosto& t) {
            EXPECT_TRUE(SEPA_Tilisiirto_KotimaanMaksuAloita(t, QStringLiteral("5.6.2024"), QStringLiteral("A&B 123"),
                                                            maksajanIban, QStringLiteral("OKOYFIHH"), 12.5, bic, nimi,
                                                            QStringLiteral("FI55 4234 5670 0000 81")));
            // 13 is a complete reference: the digit 1 times 7 is 7, and 3 more makes the full ten.
            SEPA_Tilisiirto_KotimaanViite(t, QStringLiteral("13"));
            EXPECT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopeta(t));
        });
        odotaKelpaavan(yksi);
        const QString era = dokumentti(QStringLiteral("erä %1.xml").arg(tila), 2, [&](SepaTiedosto& t) {
            EXPECT_TRUE(SEPA_Tilisiirto_KotimaanEraAloita(t, QStringLiteral("5.6.2024"), QStringLiteral("A&B 123"),
                                                          maksajanIban, QStringLiteral("OKOYFIHH")));
            // Inside a batch each payment is opened, given its message and closed by itself, while
            // the batch start and end are written once around them all. The two rounds match the
            // count of 2 given to the head.
            for (double summa : {1.0, 2.0}) {
                SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(t, summa, {}, nimi, QStringLiteral("FI5542345670000081"));
                SEPA_Tilisiirto_Viesti(t, QStringLiteral("viesti"));
                SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(t);
            }
            EXPECT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaEra(t));
        });
        odotaKelpaavan(era);
        const QStringList kaikki = rivit(era);
        // Looked up directly as well, so the escaping of & is tested even where the schemas are
        // missing.
        EXPECT_TRUE(kaikki.contains(QStringLiteral("<BkPtyId>A&amp;B 123</BkPtyId>")));
    }
}

TEST_F(SepaPalat, PaymentStartWritesTheHeadAndItsTransactionUnderOneId)
{
    // A recognisable starting value, so that any write to the by-reference argument would show at
    // the end of the test.
    QString bic = QStringLiteral("IGNORED");
    const QString polku = dokumentti(QStringLiteral("a.xml"), 1, [&](SepaTiedosto& t) {
        SEPA_Tilisiirto_KotimaanMaksuAloita(t, QStringLiteral("5.6.2024"), QStringLiteral("012345678"), maksajanIban,
                                            QStringLiteral(" okoyfihh "), 100, bic, QStringLiteral("Saaja"),
                                            QStringLiteral("FI55 4234 5670 0000 81"));
        SEPA_Tilisiirto_KotimaanMaksuLopeta(t);
    });
    const QStringList pala = valilta(rivit(polku), QStringLiteral("<PmtInf>"), QStringLiteral("</PmtInf>"));
    // The same id is expected as PmtInfId and as EndToEndId. Its last part is a running number,
    // and the date before it comes from the fixed clock, not from the due date of 5.6.2024.
    const QString id = QStringLiteral("1-12345678-20240603-1");
    // Compared as a whole list, so a missing, extra or misplaced element fails. The due date turns
    // into 2024-06-05 and 100 into 100.00, but the payer's BIC keeps its spaces and small letters
    // exactly as passed.
    EXPECT_EQ(pala, (QStringList{
                        "<PmtInf>", "<PmtInfId>" + id + "</PmtInfId>", "<PmtMtd>TRF</PmtMtd>",
                        "<ReqdExctnDt>2024-06-05</ReqdExctnDt>", "<Dbtr>", "<Id>", "<OrgId>",
                        "<BkPtyId>012345678</BkPtyId>", "</OrgId>", "</Id>", "</Dbtr>", "<DbtrAcct>", "<Id>",
                        "<IBAN>FI4950009420028730</IBAN>", "</Id>", "</DbtrAcct>", "<DbtrAgt>", "<FinInstnId>",
                        "<BIC> okoyfihh </BIC>", "</FinInstnId>", "</DbtrAgt>", "<CdtTrfTxInf>", "<PmtId>",
                        "<EndToEndId>" + id + "</EndToEndId>", "</PmtId>", "<Amt>",
                        "<InstdAmt Ccy=\"EUR\">100.00</InstdAmt>", "</Amt>", "<Cdtr>", "<Nm>Saaja</Nm>", "</Cdtr>",
                        "<CdtrAcct>", "<Id>", "<IBAN>FI5542345670000081</IBAN>", "</Id>", "</CdtrAcct>",
                        "</CdtTrfTxInf>", "</PmtInf>"}));
    EXPECT_EQ(bic, QStringLiteral("IGNORED")) << "a Finnish payee's BIC is not written, nor taken";
    // One draw of the counter: the next id is the second.
    EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), QStringLiteral("1-12345678-20240603-2"));
}

TEST_F(SepaPalat, CreditorAgentOnlyWhenEveryBicIsWrittenOrTheAccountIsForeign)
{
    // A Finnish account, also one spelled with a small "fi", gets an agent only when kaikkiBicit
    // is on; an empty BIC is then filled in as ITELFIHH and a given one loses its outer spaces. A
    // foreign account gets an agent whenever a BIC was given, whatever the setting.
    const struct {
        bool kaikkiBicit;
        const char* iban;
        const char* bic;
        const char* kirjoitettu;  // nullptr: no creditor agent
    } tapaukset[] = {
        {false, "FI5542345670000081", "NDEAFIHH", nullptr},
        {false, "fi5542345670000081", "NDEAFIHH", nullptr},
        {true, "FI5542345670000081", "", "ITELFIHH"},
        {true, "FI5542345670000081", " NDEAFIHH ", "NDEAFIHH"},
        {false, "DE89370400440532013000", "", nullptr},
        {false, "DE89370400440532013000", "COBADEFF", "COBADEFF"},
    };
    for (const auto& t : tapaukset) {
        gFIBICmukaan = t.kaikkiBicit;
        // Made anew for each row, because the payment start may change it.
        QString bic = QString::fromLatin1(t.bic);
        const QString polku = dokumentti(QStringLiteral("b.xml"), 1, [&](SepaTiedosto& s) {
            SEPA_Tilisiirto_KotimaanMaksuAloita(s, QStringLiteral("5.6.2024"), QStringLiteral("1"), maksajanIban,
                                                QStringLiteral("OKOYFIHH"), 1, bic, QStringLiteral("S"),
                                                QString::fromLatin1(t.iban));
            SEPA_Tilisiirto_KotimaanMaksuLopeta(s);
        });
        const QStringList agentti = valilta(rivit(polku), QStringLiteral("<CdtrAgt>"), QStringLiteral("</CdtrAgt>"));
        const std::string tapaus = std::string(t.iban) + " '" + t.bic + "'";
        if (!t.kirjoitettu) {
            EXPECT_TRUE(agentti.isEmpty()) << tapaus;
            continue;
        }
        // Index 2 is the BIC line, after CdtrAgt and FinInstnId. value() gives empty text when the
        // list is too short, so a missing agent fails the comparison instead of reading past the
        // end.
        EXPECT_EQ(agentti.value(2), QStringLiteral("<BIC>%1</BIC>").arg(QString::fromLatin1(t.kirjoitettu))) << tapaus;
        EXPECT_EQ(bic, QString::fromLatin1(t.kirjoitettu)) << tapaus;
    }
}

TEST_F(SepaPalat, AFailingPieceReportsItsPlaceAndSaysSo)
{
    expectProblemReports();
    SepaTiedosto tiedosto(yrityksenTiedosto(QStringLiteral("c.xml")));
    // Closing the file first is what makes both end pieces fail. Each must return false and report
    // once, hence the two problems counted below.
    tiedosto.sulje();
    EXPECT_FALSE(SEPA_Tilisiirto_KotimaanMaksuLopetaEra(tiedosto));
    EXPECT_FALSE(SEPA_Tilisiirto_KotimaanMaksuLopeta(tiedosto));
    ASSERT_EQ(prompts.problems.size(), 2);
}

TEST_F(SepaPalat, MessageIdsCountFromTheProgramsBase)
{
    const struct {
        const char* koodi;
        const char* ensimmainen;
        const char* toinen;
    } tapaukset[] = {
        {"QE", "KelvioI-20240603-10000001", "KelvioI-20240603-10000002"},
        {"QC", "KelvioL-20240603-20000001", "KelvioL-20240603-20000002"},
        {"QD", "20240603-1", "20240603-2"},
    };
    for (const auto& t : tapaukset) {
        // The file is removed for every row so that the numbering starts again; otherwise a row's
        // first id would depend on the rows before it.
        QFile::remove(gJuurenPolku + QStringLiteral("svmigrmi.oma"));
        gQYProjekti = QString::fromLatin1(t.koodi);
        EXPECT_EQ(svmigr_VapaaMessageId(), QString::fromLatin1(t.ensimmainen));
        // The second call shows that the number moves on between calls: QE goes from 10000001 to
        // 10000002, while QD counts from 1 and has no prefix.
        EXPECT_EQ(svmigr_VapaaMessageId(), QString::fromLatin1(t.toinen));
    }
}

TEST_F(SepaPalat, OnlyADayThatMayNotBeABankDayIsAsked)
{
    EXPECT_TRUE(SEPA_PankkipaivallaJatketaanko(QStringLiteral("5.6.2024")));
    EXPECT_TRUE(prompts.messages.isEmpty());
    for (const int vastaus : {ui::vbYes, ui::vbNo}) {
        // Emptied each round so that the count of one below covers this call alone. The answer has
        // to be queued before the call that asks.
        prompts.messages.clear();
        prompts.answer(vastaus);
        EXPECT_EQ(SEPA_PankkipaivallaJatketaanko(QStringLiteral("6.12.2024")), vastaus == ui::vbYes);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("6.12.2024 on itsenäisyyspäivä, joka ei ehkä ole "
                                                           "pankkipäivä Suomessa.\nMaksetaanko silti silloin?"));
        EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNo);
        // Button 2 of a Yes/No box is No, so pressing Enter without reading does not accept the
        // payment day.
        EXPECT_EQ(prompts.messages[0].defaultButton(), 2);
    }
}
