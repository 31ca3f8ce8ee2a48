// The register search on the 20,000-seller register and a 100,000-invoice ledger (other invoice
// counts may be given as arguments) against plain sqlite3 code doing the same
// work: the result of "LIKE" on a text field, "Etsi seuraava" from the first row to a match
// near the end, and choosing a result row (the all-fields locate). Also the result window's
// first screen. Prints the medians of alternating runs against the target of at most 1.5 times the
// baseline. The two single operations take a fraction of a millisecond each, so they are timed a
// batch of 100 at a time.
#include "bench.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/ui/scripted_prompts.h"
#include "register/frmhaku.h"
#include "register/frmkohakutulos.h"
#include "register/korajaus.h"
#include "register_data.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

using namespace kortistodata;

namespace {

// The row ids a plain statement chooses, read as a recordset reads its keys.
int perusRivit(sqlite3* db, const char* sql)
{
    sqlite3_stmt* lause = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &lause, nullptr);
    std::vector<sqlite3_int64> rivit;
    while (sqlite3_step(lause) == SQLITE_ROW) rivit.push_back(sqlite3_column_int64(lause, 0));
    sqlite3_finalize(lause);
    return static_cast<int>(rivit.size());
}

sqlite3_int64 perusSeuraava(sqlite3* db, const char* numero)
{
    sqlite3_stmt* lause = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"Myyjät\" WHERE rowid > 1 AND Numero = ?1 ORDER BY rowid LIMIT 1", -1,
                       &lause, nullptr);
    sqlite3_bind_text(lause, 1, numero, -1, SQLITE_STATIC);
    sqlite3_int64 loytyi = 0;
    if (sqlite3_step(lause) == SQLITE_ROW) loytyi = sqlite3_column_int64(lause, 0);
    sqlite3_finalize(lause);
    return loytyi;
}

// The row equal in every field to row `rowid`: read it, then look it up by all its values.
sqlite3_int64 perusPaikannus(sqlite3* db, sqlite3_int64 rowid)
{
    sqlite3_stmt* luku = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"Myyjät\" WHERE rowid = ?1", -1, &luku, nullptr);
    sqlite3_bind_int64(luku, 1, rowid);
    sqlite3_step(luku);
    const int n = sqlite3_column_count(luku);
    std::string sql = "SELECT rowid FROM \"Myyjät\" WHERE ";
    for (int i = 0; i < n; ++i) {
        if (i) sql += " AND ";
        sql += std::string("\"") + sqlite3_column_name(luku, i) + "\" IS ?" + std::to_string(i + 1);
    }
    sql += " ORDER BY rowid LIMIT 1";
    sqlite3_stmt* haku = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &haku, nullptr);
    for (int i = 0; i < n; ++i) sqlite3_bind_value(haku, i + 1, sqlite3_column_value(luku, i));
    sqlite3_int64 loytyi = 0;
    if (sqlite3_step(haku) == SQLITE_ROW) loytyi = sqlite3_column_int64(haku, 0);
    sqlite3_finalize(haku);
    sqlite3_finalize(luku);
    return loytyi;
}

// Each operation of a batch of `kertaa`, timed together: one operation alone is too short for the
// clock and the machine's moods. Before each batch, untimed, `valmistele(i)` readies the i-th
// operation's own starting point.
constexpr int kertaa = 100;

bench::Side eralta(const std::function<void(int)>& tyo, const std::function<void(int)>& valmistele = {})
{
    return {[tyo] {
                for (int i = 0; i < kertaa; ++i) tyo(i);
            },
            [valmistele] {
                if (valmistele)
                    for (int i = 0; i < kertaa; ++i) valmistele(i);
            }};
}

// A ledger line's name, kept for the printout at the end.
const char* nimi(const char* haku, int laskuja)
{
    static std::deque<QByteArray> nimet;
    nimet.push_back(QStringLiteral("%1, %2 invoices").arg(QLatin1String(haku)).arg(laskuja).toUtf8());
    return nimet.back().constData();
}

