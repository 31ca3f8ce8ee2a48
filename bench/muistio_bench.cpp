// The notes window on a generated 2 MB Windows-1252 text of 40,000 lines: opening it until the
// first screen is drawn, finding forward and backward through the whole text against
// QString::indexOf and lastIndexOf on the same text (where the search stops compared first), and
// the status line's refresh after a key in a 60,000-character text. Prints the medians of the runs
// (alternating where there is a plain side) against each line's target.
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

// tuotaTeksti puts its end mark on the line numbered 040000, so this count and that text must
// change together; with fewer lines the mark would be missing and the forward search would have
// nothing to find.
constexpr int riveja = 40000;
// Searches in one run, the same number on the program's side and the plain side so that their
// times compare.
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
    // The marks replace the numbers of the first and last lines. Each is found once, as no other
    // field has six digits before a tab, and each is as long as the number it replaces, so no
    // position moves.
    teksti.replace(QStringLiteral("000001\t"), QStringLiteral("ALKU01\t"));
    teksti.replace(QStringLiteral("040000\t"), QStringLiteral("LOPPU0\t"));
    return os::encode(teksti, os::CodePage::Windows1252);
}

// Each run makes a new window, loads the file and deletes the window again, so the deletion is
// part of the measured time.
bench::RunCost avaaminen(const QString& polku)
{
    return bench::medianRun(7, {[&] {
        frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
        ikkuna->lblTd = polku;
        ikkuna->lblExecute_Change();
        ikkuna->show();
        // Paints at once; show alone would leave painting to an event loop that does not run here.
        ikkuna->repaint();
        delete ikkuna;
    }});
}

void haku(const QString& polku)
{
    frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
    ikkuna->lblTd = polku;
    ikkuna->lblExecute_Change();
    ikkuna->show();
    // The controls are found by object name and used without a check for null, so these names must
    // stay the same as the window's own.
    auto* teksti = ikkuna->findChild<QPlainTextEdit*>(QStringLiteral("txtKelvioMuistio"));
    auto* etsittava = ikkuna->findChild<QLineEdit*>(QStringLiteral("txtEtsi"));
    auto* eteenpain = ikkuna->findChild<QPushButton*>(QStringLiteral("cmdEtsi_0"));
    auto* taaksepain = ikkuna->findChild<QPushButton*>(QStringLiteral("cmdEtsi_1"));
    // Taken from the window, not from the generated bytes, because the check below compares an
    // index in this string with a cursor position, and the two must count line ends alike.
    const QString sisalto = ikkuna->teksti();
    // A search leaves the cursor at its hit, so every timed search first goes back to its end of
    // the text; without that, later repeats would not cross the whole text.
    auto alkuun = [&] { teksti->moveCursor(QTextCursor::Start); };
    auto loppuun = [&] { teksti->moveCursor(QTextCursor::End); };

    // The mark stands in the last line, so the search passes all the others. It is typed in small
    // letters while the text has LOPPU0, so both sides must ignore case.
    etsittava->setText(QStringLiteral("loppu0"));
    alkuun();
    eteenpain->click();
    const qsizetype loppu = sisalto.indexOf(QStringLiteral("loppu0"), 0, Qt::CaseInsensitive);
    // A difference is printed but does not stop the timing.
    if (teksti->textCursor().selectionStart() != loppu)
        std::printf("MISMATCH: \"Etsi Seuraava >>\" stopped at %d, indexOf at %lld\n",
                    teksti->textCursor().selectionStart(), static_cast<long long>(loppu));
    bench::printVerdict("\"Etsi Seuraava >>\" over the text against indexOf",
                        bench::alternatingRuns(9,
                                               {[&] {
                                                    alkuun();
                                                    eteenpain->click();
                                                },
                                                {},
                                                toistoja},
                                               {[&] {
                                                    // Keeps the compiler from dropping a search whose
                                                    // result is not used.
                                                    benchmark::DoNotOptimize(sisalto.indexOf(
                                                        QStringLiteral("loppu0"), 0, Qt::CaseInsensitive));
                                                },
                                                {},
                                                toistoja}),
                        1.5, 58);
    // The backward search is given the mark of the first line, so from the end it too has the
    // whole text to cross.
    etsittava->setText(QStringLiteral("alku01"));
    bench::printVerdict("\"<< Etsi edellinen\" over the text against lastIndexOf",
                        bench::alternatingRuns(9,
                                               {[&] {
                                                    loppuun();
                                                    taaksepain->click();
                                                },
                                                {},
                                                toistoja},
                                               {[&] {
                                                    // The mark has six characters, so size minus 6 is
                                                    // the last place where it could begin.
                                                    benchmark::DoNotOptimize(sisalto.lastIndexOf(
                                                        QStringLiteral("alku01"), sisalto.size() - 6,
                                                        Qt::CaseInsensitive));
                                                },
                                                {},
                                                toistoja}),
                        1.5, 58);
    delete ikkuna;
}

bench::RunCost tilarivi()
{
    frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
    // Each line is 49 characters, so the loop stops after 1,225 of them, at 60,025, and the last
    // 25 characters are cut off to give exactly 60,000.
    QString sisalto;
    while (sisalto.size() < 60000) sisalto += QStringLiteral("Rivi tekstiä muistiossa, jossa on lasku ja summa\n");
    ikkuna->setTeksti(sisalto.left(60000));
    ikkuna->show();
    auto* teksti = ikkuna->findChild<QPlainTextEdit*>(QStringLiteral("txtKelvioMuistio"));
    teksti->setFocus();
    teksti->moveCursor(QTextCursor::End);
    // The text is not reset between keys, so it grows by a character with each one, which is
    // little beside 60,000.
    const bench::RunCost aika = bench::medianRun(9, {[&] {
                                                        QKeyEvent painallus(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier,
                                                                            QStringLiteral("x"));
                                                        // sendEvent returns only when the key has been
                                                        // handled, so that work falls inside the run, and it
                                                        // does not take over the event, which can therefore
                                                        // live on the stack.
                                                        QCoreApplication::sendEvent(teksti, &painallus);
                                                    },
                                                    {},
                                                    20});
    delete ikkuna;
    return aika;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is made, which picks the platform plugin then; no display
    // is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication sovellus(argc, argv);
    QTemporaryDir kansio;
    const QString polku = QDir::toNativeSeparators(kansio.filePath(QStringLiteral("muistio.txt")));
    const QByteArray tavut = tuotaTeksti();
    QFile tiedosto(polku);
    // A short write also ends the program, since the end mark is in the last line.
    if (!tiedosto.open(QIODevice::WriteOnly) || tiedosto.write(tavut) != tavut.size()) return 1;
    tiedosto.close();
    std::printf("text: %lld bytes, %d lines\n", static_cast<long long>(tavut.size()), riveja);

    bench::printVerdictHeader(58);
    bench::printTimeVerdict("opening it until the first screen is drawn", avaaminen(polku), 300, 58);
    // Prints its own two verdicts, so they come between the opening time and the status line's.
    haku(polku);
    bench::printTimeVerdict("status line after a key in a 60,000-character text", tilarivi(), 2, 58);
    return 0;
}
