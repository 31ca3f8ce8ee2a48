#include "common/tekstit.h"

#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/os/codepage.h"
#include "platform/vb/strings.h"

#include <QStringList>

#include <algorithm>

namespace {

using os::CodePage;

constexpr QChar kInvertedQuestionMark(0x00BF);
constexpr QChar kRightSingleQuote(0x2019);

// Leftmost replacement, searching again from the start after each one. Text before the
// replaced occurrence is unchanged and held no occurrence, so the next search may begin just
// short of it without changing the result.
// A replacement can rebuild the searched text with its neighbours for ever: a text of
// fixed length then comes back (caught by keeping one earlier text and moving it on at
// doubling distances), a growing one passes any bound. Such rewriting falls back to
// replacing each occurrence of the original once.
QString replaceRepeatedly(const QString& text, const QString& find, const QString& replacement)
{
    const QString eachOnce = QString(text).replace(find, replacement);
    const qsizetype lengthLimit = 16 * (eachOnce.size() + 256);
    QString result = text;
    QString earlier = text;
    qint64 stepsSinceEarlier = 0;
    qint64 distance = 1;
    qsizetype from = 0;
    while ((from = result.indexOf(find, from)) >= 0) {
        result.replace(from, find.size(), replacement);
        from = qMax<qsizetype>(0, from - find.size() + 1);
        if (result.size() > lengthLimit || result == earlier) return eachOnce;
        if (++stepsSinceEarlier == distance) {
            earlier = result;
            stepsSinceEarlier = 0;
            distance *= 2;
        }
    }
    return result;
}

// The Windows-1252 reading of the UTF-8 bytes of a text.
QString utf8AsByteText(const QString& text)
{
    return os::decode(text.toUtf8(), CodePage::Windows1252);
}

const QStringList& utf8Markers()
{
    static const QStringList markers = [] {
        const QString characters = QStringLiteral(
            u"ÄÅÇÉÑÖÌáâäãåçéèêëíìîïñóòôöõúùûü°¢£§•¶ß®©™´¨ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø¿¡¬√ƒ≈∆«»…ÀÃÕŒœ–—“”‘’"
            u"÷◊ÿŸ⁄€‹›ﬁﬂ‡·‚„‰ÂÚÁËÈÍÎÏÓÔ\uF8FFÒÛÙıˆ˜¯˘˙˚¸˝˛ˇš¦²³¹¼½¾Ð×ÝÞðýþ");
        QStringList list;
        for (QChar c : characters) list << utf8AsByteText(QString(c));
        // The first two bytes of U+2000-U+203F and of U+2240-U+227F.
        list << utf8AsByteText(QStringLiteral(u"\u2000")).left(2) << utf8AsByteText(QStringLiteral(u"\u2240")).left(2);
        return list;
    }();
    return markers;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// One character for a run of a lead byte and its continuation bytes: only a two-byte
// sequence of a character Windows-1252 has survives.
QChar characterOfRun(const QByteArray& bytes, qsizetype lead, qsizetype length)
{
    const auto first = static_cast<unsigned char>(bytes[lead]);
    if ((first & 0xE0) != 0xC0 || length != 2) return kInvertedQuestionMark;
    const auto second = static_cast<unsigned char>(bytes[lead + 1]);
    const char16_t code = char16_t((first & 31) * 64 + (second & 63));
    return os::hasCharacter(code, CodePage::Windows1252) ? QChar(code) : kInvertedQuestionMark;
}

}  // namespace

QString fe_KorvaaKaikki(const QString& teksti, const QString& haettava, const QString& korvaava)
{
    // An empty searched text is found everywhere and replaces nothing.
    if (haettava.isEmpty()) return teksti;
    return replaceRepeatedly(teksti, haettava, korvaava);
}

qint32 fe_cposr(const QString& teksti, const QString& haettava)
{
    return trapped(0, "Tekstit", "fe_cposr", qint32(0),
                   [&] { return haettava.isEmpty() ? 0 : qint32(teksti.lastIndexOf(haettava) + 1); });
}

qint32 fe_EsiintymiaKpl(const QString& teksti, const QString& haettava)
{
    return haettava.isEmpty() ? 0 : qint32(teksti.count(haettava));
}

QString fe_Kentta(const QString& teksti, int n, const QString& erotin)
{
    if (n <= 0 || erotin.isEmpty()) return {};
    const QStringList fields = teksti.split(erotin);
    return n <= fields.size() ? fields[n - 1] : QString();
}

QString fe_IlmanValilyonteja(const QString& teksti)
{
    return QString(teksti).remove(u' ');
}

QString fe_PolkuIlmanValilyonteja(const QString& polku)
{
    return fe_IlmanValilyonteja(polku);
}

QString fe_IlmanRivinvaihtoja(const QString& arvo)
{
    QString text = arvo;
    text.removeIf([](QChar c) { return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\t'; });
    return vb::Trim(text);
}

QString fe_etunollatpois(const QString& teksti)
{
    return trapped(6018, "Tekstit", "fe_etunollatpois", QString(), [&] { return fe_IlmanEtunollia(vb::Trim(teksti)); });
}

QString fe_rv()
{
    return QStringLiteral("\r\n");
}

bool fe_OnkoUTF8(const QString& teksti)
{
    const QStringList& markers = utf8Markers();
    return std::any_of(markers.begin(), markers.end(),
                       [&](const QString& marker) { return teksti.contains(marker, Qt::CaseInsensitive); });
}

QString fe_UTF8Ansiksi(const QString& arvo)
{
    static const QByteArray rightSingleQuote = QString(kRightSingleQuote).toUtf8();
    const QByteArray bytes = os::encode(arvo, CodePage::Windows1252);
    QString result;
    result.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            result += QChar(byte);
            ++i;
        } else if (bytes.mid(i, rightSingleQuote.size()) == rightSingleQuote) {
            result += kRightSingleQuote;
            i += rightSingleQuote.size();
        } else {
            qsizetype end = i + 1;
            while (end < bytes.size() && isContinuation(static_cast<unsigned char>(bytes[end]))) ++end;
            result += characterOfRun(bytes, i, end - i);
            i = end;
        }
    }
    return result;
}

QString fe_KorjaaUTF8(const QString& arvo)
{
    return fe_OnkoUTF8(arvo) ? fe_UTF8Ansiksi(arvo) : arvo;
}

QString fe_AnsiUTF8Koodiksi(const QString& teksti)
{
    return utf8AsByteText(teksti);
}

QString fe_XmlMerkitEntiteeteiksi(const QString& arvo)
{
    // One pass, and a text with nothing to escape is not copied: every value of a payment file
    // goes through here.
    const auto entiteetti = [](QChar c) -> QLatin1StringView {
        switch (c.unicode()) {
        case u'&': return QLatin1StringView("&amp;");
        case u'<': return QLatin1StringView("&lt;");
        case u'>': return QLatin1StringView("&gt;");
        case u'\'': return QLatin1StringView("&apos;");
        case u'"': return QLatin1StringView("&quot;");
        default: return {};
        }
    };
    qsizetype i = 0;
    while (i < arvo.size() && entiteetti(arvo.at(i)).isNull()) ++i;
    if (i == arvo.size()) return arvo;
    QString tulos = arvo.left(i);
    tulos.reserve(arvo.size() + 16);
    for (; i < arvo.size(); ++i) {
        const QLatin1StringView korvaus = entiteetti(arvo.at(i));
        if (korvaus.isNull())
            tulos += arvo.at(i);
        else
            tulos += korvaus;
    }
    return tulos;
}

QString fe_SqlLainausmerkitKuntoon(const QString& kysely)
{
    return QString(kysely)
        .replace(kRightSingleQuote, u'\'')
        .replace(QChar(0x201D), QStringLiteral("''"))
        .replace(QChar(0x2013), u'-');
}
