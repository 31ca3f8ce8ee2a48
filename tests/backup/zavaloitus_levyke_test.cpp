// The company backup onto removable media and its restore: media that fill up, old backups on a
// medium, a medium that is not there, and a restore that changes nothing until all it takes reads.
#include "varmuus_fixture.h"

#include "backup/euromuunnos.h"
#include "backup/formvarmuuskopio_ikkunat.h"
#include "backup/frmvarmuuspalautus.h"
#include "backup/varmuusyhteinen.h"
#include "backup/zavaloitus_levyke.h"
#include "core/hooks.h"
#include "core/tietokanta.h"
#include "platform/hold.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "platform/os/szdd.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"
#include "support/modal.h"
#include "support/neighbours.h"
#include "support/placeholders.h"
#include "support/views.h"
#include "support/workstations.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

namespace {

const QString suoritettu =
    QStringLiteral("Varmuuskopiointi suoritettu.\nKirjoita levykkeen päälle päivämäärä ja järjestysnumero");

class Levyke : public VarmuusTesti {
protected:
    void SetUp() override
    {
        VarmuusTesti::SetUp();
        ASSERT_TRUE(levyke.isValid());
        os::setRemovableMedium(levyke.path());
        companyAbc(40);
        database(QStringLiteral("abc/myyja.qmk"), 7);
        put(QStringLiteral("abc/perus.oma"), "txtNimi = Abc Oy\r\nlstRahayksikko = EURO\r\n");
        put(QStringLiteral("abc/lasku.lom"), "Vasen = 120\r\n");
        put(QStringLiteral("abc/muistio.txt"), "ei kuulu varmuuskopioon\r\n");
    }

    QString levykkeella(const QString& nimi) const { return levyke.filePath(nimi); }
    QStringList levykkeenTiedostot() const { return QDir(levyke.path()).entryList(QDir::Files, QDir::Name); }

    // A medium that holds this many files beside its information file, then is full.
    void levykkeenTila(int tiedostoja)
    {
        asetaLevykekopioija([this, tiedostoja](const QString& lahde, const QString& kohde) {
            if (!QFileInfo::exists(kohde) && levykkeenTiedostot().size() - 1 >= tiedostoja) vb::raise(61);
            os::copyFile(lahde, kohde, true);
        });
    }

    // The user takes the medium out and puts it aside, and puts an empty one in.
    void vaihdaTyhjaan(QTemporaryDir& sivuun)
    {
        for (const QString& nimi : levykkeenTiedostot())
            QFile::rename(levykkeella(nimi), sivuun.filePath(nimi));
    }
    // ... and puts one from aside back in.
    void vaihdaTakaisin(QTemporaryDir& sivuun)
    {
        for (const QString& nimi : levykkeenTiedostot()) QFile::remove(levykkeella(nimi));
        for (const QString& nimi : QDir(sivuun.path()).entryList(QDir::Files))
            QFile::rename(sivuun.filePath(nimi), levykkeella(nimi));
    }

    // The files a backup takes, read as the user compares them.
    QMap<QString, QByteArray> varmuuskopioitavat(const QString& kansio)
    {
        return without(tree(rootPath(kansio)), {QStringLiteral("muistio.txt"), QStringLiteral("abc.kv_"),
                                                QStringLiteral("myyja.qm_")});
    }

    // The restore into the folder from the drive, all kinds ticked unless the choice says
    // otherwise; the answers for the media follow those of the start.
    void palauta(const QString& kansio, const std::function<void()>& levykkeet,
                 std::function<void(frmVarmuusPalautus&)> valinta = {})
    {
        prompts.answer(ui::vbYes);
        prompts.answerInput(levyke.path());
        levykkeet();
        modal::answer<frmVarmuusPalautus>([valinta](frmVarmuusPalautus& ikkuna) {
            if (valinta) valinta(ikkuna);
            ikkuna.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        PalautaVarmuuskopio(rootPath(kansio));
    }

    // A restore into the folder killed after the company's ledger was kept aside and before the
    // restored one took its place: the plan of the swap is left, the old ledger still in its place
    // (a program opening it never finds it missing) and the restored one waiting beside it.
    void tapaPalautusKirjanpidonVaihdossa(const QString& kansio, const QString& kirjanpito)
    {
        ASSERT_TRUE(killedInChild([&] {
            os::setRename([kirjanpito](const QString& from, const QString& to) {
                if (from.endsWith(u'.' + kirjanpito + QStringLiteral(".uusi"))) raise(SIGKILL);
                std::error_code virhe;
                std::filesystem::rename(from.toStdString(), to.toStdString(), virhe);
                return virhe;
            });
            palauta(kansio, [this] { prompts.answer(ui::vbNo); });
        }));
        ASSERT_TRUE(QFileInfo::exists(rootPath(kansio + u'/' + kirjanpito)));
        ASSERT_TRUE(QFileInfo::exists(rootPath(kansio + QStringLiteral("/.") + kirjanpito + QStringLiteral(".uusi"))));
    }

    // The company's files that a backup takes in a state of their own: the ledger and the register
    // of their numbers of rows, the settings and the form layout with the text.
    void tila(int rivit, const QByteArray& teksti)
    {
        for (const char* tietokanta : {"abc/abc.kvo", "abc/myyja.qmk"})
            QFile::remove(rootPath(QString::fromLatin1(tietokanta)));
        database(QStringLiteral("abc/abc.kvo"), rivit);
        database(QStringLiteral("abc/myyja.qmk"), rivit + 1);
        put(QStringLiteral("abc/perus.oma"), "txtNimi = " + teksti + "\r\n");
        put(QStringLiteral("abc/lasku.lom"), "Vasen = " + teksti + "\r\n");
        QFile::remove(rootPath(QStringLiteral("abc/vanha.lom")));
    }

    // The medium made to hold what the folder holds, and nothing else.
    void levykkeelle(const QString& kansio)
    {
        for (const QString& nimi : QDir(levyke.path()).entryList(QDir::Files | QDir::Hidden)) QFile::remove(levykkeella(nimi));
        for (const QString& nimi : QDir(kansio).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QDir(kansio).filePath(nimi), levykkeella(nimi)));
    }

    // The company's files of the kinds a restore puts back, where a mix of two backups would show; the
    // work files a killed backup leaves beside them until the next one are passed over.
    QMap<QString, QByteArray> palautettavat(const QString& kansio)
    {
        auto tiedostot = tree(rootPath(kansio));
        tiedostot.removeIf([](const auto& tiedosto) {
            static const QStringList lajit{"kvo", "qmk", "oma", "lom"};
            return !lajit.contains(QFileInfo(tiedosto.key()).suffix(), Qt::CaseInsensitive);
        });
        return tiedostot;
    }

    // The medium's files kept aside in the folder.
    void levykkeelta(const QTemporaryDir& kansio)
    {
        for (const QString& nimi : levykkeenTiedostot())
            ASSERT_TRUE(QFile::copy(levykkeella(nimi), kansio.filePath(nimi)));
    }

    QString viimeinenViesti() const { return prompts.messages.isEmpty() ? QString() : prompts.messages.last().text; }

    // The company changed since a backup, then restored from the drive: a backup that ran to its end
    // gives back its files, one that was killed is refused and leaves the company as it was. Gives
    // the restore's last message.
    QString palautaVarmuuskopioituTaiEnnallaan(bool valmis, const QMap<QString, QByteArray>& varmuuskopioitu)
    {
        tila(5, "D");
        const auto ennen = varmuuskopioitavat(QStringLiteral("abc"));
        prompts.messages.clear();
        palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
        EXPECT_EQ(varmuuskopioitavat(QStringLiteral("abc")), valmis ? varmuuskopioitu : ennen);
        return viimeinenViesti();
    }

    // The medium takes `tilaa` more files and is then full, as a disk is: every later file put there
    // fails (none when `tilaa` is negative). `askel` runs before each file is put in its place anywhere,
    // where a test may end the run.
    void tayttyvaKohde(int tilaa, const std::function<void()>& askel = {})
    {
        const auto mahtuu = [this, tilaa, otettu = std::make_shared<int>(0)](const QString& kohde) {
            return tilaa < 0 || !kohde.startsWith(levyke.path() + u'/') || (*otettu)++ < tilaa;
        };
        os::beforePlacing() = [askel, mahtuu](const QString& kohde) {
            if (askel) askel();
            if (!mahtuu(kohde)) vb::raise(61);
        };
        os::setRename([askel, mahtuu](const QString& from, const QString& to) {
            if (askel) askel();
            if (!mahtuu(to)) return std::make_error_code(std::errc::no_space_on_device);
            std::error_code virhe;
            std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), virhe);
            return virhe;
        });
    }

    QTemporaryDir levyke{QDir::tempPath() + QStringLiteral("/levyke-XXXXXX")};
};

const QString eiMuutoksia =
    QStringLiteral("\n\nVarmuuskopiota ei palautettu. Yrityksen tiedostoihin ei ole tehty muutoksia.");

TEST_F(Levyke, BackupCompressesTheDatabasesAndRestoresIntoAnotherCompany)
{
    TeeLevykevarmuuskopio(kAinaPaalle);

    EXPECT_EQ(prompts.messageTexts(), QStringList{suoritettu});
    EXPECT_EQ(levykkeenTiedostot(), (QStringList{"abc.kv_", "lasku.lom", "myyja.qm_", "perus.oma", "tietoja.txt"}));
    EXPECT_TRUE(readBytes(levykkeella("abc.kv_")).startsWith("SZDD\x88\xF0\x27\x33"));
    const QStringList tiedot = settingsLines(levykkeella("tietoja.txt"));
    ASSERT_EQ(tiedot.size(), 7);
    EXPECT_EQ(tiedot[0], QStringLiteral("HAKEMISTO = ") + gYrityksenHakemisto);
    EXPECT_TRUE(tiedot[1].startsWith(QStringLiteral("TUNNISTE = ")));
    EXPECT_EQ(tiedot.mid(4), (QStringList{"LEVYKE = 1", "VIIMEINENLEVYKE = TRUE",
                                          "TIEDOSTOT = abc.kv_/myyja.qm_/perus.oma/lasku.lom"}));
    EXPECT_TRUE(readBytes(levykkeella("tietoja.txt")).contains("P\xC4IV\xC4M\xC4\xC4R\xC4 = "));

    QDir(root.path()).mkpath(QStringLiteral("xyz"));
    palauta(QStringLiteral("xyz"), [this] { prompts.answer(ui::vbNo); });  // no more media
    EXPECT_EQ(varmuuskopioitavat(QStringLiteral("xyz")), varmuuskopioitavat(QStringLiteral("abc")));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"abc", "xyz"}));
}

