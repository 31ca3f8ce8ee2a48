#include "core/numerot.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

const char* const kModule = "Numerot";
const QString kAmountMask = QStringLiteral("###########0.00");

// The last "." or "," is the decimal point; the earlier ones and all blanks only group digits.
// Every routine reads typed amounts this way, so "1.234,56" is never cut to 1.234.
QString withDecimalPoint(const QString& teksti)
{
    qsizetype separators = teksti.count(u'.') + teksti.count(u',');
    QString t;
    t.reserve(teksti.size());
    for (QChar c : teksti) {
        if (c == u' ') continue;
        if (c == u'.' || c == u',') {
            if (--separators == 0) t += u'.';
            continue;
        }
        t += c;
    }
    return t;
}

double dividedByFactor(double value)
{
    if (gEuroKerroin == 0) vb::raise(11);
    return value / gEuroKerroin;
}

bool endsWithAny(const QString& upper, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes)
        if (upper.endsWith(QLatin1String(suffix))) return true;
    return false;
}

// A trailing mark of the other currency (or "+") means the amount was typed in that currency.
// The converted amount goes on as its 15-digit text, which makes 59,4573 mk exactly 10 euros.
QString inCompanyCurrency(const QString& t)
{
    const QString upper = t.toUpper();
    if (gRahayksikko == u"EURO" && endsWithAny(upper, {"M", "MK", "+"}))
        return vb::invariantNumberText(dividedByFactor(vb::Val(t)));
    if (gRahayksikko == u"mk" && endsWithAny(upper, {"E", "EUR", "EURO", "+"}))
        return vb::invariantNumberText(vb::Val(t) * gEuroKerroin);
    return t;
}

// A value's 15 significant digits "d.dddddddddddddde±XX", where the platform's formatting starts
// from; the digits count of the text.
int viisitoistaNumeroa(double luku, char (&teksti)[32])
{
    return int(std::to_chars(teksti, teksti + sizeof teksti, luku, std::chars_format::scientific, 14).ptr - teksti);
}

// A stored amount is mostly the double nearest to a whole number of cents: its 15 digits are those
// cents (the double lies within half a unit of the 15th digit of them), so it reads back and rounds
// to cents as it is, without its digits being written out.
std::optional<double> tasaSentteina(double luku)
{
    if (!(std::abs(luku) < 1e13)) return std::nullopt;
    if (std::nearbyint(luku * 100) / 100 != luku) return std::nullopt;
    return luku == 0 ? 0.0 : luku;
}

// The platform's "0.00" formatting rounds on the decimal form; reading it back gives the cents.
// Reports and journals round every share and line, so the digits are rounded here directly;
// what the text would give for values of 10^13 and above (and for no number) it still gives.
double roundedToCents(double luku)
{
    if (const std::optional<double> sellaisenaan = tasaSentteina(luku)) return *sellaisenaan;
    const std::optional<qint64> sentit = pyoristettyna(luku, 2);
    if (!sentit) return fe_yleisval(vb::Format(luku, QStringLiteral("0.00")));
    // A whole number of cents divided by 100 is the double nearest to the cents' text.
    return *sentit == 0 ? 0.0 : double(*sentit) / 100.0;
}

// A number read back from its displayed text: its 15 significant digits.
double naytettyLuku(double luku)
{
    if (const std::optional<double> sellaisenaan = tasaSentteina(luku)) return *sellaisenaan;
    char teksti[32];
    const int pituus = viisitoistaNumeroa(luku, teksti);
    double tulos = 0;
    std::from_chars(teksti, teksti + pituus, tulos);
    return tulos == 0 ? 0.0 : tulos;
}

QString padded(const QString& teksti, qint16 n, QChar fill)
{
    return n <= 0 ? QString() : teksti.left(n).leftJustified(n, fill);
}

}  // namespace

std::optional<qint64> pyoristettyna(double luku, int desimaalit)
{
    if (!std::isfinite(luku) || std::abs(luku) >= 1e13) return std::nullopt;
    char teksti[32];
    const int pituus = viisitoistaNumeroa(std::abs(luku), teksti);
    int eksponentti = 0;
    std::from_chars(teksti + (teksti[17] == '+' ? 18 : 17), teksti + pituus, eksponentti);
    // The digits before the cut: the whole part and the decimals.
    const int jaa = eksponentti + 1 + desimaalit;
    if (jaa < 0) return 0;
    qint64 yksikot = 0;
    for (int i = 0; i < jaa; ++i) yksikot = yksikot * 10 + (i < 15 ? teksti[i == 0 ? 0 : i + 1] - '0' : 0);
    if (jaa < 15 && teksti[jaa == 0 ? 0 : jaa + 1] >= '5') ++yksikot;
    return luku < 0 ? -yksikot : yksikot;
}

