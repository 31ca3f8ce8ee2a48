#pragma once
// What the payment-file tests share: a company with its business id, a ledger of open items
// built from a few fields per invoice, and the schema check of a written file.
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "support/testenv.h"

#include <libxml/xmlschemas.h>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <ctime>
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
