/*
 * Checks the two readers that turn a camt.054 notification into a recordset, SEPA_ISOsaapuvatToRs
 * and SEPA_ISOsaapuvatToRsIBAN, the latter with the account as an extra first column. A test
 * writes its XML to one input file, runs a reader on it, and compares the rows flattened to text
 * joined with "|". On the way the readers lay the document out one element a line in the work
 * folder, and some tests look at or block those intermediate files. The first fixture uses a
 * complete sample file, the second builds small notifications from pieces. Input that cannot be
 * read gives a null recordset and a problem report, while single entries that cannot be used are
 * left out and counted in one report.
 */
#include "dormant/sepa_camt054.h"

#include "common/tyotiedostot.h"
#include "platform/jet/recordset.h"
#include "support/testenv.h"
#include "test_paths.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace dormant;

class Camt054 : public TestEnv {
protected:
    // The bank's file as it stands beside the test: indented with blanks, CR LF line ends.
    static QByteArray sisennetty() { return readBytes(QStringLiteral(FIXTURE_DIR "/dormant/camt054/saapuneet.xml")); }
    // The same document with no indentation and LF line ends.
    static QByteArray yhteen()
    {
        // The multiline option lets ^ match at the start of every line; without it only the first
        // line would lose its blanks. The line feeds stay, so the document still has many lines.
        return QString::fromUtf8(sisennetty()).remove(QRegularExpression(QStringLiteral("\r|^ +"),
                                                                   QRegularExpression::MultilineOption)).toUtf8();
    }
    QString tiedosto(const QByteArray& sisalto)
    {
        // Every call uses the same path, so a new document replaces the one before it and must be
        // read before the next call.
        const QString polku = rootPath(QStringLiteral("pankista.xml"));
        writeBytes(polku, sisalto);
        return polku;
    }
    static QStringList rivit(const std::shared_ptr<jet::Recordset>& rs)
    {
        QStringList tulos;
        // A null recordset becomes a marker row, so a reader that failed can never pass for one
        // that found no rows.
        if (!rs) return {QStringLiteral("<ei recordsetiä>")};
        for (; !rs->eof(); rs->moveNext()) {
            QStringList arvot;
            for (int i = 0; i < rs->fieldCount(); ++i) arvot.append(rs->value(i).toString());
            tulos.append(arvot.join(u'|'));
        }
        rs->close();
        return tulos;
    }
    // Needs at least one recorded problem, so callers check the count first. The message and the
    // step are joined so that a text is found in whichever of them it stands.
    QString raportti() const { return prompts.problems[0].message + u'\n' + prompts.problems[0].step; }
    static QStringList ibanilla(const QStringList& rivit)
    {
        QStringList tulos;
        // The sample holds two accounts, and of the expected rows only the one of 2024-03-07
        // belongs to the second.
        for (const QString& r : rivit)
            tulos.append((r.startsWith(QLatin1String("2024-03-07")) ? QStringLiteral("FI5542345670000081|")
                                                                    : QStringLiteral("FI2112345600000785|")) + r);
        return tulos;
    }

    // Values are compared as text after conversion: 1234.50 in the file reads as 1234.5, 10 stands
    // without decimals, and &amp; has become a plain &. The reference "RF11 1232" keeps its blank.
    const QStringList odotetut{
        QStringLiteral("2024-03-01|2024-03-02|Åke Öberg & Co|12345672|1234.5"),
        QStringLiteral("2024-03-01|2024-03-02|Toinen Oy|1232|10"),
        QStringLiteral("2024-03-05|2024-03-05|Kolmas|55|5.25"),
        QStringLiteral("2024-03-05|2024-03-05|Neljäs|RF11 1232|7"),
        QStringLiteral("2024-03-07|2024-03-08|Viides|1232|99.99"),
    };
};

TEST_F(Camt054, BookedCreditsWithAStructuredReferenceBecomeRowsInFileOrder)
{
    // Both layouts must give the same rows, so neither indentation nor the kind of line end may
    // matter to the readers.
    for (const QByteArray& sisalto : {sisennetty(), yhteen()}) {
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto))), odotetut);
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(tiedosto(sisalto))), ibanilla(odotetut));
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
    // The run's own work, which no other run empties or fills: none of it in the data root.
    for (const char* nimi : {"~isosaap.tmp", "~isoiban.tmp", "~apu04.tmp5", "camt054.tmp"}) {
        // The files are still there after the run, which the next test also relies on when it
        // reads camt054.tmp.
        EXPECT_TRUE(QFile::exists(tyotiedosto(QString::fromLatin1(nimi)))) << nimi;
        EXPECT_FALSE(QFile::exists(rootPath(QString::fromLatin1(nimi)))) << nimi;
    }
}

