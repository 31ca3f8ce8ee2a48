#pragma once
// A company with a ledger, a chart of accounts (payables 2871, cost account 4000 "AMN24" with its
// VAT account 2939 "MA24", and 4050 "AMN255" at 25.5 %), templates and seller cards, and the
// work rows of one program instance shown compactly.
#include "ledger/tilikartta_fixture.h"

#include "core/tietokanta.h"
#include "ledger/tiliointi.h"
#include "register/koastuote.h"

#include <memory>

class TiliointiTesti : public TilikarttaTesti {
protected:
    void SetUp() override
    {
        TilikarttaTesti::SetUp();
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("testi.kvo");
        LuoTietokanta(gOstoreskontraKanta);
        QList<Tili> tilit = perustili;
        tilit << Tili{QStringLiteral("2871"), QStringLiteral("Ostovelat"), {}}
              << Tili{QStringLiteral("4050"), QStringLiteral("Ostot 25,5"), QStringLiteral("AMN255")}
              << Tili{QStringLiteral("2945"), QStringLiteral("Alv 25,5"), QStringLiteral("MA255")};
        luoTilikartta(kartta, tilit);
        jet::Database::open(kartta).execute(QStringLiteral("INSERT INTO ALVkannat VALUES ('255', 25.5)"));
        perus();
        tyo = std::make_unique<Tiliointityo>();
        tiliointi = std::make_unique<Tiliointi>(*tyo);
        tiliointi->myyjanNimi = [this] { return myyja; };
        tiliointi->summanTeksti = [this] { return summa; };
        tiliointi->summassaFokus = [] { return false; };
        tiliointi->tilikartta = true;
    }

    // The company settings: the chart, payables 2871 and further lines.
    void perus(const QStringList& muut = {})
    {
        QStringList rivit{QStringLiteral("txtTilikartta = ") + kartta, QStringLiteral("txtOstovelatTili = 2871")};
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"),
                   ((rivit + muut).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    void nettokirjaus()
    {
        writeBytes(tiliointi::polku(tiliointi::nettoTiedosto), "optBrutto = False\r\noptNetto = True\r\n");
    }

    // A template row: Selite, Debet, Kredit, Summa.
    void pohja(const QString& tunniste, const QString& selite, const QVariant& debet, const QVariant& kredit,
               const QVariant& summa = {})
    {
        jet::Database::open(gOstoreskontraKanta)
            .execute(
                QStringLiteral(
                    "INSERT INTO [Tiliöintipohjat] (Tunniste, Selite, Debet, Kredit, Summa) VALUES (?, ?, ?, ?, ?)"),
                {tunniste, selite, debet, kredit, summa});
    }

    void myyjakortti(const QString& numero, const QString& oletuspohja)
    {
        const QString rekisteri = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
        if (!QFileInfo::exists(rekisteri)) luoKortistotiedosto(rekisteri);
        jet::Database::open(rekisteri).execute(
            QStringLiteral("INSERT INTO [Myyjät] (Numero, Nimi, [Oletustiliöinti]) VALUES (?, ?, ?)"),
            {numero, myyja, oletuspohja});
    }

    // The work rows as "Selite|Debet|Kredit|Summa", Null as empty and the sum with two decimals.
    QStringList rivit() const
    {
        QStringList tulos;
        for (int r = 0; r < tyo->maara(); ++r) {
            const auto teksti = [&](int s) { return tyo->arvo(r, s).toString(); };
            const QVariant summa = tyo->arvo(r, tiliointi::Summa);
            tulos << QStringList{teksti(tiliointi::Selite), teksti(tiliointi::Debet), teksti(tiliointi::Kredit),
                                 summa.isNull() ? QString() : QString::number(summa.toDouble(), 'f', 2)}
                         .join(u'|');
        }
        return tulos;
    }

    // A row typed into the work table.
    void rivi(const QString& selite, const QVariant& debet, const QVariant& kredit, const QVariant& summa = {})
    {
        tyo->lisaa({{}, {}, selite, {}, debet, kredit, summa});
    }

    QString myyja = QStringLiteral("Myyjä Oy");
    QString summa = QStringLiteral("124,00");
    std::unique_ptr<Tiliointityo> tyo;
    std::unique_ptr<Tiliointi> tiliointi;
};
