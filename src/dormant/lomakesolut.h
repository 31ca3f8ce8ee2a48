#pragma once
// The current row of a grid as routines run from its editing see it: a cell's text is what its
// open editor holds, else what the grid shows.
#include <QString>
#include <QVariant>

class QLineEdit;
class QTableView;

namespace dormant {

// The editor open on the current cell; nullptr when none is.
QLineEdit* avoinEditori(const QTableView& nakyma);
QString solunTeksti(const QTableView& nakyma, int sarake);
// The column's cell of the current row: into its open editor as text, else stored.
void asetaSolu(QTableView& nakyma, int sarake, const QVariant& arvo);
void asetaSolunTeksti(QTableView& nakyma, const QString& teksti);

}  // namespace dormant
