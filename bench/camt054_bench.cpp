// The reading of a bank's camt.054 notification of 10,000 booked credits in two notifications,
// side by side with plain code doing the same work: the copy of the file with its indents made line
// breaks, and a stream reader that lays the elements out one a line in the second work file while it
// takes the six values of each transaction and inserts them with one prepared sqlite3 statement in
// one transaction, into a work file kept as the program keeps its own (not waited for on the disk).
// The program's rows are counted and both sides' work files compared before timing. Prints the
// medians of alternating runs against the target of at most 3 times the baseline.
#include "bench.h"
#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "dormant/sepa_camt054.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// A text of a line: escaped so that no value can pass for a tag, and kept on its line.
void lisaaTeksti(QByteArray& rivi, QStringView teksti, bool attribuutti)
{
    for (const QChar c : teksti) {
        switch (c.unicode()) {
        case u'&': rivi += "&amp;"; break;
        case u'<': rivi += "&lt;"; break;
        case u'>': rivi += "&gt;"; break;
        case u'\r':
        case u'\n':
        case u'\t': rivi += ' '; break;
        case u'"':
            if (attribuutti) {
                rivi += "&quot;";
                break;
            }
            [[fallthrough]];
        default:
            if (c.unicode() < 0x80)
                rivi += char(c.unicode());
            else
                rivi += QStringView(&c, 1).toUtf8();
        }
    }
}

// The work files the reading leaves: the file with its indents as line breaks, and its elements one
// a line (a leaf with its text on one line, a container's start and end tags on lines of their own).
struct Tyotiedostot {
    QString sisennykset;
    QString rivit;
};

void kirjoita(const QString& polku, const QByteArray& tavut)
{
    QFile f(polku);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(tavut);
}

void perus(const QString& xmlPolku, const QString& kantaPolku, const Tyotiedostot& tyo)
{
    QFile::remove(kantaPolku);
    QFile f(xmlPolku);
    f.open(QIODevice::ReadOnly);
    kirjoita(tyo.sisennykset, f.readAll().replace("    ", "\r\n"));
    f.seek(0);
    sqlite3* db = nullptr;
    sqlite3_open(kantaPolku.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; CREATE TABLE Saapuneet (IBAN TEXT, "
                 "Kirjauspaiva TEXT, Arvopaiva TEXT, MaksajanNimi TEXT, Viite TEXT, Summa REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* lisays = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Saapuneet VALUES (?1,?2,?3,?4,?5,?6)", -1, &lisays, nullptr);
    QXmlStreamReader xml(&f);
    QByteArray rivit;
    QByteArray avoin;  // the start tag of an element not yet known as a leaf or a container, its text after it
    qsizetype tagi = -1;  // where that start tag ends; -1 when no element is open
    QString arvot[6];
    QString arvo;
    QString edellinen;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (tagi >= 0) rivit.append(avoin.constData(), tagi).append("\r\n");
            const auto nimi = xml.name();
            avoin = '<' + nimi.toUtf8();
            const QXmlStreamAttributes attribuutit = xml.attributes();
            for (const QXmlStreamAttribute& a : attribuutit) {
                avoin += ' ' + a.name().toUtf8() + "=\"";
                lisaaTeksti(avoin, a.value(), true);
                avoin += '"';
            }
            avoin += '>';
            tagi = avoin.size();
            arvo.clear();
            if (nimi == u"BookgDt" || nimi == u"ValDt") edellinen = nimi.toString();
            break;
        }
        case QXmlStreamReader::Characters:
            if (tagi >= 0) {
                lisaaTeksti(avoin, xml.text(), false);
                arvo += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            const auto nimi = xml.name();
            if (tagi >= 0) rivit += avoin;
            rivit += "</" + nimi.toUtf8() + ">\r\n";
            if (tagi >= 0) {
                if (nimi == u"IBAN")
                    arvot[0] = arvo;
                else if (nimi == u"Dt")
                    arvot[edellinen == u"BookgDt" ? 1 : 2] = arvo;
                else if (nimi == u"Nm")
                    arvot[3] = arvo;
                else if (nimi == u"Amt")
                    arvot[5] = arvo;
                else if (nimi == u"Ref") {
                    arvot[4] = arvo;
                    for (int k = 0; k < 5; ++k) bindText(lisays, k + 1, arvot[k]);
                    sqlite3_bind_double(lisays, 6, arvot[5].toDouble());
                    sqlite3_step(lisays);
                    sqlite3_reset(lisays);
                }
            }
            tagi = -1;
            break;
        }
        default: break;
        }
    }
    sqlite3_finalize(lisays);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    kirjoita(tyo.rivit, rivit);
}

QByteArray tavut(const QString& polku)
{
    QFile f(polku);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Both sides' work files, byte for byte; true when they agree.
bool samatTyotiedostot(const Tyotiedostot& tyo)
{
    const std::pair<QString, QString> parit[] = {{tyotiedosto(QStringLiteral("~apu04.tmp5")), tyo.sisennykset},
                                                 {tyotiedosto(QStringLiteral("camt054.tmp")), tyo.rivit}};
    for (const auto& [ohjelman, perus] : parit) {
        const QByteArray a = tavut(ohjelman);
        const QByteArray b = tavut(perus);
        if (a == b && !a.isEmpty()) continue;
        qsizetype kohta = 0;
        while (kohta < a.size() && kohta < b.size() && a[kohta] == b[kohta]) ++kohta;
        std::printf("MISMATCH: %s, byte %lld of %lld / %lld:\n  program ...%s\n  plain   ...%s\n",
                    qPrintable(QFileInfo(ohjelman).fileName()), qlonglong(kohta), qlonglong(a.size()),
                    qlonglong(b.size()), a.mid(std::max<qsizetype>(0, kohta - 80), 160).constData(),
                    b.mid(std::max<qsizetype>(0, kohta - 80), 160).constData());
        return false;
    }
    return true;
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
    const Tyotiedostot tyo{juuri.filePath(QStringLiteral("perus_apu.tmp")),
                           juuri.filePath(QStringLiteral("perus_rivit.tmp"))};
    const auto perusAjo = [&] { perus(xml, juuri.filePath(QStringLiteral("perus.db")), tyo); };
    oma();
    perusAjo();
    if (riveja != kTapahtumia) {
        std::printf("MISMATCH: the reader gave %d rows of %d\n", riveja, kTapahtumia);
        return 1;
    }
    if (!samatTyotiedostot(tyo)) return 1;
    bench::printVerdictHeader();
    bench::printVerdict(qPrintable(QStringLiteral("camt.054, %1 credits").arg(kTapahtumia)),
                        bench::alternatingRuns(9, oma, perusAjo), 3);
    bench::printReportedFailures(kehotteet);
    return 0;
}
