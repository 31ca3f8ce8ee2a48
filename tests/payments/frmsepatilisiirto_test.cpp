/*
 * Runs the SEPA credit transfer window, and the file writer and recorder beneath it, against a
 * ledger, settings and folders laid out by the fixture, then compares messages, files and ledger
 * rows with exact expected values. A test fills the window or calls KirjoitaSepaTiedosto directly,
 * and what follows a finished file goes through SepaTiedostonJalkeen. The viewer, the validator
 * and the multi-bank sending are replaced by lists that record file names. Answers to questions
 * must be queued before the click or call that raises them, because the run asks them
 * synchronously. Several tests start a second workstation while the first one waits, to pin down
 * which run owns which payments, identifiers and file names.
 */
#include "payments/frmsepatilisiirto.h"

#include "core/tiedostot.h"
#include "core/tyokansio.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "payments/monipankkiyhteys.h"
#include "payments/sepa_fixture.h"
#include "payments/sepatilisiirto.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/process.h"
#include "platform/print/recording.h"
#include "platform/vb/datetime.h"
#include "support/captions.h"
#include "support/modal.h"
#include "support/named_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Grouped in fours on purpose: the window's field and label keep the blanks, while the written
// file must hold the same IBAN as FI4950009420028730.
const QString maksajanIban = QStringLiteral("FI49 5000 9420 0287 30");
// After FI21 come 123456 and then 785 filled with zeros to eight digits, 00000785, so an invoice
// with both this IBAN and that account raises no mismatch question.
const QString saajanIban = QStringLiteral("FI2112345600000785");  // of the account 123456-785

// A company paying from its second account, invoices marked for payment, and the family programs
// and the desktop's default program replaced by recording ones.
class SepaIkkuna : public SepaYritys {
protected:
    // The base class goes first because the later steps write into the company folder and the
    // ledger it prepares. Settings and invoices must be in place before a test loads the window,
    // which reads them while loading.
    void SetUp() override
    {
        SepaYritys::SetUp();
        // A fixed clock makes dates and file names predictable: the default reference date is
        // 31.5.2024, two stars in a file name give 2024-05-31 and one star gives
        // 2024-05-31-140509.
        vb::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)); });
        asetukset(maksajanIban);
        // Picks the account by its ledger number. 1910 is txtKpTili(1) in the settings, so the
        // values with index 1 must be used and those with index 0 must not appear.
        gMaksutili = QStringLiteral("1910");
        gRahayksikko = QStringLiteral("EURO");
        asetaTiedostonNayttaja([this](const QString& tiedosto) { editorissa << tiedosto; });
        sepaLuovutukset().validoi = [this](const QString& tiedosto) { validoidut << tiedosto; };
        // Kind and path are joined into one string, so a single comparison such as pain:<path>
        // checks both.
        sepaLuovutukset().monipankkiLahetys = [this](const QString& laji, const QString& tiedosto) {
            lahetetyt << laji + u':' + tiedosto;
            return QString();
        };
        // No open amount is given here, so the fixture's default applies. The expected total of
        // 300,00 less the 200,00 of invoice 2 means that default has to stay at 100,00.
        lasku(QStringLiteral("1"), QStringLiteral("Saaja Oy"), saajanIban, QDate(2024, 6, 10),
              {{QStringLiteral("Myyjän tili"), QStringLiteral("123456-785")},
               {QStringLiteral("Viestin tyyppi"), QStringLiteral("1 = viite")},
               {QStringLiteral("Viitenumero"), QStringLiteral("13")}});
        // A foreign payee with a BIC and a free-text message, but no Finnish account number. Its
        // due date differs from invoice 1's, so paying on due dates gives two batches.
        lasku(QStringLiteral("2"), QStringLiteral("Ausland GmbH"), QStringLiteral("DE89370400440532013000"),
              QDate(2024, 7, 1),
              {{QStringLiteral("BIC"), QStringLiteral("COBADEFFXXX")},
               {QStringLiteral("Avoinna"), 200.0},
               {QStringLiteral("Viesti"), QStringLiteral("Rechnung 7")}});
    }
    void TearDown() override
    {
        // The window has to go while the company data still exists, so it is unloaded before the
        // base class tears that down.
        frmSEPAtilisiirto::pura();
        // Objects released with deleteLater are destroyed only by an event loop, and none runs
        // between tests, so the pending deletions are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock({});
        SepaYritys::TearDown();
    }

    // Rewrites the company's settings file whole. The iban goes to the second account, and lisaa
    // is appended as further lines, each of which must carry its own line end.
    void asetukset(const QString& iban, const QString& lisaa = {})
    {
        // The number in brackets is the account's index. Account 0 holds a deliberately wrong BIC
        // and file name, so a mix-up of the indexes shows in the tests. The text is encoded in
        // Windows-1252 before it is written.
        writeBytes(
            yrityksenTiedosto(QStringLiteral("perus.oma")),
            os::encode(QStringLiteral("txtLYtunnus = 1234567-8\r\ntxtNimi = Maksaja Oy\r\nlstRahayksikko = EURO\r\n"
                                      "txtKpTili(0) = 1900\r\ntxtIBAN(0) = FI2112345600000785\r\n"
                                      "txtBIC(0) = VAARA\r\ntxtSEPAnimi(0) = vaara.xml\r\n"
                                      "txtKpTili(1) = 1910\r\ntxtBIC(1) = OKOYFIHH\r\ntxtSEPAnimi(1) = ")
                           + tilinNimi() + QStringLiteral("\r\ntxtIBAN(1) = ") + iban + QStringLiteral("\r\n") + lisaa,
                       os::CodePage::Windows1252));
    }

    // The file name stored for the paying account.
    QString tilinNimi() const { return rootPath(QStringLiteral("tililta/sepa-**.xml")); }

    // Adds one invoice to the ledger. The invoice number is the id with an L before it, so id 3
    // appears as L3 in messages.
    void lasku(const QString& tunniste, const QString& myyja, const QString& iban, const QDate& era,
               const QVariantMap& muut)
    {
        QVariantMap kentat{{QStringLiteral("Reskontratunniste"), tunniste},
                           {QStringLiteral("Myyjän nimi"), myyja},
                           {QStringLiteral("Laskunnumero"), QStringLiteral("L") + tunniste},
                           {QStringLiteral("IBAN"), iban},
                           {QStringLiteral("Eräpäivä"), era}};
        // Inserted last so that a field given by the caller replaces the one built above when both
        // have the same key.
        kentat.insert(muut);
        lisaaLasku(kentat);
    }

    // Reads the open items anew on each call, so invoices added since the last call are included.
    // The window itself is kept if it is already loaded, with the values a test has set in its
    // controls. A test that needs another selection must assign gAvoimetRs after this call.
    frmSEPAtilisiirto* ikkuna()
    {
        gAvoimetRs = avoimet();
        frmSEPAtilisiirto* w = frmSEPAtilisiirto::lataa();
        w->show();
        return w;
    }

    // The open items' marked payments written into the file on 31.5.2024, without the window; all
    // open items unless given.
    SepaTulos kirjoitaAvoimet(const QString& tiedosto, std::shared_ptr<jet::Recordset> omat = {})
    {
        // The run takes its payments from the global recordset, so it has to be set before the
        // call. The last two arguments are the same business id in its two forms: 1234567-8 as
        // entered and 012345678 filled to nine digits.
        gAvoimetRs = omat ? omat : avoimet();
        return KirjoitaSepaTiedosto({QStringLiteral("31.5.2024"), tiedosto, false, QStringLiteral("Maksaja Oy"),
                                     QStringLiteral("1234567-8"), QStringLiteral("012345678")});
    }

    // Five invoices marked on each of two workstations, of the sellers "Eka 1"… and "Toka 1"….
    void kahdenAsemanLaskut()
    {
        // Ids such as Eka1 are not numbers, so kirjanpito, which sorts by Val, gives these rows no
        // dependable order. The shared due date keeps each workstation's five payments in a single
        // batch.
        for (int i = 1; i <= 5; ++i) {
            for (const QString& asema : {QStringLiteral("Eka"), QStringLiteral("Toka")})
                lasku(asema + QString::number(i), asema + u' ' + QString::number(i), saajanIban, QDate(2024, 6, 10),
                      {});
        }
    }

    // Writes the file of the sellers' open items; whether the run wrote it with their payments
    // only, all of them, and reported no problem.
    bool kirjoitaMyyjienMaksut(const QString& myyjat, const QString& tiedosto)
    {
        // Returns one bool instead of using expectations, so that a lambda can hand the outcome to
        // kaksiAjoaYhtaAikaa. The two invoices made by SetUp must be missing from the file,
        // because the recordset is limited to the given sellers.
        const SepaTulos tulos = kirjoitaAvoimet(tiedosto, myyjienAvoimet(myyjat));
        QStringList odotetut;
        // Built in order 1 to 5, which is also the sorted order that saajat returns. With ten or
        // more invoices "Eka 10" would sort before "Eka 2" and this list would need sorting too.
        for (int i = 1; i <= 5; ++i) odotetut += myyjat + u' ' + QString::number(i);
        return tulos.loppu == SepaLoppu::Valmis && saajat(readBytes(tiedosto)) == odotetut
            && prompts.problems.isEmpty();
    }

    // The payees of a written file, sorted.
    static QStringList saajat(const QByteArray& sisalto)
    {
        // Reads the file line by line and relies on its layout: the name must be alone on the line
        // right after <Cdtr>. Comparing the whole trimmed line keeps <CdtrAgt> and similar tags
        // out.
        const QList<QByteArray> rivit = sisalto.split('\n');
        QStringList nimet;
        // Stops one line before the end, because the body reads the line after the current one.
        for (qsizetype i = 0; i + 1 < rivit.size(); ++i) {
            // Cuts the 4 characters of <Nm> and the 5 of </Nm>: <Nm>Saaja Oy</Nm> gives Saaja Oy.
            // Entities are not decoded, so a payee with an ampersand would come back in its
            // escaped form.
            if (rivit[i].trimmed() == "<Cdtr>") nimet += QString::fromUtf8(rivit[i + 1].trimmed()).mid(4).chopped(5);
        }
        nimet.sort();
        return nimet;
    }

    // The identifiers of a written file: the message's, the batches' and the payments'.
    static QStringList tunnisteet(const QByteArray& sisalto)
    {
        // The value part also matches an empty text, so an identifier left blank is returned as an
        // empty string and can be noticed by the caller.
        static const QRegularExpression tunniste(QStringLiteral("<(MsgId|PmtInfId|EndToEndId)>([^<]*)<"));
        QStringList loydetyt;
        for (auto osuma = tunniste.globalMatch(QString::fromUtf8(sisalto)); osuma.hasNext();)
            loydetyt += osuma.next().captured(2);
        return loydetyt;
    }

    // Finds a control in the loaded window. After pura this loads a new window, so use ladattu to
    // look at a window that may be gone.
    template <class T>
    T* kontrolli(const char* nimi)
    {
        return namedControl<T>(*frmSEPAtilisiirto::lataa(), nimi);
    }

    QLineEdit* nimi() { return kontrolli<QLineEdit>("txtTiedostonNimi"); }

    // The click runs the whole payment run before it returns, so the answers to its questions must
    // already be queued.
    void ok() { kontrolli<QPushButton>("cmdOK")->click(); }

    // Runs OK on the file name with the answers given; the print and the recording declined
    // unless answered otherwise.
    void aja(const QString& tiedosto, std::initializer_list<int> vastaukset = {})
    {
        // Goes through ikkuna, which resets gAvoimetRs to all open items. Controls a test has set
        // earlier keep their values, except the viewer choice and the file name, which are set
        // here.
        ikkuna();
        kontrolli<QRadioButton>("optEiMissaan")->setChecked(true);
        nimi()->setText(tiedosto);
        // Queued in the order the questions appear. A run on a free file name with nothing to
        // remark on asks first about the total, then about recording.
        for (const int vastaus : vastaukset) prompts.answer(vastaus);
        ok();
    }

    // A multi-bank program at the saved location.
    void asennaMonipankki() const
    {
        // An empty file is enough as the program, since sending goes to the recorder set in SetUp.
        // The window finds the program through the path saved in the user's location file.
        const QString ohjelma = rootPath(QStringLiteral("Kelvio/monipankki"));
        QDir().mkpath(QFileInfo(ohjelma).absolutePath());
        writeBytes(ohjelma, "");
        writeBytes(monipankki::kayttajanTiedosto(monipankki::sijaintitiedosto),
                   "txtPolkuNimi = " + ohjelma.toUtf8() + "\r\n");
    }

    QString sepaOma() const { return yrityksenTiedosto(QStringLiteral("sepa.oma")); }
    // With an empty name this gives the folder itself with its closing slash, which the tests use
    // for creating and listing it.
    QString kohde(const QString& nimi = QStringLiteral("maksut.xml")) const
    {
        return rootPath(QStringLiteral("lahtevat/") + nimi);
    }

    // The ledger rows by their id: id, state, mark and payment date.
    QStringList kirjanpito() const
    {
        // An untouched invoice reads 1|1|x|<null>: open, marked, no payment date. A recorded one
        // reads 1|3|<null>|10.6.2024. Sorting by Val puts id 10 after id 2, which sorting by text
        // would not.
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Reskontratunniste, Tila, Maksuehdotus, Suorituspäivä "
                                           "FROM Ostolaskut ORDER BY Val(Reskontratunniste)"));
    }

    static QStringList kansionTiedostot(const QString& kansio)
    {
        // Hidden files are listed too, so a leftover work file is noticed even when its name
        // begins with a dot.
        return QDir(kansio).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static int maara(const QByteArray& sisalto, const char* teksti) { return static_cast<int>(sisalto.count(teksti)); }

    // Checks the file against the schema when the corpus has it. The skip returns only from this
    // helper: the calling test carries on with its other checks, and is reported as skipped unless
    // one of them fails.
    static void validi(const QString& tiedosto)
    {
        const QString xsd = corpusPath(pain001Xsd);
        if (xsd.isEmpty()) {
            GTEST_SKIP() << "no schema in the corpus: " << pain001Xsd.toStdString();
        }
        EXPECT_EQ(xsdVirheet(tiedosto, xsd), QString()) << tiedosto.toStdString();
    }

    os::RecordingLauncher oletusohjelma;
    // Filled by the replacements installed in SetUp, in the order of the calls. An empty list
    // means that the step was not run.
    QStringList editorissa, validoidut, lahetetyt;
};

