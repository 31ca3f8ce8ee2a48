#pragma once
// The register's commands on many rows or one: a value replaced in one field of every row that
// holds it, the current row deleted, and the e-mail addresses listed on the clipboard.
#include "platform/jet/recordset.h"

#include <QString>

// Sets the field of the register table to the new value in every row whose whole value is the
// old one (and, for an empty old value, where it is empty or null), through the routine of the
// field's type; fields of other types change nothing.
void korvaaKentassa(const jet::FieldDef& kentta, const QString& vanha, const QString& uusi);

// Deletes the current row, when there is one (a row another workstation deleted first is gone as
// asked; one it changed is refused with 3197), and stands on the next row still stored, or on the
// last one before it when none follows (another workstation may have deleted rows meanwhile).
// False when no stored rows remain.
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

// The order word of an order option of the permanent sort: "ASC", "DESC", "NUMEERINEN",
// "PAIKKANOUSEVA" or "PAIKKALASKEVA".
QString jarjestyssana(const QString& valinta);
// The open register table put in that order from its rows as they stand when the write lock is
// had (aakkostaTaulu): a seller another workstation saved is kept, and one another workstation
// shows is found again there. A failure is reported and leaves the table's rows and order as they
// were; a write lock not had is also told.
void aakkostaKortisto(const QString& kentta, const QString& jarjestyssana);
