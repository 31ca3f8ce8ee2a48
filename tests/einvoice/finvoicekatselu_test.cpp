// The viewer's list of a delivery, its cut-out files and their names, and the paper list.
#include "support/hostile.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "einvoice/finvoicekatselu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The order counts: toimitus() joins the samples in it, so naytteet[0] is message 1 for the
// one-based ErotaFinvoice() and lista[0] in the listing. Reordering or inserting a sample shifts
// the expected lines, names and cut-outs below.
const QStringList naytteet{
    QStringLiteral("pupenext__example_finvoice-2.01.xml"), QStringLiteral("py-finvoice__finvoice-1.2-sample.xml"),
    QStringLiteral("finvoice-parser__finvoice1-2.01.xml"), QStringLiteral("finvoice-parser__finvoice2-2.01.xml")};

// The list line of the first sample: seller, buyer, invoice number, date as yyyymmdd and amount,
// joined with " > ". It is the expected output of the listing and also the input of the paper
// list, which turns 20151010 into 10.10.2015.
const QString pupenextRivi = QStringLiteral(
    "Pullin Musiikki oy, Pullis Musik Ab > Purjehdusseura Bitti ja Baatti ry > 2013000018 > 20151010 > 1831,48");

// The bytes come as they are on disk, line ends included; a comparison with a cut-out file needs
// crlf() around them first.
QByteArray nayte(const QString& nimi)
{
    return readBytes(corpusPath(QStringLiteral("finvoice-samples/") + nimi));
}

// The sample's lines with CR LF, up to and including its "</Finvoice>" line.
QByteArray crlf(QByteArray tavut)
{
    // Existing pairs go down to LF first; otherwise the last replace would turn CR LF into CR CR
    // LF.
    tavut.replace("\r\n", "\n");
    // 11 is the length of "</Finvoice>", so the cut falls right behind the tag and anything after
    // it is dropped. The tag has to be there: without it indexOf() gives -1 and just 10 bytes
    // would remain.
    tavut = tavut.left(tavut.indexOf("</Finvoice>") + 11) + "\n";
    return tavut.replace("\n", "\r\n");
}

// For the tests that need the shared samples. They are skipped, not failed, when the corpus is
// absent; tests that make their own deliveries use TestEnv without this condition.
class FinvoiceKatselu : public TestEnv {
protected:
    void SetUp() override
    {
        // The base is set up before the skip check, so its environment stands whichever way the
        // check goes. A skip here also keeps the test body from running.
        TestEnv::SetUp();
        if (corpusPath(QStringLiteral("finvoice-samples")).isEmpty())
            GTEST_SKIP() << "the Finvoice samples of the shared corpus are not here";
    }

    // The samples one after another, as a bank delivers them (their own line ends kept).
    QString toimitus(const QString& nimi = QStringLiteral("toimitus.xml"))
    {
        // Nothing is put between the samples, so a message begins wherever the bytes of the one
        // before it end.
        QByteArray tavut;
        for (const QString& n : naytteet) tavut += nayte(n);
        writeBytes(rootPath(nimi), tavut);
        return rootPath(nimi);
    }

    // Just the path: the fixture does not create the folder, so the cut-out calls have to make it
    // when they first write there.
    QString kansio() { return rootPath(QStringLiteral("erotetut")); }
};

