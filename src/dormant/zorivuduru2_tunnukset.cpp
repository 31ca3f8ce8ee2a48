/*
 * Checks Finnish business and personal identity codes, IBANs, BICs and country codes, and makes
 * personal codes for testing. A check returns its message as text, and an empty text means
 * accepted. For the two Finnish codes one function finds the first thing wrong and another wraps
 * it into the full message; the public functions choose the check by the length or the kind asked
 * for. Checking and making a personal code share the same check character calculation, and the
 * global gUudetVuosisatamerkit decides which century signs are accepted.
 */
#include "dormant/zorivuduru2_tunnukset.h"

#include "common/iban.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr const char* moduuli = "ZoriVudUru2";
// One weight for each of the first seven digits, in order; the hyphen and the check digit have
// none.
constexpr int ytunnuksenPaino[] = {7, 9, 10, 5, 8, 4, 2};
// The place of a character is the remainder it stands for, 0 to 30, so the order and the 31
// characters must not change. The letters G, I, O, Q and Z are not in use.
const QString tarkistemerkit = QStringLiteral("0123456789ABCDEFHJKLMNPRSTUVWXY");

QString viesti(const QString& otsikko, const QString& tunnus, const QString& tarkenne)
{
    return otsikko + u' ' + tunnus + QStringLiteral(" ei kelpaa.\n") + tarkenne;
}

// A place past the end answers false, so callers can test a short text without looking at its
// length first. Only the digits 0 to 9 count, not those of other scripts.
bool numero(const QString& teksti, qsizetype paikka)
{
    return paikka < teksti.size() && teksti[paikka] >= u'0' && teksti[paikka] <= u'9';
}

// Whether the characters from `alku` on, `maara` of them, are all there and digits.
bool numeroita(const QString& teksti, qsizetype alku, qsizetype maara)
{
    for (qsizetype paikka = alku; paikka < alku + maara; ++paikka)
        if (!numero(teksti, paikka)) return false;
    return true;
}

// The weighted sum of the first seven digits modulo 11.
int ytunnuksenJaannos(const QString& tunnus)
{
    // The caller must have made sure that the first seven characters exist and are digits. For
    // 1234567 the sum is 7+18+30+20+40+24+14 = 153 and the remainder is 10.
    int summa = 0;
    for (int i = 0; i < 7; ++i) summa += tunnus[i].digitValue() * ytunnuksenPaino[i];
    return summa % 11;
}

QString ytunnuksenTarkenne(const QString& tunnus)
{
    // This test must come first: a digit at place 8 proves that the text has at least nine
    // characters, so that place 7 can be read below. The hyphen is left out here because it has a
    // message of its own.
    if (!numeroita(tunnus, 0, 7) || !numero(tunnus, 8))
        return QStringLiteral("Y-tunnuksessa on oltava seitsemän numeroa, väliviiva ja yksi numero.");
    if (tunnus[7] != u'-') return QStringLiteral("Y-tunnuksen kahdeksannen merkin on oltava väliviiva -");
    const int jaannos = ytunnuksenJaannos(tunnus);
    // Remainder 1 would need the check digit 11 - 1 = 10, which does not fit in one character.
    if (jaannos == 1) return QStringLiteral("Jakojäännös 1. Kyseinen yksilöintinumero ei ole käytössä.");
    // Remainder 0 has the check digit 0, any other its difference from 11. Remainder 10 gives 1,
    // so 1234567-1 is accepted.
    if ((jaannos == 0 ? 0 : 11 - jaannos) != tunnus[8].digitValue()) return QStringLiteral("Tarkistemerkki ei täsmää.");
    return {};
}

QString ytunnuksenVirhe(const QString& tunnus)
{
    const QString tarkenne = ytunnuksenTarkenne(tunnus);
    return tarkenne.isEmpty() ? QString() : viesti(QStringLiteral("Y-tunnus"), tunnus, tarkenne);
}

// The signs in vanhat are accepted in either case, those in lisatyt only when uudet is true. The
// null character that stands for a missing sign is in neither.
bool vuosisatamerkki(QChar merkki, bool uudet)
{
    static const QString vanhat = QStringLiteral("-+A");
    static const QString lisatyt = QStringLiteral("YXWVUBCDEF");
    return vanhat.contains(merkki) || (uudet && lisatyt.contains(merkki));
}

