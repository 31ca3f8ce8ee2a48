#pragma once
// Help, web pages and remote support: the help-menu actions, opening a web address in the
// browser the user chose, starting remote support, the locale and environment report, and the
// URL encoding the support-site search relies on.
//
// The maker's web addresses and the programs these actions start belong to the installation,
// not to the program: they are read from "nettiosoitteet.oma" in the data root ("key = value"
// lines, see ohjeAsetus) and ship empty, so an action whose address is not configured opens
// nothing.
#include <QString>

// Keys of "nettiosoitteet.oma".
namespace ohjeavain {
inline const QString paivityspaketti = QStringLiteral("paivityspaketti");  // this program's update package
inline const QString tuotesivu = QStringLiteral("tuotesivu");              // this program's product page
inline const QString ohjekirjat = QStringLiteral("ohjekirjat");            // folder address of the manuals
inline const QString ohjekirja = QStringLiteral("ohjekirja");              // the manual's file name
inline const QString tukihaku = QStringLiteral("tukihaku");                // support-site search, ending in "?"
inline const QString etatukilataus = QStringLiteral("etatukilataus");      // download of the remote-support tool
inline const QString etatukiohjelma = QStringLiteral("etatukiohjelma");    // the tool's file name, or its full path
inline const QString etatukiparametrit = QStringLiteral("etatukiparametrit");  // the tool's arguments
inline const QString suosikkiohje = QStringLiteral("suosikkiohje");        // help page on the favourites menu
inline const QString muistioohje = QStringLiteral("muistioohje");          // help page of the notes window
inline const QString kelviomuistiosivu = QStringLiteral("kelviomuistiosivu");    // the separate notes program's page
inline const QString kelviomuistiolataus = QStringLiteral("kelviomuistiolataus");  // its installer's download
inline const QString kelviomuistioohje = QStringLiteral("kelviomuistioohje");    // its help page
inline const QString selain = QStringLiteral("selain");    // the browser that "Käytä Chromea" starts
inline const QString valmistaja = QStringLiteral("valmistaja");  // the maker's line of the about box
}  // namespace ohjeavain

// The value of a key of "nettiosoitteet.oma"; the tool's file name defaults to "etatuki.exe" and
// the browser to "CHROME" (the installed Chrome or Chromium, else the desktop's browser).
QString ohjeAsetus(const QString& avain);

// Two upper-case hexadecimal digits of a byte value 0-255.
QString fe_HeksaTavu(int tavu);

// Blanks become ";"; every character other than a-z (either case), 0-9, ";", "." and "-"
// becomes "%" and its Windows code-page byte in hexadecimal.
QString fe_UrlKoodattu(const QString& teksti);

// Opens the address in the browser the user chose: the configured browser when the per-user
// setting chkKaytaChromea is ticked, otherwise the desktop's default. An empty address opens
// nothing.
void se_AvaaNettisivu(const QString& osoite);

// One action of the help menus: 1 updates the program (after a question; the open company is
// left as on quitting and the program ends), 2 searches the support site for the search terms
// of the problem window, 3 opens the manual, any other code the product page.
void se_OhjeToiminto(short toiminto, const QString& hakusanat = {});

// Starts the remote-support tool found beside the data root (in cloud mode the user's own copy
// first) with its configured arguments; without a tool opens its download address.
void sremo_KaynnistaAsenna();

// Shows the date, number formats, folders and environment of this workstation and offers to
// copy them to the clipboard.
void se_NaytaMaaAsetukset();
// The report's text.
QString fe_MaaAsetukset();
