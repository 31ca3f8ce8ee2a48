#include "core/tiedostot.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/os/environment.h"
#include "platform/os/nameform.h"
#include "platform/os/process.h"
#include "platform/vb/error.h"
#include "support/testenv.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace {

class Tiedostot : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        os::setDriveRoot(root.path());
    }
    void TearDown() override
    {
        os::setDriveRoot({});
        TestEnv::TearDown();
    }

    QString make(const QString& relative, const QByteArray& bytes = "x")
    {
        QDir(root.path()).mkpath(QFileInfo(relative).path());
        writeBytes(rootPath(relative), bytes);
        return rootPath(relative);
    }
    void makeFolder(const QString& relative) { QDir(root.path()).mkpath(relative); }
    bool isFolder(const QString& relative) const { return QFileInfo(rootPath(relative)).isDir(); }
};

}  // namespace

TEST(TiedostotPolut, PathPartsSplitAtEitherSeparatorAndADriveColon)
{
    const struct {
        const char* polku;
        const char* hakemistoOsa;
        const char* nimiOsa;
        const char* paljasHakemisto;
        const char* paljasTiedosto;
        const char* eiext;
    } cases[] = {
        {"c:\\a\\b.txt", "c:\\a\\", "b.txt", "c:\\a", "b.txt", "c:\\a\\b"},
        {"c:b.txt", "c:", "b.txt", "", "c:b.txt", "c:b"},
        {"c:\\", "c:\\", "", "c:", "", "c:\\"},
        {"b.tar.gz", "", "b.tar.gz", "", "b.tar.gz", "b.tar"},
        {"c:\\a/b.txt", "c:\\a/", "b.txt", "c:\\a", "b.txt", "c:\\a/b"},
        // A dot of a folder is no extension, and a colon inside a name separates nothing.
        {"c:\\a.b\\c", "c:\\a.b\\", "c", "c:\\a.b", "c", "c:\\a.b\\c"},
        {"/home/u/.config/x", "/home/u/.config/", "x", "/home/u/.config", "x", "/home/u/.config/x"},
        {"/t/klo 12:30.txt", "/t/", "klo 12:30.txt", "/t", "klo 12:30.txt", "/t/klo 12:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.polku);
        EXPECT_EQ(fe_HakemistoOsa(c.polku), c.hakemistoOsa);
        EXPECT_EQ(fe_TiedostonNimiOsa(c.polku), c.nimiOsa);
        EXPECT_EQ(fe_PaljasHakemisto(c.polku), c.paljasHakemisto);
        EXPECT_EQ(fe_PaljasTiedosto(c.polku), c.paljasTiedosto);
        EXPECT_EQ(fe_eiext(c.polku), c.eiext);
    }
}

TEST_F(Tiedostot, ExistenceCountsPlainFilesAndMasks)
{
    make("k/a.txt");
    make("k/.piilo.dat");
    makeFolder("k/alikansio.dat");
    const struct {
        QString nimi;
        bool loytyy;
    } cases[] = {
        {"", false},
        {rootPath("k/a.txt"), true},
        {"c:\\k\\a.txt", true},
        {rootPath("k/A.TXT"), false},  // a single name is used as given, so it must match exactly
        {rootPath("k/*.TXT"), true},
        {rootPath("k/?.txt"), true},
        {rootPath("k/*.dat"), false},
        {rootPath("k/.piilo.dat"), false},
        {rootPath("k/alikansio.dat"), false},
        {"a.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fe_OnkoTiedosto(c.nimi), c.loytyy) << c.nimi.toStdString();
}

TEST_F(Tiedostot, FolderTestsAcceptEitherFinalSeparator)
{
    makeFolder("kansio");
    const QString tiedosto = make("tiedosto.txt");
    for (const QString& kansio :
         QStringList{rootPath("kansio"), rootPath("kansio") + "/", "c:\\kansio\\", "c:\\kansio"}) {
        EXPECT_TRUE(fe_OnkoHakemisto(kansio)) << kansio.toStdString();
        EXPECT_TRUE(fe_VoikoSiirtyaHakemistoon(kansio)) << kansio.toStdString();
    }
    for (const QString& ei : QStringList{tiedosto, rootPath("puuttuu"), "", "kansio"}) {
        EXPECT_FALSE(fe_OnkoHakemisto(ei)) << ei.toStdString();
        EXPECT_FALSE(fe_VoikoSiirtyaHakemistoon(ei)) << ei.toStdString();
    }
}

TEST_F(Tiedostot, CreatingOneFolderLevel)
{
    QString uusi = "c:\\uusi\\";
    EXPECT_TRUE(fe_LuoHakemisto(uusi));
    EXPECT_EQ(uusi, "c:\\uusi");
    EXPECT_TRUE(isFolder("uusi"));

    QString olemassa = rootPath("uusi") + "/";
    EXPECT_FALSE(fe_LuoHakemisto(olemassa));
    EXPECT_EQ(olemassa, rootPath("uusi"));

    QString syva = rootPath("ei/ole");
    EXPECT_FALSE(fe_LuoHakemisto(syva));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiedostot, WholePathIsCreatedOutermostFirst)
{
    makeFolder("x");
    se_LuoKokoPolku("c:\\x\\y\\z\\");
    EXPECT_TRUE(isFolder("x/y/z"));
    se_LuoKokoPolku(rootPath("p/q"));
    EXPECT_TRUE(isFolder("p/q"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiedostot, APathThatReachesNoFolderShowsTheOverflowBox)
{
    se_LuoKokoPolku("x/y/z");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              "Overflow\nPulma 6\nKäytä hakemistopolkun erottimena kauttaviivaa /\n"
              "Sen sijaan suhteellinen polku ei toimi\neikä ilman kauttaviivaa syötetty polku.");
    EXPECT_EQ(prompts.messages[0].flags, ui::vbOKOnly);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiedostot, AFolderThatCannotBeCreatedIsReported)
{
    expectProblemReports();
    make("a/este");  // a file where a folder should come
    se_LuoKokoPolku(rootPath("a/este/ali"));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(vb::Err().Number, 75);
    EXPECT_TRUE(QFileInfo(rootPath("a/este")).isFile());
}

TEST_F(Tiedostot, CopyingReplacesTheTargetAndReportsSourceAndTarget)
{
    expectProblemReports();
    const QString lahde = make("a.txt", "uusi");
    const QString kohde = make("b.txt", "vanha");
    se_KopioiTiedosto(lahde, kohde);
    EXPECT_EQ(readBytes(kohde), "uusi");
    EXPECT_TRUE(prompts.problems.isEmpty());

    se_KopioiTiedosto("c:\\puuttuu.txt", kohde);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].step.endsWith("c:\\puuttuu.txt->" + kohde));
    EXPECT_EQ(vb::Err().Number, 53);

    se_KopioiTiedosto(kohde, kohde);  // onto itself: refused, nothing lost
    EXPECT_EQ(vb::Err().Number, 70);
    EXPECT_EQ(readBytes(kohde), "uusi");

    make("c.txt", "ennallaan");
    se_KopioiTiedosto2(lahde, rootPath("c.txt"), false);
    EXPECT_EQ(vb::Err().Number, 58);
    EXPECT_EQ(readBytes(rootPath("c.txt")), "ennallaan");
    se_KopioiTiedosto2(lahde, rootPath("c.txt"), true);
    EXPECT_EQ(readBytes(rootPath("c.txt")), "uusi");
    EXPECT_EQ(prompts.problems.size(), 3);
}

TEST_F(Tiedostot, FolderCopyTakesPlainFilesAndGoesOnPastAFailedOne)
{
    expectProblemReports();
    make("lahde/a.txt", "a");
    make("lahde/b.oma", "b");
    make("lahde/.piilo", "p");
    make("lahde/ali/c.txt", "c");
    make("kohde/a.txt", "suojattu");
    QFile::setPermissions(rootPath("kohde/a.txt"), QFileDevice::ReadOwner);

    se_KopioiHakemisto(rootPath("lahde"), "c:\\kohde");
    EXPECT_EQ(QDir(rootPath("kohde")).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.txt", "b.oma"}));
    EXPECT_EQ(readBytes(rootPath("kohde/b.oma")), "b");
    EXPECT_EQ(readBytes(rootPath("kohde/a.txt")), "suojattu");
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].step.endsWith(rootPath("lahde") + "/a.txt->c:\\kohde/a.txt"));
}

// Links in the target folder, one to a file outside it and one to nothing: the copies take
// their places and nothing outside the folder changes or appears.
TEST_F(Tiedostot, CopiesReplaceLinksInTheTargetFolder)
{
    make("lahde/perus.oma", "uusi perus");
    make("lahde/firma.kvo", "uusi firma");
    const struct {
        const char* name;
        std::function<void()> copy;
    } copies[] = {
        {"se_KopioiHakemisto", [&] { se_KopioiHakemisto(rootPath("lahde"), rootPath("kohde")); }},
        {"se_KopioiTiedosto",
         [&] {
             for (const char* name : {"perus.oma", "firma.kvo"})
                 se_KopioiTiedosto(rootPath("lahde/") + name, rootPath("kohde/") + name);
         }},
    };
    for (const auto& c : copies) {
        const QString outside = make("ulko/perus.oma", "ulkopuolinen");
        QDir().mkpath(rootPath("kohde"));
        for (const char* name : {"perus.oma", "firma.kvo"}) QFile::remove(rootPath("kohde/") + name);
        ASSERT_TRUE(QFile::link(outside, rootPath("kohde/perus.oma")));
        ASSERT_TRUE(QFile::link(rootPath("ulko/firma.kvo"), rootPath("kohde/firma.kvo")));
        c.copy();
        EXPECT_EQ(readBytes(outside), "ulkopuolinen") << c.name;
        EXPECT_FALSE(QFileInfo::exists(rootPath("ulko/firma.kvo"))) << c.name;
        EXPECT_EQ(readBytes(rootPath("kohde/perus.oma")), "uusi perus") << c.name;
        EXPECT_EQ(readBytes(rootPath("kohde/firma.kvo")), "uusi firma") << c.name;
    }
}

TEST_F(Tiedostot, DeletingAFile)
{
    const QString tiedosto = make("pois.txt");
    EXPECT_TRUE(fe_PoistaValittuTiedosto(tiedosto));
    EXPECT_FALSE(QFileInfo::exists(tiedosto));
    EXPECT_TRUE(fe_PoistaValittuTiedosto(tiedosto));  // never there

    const QString jokerit = make("k/x.txt");
    EXPECT_TRUE(fe_PoistaValittuTiedosto(rootPath("k/*.txt")));  // a wildcard names no file
    EXPECT_TRUE(QFileInfo::exists(jokerit));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Removals say whose file they remove. A file of the program's own goes only under the exact name
// of its form and only as a regular file: a name that merely resembles the form, and a link under
// the form's name, stay with what the link leads to. A chosen path goes as itself: a link as the
// link, never what it leads to.
TEST_F(Tiedostot, AnOwnFileGoesOnlyUnderItsFormAndAChosenLinkAsTheLink)
{
    const QString kansio = rootPath("k");
    const os::NameForm muoto = os::NameForm().text(QStringLiteral("~varattu.txt"));
    const QString merkki = make("k/~varattu.txt");
    EXPECT_TRUE(fe_PoistaTiedosto(kansio, muoto, QStringLiteral("~varattu.txt")));
    EXPECT_FALSE(QFileInfo::exists(merkki));
    EXPECT_TRUE(fe_PoistaTiedosto(kansio, muoto, QStringLiteral("~varattu.txt")));  // never there

    const QString kaltainen = make("k/~VARATTU.txt");
    EXPECT_FALSE(fe_PoistaTiedosto(kansio, muoto, QStringLiteral("~VARATTU.txt"), 1));
    EXPECT_TRUE(QFileInfo::exists(kaltainen));

    const QString kohde = make("ulko/kohde.txt");
    ASSERT_TRUE(QFile::link(kohde, merkki));
    EXPECT_FALSE(fe_PoistaTiedosto(kansio, muoto, QStringLiteral("~varattu.txt"), 1));
    EXPECT_TRUE(QFileInfo(merkki).isSymLink());
    EXPECT_TRUE(prompts.messages.isEmpty());

    EXPECT_TRUE(fe_PoistaValittuTiedosto(merkki));
    EXPECT_FALSE(QFileInfo(merkki).isSymLink());
    EXPECT_EQ(readBytes(kohde), QByteArray("x"));
}

TEST_F(Tiedostot, ADatabaseThisProgramHoldsOpenIsNotDeleted)
{
    const QString kanta = rootPath("auki.kvo");
    jet::Database::create(kanta).close();
    jet::Database avoin = jet::Database::open(kanta);
    EXPECT_FALSE(fe_PoistaValittuTiedosto(kanta, 1));
    EXPECT_TRUE(QFileInfo::exists(kanta));
    avoin.close();
    EXPECT_TRUE(fe_PoistaValittuTiedosto(kanta, 1));
    EXPECT_FALSE(QFileInfo::exists(kanta));
}

TEST_F(Tiedostot, AFailedDeletionShowsItsBoxUnlessQuiet)
{
    const QString suojattu = make("suojattu.txt");
    QFile::setPermissions(suojattu, QFileDevice::ReadOwner);
    EXPECT_FALSE(fe_PoistaValittuTiedosto(suojattu, 1));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(fe_PoistaValittuTiedosto(suojattu));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, "TIEDOSTON POISTO EI ONNISTU");
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbExclamation);
    EXPECT_EQ(prompts.messages[0].text,
              "Tiedoston " + suojattu + " poistaminen ei onnistunut\nsyy:Polun tai tiedoston käyttövirhe: " + suojattu
                  + " (75)");
    EXPECT_TRUE(QFileInfo::exists(suojattu));
}

