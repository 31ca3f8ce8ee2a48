#pragma once
// The parts that the e-invoice import benchmarks' generated messages share, one element a line:
// message n is invoice 500000 + n of 10 May 2024 for 372,00 with three rows of 124,00 on account
// 4000 and the reference n.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The start of a message: the seller, with the further lines of its details, and its account.
inline QStringList laskunAlku(const QString& myyjanTunnus, const QString& myyjanNimi,
                              const QStringList& myyjanMuut = {})
{
    return QStringList{QStringLiteral("<Finvoice Version=\"2.01\">"), QStringLiteral("<SellerPartyDetails>"),
                       QStringLiteral("<SellerPartyIdentifier>%1</SellerPartyIdentifier>").arg(myyjanTunnus),
                       QStringLiteral("<SellerOrganisationName>%1</SellerOrganisationName>").arg(myyjanNimi)}
    << myyjanMuut << QStringLiteral("</SellerPartyDetails>")
    << QStringLiteral("<SellerAccountID IdentificationSchemeName=\"IBAN\">FI2112345600000785</SellerAccountID>");
}

// The invoice's number, dates and total.
inline QStringList laskunTiedot(int n)
{
    return {
        QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(500000 + n),
        QStringLiteral("<InvoiceDate Format=\"CCYYMMDD\">20240510</InvoiceDate>"),
        QStringLiteral("<InvoiceTotalVatIncludedAmount "
                       "AmountCurrencyIdentifier=\"EUR\">372,00</InvoiceTotalVatIncludedAmount>"),
        QStringLiteral("<InvoiceDueDate Format=\"CCYYMMDD\">202406%1</InvoiceDueDate>").arg(10 + n % 20),
    };
}

// The rows, the reference and the end of the message.
inline QStringList laskunRivitJaLoppu(int n)
{
    QStringList l;
    for (int r = 0; r < 3; ++r)
        l << QStringLiteral("<InvoiceRow>") << QStringLiteral("<ArticleName>Tuote %1</ArticleName>").arg(r)
          << QStringLiteral("<RowNormalProposedAccountIdentifier>4000</RowNormalProposedAccountIdentifier>")
          << QStringLiteral("<RowAmount AmountCurrencyIdentifier=\"EUR\">124,00</RowAmount>")
          << QStringLiteral("</InvoiceRow>");
    return l << QStringLiteral(
                    "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">%1</EpiRemittanceInfoIdentifier>")
                    .arg(n)
             << QStringLiteral("</Finvoice>");
}

inline void kirjoita(const QString& polku, const QByteArray& tavut)
{
    QFile f(polku);
    if (f.open(QIODevice::WriteOnly)) f.write(tavut);
}
