/*
 * Splits semicolon-separated lines into fields and writes them as new records, and separately
 * opens an empty place in front of a recordset's current record. The import reads the whole file
 * first, then builds each value from one or two columns that fe_CsvKentta() finds by walking the
 * line from its start. Both writing routines run inside trapped() and, within it,
 * kaikkiTaiEiMitaan(), with a shared step text that goes to both. Auto-numbered fields are passed
 * over wherever values are set, and their presence decides how the empty record is made.
 */
#include "common/csvyhdistys.h"

#include "common/euro.h"
#include "common/pankkitilit.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/jet/recordset.h"
#include "platform/vb/strings.h"

#include <utility>

namespace {

const char* const kModuuli = "euro";

// Stands for a doubled double quote while the fields are split. A noncharacter: no file
// decoded from Windows-1252 holds it, so every character of the file reaches the field.
constexpr char16_t kLainausmerkkipari = u'\uFDD0';

// The line after its first field.
QString ilmanEnsimmaistaKenttaa(const QString& s)
{
    if (s.startsWith(u'"')) {
        // A quoted field ends only at a quote followed by a semicolon, so a semicolon inside it
        // does not split: "a;b";c leaves c.
        const qsizetype loppu = s.indexOf(QStringLiteral("\";"));
        return loppu < 0 ? s.mid(1) : s.mid(loppu + 2);
    }
    const qsizetype erotin = s.indexOf(u';');
    return erotin < 0 ? QString() : s.mid(erotin + 1);
}

// The line's first field; without a closing mark it runs to the end of the line (left() of a
// negative length is the whole text).
QString ensimmainenKentta(const QString& s)
{
    if (!s.startsWith(u'"')) return s.left(s.indexOf(u';'));
    const QString sisalto = s.mid(1);
    qsizetype loppu = sisalto.indexOf(QStringLiteral("\";"));
    // The last quoted field has no semicolon after its closing mark. Doubled quotes are already
    // replaced, so the next quote is that mark.
    if (loppu < 0) loppu = sisalto.indexOf(u'"');
    return sisalto.left(loppu);
}

bool autonumeroitu(const jet::Recordset& rs, int kentta)
{
    return fe_OnkoAutonumerokentta(rs.fieldAttributes(kentta));
}

bool numeroitu(const jet::Recordset& rs)
{
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
        if (autonumeroitu(rs, kentta)) return true;
    return false;
}

QVariant yhdistettyArvo(const jet::FieldDef& kentta, const QString& rivi, const CsvLiitos& liitos)
{
    switch (kentta.type) {
    case jet::DaoType::Text:
    case jet::DaoType::Memo: {
        // Columns 12 and A give "12 A"; a field of size 3 cuts that to "12 " and the trim leaves
        // "12". The joining blank counts towards the size.
        QString jatko = fe_CsvKentta(rivi, liitos.sarake2);
        if (!jatko.isEmpty()) jatko.prepend(u' ');
        QString arvo = fe_CsvKentta(rivi, liitos.sarake1) + jatko;
        if (kentta.type == jet::DaoType::Text) arvo.truncate(kentta.size);
        return vb::Trim(arvo);
    }
    default: return fe_yleisval(fe_CsvKentta(rivi, liitos.sarake1));
    }
}

}  // namespace

QString fe_CsvKentta(const QString& rivi, int n, const QString& /*erotin*/)
{
    if (n <= 0) return QString();
    QString s = rivi;
    // Must come before the splitting: in "a""";b the inner pair would otherwise be taken apart and
    // its quote read as a closing mark.
    s.replace(QStringLiteral("\"\""), QString(QChar(kLainausmerkkipari)));
    for (int ohitettava = 1; ohitettava < n; ++ohitettava) s = ilmanEnsimmaistaKenttaa(s);
    QString kentta = ensimmainenKentta(s);
    // An empty quoted field is itself a doubled quote, so it must come out empty and not as one
    // quote character.
    if (kentta == QChar(kLainausmerkkipari)) return QString();
    return kentta.replace(QChar(kLainausmerkkipari), QChar(u'"'));
}

void yhdistaCsvTiedosto(jet::Recordset& rs, const QString& tiedosto, const QList<CsvLiitos>& liitokset)
{
    QString vaihe;
    trapped(
        2052, kModuuli, "se_RsYhdistaCsv",
        [&] {
            const ui::BusyCursor tiimalasi;
            // Read before any record is added, so a failure in reading leaves the recordset
            // untouched.
            const QStringList rivit = tulosteapu::lueAnsiRivit(tiedosto);
            tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
                for (const QString& rivi : rivit) {
                    rs.addNew();
                    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
                        // value() gives a default CsvLiitos past the end of the list, so both
                        // column numbers are 0 and the text is empty.
                        if (!autonumeroitu(rs, kentta))
                            rs.setValue(kentta, yhdistettyArvo(rs.field(kentta), rivi, liitokset.value(kentta)));
                    }
                    rs.update();
                }
            });
        },
        &std::as_const(vaihe));
}

void se_RsLisaaEteen(jet::Recordset& rs)
{
    QString vaihe;
    trapped(
        2051, kModuuli, "se_RsLisaaEteen",
        [&] {
            // Leaves before bookmark() is asked of a recordset that has no record to mark.
            if (rs.recordCount() == 0) return;
            const jet::Bookmark paikka = rs.bookmark();
            tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
                // The records keep their values and so stay the records another workstation shows;
                // only where a counter numbers them do the values move past the numbers.
                if (!numeroitu(rs)) {
                    rs.insertEmptyBefore();
                    return;
                }
                // With A, B, C and the current record on B, a fourth record is added, C is copied
                // into it, B into the third, and the second is emptied. Working from the end
                // copies each value before it is overwritten.
                rs.addNew();
                rs.update();
                rs.moveLast();
                // The clone keeps its own position, so it can read the record before the one that
                // rs is editing.
                const std::shared_ptr<jet::Recordset> edellinen = rs.clone();
                edellinen->setBookmark(rs.bookmark());
                while (rs.bookmark() != paikka) {
                    edellinen->movePrevious();
                    rs.edit();
                    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
                        if (!autonumeroitu(rs, kentta)) rs.setValue(kentta, edellinen->value(kentta));
                    rs.update();
                    rs.movePrevious();
                }
                // The loop stopped on the starting record, whose old values now lie one place
                // later. It stays current after being emptied.
                rs.edit();
                for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
                    if (!autonumeroitu(rs, kentta)) rs.setValue(kentta, QVariant());
                rs.update();
            });
        },
        &std::as_const(vaihe));
}