TEST_F(Levyke, AFullMediumGoesOnOnTheNextAndTheRestoreReadsBoth)
{
    levykkeenTila(2);
    QTemporaryDir ensimmainen;
    prompts.answer(ui::vbYes, [&] { vaihdaTyhjaan(ensimmainen); });
    TeeLevykevarmuuskopio(kVaroitaVanhasta);

    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("LEVYKE TÄYNNÄ"));
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Levyke on täynnä. Vaihda levyke.\n(tiedosto: ")));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNoCancel | ui::vbInformation);
    EXPECT_EQ(prompts.messages[1].text, suoritettu);
    const QStringList ekat = settingsLines(ensimmainen.filePath(QStringLiteral("tietoja.txt")));
    const QStringList tokat = settingsLines(levykkeella("tietoja.txt"));
    // The file that did not fit is named on the first medium too: the backup began writing it there.
    EXPECT_EQ(ekat.mid(4), (QStringList{"LEVYKE = 1", "TIEDOSTOT = abc.kv_/myyja.qm_/perus.oma"}));
    EXPECT_EQ(tokat.mid(4), (QStringList{"LEVYKE = 2", "VIIMEINENLEVYKE = TRUE", "TIEDOSTOT = perus.oma/lasku.lom"}));
    EXPECT_EQ(ekat[1], tokat[1]);

    QDir(root.path()).mkpath(QStringLiteral("xyz"));
    palauta(QStringLiteral("xyz"), [&] {
        prompts.answer(ui::vbYes);
        prompts.answer(ui::vbOK, [&] { vaihdaTakaisin(ensimmainen); });
        prompts.answer(ui::vbNo);
    });
    EXPECT_EQ(varmuuskopioitavat(QStringLiteral("xyz")), varmuuskopioitavat(QStringLiteral("abc")));
}

// A file too large for any diskette is asked about again as long as the user only says Yes.
TEST_F(Levyke, AFileTooLargeForADisketteIsAskedAboutUntilLeftOut)
{
    asetaLevykekopioija([](const QString&, const QString&) { vb::raise(61); });
    put(QStringLiteral("abc/suuri.lom"), QByteArray(1455617, 'x'));
    TallennaVarmuuskopionTiedot(levyke.path() + u'/', 1, kAinaPaalle);
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbNo);
    KopioiTiedostoLevykkeelle(rootPath(QStringLiteral("abc/suuri.lom")), levyke.path() + u'/');

    ASSERT_EQ(prompts.messages.size(), 3);
    for (int i : {0, 1}) EXPECT_EQ(prompts.messages[i].title, QStringLiteral("TIEDOSTO LIIAN SUURI KOPIOITAVAKSI LEVYKKEELLE"));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral(", koko 1455617 tavua\non (ehkä) liian suuri")));
    EXPECT_EQ(prompts.messages[2].text,
              QStringLiteral("Tiedostoa ") + rootPath(QStringLiteral("abc/suuri.lom")) + QStringLiteral(" ei varmuuskopioitu."));
    EXPECT_FALSE(gPeruttu);
}

// An old backup on the medium: the mode and the user's answers decide what is overwritten.
TEST_F(Levyke, AnOldBackupOnTheMediumIsOverwrittenOnlyAsAgreed)
{
    struct Tapaus {
        const char* nimi;
        QString tapa;
        QList<int> vastaukset;
        QStringList otsikot;
        QByteArray perusLopuksi;
    };
    const QByteArray vanha = "txtNimi = Vanha\r\n";
    const QByteArray uusi = readBytes(rootPath(QStringLiteral("abc/perus.oma")));
    const Tapaus tapaukset[] = {
        {"always", kAinaPaalle, {}, {""}, uusi},
        {"agreed", kVaroitaVanhasta, {ui::vbYes}, {"LEVYKKEELLÄ ON JO VARMUUSKOPIO", ""}, uusi},
        {"declined", kVaroitaVanhasta, {ui::vbNo, ui::vbCancel},
         {"LEVYKKEELLÄ ON JO VARMUUSKOPIO", "VAIHDA UUSI LEVYKE", "VAIHDA UUSI LEVYKE"}, vanha},
    };
    for (const Tapaus& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        prompts.messages.clear();
        writeBytes(levykkeella("tietoja.txt"), "TUNNISTE = 1.1.2020 10:00:00\r\n");
        writeBytes(levykkeella("perus.oma"), vanha);
        for (int vastaus : tapaus.vastaukset) prompts.answer(vastaus);
        TeeLevykevarmuuskopio(tapaus.tapa);
        QStringList otsikot;
        for (const ui::Message& viesti : prompts.messages) otsikot << viesti.title;
        EXPECT_EQ(otsikot, tapaus.otsikot);
        EXPECT_EQ(readBytes(levykkeella("perus.oma")), tapaus.perusLopuksi);
        EXPECT_FALSE(gPeruttu);
        gKorvaaAina = false;
    }
}

// Without the overwrite flag each file already on the medium is asked about; one left out stays
// as it was and the rest goes on.
TEST_F(Levyke, AFileAlreadyOnTheMediumIsAskedAbout)
{
    writeBytes(levykkeella("perus.oma"), "vanha\r\n");
    prompts.answer(ui::vbNo);
    TeeLevykevarmuuskopio(kVaroitaVanhasta);

    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TIEDOSTO ON JO LEVYLLÄ"));
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Huomautus"));
    EXPECT_EQ(prompts.messages[2].text, suoritettu);
    EXPECT_EQ(readBytes(levykkeella("perus.oma")), QByteArray("vanha\r\n"));
    EXPECT_TRUE(QFileInfo::exists(levykkeella("lasku.lom")));
}

// A medium, or a folder of the user's that holds an information file of its own, keeps the user's
// files beside a backup's. A backup removes there only what the older backup's information file
// lists as its own or, when it lists nothing as an older version's does, files of the names the new
// backup writes; a restore takes only what the information file lists.
TEST_F(Levyke, ABackupRemovesAndARestoreTakesOnlyTheBackupsOwnFiles)
{
    const QStringList kayttajan{"diploma", "Shalom", "aroma", "x.kv_", "muistiinpanot.OMA"};
    const QByteArray vanhanTiedot = "TUNNISTE = 1.1.2020 10:00:00\r\n";
    const auto kansioon = [this] {
        modal::answer<formVarmuuskopio>([this](formVarmuuskopio& ikkuna) {
            QTest::keyClicks(ikkuna.findChild<QLineEdit*>(QStringLiteral("txtHakemisto")), levyke.path() + u'/');
            ikkuna.findChild<QPushButton*>(QStringLiteral("cmdTeeVarmuuskopio"))->click();
        });
        prompts.answer(ui::vbYes);  // the user's information file taken for an old backup
        TeeVarmuuskopio(rootPath(QStringLiteral("abc")), QStringLiteral("Abc Oy"));
    };
    const struct {
        const char* nimi;
        QByteArray tiedot;
        std::function<void()> varmuuskopioi;
        bool vanhaJaa;
    } tapaukset[] = {
        {"onto a medium, overwriting always", vanhanTiedot, [] { TeeLevykevarmuuskopio(kAinaPaalle); }, true},
        {"onto a medium, warned of the old backup", vanhanTiedot,
         [this] {
             prompts.answer(ui::vbYes);
             TeeLevykevarmuuskopio(kVaroitaVanhasta);
         },
         true},
        {"into the user's folder", vanhanTiedot, kansioon, true},
        {"over a backup that lists its files", vanhanTiedot + "TIEDOSTOT = vanha.lom/perus.oma\r\n",
         [] { TeeLevykevarmuuskopio(kAinaPaalle); }, false},
        {"over a list that names the user's files too", vanhanTiedot + "TIEDOSTOT = vanha.lom/diploma/Shalom/aroma\r\n",
         [] { TeeLevykevarmuuskopio(kAinaPaalle); }, false},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        const QTemporaryDir tyhja;
        levykkeelle(tyhja.path());
        for (const QString& nimi : kayttajan) writeBytes(levykkeella(nimi), nimi.toUtf8());
        writeBytes(levykkeella("tietoja.txt"), tapaus.tiedot);
        writeBytes(levykkeella("vanha.lom"), "Vasen = 1\r\n");
        writeBytes(levykkeella("perus.oma"), "txtNimi = Vanha\r\n");
        prompts.messages.clear();

        tapaus.varmuuskopioi();

        EXPECT_EQ(prompts.messages.last().text, suoritettu);
        for (const QString& nimi : kayttajan) EXPECT_EQ(readBytes(levykkeella(nimi)), nimi.toUtf8()) << nimi.toStdString();
        EXPECT_EQ(QFileInfo::exists(levykkeella("vanha.lom")), tapaus.vanhaJaa);
        EXPECT_EQ(readBytes(levykkeella("perus.oma")), readBytes(rootPath(QStringLiteral("abc/perus.oma"))));

        QDir(rootPath(QStringLiteral("xyz"))).removeRecursively();
        QDir(root.path()).mkpath(QStringLiteral("xyz"));
        palauta(QStringLiteral("xyz"), [this] { prompts.answer(ui::vbNo); });
        EXPECT_EQ(varmuuskopioitavat(QStringLiteral("xyz")), varmuuskopioitavat(QStringLiteral("abc")));
    }
}

