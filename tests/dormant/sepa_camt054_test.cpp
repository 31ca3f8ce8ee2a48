#include "dormant/sepa_camt054.h"

#include "platform/jet/recordset.h"
#include "support/testenv.h"

#include <QRegularExpression>

namespace {

using namespace dormant;

class Camt054 : public TestEnv {
protected:
    // The bank's file as it stands beside the test: indented with blanks, CR LF line ends.
    static QByteArray sisennetty() { return readBytes(QStringLiteral(FIXTURE_DIR "/dormant/camt054/saapuneet.xml")); }
    // The same document with no indentation and LF line ends.
    static QByteArray yhteen()
    {
        return QString::fromUtf8(sisennetty()).remove(QRegularExpression(QStringLiteral("\r|^ +"),
                                                                   QRegularExpression::MultilineOption)).toUtf8();
    }
    QString tiedosto(const QByteArray& sisalto)
    {
        const QString polku = rootPath(QStringLiteral("pankista.xml"));
        writeBytes(polku, sisalto);
        return polku;
    }
    static QStringList rivit(const std::shared_ptr<jet::Recordset>& rs)
    {
        QStringList tulos;
        if (!rs) return {QStringLiteral("<ei recordsetiä>")};
        for (; !rs->eof(); rs->moveNext()) {
            QStringList arvot;
            for (int i = 0; i < rs->fieldCount(); ++i) arvot.append(rs->value(i).toString());
            tulos.append(arvot.join(u'|'));
        }
        rs->close();
        return tulos;
    }
    QString raportti() const { return prompts.problems[0].message + u'\n' + prompts.problems[0].step; }
    static QStringList ibanilla(const QStringList& rivit)
    {
        QStringList tulos;
        for (const QString& r : rivit)
            tulos.append((r.startsWith(QLatin1String("2024-03-07")) ? QStringLiteral("FI5542345670000081|")
                                                                    : QStringLiteral("FI2112345600000785|")) + r);
        return tulos;
    }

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
    for (const QByteArray& sisalto : {sisennetty(), yhteen()}) {
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto))), odotetut);
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(tiedosto(sisalto))), ibanilla(odotetut));
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("~isosaap.tmp"))));
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("~apu04.tmp5"))));
}

TEST_F(Camt054, ElementsStandOneALineWithoutNamespacePrefixes)
{
    SEPA_ISOsaapuvatRiveiksi(tiedosto(yhteen().replace("<Document xmlns=", "<c:Document xmlns:c=")
                                          .replace("</Document>", "</c:Document>")));
    const QStringList rivit = QString::fromUtf8(readBytes(rootPath(QStringLiteral("camt054.tmp")))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(rivit.mid(0, 3), (QStringList{QStringLiteral("<Document>"), QStringLiteral("<BkToCstmrDbtCdtNtfctn>"),
                                            QStringLiteral("<GrpHdr>")}));
    EXPECT_TRUE(rivit.contains(QStringLiteral("<Amt Ccy=\"EUR\">1234.50</Amt>")));
    EXPECT_TRUE(rivit.contains(QStringLiteral("<BkTxCd></BkTxCd>")));
    EXPECT_TRUE(rivit.contains(QStringLiteral("<Nm>Åke Öberg &amp; Co</Nm>")));
}

TEST_F(Camt054, AnEmptyFileIsAnErrorForTheFirstReaderAndNoRowsForTheSecond)
{
    expectProblemReports();
    EXPECT_EQ(SEPA_ISOsaapuvatToRs(tiedosto({})), nullptr);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(raportti().contains(QLatin1String("9540"))) << raportti().toStdString();
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(tiedosto({}))), QStringList());
    EXPECT_EQ(prompts.problems.size(), 1);
}

TEST_F(Camt054, AFileThatIsNoWellFormedXmlIsReportedWithItsPlace)
{
    expectProblemReports();
    const QByteArray huonot[] = {
        sisennetty().replace("</Ntfctn>", "</Ntfctn"),
        "<!DOCTYPE d [<!ENTITY e \"x\">]><Document>&e;</Document>",
        "<Document>",
    };
    for (const QByteArray& sisalto : huonot) {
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
    sisalto.replace("<Amt Ccy=\"EUR\">7</Amt>", "<Amt Ccy=\"SEK\">7</Amt>");
    const QStringList saadut = rivit(SEPA_ISOsaapuvatToRs(tiedosto(sisalto)));
    EXPECT_EQ(saadut, (QStringList{odotetut[0], odotetut[1], odotetut[2], odotetut[4]}));
    ASSERT_EQ(prompts.problems.size(), 1);
    const QString teksti = raportti();
    EXPECT_TRUE(teksti.contains(QLatin1String("9540")) && teksti.contains(QLatin1String("Ohitettu 1 kirjausta")) &&
                teksti.contains(QLatin1String("2024-03-05")))
        << teksti.toStdString();
}

}  // namespace
