// The checks and the save of invoice entry on the generated ledgers (10,000, 100,000 and 300,000
// invoices unless other counts are given as arguments), beside plain SQLite C API code doing the
// same work: the duplicate search and the voucher-number check, and a save with four posting rows,
// its voucher counter file and its save-in-progress marker, on a connection kept open as the entry
// window keeps its own. The checks and the next ids must answer as the plain code does before they
// are timed. Prints, for each ledger size, the medians of alternating runs against the target of at
// most 1.5 times the plain code, and the median of "&Tallenna, jatka" back at an empty window
// against 100 ms.
#include "bench.h"
#include "ostolaskut_data.h"

#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/ostolaskuntallennus.h"
#include "ledger/tiliointi.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>

#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace ostolaskuntallennus;

namespace {

bool plainDuplicate(const Tunnusmerkit& lasku)
{
    sqlite3_stmt* statement =
        plainStatement("SELECT Reskontratunniste FROM Ostolaskut WHERE \"Myyjän nimi\" = ?1 AND Viitenumero = ?2 AND "
                       "Summa = ?3 AND \"Eräpäivä\" = ?4");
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
    sqlite3_stmt* statement = plainStatement("SELECT 1 FROM Ostolaskut WHERE Tositenumero = ?1");
    bindText(statement, 1, number);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found
        || !QDir(gYrityksenHakemisto).entryList({QStringLiteral("kesken_ostolaskuntallennus_*.tmp")}).isEmpty();
}

// The largest id the ledger holds as a plain whole number, read at the end of the ledger's index of
// those numbers.
const char* const largestInvoiceId =
    "SELECT max(CAST(Laskuntunniste AS INTEGER) COLLATE BINARY) FROM Ostolaskut WHERE Laskuntunniste GLOB '[0-9]*' "
    "AND NOT Laskuntunniste GLOB '*[^0-9]*' AND length(Laskuntunniste) <= 15";
const char* const largestRowId =
    "SELECT max(CAST(Reskontratunniste AS INTEGER) COLLATE BINARY) FROM Ostolaskut WHERE Reskontratunniste GLOB "
    "'[0-9]*' AND NOT Reskontratunniste GLOB '*[^0-9]*' AND length(Reskontratunniste) <= 15";

qint64 plainLargest(const char* sql)
{
    sqlite3_stmt* statement = plainStatement(sql);
    sqlite3_step(statement);
    const qint64 largest = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return largest;
}

// The voucher counter written back before the commit, as the save keeps it: a new file on the disk
// put in place of the old one.
void plainWriteCounter(const char* voucher)
{
    const QByteArray counter = QFile::encodeName(gYrityksenHakemisto + QStringLiteral("tosno.oma"));
    const QByteArray partial = counter + ".plain";
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string line = std::string(voucher) + "\r\n";
    if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) std::printf("PLAIN COUNTER NOT WRITTEN\n");
    ::fsync(fd);
    ::close(fd);
    ::rename(partial.constData(), counter.constData());
}

// The save-in-progress marker that tells other workstations the voucher number is being stored:
// made where no file of its name is, holding the number and who writes it, removed after the
// commit.
QByteArray plainWriteMarker(const char* voucher)
{
    const QByteArray marker = QFile::encodeName(gYrityksenHakemisto + QStringLiteral("kesken_ostolaskuntallennus_1.tmp"));
    const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const std::string lines = std::string(voucher) + "\r\n" + QSysInfo::machineHostName().toStdString() + ' '
        + std::to_string(::getpid()) + "\r\n";
    if (::write(fd, lines.data(), lines.size()) != ssize_t(lines.size())) std::printf("PLAIN MARKER NOT WRITTEN\n");
    ::close(fd);
    return marker;
}

