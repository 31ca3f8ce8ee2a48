#pragma once
// A company ready for e-invoice imports: a fresh ledger, an empty seller register, a small chart
// of accounts and the company's settings; messages written as files of the import's input.
#include "ledger/ledger_fixture.h"
#include "ledger/tilikartta_fixture.h"

#include "einvoice/finvoice.h"
#include "register/koastuote.h"

#include "common/iban.h"
#include "core/numerot.h"

#include "common/iban.h"
#include "core/numerot.h"

#include <QFile>
#include <QRegularExpression>

class FinvoiceTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        luoKortistotiedosto(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
        luoTilikartta(rootPath(QStringLiteral("oy13.qnp")));
        asetukset({});
    }

    void TearDown() override
    {
        asetaMyyjanValitsin({});
        KirjanpitoTesti::TearDown();
    }

    // perus.oma with the chart, the payables account 2430 and the name, plus the given lines.
    void asetukset(const QStringList& lisat)
    {
        QStringList rivit{QStringLiteral("txtNimi = Testi Oy"),
                          QStringLiteral("txtTilikartta = ") + rootPath(QStringLiteral("oy13.qnp")),
                          QStringLiteral("txtOstovelatTili = 2430")};
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"),
                   ((rivit + lisat).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    // A file in the data root with the text in Windows-1252 (the samples' own bytes when given so).
    QString tiedosto(const QByteArray& tavut, const QString& nimi = QStringLiteral("laskut.xml"))
    {
        writeBytes(rootPath(nimi), tavut);
        return rootPath(nimi);
    }

    static QByteArray sample(const QString& nimi)
    {
        return readBytes(corpusPath(QStringLiteral("finvoice-samples/") + nimi));
    }

    // Runs the import with the options, every unknown seller added unless told otherwise.
    void tuo(const QString& polku, FinvoiceAsetukset& valinnat) { FinvoicenSisaanlukuTiedostosta(polku, valinnat); }
    void tuo(const QString& polku)
    {
        FinvoiceAsetukset valinnat;
        valinnat.lisaaMyyjaAutomaattisesti = true;
        tuo(polku, valinnat);
    }

    QStringList laskut(const QString& kentat) const
    {
        return databaseRows(
            gOstoreskontraKanta,
            QStringLiteral("SELECT ") + kentat + QStringLiteral(" FROM Ostolaskut ORDER BY Val(Reskontratunniste)"));
    }
    QStringList viennit() const
    {
        return databaseRows(gOstoreskontraKanta,
                            QStringLiteral("SELECT Laskuntunniste, [Ostor kp], [Kirjanp kp], Selite, Selite2, "
                                           "Debet, Kredit, Summa FROM Tiliöintirivit"));
    }
    QStringList myyjat(const QString& kentat) const
    {
        return databaseRows(gYrityksenHakemisto + QStringLiteral("myyja.qmk"),
                            QStringLiteral("SELECT ") + kentat + QStringLiteral(" FROM Myyjät ORDER BY Numero"));
    }
    QString tosno() const
    {
        return QString::fromLatin1(readBytes(gYrityksenHakemisto + QStringLiteral("tosno.oma"))).trimmed();
    }
};

// One message of the import's input, one element a line.
struct Viesti {
    QString myyja = QStringLiteral("Myyjä Oy");
    QString tunnus;
    QString summa = QStringLiteral("124,00");
    QString pvm = QStringLiteral("20240210");
    QString erapaiva = QStringLiteral("20240310");
    QString numero = QStringLiteral("1");
    QStringList otsikko;  // further lines before the rows
    QStringList rivit;  // whole InvoiceRow elements, each a list of lines joined
    QStringList loppu;  // lines after the rows

    QByteArray xml() const
    {
        QStringList l{QStringLiteral("<Finvoice Version=\"2.01\">"), QStringLiteral("<SellerPartyDetails>")};
        if (!tunnus.isEmpty())
            l << QStringLiteral("<SellerPartyIdentifier>") + tunnus + QStringLiteral("</SellerPartyIdentifier>");
        l << QStringLiteral("<SellerOrganisationName>") + myyja + QStringLiteral("</SellerOrganisationName>")
          << QStringLiteral("</SellerPartyDetails>") << QStringLiteral("<InvoiceDetails>")
          << QStringLiteral("<InvoiceNumber>") + numero + QStringLiteral("</InvoiceNumber>")
          << QStringLiteral("<InvoiceDate Format=\"CCYYMMDD\">") + pvm + QStringLiteral("</InvoiceDate>");
        if (!summa.isEmpty())
            l << QStringLiteral("<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">") + summa
                    + QStringLiteral("</InvoiceTotalVatIncludedAmount>");
        l << QStringLiteral("<InvoiceDueDate Format=\"CCYYMMDD\">") + erapaiva + QStringLiteral("</InvoiceDueDate>")
          << otsikko << QStringLiteral("</InvoiceDetails>");
        for (const QString& rivi : rivit)
            l << QStringLiteral("<InvoiceRow>") << rivi << QStringLiteral("</InvoiceRow>");
        l << loppu << QStringLiteral("</Finvoice>");
        return l.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    }
};

// An invoice row's lines.
inline QString rivi(const QString& nimi, const QString& tili, const QString& summa, const QString& alvton = {},
                    const QString& alv = {})
{
    QStringList l{QStringLiteral("<ArticleName>") + nimi + QStringLiteral("</ArticleName>")};
    if (!tili.isEmpty())
        l << QStringLiteral("<RowNormalProposedAccountIdentifier>") + tili
                + QStringLiteral("</RowNormalProposedAccountIdentifier>");
    if (!alv.isEmpty())
        l << QStringLiteral("<RowVatAmount AmountCurrencyIdentifier=\"EUR\">") + alv
                + QStringLiteral("</RowVatAmount>");
    if (!alvton.isEmpty())
        l << QStringLiteral("<RowVatExcludedAmount AmountCurrencyIdentifier=\"EUR\">") + alvton
                + QStringLiteral("</RowVatExcludedAmount>");
    if (!summa.isEmpty())
        l << QStringLiteral("<RowAmount AmountCurrencyIdentifier=\"EUR\">") + summa + QStringLiteral("</RowAmount>");
    return l.join(QStringLiteral("\r\n"));
}
