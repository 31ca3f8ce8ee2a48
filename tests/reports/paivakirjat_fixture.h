#pragma once
// A company with a ledger of invoices and their posting rows, the purchase-debt account in its
// settings and, when a test asks, a chart of accounts; the hand-over files read back by the fake
// bookkeeping program. The company folder's name holds an apostrophe, so every journal shows that
// its paths reach its statements quoted.
#include "ledger/ledger_fixture.h"
#include "ledger/tilikartta_fixture.h"
#include "reports/paivakirjat.h"
#include "support/peer_reader.h"

#include <QDateTime>
#include <ostream>

// Failures print the texts they compare.
inline void PrintTo(const QString& teksti, std::ostream* os)
{
    *os << '"' << teksti.toStdString() << '"';
}

struct Vienti {
    QString debet;
    QString kredit;
    double summa;
    QString kirjanpKp = {};
    QString ostorKp = {};
    QString selite = {};
    QString selite2 = {};
};

class PaivakirjaTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        gYrityksenHakemisto = openCompany(QStringLiteral("Oy O'Brien"));
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("oy o'brien.kvo");
        LuoTietokanta(gOstoreskontraKanta);
        asetukset();
    }

    // perus.oma: the purchase-debt account 2871 and the chart's path, when one is given.
    void asetukset(const QString& kartta = {})
    {
        QByteArray rivit = "txtOstovelatTili = 2871\r\n";
        if (!kartta.isEmpty()) rivit += "txtTilikartta = " + kartta.toUtf8() + "\r\n";
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), rivit);
    }

    // The chart of accounts with the accounts of these tests, named in the settings.
    void tilikartta()
    {
        const QString polku = rootPath(QStringLiteral("kirjanpito.qnp"));
        luoTilikartta(polku,
                      {{QStringLiteral("2871"), QStringLiteral("Ostovelat"), {}},
                       {QStringLiteral("2939"), QStringLiteral("Alv-saamiset"), QStringLiteral("OA24")},
                       {QStringLiteral("4000"), QStringLiteral("Ostot"), QStringLiteral("AON24")}});
        asetukset(polku);
    }

    // An invoice row of the voucher and date, with the fields given; its id counts up unless given.
    void lasku(const QString& tositenumero, const QDate& pvm, const Kentat& muut = {})
    {
        KirjanpitoTesti::lasku(Kentat{{QStringLiteral("Tila"), QStringLiteral("3")},
                                      {QStringLiteral("Tositenumero"), tositenumero},
                                      {QStringLiteral("Laskun pvm"), QDateTime(pvm, QTime())},
                                      {QStringLiteral("Laskunnumero"), QStringLiteral("L") + tositenumero},
                                      {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä ") + tositenumero},
                                      {QStringLiteral("Tavaran selostus"), QStringLiteral("Tavara ") + tositenumero}}
                               + muut);
    }

    void viennit(const QString& tunniste, const QList<Vienti>& viennit)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        for (const Vienti& v : viennit)
            kanta.execute(
                QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, [Ostor kp], [Kirjanp kp], Selite, "
                               "Selite2, Debet, Kredit, Summa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {tunniste, v.ostorKp, v.kirjanpKp, v.selite, v.selite2, v.debet, v.kredit, v.summa});
    }

    // An invoice of the usual three postings: cost, its VAT and the purchase debt.
    void ostolasku(const QString& tositenumero, const QDate& pvm, double kulu, double alv)
    {
        lasku(tositenumero, pvm);
        viennit(QString::number(rivit),
                {{QStringLiteral("4000"), QStringLiteral("****"), kulu},
                 {QStringLiteral("2939"), QStringLiteral("****"), alv},
                 {QStringLiteral("****"), QStringLiteral("2871"), kulu + alv}});
    }

    QString oletus() const { return gYrityksenHakemisto + QStringLiteral("ostolask.qnp"); }

    // The journal table as the bookkeeping program reads it.
    QStringList vertainen(const QString& polku = {}, const QString& nimi = laskupaivakirjanTaulu) const
    {
        const PeerTable taulu = readAsPeer(polku.isEmpty() ? oletus() : polku, nimi);
        EXPECT_TRUE(taulu.opened) << taulu.error.toStdString();
        return taulu.rows;
    }
};
