// Showing an e-invoice is a first screen: a generated Finvoice message of 200 rows, with sub-rows,
// free texts and row references, turned into its page with the program's stylesheet. The target
// is under 200 ms for one page, the median of runs; the presentation files are already in the
// folder, as they are after the first showing.
#include "bench.h"
#include "einvoice/esitystiedostot.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The fixed totals in generatedMessage belong to this count: 200 rows of 12,50 make the 2500,00
// without VAT, 200 of 3,00 make the 600,00 of VAT, and 200 of 15,50 make the 3100,00 in all.
// Change the count and those texts, and the "200-row" label in main, no longer fit.
constexpr int rowCount = 200;

// Only the texts and the quantity follow n; the price and the amounts are the same on each row.
// Row 7, for example, has article T7, quantity 7,00 and reference TIL-7, but still a row amount of
// 15,50.
QByteArray generatedRow(int n)
{
    const QByteArray number = QByteArray::number(n);
    QByteArray row = "<InvoiceRow><ArticleIdentifier>T" + number + "</ArticleIdentifier><ArticleName>Tuote numero " + number
                     + "</ArticleName><DeliveredQuantity QuantityUnitCode=\"kpl\">" + number + ",00</DeliveredQuantity>"
                     "<UnitPriceAmount AmountCurrencyIdentifier=\"EUR\" UnitPriceUnitCode=\"kpl\">12,50</UnitPriceAmount>"
                     "<RowIdentifier>TIL-" + number + "</RowIdentifier><RowDeliveryDate Format=\"CCYYMMDD\">20240105</RowDeliveryDate>"
                     "<RowFreeText>Rivin lisätieto " + number + "</RowFreeText><RowDiscountPercent>5</RowDiscountPercent>"
                     "<RowVatRatePercent>24</RowVatRatePercent><RowVatAmount AmountCurrencyIdentifier=\"EUR\">3,00</RowVatAmount>"
                     "<RowVatExcludedAmount AmountCurrencyIdentifier=\"EUR\">12,50</RowVatExcludedAmount>"
                     "<RowAmount AmountCurrencyIdentifier=\"EUR\">15,50</RowAmount>";
    // Every tenth row carries a sub-row, so 20 of the 200 rows, from 10 to 200, also exercise the
    // stylesheet's nested part.
    if (n % 10 == 0)
        row += "<SubInvoiceRow><SubArticleName>Osa " + number + "</SubArticleName><SubRowAmount AmountCurrencyIdentifier=\"EUR\">"
               "1,00</SubRowAmount></SubInvoiceRow>";
    return row + "</InvoiceRow>\n";
}

// Builds the message in memory: the seller, buyer and totals, then the rows, then the payment
// details, all under one Finvoice root.
QByteArray generatedMessage()
{
    QByteArray rows;
    // Counting from 1 to rowCount inclusive gives each row its own article and reference number.
    for (int n = 1; n <= rowCount; ++n) rows += generatedRow(n);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\n"
           "<Finvoice Version=\"2.01\"><SellerPartyDetails><SellerPartyIdentifier>1234567-8</SellerPartyIdentifier>"
           "<SellerOrganisationName>Myyjä Oy</SellerOrganisationName><SellerPostalAddressDetails><SellerStreetName>Katu 1"
           "</SellerStreetName><SellerTownName>HELSINKI</SellerTownName><SellerPostCodeIdentifier>00100</SellerPostCodeIdentifier>"
           "</SellerPostalAddressDetails></SellerPartyDetails><BuyerPartyDetails><BuyerOrganisationName>Ostaja Oy"
           "</BuyerOrganisationName></BuyerPartyDetails><InvoiceDetails><InvoiceTypeCode>INV01</InvoiceTypeCode>"
           "<InvoiceTypeText>LASKU</InvoiceTypeText><OriginCode>Original</OriginCode><InvoiceNumber>1001</InvoiceNumber>"
           "<InvoiceDate Format=\"CCYYMMDD\">20240110</InvoiceDate><InvoiceTotalVatExcludedAmount AmountCurrencyIdentifier=\"EUR\">"
           "2500,00</InvoiceTotalVatExcludedAmount><InvoiceTotalVatAmount AmountCurrencyIdentifier=\"EUR\">600,00"
           "</InvoiceTotalVatAmount><InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">3100,00"
           "</InvoiceTotalVatIncludedAmount><VatSpecificationDetails><VatBaseAmount AmountCurrencyIdentifier=\"EUR\">2500,00"
           "</VatBaseAmount><VatRatePercent>24</VatRatePercent><VatRateAmount AmountCurrencyIdentifier=\"EUR\">600,00"
           "</VatRateAmount></VatSpecificationDetails></InvoiceDetails>\n"
           + rows
           + "<EpiDetails><EpiPartyDetails><EpiBeneficiaryPartyDetails><EpiAccountID IdentificationSchemeName=\"IBAN\">"
             "FI2112345600000785</EpiAccountID></EpiBeneficiaryPartyDetails></EpiPartyDetails><EpiPaymentInstructionDetails>"
             "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">10016</EpiRemittanceInfoIdentifier>"
             "<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">3100,00</EpiInstructedAmount>"
             "<EpiDateOptionDate Format=\"CCYYMMDD\">20240124</EpiDateOptionDate></EpiPaymentInstructionDetails></EpiDetails>"
             "</Finvoice>\n";
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString message = folder.filePath(QStringLiteral("lasku.xml"));
    QFile file(message);
    // The message is generated and written only if the file opened; a failure of either ends the
    // program before anything is timed.
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedMessage()) < 0) {
        std::printf("cannot write the message\n");
        return 1;
    }
    // QFile buffers its writes, so the file is closed before the page is made from it by path;
    // otherwise the end of the message might not be on disk yet.
    file.close();
    teeLaskusivu(message);  // writes the presentation files once
    // The 200 in the label is a number of rows, while the last argument is the target in
    // milliseconds.
    bench::printTimeVerdict("one 200-row invoice page", bench::medianRun(9, {[&] { teeLaskusivu(message); }}), 200);
    // The size shows that a page really came out: QFile gives 0 for a file that does not exist.
    // The cast matches the argument to %lld.
    std::printf("  (page of %lld bytes)\n",
                static_cast<long long>(QFile(folder.filePath(QStringLiteral("lasku.html"))).size()));
    return 0;
}
