#pragma once
// The seller registers the register benchmarks measure: 20,000 sellers with Finnish names,
// towns, accounts, IBANs and memos, in the current or an older layout; the timing of a line, in
// alternating runs against its baseline; and the plain sqlite3 connection of the baselines.
#include "bench.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "register/koastuote.h"

#include <sqlite3.h>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace kortistodata {

// The sellers of the registers luoKortisto makes: 20,000 unless a benchmark is given other counts.
inline int myyjia = 20000;

const char* const etunimet[] = {"Matti", "Liisa", "Jussi", "Äijälä", "Pirkko", "Öhman", "Kaisa", "Väinö"};
const char* const yhtiot[] = {"Oy", "Ab", "Ky", "Tmi", "Oyj"};
const char* const paikat[] = {"00100 HELSINKI",  "33100 TAMPERE", "20100 TURKU",     "90100 OULU",
                              "40100 JYVÄSKYLÄ", "65100 VAASA",   "96100 ROVANIEMI", "15110 LAHTI"};

inline QVariantList myyja(int i, int kenttia)
{
    QVariantList arvot;
    for (int k = 0; k < kenttia; ++k) {
        const QString nimi = myyjienKentat()[k].name;
        QVariant arvo;
        if (nimi == u"Nimi")
            arvo = QStringLiteral("%1 %2 %3")
                       .arg(QString::fromUtf8(etunimet[i % 8]))
                       .arg(i)
                       .arg(QString::fromUtf8(yhtiot[i % 5]));
        else if (nimi == u"Osoite")
            arvo = QStringLiteral("Teollisuuskatu %1 B %2").arg(i % 97 + 1).arg(i % 13);
        else if (nimi == u"Paikka")
            arvo = QString::fromUtf8(paikat[i % 8]);
        else if (nimi == u"Numero")
            arvo = i % 50 == 7 ? QStringLiteral("A%1").arg(i) : QString::number(1001 + i);
        else if (nimi == u"Tili")
            arvo = QStringLiteral("123456-785");
        else if (nimi == u"IBAN")
            arvo = i % 3 ? QStringLiteral("FI21 1234 5600 0007 85") : QVariant();
        else if (nimi == u"BIC")
            arvo = QStringLiteral("NDEAFIHH");
        else if (nimi == u"Pankki")
            arvo = QStringLiteral("Nordea");
        else if (nimi == u"Y-tunnus")
            arvo = QStringLiteral("%1-%2").arg(1000000 + i).arg(i % 10);
        else if (nimi == u"Muistio1")
            arvo = QStringLiteral("Toimitusehdot: vapaasti varastossa.\r\nYhteyshenkilö vaihtuu %1.").arg(i);
        else if (nimi == u"Vapaa1")
            arvo = QStringLiteral("14 pv netto");
        arvot << arvo;
    }
    return arvot;
}

inline void luoKortisto(const QString& polku, int kenttia)
{
    jet::Database kanta = jet::Database::create(polku);
    kanta.createTable(QStringLiteral("Myyjät"), myyjienKentat().mid(0, kenttia));
    kanta.createTable(QStringLiteral("zzRajattu"), myyjienKentat().mid(0, kenttia));
    jet::Transaction tapahtuma(kanta);
    const auto rs = kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Table);
    for (int i = 0; i < myyjia; ++i) {
        rs->addNew();
        const QVariantList arvot = myyja(i, kenttia);
        for (int k = 0; k < kenttia; ++k)
            if (!arvot[k].isNull()) rs->setValue(k, arvot[k]);
        rs->update();
    }
    tapahtuma.commit();
}

// The medians of a line held to a time of its own; valmistele runs untimed before each run.
inline bench::RunCost millisekunnit(const std::function<void()>& tyo, const std::function<void()>& valmistele = {})
{
    return bench::medianRun(7, {tyo, valmistele});
}

// The register's text columns name the program's collation; the baseline compares bytes.
inline int tavuittain(void*, int n1, const void* a, int n2, const void* b)
{
    const int ero = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
    return ero ? ero : n1 - n2;
}

inline sqlite3* avaa(const QString& polku)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(polku).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_create_collation(db, "FINNISH", SQLITE_UTF8, nullptr, tavuittain);
    return db;
}

// Attaches the database file at polku to db under the name nimi.
inline void liita(sqlite3* db, const QString& polku, const char* nimi)
{
    const QByteArray lause = QByteArray("ATTACH DATABASE ?1 AS ") + nimi;
    sqlite3_stmt* liitos = nullptr;
    sqlite3_prepare_v2(db, lause.constData(), -1, &liitos, nullptr);
    const QByteArray tiedosto = QFile::encodeName(polku);
    sqlite3_bind_text(liitos, 1, tiedosto.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(liitos);
    sqlite3_finalize(liitos);
}

inline void suorita(sqlite3* db, const char* lause)
{
    char* virhe = nullptr;
    if (sqlite3_exec(db, lause, nullptr, nullptr, &virhe) != SQLITE_OK) {
        std::fprintf(stderr, "baseline: %s\n", virhe);
        sqlite3_free(virhe);
    }
}

// The number the text begins with, blanks passed over, "." the decimal point; 0 for none.
inline double alkuluku(const unsigned char* teksti)
{
    char luku[64];
    int n = 0;
    bool piste = false;
    for (const unsigned char* c = teksti; *c && n < 62; ++c) {
        if (*c == ' ') continue;
        if (*c >= '0' && *c <= '9')
            luku[n++] = static_cast<char>(*c);
        else if (*c == '.' && !piste) {
            piste = true;
            luku[n++] = '.';
        } else if ((*c == '-' || *c == '+') && n == 0)
            luku[n++] = static_cast<char>(*c);
        else
            break;
    }
    luku[n] = 0;
    return n ? std::strtod(luku, nullptr) : 0;
}

struct Tulos {
    const char* nimi;
    bench::Verdict tulos;
};

// The program's work against the baseline's in alternating runs.
inline Tulos vertaa(const char* nimi, const bench::Side& oma, const bench::Side& perus)
{
    return {nimi, bench::alternatingRuns(9, oma, perus)};
}

// Prints each line with its ratios to the baseline against the target of at most 1.5.
inline void tulostaSuhteet(const std::vector<Tulos>& tulokset)
{
    bench::printVerdictHeader();
    for (const Tulos& t : tulokset) bench::printVerdict(t.nimi, t.tulos, 1.5);
}

}  // namespace kortistodata
