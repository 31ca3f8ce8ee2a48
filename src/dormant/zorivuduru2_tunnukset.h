#pragma once
// Finnish personal identity codes and business IDs checked as they are typed, with finished
// Finnish messages (an empty text when the code is valid), the check character of a code, the
// birth date in a code, and two-letter country codes checked against the ISO 3166 list.
//
// A message is a head line naming the code, a line feed and the detail. The century signs of
// 2023 onwards are accepted only while gUudetVuosisatamerkit is on.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dormant {

// The code checked by the words of the kind ("YTUNNUS", "ALITP", "HETU", "IBAN", "BIC"; exactly
// "YTUNNUS_AN2" checks nothing). A business ID or a sub-account id is cut to its first nine
// characters, also in the caller's variable.
QString fe_HetunYnAlitpnTarkistus(QString& tunnus, const QString& laji);
// A 9-character code as a business ID, an 11-character one as a personal code; a strict check
// takes every code as a personal code and accepts no "UUUU" ending.
QString fe_HetunTarkistus(const QString& tunnus, bool tiukka = false);
// The details of a faulty business ID without a head line.
QString fe_YtunnusVirhe(const QVariant& ytunnus);
// A complete, valid personal identity code.
bool fe_OnkoHetu(const QString& tunnus);
// The first ten characters of a code with its check character appended.
QString fe_HetuLuoMalliTarkisteineen(const QString& alku);
// The birth date part (DDMMYY) of a personal code; empty for a business ID; a text too short to
// be a code, or one without an accepted century sign, as it is.
QString fe_LuonnollisenHenkilonSyntymaAika(const QVariant& arvo);
// A hundred sample codes in "hetuja.txt" at the drive root, opened with the desktop's program.
void se_TestiHetut();

// Mode 1: empty when the list has the code (case matters), else "Tunnistamaton maakoodi " and
// the code. Any other mode: empty.
QString fe_TarkistaMaakoodi(const QString& koodi, qint16 tapa);
// The list: "<code>;<English short name>" of every officially assigned ISO 3166-1 code, by name
// with Åland Islands after Zimbabwe, and last "99;Muu".
const QStringList& maakoodiTaulu();

}  // namespace dormant
