/*
 * Checks the validation of Finnish personal codes and business IDs and of BICs, IBANs and country
 * codes, plus the generator of test codes. Tables pin the exact Finnish message for each input,
 * where an empty string means accepted, and later tests compare the checks with published number
 * lists and skip themselves when a list is not installed. The accepted century signs depend on the
 * global gUudetVuosisatamerkit, so a test that turns it on puts it back to false before the next
 * one runs. The kind-based check may rewrite the string it is given, so its callers pass a named
 * local variable.
 */
#include "dormant/zorivuduru2_tunnukset.h"

#include "common/pankkitilit_fixture.h"
#include "core/globals.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>

using namespace dormant;

namespace {

using Tunnukset = TestEnv;

const QString ytunnusOtsikko = QStringLiteral("Y-tunnus %1 ei kelpaa.\n");
const QString hetuOtsikko = QStringLiteral("Henkilötunnus %1 ei kelpaa.\n");

// The check character is the nine digits modulo 31, looked up in 0123456789ABCDEFHJKLMNPRSTUVWXY:
// 131052308 leaves 25, which is T, so the same code ending in U fails. Business IDs weight their
// seven digits by 7, 9, 10, 5, 8, 4 and 2 and take the sum modulo 11: 1572860 gives 220, remainder
// 0, check digit 0. 1000008 gives 23, remainder 1, for which no check digit exists, hence its own
// message.
TEST_F(Tunnukset, PersonalCodesAndBusinessIdsGetTheirDetail)
{
    const QString isot = QStringLiteral("Henkilötunnuksessa käytettävien kirjainten on oltava suuraakkosia.");
    const QString tarkiste = QStringLiteral("Henkilötunnuksen tarkistemerkki ei täsmää.");
    // The sign message has two forms, one for each state of gUudetVuosisatamerkit. The sign B is
    // refused with the short list and accepted with the long one, while Q is in neither.
    const QString vanhatMerkit = QStringLiteral("Henkilötunnuksen välimerkin (syntymävuosisatamerkki) on oltava -, + tai A");
    const QString uudetMerkit = QStringLiteral(
        "Henkilötunnuksen välimerkin (syntymävuosisatamerkki) on oltava -, A, Y, X, W, V, U, B, C, D, E, F tai +");
    // The rows also fix which complaint wins. A lower-case t is reported as a letter case error
    // and not as a wrong check character. 131052-30 has the nine characters of a business ID, yet
    // in strict mode it is answered as a personal code. The ending UUUU passes unless tiukka is
    // set, but a broken birth date in front of it is refused even then.
    const struct {
        const char* tunnus;
        bool tiukka;
        bool uudet;
        QString odotettu;
    } tapaukset[] = {
        {"131052-308T", false, false, {}},
        {"131052-308t", false, false, hetuOtsikko.arg(u"131052-308t") + isot},
        {"131052B308T", false, false, hetuOtsikko.arg(u"131052B308T") + vanhatMerkit},
        {"131052B308T", false, true, {}},
        {"131052Q308T", false, true, hetuOtsikko.arg(u"131052Q308T") + uudetMerkit},
        {"131052-308U", false, false, hetuOtsikko.arg(u"131052-308U") + tarkiste},
        {"131052-UUUU", false, false, {}},
        {"131052-UUUU", true, false, hetuOtsikko.arg(u"131052-UUUU") + tarkiste},
        // A birth date or an individual number with other characters than digits.
        {"131052-3O8T", false, false, hetuOtsikko.arg(u"131052-3O8T") + tarkiste},
        {"13A052-308T", false, false, hetuOtsikko.arg(u"13A052-308T") + tarkiste},
        {"1310 2-308T", false, false, hetuOtsikko.arg(u"1310 2-308T") + tarkiste},
        {"13A052-UUUU", false, false, hetuOtsikko.arg(u"13A052-UUUU") + tarkiste},
        {"131052-30", true, false, hetuOtsikko.arg(u"131052-30") + tarkiste},
        {"131052", false, false,
         hetuOtsikko.arg(u"131052") + QStringLiteral("Henkilötunnuksen on oltava 11 merkin pituinen, muotoa PPKKVVXNNNY")},
        {"1572860-0", false, false, {}},
        {"1572860-1", false, false, ytunnusOtsikko.arg(u"1572860-1") + QStringLiteral("Tarkistemerkki ei täsmää.")},
        {"1000008-5", false, false,
         ytunnusOtsikko.arg(u"1000008-5") + QStringLiteral("Jakojäännös 1. Kyseinen yksilöintinumero ei ole käytössä.")},
        {"1572860/0", false, false,
         ytunnusOtsikko.arg(u"1572860/0") + QStringLiteral("Y-tunnuksen kahdeksannen merkin on oltava väliviiva -")},
        {"15728A0-0", false, false,
         ytunnusOtsikko.arg(u"15728A0-0")
             + QStringLiteral("Y-tunnuksessa on oltava seitsemän numeroa, väliviiva ja yksi numero.")},
    };
    for (const auto& t : tapaukset) {
        // The flag is global state read by the check, not an argument, so it has to be set before
        // each call or a row would inherit the setting of the row above.
        gUudetVuosisatamerkit = t.uudet;
        EXPECT_EQ(fe_HetunTarkistus(QString::fromLatin1(t.tunnus), t.tiukka), t.odotettu)
            << t.tunnus << (t.tiukka ? " strict" : "") << (t.uudet ? " new signs" : "");
    }
    // Back to the old signs, so that the calls below do not depend on which table row came last.
    gUudetVuosisatamerkit = false;
    // Builds the full code from its first ten characters by appending the computed check
    // character.
    EXPECT_EQ(fe_HetuLuoMalliTarkisteineen(QStringLiteral("131052-308")), QStringLiteral("131052-308T"));
    EXPECT_TRUE(fe_OnkoHetu(QStringLiteral("131052-308T")));
    EXPECT_FALSE(fe_OnkoHetu(QStringLiteral(" 131052-308T "))) << "the check takes the code as it stands";
    // The yes or no check is stricter than the default message check above, which lets the UUUU
    // ending through.
    EXPECT_FALSE(fe_OnkoHetu(QStringLiteral("131052-UUUU")));
    EXPECT_FALSE(fe_OnkoHetu(QStringLiteral("131052-3O8T")));
}

// This variant returns the detail without a heading. The rows show its order: length first, then
// the hyphen, then forbidden characters, then the check digit. 1572860 lacks a hyphen too but is
// told about its length, whereas 157286000 has nine characters and so gets as far as the hyphen. A
// null value is treated as a wrong length. The digit named in the last two messages is the
// computed one: 0 for 1572860, and 11 - 1 = 10 for 1000008, which no single digit can match.
TEST_F(Tunnukset, BusinessIdMessagesWithoutHeadLine)
{
    const std::pair<QVariant, QString> tapaukset[] = {
        {QStringLiteral("1572860-0"), {}},
        {QStringLiteral("1572860"),
         QStringLiteral("Y-tunnus ei ole 9 merkin mittainen. Ilmoita Y-tunnus väliviivan kanssa.")},
        {QVariant(), QStringLiteral("Y-tunnus ei ole 9 merkin mittainen. Ilmoita Y-tunnus väliviivan kanssa.")},
        {QStringLiteral("157286000"),
         QStringLiteral("Y-tunnuksesta puuttuu väliviiva erottimena. Ilmoita Y-tunnus väliviivan kanssa.")},
        {QStringLiteral("15A2860-0"), QStringLiteral("Y-tunnuksessa on kiellettu merkki A")},
        {QStringLiteral("1572860-1"), QStringLiteral("Y-tunnuksen tarkistusnumero 0 ei täsmää")},
        {QStringLiteral("1000008-5"), QStringLiteral("Y-tunnuksen tarkistusnumero 10 ei täsmää")},
    };
    for (const auto& [tunnus, odotettu] : tapaukset) EXPECT_EQ(fe_YtunnusVirhe(tunnus), odotettu) << tunnus.toString().toStdString();
}

TEST_F(Tunnukset, KindsChooseTheCheck)
{
    // The laji text selects which checks apply and may name two kinds, as in YTUNNUS HETU. With
    // HETU alone a business ID fails on its length, and the unknown kind MUU yields no message.
    // The row with the sign B expects the old sign list, and this test leaves the global flag as
    // it finds it. Its wording differs slightly from the one fe_HetunTarkistus gives for the same
    // code.
    const struct {
        const char* tunnus;
        const char* laji;
        QString odotettu;
        // The string as it stands after the call, since the argument is passed by reference. For
        // ALITP the accepted 1572860-00001 is cut down to the business ID 1572860-0; the other
        // rows come back unchanged.
        const char* jalkeen;
    } tapaukset[] = {
        {"mitä tahansa", "YTUNNUS_AN2", {}, "mitä tahansa"},
        {"NDEAFIHH", "BIC", {}, "NDEAFIHH"},
        {"NDEAFIHHXXX", "BIC", QStringLiteral("BIC NDEAFIHHXXX ei kelpaa. Sen pitää olla 8 merkin pituinen.\n"),
         "NDEAFIHHXXX"},
        {"FI2112345600000785", "IBAN", {}, "FI2112345600000785"},
        {"FI2112345600000786", "IBAN", QStringLiteral("IBAN FI2112345600000786 ei kelpaa.\n"), "FI2112345600000786"},
        {"1572860-00001", "ALITP", {}, "1572860-0"},
        {"1572860-0", "YTUNNUS HETU", {}, "1572860-0"},
        {"1572860-1", "YTUNNUS", ytunnusOtsikko.arg(u"1572860-1") + QStringLiteral("Tarkistemerkki ei täsmää."),
         "1572860-1"},
        {"131052-308t", "HETU", hetuOtsikko.arg(u"131052-308t")
                                    + QStringLiteral("Henkilötunnuksessa käytettävien kirjainten on oltava suuraakkosia."),
         "131052-308t"},
        {"131052B308T", "HETU",
         hetuOtsikko.arg(u"131052B308T") + QStringLiteral("Henkilötunnuksen syntymävuosisatamerkin on oltava -, + tai A"),
         "131052B308T"},
        {"1572860-0", "HETU",
         QStringLiteral("Y-tunnus, alitilityspisteen tunnus tai henkilötunnus 1572860-0 ei kelpaa.\nTunnuksen pituus on "
                        "väärä."),
         "1572860-0"},
        {"1572860-0", "MUU", {}, "1572860-0"},
    };
    for (const auto& t : tapaukset) {
        // Read as UTF-8 because the first row contains the letter ä, which Latin-1 decoding would
        // split into two characters.
        QString tunnus = QString::fromUtf8(t.tunnus);
        EXPECT_EQ(fe_HetunYnAlitpnTarkistus(tunnus, QString::fromLatin1(t.laji)), t.odotettu) << t.tunnus << " " << t.laji;
        EXPECT_EQ(tunnus, QString::fromUtf8(t.jalkeen)) << t.tunnus;
    }
}

TEST_F(Tunnukset, BirthDatesAndCountryCodes)
{
    // Spaces around the code are dropped and the six date digits returned. With the old signs a
    // code with + comes back whole, a business ID gives an empty string, and text too short to be
    // either is returned as it is.
    const std::pair<const char*, const char*> syntymat[] = {
        {"131052-308T", "131052"}, {" 131052A308T ", "131052"}, {"131052+308T", "131052+308T"},
        {"1572860-0", ""},         {"13105", "13105"},
    };
    for (const auto& [arvo, odotettu] : syntymat)
        EXPECT_EQ(fe_LuonnollisenHenkilonSyntymaAika(QString::fromLatin1(arvo)), QString::fromLatin1(odotettu)) << arvo;
    // With the new signs in force, the same + code is cut to its date like the others.
    gUudetVuosisatamerkit = true;
    EXPECT_EQ(fe_LuonnollisenHenkilonSyntymaAika(QStringLiteral("131052+308T")), QStringLiteral("131052"));
    gUudetVuosisatamerkit = false;

    // Codes are matched case-sensitively and 99 counts as known. With 2 as the second argument the
    // unknown XX draws no complaint.
    EXPECT_EQ(fe_TarkistaMaakoodi(QStringLiteral("FI"), 1), QString());
    EXPECT_EQ(fe_TarkistaMaakoodi(QStringLiteral("99"), 1), QString());
    EXPECT_EQ(fe_TarkistaMaakoodi(QStringLiteral("fi"), 1), QStringLiteral("Tunnistamaton maakoodi fi"));
    EXPECT_EQ(fe_TarkistaMaakoodi(QStringLiteral("XX"), 1), QStringLiteral("Tunnistamaton maakoodi XX"));
    EXPECT_EQ(fe_TarkistaMaakoodi(QStringLiteral("XX"), 2), QString());
    EXPECT_EQ(maakoodiTaulu().size(), 250);
    // The table is not fully alphabetical: Åland comes after Zimbabwe, and the entry 99 takes the
    // last index, 249. Code that searches the table must not assume sorted rows.
    EXPECT_EQ(maakoodiTaulu().value(248), QStringLiteral("AX;Åland Islands"));
    EXPECT_EQ(maakoodiTaulu().value(247), QStringLiteral("ZW;Zimbabwe"));
}

TEST_F(Tunnukset, CountryTableHoldsExactlyTheAssignedCodes)
{
    QFile lista(QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json"));
    if (!lista.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the ISO 3166-1 list of iso-codes is not installed";
    const QString json = QString::fromUtf8(lista.readAll());
    QStringList koodit;
    // Picks the two-letter codes out of the JSON text by pattern; the brackets capture the letters
    // without their quotes.
    static const QRegularExpression alpha2(QStringLiteral("\"alpha_2\":\\s*\"([A-Z]{2})\""));
    for (auto osuma = alpha2.globalMatch(json); osuma.hasNext();) koodit << osuma.next().captured(1);
    QStringList taulun;
    for (const QString& rivi : maakoodiTaulu()) taulun << rivi.left(2);
    // 99 is not an ISO code, so it is taken off the list before the comparison; this also proves
    // that it stands last.
    EXPECT_EQ(taulun.takeLast(), QStringLiteral("99"));
    // Both lists are sorted since their orders differ. Comparing whole lists then catches a
    // missing, an extra and a duplicated code alike.
    koodit.sort();
    taulun.sort();
    EXPECT_EQ(taulun, koodit);
}

TEST_F(Tunnukset, PublishedBusinessIdsPass)
{
    const auto lohkot = vectorBlocks(QStringLiteral("python-stdnum__test_eu_vat.doctest"));
    if (lohkot.empty()) GTEST_SKIP() << "python-stdnum__test_eu_vat.doctest is not in the shared corpus";
    int tarkistettu = 0;
    for (QString numero : lohkot.front().numbers) {
        // Published numbers may contain spaces, dots or hyphens. Without them FI 15728600 becomes
        // FI15728600, and the lines below turn that into 1572860-0.
        numero.remove(QRegularExpression(QStringLiteral("[\\s.-]")));
        if (!numero.startsWith(QLatin1String("FI"))) continue;
        const QString numerot = numero.mid(2);
        const QString ytunnus = numerot.left(7) + u'-' + numerot.mid(7);
        EXPECT_EQ(fe_HetunTarkistus(ytunnus), QString()) << ytunnus.toStdString();
        EXPECT_EQ(fe_YtunnusVirhe(ytunnus), QString()) << ytunnus.toStdString();
        // Moves the check digit up by one, with 9 wrapping to 0. Seven digits have at most one
        // right check digit, so the altered ID has to be refused.
        QString muutettu = ytunnus.left(8) + QString::number((ytunnus.right(1).toInt() + 1) % 10);
        EXPECT_NE(fe_YtunnusVirhe(muutettu), QString()) << muutettu.toStdString();
        ++tarkistettu;
    }
    // Guards against an empty pass: if the prefix filter matched nothing, the loop would succeed
    // without checking a number.
    EXPECT_GT(tarkistettu, 5);
}

TEST_F(Tunnukset, BicKindTakesExactlyTheEightCharacterCodes)
{
    const auto lohkot = vectorBlocks(QStringLiteral("python-stdnum__test_bic.doctest"));
    if (lohkot.empty()) GTEST_SKIP() << "python-stdnum__test_bic.doctest is not in the shared corpus";
    for (const QString& bic : lohkot.front().numbers) {
        QString koodi = bic.trimmed();
        // The verdict has to agree with the length in both directions, so the valid
        // eleven-character BICs of the list must be refused by this kind.
        EXPECT_EQ(fe_HetunYnAlitpnTarkistus(koodi, QStringLiteral("BIC")).isEmpty(), koodi.size() == 8)
            << koodi.toStdString();
    }
}

TEST_F(Tunnukset, IbanKindFollowsThePublishedVerdicts)
{
    const auto lohkot = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    if (lohkot.empty()) GTEST_SKIP() << "python-stdnum__test_iban.doctest is not in the shared corpus";
    // The kind takes an IBAN on its check digits, as the IBAN check does: the published lists of
    // the wrong length or with misplaced letters have right ones.
    for (const auto& lohko : lohkot) {
        // Two sorts of block are used: those listing valid numbers, and those described as having
        // broken checksums, which must be refused. The rest are passed over, because their fault
        // is one this kind does not look for.
        const bool rikki = lohko.description.contains(QStringLiteral("broken checksums"));
        if (!lohko.listsValidNumbers() && !rikki) continue;
        for (const QString& numero : lohko.numbers) {
            QString iban = QString(numero).remove(u' ').remove(u'-').remove(u'.');
            EXPECT_EQ(fe_HetunYnAlitpnTarkistus(iban, QStringLiteral("IBAN")).isEmpty(), !rikki) << numero.toStdString();
        }
    }
}

TEST_F(Tunnukset, TestCodesAreAHundredValidCodesInAFileOpenedForTheUser)
{
    // Points the drive at a folder of the test's own, so the generated file lands there and not on
    // a real drive.
    os::setDriveRoot(rootPath(QStringLiteral("asema")));
    QDir().mkpath(rootPath(QStringLiteral("asema")));
    // Stands in for the system's opener and records what would have been opened, so it has to
    // exist before the call.
    os::RecordingLauncher kaynnistin;
    se_TestiHetut();
    const QString polku = rootPath(QStringLiteral("asema/hetuja.txt"));
    const QStringList rivit = QString::fromLatin1(readBytes(polku)).split(QStringLiteral("\r\n"));
    // Each of the hundred codes ends in a line break, so splitting gives one more piece, the empty
    // one after the last break.
    ASSERT_EQ(rivit.size(), 101);
    EXPECT_TRUE(rivit.last().isEmpty());
    // Days stop at 28, which makes every day and month pair a real date in any year. The hyphen
    // puts all the births in the 1900s.
    static const QRegularExpression muoto(QStringLiteral("^(0[1-9]|1\\d|2[0-8])(0[1-9]|1[0-2])\\d\\d-\\d{3}.$"));
    for (const QString& rivi : rivit.mid(0, 100)) {
        EXPECT_TRUE(muoto.match(rivi).hasMatch()) << rivi.toStdString();
        EXPECT_TRUE(fe_OnkoHetu(rivi)) << rivi.toStdString();
        // Characters 4 and 5 are the year, character 6 the century sign, and 7 to 9 the individual
        // number.
        const int vuosi = rivi.mid(4, 2).toInt();
        EXPECT_TRUE(vuosi >= 18 && vuosi <= 88) << rivi.toStdString();
        EXPECT_NE(rivi.mid(7, 3), QStringLiteral("000"));
    }
    ASSERT_EQ(kaynnistin.opened.size(), 1);
    EXPECT_EQ(kaynnistin.opened[0].toLocalFile(), polku);
    os::setDriveRoot({});
}

}  // namespace
