// The e-invoice viewer window, driven by its named controls, in both modes.
#include "einvoice/finvoice_fixture.h"

#include "core/asetukset.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "core/tyokansio.h"
#include "einvoice/frmfinvoicekatselu.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "shell/ohje.h"
#include "support/modal.h"
#include "support/workstations.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the real window through its child widgets, found by object name, against a delivery of
// two samples. Pages and programs go to a recording launcher, so tests check what would have been
// opened. avaa() must run before the other helpers, since it sets the window they search.
class Katseluikkuna : public FinvoiceTesti {
protected:
    void SetUp() override
    {
        FinvoiceTesti::SetUp();
        if (corpusPath(QStringLiteral("finvoice-samples")).isEmpty())
            GTEST_SKIP() << "the Finvoice samples of the shared corpus are not here";
        vanhaTemp_ = qgetenv("TEMP");
        // TEMP points into the test's data root, so the private folder that the window makes in
        // mode "1" lands there and not in the machine's own temporary folder.
        QDir().mkpath(rootPath(QStringLiteral(".tyoasema/temp")));
        qputenv("TEMP", rootPath(QStringLiteral(".tyoasema/temp")).toUtf8());
        // Page opening goes through this hook; the pages then appear in kaynnistin.opened.
        core::hooks().openWebPage = se_AvaaNettisivu;
        QByteArray tavut;
        // The order fixes the rows: row 0 is invoice 2013000018 and row 1 is invoice 159.
        for (const char* n : {"pupenext__example_finvoice-2.01.xml", "py-finvoice__finvoice-1.2-sample.xml"})
            tavut += sample(QString::fromUtf8(n));
        aineisto = tiedosto(tavut, QStringLiteral("toimitus.xml"));
    }

    void TearDown() override
    {
        // The window goes first, while the environment and the data root it works in still exist.
        frmFinvoiceKatselu::pura();
        qputenv("TEMP", vanhaTemp_);
        FinvoiceTesti::TearDown();
    }

    template <class W>
    W* osa(const char* nimi)
    {
        // A missing control returns null after the expectation has named it, so the output tells
        // which name was wrong even if the caller then fails on the pointer.
        W* w = ikkuna->findChild<W*>(QString::fromUtf8(nimi));
        EXPECT_NE(w, nullptr) << nimi;
        return w;
    }
    void napsauta(const char* nimi) { QTest::mouseClick(osa<QPushButton>(nimi), Qt::LeftButton); }
    QListWidget* lista() { return osa<QListWidget>("lstLaskut"); }

    // Opens the viewer in the mode with the delivery chosen and listed.
    void avaa(const QString& tapa)
    {
        // The mode decides the working folder and the buttons: "1" is the company list's view, "2"
        // the open company's.
        ikkuna = frmFinvoiceKatselu::nayta(tapa);
        // A failed assertion leaves just this helper, not the test that called it.
        ASSERT_NE(ikkuna, nullptr);
        // A changed path empties the list, so the fetch has to come after it.
        osa<QLineEdit>("txtFinvoicet")->setText(aineisto);
        napsauta("cmdHae");
    }

    // Tests may point this at another delivery, but only before avaa(), which copies it into the
    // window.
    QString aineisto;
    // Not owned: pura() takes the window down.
    frmFinvoiceKatselu* ikkuna = nullptr;
    // Lives as long as the test, so its lists gather everything opened or started since setup;
    // counts in the tests are running totals.
    os::RecordingLauncher kaynnistin;

private:
    QByteArray vanhaTemp_;
};