TEST_F(Camt054, ElementsStandOneALineWithoutNamespacePrefixes)
{
    // Only the root element gets the prefix c, and the namespace is declared for that prefix, so
    // the expected plain <Document> shows both the prefix and the declaration dropped.
    SEPA_ISOsaapuvatRiveiksi(tiedosto(yhteen().replace("<Document xmlns=", "<c:Document xmlns:c=")
                                          .replace("</Document>", "</c:Document>")));
    // The source has bare line feeds here, yet the laid-out file ends its lines with CR LF.
    const QStringList rivit = QString::fromUtf8(readBytes(tyotiedosto(QStringLiteral("camt054.tmp")))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(rivit.mid(0, 3), (QStringList{QStringLiteral("<Document>"), QStringLiteral("<BkToCstmrDbtCdtNtfctn>"),
                                            QStringLiteral("<GrpHdr>")}));
    // An ordinary attribute such as the currency is kept, unlike the namespace declaration.
    EXPECT_TRUE(rivit.contains(QStringLiteral("<Amt Ccy=\"EUR\">1234.50</Amt>")));
    EXPECT_TRUE(rivit.contains(QStringLiteral("<BkTxCd></BkTxCd>")));
    // Escapes stay as they are in the intermediate file; the & appears only in the finished rows.
    EXPECT_TRUE(rivit.contains(QStringLiteral("<Nm>Åke Öberg &amp; Co</Nm>")));
}

TEST_F(Camt054, AnEmptyFileIsAnErrorForTheFirstReaderAndNoRowsForTheSecond)
{
    expectProblemReports();
    EXPECT_EQ(SEPA_ISOsaapuvatToRs(tiedosto({})), nullptr);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(raportti().contains(QLatin1String("9540"))) << raportti().toStdString();
    // An empty list, not the marker row, means the second reader returned a real recordset without
    // rows.
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(tiedosto({}))), QStringList());
    // The count is still the one from the first reader, so the second reported nothing.
    EXPECT_EQ(prompts.problems.size(), 1);
}

TEST_F(Camt054, AFileThatIsNoWellFormedXmlIsReportedWithItsPlace)
{
    expectProblemReports();
    // The first text loses the > of a closing tag and the last never closes its root. The middle
    // one is well formed as XML, but it declares an entity of its own and is refused all the same.
    const QByteArray huonot[] = {
        sisennetty().replace("</Ntfctn>", "</Ntfctn"),
        "<!DOCTYPE d [<!ENTITY e \"x\">]><Document>&e;</Document>",
        "<Document>",
    };
    for (const QByteArray& sisalto : huonot) {
        // Cleared on each round so that the count and raportti() concern this document only.
        prompts.problems.clear();
        EXPECT_EQ(SEPA_ISOsaapuvatToRsIBAN(tiedosto(sisalto)), nullptr) << sisalto.left(60).toStdString();
        ASSERT_EQ(prompts.problems.size(), 1);
        EXPECT_TRUE(raportti().contains(QLatin1String("9547")));
        EXPECT_TRUE(raportti().contains(QLatin1String("rivi"))) << raportti().toStdString();
    }
}

TEST_F(Camt054, AnEntryWithANonEuroAmountIsReportedAndTheOtherRowsReturned)
{
    expectProblemReports();
    QByteArray sisalto = sisennetty();
    // Only the entry of 7 changes currency, which is the "Neljäs" row at index 3 of the expected
    // rows.
    sisalto.replace("<Amt Ccy=\"EUR\">7</Amt>", "<Amt Ccy=\"SEK\">7</Amt>");
    const QStringList saadut = rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto)));
    EXPECT_EQ(saadut, (QStringList{odotetut[0], odotetut[1], odotetut[2], odotetut[4]}));
    ASSERT_EQ(prompts.problems.size(), 1);
    const QString teksti = raportti();
    // The report counts one skipped entry and gives its date, 2024-03-05, so the user can find it
    // in the file.
    EXPECT_TRUE(teksti.contains(QLatin1String("9540")) && teksti.contains(QLatin1String("Ohitettu 1 kirjausta")) &&
                teksti.contains(QLatin1String("2024-03-05")))
        << teksti.toStdString();
}

