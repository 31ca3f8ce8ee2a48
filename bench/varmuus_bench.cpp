// The backup copy engine on a generated company folder (a 100,000-invoice ledger, a seller
// register, 200 settings files and a subfolder tree) against plain code copying the same tree into
// an empty target: each database's bytes while a read transaction keeps its writers out, every other
// file by std::filesystem::copy. Alone, and while another program keeps writing the ledger. Both
// copies end when they are on the disk. Prints the medians of alternating runs against the target
// of at most 1.5 times the plain copy.
#include "bench.h"
#include "ostolaskut_data.h"

#include "backup/euroyht2.h"
#include "core/tiedostot.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "register/koastuote.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

void kirjoita(const QString& polku, const QByteArray& sisalto)
{
    QDir().mkpath(QFileInfo(polku).path());
    QFile tiedosto(polku);
    if (tiedosto.open(QIODevice::WriteOnly)) tiedosto.write(sisalto);
}

void myyjat(const QString& kortisto)
{
    luoKortistotiedosto(kortisto);
    jet::Database db = jet::Database::open(kortisto);
    jet::Transaction kaikki(db);
    const auto rs = db.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Table);
    for (int i = 1; i <= 2000; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("Numero"), QString::number(1000 + i));
        rs->setValue(QStringLiteral("Nimi"), QStringLiteral("Toimittaja %1 Oy").arg(i));
        rs->update();
    }
    kaikki.commit();
}

// The company folder beside the generated ledger: register, settings files and a report tree.
void taydennaYritys(const QString& kansio)
{
    myyjat(kansio + QStringLiteral("myyja.qmk"));
    for (int i = 0; i < 200; ++i)
        kirjoita(kansio + QStringLiteral("asetus%1.oma").arg(i, 3, 10, QLatin1Char('0')),
                 QByteArray("txtArvo = ").append(QByteArray::number(i)).append(QByteArray(400, 'x')).append("\r\n"));
    for (int vuosi = 2021; vuosi <= 2026; ++vuosi)
        for (int kuukausi = 1; kuukausi <= 12; ++kuukausi)
            kirjoita(kansio + QStringLiteral("raportit/%1/%2/paivakirja.txt").arg(vuosi).arg(kuukausi),
                     QByteArray(20000, 'r'));
}

// A database as one state of it: its bytes copied while a read transaction of SQLite's keeps every
// writer out, the copy's descriptor closed only after the transaction has ended (closing any
// descriptor of the file drops the process's locks on it).
void kopioiTietokanta(const std::filesystem::path& lahde, const std::filesystem::path& kohde)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(lahde.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A writer's transactions are short: the read is tried again at once after each, for 5 s.
    sqlite3_busy_handler(db, [](void*, int tries) { return tries < 50000 ? (::usleep(100), 1) : 0; }, nullptr);
    sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    const int mista = ::open(lahde.c_str(), O_RDONLY | O_CLOEXEC);
    const int mihin = ::open(kohde.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (::copy_file_range(mista, nullptr, mihin, nullptr, std::size_t(1) << 30, 0) > 0) {}
    ::close(mihin);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ::close(mista);
    sqlite3_close(db);
}

bool onTietokanta(const std::filesystem::path& tiedosto)
{
    const std::string paate = tiedosto.extension().string();
    return paate == ".kvo" || paate == ".qmk";
}

// The plain copy of the tree. std::filesystem::copy stops at the first entry that cannot be
// copied, and another program's journal comes and goes while it writes, so the tree is walked here
// and an entry gone meanwhile is passed over, as the engine passes it over. It ends with the wait
// that brings the copy to the disk, as the engine's copy ends.
void kopioiTavallisesti(const QString& lahde, const QString& kohde)
{
    namespace fs = std::filesystem;
    const fs::path alku = QFile::encodeName(lahde).toStdString();
    const fs::path loppu = QFile::encodeName(kohde).toStdString();
    fs::create_directories(loppu);
    std::error_code virhe;
    for (auto it = fs::recursive_directory_iterator(alku, virhe); !virhe && it != fs::recursive_directory_iterator();
         it.increment(virhe)) {
        std::error_code ohitettu;
        const fs::path paikka = loppu / fs::relative(it->path(), alku, ohitettu);
        if (ohitettu) continue;
        // fs::copy of a folder with any option but `recursive` makes nothing, and the files below
        // it would then find no folder to go to.
        if (it->is_directory(ohitettu))
            fs::create_directory(paikka, ohitettu);
        else if (onTietokanta(it->path()))
            kopioiTietokanta(it->path(), paikka);
        else
            fs::copy(it->path(), paikka, fs::copy_options::overwrite_existing, ohitettu);
    }
    const int kansio = ::open(loppu.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kansio >= 0) {
        (void)!::syncfs(kansio);
        ::close(kansio);
    }
}

bench::Verdict vertaa(const QString& lahde, const QString& kohde)
{
    const auto tyhjenna = [&] { QDir(kohde).removeRecursively(); };
    return bench::alternatingRuns(
        7,
        [&] {
            Kopiointiajo ajo;
            se_LuoHaketKopTstot(ajo, ilmanLoppuerottimia(lahde), kohde, {}, {}, {});
            if (ajo.jaljella() > 0 || !ajo.epaonnistuneet().isEmpty())
                std::printf("NOT ALL COPIED: %d in use, %lld failed\n", ajo.jaljella(),
                            static_cast<long long>(ajo.epaonnistuneet().size()));
        },
        [&] { kopioiTavallisesti(ilmanLoppuerottimia(lahde), kohde); }, tyhjenna);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication sovellus(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ui::ScriptedPrompts kehotteet;
    QTemporaryDir juuri;
    QTemporaryDir varmuus;
    gJuurenPolku = juuri.path() + u'/';
    prepareCompany();
    taydennaYritys(gYrityksenHakemisto);
    const QString kohde = varmuus.filePath(QStringLiteral("abc"));
    std::printf("ledger %.1f MB\n", QFileInfo(gOstoreskontraKanta).size() / 1e6);

    bench::printVerdictHeader();
    bench::printVerdict("copy of the company folder", vertaa(gYrityksenHakemisto, kohde), 1.5);

    // Another program writes the ledger, one invoice after another, until it is ended.
    int valmis[2];
    if (pipe(valmis) != 0) return 1;
    const pid_t kirjoittaja = fork();
    if (kirjoittaja == 0) {
        jet::Database db = jet::Database::open(gOstoreskontraKanta);
        for (long i = 1;; ++i) {
            db.execute(QStringLiteral("UPDATE Ostolaskut SET Avoinna = Avoinna + 1 WHERE Laskuntunniste = ?"),
                       {QString::number(1 + i % invoiceCount)});
            if (i == 10) (void)!write(valmis[1], "x", 1);
        }
    }
    char merkki = 0;
    (void)!read(valmis[0], &merkki, 1);
    const bench::Verdict kirjoittaessa = vertaa(gYrityksenHakemisto, kohde);
    kill(kirjoittaja, SIGKILL);
    waitpid(kirjoittaja, nullptr, 0);
    bench::printVerdict("copy while another connection writes", kirjoittaessa, 1.5);
    bench::printReportedFailures(kehotteet);
    return 0;
}