// The same four messages are listed with their own line ends, with bare line feeds and with one
// line per message. The first result is checked against literal text and then serves as the
// yardstick for the other two.
TEST_F(FinvoiceKatselu, ListsOneLinePerMessageWhateverTheLineBreaks)
{
    const QString sellaisenaan = toimitus();
    const QStringList lista = HaeFinvoicetListalle(sellaisenaan, false);
    // A wrong count stops the test here, before lista[2] could reach past the end of a short list.
    ASSERT_EQ(lista.size(), naytteet.size()) << lista.join(u'\n').toStdString();
    EXPECT_EQ(lista[0], pupenextRivi);
    EXPECT_EQ(
        lista[1],
        QStringLiteral("Pullin Musiikki Oy (Laajat tiedot), Pullis Musiken > Sensorit Oy > 159 > 20041215 > 3352,98"));
    EXPECT_EQ(lista[2], QStringLiteral("Stockmann Oyj Abp > Mallikas Oy > 100946 > 20230201 > 451,98"));

    // Bare line feeds: the delivery is replaced by its repaired copy, which stays beside it.
    QByteArray tavut = readBytes(sellaisenaan);
    tavut.replace("\r\n", "\n");
    writeBytes(rootPath(QStringLiteral("lf.xml")), tavut);
    // This call has to come before the two file checks below, since listing is what writes
    // lf_rivitetty.xml and replaces lf.xml.
    EXPECT_EQ(HaeFinvoicetListalle(rootPath(QStringLiteral("lf.xml")), false), lista);
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("lf.xml"))), readBytes(rootPath(QStringLiteral("lf_rivitetty.xml"))));
    // With the CR LF pairs taken out, a line feed that is still there had no CR before it.
    EXPECT_FALSE(readBytes(rootPath(QStringLiteral("lf.xml"))).replace("\r\n", "").contains('\n'));

    // A compact delivery: every message on one line.
    QByteArray tiivis;
    // crlf() first evens out the samples' line ends, so that removing CR LF leaves no stray CR or
    // LF inside a message. The header lines end up on the same single line as the message.
    for (const QString& n : naytteet) tiivis += crlf(nayte(n)).replace("\r\n", "") + "\r\n";
    writeBytes(rootPath(QStringLiteral("tiivis.xml")), tiivis);
    EXPECT_EQ(HaeFinvoicetListalle(rootPath(QStringLiteral("tiivis.xml")), false), lista);

    // With the flag set, the first sample still ends in the amount it had without it, so this
    // shows that an amount is found, not that the two sources differ.
    EXPECT_TRUE(HaeFinvoicetListalle(sellaisenaan, true)[0].endsWith(QStringLiteral("> 1831,48")));
}

// One output name is reused throughout, so each call also has to replace what the one before it
// wrote. The modes differ in which lines stand before the message: its own with the viewer's as a
// substitute, the viewer's alone, or its own alone.
TEST_F(FinvoiceKatselu, CutOutCopiesOrReplacesTheHeaderLinesByMode)
{
    const QString aineisto = toimitus();
    // Cut-outs are written with CR LF whatever the delivery used, hence the converted sample as
    // the expected bytes.
    const QByteArray pupenext = crlf(nayte(naytteet[0]));
    // The message without its header lines, to be put behind the viewer's own ones below.
    const QByteArray viesti = pupenext.mid(pupenext.indexOf("<Finvoice"));
    // The viewer's four header lines, compared byte for byte; even the double blank before the end
    // of the comment counts.
    const QByteArray omat =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Kelvio Finvoice-katselijan irroittama  -->\r\n"
        "<!DOCTYPE Finvoice SYSTEM \"Finvoice.dtd\">\r\n<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\r\n";
    const QString tulos = kansio() + QStringLiteral("/a.xml");

    ErotaFinvoice(1, QStringLiteral("a.xml"), kansio(), aineisto, otsaketapa::omaJosPuuttuu);
    EXPECT_EQ(readBytes(tulos), pupenext);
    ErotaFinvoice(1, QStringLiteral("a.xml"), kansio(), aineisto, otsaketapa::aina);
    EXPECT_EQ(readBytes(tulos), omat + viesti);
    // The header lines name Finvoice.dtd and Finvoice.xsl without a path, so the files must lie in
    // the folder of the cut-out for the references to resolve.
    for (const char* esitys : {"Finvoice.xsl", "Finvoice.dtd", "Finvoice.css"})
        EXPECT_TRUE(QFileInfo::exists(kansio() + u'/' + QLatin1String(esitys))) << esitys;

    // The second message keeps its DOCTYPE, stylesheet and comment lines, none of the first's.
    ErotaFinvoice(2, QStringLiteral("a.xml"), kansio(), aineisto, otsaketapa::viestin);
    EXPECT_EQ(readBytes(tulos), crlf(nayte(naytteet[1])));

    // A message without header lines gets the viewer's own in mode 0 and none in mode 3.
    const QByteArray paljas = "<Finvoice>\r\n<InvoiceNumber>1</InvoiceNumber>\r\n</Finvoice>\r\n";
    // Two equal messages: a cut that began too early would bring in both, and the comparison with
    // one copy would fail.
    writeBytes(rootPath(QStringLiteral("paljas.xml")), paljas + paljas);
    ErotaFinvoice(2, QStringLiteral("a.xml"), kansio(), rootPath(QStringLiteral("paljas.xml")),
                  otsaketapa::omaJosPuuttuu);
    EXPECT_EQ(readBytes(tulos), omat + paljas);
    ErotaFinvoice(2, QStringLiteral("a.xml"), kansio(), rootPath(QStringLiteral("paljas.xml")), otsaketapa::viestin);
    EXPECT_EQ(readBytes(tulos), paljas);
}