// The intermediate files are the work folder's own: a pipe in the place of one is refused at once,
// and a link to a file outside the folder is not written through.
TEST_F(Camt054, IntermediateFilesAreWrittenOnlyAsRegularFilesOfTheWorkFolder)
{
    expectProblemReports();
    QTemporaryDir muualla;
    const QString ulkona = muualla.filePath(QStringLiteral("muu.txt"));
    writeBytes(ulkona, "ennallaan");
    // The input is written once and stays a regular file, so what fails below is the intermediate
    // file and not the source.
    const QString lahde = tiedosto(sisennetty());
    for (const char* nimi : {"~apu04.tmp5", "camt054.tmp"}) {
        const QString polku = tyotiedosto(QString::fromLatin1(nimi));
        // mkfifo fails if the name is taken, and an earlier run may have left its file there.
        QFile::remove(polku);
        ASSERT_EQ(mkfifo(QFile::encodeName(polku).constData(), 0600), 0);
        // A reader of the test's own, so that a write into the pipe never waits.
        const int lukija = ::open(QFile::encodeName(polku).constData(), O_RDONLY | O_NONBLOCK);
        prompts.problems.clear();
        // With the test's reader holding the pipe open, a plain open for writing would succeed, so
        // the null result has to come from the kind of file found there.
        EXPECT_EQ(SEPA_ISOsaapuvatToRs(lahde), nullptr) << nimi;
        ::close(lukija);
        ASSERT_EQ(prompts.problems.size(), 1) << nimi;
        EXPECT_TRUE(raportti().contains(QLatin1String("75"))) << raportti().toStdString();

        // The pipe makes way for the link, as QFile::link does not replace an existing file.
        QFile::remove(polku);
        ASSERT_TRUE(QFile::link(ulkona, polku));
        prompts.problems.clear();
        // The other reader is used for the link, so each of the two is tried on each intermediate
        // file.
        EXPECT_EQ(SEPA_ISOsaapuvatToRsIBAN(lahde), nullptr) << nimi;
        EXPECT_EQ(prompts.problems.size(), 1) << nimi;
        // The unchanged content proves that nothing went through the link, which the report alone
        // would not show.
        EXPECT_EQ(readBytes(ulkona), "ennallaan") << nimi;
        // Leaves the place free again; otherwise the link to the first file would also stop the
        // round for the second.
        QFile::remove(polku);
    }
}

}  // namespace