// A medium is held by the backup writing it from its first look at it to its last file: a second
// backup onto it meanwhile, here of another company on another workstation, is refused with a
// message, asks nothing and writes nothing there. The first goes on as if alone, and the medium
// keeps no trace of either hold.
TEST_F(Levyke, ASecondBackupOntoAHeldMediumIsRefused)
{
    database(QStringLiteral("xyz/xyz.kvo"), 2);
    database(QStringLiteral("xyz/myyja.qmk"), 1);
    put(QStringLiteral("xyz/perus.oma"), "txtNimi = Xyz Oy\r\n");

    // The started workstation's own medium is left with its own data root: it is told the test's.
    put(QStringLiteral("levyke.txt"), QFile::encodeName(levyke.path()));
    StartedWorkstation toinen;
    toinen.start([&] {
        os::setRemovableMedium(QFile::decodeName(readBytes(rootPath(QStringLiteral("levyke.txt")))));
        toinen.meet();
        gYrityksenHakemisto = rootPath(QStringLiteral("xyz")) + u'/';
        prompts.messages.clear();
        TeeLevykevarmuuskopio(kAinaPaalle);
        toinen.meet();
        return prompts.messages.size() == 1
            && prompts.messages[0].text.startsWith(QStringLiteral("Asemaan tai kansioon "))
            && prompts.messages[0].text.contains(QStringLiteral(" tehdään parhaillaan toista varmuuskopiota toisessa ohjelmassa."))
            && prompts.messages[0].text.endsWith(
                QStringLiteral("Varmuuskopiointi keskeytetty.\nKaikkia tiedostoja ei ole varmuuskopioitu."));
    });
    bool tavattu = false;
    asetaLevykekopioija([&](const QString& lahde, const QString& kohde) {
        if (!std::exchange(tavattu, true)) {
            toinen.meet();
            toinen.meet();
        }
        os::copyFile(lahde, kohde, true);
    });
    TeeLevykevarmuuskopio(kVaroitaVanhasta);

    EXPECT_TRUE(toinen.endedWell());
    EXPECT_EQ(prompts.messageTexts(), QStringList{suoritettu});
    // The hold is gone, and so is the lock file of the information file's writers.
    EXPECT_EQ(QDir(levyke.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"abc.kv_", "lasku.lom", "myyja.qm_", "perus.oma", "tietoja.txt"}));
    EXPECT_EQ(fe_LueIni(levykkeella("tietoja.txt"), {}, QStringLiteral("HAKEMISTO")), gYrityksenHakemisto);
}

// No medium in the drive: the user may try again or give up, and a backup given up is not told as done.
TEST_F(Levyke, NoMediumIsNotReadyAndGivingUpIsNotDone)
{
    os::setRemovableMedium(levykkeella(QStringLiteral("ei-asemaa")));
    prompts.answer(ui::vbOK);
    prompts.answer(ui::vbCancel);
    TeeLevykevarmuuskopio(kAinaPaalle);

    ASSERT_EQ(prompts.messages.size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(prompts.messages[i].title, QStringLiteral("Levy ei ole valmiina"));
        EXPECT_TRUE(prompts.messages[i].text.startsWith(QStringLiteral("Levykkeelle ei voi kirjoittaa.")));
    }
    EXPECT_EQ(prompts.messages[2].text,
              QStringLiteral("Varmuuskopiointi keskeytetty.\nKaikkia tiedostoja ei ole varmuuskopioitu."));
}

TEST_F(Levyke, RestoreTakesOnlyTheTickedKinds)
{
    writeBytes(levykkeella("abc.kv_"), os::szddCompress(readBytes(rootPath(QStringLiteral("abc/abc.kvo"))), 'o'));
    writeBytes(levykkeella("perus.oma"), "txtNimi = Levykkeeltä\r\n");
    writeBytes(levykkeella("lasku.lom"), "Vasen = 1\r\n");
    writeBytes(levykkeella("VANHA.LO_"), os::szddCompress("Oikea = 2\r\n", 'm'));
    writeBytes(levykkeella("tietoja.txt"), "LEVYKE = 1\r\nVIIMEINENLEVYKE = TRUE\r\n");
    QDir(root.path()).mkpath(QStringLiteral("xyz"));
    palauta(QStringLiteral("xyz"), [this] { prompts.answer(ui::vbNo); }, [](frmVarmuusPalautus& ikkuna) {
        for (const char* nimi : {"chkKvo", "chkQmk", "chkOma"})
            ikkuna.findChild<QCheckBox*>(QString::fromLatin1(nimi))->setChecked(false);
    });
    EXPECT_EQ(QDir(rootPath(QStringLiteral("xyz"))).entryList(QDir::Files), (QStringList{"lasku.lom", "VANHA.LOM"}));
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("xyz/VANHA.LOM"))), QByteArray("Oikea = 2\r\n"));
}

// A file of the medium that does not read whole, or a database that is not whole, stops the
// restore before anything of the company is replaced.
TEST_F(Levyke, RestoreReplacesNothingUntilEverythingReads)
{
    const QByteArray ledger = os::szddCompress(readBytes(rootPath(QStringLiteral("abc/abc.kvo"))), 'o');
    struct Tapaus {
        const char* nimi;
        QByteArray pakattu;
        bool luettavissa;
        QString alku;
    };
    const Tapaus tapaukset[] = {
        {"cut short", ledger.left(ledger.size() - 40), false, QStringLiteral("Varmuuskopiolevyn tiedostoa ")},
        {"not a database", os::szddCompress(QByteArray(5000, 'q'), 'o'), true,
         QStringLiteral("Varmuuskopion tietokanta abc.kvo on vioittunut.")},
    };
    const auto ennen = tree(rootPath(QStringLiteral("abc")));
    for (const Tapaus& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        prompts.messages.clear();
        writeBytes(levykkeella("perus.oma"), "txtNimi = Levykkeeltä\r\n");
        writeBytes(levykkeella("abc.kv_"), tapaus.pakattu);
        palauta(QStringLiteral("abc"), [&] {
            if (tapaus.luettavissa) prompts.answer(ui::vbNo);
        });
        ASSERT_FALSE(prompts.messages.isEmpty());
        EXPECT_TRUE(prompts.messages.last().text.startsWith(tapaus.alku)) << prompts.messages.last().text.toStdString();
        EXPECT_TRUE(prompts.messages.last().text.endsWith(
            QStringLiteral("Varmuuskopiota ei palautettu. Yrityksen tiedostoihin ei ole tehty muutoksia.")));
        EXPECT_EQ(tree(rootPath(QStringLiteral("abc"))), ennen);
    }
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"abc"})
        << "the holding folder of the restore is gone";
}

