// The checks and the save of invoice entry on the generated ledger of 100,000 invoices, beside
// plain SQLite C API code doing the same work: the duplicate search, the voucher-number check and
// a save with four posting rows. Prints the ratios against the target of at most 1.5 times the
// plain code, and "&Tallenna, jatka" back at an empty window against 100 ms.
#include "ostolaskut_data.h"
#include "ratio_reporter.h"

#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/ostolaskuntallennus.h"
#include "ledger/tiliointi.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>

using namespace ostolaskuntallennus;

namespace {

bool plainDuplicate(const Tunnusmerkit& lasku)
{
    static sqlite3_stmt* statement = [] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            plainLedger(),
            "SELECT Reskontratunniste FROM Ostolaskut WHERE \"Myyjän nimi\" = ?1 AND Viitenumero = ?2 AND "
            "Summa = ?3 AND \"Eräpäivä\" = ?4",
            -1, &s, nullptr);
        return s;
    }();
    bindText(statement, 1, lasku.nimi);
    bindText(statement, 2, lasku.viite);
    sqlite3_bind_double(statement, 3, lasku.summa.toDouble());
    sqlite3_bind_double(statement, 4, vb::toDateSerial(vb::parseDate(lasku.erapaiva)->date()));
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found;
}

bool plainVoucher(const QString& number)
{
    static sqlite3_stmt* statement = [] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(plainLedger(), "SELECT 1 FROM Ostolaskut WHERE Tositenumero = ?1", -1, &s, nullptr);
        return s;
    }();
    bindText(statement, 1, number);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found
        || !QDir(gYrityksenHakemisto).entryList({QStringLiteral("kesken_ostolaskuntallennus_*.tmp")}).isEmpty();
}

// The same rows the layer's save writes: the next ids, the invoice and four postings, one transaction.
void plainSave(int n)
{
    sqlite3* db = plainLedger();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "SELECT max(CAST(Laskuntunniste AS REAL)), max(CAST(Reskontratunniste AS REAL)) FROM Ostolaskut",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* invoice = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Tila, \"Myyjän nimi\", Summa, Avoinna, "
        "\"Eräpäivä\", Tositenumero) VALUES (?1, ?1, '1', 'Plain Oy', 124, 124, 45000, ?1)",
        -1, &invoice, nullptr);
    bindText(invoice, 1, QStringLiteral("p%1").arg(n));
    sqlite3_step(invoice);
    sqlite3_finalize(invoice);
    sqlite3_stmt* posting = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Tiliöintirivit\" VALUES (?1, '', '', 'Plain Oy', '', '4000', '2871', 31)", -1,
                       &posting, nullptr);
    for (int row = 0; row < 4; ++row) {
        bindText(posting, 1, QStringLiteral("p%1").arg(n));
        sqlite3_step(posting);
        sqlite3_reset(posting);
    }
    sqlite3_finalize(posting);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

Lasku invoice()
{
    Lasku lasku;
    lasku.tekstit = {{QStringLiteral("txtMyyjanNimi"), QStringLiteral("Layer Oy")},
                     {QStringLiteral("txtLaskunPvm"), QStringLiteral("1.3.2025")},
                     {QStringLiteral("txtErapaiva"), QStringLiteral("15.3.2025")},
                     {QStringLiteral("txtSumma"), QStringLiteral("124")},
                     {QStringLiteral("txtTositenumero"), QStringLiteral("200001")}};
    lasku.viestinTyyppi = QStringLiteral("1 = viite");
    return lasku;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    prepareCompany();
    gNaytaAvoimetIkkuna = frmAvoimet::nayta;
    gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;

    // An invoice of the generated ledger: number 4000's seller, due date, reference and sum.
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    const auto rs =
        kanta.openRecordset(QStringLiteral("SELECT [Myyjän nimi], Eräpäivä, Viitenumero, Summa FROM Ostolaskut "
                                           "WHERE Laskuntunniste = '4000'"));
    const Tunnusmerkit twin{rs->value(0).toString(), vb::dateText(rs->value(1).toDateTime()), rs->value(2).toString(),
                            QString::number(rs->value(3).toDouble(), 'f', 2)};
    printTimedRatio("duplicate search", milliseconds(20, [&] { onSamaLasku(kanta, twin, false); }),
                    milliseconds(20, [&] { plainDuplicate(twin); }));
    printTimedRatio("voucher number in use", milliseconds(20, [] { TositenumeroJoKaytossa(QStringLiteral("999999")); }),
                    milliseconds(20, [] { plainVoucher(QStringLiteral("999999")); }));

    Tiliointityo rows;
    for (int row = 0; row < 4; ++row)
        rows.lisaa({{}, {}, QStringLiteral("Layer Oy"), {}, QStringLiteral("4000"), QStringLiteral("2871"), 31.0});
    Tunnisteet counters{QStringLiteral("1"), QStringLiteral("1")};
    int plainRun = 0;
    printTimedRatio("save with four posting rows",
                    milliseconds(5, [&] { folTallenna(invoice(), rows, Tallennuslaji::Uusi, counters); }),
                    milliseconds(5, [&] { plainSave(++plainRun); }));

    frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
    frmLisaaOstolasku* window = frmLisaaOstolasku::ladattu();
    // One invoice: a second run of the same would meet the duplicate question.
    QElapsedTimer timer;
    timer.start();
    {
        for (const auto& [box, text] : invoice().tekstit.asKeyValueRange())
            if (auto* edit = window->findChild<QLineEdit*>(box)) edit->setText(text);
        window->findChild<QLineEdit*>(QStringLiteral("txtViitenumero"))->setText(QStringLiteral("13"));
        window->findChild<QLineEdit*>(QStringLiteral("txtMyyjanNumero"))->setText(QStringLiteral("1001"));
        window->findChild<QLineEdit*>(QStringLiteral("txtTositenumero"))->setText(QStringLiteral("300001"));
        window->findChild<QPushButton*>(QStringLiteral("cmdTallennaJatka_0"))->click();
    }
    const double saveAndContinue = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-44s %8.1f ms  (target < 100 ms)%s\n", "\"&Tallenna, jatka\" back at an empty window",
                saveAndContinue,
                window->findChild<QLineEdit*>(QStringLiteral("txtMyyjanNimi"))->text().isEmpty() ? "" : "  NOT SAVED");
    for (const QString& message : prompts.messageTexts())
        std::printf("MESSAGE: %s\n", qPrintable(message.simplified()));
    printReportedFailures(prompts);
    frmLisaaOstolasku::pura();
    frmAvoimet::unload();
    gAvoimetRs.reset();
    return 0;
}
