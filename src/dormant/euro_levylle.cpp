/*
 * Turns a recordset into text for the disk in several shapes: a report with measured columns, a
 * table of equal columns, semicolon-separated lines and an address sheet. The report's widths come
 * in centimetres and are made into character counts by the width of a printed zero, so that path
 * needs a printer and changes its font and scale. The text is put together in memory and then
 * written in one go, to a file the user names or to one the caller has open. The passes leave the
 * recordset past its last record, except for the address sheet, which goes through a sorted copy.
 */
#include "dormant/euro_levylle.h"

#include "common/euro_internal.h"
#include "common/leikepoyta_internal.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "dormant/zorivuduru2_tekstit.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/savefile.h"
#include "platform/print/printer.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/format.h"

#include <QList>
#include <functional>

namespace dormant {

namespace {

const char* const kModuuli = "euro";
const QString kCrLf = QStringLiteral("\r\n");

// ---- fixed-width reports ----

// The cells of the fixed-width reports: the printer's codes, numbers in their general form and
// the "." total in the Str form.
constexpr paperi::Solusaannot kSolut{false, false, false, false, true};

// One printed column. merkit leaves out the blank that follows each cell, so a column takes merkit
// + 1 characters on the line; muoto is the format code in lower case.
struct Sarake {
    int kentta;  // from 0
    int merkit;
    QString muoto;
    bool oikealle;
};

// The width of "0" in Times New Roman 10 point on the printer, in centimetres.
double nollanLeveys()
{
    // The settings stay on the current printer afterwards, so code that prints next has to set its
    // own font and scale.
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(10);
    p.setFontTransparent(false);
    return p.textWidth(QStringLiteral("0"));
}

QList<Sarake> sarakkeet(jet::Recordset& rs, QString leveydet, const QString& muodot)
{
    const double nolla = nollanLeveys();
    // The defaults are worked out for the paper and need margins, which is why asetaMitat comes
    // first. Widths given by the caller skip both.
    if (leveydet.isEmpty()) {
        paperi::asetaMitat();
        leveydet = paperi::leveydetTaiOletus(rs, leveydet);
    }
    const QStringList leveyslista = leveydet.split(u';');
    const QStringList koodit = paperi::muodotTaiOletus(rs, muodot).split(u';');
    QList<Sarake> tulos;
    for (int n = 1; n <= rs.fieldCount(); ++n) {
        // The lists are read by field number, with an empty text where a list is too short.
        const double leveys = fe_yleisval(leveyslista.value(n - 1));
        // A width of 0 or less hides the field. The others keep their own field number in kentta,
        // so titles and sums still find them.
        if (leveys <= 0) continue;
        const QString muoto = koodit.value(n - 1).toLower();
        // Rounded down and one added, so a column is never narrower than asked. If a zero were 0.2
        // cm wide, 2.5 cm would give 12.5, then 12, then 13 characters.
        tulos.append({n - 1, int(leveys / nolla) + 1, muoto, paperi::oikealleTasattava(muoto)});
    }
    return tulos;
}

// Cells, titles and totals share this layout of text plus one blank; viiva counts on it.
QString tasattu(const QString& teksti, const Sarake& s)
{
    return (s.oikealle ? oi(teksti, qint16(s.merkit)) : va(teksti, qint16(s.merkit))) + u' ';
}

QString viiva(const QList<Sarake>& sarakkeet)
{
    // Columns of 13 and 8 characters give 14 + 9 = 23 dashes, the full length of a row with its
    // blanks.
    int pituus = 0;
    for (const Sarake& s : sarakkeet) pituus += s.merkit + 1;
    return fe_Viivoja(pituus);
}

// The table between its rules and its totals line, without the totals line's line break.
QString taulukko(jet::Recordset& rs, const QString& otsikot, const QList<Sarake>& sarakkeet)
{
    QString otsikkorivi;
    for (const Sarake& s : sarakkeet) {
        // Titles are picked by field number, not by the place among the shown columns, so hiding a
        // field does not move the later titles.
        const QString otsikko = otsikot.isEmpty() ? rs.field(s.kentta).name : fe_Kentta(otsikot, s.kentta + 1, QStringLiteral(";"));
        otsikkorivi += (s.oikealle ? oit(otsikko, qint16(s.merkit)) : va(otsikko, qint16(s.merkit))) + u' ';
    }
    QString teksti = viiva(sarakkeet) + kCrLf + otsikkorivi + kCrLf + viiva(sarakkeet) + kCrLf;
    // Has a place for every field, hidden ones too, so that it can be indexed by field number.
    QList<double> summat(rs.fieldCount(), 0.0);
    // Callers have already turned away an empty recordset, so there is a first record to go to.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        for (const Sarake& s : sarakkeet) {
            const paperi::Solu solu = paperi::solu(rs.value(s.kentta), s.muoto, kSolut);
            // The cell itself says whether it has an amount to add; a cell without one is printed
            // and leaves the sum as it is.
            if (solu.summaan) summat[s.kentta] += *solu.summaan;
            teksti += tasattu(solu.teksti, s);
        }
        teksti += kCrLf;
    }
    teksti += viiva(sarakkeet) + kCrLf;
    // A column without a total is filled with merkit + 1 blanks, so the totals after it stay under
    // their columns.
    for (const Sarake& s : sarakkeet)
        teksti += paperi::summaava(s.muoto, kSolut)
            ? tasattu(paperi::summaTeksti(summat[s.kentta], s.muoto, kSolut), s)
            : QString(s.merkit + 1, u' ');
    return teksti;
}

