#include "platform/jet/sqltokenizer.h"

#include "platform/vb/error.h"

namespace jet::sql {

bool Token::isKeyword(const char* keyword) const
{
    return kind == Kind::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char* symbol) const
{
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

QString Token::display() const
{
    switch (kind) {
    case Kind::End: return QStringLiteral("lauseen loppu");
    case Kind::Name: return QLatin1Char('[') + text + QLatin1Char(']');
    case Kind::String: return QLatin1Char('\'') + text + QLatin1Char('\'');
    case Kind::Date: return QLatin1Char('#') + text + QLatin1Char('#');
    default: return text;
    }
}

namespace {

[[noreturn]] void badText(const QString& what, const QString& statement, int position)
{
    throw vb::Error(3075, QStringLiteral("%1 kyselyn lausekkeessa '%2'.").arg(what, statement.mid(position, 40)));
}

bool startsWord(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesWord(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Tokenizer {
public:
    explicit Tokenizer(const QString& statement) : s_(statement) {}

    QList<Token> run()
    {
        QList<Token> tokens;
        while (true) {
            skipBlanks();
            if (i_ >= s_.size()) break;
            Token token = next(tokens.isEmpty() ? nullptr : &tokens.last());
            token.end = i_;
            tokens.append(std::move(token));
        }
        tokens.append(Token{Token::Kind::End, QString(), int(s_.size()), int(s_.size())});
        return tokens;
    }

private:
    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    }

    Token next(const Token* previous)
    {
        const int start = i_;
        const QChar c = s_[i_];
        if (startsWord(c)) return word(start);
        if (c == QLatin1Char('['))
            return enclosed(start, QLatin1Char(']'), Token::Kind::Name, "Virheelliset hakasulkeet nimessä");
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) return quoted(start, c);
        if (c == QLatin1Char('#'))
            return enclosed(start, QLatin1Char('#'), Token::Kind::Date, "Syntaksivirhe päivämäärässä");
        if (c.isDigit() || (c == QLatin1Char('.') && nextIsDigit() && !endsOperand(previous))) return number(start);
        return symbol(start);
    }

    bool nextIsDigit() const { return i_ + 1 < s_.size() && s_[i_ + 1].isDigit(); }

    static bool endsOperand(const Token* previous)
    {
        return previous
            && (previous->kind == Token::Kind::Word || previous->kind == Token::Kind::Name || previous->isSymbol(")"));
    }

    // Left$, Mid$ and the other text functions keep their "$" form.
    Token word(int start)
    {
        while (i_ < s_.size() && continuesWord(s_[i_])) ++i_;
        if (i_ < s_.size() && s_[i_] == QLatin1Char('$')) ++i_;
        return Token{Token::Kind::Word, s_.mid(start, i_ - start), start};
    }

    Token enclosed(int start, QChar close, Token::Kind kind, const char* what)
    {
        const int end = s_.indexOf(close, start + 1);
        if (end < 0) badText(QString::fromUtf8(what), s_, start);
        i_ = end + 1;
        return Token{kind, s_.mid(start + 1, end - start - 1), start};
    }

    // Taken a stretch up to each quote at a time: a doubled quote stands for one.
    Token quoted(int start, QChar quote)
    {
        QString text;
        ++i_;
        while (true) {
            const qsizetype close = s_.indexOf(quote, i_);
            if (close < 0) badText(QStringLiteral("Syntaksivirhe merkkijonossa"), s_, start);
            text.append(QStringView(s_).mid(i_, close - i_));
            i_ = int(close) + 1;
            if (i_ < s_.size() && s_[i_] == quote) {
                text += quote;
                ++i_;
                continue;
            }
            return Token{Token::Kind::String, text, start};
        }
    }

    Token number(int start)
    {
        digits();
        if (i_ < s_.size() && s_[i_] == QLatin1Char('.')) {
            ++i_;
            digits();
        }
        if (i_ < s_.size() && (s_[i_] == QLatin1Char('e') || s_[i_] == QLatin1Char('E'))) {
            int j = i_ + 1;
            if (j < s_.size() && (s_[j] == QLatin1Char('+') || s_[j] == QLatin1Char('-'))) ++j;
            if (j < s_.size() && s_[j].isDigit()) {
                i_ = j;
                digits();
            }
        }
        if (i_ < s_.size() && startsWord(s_[i_])) badText(QStringLiteral("Syntaksivirhe luvussa"), s_, start);
        return Token{Token::Kind::Number, s_.mid(start, i_ - start), start};
    }

    void digits()
    {
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
    }

    Token symbol(int start)
    {
        static const char* const twoCharacter[] = {"<>", "<=", ">="};
        for (const char* op : twoCharacter) {
            if (QStringView(s_).mid(i_, 2) == QLatin1String(op)) {
                i_ += 2;
                return Token{Token::Kind::Symbol, QString::fromLatin1(op), start};
            }
        }
        static const QString single = QStringLiteral("(),.*+-/\\^&=<>;?");
        if (!single.contains(s_[i_])) badText(QStringLiteral("Virheellinen merkki '%1'").arg(s_[i_]), s_, start);
        return Token{Token::Kind::Symbol, QString(s_[i_++]), start};
    }

    const QString& s_;
    int i_ = 0;
};

}  // namespace

QList<Token> tokenize(const QString& statement)
{
    return Tokenizer(statement).run();
}

}  // namespace jet::sql
