// The seller register of 20,000 sellers (37 fields: Finnish names, towns, accounts, IBANs, memos)
// and the same register in the 34-field layout, timed side by side with plain sqlite3 code doing
// the same work: the next free seller number (the baseline reads the numbers with the same
// leading-number rule in C), the upgrade of the 34-field register (the baseline attaches, creates
// and inserts by column list in one transaction, without the backup copy), and taking the
// register into use without windows. Prints the ratios against the target of at most 1.5 times
// the baseline.
#include "core/globals.h"
#include "einvoice/finvoice.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/scripted_prompts.h"
#include "register/koastuote.h"
#include "register/kotiedosto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int myyjia = 20000;

const char* const etunimet[] = {"Matti", "Liisa", "Jussi", "Äijälä", "Pirkko", "Öhman", "Kaisa", "Väinö"};
const char* const yhtiot[] = {"Oy", "Ab", "Ky", "Tmi", "Oyj"};
const char* const paikat[] = {"00100 HELSINKI", "33100 TAMPERE", "20100 TURKU", "90100 OULU", "40100 JYVÄSKYLÄ",
                              "65100 VAASA", "96100 ROVANIEMI", "15110 LAHTI"};

QVariantList myyja(int i, int kenttia)
{
    QVariantList arvot;
    for (int k = 0; k < kenttia; ++k) {
        const QString nimi = myyjienKentat()[k].name;
        QVariant arvo;
        if (nimi == u"Nimi")
            arvo = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(etunimet[i % 8])).arg(i).arg(QString::fromUtf8(yhtiot[i % 5]));
        else if (nimi == u"Osoite") arvo = QStringLiteral("Teollisuuskatu %1 B %2").arg(i % 97 + 1).arg(i % 13);
        else if (nimi == u"Paikka") arvo = QString::fromUtf8(paikat[i % 8]);
        else if (nimi == u"Numero") arvo = i % 50 == 7 ? QStringLiteral("A%1").arg(i) : QString::number(1001 + i);
        else if (nimi == u"Tili") arvo = QStringLiteral("123456-785");
        else if (nimi == u"IBAN") arvo = i % 3 ? QStringLiteral("FI21 1234 5600 0007 85") : QVariant();
        else if (nimi == u"BIC") arvo = QStringLiteral("NDEAFIHH");
        else if (nimi == u"Pankki") arvo = QStringLiteral("Nordea");
        else if (nimi == u"Y-tunnus") arvo = QStringLiteral("%1-%2").arg(1000000 + i).arg(i % 10);
        else if (nimi == u"Muistio1") arvo = QStringLiteral("Toimitusehdot: vapaasti varastossa.\r\nYhteyshenkilö vaihtuu %1.").arg(i);
        else if (nimi == u"Vapaa1") arvo = QStringLiteral("14 pv netto");
        arvot << arvo;
    }
    return arvot;
}

void luoKortisto(const QString& polku, int kenttia)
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

// The median of five runs, in milliseconds; valmistele runs untimed before each.
double millisekunnit(const std::function<void()>& tyo, const std::function<void()>& valmistele = {})
{
    std::vector<double> ajat;
    for (int kerta = 0; kerta < 5; ++kerta) {
        if (valmistele) valmistele();
        QElapsedTimer kello;
        kello.start();
        tyo();
        ajat.push_back(kello.nsecsElapsed() / 1e6);
    }
    std::sort(ajat.begin(), ajat.end());
    return ajat[2];
}

// ---- the plain baseline ---------------------------------------------------------------------

// The register's text columns name the program's collation; the baseline compares bytes.
int tavuittain(void*, int n1, const void* a, int n2, const void* b)
{
    const int ero = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
    return ero ? ero : n1 - n2;
}

sqlite3* avaa(const QString& polku)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(polku).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_create_collation(db, "FINNISH", SQLITE_UTF8, nullptr, tavuittain);
    return db;
}

void suorita(sqlite3* db, const char* lause)
{
    char* virhe = nullptr;
    if (sqlite3_exec(db, lause, nullptr, nullptr, &virhe) != SQLITE_OK) {
        std::fprintf(stderr, "baseline: %s\n", virhe);
        sqlite3_free(virhe);
    }
}

// The number the text begins with, blanks passed over, "." the decimal point; 0 for none.
double alkuluku(const unsigned char* teksti)
{
    char luku[64];
    int n = 0;
    bool piste = false;
    for (const unsigned char* c = teksti; *c && n < 62; ++c) {
        if (*c == ' ') continue;
        if (*c >= '0' && *c <= '9') luku[n++] = static_cast<char>(*c);
        else if (*c == '.' && !piste) { piste = true; luku[n++] = '.'; }
        else if ((*c == '-' || *c == '+') && n == 0) luku[n++] = static_cast<char>(*c);
        else break;
    }
    luku[n] = 0;
    return n ? std::strtod(luku, nullptr) : 0;
}

QString perusVapaaNumero(const QString& polku)
{
    sqlite3* db = avaa(polku);
    sqlite3_stmt* lause = nullptr;
    sqlite3_prepare_v2(db, "SELECT Numero FROM \"Myyjät\" WHERE Numero <> ''", -1, &lause, nullptr);
    bool loytyi = false;
    double suurin = 0;
    while (sqlite3_step(lause) == SQLITE_ROW) {
        const double luku = alkuluku(sqlite3_column_text(lause, 0));
        suurin = loytyi ? std::max(suurin, luku) : luku;
        loytyi = true;
    }
    sqlite3_finalize(lause);
    sqlite3_close(db);
    return loytyi ? QString::number(suurin + 1, 'g', 15) : QStringLiteral("1001");
}

