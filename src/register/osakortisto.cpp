#include "register/osakortisto.h"

#include "common/tyotiedostot.h"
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
const QString rajatunNimi = QStringLiteral("~rajattu.tmp");

// The open register table as a source of a statement on the subset's database.
QString kortistonTaulu()
{
    return jet::quoteIdentifier(gKortistoTaulu) + QStringLiteral(" IN ")
        + jet::quoteText(os::nativePath(gKortistoKanta));
}

bool onLuku(const QString& arvo)
{
    static const QRegularExpression luku(QStringLiteral("^\\s*[+-]?[\\d .,]*\\d[\\d .,]*$"));
    return luku.match(arvo).hasMatch();
}

}  // namespace

QString rajatunKanta()
{
    return tyotiedosto(rajatunNimi);
}

jet::Database avaaRajattu()
{
    return jet::Database::open(rajatunKanta());
}

void luoRajattuTyhjana()
{
    // Made once a run: the subset window may hold the file open while a table is taken into use.
    jet::Database kanta = os::isPlainFile(rajatunKanta()) ? avaaRajattu() : uusiTyokanta(rajatunNimi);
    jet::Transaction tapahtuma(kanta);
    if (kanta.hasTable(QStringLiteral("zzRajattu"))) kanta.execute(QStringLiteral("DROP TABLE [zzRajattu]"));
    kanta.execute(QStringLiteral("SELECT %1.* INTO [zzRajattu] FROM %2 WHERE False")
                      .arg(jet::quoteIdentifier(gKortistoTaulu), kortistonTaulu()));
    tapahtuma.commit();
}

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
        jet::Database kanta = avaaRajattu();
        jet::Transaction tapahtuma(kanta);
        if (!liita) kanta.execute(poistaRajatut);
        kanta.execute(QStringLiteral("INSERT INTO [zzRajattu] SELECT * FROM %1 WHERE %2").arg(kortistonTaulu(), ehto));
        tapahtuma.commit();
        return true;
    });
}

void tyhjennaRajattu()
{
    avaaRajattu().execute(poistaRajatut);
}
