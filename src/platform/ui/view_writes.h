#pragma once
// Writes from a view that the engine refuses because another workstation changed (3197) or
// deleted (3167) a record since the view showed it. Nothing of such a write is made: the user is
// told so, in the engine's words and in what was left undone, and the window then shows the
// records as they are now.
#include "platform/jet/recordset.h"

#include <QList>
#include <QString>

#include <functional>

// Whether a failure is such a refusal.
bool isViewRefusal(int virhe);

// Tells the user of a refusal: the engine's text and what was left undone.
void tellRefusal(const QString& kuvaus, const QString& tekematta);

// Runs a write (or a read of a record a view showed); true when it was made. A refusal is told to
// the user with `tekematta` (what was not done: "Riviä ei poistettu.") and gives false; any other
// failure passes on.
bool runOrTellRefusal(const std::function<void()>& vaihe, const QString& tekematta);

// Deletes the records at the bookmarks, each as the view showed it, all of them in one transaction
// or none: a refusal at any of them rolls back the ones before, reads the recordset again (its
// first record current) and passes on.
void deleteRecordsOrNone(jet::Recordset& rs, const QList<jet::Bookmark>& rivit);

// What the windows tell when they delete none of the rows chosen, or not the one row.
inline const QString rivejaEiPoistettu = QStringLiteral("Yhtään valituista riveistä ei poistettu.");
inline const QString riviaEiPoistettu = QStringLiteral("Riviä ei poistettu.");
// What a grid tells when a typed value is refused.
inline const QString muutostaEiTallennettu = QStringLiteral("Muutosta ei tallennettu.");
// What a double click on an invoice's line tells when its payment mark is not toggled.
inline const QString merkintaaEiMuutettu = QStringLiteral("Maksuun-merkintää ei muutettu.");
