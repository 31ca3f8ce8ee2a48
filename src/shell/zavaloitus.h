#pragma once
// The start password's storage: the first line of "kvtalma.oma" in the data root. The line is
// the ten-digit mark of a new installation, a salted Argon2id hash of the password in libsodium's
// tagged form ("$argon2id$…"), or a line of the older reversible scrambling. An older line is
// still accepted and is replaced by a hash as soon as it has been checked. A hash never holds a
// line break, so the line always reads back whole.
//
// No password is stored as the hash of the no-password word, so a file never tells whether a
// password is set without the slow check. After start-up gSalasana holds the line in force
// (empty after the new-installation mark), never a plain password.
#include <QString>

// Scrambles a non-empty plain text into `salattu`; with an empty plain text unscrambles
// `salattu` into `selva`. Each output character hangs on the key and on the plain character
// before it, so only the same key reads a text back. Used only to read the older lines.
void SimpleCrypt(QString& selva, QString& salattu, const QString& avain);

// What an empty new password is stored as.
extern const QString eiSalasanaa;

// The scrambling key of the installation: the setting "SALAUSAVAIN" of "asennus.oma" in the
// data root, or the key every installation had before it became a setting.
QString fe_SalausAvain();

QString kaynnistysasetukset();  // "kvtalma.oma" of the data root
// The file's first line as stored; a missing, unreadable or empty file throws.
QString lueSalasanarivi();
// Replaces the file by the line; a failure throws and leaves the old file in place.
void kirjoitaSalasanarivi(const QString& rivi);

bool onUusiAsennus(const QString& rivi);
bool onTiiviste(const QString& rivi);
// The salted hash line of a password.
QString salasananTiiviste(const QString& salasana);
// Makes the hashes of salasananTiiviste the cheapest libsodium allows, so that tests of passwords
// take milliseconds; checking a hash reads its cost from the hash itself. A reset of the program
// state puts the full cost back.
void kaytaKevyttaTiivistetta();
// Whether the candidate is the password the line holds, in either stored form; the comparison
// takes the same time however much of the candidate matches.
bool salasanaKelpaa(const QString& rivi, const QString& ehdokas);
