// The import's options dialog, the common description setting and the open-items import.
#include "einvoice/finvoice_fixture.h"
#include "support/modal.h"

#include "core/hooks.h"
#include "core/tiedostot.h"
#include "einvoice/frmfinvoicenpaivamaara.h"
#include "einvoice/frmfinvoicevalitsemyyja.h"
#include "einvoice/frmmaaritafinvoicetiliointiselite.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// A handler is queued with modal::answer before the call that opens the dialog, because that call
// returns only after the dialog has closed. The lookup and click helpers are static so that
// handlers without captures can use them, and both find widgets by object name.
class Tuontivalinnat : public FinvoiceTesti {
protected:
    template <class W>
    static W* osa(QWidget& ikkuna, const char* nimi)
    {
        // An ASSERT cannot be used in a function that returns a value, so a wrong name is reported
        // with EXPECT and the null pointer still goes back to the caller.
        W* w = ikkuna.findChild<W*>(QString::fromUtf8(nimi));
        EXPECT_NE(w, nullptr) << nimi;
        return w;
    }

    static void napsauta(QWidget& ikkuna, const char* nimi)
    {
        QTest::mouseClick(osa<QPushButton>(ikkuna, nimi), Qt::LeftButton);
    }

    // Imports the file from the open-items entry with the dialog's "Jatka"; the result list's text.
    QString tuoValikosta(const QString& polku, std::function<void(QDialog&)> valinnat = {})
    {
        // The file name and the options handler are both queued first, since FinvoicenSisaanluku()
        // runs through its dialogs within one call.
        prompts.answerFile(polku);
        modal::answer([valinnat](QDialog& d) {
            if (valinnat) valinnat(d);
            napsauta(d, "cmdJatka");
        });
        QString lista;
        // The list is read at the moment the import shows it, and its text is left in lista. The
        // bytes are taken as Latin-1, so "Ensimm" can be searched for whatever the encoding of the
        // "ä" that follows it.
        asetaTiedostonNayttaja([&](const QString& tiedosto) { lista = QString::fromLatin1(readBytes(tiedosto)); });
        FinvoicenSisaanluku();
        return lista;
    }
};

TEST_F(Tuontivalinnat, JatkaRefusesABadFixedDateAndDayNumber)
{
    // One pass of the dialog: the radio button to choose, the text box to fill, the text, and
    // whether "Jatka" should accept it.
    struct Tapaus {
        const char* valinta;
        const char* laatikko;
        QString teksti;
        bool hyvaksytaan;
    };
    // The message ends with today's date as a model of the format, so the expected text has to be
    // built at run time.
    const QString paivaviesti =
        QStringLiteral("Anna päivämäärä muodossa ") + vb::Format(vb::Date(), QStringLiteral("Short Date"));
    // 31.2.2024 has the right form but is no real day. 0 and 32 lie just outside 1..31, and 31 is
    // the last number accepted. The last row shows that the text in txtVuosi does not stop "Jatka"
    // when optKuukaudenPaiva is chosen.
    const QList<Tapaus> tapaukset{
        {"optTarkkaPaiva", "txtTarkkaPaiva", "", false},
        {"optTarkkaPaiva", "txtTarkkaPaiva", "31.2.2024", false},
        {"optTarkkaPaiva", "txtTarkkaPaiva", "5.9.2013", true},
        {"optPaivanumero", "txtPaivanumero", "0", false},
        {"optPaivanumero", "txtPaivanumero", "32", false},
        {"optPaivanumero", "txtPaivanumero", "31", true},
        {"optKuukaudenPaiva", "txtVuosi", "ei vuosi", true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.teksti.toStdString());
        // Without this the refusals of earlier rows would still be in the list when an accepted
        // row expects it to be empty.
        prompts.messages.clear();
        frmFinvoicenPaivamaara dialogi;
        osa<QRadioButton>(dialogi, t.valinta)->setChecked(true);
        osa<QLineEdit>(dialogi, t.laatikko)->setText(t.teksti);
        // Starting from true makes the accepted rows prove that the flag is cleared.
        gPeruttu = true;
        bool auki = true;
        modal::answer([&](QDialog& d) {
            napsauta(d, "cmdJatka");
            // Visibility has to be read inside the handler, straight after the click, because the
            // dialog is closed in any case once kysy() has returned.
            auki = d.isVisible();
        });
        EXPECT_EQ(dialogi.kysy(), t.hyvaksytaan);
        EXPECT_EQ(auki, !t.hyvaksytaan);
        EXPECT_EQ(gPeruttu, !t.hyvaksytaan);
        // The optKuukaudenPaiva row also gets the day number text here, but it is an accepted row,
        // so the text is not compared.
        const QString viesti =
            QString::fromUtf8(t.valinta) == u"optTarkkaPaiva" ? paivaviesti : QStringLiteral("Anna päivänumero 1..31");
        EXPECT_EQ(prompts.messageTexts(), t.hyvaksytaan ? QStringList() : QStringList{viesti});
    }
}

