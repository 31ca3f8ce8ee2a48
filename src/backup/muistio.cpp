/*
 * Turns text between the LF form a window holds and the CR LF, Windows-1252 form a file holds, and
 * works out search hits, status line, title and filter names. Reading decodes the bytes and then
 * shortens the line breaks; writing goes the other way. Nothing is kept between calls: the caller
 * passes in the text, selection and caret counts, and only the title looks at a global.
 */
#include "backup/muistio.h"

#include "common/tulosteapu.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "platform/os/codepage.h"

#include <QFile>

namespace muistio {

namespace {

// From this length on the status line shows only the position (the classic text box's limit).
constexpr qsizetype pitkaTeksti = 65534;
constexpr qint16 sijainninLeveys = 24;

const QString crLf = QStringLiteral("\r\n");

}  // namespace

QString ikkunanTeksti(const QString& tiedostonTeksti)
{
    QString teksti = tiedostonTeksti;
    return teksti.replace(crLf, QStringLiteral("\n"));
}

QString tiedostonTeksti(const QString& ikkunanTeksti)
{
    // The input must have plain LF breaks: a CR LF passed in would come out as CR CR LF, because
    // each LF is replaced whatever stands before it.
    QString teksti = ikkunanTeksti;
    return teksti.replace(u'\n', crLf);
}

QString lueTiedosto(const QString& polku)
{
    QFile tiedosto;
    tulosteapu::avaaLuettavaksi(tiedosto, polku);
    return ikkunanTeksti(os::decode(tiedosto.readAll(), os::CodePage::Windows1252));
}

void kirjoitaTiedosto(const QString& polku, const QString& teksti)
{
    // A lone CR at the end also counts as a line break. The text "a\nb" is written as
    // "a\r\nb\r\n", and an empty text becomes a file of one line break.
    const bool paattyyRivinvaihtoon = teksti.endsWith(u'\n') || teksti.endsWith(u'\r');
    tulosteapu::kirjoitaAnsi(polku, tiedostonTeksti(teksti) + (paattyyRivinvaihtoon ? QString() : crLf));
}

QString ensimmainenTallentumaton(const QString& teksti)
{
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        // A character outside the 16-bit range takes two QChars, so the pair is joined before the
        // lookup, returned whole, and skipped as one when it passes. A surrogate without its
        // partner is looked up by its own value.
        const bool pari = teksti[i].isHighSurrogate() && i + 1 < teksti.size() && teksti[i + 1].isLowSurrogate();
        const char32_t merkki = pari ? QChar::surrogateToUcs4(teksti[i], teksti[i + 1]) : teksti[i].unicode();
        if (!os::hasCharacter(merkki, os::CodePage::Windows1252)) return teksti.mid(i, pari ? 2 : 1);
        if (pari) ++i;
    }
    return {};
}

qsizetype etsi(const QString& teksti, const QString& haettava, Suunta suunta, qsizetype valinnanAlku,
               qsizetype valinnanPituus, bool samaKirjasinkoko)
{
    if (haettava.isEmpty()) return -1;
    const Qt::CaseSensitivity kirjainkoko = samaKirjasinkoko ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (suunta == Eteenpain) {
        // In "abcabc", a search for "abc" with the first three characters selected starts at 3 and
        // lands there. With the second hit selected it starts at 6, finds nothing and wraps to 0,
        // so a sole hit is found again.
        const qsizetype loytyi = teksti.indexOf(haettava, valinnanAlku + valinnanPituus, kirjainkoko);
        return loytyi >= 0 ? loytyi : teksti.indexOf(haettava, 0, kirjainkoko);
    }
    // A hit must start at least its own length before the selection. A selection at 1 and a
    // three-letter search give -2, which lastIndexOf would count from the end of the text, so a
    // negative start goes straight to the wrapped search.
    const qsizetype viimeinenAlku = valinnanAlku - haettava.size();
    const qsizetype loytyi = viimeinenAlku >= 0 ? teksti.lastIndexOf(haettava, viimeinenAlku, kirjainkoko) : -1;
    return loytyi >= 0 ? loytyi : teksti.lastIndexOf(haettava, kirjainkoko);
}

QString alaohje(const Sijainti& sijainti, const QString& tiedosto, bool muutettu, const QString& viesti)
{
    const QString tiedostosta = QStringLiteral(" Tiedosto:") + tiedosto;
    if (sijainti.pituus >= pitkaTeksti)
        return va(QStringLiteral("pos: ") + QString::number(sijainti.kohta), sijainninLeveys) + tiedostosta
            + QStringLiteral("   ") + viesti;
    const QString rivilta = QStringLiteral("Rivi ") + QString::number(sijainti.rivi) + u'/'
        + QString::number(sijainti.riveja) + QStringLiteral(", Sarake ") + QString::number(sijainti.sarake);
    return va(rivilta, sijainninLeveys) + tiedostosta
        + (muutettu ? QStringLiteral(" (tallettamattomia muutoksia)") : QString()) + QStringLiteral("   ") + viesti;
}

QString otsikkorivi(const QString& tiedosto)
{
    // The family's notes program shares this window under its own name.
    const QString ohjelma =
        gQYProjekti == QLatin1String("QK") ? QStringLiteral("Kelvio Muistio") : QStringLiteral("Divividuvur");
    return tiedosto.isEmpty() ? ohjelma : fe_PaljasTiedosto(tiedosto) + QStringLiteral(" - ") + ohjelma;
}

QString suodatinNimi(const QString& paate)
{
    const QString pieni = paate.toLower();
    if (pieni == QLatin1String("oma")) return QStringLiteral("Määrittelytiedosto");
    if (pieni == QLatin1String("exe")) return QStringLiteral("Ohjelmat");
    if (pieni == QLatin1String("lom")) return QStringLiteral("Lomakesovitus");
    if (pieni == QLatin1String("*") || pieni.size() < 2) return QStringLiteral("Kaikki tiedostot");
    return pieni + QStringLiteral("-tiedostot");
}

}  // namespace muistio