// Holds for the two invoices of SetUp alone: 100,00 and 200,00. Tests that add a third payment
// compare only the end of the message, with its count.
const QString yhteissummaViesti =
    QStringLiteral("Maksettavien yhteissumma = 300,00 euroa\nMaksettavien lukumäärä = 2 kpl");

}  // namespace

// Loads the window three times: with no saved values, with saved values that compete with the
// company's and the account's, and with the multi-bank program installed.
TEST_F(SepaIkkuna, TheLoadFillsThePayerAndThePayingAccountAndKeepsTheSavedValues)
{
    ikkuna();
    EXPECT_EQ(kontrolli<QLabel>("lblTili")->text(),
              QStringLiteral("Tililtä ") + maksajanIban + QStringLiteral(" / OKOYFIHH"));
    // The hyphen of 1234567-8 is dropped here, while the service id below is the same number
    // filled with a zero to nine digits.
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanYtunnus")->text(), QStringLiteral("12345678"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanNimi")->text(), QStringLiteral("Maksaja Oy"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanIBAN")->text(), maksajanIban);
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanBIC")->text(), QStringLiteral("OKOYFIHH"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtSEPAmaksupalvelutunnus")->text(), QStringLiteral("012345678"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtErapaiva")->text(), QStringLiteral("31.5.2024"));
    // Joined without a separator, so gYrityksenHakemisto has to end with one.
    const QString yrityksen = gYrityksenHakemisto + QStringLiteral("maksut-*.xml");
    const QString monipankin = QDir::toNativeSeparators(rootPath(QStringLiteral("kelviomp/lahetettavat/maksut-*.xml")));
    EXPECT_EQ(nimi()->text(), yrityksen);
    EXPECT_EQ(kontrolli<QPushButton>("cmdTdNimeksiMpPolku")->text(),
              QStringLiteral("Aseta tiedostonimeksi ") + monipankin);
    EXPECT_EQ(kontrolli<QPushButton>("cmdTdNimeksiFirmanPolku")->text(),
              QStringLiteral("Aseta tiedostonimeksi ") + yrityksen);
    // Chosen first so that the click has something to change: taking a name with the button must
    // also switch the choice back to the last used name.
    kontrolli<QRadioButton>("optTdNimiPerustiedoista")->setChecked(true);
    kontrolli<QPushButton>("cmdTdNimeksiMpPolku")->click();
    EXPECT_EQ(nimi()->text(), monipankin);
    EXPECT_TRUE(kontrolli<QRadioButton>("optTdNimiEdKerrasta")->isChecked());

    // Saved values come back; the account's file name when asked for, its service id when it has one.
    writeBytes(sepaOma(),
               "txtTiedostonNimi = vanha-*.xml\r\ntxtErapaiva = 1.1.2020\r\noptTdNimiEdKerrasta = False\r\n"
               "optTdNimiPerustiedoista = True\r\ntxtMaksajanYtunnus = \r\ntxtMaksajanNimi = Osasto Oy\r\n"
               "txtSEPAmaksupalvelutunnus = 777\r\noptBatchTrue = True\r\noptBatchFalse = False\r\n");
    // Gives account 1 a service id of its own, which must win over the 777 saved from the last
    // use.
    asetukset(maksajanIban, QStringLiteral("txtSEPAmaksupalvelutunnus(1) = 0999\r\n"));
    // Unloading is needed for the saved values to be read, since a loaded window would be returned
    // as it is.
    frmSEPAtilisiirto::pura();
    ikkuna();
    // Each field follows its own rule. The account's file name beats the saved vanha-*.xml because
    // the saved choice asks for it, an empty saved business id falls back to the company's, the
    // saved payer name stays, and the saved reference date 1.1.2020 gives way to today.
    EXPECT_EQ(nimi()->text(), tilinNimi());
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanYtunnus")->text(), QStringLiteral("12345678"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanNimi")->text(), QStringLiteral("Osasto Oy"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtSEPAmaksupalvelutunnus")->text(), QStringLiteral("0999"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtErapaiva")->text(), QStringLiteral("31.5.2024"));
    EXPECT_TRUE(kontrolli<QRadioButton>("optBatchTrue")->isChecked());

    // With the multi-bank program installed an empty name becomes its send folder.
    writeBytes(sepaOma(), "");
    // Without the program an empty saved name became the company folder, as the first load showed.
    // Now the same empty name must lead to the multi-bank send folder.
    asennaMonipankki();
    frmSEPAtilisiirto::pura();
    ikkuna();
    EXPECT_EQ(nimi()->text(), monipankin);
}

