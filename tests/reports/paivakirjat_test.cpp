// The purchase-invoice journal and what every journal shares: the hand-over file as the
// bookkeeping program reads it, the lines of the period's postings, the targets a journal may
// replace, and the file left as it was when a run fails.
#include "paivakirjat_fixture.h"

#include "platform/os/files.h"
#include "platform/print/printers.h"
#include "reports/paivakirjat_internal.h"
#include "support/workstations.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QDate alku(2024, 1, 1);
const QDate loppu(2024, 1, 31);

using paivakirja::UusiTiedosto;

class Laskupaivakirja_ : public PaivakirjaTesti {
protected:
    bool kirjoita(bool seliteSellaisenaan = true, const QString& tiedosto = {})
    {
        return kirjoitaLaskupaivakirja({tiedosto.isEmpty() ? oletus() : tiedosto, QStringLiteral("1.1.2024"),
                                        QStringLiteral("31.1.2024"), QStringLiteral("OSTOLASKUT"), seliteSellaisenaan});
    }

    // Files of the company folder, the ledger and its settings left out.
    QStringList tiedostot() const
    {
        QStringList nimet = QDir(gYrityksenHakemisto).entryList(QDir::Files | QDir::Hidden);
        nimet.removeAll(QFileInfo(gOstoreskontraKanta).fileName());
        nimet.removeAll(QStringLiteral("perus.oma"));
        return nimet;
    }

