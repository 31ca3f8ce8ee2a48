#pragma once
// The register's commands on many rows or one: a value replaced in one field of every row that
// holds it, the current row deleted, and the e-mail addresses listed on the clipboard.
#include "platform/jet/recordset.h"

#include <QString>

// Sets the field of the register table to the new value in every row whose whole value is the
// old one (and, for an empty old value, where it is empty or null), through the routine of the
// field's type; fields of other types change nothing.
void korvaaKentassa(const jet::FieldDef& kentta, const QString& vanha, const QString& uusi);

// Deletes the current row, when there is one, and stands on the next row, or on the last when the
// deleted one was the last. False when no rows remain.
bool poistaNykyinenRivi(jet::Recordset& rs);

// The addresses of the field "Sähköposti" (any case) that hold "@", line breaks and tabs dropped,
// joined by ","; the count is how many. Throws vb::Error 3265 when the rows have no such field.
struct Sahkopostit {
    QString lista;
    int maara = 0;
};
Sahkopostit sahkopostiosoitteet(const jet::Recordset& rs);

// Puts the addresses of the rows on the clipboard and tells how many, or tells that there are
// none or that the rows have no e-mail field.
void KopioiSahkopostiosoitteetLeikepoydalle(const jet::Recordset& rs);

// The register table copied whole into the scratch table "zzAakkostus"; a failed copy is told
// (its cause was reported already) and leaves no scratch table. False when it failed.
bool kopioiAakkostettavaksi(jet::Recordset& klooni);
// The order word of an order option of the permanent sort: "ASC", "DESC", "NUMEERINEN",
// "PAIKKANOUSEVA" or "PAIKKALASKEVA".
QString jarjestyssana(const QString& valinta);
// The register table rewritten from "zzAakkostus" in that order, in one transaction: a failed
// rewrite is reported and leaves the table's rows and order as they were. The scratch table goes
// either way.
void kirjoitaJarjestyksessa(const QString& kentta, const QString& jarjestyssana);
