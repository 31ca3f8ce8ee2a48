// The seller register of 20,000 sellers unless other counts are given as arguments (37 fields: Finnish names, towns, accounts, IBANs, memos)
// and the same register in the 34-field layout, timed side by side with plain sqlite3 code doing
// the same work: the next free seller number (the baseline reads the numbers with the same
// leading-number rule in C), the upgrade of the 34-field register (the baseline attaches, creates
// and inserts by column list in one transaction, without the backup copy), and taking the
// register into use without windows. Prints, for each register size, the medians of alternating runs against the
// target of at most 1.5 times the baseline.
#include "bench.h"
#include "core/globals.h"
#include "einvoice/finvoice.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/scripted_prompts.h"
#include "register/koastuote.h"
#include "register/kotiedosto.h"
#include "register_data.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace kortistodata;

// Scans all nonempty numbers and answers the greatest leading number plus one. In the generated
// register, seller 19,999 has the number 21000, so 20,000 sellers give "21001"; numbers such as
// "A7" count as 0 and cannot win.
QString perusVapaaNumero(const QString& polku)
{
    sqlite3* db = avaa(polku);
    sqlite3_stmt* lause = nullptr;
    // The comparison with '' also drops Null numbers, so alkuluku, which reads its text without a
    // null check, gets a string for each row.
    sqlite3_prepare_v2(db, "SELECT Numero FROM \"Myyjät\" WHERE Numero <> ''", -1, &lause, nullptr);
    bool loytyi = false;
    double suurin = 0;
    while (sqlite3_step(lause) == SQLITE_ROW) {
        const double luku = alkuluku(sqlite3_column_text(lause, 0));
        // The first row sets the maximum instead of being compared with the initial 0, so a
        // register holding only "-5" would give -4 and not 1.
        suurin = loytyi ? std::max(suurin, luku) : luku;
        loytyi = true;
    }
    sqlite3_finalize(lause);
    sqlite3_close(db);
    return loytyi ? QString::number(suurin + 1, 'g', 15) : QStringLiteral("1001");
}

// Builds the 37-field table in a new file, copies the old 34 columns by name and leaves the three
// added ones Null, then puts the new file in the old one's place.
void perusPaivitys(const QString& vanha, const QString& uusi)
{
    // A file left by an interrupted run would already hold the table and make CREATE TABLE fail.
    QFile::remove(uusi);
    sqlite3* db = avaa(uusi);
    liita(db, vanha, "vanha");
    QStringList sarakkeet, vanhat;
    for (int k = 0; k < 37; ++k) {
        const jet::FieldDef& kentta = myyjienKentat()[k];
        sarakkeet
            << QStringLiteral("\"%1\" %2").arg(kentta.name, kentta.type == jet::DaoType::Memo ? "TEXT" : "TEXT(255)");
        // The older layout is the first 34 fields of the same list, as luoKortisto cuts it.
        if (k < 34) vanhat << QStringLiteral("\"%1\"").arg(kentta.name);
    }
    suorita(db, "BEGIN");
    suorita(db, QStringLiteral("CREATE TABLE \"Myyjät\" (%1)").arg(sarakkeet.join(',')).toUtf8().constData());
    // Both %1 places take the same column list, so each value lands under its own name whatever
    // the column order.
    suorita(db,
            QStringLiteral("INSERT INTO \"Myyjät\" (%1) SELECT %1 FROM vanha.\"Myyjät\"")
                .arg(vanhat.join(','))
                .toUtf8()
                .constData());
    suorita(db, "CREATE TABLE zzRajattu AS SELECT * FROM vanha.zzRajattu");
    suorita(db, "COMMIT");
    sqlite3_close(db);
    // QFile::rename does not overwrite, so the old register has to go first, and only after the
    // connection that had it attached is closed.
    QFile::remove(vanha);
    QFile::rename(uusi, vanha);
}

// Reads every row's key into memory and then makes zzRajattu anew as an empty table with the
// register's columns.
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
    // The rows are copied in and then deleted, so copying them belongs to the measured work.
    suorita(db, "DELETE FROM zzRajattu");
    suorita(db, "COMMIT");
    sqlite3_close(db);
}

void mittaa(ui::ScriptedPrompts& kehotteet)
{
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

    std::vector<Tulos> tulokset;

    QString oma, perus;
    tulokset.push_back(vertaa("VapaaMyyjanumero", {[&] {
                                  oma = VapaaMyyjanumero(rekisteri, QStringLiteral("Myyjät"), QStringLiteral("Numero"));
                              }},
                              {[&] { perus = perusVapaaNumero(rekisteri); }}));
    // Both strings hold the result of their side's last run.
    if (oma != perus) std::printf("  next numbers differ: %s and %s\n", qPrintable(oma), qPrintable(perus));

    // This is the same path as rekisteri: the current register is set aside below while the
    // 34-field one stands in its place.
    const QString paivitettava = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    const QString talteen = juuri.filePath(QStringLiteral("nykyinen.qmk"));
    QFile::rename(rekisteri, talteen);
    // Serves both sides as preparation, since an upgraded register has nothing left to upgrade.
    // The folder is emptied first because QFile::copy does not overwrite.
    const auto vanhaPaikalleen = [&] {
        for (const QString& nimi : QDir(kansio).entryList(QDir::Files)) QFile::remove(kansio + u'/' + nimi);
        QFile::copy(vanhaMalli, paivitettava);
    };
    tulokset.push_back(vertaa(
        "upgrade of the 34-field register", {[] { LisaaKentatMyyjakortistoon(); }, vanhaPaikalleen},
        {[&] { perusPaivitys(paivitettava, gYrityksenHakemisto + QStringLiteral("uusi.tmp")); }, vanhaPaikalleen}));
    if (const qsizetype kenttia = jet::Database::open(paivitettava).fields(QStringLiteral("Myyjät")).size();
        kenttia != 37)
        std::printf("MISMATCH: the upgrade left %lld fields of 37\n", qlonglong(kenttia));
    // Clears the folder of what the upgrades left; the copy it puts there is then removed so that
    // the rename can bring the current register back.
    vanhaPaikalleen();
    QFile::remove(paivitettava);
    QFile::rename(talteen, rekisteri);

    gKortistoKanta = rekisteri;
    gKortistoTaulu = QStringLiteral("Myyjät");
    // The preparation drops the recordset of the run before, so that each run opens its own.
    tulokset.push_back(vertaa("OtaKortistoKayttoon", {[] { OtaKortistoKayttoon(false); }, [] { gKortistoRs.reset(); }},
                              {[&] { perusKayttoon(rekisteri); }}));
    gKortistoRs.reset();

    tulostaSuhteet(tulokset);
    if (!kehotteet.messages.isEmpty() || !kehotteet.problems.isEmpty())
        std::printf("the run asked or reported something\n");
    // The prompts outlive this call, and without clearing, one register size's messages would be
    // reported again for the next.
    kehotteet.messages.clear();
    kehotteet.problems.clear();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    for (const int koko : bench::sizesFromArguments(argc, argv, {20000})) {
        // Set before mittaa, because luoKortisto reads the seller count from this global.
        myyjia = koko;
        mittaa(kehotteet);
    }
    return 0;
}
