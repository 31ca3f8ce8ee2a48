// Routing the invoices of a delivery to the companies of the data root.
#include "einvoice/finvoice_fixture.h"

#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "einvoice/finvoicekatselu.h"
#include "einvoice/finvoicekohdistus.h"
#include "einvoice/finvoiceyhteiset.h"
#include "platform/jet/database.h"

#include <QDir>

namespace {

// A text that already has a country prefix stays as it is. A Finnish business id loses its hyphen
// and gets FI, so 7654321-2 becomes FI76543212, and blanks are dropped. An empty text gives a bare
// "FI", so a result that is not empty does not prove that an identifier was given.
TEST(FinvoiceYhteiset, VatCodeForm)
{
    const struct {
        const char* teksti;
        const char* vat;
    } tapaukset[] = {
        {"AT12345678", "AT12345678"},   {"FR12345678901", "FR12345678901"},
        {"FI76543212", "FI76543212"},   {"SE5560000000", "SE5560000000"},
        {"7654321-2", "FI76543212"},    {"0123456-7", "FI01234567"},
        {"FI-7654321-2", "FI76543212"}, {"", "FI"},
        {"FI0123 4567", "FI01234567"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(finv_VATcodeksi(QString::fromUtf8(t.teksti)), QString::fromUtf8(t.vat)) << t.teksti;
}

// Builds companies under the data root and sends one invoice at a time through the steps list, cut
// out, route. Tests then look at the ledger of each company and at the messages shown.
class Kohdistus : public FinvoiceTesti {
protected:
    void SetUp() override
    {
        FinvoiceTesti::SetUp();
        if (corpusPath(QStringLiteral("finvoice-samples")).isEmpty())
            GTEST_SKIP() << "the Finvoice samples of the shared corpus are not here";
        // Taken after the base has set up its company and before any routing, which may open other
        // companies. Tests compare against it to see that the open company is restored.
        avoin = gYrityksenHakemisto;
    }

    // A company folder of the data root with its settings, ledger and seller register.
    QString yritys(const QString& kansio, const QString& nimi, const QString& ytunnus)
    {
        // Ends in a slash, since the file names below and in the tests are joined straight onto
        // it.
        const QString hakemisto = rootPath(kansio) + u'/';
        QDir().mkpath(hakemisto);
        // The settings that matter here are the name, which the messages show, and the business
        // id, which routing compares; the other two give the import its chart of accounts and
        // purchase debt account. An empty ytunnus makes a company that its business id cannot
        // find.
        writeBytes(hakemisto + QStringLiteral("perus.oma"),
                   (QStringLiteral("txtNimi = ") + nimi + QStringLiteral("\r\ntxtLYtunnus = ") + ytunnus
                    + QStringLiteral("\r\ntxtTilikartta = ") + rootPath(QStringLiteral("oy13.qnp"))
                    + QStringLiteral("\r\ntxtOstovelatTili = 2430\r\n"))
                       .toUtf8());
        // The ledger is named after its folder, kansio/kansio.kvo; laskutYrityksessa() builds the
        // same path.
        LuoTietokanta(hakemisto + kansio + QStringLiteral(".kvo"));
        luoKortistotiedosto(hakemisto + QStringLiteral("myyja.qmk"));
        return hakemisto;
    }

    QStringList laskutYrityksessa(const QString& kansio) const
    {
        // Reads the ledger file directly, so the company need not be the open one. Two imports of
        // the same invoice show up as two rows.
        return databaseRows(rootPath(kansio + u'/' + kansio + QStringLiteral(".kvo")),
                            QStringLiteral("SELECT Laskunnumero FROM Ostolaskut"));
    }

    // Cuts the sample out as the viewer does and routes it; the options add unknown sellers.
    void tuo(const QByteArray& tavut, bool kaikki)
    {
        // Each call writes over the same delivery and cut-out file, so a test can call this
        // repeatedly without leftovers. An empty listing gives an empty line through value(0).
        const QString aineisto = tiedosto(tavut, QStringLiteral("toimitus.xml"));
        const QString rivi = HaeFinvoicetListalle(aineisto, false).value(0);
        ErotaFinvoice(1, QStringLiteral("lasku.xml"), rootPath(QStringLiteral("tmp")), aineisto, otsaketapa::erotus);
        FinvoiceAsetukset valinnat;
        // Without this an unknown seller would bring up a question that the tests have no answer
        // queued for.
        valinnat.lisaaMyyjaAutomaattisesti = true;
        // The companies are read anew on each call, so identifiers that a test adds to a routing
        // database between two calls take effect.
        kohdistaJaTuo(Yritykset(gJuurenPolku), rootPath(QStringLiteral("tmp/lasku.xml")), rivi, kaikki, valinnat);
    }

    QString avoin;
};

TEST_F(Kohdistus, TheBuyerIdRoutesEachSampleToItsCompanyByBusinessId)
{
    // Both notations come to FI76543212, so two companies fit and just one may get the invoice. By
    // plain character codes C would sort before b, yet b_bitti is the one expected.
    yritys(QStringLiteral("b_bitti"), QStringLiteral("Bitti ja Baatti ry"), QStringLiteral("7654321-2"));
    yritys(QStringLiteral("C_bitti"), QStringLiteral("Toinen Bitti"), QStringLiteral("FI76543212"));
    yritys(QStringLiteral("sensorit"), QStringLiteral("Sensorit Oy"), QStringLiteral("FI01234567"));

    tuo(sample(QStringLiteral("pupenext__example_finvoice-2.01.xml")), true);
    EXPECT_EQ(laskutYrityksessa(QStringLiteral("b_bitti")), QStringList{QStringLiteral("2013000018")});
    EXPECT_TRUE(laskutYrityksessa(QStringLiteral("C_bitti")).isEmpty());
    // One message for one invoice: the second company that fits must not cause a report or an
    // import of its own.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Vaihe 1"));
    EXPECT_TRUE(
        prompts.messages[0].text.endsWith(QStringLiteral("\nviety yrityksen \nBitti ja Baatti ry\nostoreskontraan.")));
    EXPECT_EQ(gYrityksenHakemisto, avoin);

    // With kaikki false the routing is the same, but the message has an empty title instead of
    // "Vaihe 1".
    tuo(sample(QStringLiteral("py-finvoice__finvoice-1.2-sample.xml")), false);
    EXPECT_EQ(laskutYrityksessa(QStringLiteral("sensorit")), QStringList{QStringLiteral("159")});
    EXPECT_EQ(prompts.messages.last().title, QString());

    // No buyer identifier: not imported, with the message of each button.
    tuo(sample(QStringLiteral("finvoice-parser__finvoice1-2.01.xml")), true);
    EXPECT_TRUE(prompts.messages.last().text.endsWith(QStringLiteral("koska BuyerPartyIdentifier-kenttä oli tyhjä.")));
    tuo(sample(QStringLiteral("finvoice-parser__finvoice1-2.01.xml")), false);
    EXPECT_TRUE(prompts.messages.last().text.contains(
        QStringLiteral("koska laskusta puuttui tunniste, mihin yhtiöön kohdistetaan")));
    EXPECT_EQ(gYrityksenHakemisto, avoin);
}

TEST_F(Kohdistus, AnOvtToIdentifierRoutesOnlyThroughAConstantIdentifierAndSellerIdsNeedTheirSeller)
{
    // With no business id, this company can be reached only through the identifiers that the test
    // puts into its routing database.
    const QString muu = yritys(QStringLiteral("muu"), QStringLiteral("Muu Oy"), QString());
    yritys(QStringLiteral("bitti"), QStringLiteral("Bitti ja Baatti ry"), QStringLiteral("7654321-2"));
    // The buyer identifier is removed and the receiver's set to 0037 followed by the digits of
    // 7654321-2. The company bitti has that very id, yet it must not get the invoice: an id from
    // this field does not count as a business id match.
    QByteArray ilman = sample(QStringLiteral("pupenext__example_finvoice-2.01.xml"));
    ilman.replace("<BuyerPartyIdentifier>7654321-2</BuyerPartyIdentifier>", "");
    ilman.replace("<ToIdentifier>0987654321</ToIdentifier>", "<ToIdentifier>003776543212</ToIdentifier>");

    // Starts the result list before the import, so that DbTuodutTulosta() below shows the row of
    // this invoice.
    DbTuodutAlusta();
    tuo(ilman, true);
    EXPECT_TRUE(prompts.messages.last().text.endsWith(QStringLiteral("kentässä olevaa tunnusta \n7654321-2")));
    QString lista;
    // The file is read inside the callback, while it is being shown, and as Latin-1.
    asetaTiedostonNayttaja([&](const QString& t) { lista = QString::fromLatin1(readBytes(t)); });
    DbTuodutTulosta();
    // The callback refers to the local lista, so it is taken off before that goes out of scope.
    asetaTiedostonNayttaja({});
    // The buyer column keeps its width of 25, the marker included.
    EXPECT_TRUE(lista.contains(QStringLiteral("\tEI LÖYDETTY:Purjehdusseur\t"))) << lista.toStdString();
    // The amount is followed by the reason and the identifier in business id form, although the
    // message carried it as 003776543212.
    EXPECT_TRUE(lista.contains(QStringLiteral("1831,48 EI KOHDISTUNUT:7654321-2")));

    luoKohdistustietokanta(muu);
    jet::Database kanta = jet::Database::open(finkohdbOma(muu));
    // The identifier is right but tied to another seller than the invoice's, so the import below
    // must leave the ledger empty.
    kanta.execute(QStringLiteral("INSERT INTO [Myyjäkohtaiset tunnisteet] VALUES ('1234567-8', '7654321-2')"));
    tuo(ilman, true);
    EXPECT_TRUE(laskutYrityksessa(QStringLiteral("muu")).isEmpty());
    // The same identifier, now with the invoice's own seller: this row makes the next import
    // succeed, as "Vaihe 3".
    kanta.execute(QStringLiteral("INSERT INTO [Myyjäkohtaiset tunnisteet] VALUES ('9876543-0', '7654321-2')"));
    tuo(ilman, true);
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Vaihe 3"));
    // Both kinds of row now fit. The title changes to "Vaihe 2", so a constant identifier is tried
    // before the seller's own.
    kanta.execute(QStringLiteral("INSERT INTO Vakiotunnisteet VALUES ('7654321-2')"));
    kanta.close();
    // Queued before the call, because the question comes up during it. The invoice is already in
    // from the "Vaihe 3" import, and accepting it again makes two rows.
    prompts.answer(ui::vbYes);  // the duplicate question: import it again
    tuo(ilman, true);
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Vaihe 2"));
    EXPECT_EQ(laskutYrityksessa(QStringLiteral("muu")).size(), 2);
    EXPECT_TRUE(laskutYrityksessa(QStringLiteral("bitti")).isEmpty());

    // The identifiers of the routing database compare without regard to case.
    kanta = jet::Database::open(finkohdbOma(muu));
    kanta.execute(QStringLiteral("INSERT INTO Vakiotunnisteet VALUES ('asiakas-ö1')"));
    kanta.execute(QStringLiteral("INSERT INTO [Myyjäkohtaiset tunnisteet] VALUES ('fi12345678', 'as-2')"));
    kanta.close();
    const Yritykset yritykset(gJuurenPolku);
    // The vaihe of a hit is one higher than the number in the message title: 3 for a constant
    // identifier, shown as "Vaihe 2", and 4 for a seller's, shown as "Vaihe 3". The Ö shows that
    // case is ignored beyond the plain letters too.
    EXPECT_EQ(yritykset.etsi(QStringLiteral("ASIAKAS-Ö1"), {})->vaihe, 3);
    EXPECT_EQ(yritykset.etsi(QStringLiteral("AS-2"), QStringLiteral("FI12345678"))->vaihe, 4);
    // The identifier fits but the seller differs in its last digit, so there is no hit at all.
    EXPECT_FALSE(yritykset.etsi(QStringLiteral("AS-2"), QStringLiteral("FI12345679")));
}

TEST_F(Kohdistus, ABusyCompanyIsAskedForAndADeclinedDuplicateSaysNothing)
{
    const QString bitti =
        yritys(QStringLiteral("bitti"), QStringLiteral("Bitti ja Baatti ry"), QStringLiteral("7654321-2"));
    // The file in the company's folder marks it as in use, and its content is the name that the
    // question shows in parentheses.
    writeBytes(bitti + gVarattuTiedosto, "Maija\r\n");
    gTutkiVarattu = true;
    prompts.answer(ui::vbNo);
    tuo(sample(QStringLiteral("pupenext__example_finvoice-2.01.xml")), true);
    // The question is the only message: declining it ends the import without a further report.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title,
              QStringLiteral("OLET MENOSSA YHTIÖÖN, JOKA ON EHKÄ TOISELLA KÄYTTÄJÄLLÄ AUKI"));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("(Maija)")));
    EXPECT_TRUE(laskutYrityksessa(QStringLiteral("bitti")).isEmpty());

    // With the check off, the file that is still in the folder is ignored and the import goes
    // through.
    gTutkiVarattu = false;
    tuo(sample(QStringLiteral("pupenext__example_finvoice-2.01.xml")), true);
    EXPECT_EQ(laskutYrityksessa(QStringLiteral("bitti")).size(), 1);
    // Counted after the successful import, so that the difference below belongs to the duplicate
    // alone.
    const qsizetype ennen = prompts.messages.size();
    prompts.answer(ui::vbNo);  // the duplicate question
    tuo(sample(QStringLiteral("pupenext__example_finvoice-2.01.xml")), true);
    // One more message, the question itself. Nothing is reported as imported after a No, and the
    // ledger keeps its single row.
    EXPECT_EQ(prompts.messages.size(), ennen + 1);
    EXPECT_EQ(laskutYrityksessa(QStringLiteral("bitti")).size(), 1);
    EXPECT_EQ(gYrityksenHakemisto, avoin);
}

}  // namespace