// A later medium of another backup stops the restore before anything is taken from the media.
TEST_F(Levyke, ARestoreRefusesAMediumOfAnotherBackup)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    const QString tunniste = settingsLines(levykkeella("tietoja.txt"))[1].mid(11);
    QTemporaryDir toinen;
    writeBytes(toinen.filePath(QStringLiteral("tietoja.txt")), "TUNNISTE = 1.2.2020 10:00:00\r\nLEVYKE = 2\r\n");
    writeBytes(toinen.filePath(QStringLiteral("perus.oma")), "txtNimi = Toinen Oy\r\n");

    QDir(root.path()).mkpath(QStringLiteral("xyz"));
    prompts.messages.clear();
    palauta(QStringLiteral("xyz"), [&] {
        prompts.answer(ui::vbYes);
        prompts.answer(ui::vbOK, [&] { vaihdaTakaisin(toinen); });
    });
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("Asemassa oleva levyke on eri varmuuskopiosta kuin ensimmäinen levyke.\n"
                             "Ensimmäisen levykkeen varmuuskopio: ")
                  + tunniste
                  + QStringLiteral("\nTämän levykkeen varmuuskopio: 1.2.2020 10:00:00\n\nVarmuuskopiota ei "
                                   "palautettu. Yrityksen tiedostoihin ei ole tehty muutoksia."));
    EXPECT_TRUE(QDir(rootPath(QStringLiteral("xyz"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Two files of the backup for one file of the company: an older backup's file left on a later
// medium, or a file beside its compressed form on a medium a backup wrote. Neither silently wins
// over the other.
TEST_F(Levyke, ARestoreStopsAtASecondFileForTheSameName)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    const QByteArray vanhaKirjanpito = os::szddCompress(readBytes(rootPath(QStringLiteral("abc/abc.kvo"))), 'o');
    QTemporaryDir toinen;
    QFile::copy(levykkeella("tietoja.txt"), toinen.filePath(QStringLiteral("tietoja.txt")));
    writeBytes(toinen.filePath(QStringLiteral("abc.kv_")), vanhaKirjanpito);
    writeBytes(toinen.filePath(QStringLiteral("lasku.lom")), "Vasen = 1\r\n");
    struct Tapaus {
        const char* nimi;
        std::function<void()> levykkeet;
    };
    const Tapaus tapaukset[] = {
        {"on a later medium",
         [&] {
             prompts.answer(ui::vbYes);
             prompts.answer(ui::vbOK, [&] { vaihdaTakaisin(toinen); });
         }},
        // the medium left in the drive
        {"on one medium",
         [&] { writeBytes(levykkeella("ABC.KVO"), readBytes(rootPath(QStringLiteral("abc/abc.kvo")))); }},
    };
    QDir(root.path()).mkpath(QStringLiteral("xyz"));
    for (const Tapaus& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        prompts.messages.clear();
        palauta(QStringLiteral("xyz"), tapaus.levykkeet);
        ASSERT_FALSE(prompts.messages.isEmpty());
        const QString teksti = prompts.messages.last().text;
        EXPECT_TRUE(teksti.startsWith(QStringLiteral("Varmuuskopiolevyn tiedosto ") + levyke.path()))
            << teksti.toStdString();
        EXPECT_TRUE(teksti.contains(
            QStringLiteral(" palautuisi tiedostoksi abc.kvo, joka on jo luettu toisesta varmuuskopion tiedostosta.")));
        EXPECT_TRUE(teksti.endsWith(
            QStringLiteral("Varmuuskopiota ei palautettu. Yrityksen tiedostoihin ei ole tehty muutoksia.")));
        EXPECT_TRUE(QDir(rootPath(QStringLiteral("xyz"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A copy of the company's folder restores after a backup onto a medium: that backup's compressed
// files go from the company once they are on the medium, and those a killed run or an older version
// left there pass over for the databases they were made from.
TEST_F(Levyke, AFolderCopyOfACompanyBackedUpOntoAMediumRestores)
{
    const QByteArray vanhaKirjanpito = os::szddCompress(readBytes(rootPath(QStringLiteral("abc/abc.kvo"))), 'o');
    const QByteArray vanhatMyyjat = os::szddCompress(readBytes(rootPath(QStringLiteral("abc/myyja.qmk"))), 'k');
    TeeLevykevarmuuskopio(kAinaPaalle);
    EXPECT_EQ(QDir(rootPath(QStringLiteral("abc"))).entryList({QStringLiteral("*_")}, QDir::Files), QStringList{});

    const struct {
        const char* nimi;
        bool jaaneet;
    } tapaukset[] = {{"after a backup onto a medium", false}, {"beside compressed files left in the company", true}};
    QTemporaryDir tyhja;
    Varmuusvalinnat valinnat;
    valinnat.kohde = levyke.path();
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        if (tapaus.jaaneet) {
            writeBytes(rootPath(QStringLiteral("abc/abc.kv_")), vanhaKirjanpito);
            writeBytes(rootPath(QStringLiteral("abc/MYYJA.QM_")), vanhatMyyjat);
        }
        tila(3, "C");
        const auto kopioitu = palautettavat(QStringLiteral("abc"));
        levykkeelle(tyhja.path());
        AjaKopioimallaHakemistoon(valinnat);
        tila(5, "D");
        prompts.messages.clear();
        palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
        EXPECT_EQ(palautettavat(QStringLiteral("abc")), kopioitu) << viimeinenViesti().toStdString();
    }
}

// A medium that is the company's own folder, whose files the backup would clear as an older
// backup's, is refused, whether or not an older backup's information file lies there.
TEST_F(Levyke, ABackupOntoTheCompanysOwnFolderIsRefusedAndChangesNothing)
{
    os::setRemovableMedium(rootPath(QStringLiteral("abc")) + u'/');
    for (const bool tiedot : {false, true}) {
        SCOPED_TRACE(tiedot);
        if (tiedot) writeBytes(rootPath(QStringLiteral("abc/tietoja.txt")), "TUNNISTE = 1.1.2026 12:00:00\r\n");
        const auto ennen = tree(root.path());
        prompts.messages.clear();
        TeeLevykevarmuuskopio(kAinaPaalle);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("En voi tehdä varmuuskopiota kansioon ")))
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(tree(root.path()), ennen);
    }
}

// A company file that cannot be replaced puts back those replaced before it, and leaves nothing
// of the restore beside them; once it can be, every file is replaced.
TEST_F(Levyke, ARestoreReplacesEveryFileOrNone)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    const auto varmuuskopioitu = varmuuskopioitavat(QStringLiteral("abc"));
    QFile::remove(rootPath(QStringLiteral("abc/abc.kvo")));
    database(QStringLiteral("abc/abc.kvo"), 3);
    put(QStringLiteral("abc/lasku.lom"), "Vasen = 7\r\n");
    put(QStringLiteral("abc/perus.oma"), "txtNimi = Muutettu Oy\r\n");
    const auto ennen = tree(rootPath(QStringLiteral("abc")));
    const auto tiedostot = [this] {
        return QDir(rootPath(QStringLiteral("abc"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const QStringList tiedostotEnnen = tiedostot();

    // The settings file comes last: the ledger, the register and the form layout are replaced by then.
    os::setRename([](const QString& from, const QString& to) {
        std::error_code virhe = std::make_error_code(std::errc::permission_denied);
        if (!(from.endsWith(QStringLiteral(".uusi")) && to.endsWith(QStringLiteral("/perus.oma"))))
            std::filesystem::rename(from.toStdString(), to.toStdString(), virhe);
        return virhe;
    });
    prompts.messages.clear();
    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
    ASSERT_FALSE(prompts.messages.isEmpty());
    const QString teksti = prompts.messages.last().text;
    EXPECT_TRUE(teksti.startsWith(QStringLiteral("Yrityksen tiedostoa "))) << teksti.toStdString();
    EXPECT_TRUE(teksti.contains(QStringLiteral("perus.oma ei voi korvata")));
    EXPECT_TRUE(teksti.endsWith(
        QStringLiteral("Varmuuskopiota ei palautettu. Yrityksen tiedostoihin ei ole tehty muutoksia.")));
    EXPECT_EQ(tree(rootPath(QStringLiteral("abc"))), ennen);
    EXPECT_EQ(tiedostot(), tiedostotEnnen);

    os::setRename({});
    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
    EXPECT_EQ(varmuuskopioitavat(QStringLiteral("abc")), varmuuskopioitu);
    EXPECT_EQ(tiedostot(), tiedostotEnnen);
}

// A restore killed between any two of its renames: the next entry to the company finishes the swap
// from its plan, or finds it not begun, so that the company is wholly old or wholly new, no empty
// ledger takes the place of one waiting beside it, and nothing of the swap stays behind.
TEST_F(Levyke, ARestoreKilledBetweenTwoRenamesLeavesTheCompanyWhollyOldOrNew)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    const auto uusi = varmuuskopioitavat(QStringLiteral("abc"));
    QFile::remove(rootPath(QStringLiteral("abc/abc.kvo")));
    database(QStringLiteral("abc/abc.kvo"), 3);
    put(QStringLiteral("abc/lasku.lom"), "Vasen = 7\r\n");
    put(QStringLiteral("abc/perus.oma"), "txtNimi = Muutettu Oy\r\n");
    const auto vanha = varmuuskopioitavat(QStringLiteral("abc"));
    const QDir yritys(rootPath(QStringLiteral("abc")));
    QTemporaryDir alku;
    for (const QString& nimi : yritys.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(yritys.filePath(nimi), alku.filePath(nimi)));

    bool valmis = false;
    bool viimeisteltiin = false;
    for (int kerta = 1; !valmis; ++kerta) {
        SCOPED_TRACE(kerta);
        ASSERT_TRUE(QDir(yritys).removeRecursively() && QDir(root.path()).mkdir(QStringLiteral("abc")));
        for (const QString& nimi : QDir(alku.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(alku.filePath(nimi), yritys.filePath(nimi)));
        valmis = !killedInChild([&] {
            killAtRename(kerta);
            palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
        });

        ValitseKvo();
        EXPECT_EQ(gOstoreskontraKanta, yritys.filePath(QStringLiteral("abc.kvo")));
        const auto nyt = varmuuskopioitavat(QStringLiteral("abc"));
        EXPECT_TRUE(nyt == vanha || nyt == uusi);
        viimeisteltiin = viimeisteltiin || (!valmis && nyt == uusi);
        EXPECT_EQ(yritys.entryList(QDir::Hidden | QDir::Files), yritys.entryList(QDir::Files));
    }
    EXPECT_TRUE(viimeisteltiin) << "some kill fell inside the swap";
    EXPECT_EQ(varmuuskopioitavat(QStringLiteral("abc")), uusi);
}

// A backup of the company, or of all companies, after a restore killed in the middle of its swap
// finishes the swap first, and holds the restored ledger.
TEST_F(Levyke, ABackupAfterARestoreKilledInItsSwapHoldsTheLedger)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    for (const Varmuuslaajuus laajuus : {Varmuuslaajuus::TamaYritys, Varmuuslaajuus::KaikkiYritykset}) {
        SCOPED_TRACE(int(laajuus));
        QFile::remove(rootPath(QStringLiteral("abc/abc.kvo")));
        database(QStringLiteral("abc/abc.kvo"), 3);
        tapaPalautusKirjanpidonVaihdossa(QStringLiteral("abc"), QStringLiteral("abc.kvo"));
        QTemporaryDir kohde(backupFolderTemplate());
        Varmuusvalinnat valinnat;
        valinnat.laajuus = laajuus;
        valinnat.kohde = kohde.path();
        AjaKopioimallaHakemistoon(valinnat);
        const QString kopio = laajuus == Varmuuslaajuus::TamaYritys ? QStringLiteral("abc.kvo") : QStringLiteral("abc/abc.kvo");
        ASSERT_TRUE(QFileInfo::exists(kohde.filePath(kopio)));
        EXPECT_EQ(rowCount(kohde.filePath(kopio)), 40);
    }
}

// A restore after one killed in the middle of its swap finishes that swap before it matches the
// names of the medium to the company's files: the ledger named in other letters on the medium
// takes the place of the company's one, and no second ledger comes beside it.
TEST_F(Levyke, ARestoreAfterOneKilledInItsSwapLeavesOneLedger)
{
    QDir(root.path()).mkpath(QStringLiteral("Abc"));
    database(QStringLiteral("Abc/Abc.kvo"), 3);
    database(QStringLiteral("seitseman.kvo"), 7);
    writeBytes(levykkeella("abc.kv_"), os::szddCompress(readBytes(rootPath(QStringLiteral("abc/abc.kvo"))), 'o'));
    writeBytes(levykkeella("tietoja.txt"), "LEVYKE = 1\r\nVIIMEINENLEVYKE = TRUE\r\n");
    tapaPalautusKirjanpidonVaihdossa(QStringLiteral("Abc"), QStringLiteral("Abc.kvo"));

    QFile::remove(levykkeella("abc.kv_"));
    writeBytes(levykkeella("aBC.KV_"), os::szddCompress(readBytes(rootPath(QStringLiteral("seitseman.kvo"))), 'o'));
    palauta(QStringLiteral("Abc"), [this] { prompts.answer(ui::vbNo); });

    const QDir yritys(rootPath(QStringLiteral("Abc")));
    EXPECT_EQ(yritys.entryList(QDir::Files | QDir::Hidden), QStringList{"Abc.kvo"});
    EXPECT_EQ(rowCount(yritys.filePath(QStringLiteral("Abc.kvo"))), 7);
}

// While a restore has the company (here at its first rename into the company), a euro
// conversion, an entry and a second restore are refused with what the other program does; the
// restore then goes on as if alone. While it asks for the media it has nothing: the user may take
// any time to answer.
TEST_F(Levyke, WhileARestoreHasTheCompanyOthersAreToldSoAndRefused)
{
    QFile::remove(rootPath(QStringLiteral("abc/abc.kvo")));
    LuoTietokanta(rootPath(QStringLiteral("abc/abc.kvo")));
    TeeLevykevarmuuskopio(kAinaPaalle);
    const auto varmuuskopioitu = varmuuskopioitavat(QStringLiteral("abc"));
    jet::Database::open(rootPath(QStringLiteral("abc/abc.kvo"))).execute(QStringLiteral("INSERT INTO Ostolaskut (Summa) VALUES (100)"));

    SecondWorkstation palauttaja;
    palauttaja.start([&] {
        bool tavattu = false;
        stepAroundRenames([&](bool siirretty) {
            if (siirretty || tavattu || !platform::Hold::any()) return;
            tavattu = true;
            palauttaja.meet();
            palauttaja.meet();
        });
        palauta(QStringLiteral("abc"), [&] { prompts.answer(ui::vbNo); });
        return tavattu;
    });
    palauttaja.meet();

    const QString kansio = QDir::toNativeSeparators(QDir::cleanPath(rootPath(QStringLiteral("abc"))));
    const QString palautetaan = QStringLiteral("Yrityksen ") + kansio
        + QStringLiteral(" varmuuskopiota palautetaan parhaillaan toisessa ohjelmassa.\nYritä uudelleen, kun palautus on valmis.");
    const QString euro = rootPath(QStringLiteral("abceuro"));
    ASSERT_EQ(varaaEuroHakemisto(QStringLiteral("abceuro")), QString());
    EXPECT_FALSE(MuunnaYritysEuroiksi(rootPath(QStringLiteral("abc")), euro));
    EXPECT_EQ(viimeinenViesti(), palautetaan);
    EXPECT_FALSE(QFileInfo::exists(euro));
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("abc/muunnett.oma"))));

    prompts.messages.clear();
    ValitseKvo();
    EXPECT_TRUE(gOstoreskontraKanta.isEmpty());
    EXPECT_EQ(viimeinenViesti(), palautetaan);
    EXPECT_TRUE(prompts.problems.isEmpty());

    prompts.messages.clear();
    palauta(QStringLiteral("abc"), [] {});
    EXPECT_EQ(viimeinenViesti(), palautetaan + eiMuutoksia);

    palauttaja.meet();
    EXPECT_TRUE(palauttaja.endedWell());
    EXPECT_EQ(varmuuskopioitavat(QStringLiteral("abc")), varmuuskopioitu);
}

// Another program in the company, told by its busy marker or by its lock on the ledger: the
// restore is refused and the company stays as it was.
TEST_F(Levyke, ARestoreRefusesACompanyAnotherProgramHolds)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    QFile::remove(rootPath(QStringLiteral("abc/abc.kvo")));
    database(QStringLiteral("abc/abc.kvo"), 3);
    const auto ennen = tree(rootPath(QStringLiteral("abc")));

    put(QStringLiteral("abc/~varattu.txt"), "Maija\r\n");
    prompts.messages.clear();
    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
    EXPECT_TRUE(viimeinenViesti().startsWith(QStringLiteral("Yritys on varattu toiselle käyttäjälle (Maija).\n")))
        << viimeinenViesti().toStdString();
    EXPECT_TRUE(viimeinenViesti().endsWith(eiMuutoksia));
    EXPECT_EQ(without(tree(rootPath(QStringLiteral("abc"))), {QStringLiteral("~varattu.txt")}), ennen);
    QFile::remove(rootPath(QStringLiteral("abc/~varattu.txt")));

    SecondWorkstation kirjoittaja;
    kirjoittaja.start([&] {
        jet::Database kanta = jet::Database::open(rootPath(QStringLiteral("abc/abc.kvo")));
        jet::Transaction kesken(kanta);
        addRows(kanta, 100, 1);
        kirjoittaja.meet();
        kirjoittaja.meet();
        return true;
    });
    kirjoittaja.meet();
    prompts.messages.clear();
    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
    EXPECT_EQ(viimeinenViesti(), QStringLiteral("Yrityksen tietokanta ") + rootPath(QStringLiteral("abc/abc.kvo"))
                                     + QStringLiteral(" on käytössä toisessa ohjelmassa.\nVarmuuskopiota ei voi palauttaa "
                                                      "yritykseen, joka on auki toisessa ohjelmassa: poistu ensin "
                                                      "yrityksestä kaikissa ohjelmissa.")
                                     + eiMuutoksia);
    kirjoittaja.meet();
    EXPECT_TRUE(kirjoittaja.endedWell());
    EXPECT_EQ(tree(rootPath(QStringLiteral("abc"))), ennen);
}

// Another program inside the company keeps its time-stamp database open (and opens the ledger only
// when it saves): the restore is refused before it reads a medium, telling which file is in use, and
// the company stays as it was.
TEST_F(Levyke, ARestoreRefusesACompanyAnotherProgramIsIn)
{
    database(QStringLiteral("abc/aikleima.oma"), 1);
    TeeLevykevarmuuskopio(kAinaPaalle);
    StartedWorkstation sisalla;
    sisalla.start([&sisalla, aikaleima = rootPath(QStringLiteral("abc/aikleima.oma"))] {
        const jet::Database leimat = jet::Database::open(onTestsDataRoot(aikaleima));
        sisalla.meet();
        sisalla.meet();
        return true;
    });
    sisalla.meet();
    const auto ennen = tree(rootPath(QStringLiteral("abc")));
    prompts.messages.clear();
    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
    EXPECT_EQ(viimeinenViesti(), QStringLiteral("Yrityksen tietokanta ") + rootPath(QStringLiteral("abc/aikleima.oma"))
                                     + QStringLiteral(" on käytössä toisessa ohjelmassa.\nVarmuuskopiota ei voi palauttaa "
                                                      "yritykseen, joka on auki toisessa ohjelmassa: poistu ensin "
                                                      "yrityksestä kaikissa ohjelmissa.")
                                     + eiMuutoksia);
    EXPECT_EQ(tree(rootPath(QStringLiteral("abc"))), ennen);
    sisalla.meet();
    EXPECT_TRUE(sisalla.endedWell());
}

// A backup onto a medium killed before any of its files, older or empty, restores no mix of two
// backups: the restore refuses the medium the backup left unfinished, and the files of an older
// backup that the new one does not have are gone from the medium once it is finished.
TEST_F(Levyke, ABackupKilledOnTheMediumLeavesNoMediumThatRestoresAMix)
{
    tila(40, "B");
    put(QStringLiteral("abc/vanha.lom"), "Vasen = B\r\n");
    TeeLevykevarmuuskopio(kAinaPaalle);
    const auto vanha = varmuuskopioitavat(QStringLiteral("abc"));
    QTemporaryDir vanhaLevyke;
    levykkeelta(vanhaLevyke);
    QTemporaryDir tyhja;
    tila(3, "C");
    const auto uusi = varmuuskopioitavat(QStringLiteral("abc"));

    for (const QString& alku : {vanhaLevyke.path(), tyhja.path()}) {
        bool valmis = false;
        for (int kerta = 1; !valmis; ++kerta) {
            SCOPED_TRACE(QStringLiteral("%1, killed at copy %2").arg(alku).arg(kerta).toStdString());
            levykkeelle(alku);
            tila(3, "C");
            valmis = !killedInChild([&] {
                int kopioitu = 0;
                asetaLevykekopioija([&](const QString& lahde, const QString& kohde) {
                    if (++kopioitu == kerta) raise(SIGKILL);
                    os::copyFile(lahde, kohde, true);
                });
                TeeLevykevarmuuskopio(kAinaPaalle);
            });
            const QString viesti = palautaVarmuuskopioituTaiEnnallaan(valmis, uusi);
            EXPECT_NE(varmuuskopioitavat(QStringLiteral("abc")), vanha);
            if (!valmis) {
                EXPECT_TRUE(viesti.endsWith(eiMuutoksia)) << viesti.toStdString();
            }
        }
    }
}

// A folder backup killed over an older copy leaves the copy marked unfinished, and the restore
// refuses it; the copy that runs to its end is restored whole.
TEST_F(Levyke, AFolderBackupKilledOverAnOlderCopyIsNotRestored)
{
    Varmuusvalinnat valinnat;
    valinnat.kohde = levyke.path();
    tila(40, "B");
    AjaKopioimallaHakemistoon(valinnat);
    QTemporaryDir vanhaKopio;
    levykkeelta(vanhaKopio);
    tila(3, "C");
    const auto uusi = varmuuskopioitavat(QStringLiteral("abc"));

    bool valmis = false;
    for (int kerta = 1; !valmis; ++kerta) {
        SCOPED_TRACE(kerta);
        levykkeelle(vanhaKopio.path());
        tila(3, "C");
        valmis = !killedInChild([&] {
            killAtRename(kerta);
            AjaKopioimallaHakemistoon(valinnat);
        });
        const QString viesti = palautaVarmuuskopioituTaiEnnallaan(valmis, uusi);
        if (!valmis) {
            EXPECT_EQ(viesti,
                      QStringLiteral("Kansion ") + levyke.path() + u'/'
                          + QStringLiteral(" varmuuskopio on keskeneräinen: sen kopiointi keskeytyi tai kaikkia "
                                           "tiedostoja ei voitu kopioida, ja kansiossa voi olla kahden "
                                           "varmuuskopion tiedostoja sekaisin.")
                          + eiMuutoksia);
        }
    }
}

// A folder backup over an older copy that could not copy every file (the target filled, the ledger
// was in use and went into the list) leaves the copy marked unfinished, and the restore refuses it;
// a copy whose ledger was cut short afterwards is refused as damaged. The company stays as it was.
TEST_F(Levyke, AFolderCopyMissingAFileOrHoldingADamagedLedgerIsNotRestored)
{
    Varmuusvalinnat valinnat;
    valinnat.kohde = levyke.path();
    tila(40, "B");
    AjaKopioimallaHakemistoon(valinnat);
    QTemporaryDir vanhaKopio;
    levykkeelta(vanhaKopio);
    const QString keskenerainen =
        QStringLiteral("Kansion ") + levyke.path() + QStringLiteral("/ varmuuskopio on keskeneräinen");
    const struct {
        const char* nimi;
        std::function<void()> varmuuskopioi;
        QString viesti;
    } tapaukset[] = {
        {"the target full after its mark",
         [&] {
             tayttyvaKohde(1);
             AjaKopioimallaHakemistoon(valinnat);
         },
         keskenerainen},
        {"the target full after two files",
         [&] {
             tayttyvaKohde(3);
             AjaKopioimallaHakemistoon(valinnat);
         },
         keskenerainen},
        {"the ledger in use",
         [&] {
             const jet::Database pito =
                 jet::Database::open(rootPath(QStringLiteral("abc/abc.kvo")), jet::OpenMode::Exclusive);
             AjaKopioimallaHakemistoon(valinnat);
         },
         keskenerainen},
        {"the ledger cut short",
         [&] {
             AjaKopioimallaHakemistoon(valinnat);
             ASSERT_TRUE(QFile::resize(levykkeella(QStringLiteral("abc.kvo")), 3000));
         },
         QStringLiteral("Varmuuskopion tietokanta abc.kvo on vioittunut.") + eiMuutoksia},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        levykkeelle(vanhaKopio.path());
        tila(3, "C");
        tapaus.varmuuskopioi();
        tayttyvaKohde(-1);
        tila(5, "D");
        const auto ennen = palautettavat(QStringLiteral("abc"));
        prompts.messages.clear();
        palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
        EXPECT_TRUE(viimeinenViesti().startsWith(tapaus.viesti)) << viimeinenViesti().toStdString();
        EXPECT_TRUE(viimeinenViesti().endsWith(eiMuutoksia));
        EXPECT_EQ(palautettavat(QStringLiteral("abc")), ennen);
        EXPECT_TRUE(prompts.problems.isEmpty());
    }
}

// The partial copies that killed copies left on a medium or in a folder copy go with the next
// backup into the same place; one that a copy still running holds stays, and so does any other
// entry, also one named like a partial of another form, letter case or alphabet.
TEST_F(Levyke, ABackupRemovesThePartialCopiesOfKilledCopiesOnly)
{
    const QStringList jaavat{".lasku.lom.kopio-Xy34Zw", "Lasku.lom.vanha1", "perus.oma.AbC123"};
    using Kind = Neighbour::Kind;
    const Neighbours kept(levyke.path(), {{".Budjetti.ods.KOPIO-vanha1"},
                                          {".muistio.txt.kopio-2024-1"},
                                          {".perus.oma.kopio-ab_c12"},
                                          {".kuvat.kopio-Ab12Cd", Kind::Folder},
                                          {".linkki.kopio-Ab12Cd", Kind::Link},
                                          {".putki.kopio-Ab12Cd", Kind::Pipe}});
    const struct {
        const char* nimi;
        std::function<void()> varmuuskopioi;
    } tavat[] = {
        {"medium", [] { TeeLevykevarmuuskopio(kAinaPaalle); }},
        {"folder copy",
         [this] {
             Varmuusvalinnat valinnat;
             valinnat.kohde = levyke.path();
             AjaKopioimallaHakemistoon(valinnat);
         }},
    };
    for (const auto& tapa : tavat) {
        SCOPED_TRACE(tapa.nimi);
        for (const QString& nimi : jaavat + QStringList{".myyja.qm_.kopio-AbC123", ".perus.oma.kopio-Qw12Er"})
            writeBytes(levykkeella(nimi), "osittainen");
        os::RunLock kaynnissa;
        ASSERT_TRUE(kaynnissa.take(levykkeella(".lasku.lom.kopio-Xy34Zw"), false));
        tapa.varmuuskopioi();
        for (const QString& nimi : jaavat) EXPECT_TRUE(QFileInfo::exists(levykkeella(nimi))) << nimi.toStdString();
        for (const char* nimi : {".myyja.qm_.kopio-AbC123", ".perus.oma.kopio-Qw12Er"})
            EXPECT_FALSE(QFileInfo::exists(levykkeella(nimi))) << nimi;
        EXPECT_EQ(kept.changed(), QStringList());
    }
}

// A run of the routine in a child, killed at a random moment: after a random number of the steps
// its hooks take, or a random time into the run (up to a little more than the whole run takes), or
// not at all. True when a kill ended it.
class SatunnainenTappo {
public:
    explicit SatunnainenTappo(std::mt19937& arpa) : arpa_(arpa) {}

    bool aja(const std::function<void(const std::function<void()>& askel)>& ajo, std::chrono::microseconds kesto)
    {
        const int tapa = int(arpa_() % 3);
        const int askelia = int(arpa_() % 12) + 1;
        const auto aika = std::chrono::microseconds(arpa_() % (kesto.count() * 11 / 10 + 1));
        int putki[2];
        if (pipe(putki) != 0) return false;
        const pid_t lapsi = fork();
        if (lapsi == 0) {
            close(putki[0]);
            (void)!write(putki[1], "a", 1);
            int otettu = 0;
            ajo([&] {
                if (tapa == 0 && ++otettu == askelia) raise(SIGKILL);
            });
            _exit(0);
        }
        close(putki[1]);
        char alku = 0;
        (void)!read(putki[0], &alku, 1);
        close(putki[0]);
        if (tapa == 1) {
            std::this_thread::sleep_for(aika);
            kill(lapsi, SIGKILL);
        }
        int tila = 0;
        waitpid(lapsi, &tila, 0);
        return WIFSIGNALED(tila);
    }

private:
    std::mt19937& arpa_;
};

std::chrono::microseconds kesto(const std::function<void()>& ajo)
{
    const auto alku = std::chrono::steady_clock::now();
    ajo();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - alku);
}

// The number of trials of a random-kill test, VARMUUS_KOKEITA when set, and its seed, VARMUUS_SIEMEN.
int kokeidenMaara(int oletus)
{
    return qEnvironmentVariableIsSet("VARMUUS_KOKEITA") ? qEnvironmentVariableIntValue("VARMUUS_KOKEITA") : oletus;
}

unsigned kokeidenSiemen()
{
    return qEnvironmentVariableIsSet("VARMUUS_SIEMEN") ? qgetenv("VARMUUS_SIEMEN").toUInt() : 1;
}

// Backups onto a medium or into a folder copy, each over an older backup or into an empty place and
// followed by a restore from there, both killed at random moments: after the next entry the company
// is wholly as one of the backups or as it was before the restore, never a mix of two states. The
// figures are printed; VARMUUS_KOKEITA sets the number of trials, VARMUUS_SIEMEN the seed.
TEST_F(Levyke, RandomKillsOverBackupThenRestoreLeaveNoMix)
{
    const int kokeita = kokeidenMaara(24);
    const unsigned siemen = kokeidenSiemen();
    SCOPED_TRACE(siemen);
    std::mt19937 arpa(siemen);
    SatunnainenTappo tappo(arpa);

    Varmuusvalinnat valinnat;
    valinnat.kohde = levyke.path();
    const std::function<void()> varmuuskopioinnit[] = {[] { TeeLevykevarmuuskopio(kAinaPaalle); },
                                                       [&] { AjaKopioimallaHakemistoon(valinnat); }};
    // The older backups, B, on a medium and in a folder copy, and the time each run takes whole. The
    // one on the medium has a file the later backups lack, which a backup onto the medium removes; a
    // copy into a folder leaves such files, as every copy into a folder does, so the older copy has
    // none of its own.
    QTemporaryDir tyhja;
    QTemporaryDir vanhat[2];
    QMap<QString, QByteArray> vanha[2];
    std::chrono::microseconds kestot[2];
    const auto vanhaVarmuuskopio = [&](int tapa) {
        vanha[tapa] = palautettavat(QStringLiteral("abc"));
        levykkeelle(tyhja.path());
        kestot[tapa] = kesto(varmuuskopioinnit[tapa]);
        levykkeelta(vanhat[tapa]);
    };
    tila(40, "B");
    put(QStringLiteral("abc/vanha.lom"), "Vasen = B\r\n");
    vanhaVarmuuskopio(0);
    QFile::remove(rootPath(QStringLiteral("abc/vanha.lom")));
    vanhaVarmuuskopio(1);
    tila(3, "C");
    const auto uusi = palautettavat(QStringLiteral("abc"));
    tila(5, "D");
    const auto ennen = palautettavat(QStringLiteral("abc"));
    const auto palautus = [this] { palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); }); };
    const std::chrono::microseconds palautuksenKesto = kesto(palautus);

    int varmuuskopioitaTapettu = 0;
    int palautuksiaTapettu = 0;
    int uusiPalautettu = 0;
    int vanhaPalautettu = 0;
    int ennallaan = 0;
    for (int koe = 0; koe < kokeita; ++koe) {
        SCOPED_TRACE(koe);
        const int tapa = koe % 2;
        levykkeelle((arpa() % 3 == 0 ? tyhja : vanhat[tapa]).path());
        tila(3, "C");
        varmuuskopioitaTapettu += tappo.aja(
            [&](const std::function<void()>& askel) {
                asetaLevykekopioija([&](const QString& lahde, const QString& kohde) {
                    askel();
                    os::copyFile(lahde, kohde, true);
                    askel();
                });
                stepAroundRenames([&](bool) { askel(); });
                varmuuskopioinnit[tapa]();
            },
            kestot[tapa]);
        tila(5, "D");
        palautuksiaTapettu += tappo.aja(
            [&](const std::function<void()>& askel) {
                stepAroundRenames([&](bool) { askel(); });
                palautus();
            },
            palautuksenKesto);
        ValitseKvo();
        const auto nyt = palautettavat(QStringLiteral("abc"));
        uusiPalautettu += nyt == uusi;
        vanhaPalautettu += nyt == vanha[tapa];
        ennallaan += nyt == ennen;
        EXPECT_TRUE(nyt == uusi || nyt == vanha[tapa] || nyt == ennen);
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
    const int sekaisin = kokeita - uusiPalautettu - vanhaPalautettu - ennallaan;
    std::printf(
        "%d trials (seed %u): %d backups and %d restores killed; the company restored from the new backup "
        "%d times, from the older %d, left as it was %d, mixed %d\n",
        kokeita, siemen, varmuuskopioitaTapettu, palautuksiaTapettu, uusiPalautettu, vanhaPalautettu, ennallaan,
        sekaisin);
}

// A run killed after the nth of the steps it takes (never when n is 0).
std::function<void()> tapaAskeleella(int n)
{
    return [n, otettu = std::make_shared<int>(0)] {
        if (++*otettu == n) raise(SIGKILL);
    };
}

// Folder backups over an older copy, each with its target filling after a chosen number of files or
// with room for all, now and then with the ledger in use by another program, killed at a chosen step
// or not, and each followed by a restore from there killed at a chosen step or not: after the next
// entry the company is wholly as the new copy, the older one or as it was before the restore, never a
// mix. Every moment comes from the seed and is reached through a hook, none by time. The figures are
// printed; VARMUUS_KOKEITA sets the number of trials, VARMUUS_SIEMEN the seed.
TEST_F(Levyke, FolderBackupsFillingTheirTargetOrKilledThenRestoresLeaveNoMix)
{
    const int kokeita = kokeidenMaara(50);
    const unsigned siemen = kokeidenSiemen();
    SCOPED_TRACE(siemen);
    std::mt19937 arpa(siemen);
    Varmuusvalinnat valinnat;
    valinnat.kohde = levyke.path();
    tila(40, "B");
    AjaKopioimallaHakemistoon(valinnat);
    const auto vanha = palautettavat(QStringLiteral("abc"));
    QTemporaryDir vanhaKopio;
    levykkeelta(vanhaKopio);
    tila(3, "C");
    const auto uusi = palautettavat(QStringLiteral("abc"));
    tila(5, "D");
    const auto ennen = palautettavat(QStringLiteral("abc"));

    int taytti = 0;
    int kaytossa = 0;
    int varmuuskopioitaTapettu = 0;
    int palautuksiaTapettu = 0;
    int uusiPalautettu = 0;
    int vanhaPalautettu = 0;
    int ennallaan = 0;
    for (int koe = 0; koe < kokeita; ++koe) {
        SCOPED_TRACE(koe);
        levykkeelle(vanhaKopio.path());
        tila(3, "C");
        const int tilaa = arpa() % 2 == 0 ? int(arpa() % 6) : -1;
        const bool pidetaan = arpa() % 4 == 0;
        const int tappo = arpa() % 2 == 0 ? 0 : int(arpa() % 10) + 1;
        const int palautuksenTappo = arpa() % 2 == 0 ? 0 : int(arpa() % 8) + 1;
        taytti += tilaa >= 0;
        kaytossa += pidetaan;
        std::optional<jet::Database> pito;
        if (pidetaan)
            pito.emplace(jet::Database::open(rootPath(QStringLiteral("abc/abc.kvo")), jet::OpenMode::Exclusive));
        varmuuskopioitaTapettu += killedInChild([&] {
            tayttyvaKohde(tilaa, tapaAskeleella(tappo));
            AjaKopioimallaHakemistoon(valinnat);
        });
        pito.reset();
        tila(5, "D");
        palautuksiaTapettu += killedInChild([&] {
            stepAroundRenames([askel = tapaAskeleella(palautuksenTappo)](bool) { askel(); });
            palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
        });
        ValitseKvo();
        const auto nyt = palautettavat(QStringLiteral("abc"));
        uusiPalautettu += nyt == uusi;
        vanhaPalautettu += nyt == vanha;
        ennallaan += nyt == ennen;
        EXPECT_TRUE(nyt == uusi || nyt == vanha || nyt == ennen);
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
    const int sekaisin = kokeita - uusiPalautettu - vanhaPalautettu - ennallaan;
    std::printf(
        "%d trials (seed %u): the target filled in %d and the ledger was in use in %d; %d backups and %d "
        "restores killed; the company restored from the new copy %d times, from the older %d, left as it "
        "was %d, mixed %d\n",
        kokeita, siemen, taytti, kaytossa, varmuuskopioitaTapettu, palautuksiaTapettu, uusiPalautettu, vanhaPalautettu,
        ennallaan, sekaisin);
}

// What a killed restore left in the data root goes with the next restore; the holding folder of a
// restore another program is running stays, and so does whatever of the user's resembles a holding
// folder: another letter case or random part, a file, a link or a pipe, or a folder of the exact
// form without the lock file a restore keeps in it (an earlier version's cannot be told from it).
TEST_F(Levyke, ARestoreRemovesTheHoldingFoldersOfKilledRestoresOnly)
{
    TeeLevykevarmuuskopio(kAinaPaalle);
    using Kind = Neighbour::Kind;
    const Neighbours kept(root.path(), {{".Palautus-Ab12Cd", Kind::Folder},
                                        {".PALAUTUS-Ab12Cd", Kind::Folder},
                                        {".palautus-kuvat", Kind::Folder},
                                        {".palautus-Ab_12C", Kind::Folder},
                                        {".palautus-Vanha1", Kind::Folder},
                                        {".palautus-Xy34Zw", Kind::Link},
                                        {".palautus-Pq56Rs", Kind::Pipe},
                                        {".palautus-Ef78Gh"}});
    const auto kansiot = [this] {
        return QDir(root.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList ennen = kansiot();
    const os::NameForm palautuskansio = os::NameForm().text(".palautus-").random(6);
    ASSERT_TRUE(killedInChild([&] {
        const os::WorkFolder kesken(root.path(), palautuskansio);
        writeBytes(QDir(kesken.path()).filePath(QStringLiteral("abc.kvo")), "kopio kirjanpidosta");
        raise(SIGKILL);
    }));
    QStringList tapetut = kansiot();
    for (const QString& nimi : ennen) tapetut.removeOne(nimi);
    ASSERT_EQ(tapetut.size(), 1);
    const os::WorkFolder kaynnissa(root.path(), palautuskansio);

    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });

    EXPECT_EQ(kept.changed(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(rootPath(tapetut.first())));
    EXPECT_TRUE(QFileInfo::exists(QDir(kaynnissa.path()).filePath(QStringLiteral(".kaytossa"))));
}

// On a share where a removed file still open keeps a placeholder name, a restore removes its holding
// folder all the same, and the next one removes a holding folder whose only content is such a
// placeholder of an ended run, beside the lock file that marks it; one whose placeholder a run
// still holds stays with its work, and so does one without the program's mark.
TEST_F(Levyke, OnAShareThatKeepsPlaceholdersRestoresLeaveNoHoldingFolder)
{
    keepPlaceholdersOfOpenFiles();
    TeeLevykevarmuuskopio(kAinaPaalle);
    {
        os::RunLock auki;
        const os::WorkFolder loppu(root.path(), os::NameForm().text(".palautus-").random(6));
        ASSERT_TRUE(auki.take(QDir(loppu.path()).filePath(QStringLiteral("abc.kvo")), true));
    }
    put(QStringLiteral(".palautus-Kesken/.nfs000000000000000000000002"), "");
    put(QStringLiteral(".palautus-Kesken/abc.kvo"), "kopio kirjanpidosta");
    SecondWorkstation pitaja;
    pitaja.start([&] {
        os::RunLock kaynnissa;
        const bool otettu =
            kaynnissa.take(rootPath(QStringLiteral(".palautus-Kesken/.nfs000000000000000000000002")), false);
        pitaja.meet();
        pitaja.meet();
        return otettu;
    });
    pitaja.meet();

    palauta(QStringLiteral("abc"), [this] { prompts.answer(ui::vbNo); });
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".palautus-Kesken", "abc"}));
    EXPECT_TRUE(QFileInfo::exists(rootPath(QStringLiteral(".palautus-Kesken/abc.kvo"))));
    pitaja.meet();
    EXPECT_TRUE(pitaja.endedWell());
}