// Runs a routine that writes into the caller's file; a failure closes the file and is reported.
void kutsujanTiedostoon(QFileDevice& tiedosto, int paikka, const char* rutiini, const std::function<void()>& runko)
{
    // trapped reports the exception and does not let it out, so this flag is what tells the code
    // after it of a failure. After a success the file stays open for the caller to write more.
    bool onnistui = true;
    trapped(paikka, kModuuli, rutiini, [&] {
        try {
            runko();
        } catch (...) {
            onnistui = false;
            // Passed on to trapped, which makes the report.
            throw;
        }
    });
    if (!onnistui) tiedosto.close();
}

// ---- the equal table ----

QString tasanOtsikot(const jet::Recordset& rs, const QList<int>& leveydet, bool vasen)
{
    // leveydet must have a width for every field. vasen affects the titles alone; the cells are
    // aligned by field type.
    QString rivi;
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
        const QString nimi = rs.field(kentta).name;
        const qint16 n = qint16(leveydet[kentta]);
        rivi += (vasen ? va(nimi, n) : oi(nimi, n)) + u' ';
    }
    return rivi;
}

// The fields that the equal table aligns to the left; other types go to the right.
bool tekstikentta(const jet::Recordset& rs, int kentta)
{
    const jet::DaoType tyyppi = rs.field(kentta).type;
    return tyyppi == jet::DaoType::Text || tyyppi == jet::DaoType::Memo;
}

// ---- CSV ----

QString csvPala(jet::Recordset& rs, const QList<int>& kentat)
{
    // A semicolon follows every name and value, the last one too, so each line ends with ";"
    // before its line break. The order of kentat is the order of the columns.
    QString teksti;
    for (const int kentta : kentat) teksti += rs.field(kentta).name + u';';
    teksti += kCrLf;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        for (const int kentta : kentat) teksti += leike::lainattu(tulosteapu::arvoTekstina(rs.value(kentta))) + u';';
        teksti += kCrLf;
    }
    return teksti;
}

void csvTiedostoon(jet::Recordset& rs, QFileDevice& tiedosto, const char* rutiini, const QList<int>& kentat)
{
    kutsujanTiedostoon(tiedosto, 9307, rutiini, [&] {
        // An empty recordset writes nothing, not even the line of names, and the file stays open.
        if (rs.recordCount() == 0) return;
        // All field numbers are checked before any text is written. 3265 is the DAO error for an
        // item not found in the collection.
        for (const int kentta : kentat)
            if (kentta >= rs.fieldCount()) vb::raise(3265);
        tulosteapu::kirjoitaAvoimeen(tiedosto, csvPala(rs, kentat));
    });
}