// The check character of the birth date (characters 1-6) and the individual number (8-10);
// a code whose digits are none is the run-time's type mismatch.
QChar tarkistemerkki(const QString& tunnus)
{
    bool luku = false;
    // The century sign at place 6 is left out and the nine digits are read as one number.
    // 010190-900 gives 10190900, whose remainder modulo 31 is 22, and the check character is P.
    const qint64 arvo = (tunnus.left(6) + tunnus.mid(7, 3)).toLongLong(&luku);
    // The length is tested as well, because a shorter text could still read as a number. Ten
    // characters are enough, since the check character itself is not needed for the calculation.
    if (!luku || tunnus.size() < 10) vb::raise(13);
    return tarkistemerkit[arvo % 31];
}

// Selects between two wordings of the century sign message; the check itself is the same for both.
enum class Sanamuoto { Tarkistus, Tunnukset };

// The default values are the way fe_HetunTarkistus() checks an 11-character code when tiukka is
// false.
struct Hetutarkistus {
    bool isot = true;  // the capitals are checked
    bool tiukka = false;  // no "UUUU" ending
    Sanamuoto sanamuoto = Sanamuoto::Tarkistus;
};

// The signs listed follow the same global setting as the check in hetunTarkenne(), so the message
// names those that are accepted at the moment.
QString vuosisatamerkinTarkenne(Sanamuoto sanamuoto)
{
    const QString alku = sanamuoto == Sanamuoto::Tarkistus
        ? QStringLiteral("Henkilötunnuksen välimerkin (syntymävuosisatamerkki) on oltava ")
        : QStringLiteral("Henkilötunnuksen syntymävuosisatamerkin on oltava ");
    return alku
        + (gUudetVuosisatamerkit ? QStringLiteral("-, A, Y, X, W, V, U, B, C, D, E, F tai +")
                                 : QStringLiteral("-, + tai A"));
}

QString hetunTarkenne(const QString& tunnus, const Hetutarkistus& tapa)
{
    // The first thing wrong decides the message: capitals, then the century sign, then the digits
    // and the check character. Without the capitals test a small letter still fails later, as it
    // matches neither a century sign nor a check character.
    if (tapa.isot && tunnus != tunnus.toUpper())
        return QStringLiteral("Henkilötunnuksessa käytettävien kirjainten on oltava suuraakkosia.");
    // A code of six characters or fewer has no sign, and the null character given in its place is
    // refused.
    if (!vuosisatamerkki(tunnus.size() > 6 ? tunnus[6] : QChar(), gUudetVuosisatamerkit))
        return vuosisatamerkinTarkenne(tapa.sanamuoto);
    // A birth date or an individual number that is not all digits has no check character to match.
    const bool tuntematon = tunnus.endsWith(QLatin1String("UUUU"));
    // With the ending UUUU there is no individual number or check character, so only the six
    // digits of the birth date are required.
    const bool numeroina = numeroita(tunnus, 0, 6) && (tuntematon || numeroita(tunnus, 7, 3));
    // The digits are tested first, so tarkistemerkki() is reached only with a code it can
    // calculate and does not raise its type mismatch here.
    if (!numeroina || (tuntematon && tapa.tiukka) || (!tuntematon && tunnus.right(1) != QString(tarkistemerkki(tunnus))))
        return QStringLiteral("Henkilötunnuksen tarkistemerkki ei täsmää.");
    return {};
}

QString hetunVirhe(const QString& tunnus, const Hetutarkistus& tapa)
{
    const QString tarkenne = hetunTarkenne(tunnus, tapa);
    return tarkenne.isEmpty() ? QString() : viesti(QStringLiteral("Henkilötunnus"), tunnus, tarkenne);
}

