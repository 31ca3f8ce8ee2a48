/*
 * Tests the search for a sent Finvoice message by its MessageId, and the small helpers for VAT
 * codes, texts and empty XML elements. The search functions and the window share state: the id and
 * folder are typed into the window, and the file found, the record's key fields and the progress
 * text are read back from it. A hit also sets a stop flag, seen through finv_Lopeta(), which keeps
 * later direct calls from searching. The tests build small folder trees, and some use Finvoice
 * samples that may be absent, in which case they are skipped.
 */
#include "support/captions.h"
#include "support/testenv.h"

#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "dormant/finvoiceyhteiset.h"
#include "dormant/frmvirhepalautehaku.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>

using namespace dormant;

namespace {

// A file that cannot be opened gives empty bytes, which the callers take as a reason to skip.
QByteArray corpusFile(const QString& relative)
{
    QFile f(corpusPath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sent message: a transport envelope with the id, then its message with the twelve elements.
QByteArray message(const QByteArray& id, const QByteArray& type, bool withBuyerAccount = true)
{
    // The id is in the envelope, outside the Finvoice element, so the search has to link the two.
    // The elements cover both field lists: the type INVOICE shows one set of twelve, LASKUTTAJAN
    // ILMOITUS another.
    QByteArray x = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<SOAP-ENV:Envelope>\r\n"
                   "<eb:MessageId>" + id + "</eb:MessageId>\r\n</SOAP-ENV:Envelope>\r\n<Finvoice Version=\"2.01\">\r\n"
                   "<MessageTypeText>" + type + "</MessageTypeText>\r\n<MessageActionCode>ADD</MessageActionCode>\r\n"
                   "<MessageDate Format=\"CCYYMMDD\">20240301</MessageDate>\r\n"
                   "<SellerPartyIdentifier>1234567-8</SellerPartyIdentifier>\r\n"
                   "<SellerOrganisationName>Myyjä Oy</SellerOrganisationName>\r\n"
                   "<InvoiceSenderAddress>FI2112345600000785</InvoiceSenderAddress>\r\n"
                   "<InvoiceSenderIntermediatorAddress>NDEAFIHH</InvoiceSenderIntermediatorAddress>\r\n"
                   "<SellerAccountID IdentificationSchemeName=\"IBAN\">FI2112345600000785</SellerAccountID>\r\n"
                   "<SellerBic IdentificationSchemeName=\"BIC\">NDEAFIHH</SellerBic>\r\n"
                   "<SellerDirectDebitIdentifier>DD123</SellerDirectDebitIdentifier>\r\n"
                   "<PaymentInstructionIdentifier>PI9</PaymentInstructionIdentifier>\r\n"
                   "<SellerServiceCode>00</SellerServiceCode>\r\n"
                   "<SellerInvoiceTypeText>LASKU</SellerInvoiceTypeText>\r\n"
                   "<BuyerOrganisationName>Ostaja Oy</BuyerOrganisationName>\r\n"
                   "<InvoiceRecipientIntermediatorAddress>OKOYFIHH</InvoiceRecipientIntermediatorAddress>\r\n"
                   "<SellerInvoiceIdentifier>ABC</SellerInvoiceIdentifier>\r\n";
    // Without this element an ordinary message has only eleven of its twelve fields, which leaves
    // the record text empty.
    if (withBuyerAccount) x += "<BuyerDDAccountId>12345600000785</BuyerDDAccountId>\r\n";
    return x + "</Finvoice>\r\n";
}

// Holds the loaded search window and a folder tree of its own. Tests that call the finv_ functions
// directly still read their results from this window.
class Haku : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        window = frmVirhepalautehaku::lataa();
        tree = rootPath(QStringLiteral("puu"));
    }
    QString put(const QString& relative, const QByteArray& bytes)
    {
        const QString path = tree + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
        return path;
    }
    // The search as the window's button starts it.
    void search(const QString& id)
    {
        window->txtKansio->setText(tree);
        window->txtMessageId->setText(id);
        window->cmdEtsi_Click();
    }
    // The path is brought to forward slashes and cleaned, so it can be compared with what put()
    // returned.
    QString found() const { return QDir::cleanPath(window->txtAineistotiedosto->text().replace(u'\\', u'/')); }
    frmVirhepalautehaku* window = nullptr;
    QString tree;
};

// Three files hold the same id. The acknowledgement and the plain text file must be passed over,
// and the material three folders down must be found.
TEST_F(Haku, FindsTheSentMaterialNotTheAcknowledgement)
{
    const QByteArray envelope = corpusFile(QStringLiteral("finvoice-samples/py-finvoice__sample_soap.xml"));
    const QByteArray invoice = corpusFile(QStringLiteral("finvoice-samples/py-finvoice__finvoice-1.2-sample.xml"));
    if (envelope.isEmpty() || invoice.isEmpty()) GTEST_SKIP() << "the Finvoice samples of the corpus are absent";
    put(QStringLiteral("a/kuittaus.xml"),
        "<?xml version=\"1.0\"?>\r\n<!DOCTYPE FinvoiceAck SYSTEM \"Finvoiceack.dtd\">\r\n<FinvoiceAck>\r\n"
        "<MessageId>RP_20120831/1</MessageId>\r\n</FinvoiceAck>\r\n");
    put(QStringLiteral("b/teksti.txt"), "RP_20120831/1 ei ole XML:ää\r\n");
    const QString sent = put(QStringLiteral("b/c/d/lahetetty.xml"), envelope + "\r\n" + invoice);
    search(QStringLiteral("RP_20120831/1"));
    EXPECT_EQ(found(), sent);
    // The hit leaves the stop flag set, which is how the search ends early.
    EXPECT_TRUE(finv_Lopeta());
    EXPECT_TRUE(window->txtTietue->toPlainText().isEmpty());  // the sample lacks some of the twelve
    EXPECT_TRUE(window->lblTutkittava->text().isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Haku, ShowsTheKeyFieldsOfOrdinaryMessagesAndNotices)
{
    put(QStringLiteral("x/kuittaus.xml"), "<FinvoiceAck>\r\n<MessageId>ID/1</MessageId>\r\n</FinvoiceAck>\r\n");
    put(QStringLiteral("x/y/muu.xml"), message("ID/0", "INVOICE"));
    put(QStringLiteral("x/y/z/lasku.xml"), message("ID/1", "INVOICE"));
    search(QStringLiteral("ID/1"));
    const QStringList lines = window->txtTietue->toPlainText().split(u'\n');
    // Twelve line breaks split into thirteen parts, so index 11 is the last field. The labels are
    // padded to 32 characters, which lines up the equals signs.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("Viestin tyyppi                  = INVOICE"));
    EXPECT_EQ(lines[3], QStringLiteral("Myyjän nimi                     = Myyjä Oy"));
    EXPECT_EQ(lines[11], QStringLiteral("Ostajan suomalainen tilinumero  = 12345600000785"));
    window->grab().save(rootPath(QStringLiteral("haku.png")));
    expectCaptionsShownWhole(window);

    // The notice type puts other fields in the same places: index 3 is now the business identity
    // code, where an ordinary message has the seller's name.
    put(QStringLiteral("ilmoitus.xml"), message("ID/2", "LASKUTTAJAN ILMOITUS"));
    search(QStringLiteral("ID/2"));
    const QStringList notice = window->txtTietue->toPlainText().split(u'\n');
    ASSERT_EQ(notice.size(), 13);
    EXPECT_EQ(notice[3], QStringLiteral("Myyjän Y-tunnus                 = 1234567-8"));
    EXPECT_EQ(notice[7], QStringLiteral("Myyjän IBAN                     = FI2112345600000785"));
    EXPECT_EQ(notice[8], QStringLiteral("Myyjän BIC                      = NDEAFIHH"));
    EXPECT_EQ(notice[11], QStringLiteral("Myyjän palvelukoodi             = 00"));

    // The file is found though a field is missing. The record text is emptied and does not keep
    // the fields of the previous search, and no message is shown.
    put(QStringLiteral("vajaa.xml"), message("ID/3", "INVOICE", false));
    search(QStringLiteral("ID/3"));
    EXPECT_TRUE(found().endsWith(QStringLiteral("vajaa.xml")));
    EXPECT_TRUE(window->txtTietue->toPlainText().isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The order of the calls matters: the misses come first, while the stop flag is clear, and the hit
// on ID/2 sets it for the calls after it.
TEST_F(Haku, NotFoundAndStopped)
{
    put(QStringLiteral("a/lasku.xml"), message("ID/1", "INVOICE"));
    put(QStringLiteral("b/lasku.xml"), message("ID/2", "INVOICE"));
    put(QStringLiteral("lasku.xml"), message("ID/3", "INVOICE"));
    search(QStringLiteral("EI/OLE"));
    // A search from the window reports one miss for the whole tree, not one for each folder.
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei löytynyt kansion ") + tree + QStringLiteral(" alta!")});

    // One folder's entries: each subfolder is searched whole and tells its own miss.
    prompts.messages.clear();
    finv_EtsiKansiostaMessageId(tree, QStringLiteral("EI/OLE"));
    EXPECT_EQ(prompts.messages.size(), 2);

    prompts.messages.clear();
    finv_EtsiKansiostaMessageId(tree, QStringLiteral("ID/2"));
    EXPECT_TRUE(found().endsWith(QStringLiteral("b/lasku.xml")));
    EXPECT_TRUE(finv_Lopeta());
    window->txtAineistotiedosto->clear();
    // ID/3 does exist in the tree, so an empty result field shows that the flag stopped both calls
    // before they searched.
    finv_EtsiKansiostaMessageId(tree, QStringLiteral("ID/3"));  // the flag is still set
    QString folder = tree;
    // The folder is passed by reference and gets its closing backslash even when the search itself
    // is stopped.
    finv_EtsiHakestonTstoistaMessageId(folder, QStringLiteral("ID/3"));
    EXPECT_TRUE(window->txtAineistotiedosto->text().isEmpty());
    EXPECT_TRUE(folder.endsWith(u'\\'));

    // A material file without the id.
    prompts.messages.clear();
    // Here the file name is put in by hand, so only the second stage runs: looking for the record
    // inside a known file.
    window->txtAineistotiedosto->setText(tree + QStringLiteral("/lasku.xml"));
    window->txtMessageId->setText(QStringLiteral("ID/9"));
    finv_VirhepalauteEtsiPulmallinenTietue();
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Aineistotiedostosta ") + tree + QStringLiteral("/lasku.xml ei löydy MessageId ID/9")});
}

// The link a/b/silmukka points back to a. If it were followed, the path would repeat as
// a/b/silmukka/b/silmukka and so on; the single message shows that the search ended as an ordinary
// miss.
TEST_F(Haku, LinkLoopsAreNotEntered)
{
    put(QStringLiteral("a/b/lasku.xml"), message("ID/1", "INVOICE"));
    ASSERT_TRUE(QFile::link(tree + QStringLiteral("/a"), tree + QStringLiteral("/a/b/silmukka")));
    search(QStringLiteral("EI/OLE"));
    EXPECT_EQ(prompts.messages.size(), 1);
}

// The texts the label had each time it was painted.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    // Notes the text before the label paints itself. Returning false passes the event on, so the
    // label still gets painted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) texts << label_->text();
        return false;
    }
    QStringList texts;

private:
    QLabel* label_;
};

TEST_F(Haku, ProgressPaintsAtMostOncePerIntervalAndTheEndAlways)
{
    for (int i = 0; i < 5; ++i) put(QStringLiteral("k%1/lasku.xml").arg(i), message("ID/" + QByteArray::number(i), "INVOICE"));
    // A hidden widget gets no paint events, so the window is shown and its first paints are
    // handled before the recording starts.
    window->show();
    QCoreApplication::processEvents();
    qint64 now = 1000;
    for (const qint64 step : {0, 100}) {
        // The clock moves by step at each reading. With 0 no interval ever passes and no file name
        // is painted; with 100 every reading is late enough, and all five files are.
        os::setTickCount([&now, step] { return now += step; });
        PaintedTexts painted(window->lblTutkittava);
        search(QStringLiteral("EI/OLE"));
        const QStringList files = painted.texts.filter(QStringLiteral("Tutkitaan tiedostoa: "));
        if (step == 0)
            EXPECT_TRUE(files.isEmpty()) << painted.texts.join(u'\n').toStdString();
        else
            EXPECT_EQ(files.size(), 5) << painted.texts.join(u'\n').toStdString();
        ASSERT_FALSE(painted.texts.isEmpty());
        // The final empty text must be painted even when the clock stands still, or the last file
        // name would stay on the screen.
        EXPECT_TRUE(painted.texts.last().isEmpty()) << painted.texts.last().toStdString();
    }
}

TEST_F(Haku, VatCodesAndSmallTexts)
{
    // The second round shows that the table can be built again in the same run and still has nine
    // rows, not eighteen.
    for (int round = 0; round < 2; ++round) {
        const std::shared_ptr<jet::Recordset> rs = finv_RsVatCodet();
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->recordCount(), 9);
        EXPECT_EQ(rs->value(QStringLiteral("Koodi")).toString(), QStringLiteral("AB"));
        rs->moveLast();
        EXPECT_EQ(rs->value(QStringLiteral("Englanti")).toString(),
                  QStringLiteral("Tax charged from services bought from other EU countries"));
    }
    // The code is matched regardless of case. An unknown code, or one with quote marks in it,
    // gives an empty text.
    EXPECT_EQ(finv_VerottomuusTekstiKoodista(QStringLiteral("s")), QStringLiteral("Normaali veroprosentti"));
    EXPECT_EQ(finv_VerottomuusTekstiKoodista(QStringLiteral("X")), QString());
    EXPECT_EQ(finv_VerottomuusTekstiKoodista(QStringLiteral("S' OR '1'='1")), QString());
    // The codes' table is the run's own work, which no other run empties or fills.
    EXPECT_TRUE(QFileInfo::exists(tyotiedosto(QStringLiteral("~finvto2.tmp"))));
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("~finvto2.tmp"))));

    // Code marks are stripped repeatedly from the start, so two in a row both go. A text without a
    // mark is unchanged, and a null value gives an empty text.
    EXPECT_EQ(finv_IlmanVatCodea(QStringLiteral("finv.AE finv.S x")), QStringLiteral("x"));
    EXPECT_EQ(finv_IlmanVatCodea(QStringLiteral("finv.S Normaali veroprosentti")), QStringLiteral("Normaali veroprosentti"));
    EXPECT_EQ(finv_IlmanVatCodea(QStringLiteral("finv.S")), QString());
    EXPECT_EQ(finv_IlmanVatCodea(QStringLiteral("ei merkkiä")), QStringLiteral("ei merkkiä"));
    EXPECT_EQ(finv_IlmanVatCodea(QVariant()), QString());

    // Dots fill the text up to the wanted length, so abc with 6 gets three. A longer text is not
    // cut, and a length that is not a number gives an empty text.
    EXPECT_EQ(finv_minpituus(QStringLiteral("abc"), QStringLiteral("6")), QStringLiteral("abc..."));
    EXPECT_EQ(finv_minpituus(QStringLiteral("abc"), QStringLiteral("2")), QStringLiteral("abc"));
    expectProblemReports();
    EXPECT_EQ(finv_minpituus(QStringLiteral("abc"), QStringLiteral("x")), QString());
}