void perusPaivitys(const QString& vanha, const QString& uusi)
{
    QFile::remove(uusi);
    sqlite3* db = avaa(uusi);
    sqlite3_stmt* liita = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS vanha", -1, &liita, nullptr);
    const QByteArray polku = QFile::encodeName(vanha);
    sqlite3_bind_text(liita, 1, polku.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(liita);
    sqlite3_finalize(liita);
    QStringList sarakkeet, vanhat;
    for (int k = 0; k < 37; ++k) {
        const jet::FieldDef& kentta = myyjienKentat()[k];
        sarakkeet << QStringLiteral("\"%1\" %2").arg(kentta.name, kentta.type == jet::DaoType::Memo ? "TEXT" : "TEXT(255)");
        if (k < 34) vanhat << QStringLiteral("\"%1\"").arg(kentta.name);
    }
    suorita(db, "BEGIN");
    suorita(db, QStringLiteral("CREATE TABLE \"Myyjät\" (%1)").arg(sarakkeet.join(',')).toUtf8().constData());
    suorita(db, QStringLiteral("INSERT INTO \"Myyjät\" (%1) SELECT %1 FROM vanha.\"Myyjät\"").arg(vanhat.join(',')).toUtf8().constData());
    suorita(db, "CREATE TABLE zzRajattu AS SELECT * FROM vanha.zzRajattu");
    suorita(db, "COMMIT");
    sqlite3_close(db);
    QFile::remove(vanha);
    QFile::rename(uusi, vanha);
}

void perusKayttoon(const QString& polku)
{
    sqlite3* db = avaa(polku);
    sqlite3_stmt* avaimet = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"Myyjät\"", -1, &avaimet, nullptr);
    std::vector<sqlite3_int64> rivit;
    while (sqlite3_step(avaimet) == SQLITE_ROW) rivit.push_back(sqlite3_column_int64(avaimet, 0));
    sqlite3_finalize(avaimet);
    suorita(db, "BEGIN");
    suorita(db, "DROP TABLE IF EXISTS zzRajattu");
    suorita(db, "CREATE TABLE zzRajattu AS SELECT * FROM \"Myyjät\"");
    suorita(db, "DELETE FROM zzRajattu");
    suorita(db, "COMMIT");
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    QTemporaryDir juuri;
    const QString kansio = juuri.filePath(QStringLiteral("firma"));
    QDir().mkpath(kansio);
    gYrityksenHakemisto = kansio + u'/';
    gTyovaihe = QStringLiteral("mk");
    AsetaSanat();
    const QString rekisteri = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    const QString vanhaMalli = juuri.filePath(QStringLiteral("vanha34.qmk"));
    std::printf("generating %d sellers in both layouts...\n", myyjia);
    luoKortisto(rekisteri, 37);
    luoKortisto(vanhaMalli, 34);

    struct Tulos {
        const char* nimi;
        double oma;
        double perus;
    };
    std::vector<Tulos> tulokset;

    QString oma, perus;
    tulokset.push_back({"VapaaMyyjanumero",
                        millisekunnit([&] { oma = VapaaMyyjanumero(rekisteri, QStringLiteral("Myyjät"), QStringLiteral("Numero")); }),
                        millisekunnit([&] { perus = perusVapaaNumero(rekisteri); })});
    if (oma != perus) std::printf("  next numbers differ: %s and %s\n", qPrintable(oma), qPrintable(perus));

    const QString paivitettava = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    const QString talteen = juuri.filePath(QStringLiteral("nykyinen.qmk"));
    QFile::rename(rekisteri, talteen);
    const auto vanhaPaikalleen = [&] {
        for (const QString& nimi : QDir(kansio).entryList(QDir::Files)) QFile::remove(kansio + u'/' + nimi);
        QFile::copy(vanhaMalli, paivitettava);
    };
    tulokset.push_back({"upgrade of the 34-field register", millisekunnit([] { LisaaKentatMyyjakortistoon(); }, vanhaPaikalleen),
                        millisekunnit([&] { perusPaivitys(paivitettava, gYrityksenHakemisto + QStringLiteral("uusi.tmp")); },
                                      vanhaPaikalleen)});
    if (jet::Database::open(paivitettava).fields(QStringLiteral("Myyjät")).size() != 37) std::printf("  the upgrade failed\n");
    vanhaPaikalleen();
    QFile::remove(paivitettava);
    QFile::rename(talteen, rekisteri);

    gKortistoKanta = rekisteri;
    gKortistoTaulu = QStringLiteral("Myyjät");
    tulokset.push_back({"OtaKortistoKayttoon", millisekunnit([] { OtaKortistoKayttoon(false); }, [] { gKortistoRs.reset(); }),
                        millisekunnit([&] { perusKayttoon(rekisteri); })});
    gKortistoRs.reset();

    std::printf("%-34s %12s %12s %8s\n", "", "program ms", "plain ms", "ratio");
    bool tavoite = true;
    for (const Tulos& t : tulokset) {
        const double suhde = t.oma / t.perus;
        tavoite = tavoite && suhde <= 1.5;
        std::printf("%-34s %12.1f %12.1f %7.2fx%s\n", t.nimi, t.oma, t.perus, suhde, suhde <= 1.5 ? "" : "  (target 1.5x)");
    }
    if (!kehotteet.messages.isEmpty() || !kehotteet.problems.isEmpty()) std::printf("the run asked or reported something\n");
    std::printf("target at most 1.5x the plain baseline: %s\n", tavoite ? "met" : "NOT met");
    return 0;
}
