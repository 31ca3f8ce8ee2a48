// The reading of a bank's camt.054 notification of 10,000 booked credits in two notifications,
// side by side with plain code doing the same work: a stream reader that takes the six values of
// each transaction and inserts them with one prepared sqlite3 statement in one transaction, into a
// work file kept as the program keeps its own (not waited for on the disk).
// The program's rows are counted before timing. Prints the medians of alternating runs against the
// target of at most 3 times the baseline.
#include "bench.h"
#include "core/globals.h"
#include "dormant/sepa_camt054.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kTapahtumia = 10000;

QByteArray ilmoitus(int numero, const char* iban, int alku, int loppu)
{
    QByteArray x = "    <Ntfctn>\r\n      <Id>N" + QByteArray::number(numero) + "</Id>\r\n      <Acct>\r\n        <Id>\r\n"
                   "          <IBAN>" + iban + "</IBAN>\r\n        </Id>\r\n      </Acct>\r\n";
    for (int i = alku; i < loppu; ++i) {
        const QByteArray n = QByteArray::number(i);
        x += "      <Ntry>\r\n        <Amt Ccy=\"EUR\">" + n + ".50</Amt>\r\n        <CdtDbtInd>CRDT</CdtDbtInd>\r\n"
             "        <Sts>BOOK</Sts>\r\n        <BookgDt>\r\n          <Dt>2024-03-01</Dt>\r\n        </BookgDt>\r\n"
             "        <ValDt>\r\n          <Dt>2024-03-02</Dt>\r\n        </ValDt>\r\n        <NtryDtls>\r\n"
             "          <TxDtls>\r\n            <AmtDtls>\r\n              <TxAmt>\r\n"
             "                <Amt Ccy=\"EUR\">" + n + ".50</Amt>\r\n              </TxAmt>\r\n            </AmtDtls>\r\n"
             "            <RltdPties>\r\n              <Dbtr>\r\n                <Nm>Maksaja Äijälä " + n + "</Nm>\r\n"
             "              </Dbtr>\r\n            </RltdPties>\r\n            <RmtInf>\r\n              <Strd>\r\n"
             "                <CdtrRefInf>\r\n                  <Ref>00000" + n + "</Ref>\r\n"
             "                </CdtrRefInf>\r\n              </Strd>\r\n            </RmtInf>\r\n          </TxDtls>\r\n"
             "        </NtryDtls>\r\n      </Ntry>\r\n";
    }
    return x + "    </Ntfctn>\r\n";
}

QByteArray tiedosto()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Document "
           "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\">\r\n"
           "  <BkToCstmrDbtCdtNtfctn>\r\n"
        + ilmoitus(1, "FI2112345600000785", 0, kTapahtumia / 2)
        + ilmoitus(2, "FI5542345670000081", kTapahtumia / 2, kTapahtumia)
        + "  </BkToCstmrDbtCdtNtfctn>\r\n</Document>\r\n";
}

void perus(const QString& xmlPolku, const QString& kantaPolku)
{
    QFile::remove(kantaPolku);
    QFile f(xmlPolku);
    f.open(QIODevice::ReadOnly);
    sqlite3* db = nullptr;
    sqlite3_open(kantaPolku.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; CREATE TABLE Saapuneet (IBAN TEXT, Kirjauspaiva TEXT, Arvopaiva TEXT, MaksajanNimi TEXT, Viite TEXT, "
                 "Summa REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* lisays = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Saapuneet VALUES (?1,?2,?3,?4,?5,?6)", -1, &lisays, nullptr);
    QXmlStreamReader xml(&f);
    QString arvot[6];
    QString edellinen;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto nimi = xml.name();
        if (nimi == u"IBAN")
            arvot[0] = xml.readElementText();
        else if (nimi == u"BookgDt" || nimi == u"ValDt")
            edellinen = nimi.toString();
        else if (nimi == u"Dt")
            arvot[edellinen == u"BookgDt" ? 1 : 2] = xml.readElementText();
        else if (nimi == u"Nm")
            arvot[3] = xml.readElementText();
        else if (nimi == u"Amt")
            arvot[5] = xml.readElementText();
        else if (nimi == u"Ref") {
            arvot[4] = xml.readElementText();
            for (int k = 0; k < 5; ++k) {
                const QByteArray a = arvot[k].toUtf8();
                sqlite3_bind_text(lisays, k + 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_double(lisays, 6, arvot[5].toDouble());
            sqlite3_step(lisays);
            sqlite3_reset(lisays);
        }
    }
    sqlite3_finalize(lisays);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    QTemporaryDir juuri;
    gJuurenPolku = juuri.path() + u'/';
    const QString xml = juuri.filePath(QStringLiteral("camt054.xml"));
    {
        QFile f(xml);
        f.open(QIODevice::WriteOnly);
        f.write(tiedosto());
    }
    int riveja = 0;
    const auto oma = [&] {
        auto rs = dormant::SEPA_ISOsaapuvatToRsIBAN(xml);
        riveja = rs ? rs->recordCount() : -1;
    };
    const auto perusAjo = [&] { perus(xml, juuri.filePath(QStringLiteral("perus.db"))); };
    oma();
    if (riveja != kTapahtumia) {
        std::printf("MISMATCH: the reader gave %d rows of %d\n", riveja, kTapahtumia);
        return 1;
    }
    bench::printVerdictHeader();
    bench::printVerdict(qPrintable(QStringLiteral("camt.054, %1 credits").arg(kTapahtumia)),
                        bench::alternatingRuns(9, oma, perusAjo), 3);
    bench::printReportedFailures(kehotteet);
    return 0;
}
