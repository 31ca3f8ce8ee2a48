#pragma once
// The SQL query tool's logic: a company's stored queries 0 to 40 ("sqlkysely<n>.oma" in its
// folder), the texts of their list and menu entries, putting the answers and the system's values
// into a query's text, the sums of a result's Double fields, the SQL text's font size shared by
// all companies, and the field lists that help the user write a query.
#include <QList>
#include <QString>

#include <optional>

namespace jet {
class Recordset;
}

namespace sqltilasto {

constexpr int viimeinenKysely = 40;

QString kyselynTiedosto(int n);
// The query's title (key txtOtsikko of its file), empty when it has none.
QString kyselynOtsikko(int n);
// The list entry: " n - title", "(määrittämättä)" in place of the title without a stored file.
QString luettelonRivi(int n);
QString luettelonRivi(int n, const QString& otsikko);
// The own printout's and the card form's menu titles of query n, empty when not stored.
QString omanTulosteenNimi(int n, int k);
QString omanLomakkeenNimi(int n, int k);

// Every occurrence of the placeholder replaced by the value, left to right, the value not searched
// again. Inside a quoted literal ('…' or "…") the value's quote of that kind is doubled, so the
// value stays one text whatever it holds; elsewhere the value goes in as typed.
QString korvaaMuuttuja(const QString& sql, const QString& muuttuja, const QString& arvo);
// "%90" to "%96" replaced by the system's values, after the answers are in. "%93" names a
// journal of the bookkeeping program: the user is told, and it becomes an empty text.
QString korvaaKiinteatMuuttujat(const QString& sql);

// The SQL text's font size from "sqlfont.oma" of the data root: 8 to 40, "8" for anything
// under 8 or unreadable, "40" above it.
int fonttikoko();
void tallennaFonttikoko(int koko);

// Per field of the result, the sum of a Double field over all rows (Null as 0), nullopt for the
// other fields. The recordset does not move.
QList<std::optional<double>> doubleSummat(const jet::Recordset& rs);

// The text of that list, lines ended by CR LF.
QString kenttaluettelo(const QString& tietokanta);
// Its file: ext keeps only the letters and digits of the path's last three characters.
QString kenttaluettelonTiedosto(const QString& tietokanta);
// The side registers' field lists: customers, products and sellers in that order, an unset path
// giving the seller register of the company folder.
void oheisetMuistioon();

}  // namespace sqltilasto

// The field list of a database written to the run's work file "~sql<ext>.tmp" and shown to the
// user; an error ends it without showing the file.
void KentatMuistioon(const QString& tietokanta);