namespace {

using namespace dormant;

// Notifications written for one fault each: an entry of transactions, each a payer, an amount
// and a remittance part given as they stand in the file.
class Camt054Tapahtumat : public Camt054 {
protected:
    // `omat` stands first in the transaction: its own amount and indicator in later versions.
    static QString tapahtuma(const QString& summa, const QString& maksaja, const QString& viesti, const QString& omat = {})
    {
        // An empty amount leaves out the whole AmtDtls element, so the transaction says nothing
        // about its amount, which differs from an element with empty content.
        const QString txAmt = summa.isEmpty() ? QString()
                                              : QStringLiteral("<AmtDtls><TxAmt><Amt Ccy=\"EUR\">%1</Amt></TxAmt></AmtDtls>").arg(summa);
        // All four parts go in with one arg call, so a % sign inside a part is not taken for a
        // place marker.
        return QStringLiteral("<TxDtls>%4%1<RltdPties><Dbtr>%2</Dbtr></RltdPties><RmtInf>%3</RmtInf></TxDtls>")
            .arg(txAmt, maksaja, viesti, omat);
    }
    static QString omat(const QString& summa, const QString& merkinta = QStringLiteral("CRDT"))
    {
        return QStringLiteral("<Amt Ccy=\"EUR\">%1</Amt><CdtDbtInd>%2</CdtDbtInd>").arg(summa, merkinta);
    }
    static QString nimi(const QString& n) { return QStringLiteral("<Nm>%1</Nm>").arg(n); }
    // A debtor with an id but no name, for which the payer column is expected to be empty.
    static QString vainTunnus() { return QStringLiteral("<Id><OrgId><Othr><Id>1234567-8</Id></Othr></OrgId></Id>"); }
    static QString viitteella(const QString& viite)
    {
        return QStringLiteral("<Strd><CdtrRefInf><Tp><CdOrPrtry><Cd>SCOR</Cd></CdOrPrtry></Tp><Ref>%1</Ref></CdtrRefInf></Strd>")
            .arg(viite);
    }
    // Free text without a structured reference, so a transaction with this part gives no row.
    static QString viestilla() { return QStringLiteral("<Ustrd>Lasku 17</Ustrd>"); }
    static QString entry(const QString& merkinta, const QString& summa, const QString& tapahtumat,
                         const QString& tila = QStringLiteral("BOOK"),
                         const QString& kirjattu = QStringLiteral("<Dt>2024-03-01</Dt>"))
    {
        // The status and the booking date go in as raw markup, so a caller can pass a bare word, a
        // <Cd> or <Prtry> element, or a date with its time. No other date is written, and the
        // expected rows show the booking date in both date columns.
        return QStringLiteral("<Ntry><Amt Ccy=\"EUR\">%1</Amt><CdtDbtInd>%2</CdtDbtInd><Sts>%4</Sts>"
                              "<BookgDt>%5</BookgDt><NtryDtls>%3</NtryDtls></Ntry>")
            .arg(summa, merkinta, tapahtumat, tila, kirjattu);
    }
    // Callers put this before the transactions. The count may exceed the details that follow,
    // which means payments the file does not itemise.
    static QString era(int maara) { return QStringLiteral("<Btch><NbOfTxs>%1</NbOfTxs></Btch>").arg(maara); }
    // The notification's summary comes before its entries, with an indicator of its own.
    static QByteArray ilmoitus(const QString& entryt, const QString& yhteenvedonMerkinta = QStringLiteral("CRDT"))
    {
        // The only account is FI2112345600000785, which is why odota can put the same IBAN before
        // every row.
        return QStringLiteral("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\">"
                              "<BkToCstmrDbtCdtNtfctn><GrpHdr><MsgId>M</MsgId></GrpHdr><Ntfctn><Id>N</Id>"
                              "<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct><TxsSummry><TtlNtries>"
                              "<NbOfNtries>1</NbOfNtries><TtlNetNtryAmt>1</TtlNetNtryAmt><CdtDbtInd>%2</CdtDbtInd>"
                              "</TtlNtries></TxsSummry>%1</Ntfctn></BkToCstmrDbtCdtNtfctn></Document>")
            .arg(entryt, yhteenvedonMerkinta)
            .toUtf8();
    }
    // The entries of one notification and the rows they give.
    struct Tapaus {
        const char* tapaus;
        QString entryt;
        QStringList odotetut;
    };
    void odota(const QByteArray& sisalto, const QStringList& odotetut, const char* tapaus)
    {
        // The file is written anew for each reader, and an empty expected list demands a recordset
        // without rows, since a null one would give the marker row.
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto))), odotetut) << tapaus;
        QStringList ibanilla;
        for (const QString& r : odotetut) ibanilla << QStringLiteral("FI2112345600000785|") + r;
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(tiedosto(sisalto))), ibanilla) << tapaus;
    }
};

TEST_F(Camt054Tapahtumat, EachTransactionGivesItsOwnAmountPayerAndReference)
{
    const QString paiva = QStringLiteral("2024-03-01|2024-03-01|");
    // Each case catches a value carried over from a neighbour. In the first, the payment by
    // message of 10.00 gives no row, and the second must show its own payer and 20, not the first
    // payer, 10 or the entry's 30. In the second, the debtor with only an id must get an empty
    // name, not "Nimetty". A transaction that stands alone and has no amount takes the entry's 30.
    const Tapaus tapaukset[] = {
        {"a payment by message before one by reference",
         entry("CRDT", "30.00",
               tapahtuma("10.00", nimi("Viestillä maksaja"), viestilla()) +
                   tapahtuma("20.00", nimi("Viitteellä maksaja"), viitteella("1232"))),
         {paiva + "Viitteellä maksaja|1232|20"}},
        {"a debtor with only an id",
         entry("CRDT", "30.00",
               tapahtuma("10.00", nimi("Nimetty"), viitteella("55")) + tapahtuma("20.00", vainTunnus(), viitteella("1232"))),
         {paiva + "Nimetty|55|10", paiva + "|1232|20"}},
        {"a debtor named inside its party, as later versions give it",
         entry("CRDT", "30.00", tapahtuma("30.00", QStringLiteral("<Pty>") + nimi("Osapuoli") + QStringLiteral("</Pty>"), viitteella("55"))),
         {paiva + "Osapuoli|55|30"}},
        {"the only transaction without an amount of its own",
         entry("CRDT", "30.00", tapahtuma({}, vainTunnus(), viitteella("1232"))), {paiva + "|1232|30"}},
        {"a debit entry after a credit summary",
         entry("DBIT", "500.00", tapahtuma("500.00", nimi("Palautus"), viitteella("1232"))), {}},
    };
    for (const auto& t : tapaukset) odota(ilmoitus(t.entryt), t.odotetut, t.tapaus);
    // The reverse of the last case above: the summary says debit, but the entry's own indicator
    // decides, so the row is there.
    odota(ilmoitus(entry("CRDT", "7.00", tapahtuma("7.00", nimi("Maksaja"), viitteella("55"))), QStringLiteral("DBIT")),
          {paiva + "Maksaja|55|7"}, "a credit entry after a debit summary");
}

