// The payment table and the SEPA credit transfer file built from marked invoices (1,000 and
// 10,000 unless other counts are given as arguments) (two payment dates, every remittance type, domestic and foreign payees), side by side
// with a plain baseline doing the same work: raw sqlite3 inserting the same rows in one
// transaction and QXmlStreamWriter writing the same document. The LM02 file from the same
// invoices, from its payment table to the closed file, beside the same inserts and a plain loop
// writing 300-character lines with QFile. Before timing, the files are checked to hold the
// baseline's payments and total. Prints the ratios against the target of at most 3 times the
// baseline.
#include "bench.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "payments/maksulista.h"
#include "payments/sepa.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/datetime.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString rekisteri = QStringLiteral("myyja.qmk");

struct Lasku {
    QString myyja, numero, laskunumero, viite, iban, bic, tyyppi, viesti, osoite1, osoite2, maakoodi;
    QDate laskunPvm, erapaiva;
    double summa;
};

// Every remittance type and both kinds of payee, on two due dates.
std::vector<Lasku> laskut(int maara)
{
    const QString tyypit[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                              QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1")};
    std::vector<Lasku> tulos;
    for (int i = 0; i < maara; ++i) {
        const bool ulkomaa = i % 7 == 6;
        tulos.push_back({QStringLiteral("Myyjä & Poika %1 Oy").arg(i), QString::number(i % 50),
                         QString::number(10000 + i), i % 2 ? QStringLiteral("RF18539007547034") : QStringLiteral("13"),
                         ulkomaa ? QStringLiteral("DE89370400440532013000") : QStringLiteral("FI2112345600000785"),
                         ulkomaa ? QStringLiteral("COBADEFFXXX") : QString(), tyypit[i % 7],
                         QStringLiteral("Lasku %1, kiitos tilauksesta ja hyvää päivänjatkoa").arg(i),
                         ulkomaa ? QStringLiteral("Hauptstraße %1").arg(i) : QString(),
                         ulkomaa ? QStringLiteral("Köln") : QString(), ulkomaa ? QStringLiteral("DE") : QString(),
                         QDate(2024, 5, 2), QDate(2024, 6, i % 2 ? 10 : 20), 100.0 + i % 977});
    }
    return tulos;
}

void luoYritys(const QString& kansio, const std::vector<Lasku>& rivit)
{
    gYrityksenHakemisto = kansio + u'/';
    QFile perus(gYrityksenHakemisto + QStringLiteral("perus.oma"));
    perus.open(QIODevice::WriteOnly);
    perus.write("txtLYtunnus = 1234567-8\r\ntxtKpTili(0) = 1910\r\ntxtTilinumero(0) = 123456-785\r\n");
    perus.close();
    gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("bench.kvo");
    LuoTietokanta(gOstoreskontraKanta);
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    jet::Transaction tapahtuma(kanta);
    for (const Lasku& l : rivit) {
        kanta.execute(
            QStringLiteral("INSERT INTO Ostolaskut (Tila, [Myyjän nimi], [Myyjän nro], Laskunnumero, Viitenumero, "
                           "[Laskun pvm], Summa, Eräpäivä, Avoinna, Maksuehdotus, [Viestin tyyppi], Viesti, IBAN, BIC, "
                           "Osoite1, Osoite2, Maakoodi, [Myyjän tili]) "
                           "VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, 'x', ?, ?, ?, ?, ?, ?, ?, '123456-785')"),
            {l.myyja, l.numero, l.laskunumero, l.viite, l.laskunPvm, l.summa, l.erapaiva, l.summa, l.tyyppi, l.viesti,
             l.iban, l.bic, l.osoite1, l.osoite2, l.maakoodi});
    }
    tapahtuma.commit();
    jet::Database myyjat = jet::Database::create(gYrityksenHakemisto + rekisteri);
    myyjat.execute(QStringLiteral("CREATE TABLE Myyjät (Numero TEXT(255), Asno TEXT(255))"));
    for (int i = 0; i < 50; ++i)
        myyjat.execute(QStringLiteral("INSERT INTO Myyjät VALUES (?, ?)"),
                       {QString::number(i), QStringLiteral("AS%1").arg(i)});
}

// The program's way: the payment table from the open items, then the file.
void ohjelma(const QString& tiedosto)
{
    gMaksupaivaTapa = QStringLiteral("eräpäivä");
    gSepaUTF8 = QStringLiteral("ok");
    jet::Database kirjanpito = jet::Database::open(gOstoreskontraKanta);
    gAvoimetRs = ostolaskut::avaaAvoimet(kirjanpito);
    TeeSEPAmaksulistaTaulu(QStringLiteral("31.5.2024"));
    const auto rs = jet::Database::open(maksulistanTiedosto(Maksulistalaji::Sepa))
                        .openRecordset(QStringLiteral("SELECT * FROM Maksulista ORDER BY Maksupäivä"));
    SepaTiedosto ulos(tiedosto);
    SEPA_Tilisiirto_Aloita(ulos, rs->recordCount(), QStringLiteral("Maksaja Oy"), QStringLiteral("12345678"),
                           QStringLiteral("false"));
    QVariant paiva;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (rs->value(QStringLiteral("Maksupäivä")) != paiva) {
            if (paiva.isValid()) SEPA_Tilisiirto_LopetaEra(ulos);
            paiva = rs->value(QStringLiteral("Maksupäivä"));
            SEPA_Tilisiirto_KotimaanMaksuAloitaEra(ulos, vb::dateText(paiva.toDateTime()), QStringLiteral("Maksaja Oy"),
                                                   QStringLiteral("012345678"), QStringLiteral("FI2112345600000785"),
                                                   QStringLiteral("NDEAFIHH"));
        }
        SEPA_Tilisiirto_Maksu(ulos, *rs, gYrityksenHakemisto + rekisteri);
    }
    SEPA_Tilisiirto_LopetaEra(ulos);
    SEPA_Tilisiirto_Lopeta(ulos);
    ulos.sulje();
}