// Follows one accepted run to its end: the file, the ledger, the saved settings, the paper list,
// the validation, the viewer and the handover.
TEST_F(SepaIkkuna, OkWritesRecordsPrintsValidatesShowsAndHandsOverTheFile)
{
    asennaMonipankki();
    int listojaSuljettu = 0;
    lmpKytkennat().suljeRuudulleMaksulista = [&] { ++listojaSuljettu; };
    ikkuna();
    // Capitals in the name part check that the box and the file get it in lower case.
    nimi()->setText(rootPath(QStringLiteral("lahtevat/Maksut-**.XML")));
    kontrolli<QRadioButton>("optMpErapaivana")->setChecked(true);
    // Answers in the order of the questions: the total, recording the payments, printing the list.
    prompts.answer(ui::vbOK);
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbYes);
    ok();

    const QString tiedosto = kohde(QStringLiteral("maksut-2024-05-31.xml"));
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{yhteissummaViesti, QStringLiteral("Tallennetaanko maksut?"),
                           QStringLiteral("Tulostanko selväkielisen listan paperille?")}));
    // The second button is the default for the paper list, so pressing Enter prints nothing.
    EXPECT_EQ(prompts.messages.value(2).defaultButton(), 2);
    validi(tiedosto);
    const QByteArray sisalto = readBytes(tiedosto);
    EXPECT_EQ(maara(sisalto, "<PmtInf>"), 2) << "one batch for each due date";
    EXPECT_TRUE(sisalto.contains("<ReqdExctnDt>2024-06-10</ReqdExctnDt>"));
    EXPECT_TRUE(sisalto.contains("<IBAN>FI4950009420028730</IBAN>"));
    EXPECT_TRUE(sisalto.contains("<BtchBookg>false</BtchBookg>"));
    // Paying on due dates records each invoice with its own due date, not with the reference date
    // 31.5.2024.
    EXPECT_EQ(kirjanpito(),
              (QStringList{QStringLiteral("1|3|<null>|10.6.2024"), QStringLiteral("2|3|<null>|1.7.2024")}));
    EXPECT_EQ(listojaSuljettu, 1);
    // The box and the saved settings keep the stars, so that the next run gets its date from the
    // pattern again. Only the file on disk carries the date.
    EXPECT_EQ(nimi()->text(), rootPath(QStringLiteral("lahtevat/maksut-**.xml")));
    EXPECT_TRUE(QString::fromUtf8(readBytes(sepaOma())).contains(QStringLiteral("lahtevat/maksut-**.xml")));

    ASSERT_EQ(printers.jobs.size(), 1);
    const print::RecordedJob& tyo = printers.jobs[0];
    ASSERT_FALSE(tyo.pages.isEmpty());
    EXPECT_EQ(tyo.pages[0].orientation, print::vbPRORLandscape);
    const QStringList tekstit = tyo.texts();
    for (const QString& odotettu :
         {QStringLiteral("SEPA-maksujen C2B XML-tiedosto"),
          QStringLiteral("IBAN   FI49 5000 9420 0287 30          BIC   OKOYFIHH"), QStringLiteral("Saaja"),
          QStringLiteral("Lsno"), QStringLiteral("Maksu €"), QStringLiteral("Maksupvm"), QStringLiteral("Ausland GmbH"),
          QStringLiteral("300,00")}) {
        EXPECT_TRUE(tekstit.contains(odotettu)) << odotettu.toStdString() << "\n" << tekstit.join(u'|').toStdString();
    }

    EXPECT_EQ(validoidut, QStringList{tiedosto});
    ASSERT_EQ(oletusohjelma.opened.size(), 1);
    EXPECT_EQ(oletusohjelma.opened[0].toLocalFile(), tiedosto);
    EXPECT_EQ(lahetetyt, QStringList{QStringLiteral("pain:") + tiedosto});
    // Asked through ladattu because lataa would load a window if there were none. After a finished
    // run the window is hidden but still loaded.
    EXPECT_FALSE(frmSEPAtilisiirto::ladattu()->isVisible());
    EXPECT_FALSE(gMaksutiedostoKaynnissa);
    EXPECT_FALSE(prompts.busy());
}

// The opposite choices to the run above: text viewer instead of the default program, no paper
// list, no validation and no recording.
TEST_F(SepaIkkuna, TheOptionsAtTheEndChooseWhatFollowsTheFile)
{
    ikkuna();
    nimi()->setText(kohde());
    kontrolli<QRadioButton>("optMuistiossa")->setChecked(true);
    // Switching the list off removes its question as well, so only two answers are queued below.
    kontrolli<QCheckBox>("chkTulostaPaperille")->setChecked(false);
    kontrolli<QCheckBox>("chkAlaKaytaXMLValidaattoria")->setChecked(true);
    kontrolli<QRadioButton>("optMerkistoUTF8")->setChecked(true);
    kontrolli<QRadioButton>("optBatchTrue")->setChecked(true);
    kontrolli<QCheckBox>("chkFIBICmukaan")->setChecked(true);
    prompts.answer(ui::vbOK);
    prompts.answer(ui::vbNo);
    ok();
    EXPECT_EQ(prompts.messageTexts(), (QStringList{yhteissummaViesti, QStringLiteral("Tallennetaanko maksut?")}));
    EXPECT_EQ(editorissa, QStringList{kohde()});
    EXPECT_TRUE(validoidut.isEmpty() && lahetetyt.isEmpty() && oletusohjelma.opened.isEmpty()
                && printers.jobs.isEmpty());
    // Answering No leaves the invoice open and marked, though the file has been written.
    EXPECT_EQ(kirjanpito().value(0), QStringLiteral("1|1|x|<null>"));
    const QByteArray sisalto = readBytes(kohde());
    EXPECT_TRUE(sisalto.contains("<BtchBookg>true</BtchBookg>"));
    // This global is a text that reads ok when UTF-8 is chosen, not a bool like gFIBICmukaan.
    EXPECT_EQ(gSepaUTF8, QStringLiteral("ok"));
    EXPECT_TRUE(gFIBICmukaan);
    EXPECT_EQ(maara(sisalto, "<CdtrAgt>"), 2) << "the domestic payee's bank written too";
    validi(kohde());
}

