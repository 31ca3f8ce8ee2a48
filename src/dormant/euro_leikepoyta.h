#pragma once
// The family's further clipboard and text outputs of recordsets, beside the live ones of
// common/leikepoyta: spreadsheet rows pasted over existing records, over four chosen fields, into
// an item-name field or appended by field order; recordsets, selected grid rows, arrays and files
// as tab text; a modal screen report; and a tab-separated piece appended to a file the caller has
// opened.
//
// The imports read CR LF-separated rows of TAB-separated values and store them by field type as
// the live paste does, in one transaction: a failure leaves the table as it was.
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

class QItemSelectionModel;

namespace jet {
class Recordset;
}

namespace dormant {

// ---- imports ----

// Writes the rows over the records from the current one on; the recordset stays on the record
// after the last one written. Under the program code QN a heading row "Tositenumero…" is dropped
// and a first column that is no number gives every row the voucher number (asked when it is
// empty or 0).
void se_RsLeikepoydaltaPaallekirjoittaen(jet::Recordset& rs);
// Writes the first four columns over the fields 3 to 6 of the records from the first on; rows
// beyond the last record are passed over.
void se_RsLeikepoydaltaTasaus(jet::Recordset& rs);
// After a question, adds a record a row with the row's text, without its TABs, in `Nimike`.
void se_RsLeikepoydaltaNimikkeeseen(jet::Recordset& rs);
// After a question, adds a record a row, the columns in field order passing over a counter field.
void se_RsLeikepoydaltaJatkeeksi(jet::Recordset& rs);

// ---- clipboard and text outputs ----

// The rows without the fourth field, under a title line whose fields from the fifth on are named
// by dates DDMMYYYY and titled by the date. A given `jataViimeinenPois`, whatever its text,
// leaves the last field out of the rows.
void se_RsLeikepoydallePaivasarakkein(jet::Recordset& rs, bool eiIlmoitusta = false,
                                      const std::optional<QString>& jataViimeinenPois = std::nullopt);
// The rows of the grid's selected rows, in the order they were selected; the selection is then
// cleared. The selection model is the grid's over the recordset's model.
void se_RsLeikepoydalleValitut(jet::Recordset& rs, QItemSelectionModel& valitut, bool eiIlmoitusta = false);
// The rows as they stand (line breaks in values kept), all fields or all but the last.
QString fe_RsLeikepoydallePatka(jet::Recordset& rs, const std::optional<QString>& jataViimeinenPois = std::nullopt);
QString fe_RsStringiksi(jet::Recordset& rs);
// The fields whose width is above 0: the titles (a field's name for an empty one), the rows and a
// line of the sums of the Double columns.
QString se_RsToString(jet::Recordset& rs, const QStringList& otsikot, const QList<float>& leveydet);
// One line an index of the second dimension; the outer list is the first dimension.
void se_TaulukkoLeikepoydalle(const QList<QVariantList>& taulukko, const QString& nimi);
void se_tiedostoleikepoydalle(const QString& tiedosto);
// Five tries to put the text on the clipboard, then the offer to open it in the editor.
void se_LeikepoydalleTaiMuistioon(const QString& teksti);
// The wait after a try the clipboard refused, 100 ms; a test whose clipboard refuses on purpose
// has nothing to wait for.
void asetaLeikepoydanOdotus(std::chrono::milliseconds odotus);

// ---- screen and tab file ----

// The recordset in a screen report window of its own, shown modally; for the program code QF
// without the columns whose caption holds "hinta".
void se_RsRuudulleModaalinen(std::shared_ptr<jet::Recordset> rs, bool eiIlmoitusta = false,
                             const std::optional<QString>& otsikko = std::nullopt);
// Appends the tab text to the file the caller opened for writing at `tiedosto`, closes it, and
// shows it: in the editor without a program, on the clipboard for "leikep", else by the program.
void se_RsRuudulleMuistioonTabPatka(jet::Recordset& rs, const QString& tiedosto, QFileDevice& avoin,
                                    const std::optional<QString>& rivi1 = std::nullopt,
                                    const std::optional<QString>& rivi2 = std::nullopt,
                                    const std::optional<QString>& rivi3 = std::nullopt,
                                    const std::optional<QStringList>& sarakeotsikot = std::nullopt,
                                    const std::optional<QString>& ohjelma = std::nullopt);

}  // namespace dormant
