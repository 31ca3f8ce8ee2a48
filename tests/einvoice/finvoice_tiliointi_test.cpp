// The posting rows of imported invoices.
#include "einvoice/finvoice_fixture.h"

namespace {

// Imports generated invoice messages into the purchase ledger and compares the posting rows it
// writes with expected text. A test fills a Viesti and hands it to viennitViestista, which empties
// the invoice and posting tables, imports the message and reads the rows back joined by bars. The
// parts are two cost places, two descriptions, debit, credit and amount, with "****" on the side a
// row does not use. Templates and company settings outlast an import, so the steps of a test build
// on each other and their order matters.
class Tiliointi : public FinvoiceTesti {
protected:
    // The posting rows of the message, without the invoice id.
    QStringList viennitViestista(const Viesti& viesti, FinvoiceAsetukset valinnat = {})
    {
        // Set on the helper's own copy, so a test can pass the same options again unchanged.
        valinnat.lisaaMyyjaAutomaattisesti = true;
        // Without the two deletions, the second import of a test would also return the rows of the
        // first.
        jet::Database::open(gOstoreskontraKanta).execute("DELETE * FROM Tiliöintirivit");
        jet::Database::open(gOstoreskontraKanta).execute("DELETE * FROM Ostolaskut");
        tuo(tiedosto(viesti.xml()), valinnat);
        EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        // Cuts the leading number and its bar, so the expected rows do not depend on which id the
        // import gave.
        return viennit().replaceInStrings(QRegularExpression("^\\d+\\|"), {});
    }

