// Fuzz target of the e-invoice viewer's list and cut-out and of the import (see
// tests/support/finvoice_fuzz.h for what one input checks). Built with clang's libFuzzer by
// scripts/fuzz; with another compiler it is a plain mutation loop over the inputs in
// bench/finvoice_fuzz_inputs:
//   finvoice_fuzz [seconds, default 60] [folder of inputs]
// An input that fails is written to crash-<n>.xml in the working folder; add it to
// bench/finvoice_fuzz_inputs so that the test suite replays it.
#include "support/finvoice_fuzz.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#ifdef LIBFUZZER

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static finvoicefuzz::Ymparisto ymparisto;
    const QString problem =
        finvoicefuzz::runInput(ymparisto, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "e-invoice fault: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

#else

#include "support/fuzz_loop.h"

namespace {

// Pieces of a delivery that mutations insert, so that inputs stay close to Finvoice messages.
const char* const pieces[] = {
    "<Finvoice Version=\"2.01\">",
    "</Finvoice>",
    "<finvoice>",
    "\r\n",
    "\n",
    "\r",
    "<SellerOrganisationName>Myyj\xe4 Oy</SellerOrganisationName>",
    "<SellerPartyIdentifier>1234567-8</SellerPartyIdentifier>",
    "<BuyerOrganisationName>Ostaja</BuyerOrganisationName>",
    "<InvoiceNumber>12</InvoiceNumber>",
    "<InvoiceDate Format=\"CCYYMMDD\">20240210</InvoiceDate>",
    "<InvoiceDueDate Format=\"CCYYMMDD\">20241340</InvoiceDueDate>",
    "<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">124,00</InvoiceTotalVatIncludedAmount>",
    "<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">NaN</EpiInstructedAmount>",
    "<CashDiscountAmount AmountCurrencyIdentifier=\"EUR\">1e308</CashDiscountAmount>",
    "<SellerAccountID IdentificationSchemeName=\"IBAN\">FI2112345600000785</SellerAccountID>",
    "<SellerAccountID IdentificationSchemeName=\"BBAN\">123456-785</SellerAccountID>",
    "<EpiRemittanceInfoIdentifier>13</EpiRemittanceInfoIdentifier>",
    "<PaymentStatusCode>PAID</PaymentStatusCode>",
    "<InvoiceRow>",
    "</InvoiceRow>",
    "<ArticleName>Tuote &amp; &#228;</ArticleName>",
    "<RowNormalProposedAccountIdentifier>4000</RowNormalProposedAccountIdentifier>",
    "<RowAmount AmountCurrencyIdentifier=\"EUR\">-24,5</RowAmount>",
    "<RowVatCode>AE</RowVatCode>",
    "<DefinitionHeaderText DefinitionCode=\"TA0001\">Ty\xf6maa-avain</DefinitionHeaderText>",
    "<DefinitionValue>Kohde</DefinitionValue>",
    "<RowDefinitionHeaderText DefinitionCode=\"TA0003\">",
    "<![CDATA[</Finvoice>]]>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
    "<!DOCTYPE Finvoice [<!ENTITY e \"x\">]>",
    "&e;",
    "\xc3\xa4",
    "\xff\xfe",
    ">",
    "<",
    "/>",
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    finvoicefuzz::Ymparisto ymparisto;
    const fuzzloop::Target target{"e-invoice", pieces, 16384, 0, true, ".xml", QStringLiteral(FINVOICE_FUZZ_INPUTS)};
    return fuzzloop::run(argc, argv, target, {QByteArray("<Finvoice>\r\n</Finvoice>\r\n")},
                         [&](const QByteArray& input) { return finvoicefuzz::runInput(ymparisto, input); });
}

#endif