// The layout of camt.054.001.08: the status as a code, each transaction's own amount and
// indicator, the debtor inside its party, a booking date with its time.
TEST_F(Camt054Tapahtumat, LaterVersionsGiveTheirRows)
{
    const QString paiva = QStringLiteral("2024-03-01|2024-03-01|");
    const QString osapuoli = QStringLiteral("<Pty>") + nimi("Osapuoli") + QStringLiteral("</Pty>");
    // In the first case the two transactions carry 10.00 and 20.00 of their own and the entry's
    // 30.00 shows nowhere. In the return case the entry of 80.00 is 100.00 less 20.00; the debit
    // transaction gives no row although its entry is a credit, and the other row keeps its full
    // 100. The batch counts 2 and details 2, so nothing is missing and nothing may be reported.
    const Tapaus tapaukset[] = {
        {"status code and own amounts",
         entry("CRDT", "30.00",
               tapahtuma({}, osapuoli, viitteella("55"), omat("10.00")) + tapahtuma({}, osapuoli, viitteella("1232"), omat("20.00")),
               QStringLiteral("<Cd>BOOK</Cd>"), QStringLiteral("<DtTm>2024-03-01T10:15:00+02:00</DtTm>")),
         {paiva + "Osapuoli|55|10", paiva + "Osapuoli|1232|20"}},
        {"a pending entry by its code", entry("CRDT", "30.00", tapahtuma({}, osapuoli, viitteella("55"), omat("30.00")),
                                              QStringLiteral("<Cd>PDNG</Cd>")), {}},
        {"a return among the credits",
         entry("CRDT", "80.00",
               tapahtuma("100.00", nimi("Maksaja"), viitteella("55"), omat("100.00"))
                   + tapahtuma("20.00", nimi("Palautus"), viitteella("1232"), omat("20.00", QStringLiteral("DBIT")))),
         {paiva + "Maksaja|55|100"}},
        {"a batch that details all it counts",
         entry("CRDT", "30.00", era(2) + tapahtuma("10.00", nimi("A"), viitteella("55")) + tapahtuma("20.00", nimi("B"), viitteella("1232"))),
         {paiva + "A|55|10", paiva + "B|1232|20"}},
    };
    for (const auto& t : tapaukset)
        odota(ilmoitus(t.entryt).replace("camt.054.001.02", "camt.054.001.08"), t.odotetut, t.tapaus);
    // The streamed text is evaluated only when the check fails, so raportti() never reads an empty
    // list here.
    EXPECT_TRUE(prompts.problems.isEmpty()) << raportti().toStdString();
}

// Money the file holds as booked credits but no row can show is reported, never left out in
// silence: transactions a batch counts beyond its details, and an entry whose status is unclear.
TEST_F(Camt054Tapahtumat, BookedCreditsWithoutRowsAreReported)
{
    expectProblemReports();
    // The first entry counts 3 and details 1 without an amount: one amount not told and 2
    // transactions missing. The second counts 2 and details 1, so 1 more is missing, which makes
    // the 3 in the report. The third has its status as a proprietary code, so even the word BOOK
    // does not make it booked.
    const QByteArray sisalto =
        ilmoitus(entry("CRDT", "300.00", era(3) + tapahtuma({}, nimi("Erä"), viitteella("55")))
                 + entry("CRDT", "40.00", era(2) + tapahtuma("15.00", nimi("Eritelty"), viitteella("1232")))
                 + entry("CRDT", "7.00", tapahtuma("7.00", nimi("Tila"), viitteella("55")), QStringLiteral("<Prtry>BOOK</Prtry>")));
    // Only the itemised 15 becomes a row; the remaining 25 of that entry shows up in the report
    // alone.
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto))), QStringList{QStringLiteral("2024-03-01|2024-03-01|Eritelty|1232|15")});
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(tiedosto(sisalto))),
              QStringList{QStringLiteral("FI2112345600000785|2024-03-01|2024-03-01|Eritelty|1232|15")});
    // One report from each reader, with the three kinds of omission gathered in it. The loop reads
    // both, since raportti() looks only at the first.
    ASSERT_EQ(prompts.problems.size(), 2);
    for (const auto& ongelma : prompts.problems) {
        const QString teksti = ongelma.message + u'\n' + ongelma.step;
        EXPECT_TRUE(teksti.contains(QStringLiteral("Ohitettu 1 kirjausta, joiden summaa ei ole eritelty"))) << teksti.toStdString();
        EXPECT_TRUE(teksti.contains(QStringLiteral("Ohitettu 3 kirjausta, joista ei ole tapahtuman tietoja"))) << teksti.toStdString();
        EXPECT_TRUE(teksti.contains(QStringLiteral("Ohitettu 1 kirjausta, joiden tila ei selviä"))) << teksti.toStdString();
    }
}