TEST_F(Tiedostot, DirKeepsItsPlaceAcrossOtherSearches)
{
    make("k/c.kvo");
    make("k/a.kvo");
    make("k/B.KVO");
    make("k/muu.txt");
    EXPECT_EQ(fe_dir("c:\\k\\*.kvo"), "a.kvo");
    EXPECT_TRUE(fe_OnkoTiedosto(rootPath("k/*.txt")));
    EXPECT_EQ(fe_dir(""), "B.KVO");
    EXPECT_EQ(fe_dir(rootPath("k/*.txt")), "muu.txt");  // a new mask starts a new list
    EXPECT_EQ(fe_dir(""), "");
    EXPECT_EQ(fe_dir(rootPath("k/*.puuttuu")), "");
    EXPECT_EQ(fe_dir(rootPath("k") + "/"), "a.kvo");  // a folder alone lists all its files
    EXPECT_TRUE(prompts.problems.isEmpty());
    resetProgramState();
    EXPECT_EQ(fe_dir(""), "") << "a new state of the program lists nothing left from the last";
}

TEST_F(Tiedostot, FileSizeIsZeroForAMissingFile)
{
    EXPECT_EQ(fe_TiedostonKoko(make("koko.txt", "123456")), 6.0);
    EXPECT_EQ(fe_TiedostonKoko(rootPath("puuttuu.txt")), 0.0);
}

