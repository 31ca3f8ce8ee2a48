/*
 * Merges two payment messages into one, line by line and without parsing the XML. The result is
 * the old file up to its end tag, with a new payment count in its header, followed by the new file
 * from its first batch to its end. Because whole lines are copied, a batch's start tag and the
 * message's end tag must begin lines of their own.
 */
#include "payments/sepa.h"

#include "platform/os/files.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QByteArrayList>
#include <QFile>

namespace {

const QByteArray eranAlku = "<PmtInf>";
const QByteArray sanomanLoppu = "</pain.001.001.02>";
const QByteArray maaraTagi = "<NbOfTxs>";

QByteArrayList rivit(const QString& polku)
{
    const QString natiivi = os::nativePath(polku);
    QFile tiedosto;
    os::openRegularFileOrRaise(tiedosto, natiivi);
    QByteArrayList tulos = tiedosto.readAll().split('\n');
    // Splitting "a\nb\n" gives "a", "b" and an empty piece; without this the merged file would get
    // a blank line.
    if (!tulos.isEmpty() && tulos.last().isEmpty()) tulos.removeLast();
    for (QByteArray& rivi : tulos) {
        if (rivi.endsWith('\r')) rivi.chop(1);
    }
    return tulos;
}

// The first line holding the text; reading on past the end of the file is error 62.
qsizetype ensimmainen(const QByteArrayList& tiedosto, const QByteArray& teksti)
{
    for (qsizetype i = 0; i < tiedosto.size(); ++i) {
        if (tiedosto[i].contains(teksti)) return i;
    }
    vb::raise(62);
}

qint64 maksujenMaara(const QByteArrayList& tiedosto)
{
    qint64 maara = 0;
    for (const QByteArray& rivi : tiedosto) {
        if (rivi.contains(maaraTagi)) {
            // A line without the closing tag gives an empty text, which counts as 0.
            maara += static_cast<qint64>(vb::Val(fe_taginArvo(QString::fromUtf8(rivi), QStringLiteral("NbOfTxs"))));
        }
    }
    return maara;
}

}  // namespace

void SEPA_YhdisteleMaksutiedostot(const QString& vanha, const QString& uusi, const QString& tulos)
{
    const QByteArrayList vanhat = rivit(vanha);
    const QByteArrayList uudet = rivit(uusi);
    // All three places are looked up before the output is opened, so an input without a batch or
    // end tag raises its error while the result file is still untouched.
    const qsizetype vanhaEra = ensimmainen(vanhat, eranAlku);
    const qsizetype vanhaLoppu = ensimmainen(vanhat, sanomanLoppu);
    const qsizetype uusiEra = ensimmainen(uudet, eranAlku);
    const QByteArray maara =
        maaraTagi + QByteArray::number(maksujenMaara(vanhat) + maksujenMaara(uudet)) + "</NbOfTxs>";

    QByteArrayList yhdistetty;
    // With 3 payments in the old file and 2 in the new one, the header line becomes 5. The whole
    // line is replaced, its indentation included.
    for (qsizetype i = 0; i < vanhaEra; ++i) yhdistetty += vanhat[i].contains(maaraTagi) ? maara : vanhat[i];
    for (qsizetype i = vanhaEra; i < vanhaLoppu; ++i) yhdistetty += vanhat[i];
    for (qsizetype i = uusiEra; i < uudet.size(); ++i) yhdistetty += uudet[i];

    const QString natiivi = os::nativePath(tulos);
    os::SaveFile tiedosto(natiivi);
    if (!os::openForWriting(tiedosto)) os::raiseWriteError(natiivi);
    // Lines lost their own endings when read, so the result has CR LF throughout even if the
    // inputs differed.
    for (const QByteArray& rivi : yhdistetty) tiedosto.write(rivi + "\r\n");
    if (!tiedosto.commit()) os::raiseWriteError(natiivi);
}
