/*
 * Builds the form of a name from parts, each added both to a list that make() walks and to a
 * regular expression that matches() tests, so that names made and names recognised follow one
 * definition. The order of the chained calls is the order in the name.
 */
#include "platform/os/nameform.h"

#include <QFile>
#include <QRandomGenerator>

#include <climits>

namespace os {
namespace {

// Must stay within what the pattern in random() accepts, or matches() would reject names made
// here.
const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

}  // namespace

NameForm& NameForm::add(Part part, const QString& pattern)
{
    if (part.kind == Part::Kind::Random) random_ += part.length;
    parts_.append(std::move(part));
    pattern_ += pattern;
    re_ = QRegularExpression(QRegularExpression::anchoredPattern(pattern_),
                             QRegularExpression::DotMatchesEverythingOption);
    return *this;
}

NameForm& NameForm::text(const QString& fixed)
{
    return add({Part::Kind::Text, fixed}, QRegularExpression::escape(fixed));
}

NameForm& NameForm::given()
{
    return add({Part::Kind::Given, {}}, QStringLiteral("[^/]+"));
}

NameForm& NameForm::number()
{
    // Only the pattern differs from given(): make() inserts the text unchecked, so 007 would give
    // a name that matches() rejects.
    return add({Part::Kind::Given, {}}, QStringLiteral("[1-9][0-9]*"));
}

NameForm& NameForm::random(int length)
{
    return add({Part::Kind::Random, {}, length}, QStringLiteral("[A-Za-z0-9]{%1}").arg(length));
}

QString NameForm::make(const QString& given) const
{
    QString name;
    for (const Part& part : parts_) {
        switch (part.kind) {
        case Part::Kind::Text: name += part.text; break;
        case Part::Kind::Given: name += given; break;
        case Part::Kind::Random:
            // The system's generator: processes forked from one program share the state of Qt's
            // global one and would draw the same names.
            for (int i = 0; i < part.length; ++i)
                name += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
            break;
        }
    }
    return name;
}

QString NameForm::makeFitting(const QString& given) const
{
    // The bytes of everything but the given part: 7 for "." + given + ".lukko", leaving 248 where
    // NAME_MAX is 255.
    const qsizetype added = QFile::encodeName(make(QStringLiteral("x"))).size() - 1;
    QString fitting = given;
    // The limit counts encoded bytes, not QChars; a surrogate pair is cut whole.
    while (QFile::encodeName(fitting).size() > NAME_MAX - added)
        fitting.chop(fitting.size() >= 2 && fitting.back().isLowSurrogate() ? 2 : 1);
    return make(fitting);
}

bool NameForm::matches(const QString& name) const
{
    return re_.match(name).hasMatch();
}

}  // namespace os