double fe_yleisval(const QString& teksti)
{
    return trapped(210101, kModule, "fe_yleisval", 0.0,
                   [&] { return vb::Val(inCompanyCurrency(withDecimalPoint(teksti))); });
}

double fe_NullNollaksi(const QVariant& arvo)
{
    if (!arvo.isValid() || arvo.isNull()) return 0;
    // A stored number's text is its 15 digits, which read back directly.
    if (arvo.typeId() == QMetaType::Double && std::isfinite(arvo.toDouble())) return naytettyLuku(arvo.toDouble());
    return fe_yleisval(vb::Format(arvo));
}

QString fe_yleisValString(const QString& teksti)
{
    return trapped(210102, kModule, "fe_yleisValString", QString(), [&] {
        const QString t = withDecimalPoint(teksti);
        return t.trimmed().isEmpty() ? QStringLiteral("0") : t;
    });
}

QString fe_RahamaaraTapa(const QString& teksti, bool pysy)
{
    return trapped(210103, kModule, "fe_RahamaaraTapa", QString(), [&] {
        const QString t = withDecimalPoint(teksti);
        return vb::Format(vb::Val(pysy ? t : inCompanyCurrency(t)), kAmountMask);
    });
}

QString fe_rahamaara(const QString& teksti)
{
    return fe_RahamaaraTapa(teksti, false);
}

QString fe_RahamaaraPysy(const QString& teksti)
{
    return fe_RahamaaraTapa(teksti, true);
}

QString fe_RahamaaraLuvusta(double luku)
{
    return fe_rahamaara(vb::invariantNumberText(luku));
}

QString fe_EuroistaMarkoiksi(const QString& teksti)
{
    return fe_RahamaaraPysy(vb::invariantNumberText(fe_yleisval(teksti) * gEuroKerroin));
}

QString fe_MarkoistaEuroiksi(const QString& teksti)
{
    return fe_RahamaaraPysy(vb::invariantNumberText(dividedByFactor(fe_yleisval(teksti))));
}

double fe_Muuntokerroin()
{
    if (gEuroKerroin == 0) gEuroKerroin = 5.94573;
    return gEuroKerroin;
}

double KaksDes(double luku)
{
    return trapped(210104, kModule, "KaksDes", 0.0, [&] { return roundedToCents(luku); });
}

double fe_KaksDes(double luku)
{
    return trapped(210105, kModule, "fe_KaksDes", 0.0, [&] { return roundedToCents(luku); });
}

QString fe_RahayksikkoMk()
{
    return QStringLiteral("mk");
}

QString fe_RahayksikkoEuro()
{
    return QStringLiteral("euro");
}

QString fe_Rahayksikko()
{
    if (gRahayksikko == u"mk") return fe_RahayksikkoMk();
    if (gRahayksikko == u"EURO") return fe_RahayksikkoEuro();
    return QString();
}

QString fe_RahayksikkoPartitiivi()
{
    if (gRahayksikko.isEmpty()) return QString();
    return gRahayksikko == u"EURO" ? QStringLiteral("euroa") : QStringLiteral("markkaa");
}

QString fe_ValiJaRahayksikko()
{
    return u' ' + gRahayksikko;
}

QString va(const QString& teksti, qint16 n)
{
    return trapped(210106, kModule, "va", QString(), [&] { return padded(teksti, n, u' '); });
}

QString pi(const QString& teksti, qint16 n)
{
    return trapped(210107, kModule, "pi", QString(), [&] { return padded(teksti, n, u'.'); });
}

QString no(const QString& teksti, qint16 n)
{
    return trapped(210108, kModule, "no", QString(), [&] {
        if (n <= 0) return QString();
        return teksti.size() >= n ? teksti.right(n) : teksti.rightJustified(n, u'0');
    });
}

QString oi(const QString& teksti, qint16 n)
{
    return trapped(210109, kModule, "oi", QString(), [&] {
        if (n <= 0) return QString();
        if (teksti.size() <= n) return teksti.rightJustified(n, u' ');
        return fe_yleisval(teksti) == 0 ? teksti.right(n) : u'>' + teksti.right(n - 1);
    });
}

QString fe_repeat(qint32 n, const QString& teksti)
{
    return trapped(210110, kModule, "fe_repeat", QString(), [&] { return n <= 0 ? QString() : teksti.repeated(n); });
}

QString fe_IlmanEtunollia(const QString& teksti)
{
    qsizetype zeros = 0;
    while (zeros < teksti.size() && teksti[zeros] == u'0') ++zeros;
    return teksti.mid(zeros);
}
