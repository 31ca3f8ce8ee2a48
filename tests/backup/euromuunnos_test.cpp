// The euro copy of a markka company: the new folder's name, the conversion, and a failure at any
// step leaving no new company and no mark.
#include "varmuus_fixture.h"

#include "backup/euromuunnos.h"
#include "backup/frmkysyeurohakemisto.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/window_captions.h"
#include "support/captions.h"
#include "support/neighbours.h"
#include "support/placeholders.h"
#include "support/workstations.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {

// Another workstation inside the markka ledger: a write transaction that has raised every invoice
// and not yet its posting, its pages kept in its cache or spilled into the file, until the test has
// met it twice. It then raises the postings and commits. Only the plain library: a small cache is
// what makes a writer spill before its commit.
bool kirjoitaKesken(const QString& kirjanpito, bool tiedostoon, SecondWorkstation& toinen)
{
    sqlite3* kanta = nullptr;
    bool onnistui = sqlite3_open(QFile::encodeName(kirjanpito).constData(), &kanta) == SQLITE_OK;
    const char* alku = tiedostoon ? "PRAGMA cache_size = 2; BEGIN; UPDATE Ostolaskut SET Summa = Summa + 100"
                                  : "BEGIN; UPDATE Ostolaskut SET Summa = Summa + 100";
    onnistui = onnistui && sqlite3_exec(kanta, alku, nullptr, nullptr, nullptr) == SQLITE_OK;
    toinen.meet();
    toinen.meet();
    onnistui = onnistui
        && sqlite3_exec(kanta, "UPDATE Tiliöintirivit SET Summa = Summa + 100; COMMIT", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close(kanta);
    return onnistui;
}

class Euroiksi : public VarmuusTesti {
protected:
    void SetUp() override
    {
        VarmuusTesti::SetUp();
        vanha = rootPath(QStringLiteral("abcdef"));
        uusi = rootPath(QStringLiteral("abcdeuro"));
        luoYritys();
    }

    // The markka company abcdef: a ledger of three invoices and a posting, two settings files
    // and the time stamps' database.
    void luoYritys()
    {
        QDir().mkpath(vanha);
        gYrityksenHakemisto = vanha + u'/';
        LuoTietokanta(vanha + QStringLiteral("/abcdef.kvo"));
        jet::Database kanta = jet::Database::open(vanha + QStringLiteral("/abcdef.kvo"));
        for (const auto& [summa, valuutassa] : {std::pair{100.0, 100.0}, {0.03, 0.0}, {-100.0, 0.0}})
            kanta.execute(QStringLiteral("INSERT INTO Ostolaskut (Summa, Avoinna, [Laskun summa valuutassa]) "
                                         "VALUES (?, ?, ?)"),
                          {summa, summa, valuutassa});
        kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Summa) VALUES (100)"));
        put(QStringLiteral("abcdef/perus.oma"), ("txtNimi = Abc\r\ntxtPolku = " + vanha + "/lomakkeet\r\n").toUtf8());
        put(QStringLiteral("abcdef/muu.oma"), ("lstRahayksikko = mk\r\ntxtIso = " + vanha.toUpper() + "\r\n").toUtf8());
        database(QStringLiteral("abcdef/aikleima.oma"), 2);
    }

    // The new folder reserved as the dialog's OK does, then the conversion.
    bool muunna()
    {
        EXPECT_EQ(varaaEuroHakemisto(QStringLiteral("abcdeuro")), QString());
        return MuunnaYritysEuroiksi(vanha, uusi);
    }

    // Nothing of a conversion: no new company, no hidden folder of the work, no mark.
    void expectNothingLeft() const
    {
        EXPECT_TRUE(QDir(uusi).isEmpty());
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  QFileInfo::exists(uusi) ? 2 : 1);
        EXPECT_FALSE(QFileInfo::exists(vanha + QStringLiteral("/muunnett.oma")));
    }

    QStringList kansiot() const
    {
        return QDir(root.path()).entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A conversion killed at its first rename, while it copies the company: its hidden work and its
    // reserved folder stay.
    void tapaKopioidessa()
    {
        ASSERT_TRUE(killedInChild([this] {
            killAtRename(1);
            muunna();
        }));
    }

    QString vanha;
    QString uusi;
};