TEST_F(Camt054Tapahtumat, ATransactionWhoseAmountCannotBeToldIsReportedWithTheOtherRows)
{
    expectProblemReports();
    // With two transactions the entry's 30.00 cannot stand for either one. The missing amount is
    // not worked out as 30 less 20 but reported, while the other transaction still gives its row.
    const QByteArray sisalto = ilmoitus(entry(
        "CRDT", "30.00", tapahtuma({}, nimi("Summaton"), viitteella("55")) + tapahtuma("20.00", nimi("Maksaja"), viitteella("1232"))));
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto))), QStringList{QStringLiteral("2024-03-01|2024-03-01|Maksaja|1232|20")});
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(raportti().contains(QStringLiteral("Ohitettu 1 kirjausta, joiden summaa ei ole eritelty; ensimmäisen kirjauspäivä 2024-03-01")))
        << raportti().toStdString();
}

// An amount that reads as no number leaves its transaction out of the rows and is reported.
TEST_F(Camt054Tapahtumat, AnAmountThatIsNoNumberIsReportedWithTheOtherRows)
{
    expectProblemReports();
    // Several of these would pass a general number conversion, among them NaN, 1e3 and -5.00, so
    // the reader has to be stricter than that. The empty and blank texts stand inside an Amt
    // element and are reported as no number, not as an amount left untold.
    for (const char* summa : {"NaN", "", " ", "1e3", "-5.00", "1.2.3"}) {
        prompts.problems.clear();
        const QByteArray sisalto = ilmoitus(entry(
            "CRDT", "30.00",
            tapahtuma({}, nimi("Kelvoton"), viitteella("55"), omat(QString::fromLatin1(summa)))
                + tapahtuma("20.00", nimi("Maksaja"), viitteella("1232"))));
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto))),
                  QStringList{QStringLiteral("2024-03-01|2024-03-01|Maksaja|1232|20")})
            << summa;
        ASSERT_EQ(prompts.problems.size(), 1) << summa;
        EXPECT_TRUE(raportti().contains(QStringLiteral("Ohitettu 1 kirjausta, joiden summa ei ole luku")))
            << raportti().toStdString();
    }
}

// A named pipe is not waited on, and tags nested deeper than a notification's are refused
// before they are laid out.
TEST_F(Camt054Tapahtumat, APipeAndDeeplyNestedTagsAreRefusedAtOnce)
{
    expectProblemReports();
    const QString putki = rootPath(QStringLiteral("putki.xml"));
    // Nothing ever writes to this pipe, so a reader that opened it in the ordinary way would wait
    // for good and hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(putki).constData(), 0600), 0);
    // Every tag is closed, so the document is well formed and only its depth of 100000 can be the
    // reason for refusing it.
    const QByteArray syva = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    const struct {
        QString polku;
        const char* virhe;
    } tapaukset[] = {{putki, "75"}, {tiedosto(syva), "sisäkkäin"}};
    for (const auto& t : tapaukset) {
        prompts.problems.clear();
        EXPECT_EQ(SEPA_ISOsaapuvatToRs(t.polku), nullptr) << t.virhe;
        EXPECT_EQ(SEPA_ISOsaapuvatToRsIBAN(t.polku), nullptr) << t.virhe;
        // One report from each reader; the text is then looked up in the first.
        ASSERT_EQ(prompts.problems.size(), 2) << t.virhe;
        EXPECT_TRUE(raportti().contains(QString::fromUtf8(t.virhe))) << raportti().toStdString();
    }
}

}  // namespace