// The same rows the layer's save writes, in one transaction: the invoice under the next ids with
// the fields the save sets (those of boxes left empty as empty texts), and its four postings; and
// the voucher counter and the marker, as the save writes them.
void plainSave()
{
    const QByteArray marker = plainWriteMarker("200001");
    sqlite3* db = plainLedger();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const QString invoiceId = QString::number(plainLargest(largestInvoiceId) + 1);
    const QString rowId = QString::number(plainLargest(largestRowId) + 1);
    sqlite3_stmt* invoice = plainStatement(
        "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Tila, \"Myyjän nimi\", \"Myyjän nro\", "
        "\"Myyjän pankki\", \"Tavaran selostus\", Laskunnumero, Viitenumero, \"Laskun valuutta\", Viesti, IBAN, BIC, "
        "Osoite1, Osoite2, Maakoodi, endToEndViesti, Tositenumero, \"Myyjän tili\", \"Laskun pvm\", \"Eräpäivä\", "
        "\"Kassapäivä\", \"Laskun summa valuutassa\", \"Avoinna valuuttaa\", Summa, Avoinna, \"Viestin tyyppi\", "
        "muistio) VALUES (?1, ?2, '1', 'Plain Oy', '', '', '', '', '', '', '', '', '', '', '', '', '', '200001', '', "
        "45000, "
        "45014, NULL, 0, 0, 124, 124, '1 = viite', NULL)");
    bindText(invoice, 1, rowId);
    bindText(invoice, 2, invoiceId);
    sqlite3_step(invoice);
    sqlite3_reset(invoice);
    sqlite3_stmt* posting =
        plainStatement("INSERT INTO \"Tiliöintirivit\" VALUES (?1, '', '', 'Plain Oy', '', '4000', '2871', 31)");
    bindText(posting, 1, invoiceId);
    for (int row = 0; row < 4; ++row) {
        sqlite3_step(posting);
        sqlite3_reset(posting);
    }
    plainWriteCounter("200001");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ::unlink(marker.constData());
}

Lasku invoice(int n = 0)
{
    Lasku lasku;
    lasku.tekstit = {{QStringLiteral("txtMyyjanNimi"), QStringLiteral("Layer %1 Oy").arg(n)},
                     {QStringLiteral("txtLaskunPvm"), QStringLiteral("1.3.2025")},
                     {QStringLiteral("txtErapaiva"), QStringLiteral("15.3.2025")},
                     {QStringLiteral("txtSumma"), QStringLiteral("124")},
                     {QStringLiteral("txtTositenumero"), QString::number(200001 + n)}};
    lasku.viestinTyyppi = QStringLiteral("1 = viite");
    return lasku;
}

// The checks, each asked first whether it answers as the plain code does.
void timeChecks(jet::Database& kanta, const QString& size)
{
    // An invoice of the generated ledger: number 4000's seller, due date, reference and sum.
    const auto rs =
        kanta.openRecordset(QStringLiteral("SELECT [Myyjän nimi], Eräpäivä, Viitenumero, Summa FROM Ostolaskut "
                                           "WHERE Laskuntunniste = '4000'"));
    const Tunnusmerkit twin{rs->value(0).toString(), vb::dateText(rs->value(1).toDateTime()), rs->value(2).toString(),
                            QString::number(rs->value(3).toDouble(), 'f', 2)};
    Tunnusmerkit other = twin;
    other.viite += u'9';
    const QString used = QString::number(4000);
    for (const auto& [lasku, voucher] : {std::pair{twin, used}, std::pair{other, QStringLiteral("999999")}}) {
        if (onSamaLasku(kanta, lasku, false) != plainDuplicate(lasku)
            || TositenumeroJoKaytossa(voucher, kanta) != plainVoucher(voucher))
            std::printf("THE CHECKS ANSWER OTHERWISE THAN THE PLAIN CODE (%s)\n", qPrintable(voucher));
    }
    bench::printVerdict(qPrintable(QStringLiteral("duplicate search, ") + size),
                        bench::alternatingRuns(9, {[&] { onSamaLasku(kanta, twin, false); }, {}, 20},
                                               {[&] { plainDuplicate(twin); }, {}, 20}),
                        1.5);
    bench::printVerdict(
        qPrintable(QStringLiteral("voucher number in use, ") + size),
        bench::alternatingRuns(9, {[&] { TositenumeroJoKaytossa(QStringLiteral("999999"), kanta); }, {}, 20},
                               {[] { plainVoucher(QStringLiteral("999999")); }, {}, 20}),
        1.5);
}