    // Folders of the company folder, hidden ones too.
    QStringList kansiot() const
    {
        return QDir(gYrityksenHakemisto).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(Laskupaivakirja_, HandsTheBookkeepingProgramOneTableOfElevenColumnsAndNothingOfOurs)
{
    ostolasku(QStringLiteral("1"), alku, 100, 24);
    ASSERT_TRUE(kirjoita());
    const PeerTable taulu = readAsPeer(oletus(), laskupaivakirjanTaulu);
    ASSERT_TRUE(taulu.opened) << taulu.error.toStdString();
    EXPECT_EQ(taulu.columns,
              (QStringList{"Tositenumero INTEGER", "Paivamaara TEXT(11)", "Tositelaji TEXT(8)",
                           "Kustannuspaikka TEXT(8)", "Laskunnumero TEXT(8)", "Selite1 TEXT(30)", "Selite2 TEXT(30)",
                           "Debet TEXT(8)", "Kredit TEXT(8)", "Summa DOUBLE", "Tunniste TEXT(1)"}));
    ASSERT_EQ(taulu.schema.size(), 1) << taulu.schema.join(u'\n').toStdString();
    EXPECT_TRUE(taulu.schema[0].startsWith(QStringLiteral("CREATE TABLE")));
    EXPECT_FALSE(taulu.schema[0].contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
    EXPECT_EQ(taulu.rows.size(), 3);
    EXPECT_EQ(tiedostot(), QStringList{QStringLiteral("ostolask.qnp")});
}

TEST_F(Laskupaivakirja_, TakesEachInvoiceOfThePeriodOnceInVoucherOrderWithItsPostingsAsTheyStand)
{
    const QString pitka = QString(40, u'x');
    lasku(QStringLiteral("10"), QDate(2024, 1, 15));
    viennit(QStringLiteral("1"),
            {{QStringLiteral("4000"), {}, 100, QStringLiteral("ABCDEFGH"), {}, pitka, QStringLiteral("toinen")},
             {QStringLiteral("****"), QStringLiteral("2871"), 100}});
    // Paid in two instalments: the history row shares the id, and even when it was edited to another
    // voucher number the postings come once, where the invoice's first row stands.
    lasku(QStringLiteral("12"), loppu, {{QStringLiteral("Tila"), QStringLiteral("4")}});
    lasku(QStringLiteral("9"), loppu, {{QStringLiteral("Laskuntunniste"), QStringLiteral("2")}});
    viennit(QStringLiteral("2"), {{QStringLiteral("4000"), QStringLiteral("2871"), 20}});
    // A credit note on the first day, its postings with the amount's sign.
    lasku(QStringLiteral("9"), alku, {{QStringLiteral("Tila"), QStringLiteral("1")}});
    viennit(QStringLiteral("4"), {{QStringLiteral("4000"), {}, -50}});
    lasku(QStringLiteral("8"), QDate(2024, 2, 1));  // after the period
    viennit(QStringLiteral("5"), {{QStringLiteral("4000"), QStringLiteral("2871"), 7}});
    lasku(QStringLiteral("11"), alku);  // no postings

    ASSERT_TRUE(kirjoita());
    EXPECT_EQ(vertainen(),
              (QStringList{
                  "9|1.1.2024|OSTOLASK||L9|||****|4000|50|<null>",
                  "9|31.1.2024|OSTOLASK||L9|||4000|2871|20|<null>",
                  "10|15.1.2024|OSTOLASK|ABCDEF|L10|" + QString(30, u'x') + "|toinen|4000|****|100|<null>",
                  "10|15.1.2024|OSTOLASK||L10|||****|2871|100|<null>",
              }));
}

TEST_F(Laskupaivakirja_, WithTheSellerAndTheGoodsEveryLineOfAnInvoiceCarriesTheirTexts)
{
    lasku(QStringLiteral("5"), alku, {{QStringLiteral("Myyjän nimi"), QString(35, u'M')}});
    viennit(QStringLiteral("1"),
            {{QStringLiteral("4000"), QStringLiteral("****"), 10, {}, {}, QStringLiteral("a")},
             {QStringLiteral("****"), QStringLiteral("2871"), 10, {}, {}, QStringLiteral("b")}});
    ASSERT_TRUE(kirjoita(false));
    const QString tekstit = QString(30, u'M') + QStringLiteral("|Tavara 5");
    const QStringList rivit = vertainen();
    ASSERT_EQ(rivit.size(), 2);
    for (const QString& rivi : rivit) EXPECT_TRUE(rivi.contains(tekstit)) << rivi.toStdString();
}

TEST_F(Laskupaivakirja_, AnEmptyPeriodLeavesAnEmptyTable)
{
    ostolasku(QStringLiteral("1"), QDate(2023, 12, 31), 10, 2);
    ASSERT_TRUE(kirjoita());
    EXPECT_EQ(readAsPeer(oletus(), laskupaivakirjanTaulu).columns.size(), 11);
    EXPECT_TRUE(vertainen().isEmpty());
}

// The default file and an earlier journal are replaced as they stand; any other file only on
// the user's word; the ledger and the seller register never.
TEST_F(Laskupaivakirja_, ReplacesOnlyWhatIsAJournalOrWhatTheUserGivesUp)
{
    ostolasku(QStringLiteral("1"), alku, 100, 24);
    const QString vieras = gYrityksenHakemisto + QStringLiteral("muistio.txt");
    const QString vanha = gYrityksenHakemisto + QStringLiteral("tammikuu.qnp");
    writeBytes(oletus(), "ei tietokanta");
    writeBytes(vieras, "tärkeä");
    ASSERT_TRUE(kirjoita());
    ASSERT_TRUE(kirjoita(true, vanha));
    ASSERT_TRUE(kirjoita(true, vanha));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(vertainen().size(), 3);
    EXPECT_EQ(vertainen(vanha).size(), 3);

    prompts.answer(ui::vbNo);
    EXPECT_FALSE(kirjoita(true, vieras));
    EXPECT_EQ(readBytes(vieras), QByteArray("tärkeä"));
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(kirjoita(true, vieras));
    EXPECT_EQ(vertainen(vieras).size(), 3);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text,
              "Tiedosto " + vieras + " on jo olemassa eikä se ole päiväkirjatiedosto. Korvataanko se?");
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("KORVATAANKO TIEDOSTO?"));
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNo);

