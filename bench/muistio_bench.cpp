// The notes window on a generated 2 MB Windows-1252 text of 40,000 lines: opening it until the
// first screen is drawn, finding forward and backward through the whole text against
// QString::indexOf and lastIndexOf on the same text, and the status line's refresh after a key
// in a 60,000-character text. Prints each figure beside its target.
#include "backup/frmkelviomuistio.h"

#include "bench.h"
#include "platform/os/codepage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int riveja = 40000;
constexpr int toistoja = 20;

// Lines of a settings-and-report mix, about 52 characters each, with Finnish letters.
QByteArray tuotaTeksti()
{
    QString teksti;
    for (int i = 1; i <= riveja; ++i)
        teksti += QStringLiteral("%1\tÅke Öljy Oy\tlasku %2\t%3,%4 €\tmaksettu\r\n")
                      .arg(i, 6, 10, QLatin1Char('0'))
                      .arg(i * 7 % 100000, 5, 10, QLatin1Char('0'))
                      .arg(i % 9973)
                      .arg(i % 100, 2, 10, QLatin1Char('0'));
    teksti.replace(QStringLiteral("000001\t"), QStringLiteral("ALKU01\t"));
    teksti.replace(QStringLiteral("040000\t"), QStringLiteral("LOPPU0\t"));
    return os::encode(teksti, os::CodePage::Windows1252);
}

void tulosta(const char* mita, double arvo, const char* yksikko, double raja)
{
    std::printf("%-58s %9.3f %-3s (target %s %.1f) %s\n", mita, arvo, yksikko, "<=", raja,
                arvo <= raja ? "ok" : "MISSED");
}

double avaaminen(const QString& polku)
{
    return bench::quickestMilliseconds(5, [&] {
        frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
        ikkuna->lblTd = polku;
        ikkuna->lblExecute_Change();
        ikkuna->show();
        ikkuna->repaint();
        delete ikkuna;
    });
}

void haku(const QString& polku)
{
    frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
    ikkuna->lblTd = polku;
    ikkuna->lblExecute_Change();
    ikkuna->show();
    auto* teksti = ikkuna->findChild<QPlainTextEdit*>(QStringLiteral("txtKelvioMuistio"));
    ikkuna->findChild<QLineEdit*>(QStringLiteral("txtEtsi"))->setText(QStringLiteral("loppu0"));
    auto* eteenpain = ikkuna->findChild<QPushButton*>(QStringLiteral("cmdEtsi_0"));
    auto* taaksepain = ikkuna->findChild<QPushButton*>(QStringLiteral("cmdEtsi_1"));
    const QString sisalto = ikkuna->teksti();
    auto alkuun = [&] { teksti->moveCursor(QTextCursor::Start); };
    auto loppuun = [&] { teksti->moveCursor(QTextCursor::End); };

    qsizetype loytyi = 0;
    const double indexOf = bench::quickestMilliseconds(
        toistoja, [&] { loytyi += sisalto.indexOf(QStringLiteral("loppu0"), 0, Qt::CaseInsensitive); });
    alkuun();
    const double seuraava = bench::quickestMilliseconds(toistoja, [&] {
        alkuun();
        eteenpain->click();
    });
    ikkuna->findChild<QLineEdit*>(QStringLiteral("txtEtsi"))->setText(QStringLiteral("alku01"));
    const double lastIndexOf = bench::quickestMilliseconds(toistoja, [&] {
        loytyi += sisalto.lastIndexOf(QStringLiteral("alku01"), sisalto.size() - 6, Qt::CaseInsensitive);
    });
    const double edellinen = bench::quickestMilliseconds(toistoja, [&] {
        loppuun();
        taaksepain->click();
    });
    std::printf("(found at %lld)\n", static_cast<long long>(loytyi));
    std::printf("%-58s %9.3f ms\n", "QString::indexOf over the text", indexOf);
    tulosta("\"Etsi Seuraava >>\" over the text, x indexOf", seuraava / indexOf, "x", 1.5);
    std::printf("%-58s %9.3f ms\n", "QString::lastIndexOf over the text", lastIndexOf);
    tulosta("\"<< Etsi edellinen\" over the text, x lastIndexOf", edellinen / lastIndexOf, "x", 1.5);
    delete ikkuna;
}

double tilarivi()
{
    frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
    QString sisalto;
    while (sisalto.size() < 60000) sisalto += QStringLiteral("Rivi tekstiä muistiossa, jossa on lasku ja summa\n");
    ikkuna->setTeksti(sisalto.left(60000));
    ikkuna->show();
    auto* teksti = ikkuna->findChild<QPlainTextEdit*>(QStringLiteral("txtKelvioMuistio"));
    teksti->setFocus();
    teksti->moveCursor(QTextCursor::End);
    const double aika = bench::quickestMilliseconds(200, [&] {
        QKeyEvent painallus(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(teksti, &painallus);
    });
    delete ikkuna;
    return aika;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication sovellus(argc, argv);
    QTemporaryDir kansio;
    const QString polku = QDir::toNativeSeparators(kansio.filePath(QStringLiteral("muistio.txt")));
    const QByteArray tavut = tuotaTeksti();
    QFile tiedosto(polku);
    if (!tiedosto.open(QIODevice::WriteOnly) || tiedosto.write(tavut) != tavut.size()) return 1;
    tiedosto.close();
    std::printf("text: %lld bytes, %d lines\n", static_cast<long long>(tavut.size()), riveja);

    tulosta("opening it until the first screen is drawn", avaaminen(polku), "ms", 300);
    haku(polku);
    tulosta("status line after a key in a 60,000-character text", tilarivi(), "ms", 2);
    return 0;
}