// The kind is searched for words, so one text can allow several kinds of identifier at once. The
// parameter tunnus is the caller's own string and may be shortened here.
QString tunnuksenVirhe(QString& tunnus, const QString& laji)
{
    const auto sisaltaa = [&](const char* sana) { return laji.contains(QLatin1String(sana)); };
    // Must stay before the searches below, because this kind also contains the word YTUNNUS and
    // would otherwise be checked.
    if (laji == u"YTUNNUS_AN2") return {};
    if (sisaltaa("IBAN") && !fe_TarkistaIBAN(tunnus)) return QStringLiteral("IBAN ") + tunnus + QStringLiteral(" ei kelpaa.\n");
    if (sisaltaa("BIC") && tunnus.size() != 8)
        return QStringLiteral("BIC ") + tunnus + QStringLiteral(" ei kelpaa. Sen pitää olla 8 merkin pituinen.\n");
    // A kind that names only IBAN or BIC, or none of the known words, is accepted here once the
    // tests above have passed.
    if (!sisaltaa("YTUNNUS") && !sisaltaa("ALITP") && !sisaltaa("HETU")) return {};
    const qsizetype pituus = tunnus.size();
    if ((pituus == 9 && sisaltaa("YTUNNUS")) || (pituus == 13 && sisaltaa("ALITP"))) {
        // A 13-character identifier is cut to the business code at its start, and the last four
        // characters are not checked. The caller is left with the nine characters even when the
        // check then fails.
        tunnus = tunnus.left(9);
        return ytunnuksenVirhe(tunnus);
    }
    if (pituus == 11 && sisaltaa("HETU")) return hetunVirhe(tunnus, {true, false, Sanamuoto::Tunnukset});
    // Reached when the length suits none of the kinds that were allowed, for example 11 characters
    // when only YTUNNUS was asked for.
    return QStringLiteral("Y-tunnus, alitilityspisteen tunnus tai henkilötunnus ") + tunnus
        + QStringLiteral(" ei kelpaa.\nTunnuksen pituus on väärä.");
}

// Fills with zeros from the left and does not cut: 7 becomes "07", and with width 3 "007".
QString kaksinumeroisena(int luku, int leveys = 2)
{
    return QStringLiteral("%1").arg(luku, leveys, 10, QLatin1Char('0'));
}

QString malliHetu()
{
    // The upper limits are not included: days go from 1 to 28, which exist in every month, years
    // from 1918 to 1988 and individual numbers from 1 to 239. The hyphen is the sign of the 1900s.
    // The parts make the ten characters that the check character calculation needs.
    QRandomGenerator& arpa = *QRandomGenerator::global();
    return dormant::fe_HetuLuoMalliTarkisteineen(kaksinumeroisena(arpa.bounded(1, 29)) + kaksinumeroisena(arpa.bounded(1, 13))
                                        + kaksinumeroisena(arpa.bounded(1918, 1989) % 100) + u'-'
                                        + kaksinumeroisena(arpa.bounded(1, 240), 3));
}

}  // namespace