    writeBytes(gYrityksenHakemisto + QStringLiteral("myyja.qmk"), "rekisteri");
    const QByteArray kirjanpito = readBytes(gOstoreskontraKanta);
    for (const QString& kielletty : {gOstoreskontraKanta, gYrityksenHakemisto + QStringLiteral("myyja.qmk"),
                                     gYrityksenHakemisto + QStringLiteral("./oy o'brien.kvo")}) {
        prompts.messages.clear();
        EXPECT_FALSE(kirjoita(true, kielletty));
        EXPECT_EQ(prompts.messageTexts(), QStringList{"Tiedostoon " + kielletty + " ei voi kirjoittaa päiväkirjaa."});
    }
    EXPECT_EQ(readBytes(gOstoreskontraKanta), kirjanpito);
    EXPECT_EQ(readBytes(gYrityksenHakemisto + QStringLiteral("myyja.qmk")), QByteArray("rekisteri"));
}

TEST_F(Laskupaivakirja_, ARunThatFailsLeavesThePreviousFileAsItWasAndNoTemporaryFile)
{
    ostolasku(QStringLiteral("1"), alku, 100, 24);
    ASSERT_TRUE(kirjoita());
    const QByteArray edellinen = readBytes(oletus());
    // A voucher number beyond a journal's 32-bit column fails the run halfway through the lines.
    ostolasku(QStringLiteral("99999999999"), alku, 5, 1);
    expectVbError(
        6, [&] { kirjoita(); }, "overflowing voucher number");
    EXPECT_EQ(readBytes(oletus()), edellinen);
    EXPECT_EQ(tiedostot(), QStringList{QStringLiteral("ostolask.qnp")});
    EXPECT_EQ(kansiot(), QStringList());
}