void elementti(QXmlStreamWriter& xml, const char* nimi, const QString& arvo)
{
    xml.writeTextElement(QString::fromUtf8(nimi), arvo);
}

// The LM02 way: the payment table from the open items, then the file.
void lm02(const QString& tiedosto)
{
    gMaksupaivaTapa = QStringLiteral("eräpäivä");
    gMaksutili = QStringLiteral("1910");
    jet::Database kirjanpito = jet::Database::open(gOstoreskontraKanta);
    gAvoimetRs = ostolaskut::avaaAvoimet(kirjanpito);
    KirjoitaLmpTiedosto(QStringLiteral("31.5.2024"), tiedosto, false,
                        {QStringLiteral("12345678"), QStringLiteral("Osasto"), QStringLiteral("012345678")});
}

// The same rows into a table of the payment table's columns in one transaction.
void perustasonTaulu(const QString& kansio, const std::vector<Lasku>& rivit)
{
    sqlite3* db = nullptr;
    sqlite3_open(QDir(kansio).filePath(QStringLiteral("perus.db")).toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "DROP TABLE IF EXISTS Maksulista; CREATE TABLE Maksulista (Myyja TEXT, Osoite1 TEXT, Osoite2 TEXT, "
                 "Maakoodi TEXT, Nro TEXT, Laskunnumero TEXT, Pvm REAL, Tavara TEXT, Viite TEXT, Tili TEXT, IBAN TEXT, "
                 "BIC TEXT, Kassapaiva REAL, Kassasumma REAL, Summa REAL, Erapaiva REAL, Avoinna REAL, Maksetaan REAL, "
                 "Alennus REAL, Ylikorko REAL, Avoimeksi REAL, Maksupaiva REAL, Tyyppi TEXT, Viesti TEXT, E2E TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* lisays = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Maksulista VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                       &lisays, nullptr);
    for (const Lasku& l : rivit) {
        const QString tekstit[] = {l.myyja, l.osoite1, l.osoite2, l.maakoodi, l.numero, l.laskunumero};
        int i = 1;
        for (const QString& t : tekstit) sqlite3_bind_text(lisays, i++, t.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(lisays, i++, vb::toDateSerial(l.laskunPvm));
        sqlite3_bind_null(lisays, i++);
        sqlite3_bind_text(lisays, i++, l.viite.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(lisays, i++);
        sqlite3_bind_text(lisays, i++, l.iban.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lisays, i++, l.bic.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(lisays, i++);
        sqlite3_bind_null(lisays, i++);
        for (int k = 0; k < 2; ++k) sqlite3_bind_double(lisays, i++, l.summa);
        sqlite3_bind_double(lisays, i++, vb::toDateSerial(l.erapaiva));
        for (int k = 0; k < 2; ++k) sqlite3_bind_double(lisays, i++, l.summa);
        for (int k = 0; k < 3; ++k) sqlite3_bind_double(lisays, i++, 0);
        sqlite3_bind_double(lisays, i++, vb::toDateSerial(l.erapaiva));
        sqlite3_bind_text(lisays, i++, l.tyyppi.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lisays, i++, l.viesti.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(lisays, i++);
        sqlite3_step(lisays);
        sqlite3_reset(lisays);
    }
    sqlite3_finalize(lisays);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The plain way: the rows into the table, the same document through QXmlStreamWriter.
void perustaso(const QString& kansio, const std::vector<Lasku>& rivit, const QString& tiedosto)
{
    perustasonTaulu(kansio, rivit);
    QFile ulos(tiedosto);
    ulos.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&ulos);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Document"));
    xml.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.02"));
    xml.writeStartElement(QStringLiteral("pain.001.001.02"));
    xml.writeStartElement(QStringLiteral("GrpHdr"));
    elementti(xml, "MsgId", QStringLiteral("1-12345678-20240531102030-1"));
    elementti(xml, "NbOfTxs", QString::number(rivit.size()));
    xml.writeEndElement();
    int tunniste = 0;
    for (const QDate& paiva : {QDate(2024, 6, 10), QDate(2024, 6, 20)}) {
        xml.writeStartElement(QStringLiteral("PmtInf"));
        elementti(xml, "PmtInfId", QStringLiteral("1-12345678-20240531-%1").arg(++tunniste));
        elementti(xml, "ReqdExctnDt", paiva.toString(Qt::ISODate));
        for (const Lasku& l : rivit) {
            if (l.erapaiva != paiva) continue;
            xml.writeStartElement(QStringLiteral("CdtTrfTxInf"));
            elementti(xml, "EndToEndId", QStringLiteral("1-12345678-20240531-%1").arg(++tunniste));
            xml.writeStartElement(QStringLiteral("InstdAmt"));
            xml.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
            xml.writeCharacters(QString::number(l.summa, 'f', 2));
            xml.writeEndElement();
            elementti(xml, "Nm", l.myyja);
            if (!l.osoite1.isEmpty()) elementti(xml, "StrtNm", l.osoite1);
            elementti(xml, "IBAN", l.iban);
            elementti(xml, "Ustrd", l.viesti);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
}

// The plain way of LM02: the rows into the table, then by payment date a batch line, a
// 300-character line for each payment and a total line through QFile.
void perustasoLm02(const QString& kansio, const std::vector<Lasku>& rivit, const QString& tiedosto)
{
    perustasonTaulu(kansio, rivit);
    QFile ulos(tiedosto);
    ulos.open(QIODevice::WriteOnly);
    const auto rivi = [&](const QString& teksti) {
        ulos.write(teksti.leftJustified(300, u' ', true).toLatin1() + "\r\n");
    };
    for (const QDate& paiva : {QDate(2024, 6, 10), QDate(2024, 6, 20)}) {
        rivi(QStringLiteral("LM020012345600000785012345678") + paiva.toString(QStringLiteral("yyMMdd")));
        qint64 sentit = 0;
        for (const Lasku& l : rivit) {
            if (l.erapaiva != paiva) continue;
            const qint64 summa = qRound64(l.summa * 100);
            sentit += summa;
            rivi(QStringLiteral("LM021012345600000785") + l.myyja.leftJustified(30, u' ', true) + QString(40, u' ')
                 + QStringLiteral("12345600000785 89") + l.tyyppi + l.viesti.leftJustified(70, u' ', true)
                 + QString(8, u' ') + QStringLiteral("%1").arg(summa, 12, 10, QLatin1Char('0')) + u'0');
        }
        rivi(QStringLiteral("LM029012345600000785012345678240531")
             + QStringLiteral("%1").arg(sentit, 13, 10, QLatin1Char('0')));
    }
}

// The payments of a SEPA file: their number and their total in cents.
std::pair<int, qint64> sepaMaksut(const QString& tiedosto)
{
    QFile sisalto(tiedosto);
    sisalto.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&sisalto);
    int maara = 0;
    qint64 sentit = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"InstdAmt") continue;
        ++maara;
        sentit += qRound64(xml.readElementText().toDouble() * 100);
    }
    return {maara, sentit};
}

// The payment records of an LM02 file.
int lm02Maksut(const QString& tiedosto)
{
    QFile sisalto(tiedosto);
    sisalto.open(QIODevice::ReadOnly);
    int maara = 0;
    while (!sisalto.atEnd())
        if (sisalto.readLine().startsWith("LM0210")) ++maara;
    return maara;
}

// What the program's files must hold before they are timed: every payment, and in the SEPA file
// their total.
bool tiedostotOikein(const QString& kansio, const std::vector<Lasku>& rivit)
{
    qint64 sentit = 0;
    for (const Lasku& l : rivit) sentit += qRound64(l.summa * 100);
    ohjelma(QDir(kansio).filePath(QStringLiteral("maksut.xml")));
    lm02(QDir(kansio).filePath(QStringLiteral("maksut.lmp")));
    const auto sepa = sepaMaksut(QDir(kansio).filePath(QStringLiteral("maksut.xml")));
    const int lm = lm02Maksut(QDir(kansio).filePath(QStringLiteral("maksut.lmp")));
    if (sepa == std::make_pair(int(rivit.size()), sentit) && lm == int(rivit.size())) return true;
    std::printf("the files differ from the rows: SEPA %d payments, %lld cents (rows %d, %lld); LM02 %d payments\n",
                sepa.first, static_cast<long long>(sepa.second), int(rivit.size()), static_cast<long long>(sentit), lm);
    return false;
}

// The quickest of a few runs after a first one, so that a busy machine and the first run's
// creation of the counter files do not decide the figure.
double millisekunnit(const std::function<void()>& tyo)
{
    tyo();
    return bench::quickestMilliseconds(5, tyo);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    vb::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(10, 20, 30)); });
    const std::vector<int> koot = bench::sizesFromArguments(argc, argv, {1000, 10000});
    bench::printRatioHeader();
    bool tavoite = true;
    for (const int maara : koot) {
        QTemporaryDir kansio;
        const std::vector<Lasku> rivit = laskut(maara);
        luoYritys(kansio.path(), rivit);
        if (!tiedostotOikein(kansio.path(), rivit)) return 1;
        const auto vertaa = [&](const char* laji, const std::function<void()>& oma,
                                const std::function<void()>& perus) {
            const double ohjelmanAika = millisekunnit(oma);
            const double perusAika = millisekunnit(perus);
            tavoite = bench::printRatioLine(qPrintable(QStringLiteral("%1, %2 rows").arg(laji).arg(maara)),
                                            ohjelmanAika, perusAika, 3)
                && tavoite;
            if (!kehotteet.messages.isEmpty() || !kehotteet.problems.isEmpty())
                std::printf("  the run asked or reported something\n");
        };
        vertaa(
            "SEPA", [&] { ohjelma(kansio.filePath(QStringLiteral("maksut.xml"))); },
            [&] { perustaso(kansio.path(), rivit, kansio.filePath(QStringLiteral("perus.xml"))); });
        vertaa(
            "LM02", [&] { lm02(kansio.filePath(QStringLiteral("maksut.lmp"))); },
            [&] { perustasoLm02(kansio.path(), rivit, kansio.filePath(QStringLiteral("perus.lmp"))); });
        gAvoimetRs.reset();
    }
    std::printf("target at most 3x the plain baseline: %s\n", tavoite ? "met" : "NOT met");
    return 0;
}
