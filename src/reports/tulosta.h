#pragma once
// Report printing: the ledger reports of the open-items window's "T&ulosta" menu, the pattern
// they share and the printer orientation of landscape pages.
//
// A report takes its output mode: "paperi" (the printer), "ruutu" (the screen report window) or
// "leike" (the clipboard); any other text gives no output. It asks its parameters first and
// ends at once when the user cancels. Errors end the report through the error reporter with the
// report's place, the module text "Tulosta" and the routine's name.
#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// Portrait pages: back to the printer in use before the first switch to the landscape printer
// when the printer settings have one, else the current printer turned to portrait.
void AsetaTulostusPystysuuntaan();
// Landscape pages: to the landscape printer of the printer settings when one is chosen there,
// else the current printer turned to landscape.
void AsetaTulostusVaakasuuntaan();

// The period reports read from the ledger: invoices dated in the period (each once), those of
// them falling due in a second period, and the payments of the period (each part payment once).
void SaapuneetLaskut(const QString& Tulostustapa);
void SaapuneetEraantyvat(const QString& Tulostustapa);
void MaksetutLaskut(const QString& Tulostustapa);
void Maksueralista(const QString& Tulostustapa);

namespace tulosta {

inline const char* const moduuli = "Tulosta";

// The printed layout: three ";"-lists in the column format of the recordset printer.
struct Paperille {
    QString otsikko;
    QString otsikko2 = {};
    QString otsikko3 = {};
    QString sarakeotsikot = {};
    QString leveydet = {};
    QString muodot = {};
    qint16 fonttikoko = 0;
};

// The report's rows to the output the mode names, the screen window with the caption when one is
// given. The screen window keeps the recordset until it closes.
void tulosta(const QString& tapa, const std::shared_ptr<jet::Recordset>& rs, const Paperille& paperi,
             const std::optional<QString>& ruutuotsikko = std::nullopt);

// The ledger, read-only.
jet::Database kirjanpito();
// "Ostolaskut IN '<ledger>'", the path quoted, for copying the ledger's rows into a work table.
QString kirjanpidonOstolaskut();
// A work database of the company folder with its table empty: the file opened and the table
// emptied, or the file (and a missing table) made with the statement.
jet::Database tyokanta(const QString& tiedosto, const QString& taulu, const QString& luonti);
// A date bound to "DateValue(?)": its short date text.
QVariant pvm(const QDate& paiva);

// The period reports once their dialog has set the period (gJaksonAlku … gOtsikko).
void saapuneet(const QString& tapa, bool eraantyvat);
void maksetut(const QString& tapa);
void maksuerat(const QString& tapa);

}  // namespace tulosta
