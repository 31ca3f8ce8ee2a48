#pragma once
// Splits a Jet SQL statement into tokens: words, [bracketed names], 'text' and "text" literals,
// numbers, #date# literals and operators.
#include <QList>
#include <QString>

namespace jet::sql {

struct Token {
    enum class Kind { End, Word, Name, String, Number, Date, Symbol };
    Kind kind = Kind::End;
    QString text;  // without brackets, quotes or number signs; doubled quotes made single
    int position = 0;  // offset in the statement
    int end = 0;  // offset just past the token

    // A bare word equal to the keyword, the case of letters ignored.
    bool isKeyword(const char* keyword) const;
    bool isSymbol(const char* symbol) const;
    // The token as the user wrote it, for messages.
    QString display() const;
};

// Throws vb::Error 3075 on a literal or name that does not end, or on a character that has no
// meaning in the dialect.
QList<Token> tokenize(const QString& statement);

}  // namespace jet::sql
