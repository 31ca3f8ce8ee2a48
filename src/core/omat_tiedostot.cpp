#include "core/omat_tiedostot.h"

#include "core/globals.h"
#include "platform/jet/ownnames.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Files of a kind the user may name himself (a ledger chosen in a dialog, a journal saved under a
// name of his choice), known by their extension, its letters in either case.
const QRegularExpression& omatLajit()
{
    static const QRegularExpression lajit(QStringLiteral("^[^/\\\\]+\\.(kvo|qmk|qnp|oma|lom)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return lajit;
}

// The names the program gives, each exactly as it gives them.
const QStringList& kiinteatNimet()
{
    static const QStringList nimet{
        QStringLiteral("virhelog.txt"),  // the error log of the data root
        QStringLiteral("~varattu.txt"),  // the mark of a company entered
        QStringLiteral(".vaihto.suunnitelma"),  // a swap's plan and hold
        QStringLiteral(".vaihto.kaytossa"),
    };
    return nimet;
}

// The copies the program keeps of a file of its own beside it: a numbered copy of the ledger or
// the register ("yritys.001"), the ledger's copy before its tables are updated ("yritys_kvo_<time>
// .var"), the copy a maintenance keeps ("<name>.<n>.bak"), a swap's new and old file
// (".<name>.uusi", ".<name>.vanha"), and the lock file the writers of a settings file take turns
// by (".<name>.lukko").
bool onOmanTiedostonKopio(const QString& nimi)
{
    static const QRegularExpression numeroitu(QStringLiteral("^(.+)\\.[0-9]{3}$"));
    static const QRegularExpression ennenPaivitysta(QStringLiteral("^.+_kvo_[0-9]{14}\\.var$"));
    static const QRegularExpression vara(QStringLiteral("^(.+)\\.[0-9]+\\.bak$"));
    static const QRegularExpression vaihdossa(QStringLiteral("^\\.(.+)\\.(uusi|vanha|lukko)$"));
    if (numeroitu.match(nimi).hasMatch() || ennenPaivitysta.match(nimi).hasMatch()) return true;
    for (const QRegularExpression* muoto : {&vara, &vaihdossa}) {
        const QRegularExpressionMatch osuma = muoto->match(nimi);
        if (osuma.hasMatch()) return onOhjelmanOmaNimi(osuma.captured(1));
    }
    return false;
}

bool onSamaKansio(const QString& kansio, const QString& toinen)
{
    return !toinen.isEmpty() && os::isSameFile(kansio, os::nativePath(toinen));
}

}  // namespace

bool onOhjelmanOmaNimi(const QString& nimi)
{
    return kiinteatNimet().contains(nimi) || omatLajit().match(nimi).hasMatch() || onOmanTiedostonKopio(nimi);
}

// A company folder is a folder of the data root, but for a hidden one (the work folder of a file
// built there) and the work folder of a run that keeps its work files there (when the folder for
// temporary files is the data root).
bool onJaettuKansio(const QString& kansio)
{
    if (gJuurenPolku.isEmpty()) return false;
    if (onSamaKansio(kansio, gJuurenPolku) || onSamaKansio(kansio, gYrityksenHakemisto)) return true;
    const QFileInfo paikka(kansio);
    return !paikka.fileName().startsWith(u'.') && onSamaKansio(paikka.absolutePath(), gJuurenPolku)
        && !os::workFolderInUse(kansio);
}

void kerroOmatTiedostonimet()
{
    jet::setOwnDatabaseNames({onJaettuKansio, onOhjelmanOmaNimi, {}});
}
