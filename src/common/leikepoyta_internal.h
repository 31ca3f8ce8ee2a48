#pragma once
// What the clipboard and text outputs of recordsets share, the live ones and the family's further
// variants alike: the clipboard text built row by row, the row forms, the paste's row scanner and
// its storing by field type.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace jet {
class Recordset;
struct FieldDef;
}  // namespace jet

namespace leike {

// Puts the text on the clipboard the way the outputs do: clear it, let pending events run, set.
// True when the clipboard then holds the text.
bool leikepoydalle(const QString& teksti);

// The clipboard text built up to the longest text the clipboard outputs take; what does not fit
// is left out whole (a row, or in the card form a value).
class Leiketeksti {
public:
    bool lisaa(const QString& pala);
    // Puts the text on the clipboard and tells the user when part of it did not fit.
    void vie() const;
    bool mahtuu() const { return mahtui_; }
    const QString& teksti() const { return teksti_; }

private:
    QString teksti_;
    bool mahtui_ = true;
};

// A title ending in "mk" ends in the company's currency word instead.
QString rahayksikonKanssa(QString otsikko);
// A clipboard row: the cells joined by TAB, then CR LF.
QString rivina(const QStringList& solut);
// A row of the tab text file added to `teksti`: every cell followed by a TAB, then CR LF.
void tabrivi(QString& teksti, const QStringList& solut);
// A CSV cell: in double quotes, the quotes inside doubled.
QString lainattu(const QString& teksti);
// The current record's cleaned values of the fields, as a clipboard row.
QString leikerivi(const jet::Recordset& rs, const QList<int>& kentat);
QList<int> kentatAlusta(int kenttia);
// The records from the first, each as the texts of all its fields added to `teksti` by `rivi`;
// the recordset is left at its end, as after stepping through it.
void kaikkiRivit(QString& teksti, jet::Recordset& rs, void (*rivi)(QString&, const QStringList&));
// The tab text file's text: the given heading lines, an empty line after them when the first is
// given, the titles, then the records.
QString tabTeksti(jet::Recordset& rs, const std::optional<QString>& rivi1, const std::optional<QString>& rivi2,
                  const std::optional<QString>& rivi3, const std::optional<QStringList>& sarakeotsikot);

// ---- the paste ----

// The clipboard text as rows of values: a TAB ends a value. With `vainCrLf` only a CR LF ends a
// row and a lone CR or LF is dropped; otherwise LF, CR LF and CR all end one. One line end at the
// very end starts no further row; a text with nothing else has no rows.
QList<QStringList> leikerivit(const QString& teksti, bool vainCrLf);
// A pasted value in the form its field takes; an invalid value leaves the field unset. Whole
// numbers are read by Val, or as amounts (fe_yleisval) when `kokonaisluvutRahana`.
QVariant liitettavaArvo(const jet::FieldDef& kentta, const QString& arvo, bool kokonaisluvutRahana = false);

}  // namespace leike
