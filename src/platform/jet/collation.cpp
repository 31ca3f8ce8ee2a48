#include "platform/jet/collation.h"

#include "platform/jet/errors.h"
#include "platform/vb/error.h"

#include <unicode/ucol.h>
#include <algorithm>
#include <memory>

namespace jet {

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorCloser>;

// Secondary strength: a = A, but a < á, as Jet compares.
CollatorHandle openFinnishCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open("fi", &status));
    if (U_FAILURE(status))
        throw vb::Error(3001,
                        QStringLiteral("Suomenkielinen lajittelu ei ole käytettävissä: %1")
                            .arg(QString::fromLatin1(u_errorName(status))));
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    return collator;
}

// A collator is not safe to share between threads; each thread opens its own once.
const UCollator* finnishCollator()
{
    thread_local CollatorHandle collator = openFinnishCollator();
    return collator.get();
}

// For blanks, digits and unaccented Latin letters the Finnish order is the order of the
// lower-case ASCII codes (blank < digits < letters, case ignored), which spares the collator the
// most common comparisons: codes, states, numbers and plain names. Each byte's key is read from
// a table, as an index sorts by comparing its keys many times over: the lower-case code of a
// plain byte, 0 for any other.
struct PlainKeys {
    unsigned char of[256];
};
constexpr PlainKeys plainKeys = [] {
    PlainKeys keys{};
    keys.of[' '] = ' ';
    for (int c = '0'; c <= '9'; ++c) keys.of[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) keys.of[c] = keys.of[c - 'a' + 'A'] = static_cast<unsigned char>(c);
    return keys;
}();

// ASCII folds to lower case without a look-up in the character tables.
QChar folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80) return c.toCaseFolded();
    return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + ('a' - 'A'))) : c;
}

// nullopt when either text has a byte outside the plain set.
std::optional<int> comparePlain(const char* a, int aLength, const char* b, int bLength)
{
    const int common = aLength < bLength ? aLength : bLength;
    int result = 0;
    for (int i = 0; i < common; ++i) {
        const unsigned char ka = plainKeys.of[static_cast<unsigned char>(a[i])];
        const unsigned char kb = plainKeys.of[static_cast<unsigned char>(b[i])];
        if (ka == 0 || kb == 0) return std::nullopt;
        if (result == 0 && ka != kb) result = ka < kb ? -1 : 1;
    }
    const char* longer = aLength > common ? a : b;
    const int longerLength = aLength > common ? aLength : bLength;
    for (int i = common; i < longerLength; ++i)
        if (plainKeys.of[static_cast<unsigned char>(longer[i])] == 0) return std::nullopt;
    if (result != 0) return result;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

}  // namespace

int compareFinnishUtf8(const char* a, int aLength, const char* b, int bLength)
{
    if (const std::optional<int> plain = comparePlain(a, aLength, b, bLength)) return *plain;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(finnishCollator(), a, aLength, b, bLength, &status);
    return U_FAILURE(status) ? 0 : int(result);
}

int compareFinnish(QStringView a, QStringView b)
{
    const QByteArray a8 = a.toUtf8();
    const QByteArray b8 = b.toUtf8();
    return compareFinnishUtf8(a8.constData(), int(a8.size()), b8.constData(), int(b8.size()));
}

LikePattern::LikePattern(const QString& pattern)
{
    elements_.reserve(std::size_t(pattern.size()));
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Element element;
        if (c == QLatin1Char('*')) {
            if (!elements_.empty() && elements_.back().kind == Element::Kind::Any) continue;
            element.kind = Element::Kind::Any;
        } else if (c == QLatin1Char('?')) {
            element.kind = Element::Kind::One;
        } else if (c == QLatin1Char('#')) {
            element.kind = Element::Kind::Digit;
        } else if (c == QLatin1Char('[')) {
            std::optional<Set> set = readSet(pattern, i);
            if (!set) continue;  // [] takes no character
            element.kind = Element::Kind::Set;
            element.set = qsizetype(sets_.size());
            sets_.push_back(std::move(*set));
        } else {
            element.character = c.toCaseFolded().unicode();
        }
        elements_.push_back(element);
    }
    const auto lastAny = std::find_if(elements_.rbegin(), elements_.rend(),
                                      [](const Element& e) { return e.kind == Element::Kind::Any; });
    if (lastAny != elements_.rend()) fixedEnd_ = std::size_t(lastAny - elements_.rbegin());
}

