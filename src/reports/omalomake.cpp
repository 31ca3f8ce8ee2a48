/*
 * Prints cards from a text template, one for each record taken. tulostaKortit picks the printer,
 * splits the template with pohjanRivit and walks the records; tulostaKortti prints the lines, in
 * which korttirivi replaces the "@" variables by field values. The sheet choice decides what
 * happens between cards, the mode how many records are taken. The recordset's position is shared
 * state: the helpers read the current record and the loop moves it.
 */
#include "reports/omalomake.h"

#include "common/euro.h"
#include "common/zorivuduru2.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/format.h"

namespace omalomake {

namespace {

const QString virhe = QStringLiteral("##virhe##");

struct Muuttuja {
    QString kentta;
    // No value means there was no "{", which differs from an empty format "{}": that one is still
    // applied.
    std::optional<QString> muoto;
};

// "@name{format}tail" without its "@": the name and the format with "*" standing for a blank.
Muuttuja luettu(const QString& teksti)
{
    const qsizetype alku = teksti.indexOf(u'{');
    if (alku < 0) return {QString(teksti).replace(u'*', u' '), std::nullopt};
    const qsizetype loppu = teksti.indexOf(u'}', alku);
    // Without a closing brace the length is -1, which takes the rest of the text as the format.
    // Text after the brace is dropped.
    const QString muoto = teksti.mid(alku + 1, loppu < 0 ? -1 : loppu - alku - 1);
    return {teksti.left(alku).replace(u'*', u' '), QString(muoto).replace(u'*', u' ')};
}

QString arvo(const Muuttuja& muuttuja, const jet::Recordset& rs, bool kaksiDesimaalia)
{
    // An unknown field prints as empty, just as a Null does; neither is treated as an error.
    const int kentta = rs.fieldIndex(muuttuja.kentta);
    if (kentta < 0) return {};
    const QVariant arvo = rs.value(kentta);
    if (arvo.isNull()) return {};
    const QString teksti = kaksiDesimaalia && rs.field(kentta).type == jet::DaoType::Double
        ? fe_RahamaaraLuvusta(arvo.toDouble())
        : vb::Format(arvo);
    // The format is applied to the text made above, not to the raw value, so the two-decimal
    // choice takes effect first.
    return muuttuja.muoto ? vb::Format(teksti, *muuttuja.muoto) : teksti;
}

QString fm_muuttuja(const Muuttuja& muuttuja, const jet::Recordset& rs, bool kaksiDesimaalia)
{
    return trapped(5001321, "frmomalomake", "fm_muuttuja", virhe,
                   [&] { return arvo(muuttuja, rs, kaksiDesimaalia); });
}

// The card's font as the options say.
void asetaFontti(const Asetukset& asetukset)
{
    print::Printer& p = print::current();
    p.setFontName(asetukset.tasavalinen ? QStringLiteral("Courier New") : QStringLiteral("Times New Roman"));
    p.setFontSize(asetukset.fonttikoko);
}

// Whether the user wants the record's card when every card is a job of its own: Yes, No (skip)
// or Cancel (stop).
int kysyKortti(const jet::Recordset& rs, int monesko, int yhteensa)
{
    QString teksti;
    for (int i = 0; i < rs.fieldCount(); ++i)
        teksti += rs.field(i).name + QStringLiteral(": ") + vb::Format(rs.value(i)) + u'\n';
    return ui::MsgBox(teksti, ui::vbYesNoCancel,
                      QStringLiteral("Tulostetaan %1/%2: ").arg(monesko).arg(yhteensa)
                          + (rs.fieldCount() > 0 ? vb::Format(rs.value(0)) : QString()));
}

void tulostaKortti(const jet::Recordset& rs, const QStringList& rivit, const Asetukset& asetukset, bool sovitus)
{
    print::Printer& p = print::current();
    for (const QString& rivi : rivit) {
        const double korkeus = p.textHeight(QStringLiteral("dq"));
        if (p.currentY() + korkeus > p.scaleHeight()) p.newPage();
        const double y = p.currentY();
        p.setCurrentX(asetukset.vasenMarginaali);
        p.printText(sovitus ? rivi : korttirivi(rivi, rs, asetukset.tasavalinen, asetukset.kaksiDesimaalia));
        p.setCurrentY(y + 1.2 * korkeus);
    }
}

}  // namespace

QStringList pohjanRivit(const QString& pohja)
{
    // Splitting at the carriage return and dropping one line feed after it handles both "\r\n" and
    // a bare "\r". A bare "\n" does not split a line.
    QStringList rivit = pohja.split(u'\r');
    for (QString& rivi : rivit)
        if (rivi.startsWith(u'\n')) rivi.remove(0, 1);
    return rivit;
}

QString korttirivi(const QString& rivi, const jet::Recordset& rs, bool tasavalinen, bool kaksiDesimaalia)
{
    QString tulos = rivi;
    // Goes from right to left by the positions in the untouched line. A replacement changes only
    // text from its "@" onwards, so positions further left stay valid, and an "@" inside a value
    // is not taken as a variable.
    for (qsizetype at = rivi.lastIndexOf(u'@'); at >= 0; at = at > 0 ? rivi.lastIndexOf(u'@', at - 1) : -1) {
        qsizetype loppu = tulos.indexOf(u' ', at);
        if (loppu < 0) loppu = tulos.size();
        const QString arvo = fm_muuttuja(luettu(tulos.mid(at + 1, loppu - at - 1)), rs, kaksiDesimaalia);
        qsizetype seuraava = loppu;
        while (seuraava < tulos.size() && tulos.at(seuraava) == u' ') ++seuraava;
        // In a fixed-pitch font the blanks after a variable belong to its space. In "@Nimi   x" at
        // is 0, loppu 5 and seuraava 8, so 8 characters are replaced by va's result for 7 and a
        // "*"; x keeps its column if that result is 7 long. With nothing after the blanks, the
        // value goes in whole.
        if (!tasavalinen)
            tulos.replace(at, loppu - at, arvo);
        else if (seuraava < tulos.size())
            tulos.replace(at, seuraava - at, va(arvo, qint16(seuraava - at - 1)) + u'*');
        else
            tulos.replace(at, tulos.size() - at, arvo);
    }
    return tulos;
}

void tulostaKortit(jet::Recordset& rs, int muistettu, const Asetukset& asetukset, Tapa tapa)
{
    const bool tyoKerrallaan = asetukset.arkki == Arkki::YksiPerTyo;
    const bool nimetty = asetukset.tulostin.has_value();
    trapped(0, "frmomalomake", "cmdTulosta_Click", [&] {
        // Asks from 11 cards up; 10 are printed without a question.
        if (tapa == Tapa::Kaikki && rs.recordCount() > 10
            && ui::MsgBox(QStringLiteral("Tulostetaan yhteensä %1 korttia").arg(rs.recordCount()),
                          ui::vbYesNo | ui::vbQuestion, QStringLiteral("TULOSTETAAN KAIKKI"))
                == ui::vbNo)
            return;
        double kortinKorkeus = 0;
        if (!nimetty && !fe_AloitaTulostus()) return;
        if (nimetty) se_ValitseTulostinNimella(*asetukset.tulostin);
        print::current().setScaleMode(print::vbCentimeters);
        if (!tyoKerrallaan) asetaFontti(asetukset);
        const QStringList rivit = pohjanRivit(asetukset.pohja);
        const bool yksi = tapa == Tapa::Yhdelle;
        if (yksi)
            rs.setAbsolutePosition(muistettu);
        else
            rs.moveFirst();
        const int yhteensa = yksi ? 1 : rs.recordCount();
        int monesko = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (tyoKerrallaan) {
                // The counter grows before the answer, so skipped cards count in "n/total" too.
                const int vastaus = kysyKortti(rs, ++monesko, yhteensa);
                if (vastaus == ui::vbCancel) break;
                if (vastaus == ui::vbNo) continue;
                asetaFontti(asetukset);
            }
            tulostaKortti(rs, rivit, asetukset, tapa == Tapa::Sovitus);
            print::Printer& p = print::current();
            // One card is enough for a single record and for the fitting print; a test stops after
            // the card that reaches a second page.
            if (yksi || tapa == Tapa::Sovitus || (tapa == Tapa::Testi && p.page() > 1)) break;
            // The first card's end position serves as the height of all cards. If it is 6 cm on a
            // 28 cm page, a fourth card fits after 18 cm, but after 24 cm a new page starts.
            if (kortinKorkeus == 0) kortinKorkeus = p.currentY();
            switch (asetukset.arkki) {
            case Arkki::YksiPerArkki: p.newPage(); break;
            case Arkki::YksiPerTyo: p.endDoc(); break;
            case Arkki::Monta:
                if (p.currentY() + kortinKorkeus > p.scaleHeight()) p.newPage();
                break;
            // The next card follows directly, and tulostaKortti changes the page in the middle of
            // a card when a line does not fit.
            case Arkki::Tayteen: break;
            }
        }
        if (!tyoKerrallaan) print::current().endDoc();
    });
    // Stands outside the trapped block so that it also runs when the user answers No there.
    if (nimetty) se_ValitseTulostinNimella(QString());
}

}  // namespace omalomake