// The file is rewritten beside itself under a name of the run's own: a file of the old work name
// in the folder (another run's, stripping another file there) is neither written nor taken.
TEST_F(Haku, EmptyElementLinesRemoved)
{
    const QString file = rootPath(QStringLiteral("lasku.xml"));
    writeBytes(rootPath(QStringLiteral("~tagpois.tmp")), "toisen ajon");
    // Only a line that is one whole element with empty or blank content goes, with or without
    // attributes. ToIntermediator stays though empty, and so do a line with two elements, one with
    // unpaired tags, and the self-closing F.
    writeBytes(file, "<Finvoice>\r\n  <ToIntermediator></ToIntermediator>\r\n  <BuyerEmailaddressIdentifier></BuyerEmailaddressIdentifier>\r\n"
                     "  <A Tunnus=\"1\"> </A>\r\n  <B>1</B><C>2</C>\r\n  </D><E>\r\n  <F/>\r\n</Finvoice>\r\n");
    finv_PoistaTyhjatTagit(file);
    EXPECT_EQ(readBytes(file), QByteArray("<Finvoice>\r\n  <ToIntermediator></ToIntermediator>\r\n  <B>1</B><C>2</C>\r\n"
                                          "  </D><E>\r\n  <F/>\r\n</Finvoice>\r\n"));
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("~tagpois.tmp"))), QByteArray("toisen ajon"));
    // Hidden files are listed too, so a work file left behind would show up here.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"lasku.xml", "~tagpois.tmp"}));
}

