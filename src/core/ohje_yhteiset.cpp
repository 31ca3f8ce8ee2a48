#include "core/ohje_yhteiset.h"

#include "platform/os/codepage.h"

namespace {

bool keptInUrl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u';' || u == u'.'
        || u == u'-';
}

}  // namespace

QString fe_HeksaTavu(int tavu)
{
    static const char digits[] = "0123456789ABCDEF";
    return QString(QLatin1Char(digits[tavu / 16])) + QLatin1Char(digits[tavu % 16]);
}

QString fe_UrlKoodattu(const QString& teksti)
{
    QString encoded;
    for (const QChar c : teksti) {
        if (c == u' ')
            encoded += u';';
        else if (keptInUrl(c))
            encoded += c;
        else
            encoded += u'%'
                + fe_HeksaTavu(static_cast<unsigned char>(os::encode(QString(c), os::CodePage::Windows1252).at(0)));
    }
    return encoded;
}
