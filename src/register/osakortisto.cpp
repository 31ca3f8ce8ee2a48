#include "register/osakortisto.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QRegularExpression>

namespace {

const QString poistaRajatut = QStringLiteral("DELETE * FROM [zzRajattu]");

bool onLuku(const QString& arvo)
{
    static const QRegularExpression luku(QStringLiteral("^\\s*[+-]?[\\d .,]*\\d[\\d .,]*$"));
    return luku.match(arvo).hasMatch();
}

}  // namespace

const QStringList& rajausOperaattorit()
{
    static const QStringList operaattorit{QStringLiteral("="),  QStringLiteral("LIKE"), QStringLiteral(">"),
                                          QStringLiteral(">="), QStringLiteral("<"),    QStringLiteral("<="),
                                          QStringLiteral("<>")};
    return operaattorit;
}

QString rajausehto(const jet::FieldDef& kentta, const QString& operaattori, const QString& arvo)
{
    if (!rajausOperaattorit().contains(operaattori))
        throw vb::Error(3075, QStringLiteral("Tuntematon vertailu: %1").arg(operaattori));
    QString arvona;
    if (kentta.type == jet::DaoType::Double) {
        if (!onLuku(arvo))
            throw vb::Error(3075, QStringLiteral("Kenttään %1 verrataan lukuun: %2").arg(kentta.name, arvo));
        arvona = fe_yleisValString(arvo);
    } else {
        arvona = jet::quoteText(arvo);
    }
    return jet::quoteIdentifier(kentta.name) + QLatin1Char(' ') + operaattori + QLatin1Char(' ') + arvona;
}

bool RajausSQL(const QString& ehto, bool liita)
{
    ui::BusyCursor odota;
    return trapped(0, "KoRajaus", "RajausSQL", false, [&] {
        jet::Database kanta = jet::Database::open(os::nativePath(gKortistoKanta));
        jet::Transaction tapahtuma(kanta);
        if (!liita) kanta.execute(poistaRajatut);
        kanta.execute(QStringLiteral("INSERT INTO [zzRajattu] SELECT * FROM %1 WHERE %2")
                          .arg(kanta.quotedTable(gKortistoTaulu), ehto));
        tapahtuma.commit();
        return true;
    });
}

void tyhjennaRajattu()
{
    jet::Database::open(os::nativePath(gKortistoKanta)).execute(poistaRajatut);
}
