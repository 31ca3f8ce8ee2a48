#include "core/sekoitus.h"

#include "platform/os/codepage.h"
#include "platform/vb/error.h"

#include <QByteArray>

namespace {

constexpr unsigned char palautteenAlku = 173;

// i / 2 rounded to the nearest whole number, a half to the even neighbour.
int puolikasParilliseen(int i)
{
    const int puolet = i / 2;
    return i % 2 == 0 || puolet % 2 == 0 ? puolet : puolet + 1;
}

QByteArray ansi(const QString& teksti)
{
    return os::encode(teksti, os::CodePage::Windows1252);
}

}  // namespace

QString vanhaSekoitus(const QString& teksti, const QString& avain, bool salataan)
{
    const QByteArray syote = ansi(teksti);
    const QByteArray avaintavut = ansi(avain);
    if (avaintavut.isEmpty()) vb::raise(5);
    QByteArray tulos(syote.size(), '\0');
    unsigned char palaute = palautteenAlku;
    for (int i = 1; i <= syote.size(); ++i) {
        const auto x = static_cast<unsigned char>(syote[i - 1]);
        const auto k = static_cast<unsigned char>(avaintavut[(i - 1) % avaintavut.size()]);
        const auto y = static_cast<unsigned char>(x ^ k ^ palaute ^ (puolikasParilliseen(i) % 255));
        tulos[i - 1] = static_cast<char>(y);
        palaute = salataan ? x : y;
    }
    return os::decode(tulos, os::CodePage::Windows1252);
}