TEST_F(Tuontivalinnat, ClosingTheDialogByItsFrameCancels)
{
    frmFinvoicenPaivamaara dialogi;
    // Set to the opposite of the expected value, so that the check below proves that closing by
    // the frame sets it.
    gPeruttu = false;
    modal::answer([](QDialog& d) { d.close(); });
    EXPECT_FALSE(dialogi.kysy());
    EXPECT_TRUE(gPeruttu);
}

TEST_F(Tuontivalinnat, TheOptionsAreKeptPerCompanyAndTheDescriptionForAll)
{
    {
        frmFinvoicenPaivamaara dialogi;
        modal::answer([](QDialog& d) {
            osa<QRadioButton>(d, "optViimeinenPaiva")->setChecked(true);
            osa<QCheckBox>(d, "chkTiliointiJokaRivi")->setChecked(true);
            osa<QRadioButton>(d, "optSelite2onNimike")->setChecked(true);
            // The choices are made and then cancelled: kysy() returns false, yet the next dialog
            // object comes up with them.
            napsauta(d, "cmdPeruuta");
        });
        EXPECT_FALSE(dialogi.kysy());
        EXPECT_TRUE(gPeruttu);
    }
    {
        frmFinvoicenPaivamaara dialogi;
        const FinvoiceAsetukset a = dialogi.asetukset();
        EXPECT_EQ(a.paivays, FinvoiceAsetukset::Paivays::ViimeinenPaiva);
        EXPECT_TRUE(a.tiliointiJokaRivi);
        EXPECT_TRUE(a.selite2onNimike);
        // The handler touched neither this option nor the next, so these are the values the dialog
        // gives by itself.
        EXPECT_TRUE(a.orKpShortProp);
        EXPECT_FALSE(a.lisaaMyyjaAutomaattisesti);
    }
    openCompany(QStringLiteral("toinen"));
    // Constructing the dialog is enough to read the stored options; it is not shown. The last-day
    // choice made for the first company does not appear in this one.
    EXPECT_EQ(frmFinvoicenPaivamaara().asetukset().paivays, FinvoiceAsetukset::Paivays::Sellaisenaan);

    frmMaaritaFinvoiceTiliointiselite selite;
    // The description is chosen while "toinen" is open and read back after the switch to "testi",
    // which shows that it is not tied to a company.
    modal::answer([](QDialog& d) {
        osa<QRadioButton>(d, "optTiliointipohjanSelite")->setChecked(true);
        napsauta(d, "cmdOK");
    });
    selite.exec();
    openCompany(QStringLiteral("testi"));
    EXPECT_TRUE(frmFinvoicenPaivamaara().asetukset().tiliointipohjanSelite);
}