// ---- address sheet ----

QString lakanarivi(const jet::Recordset& rs)
{
    // The line takes the first four fields by position, so the recordset must have them in the
    // sheet's order. Each is put in upper case and set to 25 characters.
    QString rivi;
    for (int kentta = 0; kentta < 4; ++kentta)
        rivi += va(fe_AnsiOemiksi(tulosteapu::arvoTekstina(rs.value(kentta)).toUpper()), 25);
    return rivi + kCrLf;
}

}  // namespace

// The three unnamed parameters have no effect. The user is asked for a file after the check for
// rows, and an empty name ends the routine with nothing written.
void se_RsLevylleTxt(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                     const QString& sarakeotsikot, const QString& leveydet, const QString& muodot, const QString&,
                     qint16, const QString&, bool eiIlmoitusta)
{
    trapped(2037, kModuuli, "se_RsLevylleTxt", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        const QString tiedosto = fe_TallennaNimella(gYrityksenHakemisto, QStringLiteral("Tilasto levylle"),
                                                    QStringLiteral("Tekstitiedostot"), QStringLiteral("txt"));
        if (tiedosto.isEmpty()) return;
        const QList<Sarake> s = sarakkeet(rs, leveydet, muodot);
        // Four lines stand above the table, with the company's name second. An empty title still
        // takes its line.
        const QString alku = otsikko + kCrLf + gYrityksenNimi + kCrLf + otsikko2 + kCrLf + otsikko3 + kCrLf;
        tulosteapu::kirjoitaAnsi(tiedosto, alku + taulukko(rs, sarakeotsikot, s));
    });
}

void se_RsLevylleTxtPatka(QFileDevice& tiedosto, jet::Recordset& rs, const QString& sarakeotsikot,
                          const QString& leveydet, const QString& muodot, const QString&, qint16, const QString&,
                          bool eiIlmoitusta)
{
    kutsujanTiedostoon(tiedosto, 3656, "se_RsLevylleTxtPatka", [&] {
        // Returning here is no failure, so the caller's file stays open and unchanged.
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        tulosteapu::kirjoitaAvoimeen(tiedosto, taulukko(rs, sarakeotsikot, sarakkeet(rs, leveydet, muodot)) + kCrLf);
    });
}

// Every field gets 15 characters and a blank; ekanLeveys changes the first one alone. trapped is
// used directly, so this routine does not itself close the file when something fails.
void se_RsLevylleTasa(jet::Recordset& rs, QFileDevice& tiedosto, std::optional<qint16> ekanLeveys, bool vasenOtsikko)
{
    trapped(2914, kModuuli, "se_RsLevylleTasa", [&] {
        const ui::BusyCursor tiimalasi;
        QList<int> leveydet(rs.fieldCount(), 15);
        if (ekanLeveys && !leveydet.isEmpty()) leveydet[0] = *ekanLeveys;
        // Each column takes 16 characters, and the first is corrected by its difference from 15.
        // Three fields with a first width of 20 give 48 + 5 = 53.
        const QString rule = fe_Viivoja(16 * rs.fieldCount() + (ekanLeveys ? *ekanLeveys - 15 : 0));
        QString teksti = rule + kCrLf + tasanOtsikot(rs, leveydet, vasenOtsikko) + kCrLf + rule + kCrLf;
        QList<double> summat(rs.fieldCount(), 0.0);
        const bool riveja = rs.recordCount() > 0;
        // Without records the pass is skipped, and the headings and rules are still written.
        if (riveja) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
                    const QVariant arvo = rs.value(kentta);
                    const qint16 n = qint16(leveydet[kentta]);
                    if (tekstikentta(rs, kentta)) {
                        teksti += va(tulosteapu::arvoTekstina(arvo), n);
                    } else if (tulosteapu::onDouble(rs, kentta)) {
                        // A null adds 0 to the sum but is printed as blanks, so it can be told
                        // from a real 0.00.
                        summat[kentta] += fe_NullNollaksi(arvo);
                        teksti += oi(arvo.isNull() ? QString() : vb::Format(arvo, QStringLiteral("0.00")), n);
                    } else {
                        // Other types, whole numbers among them, are printed as they are and get
                        // no total.
                        teksti += oi(tulosteapu::arvoTekstina(arvo), n);
                    }
                    teksti += u' ';
                }
                teksti += kCrLf;
            }
        }
        teksti += rule + kCrLf;
        for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
            const qint16 n = qint16(leveydet[kentta]);
            // No rows, no totals: the line under the empty table stays blank.
            const bool summa = riveja && tulosteapu::onDouble(rs, kentta);
            teksti += (summa ? oi(vb::Format(summat[kentta], QStringLiteral("0.00")), n) : QString(n, u' ')) + u' ';
        }
        tulosteapu::kirjoitaAvoimeen(tiedosto, teksti + kCrLf);
    });
}