// "&Tallenna, jatka" of a new invoice in the entry window, up to the empty window with the open
// items read again, each run another invoice (a second of the same would meet the duplicate
// question).
class SaveAndContinue {
public:
    SaveAndContinue()
    {
        frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
        window_ = frmLisaaOstolasku::ladattu();
    }
    ~SaveAndContinue() { frmLisaaOstolasku::pura(); }
    SaveAndContinue(const SaveAndContinue&) = delete;
    SaveAndContinue& operator=(const SaveAndContinue&) = delete;

    // The next invoice typed in, untimed.
    void type()
    {
        ++n_;
        for (const auto& [box, text] : invoice(n_).tekstit.asKeyValueRange())
            if (auto* edit = window_->findChild<QLineEdit*>(box)) edit->setText(text);
        window_->findChild<QLineEdit*>(QStringLiteral("txtViitenumero"))->setText(QStringLiteral("13"));
        window_->findChild<QLineEdit*>(QStringLiteral("txtMyyjanNumero"))->setText(QStringLiteral("1001"));
        window_->findChild<QLineEdit*>(QStringLiteral("txtTositenumero"))->setText(QString::number(300000 + n_));
    }
    // The button pressed; an invoice left in the window was not saved.
    void save()
    {
        window_->findChild<QPushButton*>(QStringLiteral("cmdTallennaJatka_0"))->click();
        if (!window_->findChild<QLineEdit*>(QStringLiteral("txtMyyjanNimi"))->text().isEmpty()) ++unsaved_;
    }
    int unsaved() const { return unsaved_; }

private:
    frmLisaaOstolasku* window_ = nullptr;
    int n_ = 0;
    int unsaved_ = 0;
};

void timeSaveAndContinue(const QString& size)
{
    SaveAndContinue entry;
    bench::printTimeVerdict(qPrintable(QStringLiteral("\"&Tallenna, jatka\", ") + size),
                            bench::medianRun(7, {[&] { entry.save(); }, [&] { entry.type(); }}), 100);
    if (entry.unsaved() > 0) std::printf("MISMATCH: %d invoices were not saved\n", entry.unsaved());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    gNaytaAvoimetIkkuna = frmAvoimet::nayta;
    gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;
    bench::printVerdictHeader();
    for (const int invoices : bench::sizesFromArguments(argc, argv, {10000, 100000, 300000})) {
        prepareCompany(invoices);
        const QString size = QStringLiteral("%1 invoices").arg(invoices);
        // Kept open as the entry window keeps its own: the checks and the saves go through it.
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        timeChecks(kanta, size);
        Tiliointityo rows;
        for (int row = 0; row < 4; ++row)
            rows.lisaa({{}, {}, QStringLiteral("Layer Oy"), {}, QStringLiteral("4000"), QStringLiteral("2871"), 31.0});
        if (VapaaLaskuntunniste(kanta) != QString::number(plainLargest(largestInvoiceId) + 1)
            || VapaaReskontratunniste(kanta) != QString::number(plainLargest(largestRowId) + 1))
            std::printf("MISMATCH: the next ids differ from the plain code's (%s)\n", qPrintable(size));
        Tunnisteet counters{QStringLiteral("1"), QStringLiteral("1")};
        bench::printVerdict(
            qPrintable(QStringLiteral("save with four posting rows, ") + size),
            bench::alternatingRuns(9, [&] { folTallenna(kanta, invoice(), rows, Tallennuslaji::Uusi, counters); },
                                   plainSave),
            1.5);
        kanta.close();
        timeSaveAndContinue(size);
        for (const QString& message : prompts.messageTexts())
            std::printf("MESSAGE: %s\n", qPrintable(message.simplified()));
        prompts.messages.clear();
        bench::printReportedFailures(prompts);
        prompts.problems.clear();
        frmAvoimet::unload();
        gAvoimetRs.reset();
    }
    closePlainLedger();
    return 0;
}
