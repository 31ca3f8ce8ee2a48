#include "platform/vb/strings.h"

namespace vb {

namespace {

QString withoutBlanks(const QString& text, bool left, bool right)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (left && begin < end && text[begin] == u' ') ++begin;
    while (right && end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

template <class Map>
QString eachCharacter(QString text, Map map)
{
    for (QChar& c : text) c = map(c);
    return text;
}

}  // namespace

QString Trim(const QString& text)
{
    return withoutBlanks(text, true, true);
}

QString LTrim(const QString& text)
{
    return withoutBlanks(text, true, false);
}

QString RTrim(const QString& text)
{
    return withoutBlanks(text, false, true);
}

QString UCase(const QString& text)
{
    return eachCharacter(text, [](QChar c) { return c.toUpper(); });
}

QString LCase(const QString& text)
{
    return eachCharacter(text, [](QChar c) { return c.toLower(); });
}

}  // namespace vb