// Another workstation marks an invoice while the user reads the total of a written file: "Kyllä"
// records the payments the file holds, and the invoice marked since keeps its mark for a file of
// its own.
TEST_F(SepaIkkuna, OnlyThePaymentsOfTheFileAreRecorded)
{
    const QString tiedosto = rootPath(QStringLiteral("maksut.xml"));
    const SepaTulos tulos = kirjoitaAvoimet(tiedosto);
    ASSERT_EQ(tulos.loppu, SepaLoppu::Valmis);
    // Added after the file was written, so invoice 3 is marked in the ledger but unknown to tulos.
    // The total below must still say two payments and 300,00.
    lasku(QStringLiteral("3"), QStringLiteral("Myöhäinen Oy"), saajanIban, QDate(2024, 6, 10), {});
    prompts.answer(ui::vbOK);
    prompts.answer(ui::vbYes);
    SepaTiedostonJalkeen(tulos, QStringLiteral("31.5.2024"), tiedosto, {false, false, SepaNaytto::EiMissaan});
    EXPECT_EQ(prompts.messageTexts(), (QStringList{yhteissummaViesti, QStringLiteral("Tallennetaanko maksut?")}));
    EXPECT_EQ(kirjanpito(),
              (QStringList{QStringLiteral("1|3|<null>|10.6.2024"), QStringLiteral("2|3|<null>|1.7.2024"),
                           QStringLiteral("3|1|x|<null>")}));
}

// Another workstation edits an invoice the written file pays, which clears its mark: "Kyllä"
// records the rest of the file and names that invoice, left open though the file pays it, for the
// user to record by hand.
TEST_F(SepaIkkuna, APaymentOfTheFileEditedSinceIsNamedInsteadOfPassedOver)
{
    const QString tiedosto = rootPath(QStringLiteral("maksut.xml"));
    const SepaTulos tulos = kirjoitaAvoimet(tiedosto);
    ASSERT_EQ(tulos.loppu, SepaLoppu::Valmis);
    // Clearing the mark stands for the other workstation's edit. The voucher number is set so that
    // the notice can name the invoice as tosite 7.
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = NULL, Tositenumero = '7' "
                                "WHERE Reskontratunniste = '2'"));
    prompts.answer(ui::vbOK);
    prompts.answer(ui::vbYes);
    // The third answer closes the notice about the invoice that was passed over, which comes after
    // the recording.
    prompts.answer(ui::vbOK);
    SepaTiedostonJalkeen(tulos, QStringLiteral("31.5.2024"), tiedosto, {false, false, SepaNaytto::EiMissaan});
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{yhteissummaViesti, QStringLiteral("Tallennetaanko maksut?"),
                           QStringLiteral("Näiden laskujen maksuja ei tallennettu, koska laskuja on muutettu tällä "
                                          "välin toisessa ikkunassa tai toisella työasemalla:\n\ntosite 7, Ausland "
                                          "GmbH, lasku L2\n\nTarkista laskut ja tallenna niiden maksut "
                                          "tarvittaessa käsin.")}));
    EXPECT_EQ(kirjanpito(), (QStringList{QStringLiteral("1|3|<null>|10.6.2024"), QStringLiteral("2|1|<null>|<null>")}));
}

// Two workstations write a file each from their own open items at the same moment: the second
// builds its payment table while the first has built its own and not yet read it. Each file holds
// its own workstation's payments, and the schema takes both.
TEST_F(SepaIkkuna, TwoWorkstationsWritingAtOnceEachWriteTheirOwnPayments)
{
    kahdenAsemanLaskut();
    const QString ekan = rootPath(QStringLiteral("eka.xml"));
    const QString tokan = rootPath(QStringLiteral("toka.xml"));
    // onTestsDataRoot is called inside each lambda, so the path is worked out by the workstation
    // that runs it. The test then reads the same files through the plain ekan and tokan.
    EXPECT_TRUE(kaksiAjoaYhtaAikaa(
        QStringLiteral("sepa.tmp"), [&] { return kirjoitaMyyjienMaksut(QStringLiteral("Eka"), onTestsDataRoot(ekan)); },
        [&] { return kirjoitaMyyjienMaksut(QStringLiteral("Toka"), onTestsDataRoot(tokan)); }));
    for (const QString& tiedosto : {ekan, tokan}) validi(tiedosto);
}

// The company's first files, written by two workstations at once, each made the identifier counters
// when it found them missing: the counters are made once, every identifier of the two files is its
// own, none empty.
TEST_F(SepaIkkuna, TheFirstFilesOfTwoWorkstationsAtOnceGetIdentifiersOfTheirOwn)
{
    kahdenAsemanLaskut();
    const QString ekan = rootPath(QStringLiteral("eka.xml"));
    const QString tokan = rootPath(QStringLiteral("toka.xml"));
    // Whether two runs collide depends on timing, so the race is repeated. Both counter files are
    // removed at the start of each round, because only a company's first file has to create them.
    for (int kierros = 1; kierros <= 10; ++kierros) {
        SCOPED_TRACE("round " + std::to_string(kierros));
        for (const char* laskuri : {"sepamsg.oma", "sepapmt.oma"})
            jet::removeChosenDatabaseFile(yrityksenTiedosto(laskuri));
        ASSERT_TRUE(kaksiAjoaYhtaAikaa(
            QStringLiteral("sepa.tmp"), [&] { return kirjoitaMyyjienMaksut(QStringLiteral("Eka"), onTestsDataRoot(ekan)); },
            [&] { return kirjoitaMyyjienMaksut(QStringLiteral("Toka"), onTestsDataRoot(tokan)); }));
        const QStringList kaikki = tunnisteet(readBytes(ekan)) + tunnisteet(readBytes(tokan));
        // 14 in all: each file has one message, one batch, since its invoices share the due date
        // 10.6.2024, and five payments.
        EXPECT_EQ(kaikki.size(), 2 * (1 + 1 + 5));
        // A set drops repeated values, so its size equals the list's only when no identifier
        // occurs twice, within a file or across the two.
        EXPECT_EQ(QSet<QString>(kaikki.begin(), kaikki.end()).size(), kaikki.size()) << kaikki.join(u' ').toStdString();
        EXPECT_FALSE(kaikki.contains(QString())) << kaikki.join(u' ').toStdString();
    }
    for (const QString& tiedosto : {ekan, tokan}) validi(tiedosto);
}

// A counter that cannot be read stops the run at its identifier after the report: no file is put
// in place with an empty identifier.
TEST_F(SepaIkkuna, AnIdentifierThatCannotBeDrawnStopsTheRunAndPutsNoFileInPlace)
{
    expectProblemReports();
    const QString tiedosto = rootPath(QStringLiteral("maksut.xml"));
    for (const QString& laskuri : {QStringLiteral("sepamsg.oma"), QStringLiteral("sepapmt.oma")}) {
        SCOPED_TRACE(laskuri.toStdString());
        // 1300 bytes of plain text, which cannot be opened as a database. Unlike a missing
        // counter, which is created, a file like this has to stop the run.
        writeBytes(yrityksenTiedosto(laskuri), QByteArray("ei tietokanta").repeated(100));
        // Cleared so that the single report expected below belongs to this counter.
        prompts.problems.clear();
        EXPECT_EQ(kirjoitaAvoimet(tiedosto).loppu, SepaLoppu::TunnisteJaiSaamatta);
        EXPECT_FALSE(QFile::exists(tiedosto));
        ASSERT_EQ(prompts.problems.size(), 1);
        // The report names the routine that failed: the message identifier comes from sepamsg.oma
        // and the batch identifier from sepapmt.oma.
        EXPECT_TRUE(prompts.problems[0].message.contains(laskuri == QStringLiteral("sepamsg.oma")
                                                             ? QStringLiteral("SEPA_Tilisiirto_VapaaMsgId")
                                                             : QStringLiteral("SEPA_Tilisiirto_VapaaPmtInfId")))
            << prompts.problems[0].message.toStdString();
        // Removed so that the next round fails on the other counter only, and so that the last run
        // can create both anew.
        QFile::remove(yrityksenTiedosto(laskuri));
    }
    // A failed run must not block later ones: with the bad counters gone the same payments go into
    // a file as usual.
    EXPECT_EQ(kirjoitaAvoimet(tiedosto).loppu, SepaLoppu::Valmis);
}