namespace dormant {

// The caller's tunnus may come back shortened to nine characters, as tunnuksenVirhe() does for a
// 13-character one.
QString fe_HetunYnAlitpnTarkistus(QString& tunnus, const QString& laji)
{
    return trapped(3002, moduuli, "fe_HetunYnAlitpnTarkistus", QString(), [&] { return tunnuksenVirhe(tunnus, laji); });
}

QString fe_HetunTarkistus(const QString& tunnus, bool tiukka)
{
    return trapped(3002, moduuli, "fe_HetunTarkistus", QString(), [&] {
        // The strict way goes straight to the personal code check, so a business code is not
        // accepted. It also refuses the ending UUUU and leaves out the separate message about
        // capitals.
        if (tiukka) return hetunVirhe(tunnus, {false, true, Sanamuoto::Tarkistus});
        // Without tiukka a text of nine characters is taken for a business code and checked as
        // one.
        if (tunnus.size() == 9) return ytunnuksenVirhe(tunnus);
        if (tunnus.size() == 11) return hetunVirhe(tunnus, {});
        return viesti(QStringLiteral("Henkilötunnus"), tunnus,
                      QStringLiteral("Henkilötunnuksen on oltava 11 merkin pituinen, muotoa PPKKVVXNNNY"));
    });
}

QString fe_YtunnusVirhe(const QVariant& ytunnus)
{
    // A null value becomes an empty text and gets the message about the length. Once the length is
    // known to be nine, the places below can be read freely.
    const QString tunnus = ytunnus.toString();
    if (tunnus.size() != 9)
        return QStringLiteral("Y-tunnus ei ole 9 merkin mittainen. Ilmoita Y-tunnus väliviivan kanssa.");
    if (tunnus[7] != u'-')
        return QStringLiteral("Y-tunnuksesta puuttuu väliviiva erottimena. Ilmoita Y-tunnus väliviivan kanssa.");
    for (qsizetype paikka = 0; paikka < 7; ++paikka)
        if (!numero(tunnus, paikka)) return QStringLiteral("Y-tunnuksessa on kiellettu merkki ") + tunnus[paikka];
    const int jaannos = ytunnuksenJaannos(tunnus);
    // Remainder 1 gives "10" here, which cannot equal a single character, so such a code is
    // refused without a test of its own.
    const QString tarkiste = QString::number(jaannos == 0 ? 0 : 11 - jaannos);
    if (tarkiste != tunnus.mid(8, 1))
        return QStringLiteral("Y-tunnuksen tarkistusnumero ") + tarkiste + QStringLiteral(" ei täsmää");
    return {};
}

bool fe_OnkoHetu(const QString& tunnus)
{
    const QString ilmanTyhjia = tunnus.trimmed();
    // The length keeps out nine-character business codes and the second test codes that end in
    // UUUU, both of which fe_HetunTarkistus() can accept.
    return ilmanTyhjia.size() == 11 && !ilmanTyhjia.endsWith(QLatin1String("UUUU"))
        && fe_HetunTarkistus(tunnus).isEmpty();
}

// The beginning must hold six digits, the century sign and three digits; with anything shorter or
// not numeric tarkistemerkki() raises an error inside trapped(). 010190-900 comes back as
// 010190-900P.
QString fe_HetuLuoMalliTarkisteineen(const QString& alku)
{
    return trapped(9305, moduuli, "fe_HetuLuoMalliTarkisteineen", QString(),
                   [&] { return alku + tarkistemerkki(alku); });
}

QString fe_LuonnollisenHenkilonSyntymaAika(const QVariant& arvo)
{
    return trapped(9302, moduuli, "fe_LuonnollisenHenkilonSyntymaAika", QString(), [&] {
        const QString teksti = arvo.toString().trimmed();
        // A hyphen as the last character but one is the form of a business code, such as
        // 1234567-1, which has no birth date.
        if (teksti.size() > 2 && teksti[teksti.size() - 2] == u'-') return QString();
        // Too short to have a century sign, so the text is returned as it is, without blanks at
        // its ends.
        if (teksti.size() < 7) return teksti;
        const QChar merkki = teksti[6];
        const bool hyvaksytty = gUudetVuosisatamerkit ? vuosisatamerkki(merkki, true) : (merkki == u'A' || merkki == u'-');
        // 010190-900P gives 010190. A text without an accepted sign at place 6 is returned whole
        // and not as an empty text.
        return hyvaksytty ? teksti.left(6) : teksti;
    });
}

void se_TestiHetut()
{
    QStringList rivit;
    // The codes are drawn independently, so the same one may appear twice in the file.
    for (int i = 0; i < 100; ++i) rivit << malliHetu();
    const QString polku = QDir(os::driveRoot()).filePath(QStringLiteral("hetuja.txt"));
    os::writeWholeFile(polku, os::encode(rivit.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                         os::CodePage::Windows1252));
    fe_AvaaAsiakirja(polku);
}

// Each row is a two-character code, a semicolon and a name, and fe_TarkistaMaakoodi() depends on
// the code being the first two characters. The last row makes 99 an accepted code as well.
const QStringList& maakoodiTaulu()
{
    static constexpr const char16_t* rivit[] = {
    u"AF;Afghanistan", u"AL;Albania", u"DZ;Algeria", u"AS;American Samoa", u"AD;Andorra", u"AO;Angola",
    u"AI;Anguilla", u"AQ;Antarctica", u"AG;Antigua and Barbuda", u"AR;Argentina", u"AM;Armenia", u"AW;Aruba",
    u"AU;Australia", u"AT;Austria", u"AZ;Azerbaijan", u"BS;Bahamas", u"BH;Bahrain", u"BD;Bangladesh", u"BB;Barbados",
    u"BY;Belarus", u"BE;Belgium", u"BZ;Belize", u"BJ;Benin", u"BM;Bermuda", u"BT;Bhutan",
    u"BO;Bolivia, Plurinational State of", u"BQ;Bonaire, Sint Eustatius and Saba", u"BA;Bosnia and Herzegovina",
    u"BW;Botswana", u"BV;Bouvet Island", u"BR;Brazil", u"IO;British Indian Ocean Territory", u"BN;Brunei Darussalam",
    u"BG;Bulgaria", u"BF;Burkina Faso", u"BI;Burundi", u"CV;Cabo Verde", u"KH;Cambodia", u"CM;Cameroon", u"CA;Canada",
    u"KY;Cayman Islands", u"CF;Central African Republic", u"TD;Chad", u"CL;Chile", u"CN;China",
    u"CX;Christmas Island", u"CC;Cocos (Keeling) Islands", u"CO;Colombia", u"KM;Comoros", u"CG;Congo",
    u"CD;Congo, The Democratic Republic of the", u"CK;Cook Islands", u"CR;Costa Rica", u"CI;Côte d'Ivoire",
    u"HR;Croatia", u"CU;Cuba", u"CW;Curaçao", u"CY;Cyprus", u"CZ;Czechia", u"DK;Denmark", u"DJ;Djibouti",
    u"DM;Dominica", u"DO;Dominican Republic", u"EC;Ecuador", u"EG;Egypt", u"SV;El Salvador", u"GQ;Equatorial Guinea",
    u"ER;Eritrea", u"EE;Estonia", u"SZ;Eswatini", u"ET;Ethiopia", u"FK;Falkland Islands (Malvinas)",
    u"FO;Faroe Islands", u"FJ;Fiji", u"FI;Finland", u"FR;France", u"GF;French Guiana", u"PF;French Polynesia",
    u"TF;French Southern Territories", u"GA;Gabon", u"GM;Gambia", u"GE;Georgia", u"DE;Germany", u"GH;Ghana",
    u"GI;Gibraltar", u"GR;Greece", u"GL;Greenland", u"GD;Grenada", u"GP;Guadeloupe", u"GU;Guam", u"GT;Guatemala",
    u"GG;Guernsey", u"GN;Guinea", u"GW;Guinea-Bissau", u"GY;Guyana", u"HT;Haiti",
    u"HM;Heard Island and McDonald Islands", u"VA;Holy See (Vatican City State)", u"HN;Honduras", u"HK;Hong Kong",
    u"HU;Hungary", u"IS;Iceland", u"IN;India", u"ID;Indonesia", u"IR;Iran, Islamic Republic of", u"IQ;Iraq",
    u"IE;Ireland", u"IM;Isle of Man", u"IL;Israel", u"IT;Italy", u"JM;Jamaica", u"JP;Japan", u"JE;Jersey",
    u"JO;Jordan", u"KZ;Kazakhstan", u"KE;Kenya", u"KI;Kiribati", u"KP;Korea, Democratic People's Republic of",
    u"KR;Korea, Republic of", u"KW;Kuwait", u"KG;Kyrgyzstan", u"LA;Lao People's Democratic Republic", u"LV;Latvia",
    u"LB;Lebanon", u"LS;Lesotho", u"LR;Liberia", u"LY;Libya", u"LI;Liechtenstein", u"LT;Lithuania", u"LU;Luxembourg",
    u"MO;Macao", u"MG;Madagascar", u"MW;Malawi", u"MY;Malaysia", u"MV;Maldives", u"ML;Mali", u"MT;Malta",
    u"MH;Marshall Islands", u"MQ;Martinique", u"MR;Mauritania", u"MU;Mauritius", u"YT;Mayotte", u"MX;Mexico",
    u"FM;Micronesia, Federated States of", u"MD;Moldova, Republic of", u"MC;Monaco", u"MN;Mongolia", u"ME;Montenegro",
    u"MS;Montserrat", u"MA;Morocco", u"MZ;Mozambique", u"MM;Myanmar", u"NA;Namibia", u"NR;Nauru", u"NP;Nepal",
    u"NL;Netherlands", u"NC;New Caledonia", u"NZ;New Zealand", u"NI;Nicaragua", u"NE;Niger", u"NG;Nigeria",
    u"NU;Niue", u"NF;Norfolk Island", u"MK;North Macedonia", u"MP;Northern Mariana Islands", u"NO;Norway", u"OM;Oman",
    u"PK;Pakistan", u"PW;Palau", u"PS;Palestine, State of", u"PA;Panama", u"PG;Papua New Guinea", u"PY;Paraguay",
    u"PE;Peru", u"PH;Philippines", u"PN;Pitcairn", u"PL;Poland", u"PT;Portugal", u"PR;Puerto Rico", u"QA;Qatar",
    u"RE;Réunion", u"RO;Romania", u"RU;Russian Federation", u"RW;Rwanda", u"BL;Saint Barthélemy",
    u"SH;Saint Helena, Ascension and Tristan da Cunha", u"KN;Saint Kitts and Nevis", u"LC;Saint Lucia",
    u"MF;Saint Martin (French part)", u"PM;Saint Pierre and Miquelon", u"VC;Saint Vincent and the Grenadines",
    u"WS;Samoa", u"SM;San Marino", u"ST;Sao Tome and Principe", u"SA;Saudi Arabia", u"SN;Senegal", u"RS;Serbia",
    u"SC;Seychelles", u"SL;Sierra Leone", u"SG;Singapore", u"SX;Sint Maarten (Dutch part)", u"SK;Slovakia",
    u"SI;Slovenia", u"SB;Solomon Islands", u"SO;Somalia", u"ZA;South Africa",
    u"GS;South Georgia and the South Sandwich Islands", u"SS;South Sudan", u"ES;Spain", u"LK;Sri Lanka", u"SD;Sudan",
    u"SR;Suriname", u"SJ;Svalbard and Jan Mayen", u"SE;Sweden", u"CH;Switzerland", u"SY;Syrian Arab Republic",
    u"TW;Taiwan, Province of China", u"TJ;Tajikistan", u"TZ;Tanzania, United Republic of", u"TH;Thailand",
    u"TL;Timor-Leste", u"TG;Togo", u"TK;Tokelau", u"TO;Tonga", u"TT;Trinidad and Tobago", u"TN;Tunisia",
    u"TR;Türkiye", u"TM;Turkmenistan", u"TC;Turks and Caicos Islands", u"TV;Tuvalu", u"UG;Uganda", u"UA;Ukraine",
    u"AE;United Arab Emirates", u"GB;United Kingdom", u"US;United States", u"UM;United States Minor Outlying Islands",
    u"UY;Uruguay", u"UZ;Uzbekistan", u"VU;Vanuatu", u"VE;Venezuela, Bolivarian Republic of", u"VN;Viet Nam",
    u"VG;Virgin Islands, British", u"VI;Virgin Islands, U.S.", u"WF;Wallis and Futuna", u"EH;Western Sahara",
    u"YE;Yemen", u"ZM;Zambia", u"ZW;Zimbabwe", u"AX;Åland Islands",
        u"99;Muu",
    };
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList taulu = [] {
        QStringList t;
        for (const char16_t* rivi : rivit) t << QString::fromUtf16(rivi);
        return t;
    }();
    return taulu;
}

QString fe_TarkistaMaakoodi(const QString& koodi, qint16 tapa)
{
    // Only tapa 1 checks anything; with other values every code is accepted.
    if (tapa != 1) return {};
    const QStringList& taulu = maakoodiTaulu();
    // The comparison is exact: small letters, an empty code or one of another length than two are
    // not found.
    const bool loytyy =
        std::any_of(taulu.begin(), taulu.end(), [&](const QString& rivi) { return rivi.left(2) == koodi; });
    return loytyy ? QString() : QStringLiteral("Tunnistamaton maakoodi ") + koodi;
}

}  // namespace dormant
