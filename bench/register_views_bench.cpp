// The row and card views on the seller register (20,000 sellers unless other counts are given as
// arguments): the first screen of the register windows from the start of the seller-register work
// mode (target under 300 ms), and side by side with plain sqlite3 code doing the same work, "Etsi
// seuraava, jolta puuttuu IBAN" across the register, the line-break replacement and the account
// comparison (the baseline calls the same IBAN routine; both must list the same sellers before they
// are timed). Prints, for each register size, the medians of alternating runs against the target of at most 1.5 times the
// baseline.
#include "bench.h"
#include "common/iban.h"
#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "platform/os/process.h"
#include "platform/ui/scripted_prompts.h"
#include "register/kotiedosto.h"
#include "register/rivitila.h"
#include "register_data.h"
#include "shell/frmmdi.h"
#include "shell/tyovaihe.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using namespace kortistodata;

QString teksti(sqlite3_stmt* lause, int sarake)
{
    const auto* arvo = sqlite3_column_text(lause, sarake);
    return arvo ? QString::fromUtf8(reinterpret_cast<const char*>(arvo)) : QString();
}

// Only the last seller lacks an IBAN, so the search crosses the whole register.
void vainViimeiseltaPuuttuuIban(const QString& polku)
{
    jet::Database kanta = jet::Database::open(polku);
    kanta.execute(QStringLiteral("UPDATE Myyjät SET IBAN = 'FI21 1234 5600 0007 85'"));
    const auto rs = kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Dynaset);
    rs->moveLast();
    rs->edit();
    rs->setValue(QStringLiteral("IBAN"), QVariant());
    rs->update();
}

// On a connection kept open, as the program's register recordset is.
sqlite3_int64 perusIbanHaku(sqlite3* db)
{
    sqlite3_stmt* lause = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid FROM \"Myyjät\" WHERE rowid > ?1 AND ifnull(IBAN, '') = '' ORDER BY rowid LIMIT 1",
                       -1, &lause, nullptr);
    sqlite3_bind_int64(lause, 1, 1);
    sqlite3_int64 loytyi = 0;
    if (sqlite3_step(lause) == SQLITE_ROW) loytyi = sqlite3_column_int64(lause, 0);
    sqlite3_finalize(lause);
    return loytyi;
}

void perusRivinvaihdot(const QString& polku)
{
    sqlite3* db = avaa(polku);
    QStringList sijoitukset;
    for (const jet::FieldDef& kentta : myyjienKentat())
        if (kentta.type == jet::DaoType::Text)
            sijoitukset << QStringLiteral(
                               "\"%1\" = replace(replace(replace(ifnull(\"%1\", ''), char(13), ' '), char(10), ' '), "
                               "char(9), ' ')")
                               .arg(kentta.name);
    suorita(db, "BEGIN");
    suorita(db, QStringLiteral("UPDATE \"Myyjät\" SET %1").arg(sijoitukset.join(", ")).toUtf8().constData());
    suorita(db, "COMMIT");
    sqlite3_close(db);
}

void perusVertailu(const QString& polku, const QString& kansio)
{
    const QString lista = kansio + QStringLiteral("perus3.tmp");
    QFile::remove(lista);
    sqlite3* db = avaa(lista);
    liita(db, polku, "rek");
    suorita(db, "CREATE TABLE \"Myyjät\" AS SELECT * FROM rek.\"Myyjät\" WHERE 0");
    suorita(db, "BEGIN");
    sqlite3_stmt* luku = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, Tili, IBAN FROM rek.\"Myyjät\"", -1, &luku, nullptr);
    sqlite3_stmt* kopio = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Myyjät\" SELECT * FROM rek.\"Myyjät\" WHERE rowid = ?1", -1, &kopio, nullptr);
    while (sqlite3_step(luku) == SQLITE_ROW) {
        const QString tili = teksti(luku, 1);
        if (tili.trimmed().isEmpty()) continue;
        if (teksti(luku, 2).remove(u' ') == fe_IBAN(tili, 1).remove(u' ')) continue;
        sqlite3_bind_int64(kopio, 1, sqlite3_column_int64(luku, 0));
        sqlite3_step(kopio);
        sqlite3_reset(kopio);
    }
    sqlite3_finalize(kopio);
    sqlite3_finalize(luku);
    suorita(db, "COMMIT");
    QFile tiedosto(kansio + QStringLiteral("perus4.tmp"));
    tiedosto.open(QIODevice::WriteOnly);
    QTextStream ulos(&tiedosto);
    sqlite3_stmt* rivit = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"Myyjät\"", -1, &rivit, nullptr);
    while (sqlite3_step(rivit) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(rivit); ++i) ulos << teksti(rivit, i) << '\t';
        ulos << "\r\n";
    }
    sqlite3_finalize(rivit);
    sqlite3_close(db);
}