// Two stars give the date, one star the date and the time. Only the file name turns to lower case:
// the folder C:\Pankki keeps its capital in the box, and the drive letter is mapped to the test's
// drive root.
TEST_F(SepaIkkuna, StarsBecomeTheDateOrTheTimeWhileTheBoxKeepsThePattern)
{
    struct Tapaus {
        QString kirjoitettu, laatikossa, tiedosto;
    };
    const QString juuri = os::driveRoot();
    const Tapaus tapaukset[] = {
        {QStringLiteral("C:\\Pankki\\Maksut-**.XML"), QStringLiteral("C:\\Pankki\\maksut-**.xml"),
         juuri + QStringLiteral("/Pankki/maksut-2024-05-31.xml")},
        {kohde(QStringLiteral("Maksut-*.xml")), kohde(QStringLiteral("maksut-*.xml")),
         kohde(QStringLiteral("maksut-2024-05-31-140509.xml"))},
    };
    for (const Tapaus& t : tapaukset) {
        aja(t.kirjoitettu, {ui::vbOK, ui::vbNo});
        EXPECT_EQ(nimi()->text(), t.laatikossa);
        EXPECT_TRUE(QFile::exists(t.tiedosto)) << t.tiedosto.toStdString();
        EXPECT_TRUE(
            QString::fromUtf8(readBytes(sepaOma())).contains(QStringLiteral("txtTiedostonNimi = ") + t.laatikossa));
        // Cleared so that the messages of one case do not pile up into the next.
        prompts.messages.clear();
    }
}

// Runs four times against the same target name. Recording is declined each time, so the same two
// invoices stay available for the next file.
TEST_F(SepaIkkuna, AnExistingFileIsOverwrittenAppendedOrLeftAlone)
{
    aja(kohde(), {ui::vbOK, ui::vbNo});
    const QByteArray ensimmainen = readBytes(kohde());
    // Takes the first match in the file. For NbOfTxs that is the count in the message header,
    // which is the one that appending has to change.
    const auto arvo = [](const QByteArray& sisalto, const char* tagi) {
        return QRegularExpression(QStringLiteral("<%1>([^<]*)<").arg(QString::fromLatin1(tagi)))
            .match(QString::fromUtf8(sisalto))
            .captured(1);
    };

    // No, then No: nothing happens, not even the settings are saved.
    QFile::remove(sepaOma());
    prompts.messages.clear();
    aja(kohde(), {ui::vbNo, ui::vbNo});
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Tiedosto ") + kohde()
                               + QStringLiteral(" on jo levyllä. Tallennetaanko vanhan päälle?"),
                           QStringLiteral("Tallennetaanko tiedoston ") + kohde() + QStringLiteral(" jatkeeksi?")}));
    EXPECT_EQ(prompts.messages.value(0).title, QStringLiteral("SEPA-tilisiirron tiedoston tallentaminen"));
    EXPECT_EQ(prompts.messages.value(0).icon(), ui::vbInformation);
    EXPECT_EQ(readBytes(kohde()), ensimmainen);
    EXPECT_FALSE(QFile::exists(sepaOma()));

    // No, then Yes: the old header and batches, then the new batches, the counts summed.
    aja(kohde(), {ui::vbNo, ui::vbYes, ui::vbOK, ui::vbNo});
    const QByteArray jatkettu = readBytes(kohde());
    EXPECT_EQ(arvo(jatkettu, "MsgId"), arvo(ensimmainen, "MsgId"));
    EXPECT_EQ(arvo(jatkettu, "CreDtTm"), arvo(ensimmainen, "CreDtTm"));
    // 2 old and 2 new payments make 4, and the two due dates of each run make 4 batches.
    EXPECT_EQ(arvo(jatkettu, "NbOfTxs"), QStringLiteral("4"));
    EXPECT_EQ(maara(jatkettu, "<PmtInf>"), 4);
    // Up to its closing tag the old file must return byte for byte, apart from the header's count
    // going from 2 to 4. Nothing that an earlier run wrote may be reordered or rewritten.
    EXPECT_TRUE(jatkettu.startsWith(ensimmainen.left(ensimmainen.indexOf("</pain.001.001.02>"))
                                        .replace("<NbOfTxs>2</NbOfTxs>", "<NbOfTxs>4</NbOfTxs>")));
    validi(kohde());
    // The run's work files stay in its own folder, none in the company folder.
    for (const QString& tyotiedosto : {QStringLiteral("~jatsepa.tmp"), QStringLiteral("~jatsep2.tmp")}) {
        EXPECT_TRUE(QFile::exists(ajonTyokansio() + tyotiedosto));
        EXPECT_FALSE(QFile::exists(yrityksenTiedosto(tyotiedosto)));
    }

    // Yes: a new file in its place.
    aja(kohde(), {ui::vbYes, ui::vbOK, ui::vbNo});
    const QByteArray korvattu = readBytes(kohde());
    EXPECT_EQ(arvo(korvattu, "NbOfTxs"), QStringLiteral("2"));
    // An overwritten file is a new message with an identifier of its own, whereas appending kept
    // the old one.
    EXPECT_NE(arvo(korvattu, "MsgId"), arvo(ensimmainen, "MsgId"));
    validi(kohde());
    EXPECT_EQ(kansionTiedostot(kohde(QString())), QStringList{QStringLiteral("maksut.xml")});
}

// Another workstation puts its file under the run's name while the run waits at a question in
// the middle of its batches. The run never puts its file over that one unasked: the file questions
// are asked again about what is there now, and declining both leaves the other's file, is told, and
// records nothing.
TEST_F(SepaIkkuna, AFileThatTookTheNameDuringTheRunIsAskedAboutAgainAndNeverReplacedUnasked)
{
    // The account 423456-781 does not match the IBAN, so the run stops to ask about it. That
    // question is the moment at which the other workstation steps in.
    lasku(QStringLiteral("3"), QStringLiteral("Sotkuinen tili Oy"), saajanIban, QDate(2024, 7, 1),
          {{QStringLiteral("Myyjän tili"), QStringLiteral("423456-781")}});
    lasku(QStringLiteral("4"), QStringLiteral("Toinen asema Oy"), saajanIban, QDate(2024, 6, 10), {});
    struct Tapaus {
        const char* nimi;
        QList<int> vastaukset;  // after the IBAN question
        QStringList saajat;  // of the file at the end
    };
    const QStringList omat{QStringLiteral("Saaja Oy"), QStringLiteral("Sotkuinen tili Oy")};
    const QStringList toisen{QStringLiteral("Toinen asema Oy")};
    // The answers follow the path of each case. Declining both file questions leaves one notice to
    // close; overwriting and appending go on to the total and the recording question.
    const Tapaus tapaukset[] = {
        {"both declined", {ui::vbNo, ui::vbNo, ui::vbOK}, toisen},
        {"overwritten", {ui::vbYes, ui::vbOK, ui::vbNo}, omat},
        {"appended", {ui::vbNo, ui::vbYes, ui::vbOK, ui::vbNo}, omat + toisen},
    };
    const QString toisenAjo = rootPath(QStringLiteral("toisen.xml"));
    // The other workstation's file is made once in advance and kept as bytes, so each case can
    // place an identical copy.
    ASSERT_EQ(kirjoitaAvoimet(toisenAjo, myyjienAvoimet(QStringLiteral("Toinen"))).loppu, SepaLoppu::Valmis);
    const QByteArray toisenTiedosto = readBytes(toisenAjo);
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QFile::remove(kohde());
        QDir().mkpath(kohde(QString()));
        prompts.messages.clear();
        // The target is free when OK is pressed, so the IBAN question comes first. Its callback
        // writes the other file while that question is still open.
        prompts.answer(ui::vbYes, [&] {
            StartedWorkstation toinen;
            toinen.start([&] { return os::writeWholeUnlessChanged(kohde(), toisenTiedosto, {}); });
            EXPECT_TRUE(toinen.endedWell());
        });
        ikkuna();
        // Has to come after ikkuna, which sets the recordset to all open items. For the same
        // reason aja cannot be used here. The letter S selects Saaja Oy and Sotkuinen tili Oy.
        gAvoimetRs = myyjienAvoimet(QStringLiteral("S"));
        kontrolli<QRadioButton>("optEiMissaan")->setChecked(true);
        nimi()->setText(kohde());
        for (const int vastaus : t.vastaukset) prompts.answer(vastaus);
        ok();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(saajat(readBytes(kohde())), t.saajat);
        const QStringList viestit = prompts.messageTexts();
        // Message 0 is the IBAN question, so index 1 shows that the file question came up only
        // after the other file had appeared.
        EXPECT_EQ(viestit.value(1), QStringLiteral("Tiedosto ") + kohde()
                                        + QStringLiteral(" on jo levyllä. Tallennetaanko vanhan päälle?"));
        if (t.saajat == toisen) {
            EXPECT_TRUE(viestit.last().startsWith(QStringLiteral("Tiedostoa ") + kohde() + QStringLiteral(" ei tallennettu")))
                << viestit.last().toStdString();
        }
        frmSEPAtilisiirto::pura();
    }
}