TEST_F(Tiedostot, DialogStartTextsAndFilters)
{
    const QString kansio = rootPath("kansio");
    const struct {
        QString alku;
        QString kansio;
        QString nimi;
    } cases[] = {
        {"c:\\kansio", kansio, ""},
        {"?c:\\kansio\\lasku.xml", kansio, "lasku.xml"},
        {"*ehdotus.txt\\", "", "ehdotus.txt"},
        {"*ilman", "", ""},
    };
    for (const auto& c : cases) {
        prompts.answerFile("/valittu/Polku.txt");
        EXPECT_EQ(fe_AvaaTiedosto(c.alku, "Otsikko", "ohjelmat", "exe"), "/valittu/Polku.txt");
        const ui::FileDialog& d = prompts.fileDialogs.last();
        EXPECT_EQ(d.folder, c.kansio) << c.alku.toStdString();
        EXPECT_EQ(d.fileName, c.nimi) << c.alku.toStdString();
        EXPECT_EQ(d.title, "Otsikko");
        EXPECT_EQ(d.filter, "ohjelmat (*.exe)|*.exe||");
    }
    fe_AvaaTiedosto(kansio, "T", "ei käytössä", "Laskut|*.xml|Kaikki|*.*");
    EXPECT_EQ(prompts.fileDialogs.last().filter, "Laskut|*.xml|Kaikki|*.*");
    EXPECT_EQ(prompts.fileDialogs.last().filterIndex, 1);

    EXPECT_EQ(fe_TallennaNimella("?" + kansio + "/ulos.csv", "Tallenna", "CSV", "csv"), "");  // cancelled
    EXPECT_EQ(prompts.fileDialogs.last().fileName, "ulos.csv");
    EXPECT_EQ(prompts.fileDialogs.last().filter, "CSV (*.csv)|*.csv||");
    EXPECT_EQ(prompts.fileDialogs.last().defaultExtension, "csv");

    prompts.answerFile(kansio + "/nimi.txt");
    EXPECT_EQ(fe_TallennaTiedosto("nimi.txt", kansio, "Tallenna", "Teksti", "txt"), kansio + "/nimi.txt");
    EXPECT_EQ(prompts.fileDialogs.last().folder, kansio);
    EXPECT_EQ(prompts.fileDialogs.last().fileName, "nimi.txt");
    EXPECT_EQ(prompts.fileDialogs.last().defaultExtension, "txt");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiedostot, TextBoxDialogsWriteTheChosenPathAsItIs)
{
    QLineEdit laatikko;
    laatikko.setText(rootPath("vanha/Tilikartta.qnp"));
    prompts.answerFile("/Kansio/Valittu.QNP");
    se_ValitseTiedosto(&laatikko, rootPath("muu"), "Valitse", "qnp tiedostot", "qnp");
    EXPECT_EQ(laatikko.text(), "/Kansio/Valittu.QNP");
    const ui::FileDialog& d = prompts.fileDialogs.last();
    EXPECT_EQ(d.folder, rootPath("vanha"));
    EXPECT_EQ(d.fileName, "Tilikartta.qnp");
    EXPECT_EQ(d.filter, "qnp tiedostot (*.qnp)|*.qnp||");

    laatikko.setText("pelkka.txt");
    se_SyotaTiedosto(&laatikko, rootPath("alku"), "Tallenna", "Teksti", "txt");  // cancelled
    EXPECT_EQ(laatikko.text(), "pelkka.txt");
    EXPECT_EQ(prompts.fileDialogs.last().folder, rootPath("alku"));
    EXPECT_EQ(prompts.fileDialogs.last().fileName, "pelkka.txt");
}