// Its delivery is written by the test itself, so it runs also where the samples are missing.
class FinvoiceLeike : public TestEnv {};

// The place of the cut-out is taken beforehand by a link leading out of the folder, then by a
// pipe. In both cases the call must end in vb::Error and leave what stands behind that name as it
// was.
TEST_F(FinvoiceLeike, ALinkOrPipeInTheCutOutsPlaceTakesNothing)
{
    const QString aineisto = rootPath(QStringLiteral("toimitus.xml"));
    writeBytes(aineisto, "<Finvoice>\r\n<InvoiceNumber>1</InvoiceNumber>\r\n</Finvoice>\r\n");
    const QString kansio = rootPath(QStringLiteral("erotetut"));
    const QString tulos = kansio + QStringLiteral("/~tmp-kelvio.xml");
    // The folder must exist before the loop, because the link or pipe is placed in it ahead of the
    // cut-out call.
    QDir().mkpath(kansio);
    QTemporaryDir outside;
    for (const Hostile kind : {Hostile::LinkOut, Hostile::Pipe}) {
        // Clears the name, so that the second kind can be put where the first one stood.
        QFile::remove(tulos);
        const HostileTarget neighbour(kind, tulos, outside.filePath(QStringLiteral("oma.xml")));
        EXPECT_THROW(ErotaFinvoice(1, QStringLiteral("~tmp-kelvio.xml"), kansio, aineisto, otsaketapa::aina), vb::Error)
            << nameOf(kind);
        // The exception alone is not enough: the target could have been written or emptied before
        // it was thrown.
        EXPECT_TRUE(neighbour.untouched()) << nameOf(kind);
    }
}

// These functions work on strings alone, so no data root is needed. The name is built from the
// first three fields in reverse, number-buyer-seller; date and amount stay out of it.
TEST(FinvoiceKatselunNimet, FileNamesAreMappedMadeSafeAndUnique)
{
    // Blanks, slashes and characters such as : * " < become underscores, one for one: "12 3" gives
    // 12_3 and c"<d gives c__d. In the second row [ and ] become A, { and } become a, | becomes o
    // and ? becomes a hyphen. A dot that starts the whole name is dropped, so ".passwd" begins as
    // passwd, while dots further in stay.
    const struct {
        const char* rivi;
        const char* nimi;
    } tapaukset[] = {
        {"Myyjä Oy > Osta/ja Oy > 12 3 > 20240101 > 1,00", "12_3-Osta_ja_Oy-Myyjä_Oy.xml"},
        {"M[]{}|?y > B > N > 1 > 2", "N-B-MAAaao-y.xml"},
        {"../../etc > .. > .passwd > 1 > 2", "passwd-..-.._.._etc.xml"},
        {"a:b*c\"<d > B > N", "N-B-a_b_c__d.xml"},
    };
    for (const auto& t : tapaukset) EXPECT_EQ(fvtdnimi(QString::fromUtf8(t.rivi)), QString::fromUtf8(t.nimi)) << t.rivi;
    // 150 characters are cut to 100.
    EXPECT_EQ(laillinentiedostonimi(QString(150, u'x')).size(), 100);
    // Names that differ only in case count as the same, so "A.xml" becomes "A-2.xml" and the
    // second "a.xml" becomes "a-3.xml". Order and count are kept, which lets a caller go on using
    // the message's index to find its name.
    EXPECT_EQ(yksilollisetNimet(
                  {QStringLiteral("a.xml"), QStringLiteral("A.xml"), QStringLiteral("b.xml"), QStringLiteral("a.xml")}),
              (QStringList{QStringLiteral("a.xml"), QStringLiteral("A-2.xml"), QStringLiteral("b.xml"),
                           QStringLiteral("a-3.xml")}));
}