// Empty elements are mixed into a real invoice, and removing them has to give back exactly the
// bytes it started from.
TEST_F(Haku, CleanedSampleIsTheSampleAgain)
{
    const QByteArray sample = corpusFile(QStringLiteral("finvoice-samples/pupenext__example_finvoice-2.01.xml"));
    if (sample.isEmpty()) GTEST_SKIP() << "the Finvoice 2.01 sample of the corpus is absent";
    QByteArray crlf = sample;
    // Line ends are first made LF and then CRLF, so a sample with either kind gives the same input
    // without doubled carriage returns.
    crlf.replace("\r\n", "\n").replace("\n", "\r\n");
    QList<QByteArray> lines = crlf.split('\n');
    QByteArray withEmpties;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The split leaves an empty piece after the last line feed, and this skips it. A blank
        // line of the sample still holds its carriage return, so it is kept.
        if (lines[i].isEmpty()) continue;
        withEmpties += lines[i] + "\n";
        // Two removable lines go in after the 4th, 14th, 24th line and so on: one bare, the other
        // with an attribute and a blank as its content.
        if (i % 10 == 3) withEmpties += "    <InvoiceFreeText></InvoiceFreeText>\r\n  <EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\"> </EpiRemittanceInfoIdentifier>\r\n";
    }
    const QString file = rootPath(QStringLiteral("Finvoice.xml"));
    writeBytes(file, withEmpties);
    finv_PoistaTyhjatTagit(file);
    EXPECT_EQ(readBytes(file), crlf);

    const QString xsd = corpusPath(QStringLiteral("xsd/pupesoft__Finvoice2.01.xsd"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xsd.isEmpty() || !QFileInfo::exists(xsd) || xmllint.isEmpty()) GTEST_SKIP() << "xmllint or the schema is absent";
    QProcess check;
    check.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, file});
    ASSERT_TRUE(check.waitForFinished(60000));
    // Exit code 0 from xmllint means the cleaned file is valid against the schema; its error
    // output explains a failure.
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

}  // namespace