TEST_F(Tiedostot, StartingDocumentsAndProgramsGivesTheShellsNumbers)
{
    os::RecordingLauncher kaynnistin;
    const QString asiakirja = make("Omat tiedostot/raportti.txt");
    EXPECT_GT(fe_AvaaAsiakirja("c:\\Omat tiedostot\\raportti.txt"), 32);
    EXPECT_EQ(fe_AvaaAsiakirja(rootPath("puuttuu.txt")), 2);
    EXPECT_GT(fe_AvaaAsiakirja("https://esimerkki.fi/"), 32);
    EXPECT_EQ(kaynnistin.opened, QList<QUrl>({QUrl::fromLocalFile(asiakirja), QUrl("https://esimerkki.fi/")}));

    // A parameter text naming a file stays one argument despite its blanks; others split.
    EXPECT_GT(fe_SuoritaOhjelma("true", asiakirja), 32);
    EXPECT_GT(fe_SuoritaOhjelma("true.exe", "--a \"b c\" d;e"), 32);
    EXPECT_EQ(fe_SuoritaOhjelma("ei-tallaista-ohjelmaa", ""), 2);
    ASSERT_EQ(kaynnistin.started.size(), 2);
    EXPECT_EQ(kaynnistin.started[0].arguments, QStringList{asiakirja});
    EXPECT_EQ(kaynnistin.started[1].arguments, QStringList({"--a", "b c", "d;e"}));

    kaynnistin.succeeds = false;
    EXPECT_LE(fe_AvaaAsiakirja(asiakirja), 32);
}