// The sellers each comparison's list holds.
int listattuja(const QString& lista)
{
    return jet::Database::open(lista).openRecordset(QStringLiteral("SELECT Count(*) FROM Myyjät"))->value(0).toInt();
}

void mittaa(ui::ScriptedPrompts& kehotteet)
{
    QTemporaryDir juuri;
    const QString kansio = juuri.filePath(QStringLiteral("firma")) + u'/';
    QDir().mkpath(kansio);
    gJuurenPolku = juuri.path() + u'/';
    gYrityksenHakemisto = kansio;
    gYrityksenNimi = QStringLiteral("Firma Oy");
    gYritysAvattu = true;
    const QString rekisteri = kansio + QStringLiteral("myyja.qmk");
    std::printf("generating %d sellers...\n", myyjia);
    luoKortisto(rekisteri, 37);

    const bench::RunCost ensimmainen = millisekunnit(
        [&] {
            KaynnistaMyyjakortisto(rekisteri, false);
            QCoreApplication::processEvents();
        },
        [] {
            frmMDI::pura();
            gKortistoRs.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    bench::printTimeVerdict("first screen of the register windows", ensimmainen, 300);
    frmMDI::pura();
    gKortistoRs.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<Tulos> tulokset;
    vertaaSuomitiliaJaIbania();
    perusVertailu(rekisteri, kansio);
    const int listatut = listattuja(tyotiedosto(QStringLiteral("~veriba3.tmp")));
    if (listatut != listattuja(kansio + QStringLiteral("perus3.tmp")))
        std::printf("  THE COMPARISONS LIST OTHER SELLERS: %d and %d\n", listatut,
                    listattuja(kansio + QStringLiteral("perus3.tmp")));
    tulokset.push_back(
        vertaa("account comparison", {[] { vertaaSuomitiliaJaIbania(); }}, {[&] { perusVertailu(rekisteri, kansio); }}));

    vainViimeiseltaPuuttuuIban(rekisteri);
    gKortistoKanta = rekisteri;
    gKortistoTaulu = QStringLiteral("Myyjät");
    jet::Database kanta = jet::Database::open(rekisteri);
    avaaKortistonRs(kanta, gKortistoTaulu);
    sqlite3* yhteys = avaa(rekisteri);
    // A recordset opened anew each time: its finds keep what they have read.
    tulokset.push_back(vertaa("next seller without an IBAN",
                              {[] { etsiSeuraavaIlmanIbania(*gKortistoRs); }, [&] { avaaKortistonRs(kanta, gKortistoTaulu); }},
                              {[&] { perusIbanHaku(yhteys); }}));
    if (gKortistoRs->absolutePosition() != myyjia - 1)
        std::printf("  the search stopped at row %d\n", gKortistoRs->absolutePosition());
    sqlite3_close(yhteys);
    tulokset.push_back(vertaa("line-break replacement", {[] { korvaaRivinvaihdot(*gKortistoRs); }},
                              {[&] { perusRivinvaihdot(rekisteri); }}));
    gKortistoRs.reset();

    tulostaSuhteet(tulokset);
    if (!kehotteet.problems.isEmpty())
        std::printf("the run reported a problem: %s\n", qPrintable(kehotteet.problems[0].message));
    kehotteet.problems.clear();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    os::RecordingLauncher kaynnistin;
    os::setTextEditor(QStringLiteral("katselija"));
    for (const int koko : bench::sizesFromArguments(argc, argv, {20000})) {
        myyjia = koko;
        mittaa(kehotteet);
    }
    os::setTextEditor({});
    return 0;
}