// While one workstation waits at "Tallennetaanko maksut?" with a written file, the rows of that
// file are left out of another workstation's file, which is told: whether the first records them
// or not, no payment is in two files. The first one's answer, or its end by a kill, frees them.
TEST_F(SepaIkkuna, ThePaymentsOfAFileNotYetRecordedGoIntoNoOtherFileUntilItsRunEnds)
{
    const QString toisen = kohde(QStringLiteral("toinen.xml"));
    const QStringList kaikki{QStringLiteral("Ausland GmbH"), QStringLiteral("Saaja Oy")};
    // Runs a second workstation and tells whether it met what the argument expects: with true, a
    // file holding both payments; with false, no file and a notice naming both invoices.
    const auto toinenKirjoittaa = [&](bool vapaat) {
        StartedWorkstation toinen;
        toinen.start([&] {
            const QString tiedosto = onTestsDataRoot(toisen);
            // An earlier call may have left its file here, which would spoil the check that none
            // was written.
            QFile::remove(tiedosto);
            const SepaTulos tulos = kirjoitaAvoimet(tiedosto);
            if (vapaat) return tulos.loppu == SepaLoppu::Valmis && saajat(readBytes(tiedosto)) == kaikki;
            const QString kerrottu = prompts.messageTexts().value(prompts.messages.size() - 1);
            // With both rows held by the other run nothing is left to pay, so the outcome is
            // EiTaulua and not an empty file.
            return tulos.loppu == SepaLoppu::EiTaulua && !QFile::exists(tiedosto)
                && kerrottu.startsWith(QStringLiteral("Näitä laskuja ei otettu"))
                && kerrottu.contains(QStringLiteral("\nSaaja Oy, lasku L1"))
                && kerrottu.contains(QStringLiteral("\nAusland GmbH, lasku L2"));
        });
        return toinen.endedWell();
    };
    QDir().mkpath(kohde(QString()));
    prompts.answer(ui::vbOK);
    // The callback runs while the first workstation's question is open, which is when its file
    // exists but its payments are not recorded.
    prompts.answer(ui::vbNo, [&] { EXPECT_TRUE(toinenKirjoittaa(false)); });
    aja(kohde());
    EXPECT_TRUE(toinenKirjoittaa(true)) << "the run that let its file go reserves nothing";

    EXPECT_TRUE(killedInChild([&] {
        const SepaTulos tulos = kirjoitaAvoimet(kohde());
        prompts.answer(ui::vbOK);
        // SIGKILL cannot be caught, so no destructor or cleanup code gets to run. The rows must
        // come free without any help from the ended process.
        prompts.answer(ui::vbYes, [] { raise(SIGKILL); });
        SepaTiedostonJalkeen(tulos, QStringLiteral("31.5.2024"), kohde(), {false, false, SepaNaytto::EiMissaan});
    }));
    EXPECT_TRUE(toinenKirjoittaa(true)) << "a run ended by a kill reserves nothing";
    // The kill comes before the answer reaches the run, so nothing has been recorded and the
    // invoice is still open and marked.
    EXPECT_EQ(kirjanpito().value(0), QStringLiteral("1|1|x|<null>"));
}

// A run whose reservation cannot take the ledger's lock within the wait cannot know which rows other
// runs hold: it stops with the ledger's "in use" message, writes no file and marks nothing paid.
TEST_F(SepaIkkuna, ARunThatCannotLockTheLedgerForItsReservationWritesNoFile)
{
    QDir().mkpath(kohde(QString()));
    // Read before the other workstation takes the ledger, so that this query does not have to wait
    // for the lock.
    const QStringList ennen = kirjanpito();
    StartedWorkstation pitaja;
    pitaja.start([&] {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        // Lives until the lambda ends, so the ledger stays held across both meetings.
        const jet::Transaction pito(kanta, jet::Transaction::Mode::Immediate);
        pitaja.meet();  // the ledger is held
        pitaja.meet();  // until the run has ended
        return true;
    });
    // The meetings must pair up. This one waits until the ledger is held, and the one after the
    // run lets the holder go. An extra or missing call would leave one side waiting.
    pitaja.meet();
    const SepaTulos tulos = kirjoitaAvoimet(kohde());
    pitaja.meet();
    EXPECT_TRUE(pitaja.endedWell());
    EXPECT_EQ(tulos.loppu, SepaLoppu::EiTaulua);
    EXPECT_FALSE(QFile::exists(kohde()));
    EXPECT_EQ(kirjanpito(), ennen);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Tiedostoa '") + os::nativePath(gOstoreskontraKanta)
                                                  + QStringLiteral("' ei voi käyttää; se on jo käytössä.")});
}