TEST(TiedostotTeksti, AnsiToOemKeepsWhatTheOemPageHolds)
{
    EXPECT_EQ(fe_AnsiOemiksi("Äiti Åke Öljy ½ €   "), "Äiti Åke Öljy ½ ?");
    EXPECT_EQ(fe_AnsiOemiksi("   "), "");
}

TEST(TiedostotIkkunat, ControlsReachTheContainersEdges)
{
    QWidget sailio;
    sailio.resize(400, 300);
    QWidget kontrolli(&sailio);
    kontrolli.setGeometry(10, 20, 50, 50);
    se_SovitaKontrolli(&kontrolli, &sailio);
    EXPECT_EQ(kontrolli.geometry(), QRect(10, 20, 390, 280));

    const int vara = qRound(420 * sailio.logicalDpiY() / 1440.0);
    kontrolli.setGeometry(10, 20, 50, 50);
    se_VenytaKontrolli(&kontrolli, &sailio);
    EXPECT_EQ(kontrolli.geometry(), QRect(10, 20, 390, 280 - vara));

    kontrolli.setGeometry(400, 20, 5, 5);  // no room to the right: left alone
    se_SovitaKontrolli(&kontrolli, &sailio);
    EXPECT_EQ(kontrolli.geometry(), QRect(400, 20, 5, 5));
    kontrolli.setGeometry(395, 20, 5, 5);  // room, but not more than the margin
    se_VenytaKontrolli(&kontrolli, &sailio);
    EXPECT_EQ(kontrolli.geometry(), QRect(395, 20, 5, 5));
    kontrolli.setGeometry(10, 300 - vara, 5, 5);  // not more than the bottom margin left
    se_VenytaKontrolli(&kontrolli, &sailio);
    EXPECT_EQ(kontrolli.geometry(), QRect(10, 300 - vara, 5, 5));
}

// A form centred while it loads is centred at the size its layout gives it as it shows.
TEST(TiedostotIkkunat, AFormIsCentredOnTheOnlyScreen)
{
    ASSERT_EQ(fe_NayttojenMaara(), 1);
    const QPoint keskelle = QGuiApplication::primaryScreen()->geometry().center();
    const auto keskella = [&](const QWidget& w) {
        return (w.frameGeometry().center() - keskelle).manhattanLength() <= 2;
    };
    QDialog lomake;
    auto* asettelu = new QVBoxLayout(&lomake);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    auto* sisalto = new QWidget;
    sisalto->setFixedSize(900, 600);
    asettelu->addWidget(sisalto);
    se_KeskitaLomake(&lomake);
    lomake.show();
    EXPECT_GT(lomake.width(), 900);
    EXPECT_TRUE(keskella(lomake));

    // One already shown is centred at once.
    sisalto->setFixedSize(300, 200);
    QCoreApplication::processEvents();
    se_KeskitaLomake(&lomake);
    EXPECT_TRUE(keskella(lomake));
}
