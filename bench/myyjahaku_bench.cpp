// The seller searches of invoice entry on a register of 20,000 sellers (and 30 more that one name
// search finds), beside plain SQLite C API code running the same LIKE query: the name search with
// 30 hits up to the shown result panel, and the number search. Prints the medians of alternating runs against the
// target of at most 1.5 times the plain code, and the panel against 100 ms.
#include "register_data.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/ostolaskunsyotto.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace kortistodata;

const QString osuma = QStringLiteral("Hakuosuma");

void lisaaOsumat(const QString& polku)
{
    jet::Database kanta = jet::Database::open(polku);
    for (int i = 1; i <= 30; ++i)
        kanta.execute(QStringLiteral("INSERT INTO [Myyjät] (Nimi, Numero) VALUES (?, ?)"),
                      {QStringLiteral("%1 %2 Oy").arg(osuma).arg(i), QString::number(900000 + i)});
}

// The plain code's rows of the query, every field read as the search result reads them.
int plainRows(sqlite3* db, const char* sql, const QString& value)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const QByteArray bytes = value.toUtf8();
    sqlite3_bind_text(statement, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) (void)sqlite3_column_text(statement, i);
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    QTemporaryDir kansio;
    gYrityksenHakemisto = QDir::toNativeSeparators(kansio.path() + QLatin1Char('/'));
    gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("bench.kvo");
    LuoTietokanta(gOstoreskontraKanta);
    const QString rekisteri = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    luoKortisto(rekisteri, static_cast<int>(myyjienKentat().size()));
    lisaaOsumat(rekisteri);

    sqlite3* db = avaa(rekisteri);
    jet::registerJetFunctions(db);
    std::vector<Tulos> tulokset;
    // Each search after the first as the entry window makes it, on the register its previous one read.
    ostolaskunsyotto::Myyjahaku edellinen;
    tulokset.push_back(vertaa("name search, 30 hits",
                              {[&] { edellinen = ostolaskunsyotto::myyjatNimella(osuma, edellinen); }},
                              {[&] {
                                  plainRows(db, "SELECT * FROM \"Myyjät\" WHERE jet_like(Nimi, ?1)", u'*' + osuma + u'*');
                              }}));
    tulokset.push_back(vertaa(
        "number search", {[] { (void)ostolaskunsyotto::myyjaNumerolla(QStringLiteral("19001")); }, {}, 20},
        {[&] { plainRows(db, "SELECT * FROM \"Myyjät\" WHERE Numero = ?1", QStringLiteral("19001")); }, {}, 20}));
    tulostaSuhteet(tulokset);

    gNaytaAvoimetIkkuna = frmAvoimet::nayta;
    gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;
    NaytaAvoimetLaskut();
    frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
    frmLisaaOstolasku* ikkuna = frmLisaaOstolasku::ladattu();
    const bench::RunCost paneeli = millisekunnit(
        [&] {
            ikkuna->findChild<QPushButton*>(QStringLiteral("cmdHaeNimella"))->click();
            ikkuna->repaint();
            QCoreApplication::processEvents();
        },
        [&] { ikkuna->findChild<QLineEdit*>(QStringLiteral("txtMyyjanNimi"))->setText(osuma); });
    if (!ikkuna->findChild<QWidget*>(QStringLiteral("pnlHakutulos"))->isVisible())
        std::printf("MISMATCH: the result panel is not shown\n");
    bench::printTimeVerdict("result panel on screen", paneeli, 100);
    frmLisaaOstolasku::pura();
    frmAvoimet::unload();
    gAvoimetRs.reset();
    sqlite3_close(db);
    return 0;
}