TEST_F(FinvoiceKatselu, CuttingAllWritesEveryMessageInOneReading)
{
    const QString aineisto = toimitus();
    const QStringList lista = HaeFinvoicetListalle(aineisto, false);
    QStringList nimet;
    for (const QString& rivi : lista) nimet << fvtdnimi(rivi);
    // The four names are doubled to match the doubled delivery, then told apart, giving eight
    // names in message order.
    nimet = yksilollisetNimet(nimet + nimet);
    writeBytes(rootPath(QStringLiteral("kahdesti.xml")), readBytes(aineisto) + readBytes(aineisto));
    // The name function gets a one-based message number, hence n - 1; value() gives an empty
    // string for a number outside the list instead of failing.
    ErotaFinvoicet(
        rootPath(QStringLiteral("kahdesti.xml")), kansio(), otsaketapa::erotus,
        [&](int n) { return nimet.value(n - 1); }, int(nimet.size()));
    const QStringList tiedostot = QDir(kansio()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // 2 * 4 = 8 files. Two messages sharing a name would overwrite each other and leave fewer; the
    // *.xml filter keeps the presentation files out of the count.
    EXPECT_EQ(tiedostot.size(), 2 * lista.size()) << tiedostot.join(u' ').toStdString();
    // The suffix -2 marks message 5, the first sample's second copy. Its bytes must equal the
    // sample, so nothing of message 4 has leaked into it.
    EXPECT_EQ(readBytes(kansio()
                        + QStringLiteral(
                            "/2013000018-Purjehdusseura_Bitti_ja_Baatti_ry-Pullin_Musiikki_oy__Pullis_Musik_Ab-2.xml")),
              crlf(nayte(naytteet[0])));
}

using FinvoiceErotus = TestEnv;

// Three messages, each with its own irregularity, cut out in one call. Byte strings are used
// throughout, because passing through text could lose a byte that has no character.
TEST_F(FinvoiceErotus, CutOutMessagesKeepTheirBytesWithACompactLineBrokenAtItsTags)
{
    // Bytes above 127 (0x81 has no character), blanks and a no-break space before a tag, a lone CR
    // and LF, and a last message left unclosed.
    const QByteArray toimitus =
        "<?xml version=\"1.0\"?>\n<Finvoice><A>\xe4\x81\xa0x</A>\xa0<B>1</B>  <C/></Finvoice>\r\n"
        "<finvoice>\r  <D>\x80\xff</D>\r\n</FINVOICE>\r\n\r\n<Finvoice>\r\n\xa0<E>2</E>";
    writeBytes(rootPath(QStringLiteral("t.xml")), toimitus);
    const QString kansio = rootPath(QStringLiteral("erotetut"));
    // In this mode message 1 keeps its own header line, and the other two, having none, get the
    // viewer's. The header of message 1 must not pass on to them.
    ErotaFinvoicet(
        rootPath(QStringLiteral("t.xml")), kansio, otsaketapa::erotus,
        [](int n) { return QStringLiteral("%1.xml").arg(n); }, 3);
    const QByteArray omat =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Kelvio Finvoice-katselijan irroittama  -->\r\n"
        "<!DOCTYPE Finvoice SYSTEM \"Finvoice.dtd\">\r\n<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\r\n";
    // The compact line is broken before the opening tags A, B and C but not before a closing tag.
    // The no-break space and the blanks ahead of a tag stay at the end of the line before it, so
    // no byte of the content is lost.
    EXPECT_EQ(readBytes(kansio + QStringLiteral("/1.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n<Finvoice>\r\n<A>\xe4\x81\xa0x</A>\xa0\r\n<B>1</B>  \r\n"
                         "<C/></Finvoice>\r\n"));
    // The tags are found whatever their case, here <finvoice> and </FINVOICE>. The lone CR becomes
    // CR LF, and the empty line after the message goes to neither neighbour.
    EXPECT_EQ(readBytes(kansio + QStringLiteral("/2.xml")),
              omat + "<finvoice>\r\n  <D>\x80\xff</D>\r\n</FINVOICE>\r\n");
    // The end of the delivery ends an unclosed message. It gets a final CR LF, but no closing tag
    // is made up for it.
    EXPECT_EQ(readBytes(kansio + QStringLiteral("/3.xml")), omat + "<Finvoice>\r\n\xa0<E>2</E>\r\n");
}

// A message with none of the listed fields has no line, so line n need not stand for message n:
// each line carries its own message, which it cuts out under its own name.
TEST_F(FinvoiceErotus, EachListLineCutsOutItsOwnMessage)
{
    // The explicit QByteArray starts the chain of additions, since two plain character pointers
    // cannot be added.
    const auto viesti = [](const char* myyja, const char* numero) {
        return QByteArray("<Finvoice>\r\n<SellerOrganisationName>") + myyja + "</SellerOrganisationName>\r\n"
            + "<InvoiceNumber>" + numero + "</InvoiceNumber>\r\n</Finvoice>\r\n";
    };
    const QString aineisto = rootPath(QStringLiteral("kolme.xml"));
    writeBytes(aineisto, "<Finvoice>\r\n<Muu>x</Muu>\r\n</Finvoice>\r\n" + viesti("Toinen", "2") + viesti("Kolmas", "3"));
    QList<int> viestit;
    const QStringList lista = HaeFinvoicetListalle(aineisto, false, &viestit);
    // A missing field is left out together with its separator, so seller and number stand side by
    // side with no gap for the buyer.
    EXPECT_EQ(lista, (QStringList{QStringLiteral("Toinen > 2"), QStringLiteral("Kolmas > 3")}));
    // Runs parallel to the list: lista[0] belongs to message 2 and lista[1] to message 3, with
    // message 1 in neither.
    EXPECT_EQ(viestit, (QList<int>{2, 3}));

    // The closing slash is needed below, where the names are joined straight onto the folder.
    const QString kansio = rootPath(QStringLiteral("erotetut/"));
    const QStringList nimet = ErotaLuettelonLaskut(lista, viestit, aineisto, kansio);
    // In "Toinen > 2" the number stands second, in the buyer's place, and the third field is
    // empty. Number-buyer-seller therefore gives an empty part, "2" and "Toinen": -2-Toinen.xml.
    ASSERT_EQ(nimet, (QStringList{QStringLiteral("-2-Toinen.xml"), QStringLiteral("-3-Kolmas.xml")}));
    EXPECT_TRUE(readBytes(kansio + nimet[0]).contains("Toinen"));
    EXPECT_TRUE(readBytes(kansio + nimet[1]).contains("Kolmas"));
    // Exactly two files, so the message without a line was not written under some other name.
    EXPECT_EQ(QDir(kansio).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 2);
}

// A delivery with bare line feeds that may not be written over is listed from its repaired copy.
TEST_F(FinvoiceErotus, AReadOnlyDeliveryIsListedFromItsRepairedCopy)
{
    const QString aineisto = rootPath(QStringLiteral("lf.xml"));
    const QByteArray tavut = "<Finvoice>\n<SellerOrganisationName>Myyja</SellerOrganisationName>\n</Finvoice>\n";
    writeBytes(aineisto, tavut);
    // The owner may only read from here on, so the repaired copy cannot replace the delivery as it
    // does for a writable one.
    QFile::setPermissions(aineisto, QFileDevice::ReadOwner);
    expectProblemReports();
    EXPECT_EQ(HaeFinvoicetListalle(aineisto, false), QStringList{QStringLiteral("Myyja")});
    // Failing to replace the delivery is no problem for the user: the listing succeeds, so nothing
    // is reported.
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(readBytes(aineisto), tavut);
    EXPECT_TRUE(QFileInfo::exists(rootPath(QStringLiteral("lf_rivitetty.xml"))));
}

TEST_F(FinvoiceKatselu, PaperListShowsEveryField)
{
    TulostaFinvoiceluettelo({pupenextRivi, QStringLiteral("Toinen Oy > Ostaja > 7 > 20240229 > 12,346")},
                            QStringLiteral("/polku/toimitus.xml"));
    // Stops here if nothing was printed, because last() needs a job in the list.
    ASSERT_FALSE(printers.jobs.isEmpty());
    const QString tekstit = printers.jobs.last().texts().join(u'|');
    // Dates come out without leading zeros, 20240229 as 29.2.2024, and amounts with two decimals,
    // 12,346 as 12,35. The long names are looked for by their beginning, so a value cut to its
    // column's width passes too.
    for (const char* osa :
         {"Finvoice-verkkolaskut", "Kelvio Ostoreskontra", "/polku/toimitus.xml", "Pullin Musiikki oy, Pullis Musik",
          "Purjehdusseura Bitti ja Baatti r", "2013000018", "10.10.2015", "1831,48", "29.2.2024", "12,35"})
        EXPECT_TRUE(tekstit.contains(QString::fromUtf8(osa))) << osa << "\n" << tekstit.toStdString();
}

}  // namespace
