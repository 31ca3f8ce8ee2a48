#pragma once
// What the query tool makes of its current result: the sums of every column in a message, the
// e-mail addresses of the result on the clipboard, and the quick list on the printer with its
// columns as wide, in their share, as the grid shows them.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jet {
class Recordset;
}

namespace sqltulosteet {

// The sums message: one line per field with its sum and, for a sum not 0, its average over the
// rows; then the row count. Every value counts as the number its text starts with. Error 3021
// for a result without rows.
QString sarakkeidenSummat(const jet::Recordset& rs);

struct Osoitteet {
    QString teksti;
    int osoitteita = 0;
    int riveja = 0;
};
// The addresses holding "@" of the first field named "Sähköposti" (else "email"), one per line
// (each followed by CR LF) or joined by commas; nullopt when the result has neither field.
std::optional<Osoitteet> sahkopostiosoitteet(const jet::Recordset& rs, bool pilkuin);
// Copies them to the clipboard and tells how many; `kohta` 0 one per line, 1 by commas.
void kopioiSahkopostit(const jet::Recordset& rs, int kohta);

// The quick list's column widths in cm, each column's share of the usable width as the grid
// shows it cut to one decimal and less 0.1 (never below 0), each followed by ";".
QString pikalistanLeveydet(const QList<double>& sarakeleveydet, double kaytettavaLeveys);
// Its formats: "0.00" for a Double field and for a text field whose first value ends in a decimal
// comma and two decimals, "v" for the others, each followed by ";".
QString pikalistanMuodot(const jet::Recordset& rs);
// "question = answer" for each question with both, joined by ", ".
QString alaotsikkoehdotus(const QList<QPair<QString, QString>>& kysymykset);

struct Pikalista {
    QString otsikko;  // the query's title
    QList<QPair<QString, QString>> kysymykset;  // the questions and their answers
    QList<double> sarakeleveydet;  // the grid's column widths, twips
    int fonttikoko = 10;
    bool vaakaan = false;
};
// Prints the result as a quick list after asking its subtitle; the printer is in portrait again
// afterwards when the list was printed in landscape.
void Pikalistaus(jet::Recordset& rs, const Pikalista& lista);

}  // namespace sqltulosteet