TEST_F(Euroiksi, AMarkkaCompanyBecomesANewEuroCompanyAndIsMarkedConverted)
{
    const QByteArray aikaleimat = databaseContent(vanha + QStringLiteral("/aikleima.oma"));
    put(QStringLiteral("abcdef/muunnett.oma"), "TILA = vanha\r\n");
    ASSERT_TRUE(muunna());

    const QString kirjanpito = uusi + QStringLiteral("/abcdeuro.kvo");
    EXPECT_EQ(databaseRows(kirjanpito, "SELECT Summa, Avoinna, [Laskun summa valuutassa] FROM Ostolaskut"),
              (QStringList{"16.82|16.82|100", "0.01|0.01|0", "-16.82|-16.82|0"}));
    EXPECT_EQ(databaseRows(kirjanpito, "SELECT Summa FROM Tiliöintirivit"), QStringList{"16.82"});
    EXPECT_FALSE(QFileInfo::exists(uusi + QStringLiteral("/abcdef.kvo")));
    EXPECT_EQ(databaseRows(vanha + QStringLiteral("/abcdef.kvo"), "SELECT Summa FROM Ostolaskut"),
              (QStringList{"100", "0.03", "-100"}));
    EXPECT_EQ(readBytes(uusi + QStringLiteral("/perus.oma")),
              ("txtNimi = Abc\r\ntxtPolku = " + uusi + "/lomakkeet\r\nlstRahayksikko = EURO\r\n").toUtf8());
    // A path in other letters is another path here.
    EXPECT_EQ(readBytes(uusi + QStringLiteral("/muu.oma")),
              ("lstRahayksikko = EURO\r\ntxtIso = " + vanha.toUpper() + "\r\n").toUtf8());
    EXPECT_EQ(databaseContent(uusi + QStringLiteral("/aikleima.oma")), aikaleimat);
    EXPECT_FALSE(QFileInfo::exists(uusi + QStringLiteral("/muunnett.oma")));
    const QString merkki = vanha + QStringLiteral("/muunnett.oma");
    EXPECT_EQ(fe_LueAsetus(merkki, {}, QStringLiteral("TILA")), QStringLiteral("valmis"));
    EXPECT_EQ(fe_LueAsetus(merkki, {}, QStringLiteral("KOHDEHAKEMISTO")), uusi);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("abcdef"), QStringLiteral("abcdeuro")}));
}

// The markka company's settings are read as the program's readers read them: a file that an editor
// saved as UTF-8 with its mark comes into the euro company in the program's code page.
TEST_F(Euroiksi, ASettingsFileSavedAsUtf8IsConvertedAsTheReadersReadIt)
{
    const QByteArray merkki("\xEF\xBB\xBF");
    const QString nimi = QStringLiteral("txtNimi = \u00C4bc\r\n");
    put(QStringLiteral("abcdef/perus.oma"), merkki + (nimi + "txtPolku = " + vanha + "/lomakkeet\r\n").toUtf8());
    ASSERT_TRUE(muunna());
    EXPECT_EQ(
        readBytes(uusi + QStringLiteral("/perus.oma")),
        os::encode(nimi + "txtPolku = " + uusi + "/lomakkeet\r\nlstRahayksikko = EURO\r\n", os::CodePage::Windows1252));
}