TEST_F(Tuontivalinnat, TheOpenItemsImportShowsOnlyItsOwnInvoicesAndKeepsTheSellerChoice)
{
    const QString polku = tiedosto(Viesti{.myyja = "Ensimmäinen Oy"}.xml(), QStringLiteral("eka.xml"));
    // Answers the one question of the first import. Afterwards lisaaMyyjaAutomaattisesti is on, so
    // the second import, with another new seller, asks nothing and the message count stays at 1.
    prompts.answer(ui::vbCancel);
    const QString eka = tuoValikosta(polku);
    EXPECT_TRUE(eka.contains(QStringLiteral("Ensimm")));
    EXPECT_EQ(QString::fromLatin1(readBytes(gYrityksenHakemisto + "finvpolk.oma")).trimmed(),
              fe_PaljasHakemisto(polku));
    EXPECT_TRUE(QFile::exists(rootPath("eka_rivitetty.xml")));
    EXPECT_TRUE(frmFinvoicenPaivamaara().asetukset().lisaaMyyjaAutomaattisesti);

    const QString toka =
        tuoValikosta(tiedosto(Viesti{.myyja = "Toinen Oy", .numero = "2"}.xml(), QStringLiteral("toka.xml")));
    EXPECT_TRUE(toka.contains(QStringLiteral("Toinen Oy")));
    EXPECT_FALSE(toka.contains(QStringLiteral("Ensimm")));
    EXPECT_EQ(prompts.messages.size(), 1);
    // The second file dialog starts in the folder that the first import wrote to finvpolk.oma.
    // value(1) gives an empty entry if there was no second dialog, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(prompts.fileDialogs.value(1).folder, fe_PaljasHakemisto(polku));
    // Both invoices are in the database although the second list showed only its own. The outer
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(laskut("[Myyjän nimi]"), (QStringList{"Ensimmäinen Oy", "Toinen Oy"}));

    // "Peruuta" in the options imports nothing.
    prompts.answerFile(polku);
    modal::answer([](QDialog& d) { napsauta(d, "cmdPeruuta"); });
    FinvoicenSisaanluku();
    EXPECT_EQ(laskut("[Myyjän nimi]").size(), 2);
}

TEST_F(Tuontivalinnat, TheSellerChooserGivesTheCardCurrentInItsGrid)
{
    jet::Database rekisteri = jet::Database::open(gYrityksenHakemisto + "myyja.qmk");
    rekisteri.execute("INSERT INTO Myyjät (Numero, Nimi) VALUES ('1001', 'Yksi')");
    rekisteri.execute("INSERT INTO Myyjät (Numero, Nimi) VALUES ('1002', 'Kaksi')");
    rekisteri.close();
    frmFinvoiceValitseMyyja valinta(gYrityksenHakemisto + "myyja.qmk", "Pullis Musik Ab");
    EXPECT_EQ(osa<QLabel>(valinta, "lblMyyjanNimi")->text(), QStringLiteral("Pullis Musik Ab"));
    // The first card is current as soon as the chooser is constructed, without the window being
    // shown.
    EXPECT_EQ(valinta.valittuNumero(), QStringLiteral("1001"));
    auto* grd = osa<QTableView>(valinta, "grd");
    // The answer follows the current row of the grid: row 0 gave 1001 and row 1 gives 1002.
    grd->setCurrentIndex(grd->model()->index(1, 1));
    EXPECT_EQ(valinta.valittuNumero(), QStringLiteral("1002"));
}

}  // namespace

namespace {

TEST_F(Tuontivalinnat, TheOpenItemsImportTakesTheMultiBankFetchBeforeAnyFileDialog)
{
    const QString polku = tiedosto(Viesti{.myyja = "Haettu Oy"}.xml(), QStringLiteral("haettu.xml"));
    core::hooks().bankProgramExists = [] { return true; };
    // The fetch hands over the path itself and no file answer is queued, so the import must get
    // its file from here.
    core::hooks().fetchBankMaterial = [&](const QString&) { return polku; };
    modal::answer([](QDialog& d) { napsauta(d, "cmdJatka"); });
    QString lista;
    asetaTiedostonNayttaja([&](const QString& t) { lista = QString::fromLatin1(readBytes(t)); });
    FinvoicenSisaanluku();
    EXPECT_TRUE(lista.contains(QStringLiteral("Haettu Oy")));
    EXPECT_TRUE(prompts.fileDialogs.isEmpty());

    // Nothing found: the import stops before asking anything.
    gEiTuotavaa = true;
    // No options handler is queued for this call, and the invoice count below stays at the one
    // from the first import.
    FinvoicenSisaanluku();
    EXPECT_TRUE(prompts.fileDialogs.isEmpty());
    EXPECT_EQ(laskut("[Myyjän nimi]"), QStringList{"Haettu Oy"});
}

}  // namespace
