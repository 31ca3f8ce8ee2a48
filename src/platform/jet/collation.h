#pragma once
// Jet's text comparison under the Swedish/Finnish sort order: case-insensitive, accents counting,
// Å Ä Ö after Z; and Jet's Like patterns, matched case-insensitively in the same order.
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace jet {

// <0, 0 or >0 as a sorts before, with or after b.
int compareFinnish(QStringView a, QStringView b);
int compareFinnishUtf8(const char* a, int aLength, const char* b, int bLength);

// A Like pattern: * any run, ? one character, # one digit, [abc], [a-z], [!abc] one character
// of (or outside) a set, [] nothing. Throws vb::Error 93 on an unclosed set. Made and matched in
// time that grows with the pattern's length: a run of * is kept as one, and [] is left out.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& value) const;
    // The same of UTF-8 text; text that is all ASCII is matched without being made a QString.
    bool matchesUtf8(const char* value, int length) const;

private:
    struct Set {
        QString characters;  // its members, folded
        QList<QPair<QString, QString>> ranges;
        bool negated = false;
    };
    struct Element {
        enum class Kind : quint8 { Any, One, Digit, Set, Character };
        Kind kind = Kind::Character;
        char16_t character = 0;  // Character: the folded character
        qsizetype set = -1;  // Set: its place among the sets
    };
    bool matchesOne(const Element& element, QChar c, QChar folded) const;
    template <typename Text>
    bool matchesText(const Text& value) const;
    template <typename Text>
    bool endFits(const Text& value) const;
    // The set whose "[" stands at i, or none for "[]"; i moves to its "]".
    std::optional<Set> readSet(const QString& pattern, int& i) const;

    std::vector<Element> elements_;
    std::vector<Set> sets_;
    std::size_t fixedEnd_ = 0;  // the elements after the last *, none without a *
};

}  // namespace jet