// With another workstation inside the markka ledger the euro ledger is one committed state of it,
// every invoice with its posting, or the conversion stops; what the other program keeps in the
// company while it works (the ledger's journal, its busy marker) stays there.
TEST_F(Euroiksi, AWriterInsideTheMarkkaLedgerNeverTearsTheEuroLedger)
{
    expectProblemReports();
    {
        jet::Database kanta = jet::Database::open(vanha + QStringLiteral("/abcdef.kvo"));
        jet::Transaction kerralla(kanta);
        for (int lasku = 1; lasku <= 600; ++lasku) {
            kanta.execute(QStringLiteral("INSERT INTO Ostolaskut (Laskuntunniste, Summa) VALUES (?, 100)"), {lasku});
            kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Summa) VALUES (?, 100)"), {lasku});
        }
        kerralla.commit();
    }
    put(QStringLiteral("abcdef/~varattu.txt"), "Maija\r\n");
    const QString eroavat = QStringLiteral(
        "SELECT Count(*) FROM Ostolaskut INNER JOIN Tiliöintirivit ON Ostolaskut.Laskuntunniste = "
        "Tiliöintirivit.Laskuntunniste WHERE Ostolaskut.Summa <> Tiliöintirivit.Summa");
    int muunnettuja = 0;
    int revenneita = 0;
    constexpr int kokeita = 20;
    for (int koe = 0; koe < kokeita; ++koe) {
        const bool tiedostoon = koe % 2 == 1;
        SCOPED_TRACE(tiedostoon ? "spilled into the file" : "in the writer's cache");
        const QString nimi = QStringLiteral("eur%1").arg(koe);
        ASSERT_EQ(varaaEuroHakemisto(nimi), QString());
        SecondWorkstation toinen;
        toinen.start([&] { return kirjoitaKesken(vanha + QStringLiteral("/abcdef.kvo"), tiedostoon, toinen); });
        toinen.meet();
        const bool valmis = MuunnaYritysEuroiksi(vanha, rootPath(nimi));
        toinen.meet();
        EXPECT_TRUE(toinen.endedWell());
        // The file holds only what was committed while the writer keeps its changes to itself.
        EXPECT_TRUE(valmis || tiedostoon);
        if (!valmis) continue;
        ++muunnettuja;
        const QString euro = rootPath(nimi + u'/' + nimi + QStringLiteral(".kvo"));
        const bool revennyt = databaseRows(euro, eroavat) != QStringList{"0"};
        revenneita += revennyt;
        EXPECT_FALSE(revennyt);
        EXPECT_EQ(QDir(rootPath(nimi)).entryList({QStringLiteral("*-journal"), QStringLiteral("~varattu.txt")}),
                  QStringList());
    }
    std::printf("%d conversions with a writer inside the markka ledger: %d converted, %d stopped, %d torn\n",
                kokeita, muunnettuja, kokeita - muunnettuja, revenneita);
}

TEST_F(Euroiksi, AFailureAtAnyStepLeavesNoNewCompanyAndNoMark)
{
    expectProblemReports();
    const QString vieras = uusi + QStringLiteral("/toisen.txt");
    const struct {
        const char* vaihe;
        std::function<void()> vika;
    } tapaukset[] = {
        {"copy", [this] { QFile::remove(vanha + QStringLiteral("/abcdef.kvo")); }},
        {"amounts", [this] { jet::Database::open(vanha + "/abcdef.kvo").execute("DROP TABLE Tiliöintipohjat"); }},
        // Another program puts a file into the reserved folder meanwhile: it is left there.
        {"put in place", [&] { writeBytes(vieras, "x"); }},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.vaihe);
        QDir(vanha).removeRecursively();
        QDir(uusi).removeRecursively();
        luoYritys();
        ASSERT_EQ(varaaEuroHakemisto(QStringLiteral("abcdeuro")), QString());
        tapaus.vika();
        prompts.problems.clear();
        EXPECT_FALSE(MuunnaYritysEuroiksi(vanha, uusi));
        EXPECT_EQ(prompts.problems.size(), 1);
        QFile::remove(vieras);
        expectNothingLeft();
    }
}

// A conversion killed midway leaves its hidden work and its reserved folder, which is no company
// yet; the next conversion removes both, and leaves the reservation of one still under way.
TEST_F(Euroiksi, WhatAKilledConversionLeftGoesWithTheNext)
{
    tapaKopioidessa();
    ASSERT_EQ(kansiot(), (QStringList{".abcdeuro.kesken", "abcdef", "abcdeuro"}));
    EXPECT_TRUE(onKeskenOlevaMuunnos(uusi));
    EXPECT_FALSE(onKeskenOlevaMuunnos(vanha));

    ASSERT_EQ(varaaEuroHakemisto(QStringLiteral("toinen")), QString());
    poistaKeskenJaaneetMuunnokset();
    EXPECT_EQ(kansiot(), (QStringList{".toinen.kesken", "abcdef", "toinen"}));
    EXPECT_TRUE(onKeskenOlevaMuunnos(rootPath(QStringLiteral("toinen"))));
    EXPECT_TRUE(MuunnaYritysEuroiksi(vanha, rootPath(QStringLiteral("toinen"))));
    EXPECT_EQ(kansiot(), (QStringList{"abcdef", "toinen"}));
    EXPECT_FALSE(onKeskenOlevaMuunnos(rootPath(QStringLiteral("toinen"))));
}