    // Each string needs five bars, since k[0] to k[5] are read unchecked. Empty parts survive the
    // split: "||Ostot||4040|****" gives "Ostot" as k[2] and 4040 as k[4].
    void pohja(const QString& tunniste, const QStringList& rivit)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        for (const QString& r : rivit) {
            const QStringList k = r.split(u'|');
            kanta.execute(
                "INSERT INTO Tiliöintipohjat (Tunniste, [Ostor kp], [Kirjanp kp], Selite, Selite2, Debet, Kredit) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {tunniste, k[0], k[1], k[2], k[3], k[4], k[5]});
        }
    }
};

// Fits only messages that come to 124; tests with another total spell the row out.
const QString velka = QStringLiteral("<null>|<null>|Myyjä Oy|<null>|****|2430|124");

TEST_F(Tiliointi, RowsWithProposalsArePostedAndTheDifferenceCompleted)
{
    // The net 100 goes to 4010 and the tax 24 to 2940, together the 124 owed. The row of 0 posts
    // nothing.
    Viesti aon;
    aon.rivit << rivi("Tavara", "4010", "124,00", "100,00", "24,00") << rivi("Ilmainen", "4000", "0");
    EXPECT_EQ(
        viennitViestista(aon),
        (QStringList{velka, "<null>|<null>|Tavara|<null>|4010|****|100", "<null>|<null>|Tavara|<null>|2940|****|24"}));

    // Without RowAmount the row posts nothing, so the template postings apply.
    Viesti ilmanSummaa;
    ilmanSummaa.rivit << rivi("Tavara", "4010", {}, "100,00", "24,00");
    EXPECT_EQ(viennitViestista(ilmanSummaa), (QStringList{velka, "<null>|<null>|Myyjä Oy|<null>|<null>|****|124"}));

    // The row covers 100 of 124, so the missing 24 goes to the invoice-level account 4030 with its
    // cost place K1.
    Viesti vajaa;
    vajaa.otsikko << "<NormalProposedAccountIdentifier>4030</NormalProposedAccountIdentifier>"
                  << "<ShortProposedAccountIdentifier>K1</ShortProposedAccountIdentifier>";
    vajaa.rivit << rivi("Osa", "4000", "100,00");
    EXPECT_EQ(viennitViestista(vajaa),
              (QStringList{velka, "<null>|<null>|Osa|<null>|4000|****|100", "K1|<null>|Myyjä Oy|<null>|4030|****|24"}));

    // An "AON" invoice-level account splits the completion at its rate.
    vajaa.otsikko[0] = "<NormalProposedAccountIdentifier>4010</NormalProposedAccountIdentifier>";
    // Now 224 - 100 = 124 is missing: 100 goes to 4010 and 24 to 2940. The tax row carries no K1.
    vajaa.summa = "224,00";
    EXPECT_EQ(viennitViestista(vajaa),
              (QStringList{"<null>|<null>|Myyjä Oy|<null>|****|2430|224", "<null>|<null>|Osa|<null>|4000|****|100",
                           "K1|<null>|Myyjä Oy|<null>|4010|****|100", "<null>|<null>|Myyjä Oy|<null>|2940|****|24"}));

    // Without the account option the invoice-level account is not read: the counter side only.
    FinvoiceAsetukset ilmanTilia{.orKpShortProp = false};
    // K1 drops out along with the account, though the message still holds both.
    EXPECT_EQ(viennitViestista(vajaa, ilmanTilia),
              (QStringList{"<null>|<null>|Myyjä Oy|<null>|****|2430|224", "<null>|<null>|Osa|<null>|4000|****|100",
                           "<null>|<null>|Myyjä Oy|<null>|<null>|****|124"}));
}

// Amounts stay positive: -124 becomes 124 with 2430 in debit, and the accounts of the rows move to
// credit.
TEST_F(Tiliointi, ACreditNoteSwapsEverySide)
{
    Viesti hyvitys{.summa = "-124,00"};
    hyvitys.rivit << rivi("Palautus", "4010", "-124,00", "-100,00", "-24,00");
    EXPECT_EQ(viennitViestista(hyvitys),
              (QStringList{"<null>|<null>|Myyjä Oy|<null>|2430|****|124", "<null>|<null>|Palautus|<null>|****|4010|100",
                           "<null>|<null>|Palautus|<null>|****|2940|24"}));
}

TEST_F(Tiliointi, RowsWithoutProposalsTakeTheSellersTemplateAccountWhenAsked)
{
    // The first two rows have no debit account, so the expected 4040 has to come from the third.
    pohja("Tarvikkeet", {"|||||****", "|||||2430", "||Ostot||4040|****"});
    jet::Database::open(gYrityksenHakemisto + "myyja.qmk")
        .execute("INSERT INTO Myyjät (Numero, Nimi, [Oletustiliöinti]) VALUES ('1001', 'Myyjä Oy', 'Tarvikkeet')");
    Viesti viesti;
    viesti.rivit << rivi("Ruuvi", {}, "124,00");
    const FinvoiceAsetukset jokaRivi{.tiliointiJokaRivi = true, .selite2onNimike = true};
    EXPECT_EQ(viennitViestista(viesti, jokaRivi), (QStringList{velka, "<null>|<null>|Myyjä Oy|Ruuvi|4040|****|124"}));
}

TEST_F(Tiliointi, WithoutPostedRowsTheTemplateOrTheCounterSideIsWritten)
{
    // Holds its own 2430 credit row, which is why velka is absent from the result below.
    pohja("Kolme", {"A|B|Pohjan selite|Toinen|4000|****", "||||****|2430", "||||2940|****"});
    Viesti viesti;
    viesti.rivit << rivi("Ei tiliä", {}, "124,00");

    // The company's default template, all its rows; the third without an amount.
    asetukset({"txtOletustiliointipohja = Kolme"});
    const QStringList kolme{"A|B|Myyjä Oy|Toinen|4000|****|124", "<null>|<null>|Myyjä Oy|<null>|****|2430|124",
                            "<null>|<null>|Myyjä Oy|<null>|2940|****|<null>"};
    EXPECT_EQ(viennitViestista(viesti), kolme);
    // Only the first row is compared, being the only one with a Selite of its own in the template.
    FinvoiceAsetukset pohjanSelite{.tiliointipohjanSelite = true};
    EXPECT_EQ(viennitViestista(viesti, pohjanSelite).value(0),
              QStringLiteral("A|B|Pohjan selite|Toinen|4000|****|124"));

    // A template the table does not hold is no template.
    asetukset({"txtOletustiliointipohja = Puuttuva"});
    EXPECT_EQ(viennitViestista(viesti), (QStringList{velka, "<null>|<null>|Myyjä Oy|<null>|<null>|****|124"}));

    // No template and no payables account: no rows at all.
    writeBytes(gYrityksenHakemisto + "perus.oma", "txtNimi = Testi Oy\r\n");
    // Overwriting the settings drops both the default template's name and the payables account;
    // "Kolme" is still in the table, but nothing points to it.
    EXPECT_TRUE(viennitViestista(viesti).isEmpty());
}

TEST_F(Tiliointi, RowValuesOfSiteKeysReverseChargeAndTheInstructedAmount)
{
    // With the total empty, the 124 of the payables row can only come from the instructed amount.
    Viesti viesti{.summa = {}};
    // The additions belong to this one row: code AE turns the proposed 4000 into 4020, and the
    // value K9 lands in the first cost place.
    viesti.rivit << rivi("Asennus", "4000", "124,00") + "\r\n<RowVatCode>AE</RowVatCode>\r\n"
                        "<RowDefinitionHeaderText DefinitionCode=\"TA0001\">Työmaa-avain</RowDefinitionHeaderText>\r\n"
                        "<RowDefinitionValue>K9</RowDefinitionValue>";
    viesti.loppu << "<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">124,00</EpiInstructedAmount>";
    // The amount follows the rows; the payables row still comes first, with it.
    const FinvoiceAsetukset epi{.epiInstructedAmount = true};
    const QStringList viennit = viennitViestista(viesti, epi);
    EXPECT_EQ(viennit, (QStringList{velka, "K9|<null>|Asennus|<null>|4020|****|124"}))
        << viennit.join(u'\n').toStdString();
}

}  // namespace
