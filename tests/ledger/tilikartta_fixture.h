#pragma once
// A small chart of accounts standing in for the bookkeeping program's database: the two tables
// this program reads, with two balance columns named as that program names them.
#include "support/testenv.h"

#include "core/globals.h"
#include "ledger/tilikartta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

#include <QVariant>

struct Tili {
    QString numero;
    QString nimi;
    QString alvTunnus;
    QVariant debet = 0.0;
    QVariant kredit = 0.0;
};

inline const QList<Tili> perustili = {
    {QStringLiteral("1000"), QStringLiteral("Kassa"), {}},
    {QStringLiteral("100"), QStringLiteral("Perustamismenot"), {}},
    {QStringLiteral("101"), QStringLiteral("Tutkimusmenot"), {}},
    {QStringLiteral("2939"), QStringLiteral("Alv-velka"), QStringLiteral("MA24")},
    {QStringLiteral("2940"), QStringLiteral("Alv ostoista"), QStringLiteral("OA24")},
    {QStringLiteral("4000"), QStringLiteral("Ostot"), QStringLiteral("AMN24")},
    {QStringLiteral("4010"), QStringLiteral("Ostot EU"), QStringLiteral("AON24")},
    {QStringLiteral("4020"), QStringLiteral("Käännetty verovelvollisuus"), QStringLiteral("RHV24")},
    {QStringLiteral("4030"), QStringLiteral("Ostot 14"), QStringLiteral("AMN14")},
    {QStringLiteral("4040"), QStringLiteral("Ostot 10"), QStringLiteral("AMN10")},
};

// The chart database at the path, holding the accounts and the rates 24 and 14 (no 10).
inline void luoTilikartta(const QString& path, const QList<Tili>& tilit = perustili)
{
    jet::Database kanta = jet::Database::create(path);
    kanta.execute(
        QStringLiteral("CREATE TABLE Tilikartta (Tilinumero TEXT(20), Tilinnimi TEXT(50), ALVtunnus TEXT(10), "
                       "Saldodebet DOUBLE, Saldokredit DOUBLE)"));
    kanta.execute(QStringLiteral("CREATE TABLE ALVkannat (Koodi TEXT(10), prosentti DOUBLE)"));
    for (const Tili& tili : tilit)
        kanta.execute(QStringLiteral("INSERT INTO Tilikartta VALUES (?, ?, ?, ?, ?)"),
                      {tili.numero, tili.nimi, tili.alvTunnus.isEmpty() ? QVariant() : QVariant(tili.alvTunnus),
                       tili.debet, tili.kredit});
    kanta.execute(QStringLiteral("INSERT INTO ALVkannat VALUES ('24', 24)"));
    kanta.execute(QStringLiteral("INSERT INTO ALVkannat VALUES ('14', 14)"));
}

class TilikarttaTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        kartta = rootPath(QStringLiteral("oy13.qnp"));
    }

    // The chart database, named in the company's settings.
    void tilikartta(const QList<Tili>& tilit = perustili)
    {
        luoTilikartta(kartta, tilit);
        asetaKartta(kartta);
    }

    void asetaKartta(const QString& polku)
    {
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"),
                   (QStringLiteral("txtTilikartta = ") + polku + QStringLiteral("\r\n")).toUtf8());
    }

    // The chart's rows: number, VAT code and the two balances.
    QStringList kartanRivit() const
    {
        return databaseRows(kartta,
                            QStringLiteral("SELECT Tilinumero, ALVtunnus, Saldodebet, Saldokredit FROM Tilikartta "
                                           "ORDER BY '' & [Tilinumero]"));
    }

    QString kartta;
};

// The posting grid as the picker sees it: rows of (field, account), the current row, the line
// for a new row, and every call in order.
class Kirjausrivit : public Tiliointikohde {
public:
    bool lisaysrivilla = false;
    int nykyinen = -1;
    QStringList rivit;
    QStringList kutsut;

    bool ollaanLisaysrivilla() override { return lisaysrivilla; }
    void lisaaRivi(const QString& kentta, const QString& tili) override
    {
        rivit << kentta + u'=' + tili;
        nykyinen = int(rivit.size()) - 1;
        kutsut << QStringLiteral("lisaa");
    }
    void tallennaMuokkaus() override { kutsut << QStringLiteral("tallenna"); }
    bool asetaNykyiseen(const QString& kentta, const QString& tili) override
    {
        kutsut << QStringLiteral("aseta");
        if (nykyinen < 0) return false;
        rivit[nykyinen] = kentta + u'=' + tili;
        return true;
    }
    void HoidaNettokirjaus(int sarake) override { kutsut << QStringLiteral("netto %1").arg(sarake); }
};