// The data root is the user's too: whatever of the user's resembles a conversion's work stays as it
// is at the clean-up (another letter case, a file, a link, a pipe, or a folder of the form without
// the lock file a conversion keeps in its work), and the work of the killed conversion goes.
TEST_F(Euroiksi, TheCleanUpOfKilledConversionsTakesOnlyTheirWork)
{
    using Kind = Neighbour::Kind;
    const Neighbours kept(root.path(), {{".abc.KESKEN", Kind::Folder},
                                        {".Kuvat.Kesken", Kind::Folder},
                                        {".kuvat.kesken", Kind::Folder},
                                        {".linkki.kesken", Kind::Link},
                                        {".putki.kesken", Kind::Pipe},
                                        {".tiedosto.kesken"}});
    tapaKopioidessa();
    poistaKeskenJaaneetMuunnokset();
    EXPECT_EQ(kept.changed(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral(".abcdeuro.kesken"))));
    EXPECT_FALSE(QFileInfo::exists(uusi));
}

// A start killed anywhere inside the clean-up of a killed conversion never leaves the reserved folder
// without the work that keeps it out of the company list, and the next clean-up ends it: no
// nameless company is listed.
TEST_F(Euroiksi, ACleanUpKilledAnywhereLeavesNoNamelessCompany)
{
    bool valmis = false;
    for (int kerta = 1; !valmis; ++kerta) {
        SCOPED_TRACE(kerta);
        tapaKopioidessa();
        valmis = !killedInChild([kerta] {
            int poistettu = 0;
            os::setRemove([&](const QString& polku) {
                if (++poistettu == kerta) raise(SIGKILL);
                std::error_code virhe;
                std::filesystem::remove(polku.toStdString(), virhe);
                return virhe;
            });
            poistaKeskenJaaneetMuunnokset();
        });
        EXPECT_TRUE(!QFileInfo::exists(uusi) || onKeskenOlevaMuunnos(uusi)) << kansiot().join(u' ').toStdString();
        poistaKeskenJaaneetMuunnokset();
        EXPECT_EQ(kansiot(), QStringList{"abcdef"});
    }
}

// A conversion killed after any of its renames is finished or undone by the next clean-up: the euro
// company is listed only with the markka company marked as converted into it, and the mark is never
// there without the euro company.
TEST_F(Euroiksi, AConversionKilledAfterAnyRenameIsFinishedOrUndoneWithItsMark)
{
    const QString merkki = vanha + QStringLiteral("/muunnett.oma");
    bool valmis = false;
    bool viimeisteltiin = false;
    for (int kerta = 1; !valmis; ++kerta) {
        SCOPED_TRACE(kerta);
        QDir(uusi).removeRecursively();
        QFile::remove(merkki);
        valmis = !killedInChild([this, kerta] {
            killAtRename(kerta, true);
            muunna();
        });
        poistaKeskenJaaneetMuunnokset();
        const bool euro = QFileInfo::exists(uusi + QStringLiteral("/abcdeuro.kvo"));
        EXPECT_EQ(kansiot(), (euro ? QStringList{"abcdef", "abcdeuro"} : QStringList{"abcdef"}));
        EXPECT_EQ(fe_LueAsetus(merkki, {}, QStringLiteral("KOHDEHAKEMISTO")), euro ? uusi : QString());
        EXPECT_EQ(fe_LueAsetus(merkki, {}, QStringLiteral("TILA")), euro ? QStringLiteral("valmis") : QString());
        viimeisteltiin = viimeisteltiin || (!valmis && euro);
    }
    EXPECT_TRUE(viimeisteltiin) << "some kill fell between the new folder and the mark";
}

// On a share where a removed file still open keeps a placeholder name, the work of a finished
// conversion goes all the same, and the new company is listed.
TEST_F(Euroiksi, OnAShareThatKeepsPlaceholdersAFinishedConversionLeavesNoWork)
{
    keepPlaceholdersOfOpenFiles();
    ASSERT_TRUE(muunna());
    EXPECT_EQ(kansiot(), (QStringList{"abcdef", "abcdeuro"}));
    EXPECT_FALSE(onKeskenOlevaMuunnos(uusi));
}

TEST_F(Euroiksi, TheProposalTakesEuroThenEur1ToEur9ThenNone)
{
    QStringList ehdotukset;
    for (int i = 0; i <= 10; ++i) {
        ehdotukset << EuroHakemistoEhdotus();
        if (!ehdotukset.last().isEmpty()) QDir().mkdir(rootPath(ehdotukset.last()));
    }
    EXPECT_EQ(ehdotukset,
              (QStringList{"abcdeuro", "abcdeur1", "abcdeur2", "abcdeur3", "abcdeur4", "abcdeur5", "abcdeur6",
                           "abcdeur7", "abcdeur8", "abcdeur9", ""}));
}

