#pragma once
// Small text routines every subsystem shares, and the character-set work of the bank and
// e-invoice files.
//
// A "byte text" holds one character per byte: the Windows-1252 reading of that byte
// (os::decode). Writing it out with os::encode(…, os::CodePage::Windows1252) gives back the
// bytes exactly, which is how UTF-8 material travels through the program's ANSI texts.
#include <QString>

// Searching and replacing
QString fe_KorvaaKaikki(const QString& teksti, const QString& haettava, const QString& korvaava);
qint32 fe_cposr(const QString& teksti, const QString& haettava);
qint32 fe_EsiintymiaKpl(const QString& teksti, const QString& haettava);
QString fe_Kentta(const QString& teksti, int n, const QString& erotin);

// Cleaning
QString fe_IlmanValilyonteja(const QString& teksti);
QString fe_PolkuIlmanValilyonteja(const QString& polku);
QString fe_IlmanRivinvaihtoja(const QString& arvo);
QString fe_etunollatpois(const QString& teksti);
QString fe_rv();

// Character sets
bool fe_OnkoUTF8(const QString& teksti);
QString fe_UTF8Ansiksi(const QString& arvo);
QString fe_KorjaaUTF8(const QString& arvo);
QString fe_AnsiUTF8Koodiksi(const QString& teksti);
QString fe_XmlMerkitEntiteeteiksi(const QString& arvo);
QString fe_SqlLainausmerkitKuntoon(const QString& kysely);