// On a disk that tells letter case apart, a restored file takes the name of the company's file it
// matches whatever its case; a file the company does not have keeps the name the medium gives it.
TEST_F(Levyke, RestoredFilesKeepTheNamesOfTheCompanysFiles)
{
    QDir(root.path()).mkpath(QStringLiteral("Abc"));
    database(QStringLiteral("Abc/Abc.kvo"), 3);
    put(QStringLiteral("Abc/SQL1GridSarat.oma"), "vanha");
    put(QStringLiteral("Abc/Lasku.lom"), "Vasen = 7\r\n");
    writeBytes(levykkeella("abc.kv_"), os::szddCompress(readBytes(rootPath(QStringLiteral("abc/abc.kvo"))), 'o'));
    writeBytes(levykkeella("sql1gridsarat.om_"), os::szddCompress("uusi", 'a'));
    writeBytes(levykkeella("LASKU.LOM"), "Vasen = 1\r\n");
    writeBytes(levykkeella("MUISTIO.LO_"), os::szddCompress("Oikea = 2\r\n", 'm'));
    writeBytes(levykkeella("tietoja.txt"), "LEVYKE = 1\r\nVIIMEINENLEVYKE = TRUE\r\n");

    palauta(QStringLiteral("Abc"), [this] { prompts.answer(ui::vbNo); });

    const QDir yritys(rootPath(QStringLiteral("Abc")));
    EXPECT_EQ(yritys.entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Abc.kvo", "Lasku.lom", "MUISTIO.LOM", "SQL1GridSarat.oma"}));
    EXPECT_EQ(rowCount(yritys.filePath(QStringLiteral("Abc.kvo"))), 40);
    EXPECT_EQ(readBytes(yritys.filePath(QStringLiteral("SQL1GridSarat.oma"))), "uusi");
    EXPECT_EQ(readBytes(yritys.filePath(QStringLiteral("Lasku.lom"))), "Vasen = 1\r\n");
    EXPECT_EQ(readBytes(yritys.filePath(QStringLiteral("MUISTIO.LOM"))), "Oikea = 2\r\n");
}

// The backup dialog's diskette method, from a choice remembered in its settings.
TEST_F(Levyke, TheBackupDialogsDisketteMethodWritesTheMedium)
{
    Varmuusvalinnat valinnat;
    valinnat.tapa = Varmuustapa::Levykkeelle;
    valinnat.tallennaPaalleKysymatta = true;
    writeBytes(levykkeella("tietoja.txt"), "TUNNISTE = vanha\r\n");
    AjaVarmuuskopiointi(valinnat, false);
    EXPECT_EQ(prompts.messageTexts(), QStringList{suoritettu});
    EXPECT_TRUE(QFileInfo::exists(levykkeella("abc.kv_")));
}

// The older target dialog: its remembered choice, a folder typed or made, and the backup into it.
TEST_F(Levyke, TheTargetDialogBacksUpIntoAFolderAndRemembersIt)
{
    put(QStringLiteral("abc/varmkop.oma"), "Tosi\r\nFalse\r\n\r\n");
    const QString kohde = levykkeella(QStringLiteral("kohde/uusi"));
    QDir(levyke.path()).mkpath(QStringLiteral("kohde"));
    prompts.answer(ui::vbYes);  // make the missing folder
    modal::answer<formVarmuuskopio>([&](formVarmuuskopio& ikkuna) {
        EXPECT_TRUE(ikkuna.findChild<QRadioButton*>(QStringLiteral("optAasemaan"))->isChecked());
        QTest::keyClicks(ikkuna.findChild<QLineEdit*>(QStringLiteral("txtHakemisto")), kohde + u'/');
        EXPECT_TRUE(ikkuna.findChild<QRadioButton*>(QStringLiteral("optHakemistoon"))->isChecked());
        ikkuna.findChild<QPushButton*>(QStringLiteral("cmdTeeVarmuuskopio"))->click();
    });
    TeeVarmuuskopio(rootPath(QStringLiteral("abc")), QStringLiteral("Abc Oy"));

    EXPECT_EQ(prompts.messages.last().text, suoritettu);
    EXPECT_EQ(QDir(kohde).entryList(QDir::Files, QDir::Name),
              (QStringList{"abc.kv_", "lasku.lom", "myyja.qm_", "perus.oma", "tietoja.txt", "varmkop.oma"}));
    EXPECT_EQ(settingsLines(rootPath(QStringLiteral("abc/varmkop.oma"))), (QStringList{"False", "True", kohde + u'/'}));
}

// With no folder given the company is the one selected in the company list; with none selected
// nothing is asked and nothing is written.
TEST_F(Levyke, WithNoFolderTheSelectedCompanyIsBackedUpAndWithNoneSelectedNothingHappens)
{
    core::hooks().selectedCompany = [] { return std::pair<QString, QString>(); };
    TeeVarmuuskopio2();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(levykkeenTiedostot().isEmpty());

    core::hooks().selectedCompany = [this] {
        return std::pair<QString, QString>(QStringLiteral("Abc Oy"), rootPath(QStringLiteral("abc")));
    };
    QString teksti;
    modal::answer<formVarmuuskopio>([&](formVarmuuskopio& ikkuna) {
        teksti = ikkuna.findChild<QLabel*>(QStringLiteral("lblTeksti"))->text();
        ikkuna.findChild<QPushButton*>(QStringLiteral("cmdTeeVarmuuskopio"))->click();
    });
    TeeVarmuuskopio2();
    EXPECT_EQ(teksti, QStringLiteral("Varmuuskopioidaan yrityksen Abc Oy Ostoreskontra-aineisto "));
    EXPECT_EQ(prompts.messageTexts(), QStringList{suoritettu});
    EXPECT_TRUE(QFileInfo::exists(levykkeella("abc.kv_")));
}

}  // namespace