std::optional<LikePattern::Set> LikePattern::readSet(const QString& pattern, int& i) const
{
    const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
    if (close < 0) throw vb::Error(93, errorMessage(93, pattern));
    QString body = pattern.mid(i + 1, close - i - 1);
    i = close;
    if (body.isEmpty()) return std::nullopt;
    Set set;
    if (body.startsWith(QLatin1Char('!')) && body.size() > 1) {
        set.negated = true;
        body.remove(0, 1);
    }
    for (int k = 0; k < body.size(); ++k) {
        const bool isRange = k + 2 < body.size() && body[k + 1] == QLatin1Char('-');
        if (isRange) {
            set.ranges.append({QString(body[k]), QString(body[k + 2])});
            k += 2;
        } else {
            set.characters += body[k].toCaseFolded();
        }
    }
    return set;
}

bool LikePattern::matchesOne(const Element& element, QChar c, QChar folded) const
{
    switch (element.kind) {
    case Element::Kind::One: return true;
    case Element::Kind::Digit: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Element::Kind::Character: return element.character == folded.unicode();
    case Element::Kind::Set: {
        const Set& set = sets_[std::size_t(element.set)];
        bool member = set.characters.contains(folded);
        for (const auto& [low, high] : set.ranges) {
            const QString one(c);
            member = member || (compareFinnish(low, one) <= 0 && compareFinnish(one, high) <= 0);
        }
        return member != set.negated;
    }
    case Element::Kind::Any: break;
    }
    return false;
}

// The elements after the last * take the last characters one each: a text whose end does not fit
// them fails without going back, as most do against "*Oy" or "*7 Oy".
template <typename Text>
bool LikePattern::endFits(const Text& value) const
{
    const auto count = qsizetype(fixedEnd_);
    if (count > value.size()) return false;
    const std::size_t first = elements_.size() - fixedEnd_;
    for (qsizetype k = 0; k < count; ++k) {
        const QChar c(value[value.size() - count + k]);
        if (!matchesOne(elements_[first + std::size_t(k)], c, folded(c))) return false;
    }
    return true;
}

// Every element but * takes exactly one character, so the last * met is the only one worth going
// back to: the match takes at most the product of the two lengths.
template <typename Text>
bool LikePattern::matchesText(const Text& value) const
{
    if (!endFits(value)) return false;
    const auto isAny = [this](std::size_t e) { return elements_[e].kind == Element::Kind::Any; };
    std::size_t e = 0;
    qsizetype p = 0;
    std::optional<std::size_t> starElement;
    qsizetype starPosition = 0;
    while (p < value.size()) {
        if (e < elements_.size() && isAny(e)) {
            starElement = e++;
            starPosition = p;
        } else if (e < elements_.size() && matchesOne(elements_[e], QChar(value[p]), folded(QChar(value[p])))) {
            ++e;
            ++p;
        } else if (starElement) {
            e = *starElement + 1;
            p = ++starPosition;
        } else {
            return false;
        }
    }
    while (e < elements_.size() && isAny(e)) ++e;
    return e == elements_.size();
}

bool LikePattern::matches(const QString& value) const
{
    return matchesText(QStringView(value));
}

bool LikePattern::matchesUtf8(const char* value, int length) const
{
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(value[i]) >= 0x80) return matches(QString::fromUtf8(value, length));
    }
    return matchesText(QLatin1StringView(value, length));
}

}  // namespace jet
