#pragma once
// A company whose folder name holds an apostrophe, with a ledger of May 2023: an invoice paid in
// two parts (its history row and its current row), open invoices with the voucher numbers 9 and
// none, a payment without a payment voucher on the date of the second part, and an invoice of
// June. The reports' three outputs are read back as lines of text.
#include "common/ruudulle.h"
#include "ledger/ledger_fixture.h"
#include "platform/jet/recordset.h"
#include "platform/vb/datetime.h"

#include <QDateTime>

class RaporttiTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        gYrityksenHakemisto = openCompany(QStringLiteral("Oy O'Brien"));
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("o'brien.kvo");
        LuoTietokanta(gOstoreskontraKanta);
    }

    static QDateTime pv(int d, int m, int y = 2023) { return QDateTime(QDate(y, m, d), QTime()); }

    // A ledger row of the seller's invoice.
    void rivi(const QString& tila, const QString& tosite, const QDateTime& pvm, double summa, const Kentat& muut = {})
    {
        Kentat kentat{{QStringLiteral("Tila"), tila},
                      {QStringLiteral("Laskun pvm"), pvm},
                      {QStringLiteral("Summa"), summa},
                      {QStringLiteral("Laskunnumero"), QStringLiteral("L") + tosite},
                      {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä ") + tosite},
                      {QStringLiteral("Eräpäivä"), pvm.addDays(14)}};
        if (!tosite.isEmpty()) kentat << qMakePair(QStringLiteral("Tositenumero"), QVariant(tosite));
        lasku(kentat + muut);
    }

    static Kentat maksu(const QDateTime& pvm, double suoritus, const QVariant& tosite, const QString& era)
    {
        return {{QStringLiteral("Suorituspäivä"), pvm},
                {QStringLiteral("Suoritus"), suoritus},
                {QStringLiteral("Suorituksen tositenumero"), tosite},
                {QStringLiteral("Maksueränumero"), era},
                {QStringLiteral("Maksutili"), QStringLiteral("FI01")}};
    }

    // The May ledger.
    void toukokuu()
    {
        // Paid in two parts: the history row keeps the first part, the current row the second.
        rivi(QStringLiteral("4"), QStringLiteral("10"), pv(3, 5), 100,
             maksu(pv(10, 5), 40, QStringLiteral("7"), QStringLiteral("1")) + Kentat{{QStringLiteral("Laskuntunniste"), QStringLiteral("A")}});
        rivi(QStringLiteral("3"), QStringLiteral("10"), pv(3, 5), 100,
             maksu(pv(20, 5), 60, QStringLiteral("8"), QStringLiteral("2")) + Kentat{{QStringLiteral("Laskuntunniste"), QStringLiteral("A")}});
        rivi(QStringLiteral("1"), QStringLiteral("9"), pv(5, 5), 50);
        rivi(QStringLiteral("1"), QString(), pv(6, 5), 20);
        rivi(QStringLiteral("3"), QStringLiteral("11"), pv(7, 5), 30, maksu(pv(20, 5), 30, QVariant(), QStringLiteral("2")));
        rivi(QStringLiteral("1"), QStringLiteral("12"), pv(1, 6), 70);
    }

    static void jakso(const QDate& alku, const QDate& loppu, const QString& otsikko = QStringLiteral("Otsikko"))
    {
        gJaksonAlku = alku;
        gJaksonLoppu = loppu;
        gOtsikko = otsikko;
    }

    // One field of every row the screen window shows.
    static QStringList ruudulla(const QString& kentta)
    {
        QStringList arvot;
        const std::optional<RuudunRaportti> raportti = fe_RuudullaOlevaRaportti();
        if (!raportti) return arvot;
        jet::Recordset& rs = *raportti->rivit;
        const int i = rs.fieldIndex(kentta);
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant arvo = rs.valueAt(r, i);
            arvot << (arvo.typeId() == QMetaType::QDateTime ? vb::dateText(arvo.toDateTime()) : arvo.toString());
        }
        return arvot;
    }

    static QString ruudunOtsikko()
    {
        const std::optional<RuudunRaportti> raportti = fe_RuudullaOlevaRaportti();
        return raportti ? raportti->otsikko : QString();
    }
};