// Crosses four reasons to stop with three states of the target, twelve rounds in all. Each must
// leave the folder as it was and invoice 1 open and marked.
TEST_F(SepaIkkuna, EveryStopLeavesTheTargetAsItWasAndNoNewFile)
{
    struct Pysahdys {
        const char* nimi;
        std::function<void()> valmistele;
        QList<int> vastaukset;  // after the file questions
        bool naytetaan;  // the window stays open
    };
    // The inner lambda copies the name and the fields, because it runs later, when the temporaries
    // passed in here no longer exist. The invoice is added only when its case is prepared.
    const auto kolmasLasku = [&](const QString& myyja, const QVariantMap& kentat) {
        return [this, myyja, kentat] { lasku(QStringLiteral("3"), myyja, saajanIban, QDate(2024, 7, 1), kentat); };
    };
    // The first IBAN ends in 31 where the payer's ends in 30, so its check digits no longer fit.
    // Only the No to the IBAN question keeps the window open; the other stops hide or unload it.
    const Pysahdys pysahdykset[] = {
        {"invalid paying IBAN", [&] { asetukset(QStringLiteral("FI4950009420028731")); }, {}, false},
        {"No to the IBAN question",
         kolmasLasku(QStringLiteral("Väärä tili Oy"), {{QStringLiteral("Myyjän tili"), QStringLiteral("423456-781")}}),
         {ui::vbNo},
         true},
        {"a credit note", kolmasLasku(QStringLiteral("Hyvitys Oy"), {{QStringLiteral("Avoinna"), -50.0}}), {}, false},
        {"an amount beyond a transfer", kolmasLasku(QStringLiteral("Iso Oy"), {{QStringLiteral("Avoinna"), 1e300}}),
         {},
         false},
    };
    // Without a target, overwriting it, appending to it.
    const QList<QList<int>> tiedostokysymykset{{}, {ui::vbYes}, {ui::vbNo, ui::vbYes}};
    const QByteArray vanha = "vanha\r\n";
    int n = 0;
    for (const Pysahdys& p : pysahdykset) {
        for (const QList<int>& kysymykset : tiedostokysymykset) {
            SCOPED_TRACE(std::string(p.nimi) + ", file questions answered: " + std::to_string(kysymykset.size()));
            p.valmistele();
            // A folder of its own for each round, so that the listing below shows only what this
            // round left behind.
            const QString kansio = rootPath(QStringLiteral("lahtevat%1").arg(++n));
            const QString tiedosto = kansio + QStringLiteral("/maksut.xml");
            QDir().mkpath(kansio);
            if (!kysymykset.isEmpty()) writeBytes(tiedosto, vanha);
            ikkuna();
            nimi()->setText(tiedosto);
            for (const int vastaus : kysymykset + p.vastaukset) prompts.answer(vastaus);
            ok();
            // Unused answers would mean that the run stopped earlier than the case intends, for
            // instance before a file question.
            EXPECT_TRUE(prompts.allAnswered());
            if (kysymykset.isEmpty()) {
                EXPECT_TRUE(kansionTiedostot(kansio).isEmpty());
            } else {
                EXPECT_EQ(readBytes(tiedosto), vanha);
                EXPECT_EQ(kansionTiedostot(kansio), QStringList{QStringLiteral("maksut.xml")});
            }
            // A stopped run removes its work file, even when it was going to append. After a
            // successful append the same file stays in the run's folder.
            EXPECT_FALSE(QFile::exists(ajonTyokansio() + QStringLiteral("~jatsepa.tmp")));
            EXPECT_FALSE(gMaksutiedostoKaynnissa);
            EXPECT_FALSE(prompts.busy());
            EXPECT_EQ(kirjanpito().value(0), QStringLiteral("1|1|x|<null>"));
            frmSEPAtilisiirto* w = frmSEPAtilisiirto::ladattu();
            // The pointer is tested first because a stop may have unloaded the window, in which
            // case ladattu gives null.
            EXPECT_EQ(w && w->isVisible(), p.naytetaan);
            frmSEPAtilisiirto::pura();
            // Brings back the valid paying IBAN that the first case replaces. Deleting invoice 3
            // below affects no rows when the case did not add one.
            asetukset(maksajanIban);
            jet::Database(jet::Database::open(gOstoreskontraKanta))
                .execute(QStringLiteral("DELETE FROM Ostolaskut WHERE Reskontratunniste = '3'"));
        }
    }
}

// A value that the file's schema would refuse stops the run before the file is in place, naming
// the invoice; nothing is recorded.
TEST_F(SepaIkkuna, AValueTheSchemaRefusesStopsTheRunNamingTheInvoice)
{
    const QString saksa = QStringLiteral("DE89370400440532013000");
    // este is the middle line of the expected message. bicMukaan matters for the last case only: a
    // Finnish payee's BIC is checked when it is going to be written.
    const struct {
        const char* tapaus;
        QString myyja;
        QString iban;
        QVariantMap kentat;
        bool bicMukaan;
        QString este;
    } tapaukset[] = {
        {"no payee name", QStringLiteral("  "), saajanIban, {}, false, QStringLiteral("saajan nimi puuttuu")},
        {"a country of one letter",
         QStringLiteral("Land GmbH"),
         saksa,
         {{QStringLiteral("Osoite1"), QStringLiteral("Weg 1")}, {QStringLiteral("Maakoodi"), QStringLiteral("d")}},
         false,
         QStringLiteral("maakoodi d ei ole kaksikirjaiminen maakoodi")},
        {"a BIC with a blank",
         QStringLiteral("Bank AG"),
         saksa,
         {{QStringLiteral("BIC"), QStringLiteral("coba deff")}},
         false,
         QStringLiteral("BIC COBA DEFF ei ole kelvollinen pankkikoodi")},
        {"an amount beyond the largest transfer",
         QStringLiteral("Iso Oy"),
         saajanIban,
         {{QStringLiteral("Avoinna"), 1e9}},
         false,
         QStringLiteral("maksettava summa 1000000000,00 on suurempi kuin SEPA-tilisiirron suurin summa 999999999,99")},
        {"a Finnish payee's BIC when it is written",
         QStringLiteral("Saaja Oy"),
         saajanIban,
         {{QStringLiteral("BIC"), QStringLiteral("X1")}},
         true,
         QStringLiteral("BIC X1 ei ole kelvollinen pankkikoodi")},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tapaus);
        lasku(QStringLiteral("3"), t.myyja, t.iban, QDate(2024, 7, 1), t.kentat);
        prompts.messages.clear();
        ikkuna();
        // Set for each case, so that a choice from an earlier one cannot carry over. It survives
        // the call to aja, which keeps the loaded window.
        kontrolli<QCheckBox>("chkFIBICmukaan")->setChecked(t.bicMukaan);
        aja(kohde());
        // One message and no more: the run stops before it gets to the question about the total.
        // The BIC is quoted in capitals, coba deff as COBA DEFF.
        EXPECT_EQ(prompts.messageTexts(),
                  QStringList{QStringLiteral("SEPA-tiedostoa ei voi muodostaa, koska\nmyyjän ") + t.myyja
                              + QStringLiteral(" laskussa nro L3\n") + t.este
                              + QStringLiteral(".\n\nKeskeytän tämän SEPA-tiedoston tekemisen.")});
        EXPECT_FALSE(QFile::exists(kohde()));
        EXPECT_FALSE(frmSEPAtilisiirto::ladattu()->isVisible());
        // Invoice 1 is valid by itself, yet it is not paid either: one refused value stops the
        // whole file.
        EXPECT_EQ(kirjanpito().value(0), QStringLiteral("1|1|x|<null>"));
        frmSEPAtilisiirto::pura();
        jet::Database(jet::Database::open(gOstoreskontraKanta))
            .execute(QStringLiteral("DELETE FROM Ostolaskut WHERE Reskontratunniste = '3'"));
    }
}

