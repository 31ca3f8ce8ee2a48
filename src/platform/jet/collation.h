#pragma once
// Jet's text comparison under the Swedish/Finnish sort order: case-insensitive, accents counting,
// Å Ä Ö after Z; and Jet's Like patterns, matched case-insensitively in the same order.
#include <QList>
#include <QString>
#include <QStringView>

namespace jet {

// <0, 0 or >0 as a sorts before, with or after b.
int compareFinnish(QStringView a, QStringView b);
int compareFinnishUtf8(const char* a, int aLength, const char* b, int bLength);

// A Like pattern: * any run, ? one character, # one digit, [abc], [a-z], [!abc] one character
// of (or outside) a set, [] nothing. Throws vb::Error 93 on an unclosed set.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& value) const;

private:
    struct Element {
        enum class Kind { Any, One, Digit, Set, Character, Nothing };
        Kind kind = Kind::Character;
        QString characters;  // Character: one folded character; Set: its members
        QList<QPair<QString, QString>> ranges;
        bool negated = false;
    };
    bool matchesOne(const Element& element, QChar c, QChar folded) const;
    static Element readSet(const QString& pattern, int& i);

    QList<Element> elements_;
};

}  // namespace jet
