#include "register/korajaus.h"

#include "core/numerot.h"
#include "platform/jet/sqlparser.h"
#include "platform/jet/sqltokenizer.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QRegularExpression>

namespace {

constexpr int virheLausekkeessa = 3075;

[[noreturn]] void hylkaa(const QString& syy)
{
    throw vb::Error(virheLausekkeessa, syy);
}

// A number as typed, read the way amounts are typed; anything else is refused.
QString lukuna(const QString& arvo)
{
    static const QRegularExpression luku(QStringLiteral("^\\s*[-+]?[\\d\\s]*[.,]?[\\d\\s]*[.,]?\\d*\\s*$"));
    if (!arvo.contains(QRegularExpression(QStringLiteral("\\d"))) || !luku.match(arvo).hasMatch())
        hylkaa(QStringLiteral("Ehto ei ole luku: %1").arg(arvo));
    return fe_yleisValString(arvo);
}

// A date as typed (D.M.YYYY or a #…# literal) as a date literal; anything else is refused.
QString paivamaarana(const QString& arvo)
{
    const QString t = arvo.trimmed();
    if (t.size() > 2 && t.startsWith(QLatin1Char('#')) && t.endsWith(QLatin1Char('#'))
        && jet::sql::dateLiteralSerial(t.mid(1, t.size() - 2)))
        return t;
    const std::optional<QDateTime> paiva = vb::parseDate(t);
    if (!paiva) hylkaa(QStringLiteral("Ehto ei ole päivämäärä: %1").arg(arvo));
    return QLatin1Char('#') + paiva->toString(QStringLiteral("M/d/yyyy H:mm:ss")) + QLatin1Char('#');
}

bool onLike(const QString& operaattori)
{
    return operaattori.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString hakuehto(const jet::FieldDef& kentta, const QString& operaattori, const QString& arvo, Hakukaytto kaytto)
{
    const QString nimi = jet::quoteIdentifier(kentta.name);
    const QString lainattu = nimi + QLatin1Char(' ') + operaattori + QLatin1Char(' ') + jet::quoteText(arvo);
    const QString tekstina = QStringLiteral("'' & ") + lainattu;
    const auto paljas = [&](const QString& literaali) {
        return nimi + QLatin1Char(' ') + operaattori + QLatin1Char(' ') + literaali;
    };
    switch (kentta.type) {
    case jet::DaoType::Date:
        if (onLike(operaattori) || kaytto == Hakukaytto::Tulosjoukko) return tekstina;
        return paljas(paivamaarana(arvo));
    case jet::DaoType::Double: return onLike(operaattori) ? tekstina : paljas(lukuna(arvo));
    default: return lainattu;
    }
}

Suodatin jaaSuodatin(const QString& suodatin)
{
    const QList<jet::sql::Token> sanat = jet::sql::tokenize(suodatin);
    int syvyys = 0;
    for (qsizetype i = 0; i + 1 < sanat.size(); ++i) {
        const jet::sql::Token& sana = sanat[i];
        if (sana.isSymbol("(")) ++syvyys;
        if (sana.isSymbol(")")) --syvyys;
        if (syvyys == 0 && sana.isKeyword("ORDER") && sanat[i + 1].isKeyword("BY")) {
            Suodatin osat{suodatin.left(sana.position).trimmed(), suodatin.mid(sanat[i + 1].end).trimmed()};
            if (!osat.ehto.isEmpty()) jet::sql::parseExpression(osat.ehto);
            jet::sql::parseOrderList(osat.jarjestys);
            return osat;
        }
    }
    if (!suodatin.trimmed().isEmpty()) jet::sql::parseExpression(suodatin);
    return {suodatin.trimmed(), {}};
}

namespace {

QString kentanEhto(const jet::FieldDef& kentta, const QVariant& arvo)
{
    const QString nimi = jet::quoteIdentifier(kentta.name);
    if (arvo.isNull()) return QStringLiteral("ISNULL(%1)").arg(nimi);
    switch (kentta.type) {
    case jet::DaoType::Double:
        // Written in full, so that the comparison meets the stored number exactly.
        return nimi + QStringLiteral(" = ") + QString::number(arvo.toDouble(), 'g', 17);
    case jet::DaoType::Text:
    case jet::DaoType::Memo: return nimi + QStringLiteral(" = ") + jet::quoteText(arvo.toString());
    case jet::DaoType::Date: {
        const QDateTime aika = arvo.toDateTime();
        // A time of day would be lost by the date value; the full date-time text keeps it.
        if (aika.time() == QTime(0, 0))
            return QStringLiteral("CDate(%1) = DateValue(%2)").arg(nimi, jet::quoteText(vb::dateText(aika)));
        return QStringLiteral("CDate(%1) = CDate(%2)").arg(nimi, jet::quoteText(vb::dateText(aika)));
    }
    case jet::DaoType::Boolean: return nimi + (arvo.toBool() ? QStringLiteral(" = True") : QStringLiteral(" = False"));
    default: return nimi + QStringLiteral(" = ") + arvo.toString();
    }
}

}  // namespace

QString kaikkiKentatEhto(const jet::Recordset& rivi)
{
    QStringList ehdot;
    for (int i = 0; i < rivi.fieldCount(); ++i) ehdot << kentanEhto(rivi.field(i), rivi.value(i));
    return ehdot.join(QStringLiteral(" AND "));
}

QString reskontratunnisteEhto(const jet::Recordset& rivi)
{
    const QVariant tunniste = rivi.value(QStringLiteral("Reskontratunniste"));
    return QStringLiteral("[Reskontratunniste] = ")
        + jet::quoteText(tunniste.isNull() ? QString() : tunniste.toString());
}