// The purchase ledger of the given invoices: ">=" on the amount and LIKE on the seller's name.
void kirjanpidonHaut(const QString& kirjanpito, int laskuja, std::vector<Tulos>& tulokset)
{
    LuoTietokanta(kirjanpito);
    sqlite3* laskut = avaa(kirjanpito);
    suorita(laskut,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Tila, \"Myyjän nimi\", Summa) "
                           "SELECT i, i, '3', 'Toimittaja ' || (i % 400) || ' Oy', (i * 7919 % 500000) / 100.0 FROM n")
                .arg(laskuja)
                .toUtf8()
                .constData());
    jet::Database ostot = jet::Database::open(kirjanpito);
    gKortistoRs = ostot.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Dynaset);
    // Opened anew before each run: a recordset keeps what it has read.
    const auto avaaOstot = [&] {
        gKortistoRs = ostot.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Dynaset);
    };
    const struct {
        const char* nimi;
        const char* suodatin;
        const char* sql;
    } haut[] = {
        {">= on a Double field", "[Summa] >= 4900", "SELECT rowid FROM Ostolaskut WHERE Summa >= 4900 ORDER BY rowid"},
        {"LIKE on a text field", "[Myyjän nimi] LIKE '*7 Oy'",
         "SELECT rowid FROM Ostolaskut WHERE \"Myyjän nimi\" LIKE '%7 Oy' ORDER BY rowid"}};
    for (const auto& haku : haut) {
        const auto oma = [&] {
            gKortistoRs->setFilter(QString::fromUtf8(haku.suodatin));
            return gKortistoRs->openRecordset()->recordCount();
        };
        avaaOstot();
        if (const int omat = oma(), perus = perusRivit(laskut, haku.sql); omat != perus)
            std::printf("  %s: %d rows, plain %d\n", haku.nimi, omat, perus);
        tulokset.push_back(
            vertaa(nimi(haku.nimi, laskuja), {[&] { oma(); }, avaaOstot}, {[&] { perusRivit(laskut, haku.sql); }}));
    }
    gKortistoRs.reset();
    sqlite3_close(laskut);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    QTemporaryDir juuri;
    const QString kansio = juuri.filePath(QStringLiteral("firma")) + u'/';
    QDir().mkpath(kansio);
    gYrityksenHakemisto = kansio;
    const QString rekisteri = kansio + QStringLiteral("myyja.qmk");
    std::printf("generating %d sellers...\n", myyjia);
    luoKortisto(rekisteri, 37);
    jet::Database kanta = jet::Database::open(rekisteri);
    const auto avaaRs = [&] {
        gKortistoRs = kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Dynaset);
        gHakuKohde = QStringLiteral("myyjäkortisto");
    };
    avaaRs();
    sqlite3* yhteys = avaa(rekisteri);
    const auto sulje = [] {
        frmKoHakutulos::pura();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    const bench::RunCost ensimmainen = millisekunnit(
        [] {
            Hae(QStringLiteral("[Nimi] LIKE '*Oy'"));
            QCoreApplication::processEvents();
        },
        sulje);
    bench::printTimeVerdict("result window's first screen", ensimmainen, 100);

    std::vector<Tulos> tulokset;
    tulokset.push_back(vertaa("result of LIKE on a text field",
                              {[] {
                                   gKortistoRs->setFilter(QStringLiteral("[Nimi] LIKE '*Oy'"));
                                   gKortistoRs->openRecordset()->recordCount();
                               },
                               avaaRs},
                              {[&] {
                                  perusRivit(yhteys,
                                             "SELECT rowid FROM \"Myyjät\" WHERE Nimi LIKE '%Oy' ORDER BY rowid");
                              }}));
    // Each operation of a batch starts from a register opened anew, as a search does: a recordset
    // keeps what it has read.
    std::vector<std::shared_ptr<jet::Recordset>> avatut(kertaa);
    const auto avaaAlusta = [&](int i) {
        avatut[i] = kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Dynaset);
        avatut[i]->moveFirst();
    };
    const QString loppupaa = QString::number(1001 + myyjia - 10);
    tulokset.push_back(
        vertaa("find next to a row near the end, 100 times",
               eralta([&](int i) { avatut[i]->findNext(QStringLiteral("[Numero] = '%1'").arg(loppupaa)); }, avaaAlusta),
               eralta([&](int) { perusSeuraava(yhteys, qPrintable(loppupaa)); })));
    Hae(QStringLiteral("[Numero] = '%1'").arg(loppupaa));
    frmKoHakutulos::ladattu()->tulos()->moveFirst();
    tulokset.push_back(
        vertaa("choosing a result row, 100 times",
               eralta([&](int i) { avatut[i]->findFirst(kaikkiKentatEhto(*frmKoHakutulos::ladattu()->tulos())); },
                      avaaAlusta),
               eralta([&](int) { perusPaikannus(yhteys, myyjia - 9); })));
    avatut.clear();
    sqlite3_close(yhteys);
    sulje();
    gKortistoRs.reset();

    for (const int laskuja : bench::sizesFromArguments(argc, argv, {100000}))
        kirjanpidonHaut(kansio + QStringLiteral("haku%1.kvo").arg(laskuja), laskuja, tulokset);
    tulostaSuhteet(tulokset);
    return 0;
}