TEST_F(Euroiksi, TheNewFolderMustBeACompanyFolderNameNotTaken)
{
    const QString saannot =
        QStringLiteral("Hakemiston nimessä saa olla vain kirjaimia a–z, A–Z ja numeroita, enintään 8 merkkiä.");
    const struct {
        QString nimi;
        QString viesti;
    } tapaukset[] = {
        {"", "Syötä hakemistonimi"}, {"..", saannot},
        {"../ulos", saannot},        {"a b", saannot},
        {"yhdeksan9", saannot},      {"abcdef", "Hakemisto on jo olemassa. Anna hakemistolle toinen nimi."},
    };
    for (const auto& t : tapaukset) EXPECT_EQ(varaaEuroHakemisto(t.nimi), t.viesti) << t.nimi.toStdString();
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("ulos"))));
    EXPECT_EQ(varaaEuroHakemisto(QStringLiteral("Uusi8")), QString());
    EXPECT_TRUE(QFileInfo(rootPath(QStringLiteral("Uusi8"))).isDir());

    // Made elsewhere after the look: the making itself finds it taken.
    ennenHakemistonLuontia() = [](const QString& kansio) { QDir().mkdir(kansio); };
    EXPECT_EQ(varaaEuroHakemisto(QStringLiteral("toinen")),
              QStringLiteral("Hakemisto on jo olemassa. Anna hakemistolle toinen nimi."));
}

TEST_F(Euroiksi, CustomerAndProductRegistersConvertTheirAmounts)
{
    {
        jet::Database asiakkaat = jet::Database::create(vanha + QStringLiteral("/asiakas.qak"));
        asiakkaat.execute("CREATE TABLE Asiakkaat (Nimi TEXT(50), [Ostanut mk] DOUBLE)");
        asiakkaat.execute("INSERT INTO Asiakkaat VALUES ('A', 100)");
        jet::Database tuotteet = jet::Database::create(vanha + QStringLiteral("/tuote.qtk"));
        tuotteet.execute(
            "CREATE TABLE Tuotteet (Ostohinta DOUBLE, Myyntihinta DOUBLE, Myyntihinta2 DOUBLE, "
            "Myyntihinta3 DOUBLE, [Myyty mk] DOUBLE, [Ostettu mk] DOUBLE, Muu DOUBLE)");
        tuotteet.execute("INSERT INTO Tuotteet VALUES (100, 0.03, -100, 5.94573, 1, 2, 100)");
    }
    MuunnaAsiakaskortistot(vanha);
    MuunnaTuotekortistot(vanha);
    EXPECT_EQ(databaseRows(vanha + QStringLiteral("/asiakas.qak"), "SELECT * FROM Asiakkaat"), QStringList{"A|16.82"});
    EXPECT_EQ(databaseRows(vanha + QStringLiteral("/tuote.qtk"), "SELECT * FROM Tuotteet"),
              QStringList{"16.82|0.01|-16.82|1|0.17|0.34|100"});
}

// The conversion of a ledger waits while another workstation writes it, and then converts it.
TEST_F(Euroiksi, ALedgerIsConvertedAfterAnotherWorkstationsWrite)
{
    const QString kirjanpito = vanha + QStringLiteral("/abcdef.kvo");
    EXPECT_TRUE(whileAnotherHoldsTheWriteLock(kirjanpito, [&] { MuunnaOstoreskontratietokannat(vanha); }));
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(databaseRows(kirjanpito, "SELECT Summa FROM Ostolaskut"), (QStringList{"16.82", "0.01", "-16.82"}));
}

TEST_F(Euroiksi, TheFolderDialogLooksFinished)
{
    frmKysyEuroHakemisto ikkuna(QStringLiteral("abcdeuro"));
    ikkuna.show();
    expectCaptionsShownWhole(&ikkuna);
    EXPECT_GE(ikkuna.width(), ui::captionWidth(ikkuna.windowTitle()));
    EXPECT_EQ(ikkuna.windowTitle(), QStringLiteral("Kopioi ostoreskontra-aineisto euroiksi"));
}

}  // namespace
