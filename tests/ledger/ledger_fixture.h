#pragma once
// An open company with a fresh ledger, and invoices put into it field by field.
#include "support/testenv.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVariant>

using Kentat = QList<QPair<QString, QVariant>>;

class KirjanpitoTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("testi.kvo");
        LuoTietokanta(gOstoreskontraKanta);
    }

    // An invoice row; Reskontratunniste and Laskuntunniste count up unless given.
    void lasku(const Kentat& kentat)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        const auto rs = kanta.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Table);
        ++rivit;
        rs->addNew();
        rs->setValue(QStringLiteral("Reskontratunniste"), QString::number(rivit));
        rs->setValue(QStringLiteral("Laskuntunniste"), QString::number(rivit));
        for (const auto& [kentta, arvo] : kentat) rs->setValue(kentta, arvo);
        rs->update();
    }

    // An open invoice of the seller for the amount, due on the date.
    void avoin(const QString& myyja, double summa, const QDate& erapaiva, const Kentat& muut = {})
    {
        Kentat kentat{{QStringLiteral("Tila"), QStringLiteral("1")},
                      {QStringLiteral("Myyjän nimi"), myyja},
                      {QStringLiteral("Summa"), summa},
                      {QStringLiteral("Avoinna"), summa},
                      {QStringLiteral("Eräpäivä"), QDateTime(erapaiva, QTime())}};
        lasku(kentat + muut);
    }

    // The payment lists' four invoices, shown in the open items: "x" with its cash discount and the
    // fields given, one not marked, a typed part payment, and an open 0.40 with a discount of a cent.
    void maksulistanLaskut(const Kentat& ensimmaisenKentat)
    {
        const QDateTime kassa(QDate(2024, 2, 10), QTime());
        avoin(QStringLiteral("Äyräpää Oy"), 100, QDate(2024, 2, 20),
              Kentat{{QStringLiteral("Maksuehdotus"), QStringLiteral("x")},
                     {QStringLiteral("Kassasumma"), 98.0},
                     {QStringLiteral("Kassapäivä"), kassa}}
                  + ensimmaisenKentat);
        avoin(QStringLiteral("Ei merkitty"), 50, QDate(2024, 2, 21));
        avoin(QStringLiteral("Öljy Ab"), 100, QDate(2024, 2, 22),
              {{QStringLiteral("Maksuehdotus"), QStringLiteral("40")}});
        avoin(QStringLiteral("Pikku"), 0.40, QDate(2024, 2, 23),
              {{QStringLiteral("Maksuehdotus"), QStringLiteral("x")},
               {QStringLiteral("Kassasumma"), 0.39},
               {QStringLiteral("Kassapäivä"), kassa}});
        NaytaAvoimetLaskut();
    }

    // One field of the open items' rows in their order.
    static QStringList sarake(jet::Recordset& rs, const QString& kentta)
    {
        QStringList arvot;
        const int i = rs.fieldIndex(kentta);
        for (int rivi = 0; rivi < rs.recordCount(); ++rivi) arvot << rs.valueAt(rivi, i).toString();
        return arvot;
    }

    // The fields of the ledger's rows in the order they were put in, "|" between fields.
    static QStringList ledger(const char* kentat)
    {
        return databaseRows(
            gOstoreskontraKanta,
            QStringLiteral("SELECT %1 FROM Ostolaskut ORDER BY Val(Reskontratunniste)").arg(QString::fromUtf8(kentat)));
    }

    // A table of the ledger's first n fields, as older versions of the program left it.
    void vanhaKirjanpito(int kenttia, const QString& polku)
    {
        jet::Database kanta = jet::Database::create(polku);
        kanta.createTable(QStringLiteral("Ostolaskut"), ostolaskut::kentat().mid(0, kenttia));
    }

    int rivit = 0;
};