// Two workstations write the journal to one file at once, with no file there or over an earlier
// journal: the first to put its file in place keeps it, and the other is told plainly and leaves it.
TEST_F(Laskupaivakirja_, OfTwoWorkstationsWritingOneJournalTheSecondIsToldAndTheFirstsFileStays)
{
    ostolasku(QStringLiteral("1"), alku, 100, 24);
    ostolasku(QStringLiteral("2"), QDate(2024, 2, 1), 50, 12);
    for (const bool aiempi : {false, true}) {
        SCOPED_TRACE(aiempi ? "over an earlier journal" : "no file there");
        QFile::remove(oletus());
        if (aiempi) {
            ASSERT_TRUE(kirjoita());
        }
        StartedWorkstation toinen;
        toinen.start([&] {
            // Built while the other builds too; put in place after the other's is there.
            UusiTiedosto::ennenPaikalleen() = [&] {
                toinen.meet();
                toinen.meet();
            };
            const bool kirjoitettu = kirjoitaLaskupaivakirja(
                {oletus(), QStringLiteral("1.1.2024"), QStringLiteral("29.2.2024"), QStringLiteral("KAKSI"), true});
            return !kirjoitettu && prompts.problems.isEmpty()
                && prompts.messageTexts()
                == QStringList{"Toinen työasema kirjoitti tiedoston " + os::nativePath(oletus())
                               + " sillä välin. Tätä päiväkirjaa ei tallennettu sen tilalle."};
        });
        UusiTiedosto::ennenPaikalleen() = [&] { toinen.meet(); };
        EXPECT_TRUE(kirjoita());
        UusiTiedosto::ennenPaikalleen() = {};
        toinen.meet();
        EXPECT_TRUE(toinen.endedWell());
        EXPECT_EQ(vertainen().size(), 3) << "January's three lines, not the other's six";
        EXPECT_EQ(kansiot(), QStringList());
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The bookkeeping program's write into the earlier journal, ended by a crash after it had spilled
// into the file, left its rollback journal beside the file. It belongs to the earlier file: the
// new journal that takes the name is never rolled back with it, and the bookkeeping program reads
// the new journal whole.
TEST_F(Laskupaivakirja_, AnInterruptedWriteIntoTheEarlierJournalIsNotRolledBackIntoTheNewOne)
{
    for (int n = 1; n <= 60; ++n) ostolasku(QString::number(n), alku, 100, 24);
    ASSERT_TRUE(kirjoita());
    {
        // The file and its journal as the crash left them: copied aside while the write is under
        // way, and put back once it has been given up.
        const QString kesken = oletus() + QStringLiteral(".kesken");
        sqlite3* vertainen = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(oletus()).constData(), &vertainen), SQLITE_OK);
        // Rows enough to spill the write into the file before its commit.
        ASSERT_EQ(sqlite3_exec(vertainen,
                               "PRAGMA cache_size = 2; BEGIN; UPDATE pvk01_laskupäiväkirja SET Selite1 = 'kesken'; "
                               "INSERT INTO pvk01_laskupäiväkirja SELECT * FROM pvk01_laskupäiväkirja; "
                               "INSERT INTO pvk01_laskupäiväkirja SELECT * FROM pvk01_laskupäiväkirja; "
                               "INSERT INTO pvk01_laskupäiväkirja SELECT * FROM pvk01_laskupäiväkirja",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(QFile::copy(oletus(), kesken));
        ASSERT_TRUE(QFile::copy(oletus() + QStringLiteral("-journal"), kesken + QStringLiteral("-journal")));
        sqlite3_close(vertainen);
        ASSERT_TRUE(QFile::remove(oletus()));
        ASSERT_TRUE(QFile::rename(kesken, oletus()));
        ASSERT_TRUE(QFile::rename(kesken + QStringLiteral("-journal"), oletus() + QStringLiteral("-journal")));
    }
    for (int n = 61; n <= 120; ++n) ostolasku(QString::number(n), alku, 100, 24);
    ASSERT_TRUE(kirjoitaLaskupaivakirja(
        {oletus(), QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"), QStringLiteral("UUSI"), true}));
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    // Opened as the journal window opens it, and then as the bookkeeping program reads it.
    jet::Database::open(oletus(), jet::OpenMode::ReadOnly).close();
    const QStringList rivit = vertainen();
    EXPECT_EQ(rivit.size(), 360);
    EXPECT_EQ(rivit.filter(QStringLiteral("|UUSI|")).size(), 360);
}

// The same crash on another workstation after this run looked at the earlier file, in the moment
// its commit had the rollback journal on the disk and had not yet touched the file: the earlier
// file is as the run saw it, and its journal goes with it when the new journal takes the name.
TEST_F(Laskupaivakirja_, AJournalLeftBesideTheEarlierFileAfterTheLookIsNotAppliedToTheNewOne)
{
    for (int n = 1; n <= 60; ++n) ostolasku(QString::number(n), alku, 100, 24);
    ASSERT_TRUE(kirjoita());
    const QByteArray nimi = QFile::encodeName(oletus());
    UusiTiedosto::ennenPaikalleen() = [&] {
        struct stat ennen {};
        ASSERT_EQ(::stat(nimi.constData(), &ennen), 0);
        const QString talteen = oletus() + QStringLiteral(".talteen");
        sqlite3* vertainen = nullptr;
        ASSERT_EQ(sqlite3_open(nimi.constData(), &vertainen), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(vertainen,
                               "PRAGMA cache_size = 2; BEGIN; UPDATE pvk01_laskupäiväkirja SET Selite1 = 'kesken'; "
                               "INSERT INTO pvk01_laskupäiväkirja SELECT * FROM pvk01_laskupäiväkirja",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(QFile::copy(oletus() + QStringLiteral("-journal"), talteen));
        // Rolled back in place: the file's bytes, size and identity are the earlier ones again.
        sqlite3_close(vertainen);
        ASSERT_TRUE(QFile::rename(talteen, oletus() + QStringLiteral("-journal")));
        const struct timespec ajat[2] = {ennen.st_atim, ennen.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, nimi.constData(), ajat, 0), 0);
    };
    for (int n = 61; n <= 120; ++n) ostolasku(QString::number(n), alku, 100, 24);
    ASSERT_TRUE(kirjoitaLaskupaivakirja(
        {oletus(), QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"), QStringLiteral("UUSI"), true}));
    UusiTiedosto::ennenPaikalleen() = {};
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(oletus() + QStringLiteral("-journal")));
    jet::Database::open(oletus(), jet::OpenMode::ReadOnly).close();
    const QStringList rivit = vertainen();
    EXPECT_EQ(rivit.size(), 360);
    EXPECT_EQ(rivit.filter(QStringLiteral("|UUSI|")).size(), 360);
}

// A run ended by a kill while it built the journal leaves its folder beside the target; the next
// journal there removes it, and nothing of the user's that merely looks like it.
TEST_F(Laskupaivakirja_, TheFolderOfAKilledRunGoesWithTheNextJournalAndNothingElse)
{
    ostolasku(QStringLiteral("1"), alku, 100, 24);
    EXPECT_TRUE(killedInChild([&] {
        UusiTiedosto::ennenPaikalleen() = [] { raise(SIGKILL); };
        kirjoita();
    }));
    ASSERT_EQ(kansiot().size(), 1);
    EXPECT_TRUE(kansiot().first().startsWith(QStringLiteral(".ostolask.qnp.uusi-")));
    const QString kayttajan = gYrityksenHakemisto + QStringLiteral(".ostolask.qnp.uusi-abc");
    QDir().mkpath(kayttajan);
    ASSERT_TRUE(kirjoita());
    EXPECT_EQ(kansiot(), QStringList{QStringLiteral(".ostolask.qnp.uusi-abc")});
    EXPECT_EQ(vertainen().size(), 3);
}

// The printouts on paper as the user sees them, read back from a PDF; PAIVAKIRJA_PDF_KUVA names
// a file prefix for PNG pictures of the pages.
TEST_F(Laskupaivakirja_, APdfShowsThePeriodTheColumnsTheTotalsAndTheNewPurchaseDebt)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    ostolasku(QStringLiteral("1"), alku, 100, 24);
    ostolasku(QStringLiteral("2"), loppu, 50, 12);
    lasku(QStringLiteral("3"), loppu);  // a credit note lowers the debt
    viennit(QStringLiteral("3"), {{QStringLiteral("2871"), QStringLiteral("4000"), 20}});
    ASSERT_TRUE(kirjoita());
    ASSERT_TRUE(kirjoitaKustannuspaikkayhteenveto({gYrityksenHakemisto + QStringLiteral("yhteenveto.qnp"),
                                                   QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"),
                                                   QStringLiteral("Ostor kp"), true}));
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    const auto pdf = [&](const QString& nimi, const std::function<void()>& tulosta) {
        const QString polku = rootPath(nimi);
        prompts.answerFile(polku);
        tulosta();
        QProcess teksti;
        teksti.start(pdfToText, {QStringLiteral("-layout"), polku + QStringLiteral(".pdf"), QStringLiteral("-")});
        EXPECT_TRUE(teksti.waitForFinished());
        const QString kuva = qEnvironmentVariable("PAIVAKIRJA_PDF_KUVA");
        if (!kuva.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                               polku + QStringLiteral(".pdf"), kuva + nimi});
        return QString::fromUtf8(teksti.readAllStandardOutput()).simplified();
    };
    const QString paivakirja = pdf(QStringLiteral("paivakirja"), [&] {
        LaskuPvkPaperille(oletus(), QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"));
    });
    for (const QString& odotettu :
         {QStringLiteral("Ostolaskupäiväkirja"), QStringLiteral("Jakso: 1.1.2024 - 31.1.2024"),
          QStringLiteral("Tos.no Päivämäärä Tos.laji Kust.p. Laskunnum Selite1 Debet Kredit Summa"),
          QStringLiteral("2 31.1.2024 OSTOL L2 **** 2871 62,00"), QStringLiteral("Rivejä 7 kpl"),
          QStringLiteral("Ostolaskut yht. 166,00")})
        EXPECT_TRUE(paivakirja.contains(odotettu)) << odotettu.toStdString() << "\n" << paivakirja.toStdString();
    const QString yhteenveto = pdf(QStringLiteral("yhteenveto"), [&] {
        KustannuspaikkayhteenvetoOrPaperille(gYrityksenHakemisto + QStringLiteral("yhteenveto.qnp"),
                                             QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"));
    });
    for (const QString& odotettu : {QStringLiteral("Kustannuspaikkayhteenveto (ostor kp)"),
                                    QStringLiteral("Kustannuspaikka Summa"), QStringLiteral("206,00")})
        EXPECT_TRUE(yhteenveto.contains(odotettu)) << odotettu.toStdString() << "\n" << yhteenveto.toStdString();
}

}  // namespace
