#pragma once
// The card printer's logic: one card per record of a query result, printed from the user's
// template, in which "@" followed by a field's name (its blanks written "*") stands for the
// record's value of that field, optionally with a format expression in braces ("@Summa{0.00}").
#include <QString>
#include <QStringList>

#include <optional>

namespace jet {
class Recordset;
}

namespace omalomake {

enum class Arkki { YksiPerArkki, YksiPerTyo, Monta, Tayteen };

struct Asetukset {
    double vasenMarginaali = 0;  // cm
    double fonttikoko = 10;
    bool tasavalinen = false;  // fixed pitch: a value printed over the template, keeping its columns
    Arkki arkki = Arkki::YksiPerArkki;
    bool kaksiDesimaalia = false;  // Double fields as amounts with two decimals
    std::optional<QString> tulostin;  // a named printer; none: the printer chosen at the start
    QString pohja;  // the template, lines ended by CR (LF after it is dropped)
};

enum class Tapa { Kaikki = 0, Yhdelle = 1, Sovitus = 2, Testi = 3 };

// The template's lines: split at CR, an LF at a line's start dropped.
QStringList pohjanRivit(const QString& pohja);
// A template line with the record's values (the recordset's current record) in place of its
// tokens, replaced from the right. A token whose value cannot be worked out prints "##virhe##"
// and is reported.
QString korttirivi(const QString& rivi, const jet::Recordset& rs, bool tasavalinen, bool kaksiDesimaalia);

// Prints the cards as the button of the way says; `muistettu` is the record current when the
// window was opened (the card of "Tulosta yhdelle"). A failure of the printer is reported and ends
// the printing.
void tulostaKortit(jet::Recordset& rs, int muistettu, const Asetukset& asetukset, Tapa tapa);

}  // namespace omalomake