TEST_F(SepaIkkuna, OpenedModallyTheWindowIsLoadedAfreshAndACreditNoteUnloadsIt)
{
    lasku(QStringLiteral("3"), QStringLiteral("Hyvitys Oy"), saajanIban, QDate(2024, 7, 1),
          {{QStringLiteral("Avoinna"), -50.0}});
    gAvoimetRs = avoimet();
    frmSEPAtilisiirto* vanha = frmSEPAtilisiirto::lataa();
    // A changed name marks the old window. If avaa reused it, the dialog would show muutettu
    // instead of the company's name.
    vanha->findChild<QLineEdit*>(QStringLiteral("txtMaksajanNimi"))->setText(QStringLiteral("muutettu"));
    // Registered before avaa, which opens the dialog modally and does not return until it has
    // closed.
    modal::answer([&](QDialog& d) {
        EXPECT_NE(&d, vanha);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtMaksajanNimi"))->text(), QStringLiteral("Maksaja Oy"));
        d.findChild<QLineEdit*>(QStringLiteral("txtTiedostonNimi"))->setText(kohde());
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    frmSEPAtilisiirto::avaa();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.endsWith(QStringLiteral("Keskeytän tämän SEPA-tiedoston tekemisen.")));
    // After the modal use nothing stays loaded, unlike in the runs where the window is only
    // hidden.
    EXPECT_EQ(frmSEPAtilisiirto::ladattu(), nullptr);
    EXPECT_FALSE(QFile::exists(kohde()));
}

// Ausland GmbH has no account number in its invoice, so there is nothing to compare with its IBAN,
// and only invoice 3 can raise the question.
TEST_F(SepaIkkuna, TheIbanQuestionIsAskedUnlessSwitchedOffAndNeverForAForeignPayeeWithoutAccount)
{
    lasku(QStringLiteral("3"), QStringLiteral("Väärä tili Oy"), saajanIban, QDate(2024, 7, 1),
          {{QStringLiteral("Myyjän tili"), QStringLiteral("423456-781")}});
    const QString kysymys = QStringLiteral("Ostolaskun Väärä tili Oy / L3 / IBAN ") + saajanIban
        + QStringLiteral(" ei täsmää suomalaiseen tilinumeroon 423456-781\nJatketaanko silti?");
    aja(kohde(), {ui::vbYes, ui::vbOK, ui::vbNo});
    EXPECT_EQ(prompts.messageTexts().value(0), kysymys);
    // The second button is the default, so pressing Enter does not go on with an account that does
    // not match.
    EXPECT_EQ(prompts.messages.value(0).defaultButton(), 2);
    // The total comes right after the one question, which shows that the foreign payee raised
    // none.
    EXPECT_TRUE(prompts.messageTexts().value(1).endsWith(QStringLiteral("Maksettavien lukumäärä = 3 kpl")));

    prompts.messages.clear();
    ikkuna();
    kontrolli<QCheckBox>("chkAlaHuomautaUlkomIBAN")->setChecked(true);
    // Another file name, because the first one now exists and would bring up the overwrite
    // question.
    aja(kohde(QStringLiteral("toinen.xml")), {ui::vbOK, ui::vbNo});
    EXPECT_FALSE(prompts.messageTexts().contains(kysymys));
    EXPECT_TRUE(prompts.messageTexts().value(0).endsWith(QStringLiteral("Maksettavien lukumäärä = 3 kpl")));
}

// With the reference date 31.5.2024 for both payments, the due dates 10.6. and 1.7. no longer
// split them into two batches.
TEST_F(SepaIkkuna, PayingAllOnTheReferenceDateMakesOneBatch)
{
    ikkuna();
    kontrolli<QRadioButton>("optMpVertailupaivana")->setChecked(true);
    aja(kohde(), {ui::vbOK, ui::vbNo});
    const QByteArray sisalto = readBytes(kohde());
    EXPECT_EQ(maara(sisalto, "<PmtInf>"), 1);
    EXPECT_TRUE(sisalto.contains("<ReqdExctnDt>2024-05-31</ReqdExctnDt>"));
    EXPECT_EQ(gMaksupaivaTapa, QStringLiteral("vertailupäivä"));
}

TEST_F(SepaIkkuna, RefusedInputKeepsTheWindowOpenAndWritesNothing)
{
    struct Tapaus {
        const char* kentta;
        QString arvo;
        QString viesti;
    };
    // Fields holding only blanks count as empty. The last two cases share a field but differ in
    // kind: a text that is no date, and a real date whose year is doubtful.
    const Tapaus tapaukset[] = {
        {"txtMaksajanYtunnus", QStringLiteral("  "), QStringLiteral("Syötä maksajan Y-tunnus ilman väliviivaa")},
        {"txtSEPAmaksupalvelutunnus", QString(), QStringLiteral("Syötä SEPA-maksupalvelutunnus")},
        {"txtMaksajanNimi", QStringLiteral(" "), QStringLiteral("Syötä maksajan nimi")},
        {"txtMaksajanBIC", QString(), QStringLiteral("Syötä maksajan BIC-pankkikoodi")},
        {"txtTiedostonNimi", QStringLiteral("  "), QStringLiteral("Syötä luotavan SEPA-tiedoston hakemistopolku ja nimi")},
        {"txtErapaiva", QStringLiteral("ei päivä"), QStringLiteral("Anna eräpäivä")},
        {"txtErapaiva", QStringLiteral("1.1.1800"), QStringLiteral("Onko vertailupäivän vuosiluku 1800 oikein?")},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kentta);
        prompts.messages.clear();
        frmSEPAtilisiirto* w = ikkuna();
        // A valid target comes first, so that the field under test is the only bad one. The order
        // also matters for the case that blanks the file name itself.
        nimi()->setText(kohde());
        kontrolli<QLineEdit>(t.kentta)->setText(t.arvo);
        ok();
        EXPECT_EQ(prompts.messageTexts(), QStringList{t.viesti});
        EXPECT_TRUE(w->isVisible());
        // The focus must land on the refused field, so that the user can correct it at once.
        EXPECT_EQ(w->focusWidget(), kontrolli<QLineEdit>(t.kentta));
        EXPECT_FALSE(QFile::exists(kohde()));
        EXPECT_FALSE(QFile::exists(sepaOma()));
        EXPECT_FALSE(gMaksutiedostoKaynnissa);
        frmSEPAtilisiirto::pura();
    }
    // Messages are cleared at the start of each case, so the one left here belongs to the last,
    // the year 1800, which has a title of its own.
    EXPECT_EQ(prompts.messages.value(0).title, QStringLiteral("Tarkista vuosiluku"));

    // Blanks around the payer's fields are trimmed; ddmmyy is read as a date.
    ikkuna();
    kontrolli<QLineEdit>("txtMaksajanBIC")->setText(QStringLiteral(" OKOYFIHH "));
    // Six digits without points: 310524 is read as 31.5.2024.
    kontrolli<QLineEdit>("txtErapaiva")->setText(QStringLiteral("310524"));
    aja(kohde(), {ui::vbOK, ui::vbNo});
    EXPECT_EQ(kontrolli<QLineEdit>("txtMaksajanBIC")->text(), QStringLiteral("OKOYFIHH"));
    EXPECT_TRUE(QFile::exists(kohde()));
}

TEST_F(SepaIkkuna, CancelHidesAndSavesNothing)
{
    ikkuna();
    // Changes a setting first, so that there is something the window could wrongly save on Cancel.
    kontrolli<QRadioButton>("optBatchTrue")->setChecked(true);
    kontrolli<QPushButton>("cmdPeruuta")->click();
    EXPECT_FALSE(frmSEPAtilisiirto::ladattu()->isVisible());
    EXPECT_FALSE(QFile::exists(sepaOma()));
}

TEST_F(SepaIkkuna, BrowsingOffersTheSaveDialogInTheFoldersName)
{
    ikkuna();
    nimi()->setText(kohde(QStringLiteral("maksut-*.xml")));
    // Queued before the click, since the dialog is answered while the click is running.
    prompts.answerFile(rootPath(QStringLiteral("muu/valittu.xml")));
    kontrolli<QPushButton>("cmdSelaa")->click();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    const ui::FileDialog& d = prompts.fileDialogs[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, QStringLiteral("Valitse luotavan xml-tiedoston polku ja syötä tiedostonimi"));
    EXPECT_EQ(d.filter, QStringLiteral("xml-tiedostot (*.xml)|*.xml|kaikki tiedostot (*.*)|*.*||"));
    // The dialog opens in the folder of the name in the box, given without the closing slash.
    EXPECT_EQ(d.folder, kohde(QString()).chopped(1));
    EXPECT_EQ(nimi()->text(), rootPath(QStringLiteral("muu/valittu.xml")));
}

TEST_F(SepaIkkuna, AnErrorInTheRunIsReportedAndLeavesNothing)
{
    expectProblemReports();
    // An ordinary file where the target's path needs a folder, so the run cannot put its file
    // there.
    writeBytes(rootPath(QStringLiteral("tiedosto")), "ei kansio");
    aja(rootPath(QStringLiteral("tiedosto/maksut.xml")));
    ASSERT_FALSE(prompts.problems.isEmpty());
    // The last report must come from the button's own handler, the outermost level of the run,
    // which also has to clear the running flag and the busy state checked below.
    EXPECT_TRUE(prompts.problems.last().message.contains(QStringLiteral("cmdOK_Click")))
        << prompts.problems.last().message.toStdString();
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("tiedosto"))), QByteArray("ei kansio"));
    EXPECT_FALSE(gMaksutiedostoKaynnissa);
    EXPECT_FALSE(prompts.busy());
}

TEST_F(SepaIkkuna, EveryCaptionAndHintIsShownWhole)
{
    frmSEPAtilisiirto* w = ikkuna();
    // Lets pending layout and paint events finish, so that the captions are measured at their
    // final size.
    QApplication::processEvents();
    expectCaptionsShownWhole(w);
    // Setting SEPA_KUVA to a file name saves a picture of the window there. Without it the test
    // only checks the captions.
    const QString kuva = qEnvironmentVariable("SEPA_KUVA");
    if (!kuva.isEmpty()) w->grab().save(kuva);
}

// 1234567-8 loses its hyphen and becomes 12345678, eight digits, so one zero is put in front. No
// window needs to be loaded for this call.
TEST_F(SepaIkkuna, ThePayersBusinessIdIsCutAndZeroFilledToNine)
{
    EXPECT_EQ(frmSEPAtilisiirto::MuodostaMaksajanLiiketunnus(), QStringLiteral("012345678"));
}