namespace {

QStringList kuvatekstit(const QWidget& ikkuna)
{
    QStringList tekstit{ikkuna.windowTitle()};
    for (const QWidget* osa : ikkuna.findChildren<QWidget*>())
        if (const QString teksti = ui::caption(osa); !teksti.isEmpty() && osa->isVisibleTo(&ikkuna))
            tekstit << osa->objectName() + u':' + teksti;
    tekstit.sort();
    return tekstit;
}

// Under KUVAT the windows are saved there as pictures to look at.
void kuva(QWidget& ikkuna)
{
    ikkuna.show();
    QApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("KUVAT"))
        ikkuna.grab().save(qEnvironmentVariable("KUVAT") + u'/' + ikkuna.objectName() + QStringLiteral(".png"));
    for (const QWidget* osa : ikkuna.findChildren<QWidget*>()) {
        if (!osa->isVisible()) continue;
        EXPECT_GE(osa->width(), osa->minimumSizeHint().width()) << osa->objectName().toStdString();
    }
}

}  // namespace

TEST_F(Levyke, TheWindowsShowTheirTextsWhole)
{
    frmVarmuusPalautus palautus;
    kuva(palautus);
    EXPECT_EQ(kuvatekstit(palautus),
              (QStringList{"Varmuuskopion palautus", "chkKvo:&Ostoreskontratietokanta", "chkLom:Lomake&sovitukset",
                           "chkOma:&Määritystiedostot", "chkQmk:M&yyjäkortisto", "cmdOK:&OK", "cmdPeruuta:&Peruuta"}));
    formVarmuuskopio kohde(QStringLiteral("Varmuuskopioidaan yrityksen Abc Oy Ostoreskontra-aineisto "));
    kuva(kohde);
    EXPECT_EQ(kuvatekstit(kohde),
              (QStringList{"Varmuuskopio", "cmdPeruuta:&Peruuta", "cmdTeeVarmuuskopio:&Tee Varmuuskopio",
                           "cmdValitse:&Valitse", "fraKohde:Valitse minne varmuuskopio tallennetaan",
                           "lblTeksti:Varmuuskopioidaan yrityksen Abc Oy Ostoreskontra-aineisto ",
                           "optAasemaan:&A:\\ asemaan", "optHakemistoon:&Hakemistoon"}));
}

