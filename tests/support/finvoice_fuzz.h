#pragma once
// One input of the e-invoice fuzz target, shared by the fuzz program in bench/ and the test that
// replays the inputs once found to fail. The input is a bank's delivery: the viewer lists it and
// cuts every listed message out, and the import reads it into a fresh ledger of a company of its
// own, adding its sellers. A reported error is fine; a crash, a hang, a list line without its
// message, a cut-out missing, or a ledger holding an invoice without a valid amount or posting
// rows without their invoice is not.
#include "core/globals.h"
#include "core/tietokanta.h"
#include "einvoice/finvoice.h"
#include "einvoice/finvoicekatselu.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/error.h"
#include "register/koastuote.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace finvoicefuzz {

// The data root and the company the inputs run in, with a prompt service that answers every
// question with its default button.
class Ymparisto {
public:
    Ymparisto()
    {
        gJuurenPolku = juuri_.path() + u'/';
        gYrityksenHakemisto = gJuurenPolku + QStringLiteral("yritys/");
        QDir().mkpath(gYrityksenHakemisto);
        QFile perus(gYrityksenHakemisto + QStringLiteral("perus.oma"));
        if (perus.open(QIODevice::WriteOnly)) perus.write("txtNimi = Fuzz Oy\r\ntxtOstovelatTili = 2430\r\n");
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("fuzz.kvo");
    }

    QString polku(const QString& nimi) const { return gJuurenPolku + nimi; }

    // A new ledger and register for the next input, and the prompts' record emptied.
    void tyhjenna()
    {
        jet::removeChosenDatabaseFile(gOstoreskontraKanta);
        LuoTietokanta(gOstoreskontraKanta);
        const QString rekisteri = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
        jet::removeChosenDatabaseFile(rekisteri);
        luoKortistotiedosto(rekisteri);
        QDir(polku(QStringLiteral("erotetut"))).removeRecursively();
        prompts.problems.clear();
        prompts.messages.clear();
    }

    ui::ScriptedPrompts prompts;

private:
    QTemporaryDir juuri_;
};

inline int luku(const QString& sql)
{
    return jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly)
        .openRecordset(sql, jet::RecordsetType::Snapshot)
        ->value(0)
        .toInt();
}

// What is wrong with the list and the cut-out of the delivery; empty when nothing is.
inline QString listanOngelma(const QString& aineisto, const QString& kansio)
{
    QList<int> viestit;
    const QStringList lista = HaeFinvoicetListalle(aineisto, false, &viestit);
    if (viestit.size() != lista.size()) return QStringLiteral("a list line without its message");
    for (qsizetype i = 0; i < viestit.size(); ++i)
        if (viestit[i] < 1 || (i > 0 && viestit[i] < viestit[i - 1]))
            return QStringLiteral("list line %1 stands for message %2").arg(i + 1).arg(viestit[i]);
    const QStringList nimet = ErotaLuettelonLaskut(lista, viestit, aineisto, kansio);
    if (nimet.size() != lista.size()) return QStringLiteral("%1 names for %2 lines").arg(nimet.size()).arg(lista.size());
    for (const QString& nimi : nimet)
        if (!QFileInfo::exists(kansio + nimi)) return QStringLiteral("no cut-out ") + nimi;
    return {};
}

// What is wrong with the ledger after the import; empty when nothing is.
inline QString kirjanpidonOngelma()
{
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    for (auto rs = kanta.openRecordset(QStringLiteral("SELECT Summa FROM Ostolaskut"), jet::RecordsetType::Snapshot);
         !rs->eof(); rs->moveNext()) {
        const QVariant summa = rs->value(0);
        if (summa.isNull() || !std::isfinite(summa.toDouble())) return QStringLiteral("an invoice without a valid amount");
    }
    if (luku(QStringLiteral("SELECT Count(*) FROM Tiliöintirivit WHERE Laskuntunniste Not In "
                            "(SELECT Laskuntunniste FROM Ostolaskut)"))
        > 0)
        return QStringLiteral("posting rows without their invoice");
    return {};
}

// Empty when the input passes, else what went wrong.
inline QString runInput(Ymparisto& y, const QByteArray& input)
{
    y.tyhjenna();
    const QString aineisto = y.polku(QStringLiteral("toimitus.xml"));
    QFile tiedosto(aineisto);
    if (!tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate) || tiedosto.write(input) != input.size())
        return QStringLiteral("the input could not be written");
    tiedosto.close();
    try {
        const QString ongelma = listanOngelma(aineisto, y.polku(QStringLiteral("erotetut/")));
        if (!ongelma.isEmpty()) return ongelma;
    } catch (const vb::Error&) {
        // A file the viewer cannot read or write is told to the user.
    }
    FinvoiceAsetukset asetukset;
    asetukset.lisaaMyyjaAutomaattisesti = true;
    DbTuodutAlusta();
    FinvoicenSisaanlukuTiedostosta(aineisto, asetukset);
    DbTuodutSulje();
    return kirjanpidonOngelma();
}

}  // namespace finvoicefuzz
