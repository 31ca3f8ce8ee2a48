#pragma once
// The earlier, several-company fetch of bank material through the family's multi-bank program:
// the companies are picked in the fetch dialog from the data root's companies, and the result
// file's name carries no business id. The hand-over is the live fetch's: one parameter string as
// the program's one argument, the result file and its ready marker.
#include <QString>
#include <QStringList>

namespace dormant {

// The material of the kind ("TITO", "KTL", "camt.054", "Finvoice", "HYLLASKUT", "RI"): the result
// file's path once the program has finished; empty when the user cancelled or chose no company or
// bank, or the program was not found or did not finish. gEiAineistoja is set (never cleared) when
// the program found nothing.
QString fe_MonipankkiNoutoVanha(const QString& laji);

// The companies of the data root the fetch can name, as "<business id>/<name>" in folder order:
// those whose business id is digits and "-" only.
QStringList noudettavatYhtiot();

}  // namespace dormant