TEST_F(Katseluikkuna, FromTheCompanyListWorksInAPrivateFolderAndListsTheDelivery)
{
    avaa(QStringLiteral("1"));
    EXPECT_EQ(osa<QLabel>("lblTapa")->text(), QStringLiteral("1"));
    EXPECT_TRUE(ikkuna->tyohakemisto().startsWith(rootPath(QStringLiteral(".tyoasema/temp"))));
    // Neither the group nor others may read the folder: both bits are masked out together and must
    // be zero.
    EXPECT_EQ(QFileInfo(ikkuna->tyohakemisto()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    // isVisibleTo() asks whether the button would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(osa<QPushButton>("cmdTuoKaikki")->isVisibleTo(ikkuna));
    EXPECT_FALSE(osa<QPushButton>("cmdTallennaYksittaisiksiFinvoiceTiedostoiksi")->isVisibleTo(ikkuna));
    EXPECT_FALSE(osa<QPushButton>("cmdAsennaFinanssialanFinvoiceXML")->isVisibleTo(ikkuna));
    ASSERT_EQ(lista()->count(), 2);
    // The first line is selected by the fill itself, which is what makes the view button usable
    // without a click on the list.
    EXPECT_EQ(lista()->currentRow(), 0);
    EXPECT_TRUE(osa<QPushButton>("cmdNayta")->isEnabled());

    // The amount choice waits for the next fill; a new path empties the list.
    QByteArray epi = readBytes(aineisto).replace("<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">1831,48",
                                                 "<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">99,00");
    // Both amounts were 1831,48 until here. Once they differ, the line tells which one the list
    // was filled from.
    writeBytes(aineisto, epi);
    osa<QRadioButton>("OptEpiInstructedAmount")->setChecked(true);
    // The choice alone changes nothing: the old amount stays until the next fetch reads the file
    // again.
    EXPECT_TRUE(lista()->item(0)->text().endsWith(QStringLiteral("> 1831,48")));
    napsauta("cmdHae");
    EXPECT_TRUE(lista()->item(0)->text().endsWith(QStringLiteral("> 99,00")));
    // Lines of one delivery must not stay beside the path of another, so the list empties at once
    // and the view button goes off with it.
    osa<QLineEdit>("txtFinvoicet")->setText(aineisto + QStringLiteral("x"));
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_FALSE(osa<QPushButton>("cmdNayta")->isEnabled());

    // Closing keeps the window's settings in the data root.
    napsauta("cmdPoistu");
    // The choice made above is read back from the file, which shows that closing wrote it.
    EXPECT_TRUE(fe_LueAsetus(rootPath(QStringLiteral("fvtark.oma")), {}, QStringLiteral("OptEpiInstructedAmount"))
                == QStringLiteral("True"));
}

TEST_F(Katseluikkuna, ShowsTheInvoiceAsAPageThroughTheCommandOrAsText)
{
    avaa(QStringLiteral("2"));
    // In mode "2" the working folder belongs to the open company instead of being a private one.
    EXPECT_EQ(ikkuna->tyohakemisto(), gYrityksenHakemisto + QStringLiteral("finvoice/"));
    EXPECT_TRUE(osa<QPushButton>("cmdTallennaYksittaisiksiFinvoiceTiedostoiksi")->isVisibleTo(ikkuna));
    const QString erotettu = ajonTyokansio() + QStringLiteral("~tmp-kelvio.xml");
    // The encoding tells whose header a cut-out has: the viewer's own declares ISO-8859-1, both
    // samples ISO-8859-15.
    const QByteArray oma = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

    osa<QRadioButton>("optEdge")->setChecked(true);
    napsauta("cmdNayta");
    // An ordinary view keeps the message's own header lines in the cut-out.
    EXPECT_TRUE(
        readBytes(erotettu).startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<?xml-stylesheet href"));
    ASSERT_EQ(kaynnistin.opened.size(), 1);
    // The browser gets a page made from the cut-out, not the XML itself. It lies in the same
    // folder under the same base name.
    EXPECT_EQ(kaynnistin.opened[0].toLocalFile(),
              QDir::cleanPath(os::nativePath(ajonTyokansio() + QStringLiteral("~tmp-kelvio.html"))));
    EXPECT_TRUE(
        QString::fromUtf8(readBytes(kaynnistin.opened[0].toLocalFile())).contains(QStringLiteral("2013000018")));

    napsauta("cmdSelaimeenKvfHeaderein");
    // The same file is written again, now with the viewer's header in place of the message's.
    EXPECT_TRUE(readBytes(erotettu).startsWith(oma));
    EXPECT_EQ(kaynnistin.opened.size(), 2);

    // The configured command gets the cut-out file as its one argument, with the own header.
    const QString ohjelma = rootPath(QStringLiteral("nayttaja"));
    writeBytes(ohjelma, "#!/bin/sh\n");
    // The command is a real file with its execute bit set. The launcher merely records the start,
    // so the script's content does not matter.
    QFile::setPermissions(ohjelma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    osa<QRadioButton>("optKomento")->setChecked(true);
    osa<QLineEdit>("txtKomento")->setText(ohjelma);
    // Row 1 makes sure that the command gets the invoice selected now, not the one shown earlier.
    lista()->setCurrentRow(1);
    napsauta("cmdNayta");
    ASSERT_EQ(kaynnistin.started.size(), 1);
    EXPECT_EQ(kaynnistin.started[0].arguments, QStringList{erotettu});
    EXPECT_TRUE(readBytes(erotettu).startsWith(oma));
    EXPECT_TRUE(readBytes(erotettu).contains("<InvoiceNumber>159</InvoiceNumber>"));

    QString editorissa;
    asetaTiedostonNayttaja([&](const QString& t) { editorissa = t; });
    napsauta("cmdMuistioon");
    EXPECT_EQ(editorissa, erotettu);
    // The text view goes back to the message's own header, although the command just before had
    // the viewer's.
    EXPECT_TRUE(readBytes(erotettu).startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<!-- edited"));
    // This button shows the whole delivery as it is on disk, with no cutting out.
    napsauta("cmdLahdeMuistioon");
    EXPECT_EQ(editorissa, aineisto);
    asetaTiedostonNayttaja({});
}

// Two workstations view invoices of one company at once: the page the first one's browser was
// given still shows its invoice after the second has shown another.
TEST_F(Katseluikkuna, TwoWorkstationsViewingAtOnceEachSeeTheirOwnInvoice)
{
    // Shows one row and returns the path of the first page opened, or an empty string if there was
    // none.
    const auto nayta = [this](int rivi) {
        avaa(QStringLiteral("2"));
        lista()->setCurrentRow(rivi);
        napsauta("cmdNayta");
        return kaynnistin.opened.value(0).toLocalFile();
    };
    // The two meet() calls fix the order: the first workstation shows and checks its page, then
    // lets the second one show another invoice. Only after the second has ended is the first page
    // read again.
    StartedWorkstation toinen;
    toinen.start([&] {
        aineisto = onTestsDataRoot(aineisto);
        toinen.meet();
        const QString sivu = nayta(1);
        // The second one must have a page, and not the first one's invoice on it; an unreadable
        // empty path would pass the second half alone.
        return !sivu.isEmpty() && !readBytes(sivu).contains("2013000018");
    });
    const QString sivu = nayta(0);
    ASSERT_TRUE(readBytes(sivu).contains("2013000018"));
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());
    EXPECT_TRUE(readBytes(sivu).contains("2013000018"));
    // The cut-out beside the page must be unchanged too. If the working folders were shared, both
    // files would now hold the other invoice.
    EXPECT_TRUE(readBytes(QFileInfo(sivu).path() + QStringLiteral("/~tmp-kelvio.xml")).contains("2013000018"));
}

TEST_F(Katseluikkuna, EachBrowserChoiceOpensTheInstalledBrowserOfItsFamily)
{
    // This machine's only browser is a Chromium.
    const QString kansio = rootPath(QStringLiteral("bin"));
    QDir().mkpath(kansio);
    const QString chromium = kansio + QStringLiteral("/chromium");
    writeBytes(chromium, "#!/bin/sh\n");
    QFile::setPermissions(chromium, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray polku = qgetenv("PATH");
    // PATH holds this one folder alone, so browsers installed on the machine running the tests
    // cannot affect which choices are enabled.
    qputenv("PATH", QFile::encodeName(kansio));
    // A choice stored before, of a browser that is not here.
    writeBytes(rootPath(QStringLiteral("fvtark.oma")), "optEdge = True\r\n");
    // The stored choice is read as the window opens, so the file had to be written before this.
    avaa(QStringLiteral("1"));
    const QString sivu = QDir::cleanPath(os::nativePath(ajonTyokansio() + QStringLiteral("~tmp-kelvio.html")));

    EXPECT_TRUE(osa<QRadioButton>("optIE")->isEnabled());
    EXPECT_TRUE(osa<QRadioButton>("optChrome")->isEnabled());
    EXPECT_FALSE(osa<QRadioButton>("optEdge")->isEnabled());
    // The stored choice stays selected though its button is disabled; it is not moved to a browser
    // that exists.
    EXPECT_TRUE(osa<QRadioButton>("optEdge")->isChecked());
    napsauta("cmdNayta");  // shows in the desktop's own browser
    ASSERT_EQ(kaynnistin.opened.size(), 1);
    EXPECT_EQ(kaynnistin.opened[0].toLocalFile(), sivu);

    osa<QRadioButton>("optChrome")->setChecked(true);
    napsauta("cmdNayta");
    ASSERT_EQ(kaynnistin.started.size(), 1);
    EXPECT_EQ(kaynnistin.started[0].program, chromium);
    // The page is followed by a switch that lets a page opened from disk read other local files,
    // which browsers of this family refuse by default.
    EXPECT_EQ(kaynnistin.started[0].arguments, (QStringList{sivu, "--allow-file-access-from-files"}));

    osa<QRadioButton>("optIE")->setChecked(true);
    napsauta("cmdNayta");
    // This choice uses the desktop's own browser, so the page is opened and no program is started:
    // opened grows to 2, started stays at 1.
    EXPECT_EQ(kaynnistin.opened.size(), 2);
    EXPECT_EQ(kaynnistin.started.size(), 1);
    qputenv("PATH", polku);
}

TEST_F(Katseluikkuna, AStoredChoiceOfAMissingBrowserIsKept)
{
    const QByteArray polku = qgetenv("PATH");
    // The folder is not created, so no browser is found and each family counts as missing.
    qputenv("PATH", QFile::encodeName(rootPath(QStringLiteral("tyhja"))));
    writeBytes(rootPath(QStringLiteral("fvtark.oma")), "optChrome = True\r\n");
    avaa(QStringLiteral("1"));
    EXPECT_FALSE(osa<QRadioButton>("optChrome")->isEnabled());
    napsauta("cmdPoistu");
    // Closing writes the selected choice, disabled or not, so one visit on a machine without that
    // browser does not lose the setting.
    EXPECT_EQ(fe_LueAsetus(rootPath(QStringLiteral("fvtark.oma")), {}, QStringLiteral("optChrome")),
              QStringLiteral("True"));
    qputenv("PATH", polku);
}

TEST_F(Katseluikkuna, CutsEveryInvoiceOutAndRewritesThePresentationFiles)
{
    avaa(QStringLiteral("2"));
    napsauta("cmdTallennaYksittaisiksiFinvoiceTiedostoiksi");
    const QString kansio = ikkuna->tyohakemisto();
    // Sorted by name, so 159 comes before 2013000018 although it is second in the delivery.
    EXPECT_EQ(
        QDir(kansio).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name),
        (QStringList{
            QStringLiteral("159-Sensorit_Oy-Pullin_Musiikki_Oy__Laajat_tiedot___Pullis_Musiken.xml"),
            QStringLiteral("2013000018-Purjehdusseura_Bitti_ja_Baatti_ry-Pullin_Musiikki_oy__Pullis_Musik_Ab.xml")}));
    // The edited content makes the rewrite visible: this button replaces a presentation file that
    // already exists.
    writeBytes(kansio + QStringLiteral("Finvoice.css"), "muokattu");
    napsauta("cmdTallennaDTDjaXSL");
    EXPECT_NE(readBytes(kansio + QStringLiteral("Finvoice.css")), QByteArray("muokattu"));
    napsauta("cmdAvaaResurssienhallinta");
    // The file manager may be opened as a location or started as a program, depending on the
    // desktop; either counts.
    EXPECT_FALSE(kaynnistin.opened.isEmpty() && kaynnistin.started.isEmpty());
}

TEST_F(Katseluikkuna, FetchesThroughTheMultiBankProgramFirst)
{
    // A bank program that exists makes the window fetch material before it opens.
    core::hooks().bankProgramExists = [] { return true; };
    bool yritysluettelosta = false;
    QString haettu = aineisto;
    // haettu is captured by reference, so later changes to it change what the next fetch returns.
    // The flag is sampled here because it is set only while the fetch runs.
    core::hooks().fetchBankMaterial = [&](const QString& laji) {
        EXPECT_EQ(laji, QStringLiteral("Finvoice"));
        yritysluettelosta = gNoutoYritysluettelosta;
        return haettu;
    };
    gEiTuotavaa = true;
    // With nothing to import, no window is made at all: the call gives null and none is left
    // loaded.
    EXPECT_EQ(frmFinvoiceKatselu::nayta(QStringLiteral("1")), nullptr);
    EXPECT_EQ(frmFinvoiceKatselu::ladattu(), nullptr);
    EXPECT_TRUE(yritysluettelosta);
    EXPECT_FALSE(gNoutoYritysluettelosta);

    gEiTuotavaa = false;
    gPeruttu = false;
    ikkuna = frmFinvoiceKatselu::nayta(QStringLiteral("2"));
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_FALSE(yritysluettelosta);
    EXPECT_EQ(osa<QLineEdit>("txtFinvoicet")->text(), aineisto);

    // "Ohita": the viewer opens on the material it had.
    haettu = QStringLiteral("/muu.xml");
    // The fetch returns another path, but the cancel flag outweighs it and the earlier path stays
    // in the field.
    gPeruttu = true;
    frmFinvoiceKatselu::nayta(QStringLiteral("2"));
    EXPECT_EQ(osa<QLineEdit>("txtFinvoicet")->text(), aineisto);
}

// Answers the import's options dialog with "Jatka", unknown sellers added without asking.
void jatka()
{
    // Only arms the answer. It must come before the click that brings up the dialog, because that
    // click does not return until the dialog has closed; each import needs a new one.
    modal::answer([](QDialog& d) {
        d.findChild<QRadioButton*>(QStringLiteral("optLisaaMyyjaAutomaattisesti"))->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdJatka")), Qt::LeftButton);
    });
}

TEST_F(Katseluikkuna, FromTheOpenItemsBothButtonsImportIntoTheOpenCompany)
{
    int paivitetty = 0;
    core::hooks().refreshOpenItems = [&] { ++paivitetty; };
    QString tulokset;
    asetaTiedostonNayttaja([&](const QString& t) { tulokset = QString::fromLatin1(readBytes(t)); });
    avaa(QStringLiteral("2"));
    lista()->setCurrentRow(1);
    jatka();
    napsauta("cmdTuoYksi");
    EXPECT_EQ(laskut(QStringLiteral("Laskunnumero")), QStringList{QStringLiteral("159")});
    EXPECT_EQ(paivitetty, 1);
    // Importing one invoice shows no result list; importing all does.
    EXPECT_TRUE(tulokset.isEmpty());

    jatka();
    prompts.answer(ui::vbNo);  // the duplicate of 159
    napsauta("cmdTuoKaikki");
    // The declined 159 stays a single row, and the No does not stop the other invoice from being
    // imported.
    EXPECT_EQ(laskut(QStringLiteral("Laskunnumero")),
              (QStringList{QStringLiteral("159"), QStringLiteral("2013000018")}));
    EXPECT_EQ(paivitetty, 2);
    EXPECT_TRUE(tulokset.contains(QStringLiteral("2013000018")));
    // Pending events get to run before the window is looked for. In this mode it is gone after
    // importing all.
    QCoreApplication::processEvents();
    EXPECT_EQ(frmFinvoiceKatselu::ladattu(), nullptr);
    asetaTiedostonNayttaja({});
}

// A message without any listed field has no line; every line still imports its own message.
TEST_F(Katseluikkuna, ALineImportsItsOwnMessageAfterAMessageWithoutLine)
{
    // Three messages but two lines. Row 1 is message 3, invoice 159; counting by row would cut out
    // message 2, invoice 2013000018.
    aineisto = tiedosto("<Finvoice>\r\n<Muu>x</Muu>\r\n</Finvoice>\r\n" + readBytes(aineisto),
                        QStringLiteral("kolme.xml"));
    avaa(QStringLiteral("2"));
    ASSERT_EQ(lista()->count(), 2);
    lista()->setCurrentRow(1);
    jatka();
    napsauta("cmdTuoYksi");
    EXPECT_EQ(laskut(QStringLiteral("Laskunnumero")), QStringList{QStringLiteral("159")});
}

TEST_F(Katseluikkuna, FromTheCompanyListImportAllRoutesEveryInvoice)
{
    const QString alkuperainen = gYrityksenHakemisto;
    const QString sensorit = rootPath(QStringLiteral("sensorit")) + u'/';
    QDir().mkpath(sensorit);
    // The only company that fits a buyer of the delivery, by the second invoice. The first one's
    // buyer has no company here, so one run covers both outcomes.
    writeBytes(sensorit + QStringLiteral("perus.oma"),
               "txtNimi = Sensorit Oy\r\ntxtLYtunnus = 0123456-7\r\ntxtOstovelatTili = 2430\r\n");
    LuoTietokanta(sensorit + QStringLiteral("sensorit.kvo"));
    luoKortistotiedosto(sensorit + QStringLiteral("myyja.qmk"));
    QString tulokset;
    asetaTiedostonNayttaja([&](const QString& t) { tulokset = QString::fromLatin1(readBytes(t)); });
    int luetteloPaivitetty = 0;
    core::hooks().refreshCompanyList = [&] { ++luetteloPaivitetty; };
    avaa(QStringLiteral("1"));
    jatka();
    napsauta("cmdTuoKaikki");
    // Refreshed once for the whole run, not once per invoice.
    EXPECT_EQ(luetteloPaivitetty, 1);
    EXPECT_EQ(
        databaseRows(sensorit + QStringLiteral("sensorit.kvo"), QStringLiteral("SELECT Laskunnumero FROM Ostolaskut")),
        QStringList{QStringLiteral("159")});
    const QStringList viestit = prompts.messageTexts();
    ASSERT_EQ(viestit.size(), 2);
    // The sample gives the buyer as 7654321-2; the message shows it in VAT form. An invoice that
    // finds no company does not stop the next one.
    EXPECT_TRUE(viestit[0].endsWith(QStringLiteral("kentässä olevaa tunnusta \nFI76543212")));
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Vaihe 1"));
    EXPECT_TRUE(tulokset.contains(QStringLiteral("EI KOHDISTUNUT:FI76543212")));
    EXPECT_EQ(gYrityksenHakemisto, alkuperainen);
    // Unlike in mode "2", the window stays open after importing all.
    EXPECT_NE(frmFinvoiceKatselu::ladattu(), nullptr);
    asetaTiedostonNayttaja({});
}

}  // namespace
