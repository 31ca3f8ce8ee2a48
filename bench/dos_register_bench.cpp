// The DOS seller card files side by side with plain code doing the same work: a ".kt2" file of
// 10,000 cards (names with ä and ö, some lines longer than 255 characters) merged into the
// register, and the 20,000-seller register written as a ".kto" file. The baselines read and
// decode the lines and insert them with one prepared sqlite3 statement in one transaction, and
// read the rows with one statement, encode them and write them, ending with the wait for the disk
// that the program's safe writer ends with. Prints the medians of alternating runs against the target of at most 1.5
// times the baseline.
#include "common/tulosteapu.h"
#include "core/globals.h"
#include "platform/os/codepage.h"
#include "platform/ui/scripted_prompts.h"
#include "register/kotiedosto.h"
#include "register_data.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace kortistodata;

constexpr int kortteja = 10000;

QByteArray kt2Tiedosto()
{
    QByteArray tiedosto;
    for (int i = 0; i < kortteja; ++i) {
        const QString osoite =
            i % 10 == 0 ? QStringLiteral("Pitkätie %1 ").arg(i).repeated(30) : QStringLiteral("Kauppakatu %1").arg(i);
        const QStringList rivit{QStringLiteral("Äijälä ja Pöllö %1 Oy").arg(i),
                                QStringLiteral("Lisänimi %1").arg(i),
                                osoite,
                                QString::fromUtf8(paikat[i % 8]),
                                QStringLiteral("09 %1").arg(i),
                                QStringLiteral("09 %1 1").arg(i),
                                QString::number(1001 + i),
                                QStringLiteral("Nordea"),
                                QStringLiteral("123456-785"),
                                QStringLiteral("Asno %1").arg(i),
                                QStringLiteral("ylimääräinen 1"),
                                QStringLiteral("ylimääräinen 2")};
        for (const QString& rivi : rivit)
            tiedosto += os::encode(rivi + QStringLiteral("   "), os::CodePage::Dos850) + "\r\n";
    }
    return tiedosto;
}

// Cut to 255, in the ANSI page's characters, trailing blanks removed: what the merge stores.
QByteArray tallennettava(const QString& oemRivi)
{
    QString teksti = os::decode(os::encode(oemRivi.left(255), os::CodePage::Windows1252), os::CodePage::Windows1252);
    while (teksti.endsWith(u' ')) teksti.chop(1);
    return teksti.toUtf8();
}

void perusTuonti(const QString& rekisteri, const QString& kt2)
{
    QFile tiedosto(kt2);
    tiedosto.open(QIODevice::ReadOnly);
    const QStringList rivit = tulosteapu::rivit(os::decode(tiedosto.readAll(), os::CodePage::Dos850));
    sqlite3* db = avaa(rekisteri);
    suorita(db, "BEGIN");
    sqlite3_stmt* lisays = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Myyjät\" (Nimi, \"Lisänimi\", Osoite, Paikka, Puhelin, Fax, Numero, Pankki, Tili, Asno) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        -1, &lisays, nullptr);
    for (qsizetype alku = 0; alku + 12 <= rivit.size(); alku += 12) {
        for (int k = 0; k < 10; ++k) {
            const QByteArray arvo = tallennettava(rivit[alku + k]);
            sqlite3_bind_text(lisays, k + 1, arvo.constData(), static_cast<int>(arvo.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(lisays);
        sqlite3_reset(lisays);
    }
    sqlite3_finalize(lisays);
    suorita(db, "COMMIT");
    sqlite3_close(db);
}

void perusVienti(const QString& rekisteri, const QString& kto)
{
    sqlite3* db = avaa(rekisteri);
    sqlite3_stmt* luku = nullptr;
    sqlite3_prepare_v2(db, "SELECT Nimi, \"Lisänimi\", Osoite, Paikka, Puhelin, Numero FROM \"Myyjät\" ORDER BY rowid",
                       -1, &luku, nullptr);
    QFile tiedosto(kto);
    tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate);
    while (sqlite3_step(luku) == SQLITE_ROW) {
        QByteArray kortti;
        for (int k = 0; k < 6; ++k) {
            const auto* arvo = reinterpret_cast<const char*>(sqlite3_column_text(luku, k));
            kortti +=
                os::encode(QString::fromUtf8(arvo ? arvo : ""), os::CodePage::Dos850).leftJustified(255, ' ', true)
                + "\r\n";
        }
        tiedosto.write(kortti);
    }
    // A careful writer's file is on the disk when it is done, as the program's is.
    tiedosto.flush();
    ::fsync(tiedosto.handle());
    sqlite3_finalize(luku);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    QTemporaryDir juuri;
    gJuurenPolku = juuri.path() + u'/';
    gKortistoSana = QStringLiteral("myyjä");
    const QString kt2 = juuri.filePath(QStringLiteral("myyjä.kt2"));
    {
        QFile tiedosto(kt2);
        tiedosto.open(QIODevice::WriteOnly);
        tiedosto.write(kt2Tiedosto());
    }
    const QString tyhja = juuri.filePath(QStringLiteral("tyhja.qmk"));
    const QString perusTyhja = juuri.filePath(QStringLiteral("perus.qmk"));
    // A fresh empty register before each run.
    const auto uusiTyhja = [](const QString& polku) {
        QFile::remove(polku);
        luoKortistotiedosto(polku);
    };

    std::vector<Tulos> tulokset;
    tulokset.push_back(vertaa("merge of a .kt2 file (10,000 cards)",
                              {[&] { YhdistaDOSmyyjakortisto(kt2); },
                               [&] {
                                   gKortistoRs.reset();
                                   uusiTyhja(tyhja);
                                   jet::Database kanta = jet::Database::open(tyhja);
                                   avaaKortistonRs(kanta, QStringLiteral("Myyjät"));
                               }},
                              {[&] { perusTuonti(perusTyhja, kt2); }, [&] { uusiTyhja(perusTyhja); }}));
    if (gKortistoRs->recordCount() != kortteja)
        std::printf("MISMATCH: the merge added %d sellers\n", gKortistoRs->recordCount());
    gKortistoRs.reset();

    const QString rekisteri = juuri.filePath(QStringLiteral("myyja.qmk"));
    std::printf("generating %d sellers...\n", myyjia);
    luoKortisto(rekisteri, 37);
    jet::Database kanta = jet::Database::open(rekisteri);
    avaaKortistonRs(kanta, QStringLiteral("Myyjät"));
    const QString kto = juuri.filePath(QStringLiteral("ulos.kto"));
    const QString perusKto = juuri.filePath(QStringLiteral("perus.kto"));
    tulokset.push_back(vertaa(
        "writing a .kto file (20,000 sellers)",
        {[&] { TallennaDOSkortistoksi(QStringLiteral("rivitila")); }, [&] { kehotteet.answerFile(kto); }},
        {[&] { perusVienti(rekisteri, perusKto); }}));
    if (QFile(kto).size() != QFile(perusKto).size()) std::printf("MISMATCH: the two .kto files differ in size\n");
    gKortistoRs.reset();

    tulostaSuhteet(tulokset);
    bench::printReportedFailures(kehotteet);
    return 0;
}
