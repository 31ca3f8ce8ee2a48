#pragma once
// What the payment-file tests share: a company with its business id, a ledger of open items
// built from a few fields per invoice, and the schema check of a written file.
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <libxml/xmlschemas.h>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <ctime>
#include <functional>
#include <memory>

inline const QString pain001Xsd = QStringLiteral("xsd/oca-bank-payment__pain.001.001.02.xsd");
inline const QString tiukkaPain001Xsd = QStringLiteral("xsd/pupesoft__pain.001.001.02.xsd");

inline void keraaXsdVirhe(void* kohde, xmlErrorPtr virhe)
{
    *static_cast<QString*>(kohde) +=
        QStringLiteral("line %1: %2").arg(virhe->line).arg(QString::fromUtf8(virhe->message));
}

// The schema's complaints about the file, empty when it validates.
inline QString xsdVirheet(const QString& tiedosto, const QString& xsd)
{
    QString virheet;
    xmlSchemaParserCtxtPtr jasennin = xmlSchemaNewParserCtxt(xsd.toUtf8().constData());
    xmlSchemaPtr skeema = xmlSchemaParse(jasennin);
    xmlSchemaFreeParserCtxt(jasennin);
    if (!skeema) return QStringLiteral("schema not read: ") + xsd;
    xmlSchemaValidCtxtPtr tarkistin = xmlSchemaNewValidCtxt(skeema);
    xmlSchemaSetValidStructuredErrors(tarkistin, keraaXsdVirhe, &virheet);
    const int tulos = xmlSchemaValidateFile(tarkistin, tiedosto.toUtf8().constData(), 0);
    xmlSchemaFreeValidCtxt(tarkistin);
    xmlSchemaFree(skeema);
    if (tulos != 0 && virheet.isEmpty()) virheet = QStringLiteral("validation failed: %1").arg(tulos);
    return virheet;
}

// Two workstations writing a payment file each at the same moment, each a program started apart
// (a run of its own, with its own work folder): the first builds its payment table (the work
// database whose name ends in taulu) and waits there while the second builds its own, then both
// write their files from their tables. Each routine gives whether its run ended as it should;
// true when both did.
inline bool kaksiAjoaYhtaAikaa(const QString& taulu, const std::function<bool()>& ensimmainen,
                               const std::function<bool()>& toinen)
{
    StartedWorkstation ensimmainenAsema;
    StartedWorkstation toinenAsema;
    // The program meets the test as often as told once its table is built.
    const auto taulunJalkeen = [&taulu](StartedWorkstation& asema, int kokoontumisia) {
        jet::Transaction::afterCommit() = [&taulu, &asema, kokoontumisia](const QString& polku) mutable {
            if (!polku.endsWith(taulu)) return;
            for (; kokoontumisia > 0; --kokoontumisia) asema.meet();
        };
    };
    ensimmainenAsema.start([&] {
        taulunJalkeen(ensimmainenAsema, 2);
        return ensimmainen();
    });
    toinenAsema.start([&] {
        toinenAsema.meet();
        taulunJalkeen(toinenAsema, 1);
        return toinen();
    });
    ensimmainenAsema.meet();  // the first has built its table and waits
    toinenAsema.meet();  // the second builds its own
    toinenAsema.meet();  // and has built it
    ensimmainenAsema.meet();  // both go on to write their files
    const bool ensimmainenOk = ensimmainenAsema.endedWell();
    return toinenAsema.endedWell() && ensimmainenOk;
}

class SepaYritys : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtLYtunnus = 1234567-8\r\n");
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("testi.kvo");
        LuoTietokanta(gOstoreskontraKanta);
    }

    // An open invoice in state "1" with the given fields over these: marked "x", open 100.00.
    void lisaaLasku(const QVariantMap& kentat)
    {
        QVariantMap rivi{{QStringLiteral("Tila"), QStringLiteral("1")},
                         {QStringLiteral("Summa"), 100.0},
                         {QStringLiteral("Avoinna"), 100.0},
                         {QStringLiteral("Maksuehdotus"), QStringLiteral("x")}};
        rivi.insert(kentat);
        QStringList nimet;
        for (const QString& nimi : rivi.keys()) nimet += u'[' + nimi + u']';
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        kanta.execute(QStringLiteral("INSERT INTO Ostolaskut (%1) VALUES (%2)")
                          .arg(nimet.join(u','), QStringList(rivi.size(), QStringLiteral("?")).join(u',')),
                      rivi.values());
    }

    // The open items as the open-items window holds them.
    std::shared_ptr<jet::Recordset> avoimet()
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        return ostolaskut::avaaAvoimet(kanta);
    }

    // The open items of the sellers whose names begin with the text, as a workstation's window
    // shows them after a search.
    std::shared_ptr<jet::Recordset> myyjienAvoimet(const QString& alku)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        return kanta.openRecordset(QStringLiteral("SELECT * FROM Ostolaskut WHERE [Myyjän nimi] Like ?"),
                                   jet::RecordsetType::Dynaset, {alku + u'*'});
    }

    QString yrityksenTiedosto(const QString& nimi) const { return gYrityksenHakemisto + nimi; }
};

// Makes the local time zone the given one while it lives.
class PaikallinenVyohyke {
public:
    explicit PaikallinenVyohyke(const char* vyohyke) { kayta(vyohyke); }
    ~PaikallinenVyohyke() { kayta(aiempi_); }
    PaikallinenVyohyke(const PaikallinenVyohyke&) = delete;
    PaikallinenVyohyke& operator=(const PaikallinenVyohyke&) = delete;

private:
    static void kayta(const QByteArray& vyohyke)
    {
        if (vyohyke.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", vyohyke);
        }
        tzset();
    }
    QByteArray aiempi_ = qgetenv("TZ");
};
