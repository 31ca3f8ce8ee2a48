#pragma once
// The form of a name the program gives what a run leaves while it works (a partial file, a work
// folder, a swap's files, a marker). The maker of such a name and the clean-up that removes what a
// killed run left take the form from one definition, so that the two cannot part: the clean-up
// takes only a name of exactly the form made, letter case included, and a random part only of its
// own length and alphabet. A folder shared with users holds their files beside these; a name that
// merely resembles one of the forms is theirs.
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace os {

class NameForm {
public:
    // Exactly this text.
    NameForm& text(const QString& fixed);
    // A text given when the name is made (the name of the file the run works for, say): one or
    // more characters, none of them "/". One such part at most.
    NameForm& given();
    // A decimal number given when the name is made, without leading zeros. One such part at most.
    NameForm& number();
    // `length` characters drawn at random from A–Z, a–z and 0–9 when the name is made.
    NameForm& random(int length);

    // A name of the form, the given part (if the form has one) being `given`.
    QString make(const QString& given = {}) const;
    // The same for the name of a file that the form's name goes beside: where the whole would be
    // longer than a folder lets a name be, the given part is cut short at the end of a character,
    // so that every name a file may have has one of the form too.
    QString makeFitting(const QString& given) const;
    bool matches(const QString& name) const;
    // Whether the form has a random part: a name taken already is made again with another.
    bool isRandom() const { return random_ > 0; }

private:
    struct Part {
        enum class Kind { Text, Given, Random } kind;
        QString text;
        int length = 0;
    };
    NameForm& add(Part part, const QString& pattern);

    QList<Part> parts_;
    QString pattern_;
    int random_ = 0;
    QRegularExpression re_;
};

}  // namespace os
