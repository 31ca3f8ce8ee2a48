#pragma once
// The help module's parts that every floor uses: the keys of its address file
// "nettiosoitteet.oma", which windows of every subsystem name when they open a help page, and
// the URL encoding of the error reporter's support-search terms.
#include <QString>

// Keys of "nettiosoitteet.oma".
namespace ohjeavain {
inline const QString paivityspaketti = QStringLiteral("paivityspaketti");  // this program's update package
inline const QString tuotesivu = QStringLiteral("tuotesivu");  // this program's product page
inline const QString ohjekirjat = QStringLiteral("ohjekirjat");  // folder address of the manuals
inline const QString ohjekirja = QStringLiteral("ohjekirja");  // the manual's file name
inline const QString tukihaku = QStringLiteral("tukihaku");  // support-site search, ending in "?"
inline const QString etatukilataus = QStringLiteral("etatukilataus");  // download of the remote-support tool
inline const QString etatukiohjelma = QStringLiteral("etatukiohjelma");  // the tool's file name, or its full path
inline const QString etatukiparametrit = QStringLiteral("etatukiparametrit");  // the tool's arguments
inline const QString suosikkiohje = QStringLiteral("suosikkiohje");  // help page on the favourites menu
inline const QString muistioohje = QStringLiteral("muistioohje");  // help page of the notes window
inline const QString kelviomuistiosivu = QStringLiteral("kelviomuistiosivu");  // the separate notes program's page
inline const QString kelviomuistiolataus = QStringLiteral("kelviomuistiolataus");  // its installer's download
inline const QString kelviomuistioohje = QStringLiteral("kelviomuistioohje");  // its help page
inline const QString xmlvalidaattorilataus =
    QStringLiteral("xmlvalidaattorilataus");  // the XML validator's installer (https only)
inline const QString finvoicesivu = QStringLiteral("finvoicesivu");  // the banks' association's Finvoice page
inline const QString finvoicexmllataus = QStringLiteral("finvoicexmllataus");  // its visualisation program's installer
inline const QString selain = QStringLiteral("selain");  // the browser that "Käytä Chromea" starts
inline const QString valmistaja = QStringLiteral("valmistaja");  // the maker's line of the about box
}  // namespace ohjeavain

// Two upper-case hexadecimal digits of a byte value 0-255.
QString fe_HeksaTavu(int tavu);

// Blanks become ";"; every character other than a-z (either case), 0-9, ";", "." and "-"
// becomes "%" and its Windows code-page byte in hexadecimal.
QString fe_UrlKoodattu(const QString& teksti);
