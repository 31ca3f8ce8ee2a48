#pragma once
// The family's further text routines beside the live ones of common/tekstit: an XML-safe cleaner
// with a length window, filters, counters, names, capitals, and the character sets of older
// files (the DOS code page, 7-bit Finnish letters, the national-letter places of EBCDIC output).
//
// A "character code" is the Windows-1252 byte of the character.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace jet {
class Recordset;
}

namespace dormant {

// Any text made safe as XML element content: line breaks, tabs, "/*" and "&#" removed, runs of
// dashes made one, the five markup characters as entities. A text longer than the maximum is cut
// (an entity cut in two dropped whole), one shorter than the minimum filled with ".".
QString fe_entiteeteilla(const QVariant& arvo, std::optional<qint32> maksimi = std::nullopt,
                         std::optional<qint32> minimi = std::nullopt);
QString fe_Viivoja(qint32 kpl);
// The first n characters without trailing blanks, when the text is longer than n.
QString fe_Katkaise(const QVariant& arvo, qint32 n);
// What stands between the first "(" and the next ")".
QString fe_SulkujenSisalto(const QString& teksti);
QString fe_PoistaMerkki(const QString& teksti, const QString& merkki);
// Each character as its low and high byte, each read as a Windows-1252 character.
QString fe_MerkitKaksitavuisiksi(const QString& teksti);
bool fe_PaattyyTekstiin(const QString& teksti, const QString& loppu);
// Occurrences counted without overlap; 0 for an empty searched text.
qint32 fe_OsumiaKpl(const QString& teksti, const QString& haettava);
// The text up to its first blank, digit, ",", "." or "/".
QString fe_AlkuEnnenNumeroa(const QVariant& arvo);
// The digits at the end of the text.
QString fe_NumerotLopusta(const QVariant& arvo);
QString fe_SatunnainenMerkkijono(qint32 kpl);
// The text as the Windows code page holds it, trailing blanks removed; the reverse of
// fe_AnsiOemiksi.
QString fe_OemAnsiksi(const QString& teksti);
// The field names joined by ";".
QString fe_KenttienNimet(const jet::Recordset& rs);
qint32 fe_MerkkejaKpl(const QString& teksti, const QString& merkki);
// Blanks in front up to n; a longer text cut on the right to n.
QString oit(const QString& teksti, qint16 n);
// Trimmed, then the "%" signs at its end removed.
QString fe_IlmanProsenttimerkkia(const QVariant& arvo);
// The text for a fixed-width export in the chosen character set: "ASCII" the DOS code page at the
// text's own width, "EBCDIC" the national-letter places, anything else the text as it is.
QString fe_AsciiTaiEbcdic(const QVariant& arvo, const QString& merkisto);
// 'matti-pekka virtanen' gives 'Matti-Pekka Virtanen'.
QString fe_IsotAlkukirjaimet(const QString& teksti);
// The digits of the text with its accented letters made plain first; the second keeps A-Z and a-z.
QString fe_Vain09AZ(const QString& teksti);
QString fe_Vain09AZaz(const QString& teksti);
QString fe_PelkinNumeroin(const QVariant& arvo);
QString fe_SkanditEbcdic(const QVariant& arvo);
// The ISO 646 Finnish letters "[\]{|}" as ÄÖÅäöå.
QString fe_Skandit7bitista(const QString& teksti);
// A database field name: the characters a name cannot hold as blanks, at most 60 characters.
QString fe_SallituksiKentannimeksi(const QVariant& arvo);
// The first or last name ("etunimi" or "sukunimi") out of a full name, the asked part first in
// it ("ensin") or last ("").
QString fe_EtuTaiSukunimi(const QString& nimi, const QString& osa, const QString& jarjestys);

}  // namespace dormant
