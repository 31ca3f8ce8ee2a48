#include "payments/pankki.h"

#include "common/pankkitilit.h"
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using Pankki = TestEnv;

const QString puuttuu = QStringLiteral("Tilinumero puuttuu\n");
const QString yhdysmerkki = QStringLiteral("Yhdysmerkin tulee olla seitsemäntenä merkkinä\n");
const QString pituus = QStringLiteral("Tilinumero voi olla enintään 15 merkin pituinen\n");
const QString tarkiste = QStringLiteral("Tarkiste virheellinen");

QString alkuMerkki(int n)
{
    return QStringLiteral("Tilinumero ei voi alkaa merkillä %1\n").arg(n);
}

// The Finnish IBANs of the public IBAN test vectors, blanks removed.
QStringList suomalaisetIbanit()
{
    QFile tiedosto(corpusPath(QStringLiteral("vectors/python-stdnum__test_iban.doctest")));
    QStringList ibanit;
    if (!tiedosto.open(QIODevice::ReadOnly)) return ibanit;
    static const QRegularExpression rivi(QStringLiteral(R"(^\.\.\. (FI[0-9 ]+)\s*$)"));
    while (!tiedosto.atEnd()) {
        const auto osuma = rivi.match(QString::fromUtf8(tiedosto.readLine()));
        if (osuma.hasMatch()) ibanit += osuma.captured(1).remove(u' ');
    }
    ibanit.removeDuplicates();
    return ibanit;
}

}  // namespace

TEST_F(Pankki, TheErrorsOfAnAccountComeInTheirOrderWithTheCheckDigitLast)
{
    const struct {
        const char* tili;
        QString virheet;
    } tapaukset[] = {
        {"123456-785", {}},
        {"123456-784", tarkiste},
        {"", puuttuu + alkuMerkki(0) + yhdysmerkki},
        {"723456-782", alkuMerkki(7)},
        {"923456-785", alkuMerkki(9) + tarkiste},
        {"x23456-785", alkuMerkki(0) + tarkiste},
        {"1234567-85", yhdysmerkki + tarkiste},
        {"123456785", yhdysmerkki + tarkiste},
        {"123456-7850000000", pituus},
        {"423456-781", {}},
        {"523456-71234561", {}},
        // The 888888 series weighs its 7th to 13th digits 7-1-3; the Luhn digit of the same
        // account would be 9.
        {"888888-12345672", {}},
        {"888888-12345679", tarkiste},
        {"123456 - 785", yhdysmerkki},
    };
    for (const auto& t : tapaukset) EXPECT_EQ(TilinumeroOK(QString::fromUtf8(t.tili)), t.virheet) << t.tili;
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Pankki, TheMachineFormPutsTheZerosAfterTheBranchPart)
{
    const struct {
        const char* tili;
        const char* kone;
    } tapaukset[] = {
        {"123456-785", "12345600000785"},
        {"423456-781", "42345670000081"},
        {"523456-71234567", "52345671234567"},
        {"123456- 785", "12345600000785"},
        {"12345-78", ""},
        {"123456-7850000000", ""},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(KonekielinenTili(QString::fromUtf8(t.tili)), QString::fromUtf8(t.kone)) << t.tili;
    EXPECT_EQ(KonekielisenTilinTarkiste(QStringLiteral("12345600000785")), QStringLiteral("5"));
    EXPECT_EQ(KonekielisenTilinTarkiste(QString()), QString());
}

TEST_F(Pankki, TheFinnishIbansOfTheTestVectorsCarryTheMachineFormsOfTheirAccounts)
{
    const QStringList ibanit = suomalaisetIbanit();
    if (ibanit.isEmpty()) GTEST_SKIP() << "the IBAN test vectors are not in the shared corpus";
    QStringList tilit;
    for (const QString& iban : ibanit) {
        const QString bban = iban.mid(4);
        const QString tili = fe_selvatili(bban);
        tilit += tili;
        EXPECT_EQ(KonekielinenTili(tili), bban) << iban.toStdString();
        EXPECT_EQ(KonekielisenTilinTarkiste(bban), bban.right(1)) << iban.toStdString();
        EXPECT_EQ(TilinumeroOK(tili), QString()) << iban.toStdString();
    }
    tilit.removeDuplicates();
    EXPECT_EQ(tilit, (QStringList{QStringLiteral("123456-785"), QStringLiteral("423456-781")}));
}

TEST_F(Pankki, PituiseksiCutsOrPadsToTheLength)
{
    EXPECT_EQ(Pituiseksi(QStringLiteral("Oy Ab"), 5), QStringLiteral("Oy Ab"));
    EXPECT_EQ(Pituiseksi(QStringLiteral("Oy Ab"), 8), QStringLiteral("Oy Ab   "));
    EXPECT_EQ(Pituiseksi(QStringLiteral("Oy Ab"), 2), QStringLiteral("Oy"));
}

TEST_F(Pankki, TarkistaTiliShowsTheFormatErrorsOrTheCheckDigitInABox)
{
    TarkistaTili(QStringLiteral("123456-785"));
    TarkistaTili(QStringLiteral("123456-784"));
    TarkistaTili(QStringLiteral("1234567-85"));
    EXPECT_EQ(prompts.messageTexts(), (QStringList{tarkiste, yhdysmerkki}));
}
