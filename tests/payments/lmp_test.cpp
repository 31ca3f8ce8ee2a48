#include "payments/lmp.h"

#include "payments/sepa_fixture.h"

#include <gtest/gtest.h>

namespace {

using LmpMaksulista = SepaYritys;

}  // namespace

TEST_F(LmpMaksulista, TheTableTakesADomesticAccountFromAFinnishIban)
{
    gMaksupaivaTapa = QStringLiteral("vertailupäivä");
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")}, {QStringLiteral("Myyjän tili"), QStringLiteral(" ")}});
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("FI5542345670000081")}});
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")}, {QStringLiteral("Myyjän tili"), QStringLiteral("typed")}});
    lisaaLasku({{QStringLiteral("IBAN"), QStringLiteral("DE89370400440532013000")}});
    Lmp(*avoimet(), QStringLiteral("31.5.2024"));
    const QString tiedosto = yrityksenTiedosto(QStringLiteral("lmpapudb.tmp"));
    EXPECT_EQ(databaseRows(tiedosto, QStringLiteral("SELECT Tilinumero, Maksetaan, Maksupäivä FROM Maksulista")),
              (QStringList{QStringLiteral("123456-785|100|31.5.2024"), QStringLiteral("423456-781|100|31.5.2024"),
                           QStringLiteral("typed|100|31.5.2024"), QStringLiteral("|100|31.5.2024")}));
    QStringList kentat;
    for (const jet::FieldDef& kentta : jet::Database::open(tiedosto).fields(QStringLiteral("Maksulista"))) kentat += kentta.name;
    EXPECT_EQ(kentat.join(u','), QStringLiteral("Myyjä,Myyjän nro,Laskunnumero,Laskun pvm,Tavara,Viitenumero,Tilinumero,"
                                                "Kassapäivä,Kassasumma,Summa,Eräpäivä,Avoinna,Maksetaan,Alennus,Ylikorko,"
                                                "Avoimeksi,Maksupäivä,Viestin tyyppi,Viesti"));
}
