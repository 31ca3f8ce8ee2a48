#pragma once
// Lines of tax returns and VAT reports ("<field code>:<amount>" with a decimal comma), the tests
// of whether the reverse-charge VAT of construction services applies, and the reference number
// of a company's self-assessed taxes kept per year in a small database.
#include <QIODevice>
#include <QString>
#include <QVariant>

namespace dormant {

// One line for the value read as fe_yleisval reads it: nothing for a null value; kind "ALV" and
// "TAS" leave out values below a cent, and "TAS" refuses a negative one with a message.
void se_KirjoitaIlmoitusKentta(QIODevice& tiedosto, const QString& koodi, const QVariant& arvo, const QString& laji);
// The line whatever the value; a null value is the run-time's error.
void se_KirjoitaIlmoitusKenttaAina(QIODevice& tiedosto, const QString& koodi, const QVariant& arvo,
                                   const QVariant& eiLueta = {});

// Whether the due date falls in June 2011 or later.
bool OnkoRakPalvKaannAlvErapaiva(const QString& erapaiva);
// Whether the tax period (kind "K" month, "Q" quarter, "V" year) begins in April 2011 or later.
bool OnkoRakPalvKaannAlvKohdekausi(const QString& vuosi, const QString& kausi, const QString& laji);

// The reference for the year: the year's own, else the latest year's; asked and stored when the
// database has none at all (an empty answer is given back but not stored).
QString fe_ViitenumeroVuodelle(qint16 vuosi, const QString& tietokanta);
// The reference database with its empty table.
void se_LuoViitetietokanta(const QString& tietokanta);

}  // namespace dormant
