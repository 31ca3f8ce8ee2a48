#include "common/maakoodit.h"

#include "common/pankkitilit.h"
#include "core/errortrap.h"
#include "core/tiedostot.h"
#include "platform/vb/strings.h"

#include <QHash>

namespace {

const char* const kModule = "Maakoodit";

// Alphabetical by code. Some names keep a trailing blank (BA, TT): the picker shows it.
const char* const kRows[] = {
    "AD Andorra",
    "AE Yhdistyneet arabiemiirikunnat",
    "AF Afganistan",
    "AG Antigua ja Barbuda",
    "AL Albania",
    "AM Armenia",
    "AO Angola",
    "AR Argentiina",
    "AT Itävalta",
    "AU Australia",
    "AX Ahvenanmaa",
    "AZ Azerbaidžan",
    "BA Bosnia ja Hertsegovina ",
    "BB Barbados",
    "BD Bangladesh",
    "BE Belgia",
    "BF Burkina Faso",
    "BG Bulgaria",
    "BH Bahrain",
    "BI Burundi",
    "BJ Benin",
    "BN Brunei",
    "BO Bolivia",
    "BR Brasilia",
    "BS Bahama",
    "BT Bhutan",
    "BW Botswana",
    "BY Valko-Venäjä",
    "BZ Belize",
    "CA Kanada",
    "CD Kongon demokraattinen tasavalta",
    "CF Keski-Afrikan tasavalta",
    "CG Kongon tasavalta",
    "CH Sveitsi",
    "CI Norsunluurannikko",
    "CK Cookinsaaret",
    "CL Chile",
    "CM Kamerun",
    "CN Kiina",
    "CO Kolumbia",
    "CR Costa Rica",
    "CU Kuuba",
    "CV Kap Verde",
    "CY Kypros",
    "CZ Tšekki",
    "DE Saksa",
    "DJ Djibouti",
    "DK Tanska",
    "DM Dominica",
    "DO Dominikaaninen tasavalta",
    "DZ Algeria",
    "EC Ecuador",
    "EE Viro/Eesti",
    "EG Egypti",
    "ER Eritrea",
    "ES Espanja",
    "ET Etiopia",
    "FI Suomi",
    "FJ Fidži",
    "FM Mikronesia",
    "FR Ranska",
    "GA Gabon",
    "GB Yhdistynyt kuningaskunta",
    "GD Grenada",
    "GE Georgia",
    "GH Ghana",
    "GM Gambia",
    "GN Guinea",
    "GQ Päiväntasaajan Guinea",
    "GR Kreikka",
    "GT Guatemala",
    "GW Guinea-Bissau",
    "GY Guyana",
    "HN Honduras",
    "HR Kroatia",
    "HT Haiti",
    "HU Unkari",
    "ID Indonesia",
    "IE Irlanti",
    "IL Israel",
    "IN Intia",
    "IQ Irak",
    "IR Iran",
    "IS Islanti",
    "IT Italia",
    "JM Jamaika",
    "JO Jordania",
    "JP Japani",
    "KE Kenia",
    "KG Kirgisia",
    "KH Kambodža",
    "KI Kiribati",
    "KM Komorit",
    "KN Saint Kitts ja Nevis",
    "KP Korean kansantasavalta / Pohjois-Korea",
    "KR Korean tasavalta / Etelä-Korea",
    "KW Kuwait",
    "KZ Kazakstan",
    "LA Laos",
    "LB Libanon",
    "LC Saint Lucia",
    "LI Liechtenstein",
    "LK Sri Lanka",
    "LR Liberia",
    "LS Lesotho",
    "LT Liettua",
    "LU Luxemburg",
    "LV Latvia",
    "LY Libya",
    "MA Marokko",
    "MC Monaco",
    "MD Moldova",
    "ME Montenegro",
    "MG Madagaskar",
    "MH Marshallinsaaret",
    "MK (2) entinen Jugoslavian tasavalta Makedonia",
    "ML Mali",
    "MM Myanmar",
    "MN Mongolia",
    "MR Mauritania",
    "MT Malta",
    "MU Mauritius",
    "MV Malediivit",
    "MW Malawi",
    "MX Meksiko",
    "MY Malesia",
    "MZ Mosambik",
    "NA Namibia",
    "NE Niger",
    "NG Nigeria",
    "NI Nicaragua",
    "NL Alankomaat",
    "NO Norja",
    "NP Nepal",
    "NR Nauru",
    "NU Niue",
    "NZ Uusi-Seelanti",
    "OM Oman",
    "PA Panama",
    "PE Peru",
    "PG Papua-Uusi-Guinea",
    "PH Filippiinit",
    "PK Pakistan",
    "PL Puola",
    "PT Portugali",
    "PW Palau",
    "PY Paraguay",
    "QA Qatar",
    "RO Romania",
    "RS Serbia",
    "RU Venäjä",
    "RW Ruanda",
    "SA Saudi-Arabia",
    "SB Salomonsaaret",
    "SC Seychellit",
    "SD Sudan",
    "SE Ruotsi",
    "SG Singapore",
    "SI Slovenia",
    "SK Slovakia",
    "SL Sierra Leone",
    "SM San Marino",
    "SN Senegal",
    "SO Somalia",
    "SR Suriname",
    "ST São Tomé ja Príncipe",
    "SV El Salvador",
    "SY Syyria",
    "SZ Swazimaa",
    "TD Tšad",
    "TG Togo",
    "TH Thaimaa",
    "TJ Tadžikistan",
    "TL Itä-Timor",
    "TM Turkmenistan",
    "TN Tunisia",
    "TO Tonga",
    "TR Turkki",
    "TT Trinidad ja Tobago ",
    "TV Tuvalu",
    "TW Taiwan",
    "TZ Tansania",
    "UA Ukraina",
    "UG Uganda",
    "US Yhdysvallat, USA",
    "UY Uruguay",
    "UZ Uzbekistan",
    "VA Pyhä istuin (Vatikaanivaltio)",
    "VC Saint Vincent ja Grenadiinit",
    "VE Venezuela",
    "VN Vietnam",
    "VU Vanuatu",
    "WS Samoa",
    "YE Jemen",
    "ZA Etelä-Afrikka",
    "ZM Sambia",
    "ZW Zimbabwe",
};

// Codes of the EU's own lists that users and old cards hold.
const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> map{{QStringLiteral("EL"), QStringLiteral("GR")},
                                             {QStringLiteral("UK"), QStringLiteral("GB")}};
    return map;
}

QString countryName(const QString& code)
{
    const QString given = vb::UCase(vb::Trim(code)).left(2);
    const QString iso = aliases().value(given, given);
    for (const QString& row : maakooditaulu()) {
        if (row.left(2) == iso) return vb::Trim(row.mid(3));
    }
    return given + QStringLiteral(" (tunnistamaton)");
}

}  // namespace

const QStringList& maakooditaulu()
{
    static const QStringList rows = [] {
        QStringList list;
        for (const char* row : kRows) list << QString::fromUtf8(row);
        return list;
    }();
    return rows;
}

QString fe_ISOMaa(const QString& koodi, const std::optional<QString>& tapa)
{
    return trapped(210601, kModule, "fe_ISOMaa", QString(), [&] {
        if (!tapa) return countryName(koodi);
        return *tapa == u"3" ? valitseMaakoodi() : QString();
    });
}

void se_AvaaMaakoodisivu()
{
    fe_AvaaAsiakirja(QStringLiteral("https://www.iso.org/obp/ui/#search/code/"));
}
