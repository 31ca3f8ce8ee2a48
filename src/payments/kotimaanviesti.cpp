#include "payments/kotimaanviesti.h"

#include "core/numerot.h"
#include "platform/jet/typedrows.h"
#include "platform/os/files.h"
#include "platform/vb/strings.h"

#include <QDateTime>

#include <optional>

QString Asiakasnumerot::hae(const QString& myyjarekisteri, const QString& myyjanNumero)
{
    if (polku_ != myyjarekisteri || !rekisteri_) {
        sulje();
        polku_ = myyjarekisteri;
        if (!os::isPlainFile(os::nativePath(myyjarekisteri))) return {};
        // A look-up: the connection of the last run serves again while the register is unchanged.
        rekisteri_.emplace(jet::Database::openForLookup(os::nativePath(myyjarekisteri)));
    }
    const auto loytynyt = haetut_.constFind(myyjanNumero);
    if (loytynyt != haetut_.constEnd()) return *loytynyt;
    // Read once forward: a run looks up a number for each seller of its payments.
    std::optional<QString> asno;
    jet::forEachTypedRow(*rekisteri_, QStringLiteral("SELECT Asno FROM Myyjät WHERE Numero = ?"), {myyjanNumero},
                         jet::RowOrder::Table, [&](const jet::TypedRow& rivi) {
                             if (!asno) asno = rivi.isNull(0) ? QString() : rivi.value(0).toString();
                         });
    haetut_.insert(myyjanNumero, asno.value_or(QString()));
    return asno.value_or(QString());
}

void Asiakasnumerot::sulje()
{
    rekisteri_.reset();
    haetut_.clear();
    polku_.clear();
}

QChar viestinTyyppi(const QString& tyyppiTeksti)
{
    const QString tyyppi = vb::Trim(tyyppiTeksti);
    return tyyppi.isEmpty() ? u'1' : tyyppi[0];
}

QString yhdellaRivilla(const QString& viesti)
{
    return QString(viesti).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QString laskunTiedot(const QString& asno, const QString& laskunnumero, const QVariant& laskunPvm)
{
    const QString pvm =
        laskunPvm.isNull() ? QString(6, u' ') : laskunPvm.toDateTime().toString(QStringLiteral("yyMMdd"));
    return va(asno, 10) + va(laskunnumero, 15) + pvm + QString(39, u' ');
}