namespace {

class Nakymassa : public Levyke, public ::testing::WithParamInterface<View> {
protected:
    // What the data root holds: every file by its content, and every entry, hidden ones too, by
    // its name.
    QMap<QString, QByteArray> kokonaan() const
    {
        auto tiedostot = tree(root.path());
        QDirIterator kaikki(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (kaikki.hasNext()) {
            const QString nimi = QDir(root.path()).relativeFilePath(kaikki.next());
            if (!tiedostot.contains(nimi)) tiedostot.insert(nimi, {});
        }
        return tiedostot;
    }
};

}  // namespace

// A backup onto the data root, a company folder or a folder inside one, or a restore from there,
// each reached through a second path to it, is refused with a message before anything is held,
// written or cleared: the data root and every company stay as they were.
TEST_P(Nakymassa, ATargetThatIsTheDataSeenAnotherWayIsRefusedAndNothingChanges)
{
    const QString miksiEi = whyNoView(GetParam());
    if (!miksiEi.isEmpty()) GTEST_SKIP() << miksiEi.toStdString();
    database(QStringLiteral("def/def.kvo"), 4);
    put(QStringLiteral("def/perus.oma"), "txtNimi = Def Oy\r\n");
    put(QStringLiteral("kvtalma.oma"), "juuren asetus\r\n");
    const QString kansioon = QStringLiteral("En voi tehdä varmuuskopiota niihin kansioihin");
    const QString levylle = QStringLiteral("En voi tehdä varmuuskopiota kansioon ");
    const auto kansiokopio = [](Varmuuslaajuus laajuus) {
        return [laajuus](const QString& nakyma) {
            Varmuusvalinnat valinnat;
            valinnat.laajuus = laajuus;
            valinnat.kohde = hakePolku(Alikansio::VVVVKKPP, nakyma, laajuus, vb::Date());
            AjaKopioimallaHakemistoon(valinnat);
        };
    };
    const auto levykkeelle = [](const QString& nakyma) {
        os::setRemovableMedium(nakyma + u'/');
        TeeLevykevarmuuskopio(kAinaPaalle);
    };
    const struct {
        const char* nimi;
        const char* nakyy;  // the folder of the data root the second path shows
        std::function<void(const QString& nakyma)> aja;
        QString viesti;
    } tapaukset[] = {
        {"this company into a folder on the company", "abc", kansiokopio(Varmuuslaajuus::TamaYritys), kansioon},
        {"all companies into a folder on the data root", "", kansiokopio(Varmuuslaajuus::KaikkiYritykset), kansioon},
        {"onto a medium that is the company", "abc", levykkeelle, levylle},
        {"onto a medium that is another company", "def", levykkeelle, levylle},
        {"onto a medium that is the data root", "", levykkeelle, levylle},
        {"a restore from the data root", "",
         [this](const QString& nakyma) {
             prompts.answer(ui::vbYes);
             prompts.answerInput(nakyma);
             PalautaVarmuuskopio(rootPath(QStringLiteral("abc")));
         },
         QStringLiteral("Kansiosta ")},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        const auto ennen = kokonaan();
        QTemporaryDir toinen;
        const QString nakyma = toinen.filePath(QStringLiteral("nakyma"));
        ASSERT_TRUE(QDir().mkdir(nakyma));
        EXPECT_TRUE(runWithView(GetParam(), rootPath(QString::fromLatin1(tapaus.nakyy)), nakyma, [&] {
            prompts.messages.clear();
            tapaus.aja(nakyma);
            EXPECT_TRUE(viimeinenViesti().startsWith(tapaus.viesti)) << viimeinenViesti().toStdString();
            EXPECT_TRUE(prompts.problems.isEmpty());
        })) << "see the child's output above";
        EXPECT_EQ(kokonaan(), ennen);
    }
}

INSTANTIATE_TEST_SUITE_P(Nakymat, Nakymassa, ::testing::Values(View::BindMount, View::FuseView, View::UnrecognisedLink),
                         [](const ::testing::TestParamInfo<View>& nakyma) {
                             switch (nakyma.param) {
                             case View::BindMount: return std::string("BindMount");
                             case View::FuseView: return std::string("FuseView");
                             case View::UnrecognisedLink: return std::string("UnrecognisedLink");
                             }
                             return std::string();
                         });
