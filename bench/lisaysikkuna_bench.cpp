// Opening invoice entry for a new invoice on the generated ledger of 100,000 invoices: the free
// invoice and ledger-entry ids and the voucher number under both settings of
// optLaskTosnoSuurinPlus1, beside plain SQLite C API code doing the same scans (their answers
// compared first), and the window's opening up to its first paint. Prints the medians of
// alternating runs against the target of at most 1.5 times the plain code, and the opening
// against 0.3 s.
#include "bench.h"
#include "ostolaskut_data.h"

#include "core/asetukset.h"
#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The largest number at the start of the field's texts, plus one, as the plain code finds it: by the
// same function of the texts, which the ledger's own index of it serves where there is one.
double plainNext(const char* field, bool onlyFilled)
{
    const std::string sql = std::string("SELECT max(jet_val(\"") + field + "\")) FROM Ostolaskut"
        + (onlyFilled ? std::string(" WHERE \"") + field + "\" <> ''" : std::string());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(plainLedger(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        std::printf("PLAIN SQL FAILED: %s\n", sqlite3_errmsg(plainLedger()));
    sqlite3_step(statement);
    const double next = sqlite3_column_double(statement, 0) + 1;
    sqlite3_finalize(statement);
    return next;
}

// The setting read from the company settings, then the counter file.
double plainCounterFile()
{
    QFile settings(gYrityksenHakemisto + QStringLiteral("perus.oma"));
    if (settings.open(QIODevice::ReadOnly) && settings.readLine().contains("= True"))
        return plainNext("Tositenumero", true);
    QFile file(gYrityksenHakemisto + QStringLiteral("tosno.oma"));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    return QString::fromLatin1(file.readLine()).trimmed().toDouble() + 1;
}

void voucherSetting(bool largestPlusOne)
{
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("perus.oma"),
                        largestPlusOne ? QStringLiteral("optLaskTosnoSuurinPlus1 = True")
                                       : QStringLiteral("optLaskTosnoSuurinPlus1 = False"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    prepareCompany();
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("tosno.oma"), QStringLiteral("100000"));
    gNaytaAvoimetIkkuna = frmAvoimet::nayta;
    gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;

    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    if (VapaaLaskuntunniste(kanta).toDouble() != plainNext("Laskuntunniste", false)
        || VapaaReskontratunniste(kanta).toDouble() != plainNext("Reskontratunniste", false))
        std::printf("MISMATCH: the free ids differ from the plain code's\n");
    bench::printVerdictHeader();
    bench::printVerdict("free ids (Laskuntunniste, Reskontratunniste)",
                        bench::alternatingRuns(
                            9,
                            [&] {
                                VapaaLaskuntunniste(kanta);
                                VapaaReskontratunniste(kanta);
                            },
                            [] {
                                plainNext("Laskuntunniste", false);
                                plainNext("Reskontratunniste", false);
                            }),
                        1.5);
    for (const bool largestPlusOne : {true, false}) {
        voucherSetting(largestPlusOne);
        const double plain = largestPlusOne ? plainNext("Tositenumero", true) : plainCounterFile();
        if (VapaaTositenumero(kanta).toDouble() != plain)
            std::printf("MISMATCH: the voucher number differs from the plain code's\n");
        const int calls = largestPlusOne ? 1 : 20;
        bench::printVerdict(
            largestPlusOne ? "voucher number, largest used + 1" : "voucher number, counter file",
            bench::alternatingRuns(9, {[&] { VapaaTositenumero(kanta); }, {}, calls},
                                   {[=] { largestPlusOne ? plainNext("Tositenumero", true) : plainCounterFile(); }, {},
                                    calls}),
            1.5);
    }

    NaytaAvoimetLaskut();
    for (const bool largestPlusOne : {false, true}) {
        voucherSetting(largestPlusOne);
        bench::printTimeVerdict(
            largestPlusOne ? "window up to its first paint, largest + 1" : "window up to its first paint, counter file",
            bench::medianRun(7, {[] {
                                     frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
                                     frmLisaaOstolasku::ladattu()->repaint();
                                     QCoreApplication::processEvents();
                                 },
                                 [] {
                                     frmLisaaOstolasku::pura();
                                     QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                 }}),
            300);
    }
    frmLisaaOstolasku::pura();
    bench::printReportedFailures(prompts);
    frmAvoimet::unload();
    gAvoimetRs.reset();
    return 0;
}