void se_RsLevylleCsvPatka(jet::Recordset& rs, QFileDevice& tiedosto)
{
    csvTiedostoon(rs, tiedosto, "se_RsLevylleCsvPatka", leike::kentatAlusta(rs.fieldCount()));
}

void se_RsLevylleCsvPatkaWINQH(jet::Recordset& rs, QFileDevice& tiedosto)
{
    // Field numbers from 0, so the recordset needs at least 25 fields; with fewer, the check in
    // csvTiedostoon raises its error before writing.
    csvTiedostoon(rs, tiedosto, "se_RsLevylleCsvPatkaWINQH", {2, 6, 24});
}

void se_rsTallennaLakana(jet::Recordset& rs)
{
    trapped(12036, kModuuli, "se_rsTallennaLakana", [&] {
        const QString otsikko = QStringLiteral("Lehti:Tallennetaan %1 osoitetta lakanatiedostoksi (vaihtoehto 3)")
                                    .arg(rs.recordCount());
        const QString tiedosto = fe_TallennaTiedosto(QStringLiteral("osoitteet.001"), gJuurenPolku, otsikko,
                                                     QStringLiteral("tekstitiedosto"), QStringLiteral("001"));
        if (tiedosto.isEmpty()) {
            ui::MsgBox(QStringLiteral("Ei tallennettu !"));
            return;
        }
        // Sorting a clone leaves the caller's recordset with its own order and position. In DAO a
        // sort takes effect in a recordset opened from the one it is set on, hence the second
        // opening.
        const std::shared_ptr<jet::Recordset> kopio = rs.clone();
        kopio->setSort(QStringLiteral("paikka, osoite"));
        const std::shared_ptr<jet::Recordset> jarjestetty = kopio->openRecordset();
        // Checked before the file is opened, so an empty result creates no file even though a name
        // was chosen.
        if (jarjestetty->recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Ei tallennettavaa !"));
            return;
        }
        const ui::BusyCursor tiimalasi;
        QString teksti;
        // All lines are gathered before the file is opened, so a failure while reading the records
        // does not touch the disk.
        for (jarjestetty->moveFirst(); !jarjestetty->eof(); jarjestetty->moveNext()) teksti += lakanarivi(*jarjestetty);
        os::SaveFile lakana;
        tulosteapu::avaaKirjoitettavaksi(lakana, tiedosto);
        // The sheet is written in the DOS code page 850, unlike the other outputs here, which name
        // no code page.
        tulosteapu::kirjoitaAvoimeen(lakana, teksti, os::CodePage::Dos850);
        tulosteapu::valmis(lakana);
        ui::MsgBox(QStringLiteral("Tallennettu %1 kpl").arg(jarjestetty->recordCount()), ui::vbOKOnly,
                   QStringLiteral("VALMIS"));
    });
}

}  // namespace dormant
