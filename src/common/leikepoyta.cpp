/*
 * Moves recordset rows out as text to the clipboard, Notepad or a CSV file, and takes clipboard
 * text back in as new records. Clipboard exports gather their pieces in a Leiketeksti, which stops
 * at the length limit and hands over whatever fitted; file exports build the whole text without
 * that limit. The paste runs the other way: the text is split into rows and cells, each cell is
 * converted to its field's type, and the rows are then added. Reading moves the caller's
 * recordset, and no export returns it to where it stood.
 */
#include "common/leikepoyta.h"

#include "common/leikepoyta_internal.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "platform/jet/recordset.h"
#include "platform/ui/clipboard.h"
#include "platform/vb/datetime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <utility>

namespace {

const char* const kModuuli = "euro";
const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

QStringList kenttienNimet(const jet::Recordset& rs)
{
    QStringList nimet;
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) nimet << rs.field(kentta).name;
    return nimet;
}

// Every record from the first as a row; false when the text ran full.
bool lisaaRivit(leike::Leiketeksti& teksti, jet::Recordset& rs, int kenttia)
{
    const QList<int> kentat = leike::kentatAlusta(kenttia);
    // A row is added whole or not at all. When one does not fit, the loop ends with the recordset
    // still on that row.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!teksti.lisaa(leike::leikerivi(rs, kentat))) return false;
    return true;
}

void csvrivi(QString& teksti, const QStringList& solut)
{
    for (const QString& solu : solut) {
        // The separator follows the last cell too: the cells a and b become "a";"b"; and the line
        // end.
        teksti += leike::lainattu(solu);
        teksti += u';';
    }
    teksti += kCrLf;
}

QString summarivi(const jet::Recordset& rs)
{
    const QList<double> summat = tulosteapu::doubleSummat(rs);
    QStringList solut;
    // Fields that are not Double give an empty cell, which keeps the sums under their own columns.
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
        solut << (tulosteapu::onDouble(rs, kentta) ? tulosteapu::summaTekstina(summat[kentta]) : QString());
    return leike::rivina(solut);
}

// ---- the paste ----

void lisaaRivi(jet::Recordset& rs, const QStringList& arvot)
{
    rs.addNew();
    // The shorter of the two decides: surplus cells are dropped, and fields without a cell are not
    // set.
    for (int kentta = 0; kentta < qMin<int>(arvot.size(), rs.fieldCount()); ++kentta) {
        const QVariant arvo = leike::liitettavaArvo(rs.field(kentta), arvot[kentta]);
        // An invalid value means the cell cannot be used for this field, so the field keeps what
        // addNew gave it.
        if (arvo.isValid()) rs.setValue(kentta, arvo);
    }
    rs.update();
}

}  // namespace

void se_RsLeikepoydalle(jet::Recordset& rs, const QString& jataViimeinenPois, const std::optional<QString>& otsikot)
{
    trapped(2014, kModuuli, "se_RsLeikepoydalle", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"))) return;
        leike::Leiketeksti teksti;
        if (otsikot) {
            // A semicolon makes the text a list of headings: "Tili;Nimi" names the first two
            // columns and leaves any others blank. A text without one, even an empty one, asks for
            // the field names, and no text at all for no heading row.
            const bool lista = otsikot->contains(u';');
            const QStringList listanOtsikot = otsikot->split(u';');
            QStringList rivi;
            for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
                const QString otsikko = lista ? listanOtsikot.value(kentta) : rs.field(kentta).name;
                rivi << (gRahayksikko == u"EURO" ? leike::rahayksikonKanssa(otsikko) : otsikko);
            }
            teksti.lisaa(leike::rivina(rivi));
        }
        const ui::BusyCursor tiimalasi;
        // What the text says does not matter: anything but blanks leaves out the last field of the
        // rows.
        const bool jataPois = !jataViimeinenPois.trimmed().isEmpty();
        if (teksti.mahtuu()) lisaaRivit(teksti, rs, rs.fieldCount() - (jataPois ? 1 : 0));
        teksti.vie();
    });
}

void se_RsLeikepoydalleKorttimuodossa(jet::Recordset& rs)
{
    trapped(20142, kModuuli, "se_RsLeikepoydalleKorttimuodossa", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Kopiointi leikepöydälle"))) return;
        const ui::BusyCursor tiimalasi;
        leike::Leiketeksti teksti;
        // The table is turned on its side: each field becomes a line of its name followed by its
        // value from each record, so the records are read through once per field. Two records with
        // the names A and B give the line Nimi, A, B, parted by tabs.
        for (int kentta = 0; kentta < rs.fieldCount() && teksti.mahtuu(); ++kentta) {
            teksti.lisaa(rs.field(kentta).name);
            // The condition itself adds the cell, so the recordset moves on only after a value
            // that fitted. Once one is refused, the outer loop ends as well.
            for (rs.moveFirst(); !rs.eof() && teksti.lisaa(kTab + tulosteapu::yksirivisena(rs.value(kentta)));)
                rs.moveNext();
            teksti.lisaa(kCrLf);
        }
        teksti.vie();
    });
}

void se_RsLeikepoydalleSummineen(jet::Recordset& rs)
{
    trapped(20143, kModuuli, "se_RsLeikepoydalleSummineen", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Kopiointi leikepöydälle"))) return;
        const int vastaus =
            ui::MsgBox(QStringLiteral("Kopioidaanko myös otsikot?"), ui::vbInformation + ui::vbYesNoCancel,
                       QStringLiteral("Kopioidaan leikepöydälle"));
        // Cancel leaves before the clipboard is touched, so its old contents stay.
        if (vastaus == ui::vbCancel) return;
        leike::Leiketeksti teksti;
        if (vastaus == ui::vbYes) {
            QStringList rivi;
            for (const QString& nimi : kenttienNimet(rs))
                rivi << (gRahayksikko == u"mk" ? nimi : leike::rahayksikonKanssa(nimi));
            teksti.lisaa(leike::rivina(rivi));
        }
        const ui::BusyCursor tiimalasi;
        // The sums cover the whole recordset, so they are added only when every row fitted; under
        // a cut-off list they would not match the rows above.
        if (teksti.mahtuu() && lisaaRivit(teksti, rs, rs.fieldCount())) teksti.lisaa(summarivi(rs));
        teksti.vie();
    });
}

void se_RsRuudulleMuistioonTab(jet::Recordset& rs, const QString& tiedosto, const std::optional<QString>& rivi1,
                               const std::optional<QString>& rivi2, const std::optional<QString>& rivi3,
                               const std::optional<QStringList>& sarakeotsikot, const std::optional<QString>& ohjelma)
{
    trapped(8103, "ZoriVudUru2", "se_RsRuudulleMuistioonTab", [&] {
        // The file must be written before a program is started to open it.
        tulosteapu::kirjoitaAnsi(tiedosto, leike::tabTeksti(rs, rivi1, rivi2, rivi3, sarakeotsikot));
        // No program, an empty name and NOTEPAD in any letter case all mean the default viewer;
        // another name is run with the file.
        const bool muistio = !ohjelma || ohjelma->isEmpty() || ohjelma->compare(u"NOTEPAD", Qt::CaseInsensitive) == 0;
        if (muistio)
            se_NaytaTiedosto(tiedosto);
        else
            fe_SuoritaOhjelma(*ohjelma, tiedosto);
    });
}

void se_RsLevylleCsv(jet::Recordset& rs)
{
    trapped(2050, kModuuli, "se_RsLevylleCsv", [&] {
        if (tulosteapu::tyhja(rs, QString(), true, QStringLiteral("Ei tallennettavia rivejä."))) return;
        const QString tiedosto =
            fe_TallennaNimella(gYrityksenHakemisto, QStringLiteral("Tallennetaan csv siirtotiedostoksi"),
                               QStringLiteral("CSV tiedostot"), QStringLiteral("csv"));
        if (tiedosto.isEmpty()) return;
        QString teksti;
        csvrivi(teksti, kenttienNimet(rs));
        // Takes the row writer as a parameter, so the CSV and tab forms share one way of reading
        // the records.
        leike::kaikkiRivit(teksti, rs, csvrivi);
        tulosteapu::kirjoitaAnsi(tiedosto, teksti);
    });
}

void se_RsLeikepoydalta(jet::Recordset& rs)
{
    // Declared outside the body and handed to trapped by address, so the stage last reached can
    // still be read after the body has failed.
    QString vaihe;
    trapped(
        2015, kModuuli, "se_RsLeikepoydalta",
        [&] {
            vaihe = QStringLiteral("Rivillä:1");
            if (ui::MsgBox(QStringLiteral("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"), ui::vbYesNo,
                           QStringLiteral("Leikepöydältä liittäminen"))
                == ui::vbNo)
                return;
            vaihe = QStringLiteral("Rivillä:2");
            const ui::BusyCursor tiimalasi;
            const QString teksti = ui::clipboard().text();
            if (teksti.size() > gLeikepoydanEnimmaispituus) {
                ui::MsgBox(
                    QStringLiteral("Leikepöydällä oleva aineisto on liian pitkä liitettäväksi. Aineisto voi olla "
                                   "enintään 64 kt. Liitä aineisto pienemmissä osissa."),
                    ui::vbExclamation, QStringLiteral("Liittäminen ei onnistu"));
                // The raise after the message ends the paste as an error instead of a quiet
                // return; no record has been added yet.
                vb::raise(7);
            }
            if (teksti.isEmpty()) return;
            vaihe = QStringLiteral("Rivillä:3");
            // With false, any kind of line end separates rows, so text from different programs can
            // be pasted.
            const QList<QStringList> rivit = leike::leikerivit(vb::Trim(teksti), false);
            vaihe = QStringLiteral("Rivillä:4");
            tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
                for (const QStringList& arvot : rivit) lisaaRivi(rs, arvot);
            });
            vaihe = QStringLiteral("Rivillä:5");
            // Leaves the recordset on its last record; an empty one has none to move to.
            if (rs.recordCount() > 0) rs.moveLast();
        },
        &std::as_const(vaihe));
}

namespace leike {

bool leikepoydalle(const QString& teksti)
{
    ui::Clipboard& leikepoyta = ui::clipboard();
    leikepoyta.clear();
    // Lets waiting events run between emptying and filling, so other handlers of the program may
    // run during this call.
    QCoreApplication::processEvents();
    leikepoyta.setText(teksti);
    // Read back and compared, so the answer tells whether the clipboard really holds the text.
    return leikepoyta.text() == teksti;
}

bool Leiketeksti::lisaa(const QString& pala)
{
    // A refusal is final: with a limit of 10 and 8 characters held, a piece of 3 is refused, and
    // so is a later piece of 1 that would have fitted. The text is therefore an unbroken beginning
    // of the material. Reaching the limit exactly still fits.
    if (!mahtui_ || teksti_.size() + pala.size() > gLeikepoydanEnimmaispituus) {
        mahtui_ = false;
        return false;
    }
    teksti_ += pala;
    return true;
}

void Leiketeksti::vie() const
{
    leikepoydalle(teksti_);
    // The normal pointer returns before the message, so the user does not answer it under an
    // hourglass.
    ui::restorePointer();
    if (!mahtui_) ui::MsgBox(QStringLiteral("Leikepöydälle mahtui vain aineiston alkuosa."));
}

QString rahayksikonKanssa(QString otsikko)
{
    // Only a lower-case mk at the very end is replaced, and what stands before it stays: "Saldo
    // mk" becomes "Saldo " and the current unit.
    if (otsikko.endsWith(QStringLiteral("mk"))) otsikko = otsikko.chopped(2) + fe_Rahayksikko();
    return otsikko;
}

QString rivina(const QStringList& solut)
{
    // The tab stands between cells only, while tabrivi also writes one after the last cell.
    return solut.join(kTab) + kCrLf;
}

void tabrivi(QString& teksti, const QStringList& solut)
{
    for (const QString& solu : solut) {
        teksti += solu;
        teksti += kTab;
    }
    teksti += kCrLf;
}

QString lainattu(const QString& teksti)
{
    // replace() changes the text it is called on, hence the copy. Inner quotation marks are
    // doubled: 5" becomes "5""".
    return u'"' + QString(teksti).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString leikerivi(const jet::Recordset& rs, const QList<int>& kentat)
{
    QStringList solut;
    for (const int kentta : kentat) solut << tulosteapu::yksirivisena(rs.value(kentta));
    return rivina(solut);
}

QList<int> kentatAlusta(int kenttia)
{
    QList<int> kentat;
    for (int kentta = 0; kentta < kenttia; ++kentta) kentat << kentta;
    return kentat;
}

void kaikkiRivit(QString& teksti, jet::Recordset& rs, void (*rivi)(QString&, const QStringList&))
{
    if (rs.recordCount() == 0) return;
    const QList<int> kentat = kentatAlusta(rs.fieldCount());
    // One cell list for all the rows: a new list and row text per row cost more than the values.
    QStringList solut(kentat.size());
    // Taken once, so the cells are written without a sharing check each time; the list must not be
    // resized while it is in use. A row writer must not keep a copy of the list either, because
    // the copy would share the data overwritten by the next row.
    QString* solu = solut.data();
    rs.forEachRecord(kentat, [&](const QVariantList& arvot) {
        for (qsizetype i = 0; i < arvot.size(); ++i) solu[i] = tulosteapu::arvoTekstina(arvot[i]);
        rivi(teksti, solut);
    });
    // Leaves the recordset past its last record, where a plain moveNext loop would end.
    rs.moveLast();
    rs.moveNext();
}

QString tabTeksti(jet::Recordset& rs, const std::optional<QString>& rivi1, const std::optional<QString>& rivi2,
                  const std::optional<QString>& rivi3, const std::optional<QStringList>& sarakeotsikot)
{
    QString teksti;
    for (const std::optional<QString>& rivi : {rivi1, rivi2, rivi3})
        if (rivi) teksti += *rivi + kCrLf;
    // The blank line depends on the first heading line alone; the second and third bring none by
    // themselves.
    if (rivi1) teksti += kCrLf;
    if (sarakeotsikot) tabrivi(teksti, *sarakeotsikot);
    kaikkiRivit(teksti, rs, tabrivi);
    return teksti;
}

QList<QStringList> leikerivit(const QString& teksti, bool vainCrLf)
{
    QString loppuun = teksti;
    // Only one closing line end is removed, so the usual last one makes no extra row; a second one
    // still gives a row with a single empty cell.
    if (loppuun.endsWith(kCrLf))
        loppuun.chop(2);
    else if (!vainCrLf && (loppuun.endsWith(u'\r') || loppuun.endsWith(u'\n')))
        loppuun.chop(1);
    QList<QStringList> rivit;
    if (loppuun.isEmpty()) return rivit;
    QStringList tekstirivit;
    if (vainCrLf) {
        tekstirivit = loppuun.split(kCrLf);
        // In this mode a lone CR or LF is not a row end and is deleted: a, LF, b is one row "ab",
        // where the other mode makes two rows.
        for (QString& rivi : tekstirivit) rivi.remove(u'\r').remove(u'\n');
    } else {
        // CR LF must be replaced first; otherwise its two characters would count as two line ends
        // and put an empty row after each real one.
        tekstirivit = loppuun.replace(kCrLf, QStringLiteral("\n")).replace(u'\r', u'\n').split(u'\n');
    }
    for (const QString& rivi : tekstirivit) rivit << rivi.split(kTab);
    return rivit;
}

QVariant liitettavaArvo(const jet::FieldDef& kentta, const QString& arvo, bool kokonaisluvutRahana)
{
    // The result fits the field or is invalid, which tells the caller to leave the field alone: so
    // for a text that is no date and for types not listed. Text is cut to the field's size, so
    // "Helsinki" in a field of 5 becomes "Helsi". The flag makes whole-number fields read their
    // text as Double fields do.
    switch (kentta.type) {
    case jet::DaoType::Integer:
    case jet::DaoType::Long: return kokonaisluvutRahana ? fe_yleisval(arvo) : vb::Val(arvo);
    case jet::DaoType::Double: return fe_yleisval(arvo);
    case jet::DaoType::Date: return vb::IsDate(arvo) ? QVariant(vb::CDate(arvo)) : QVariant();
    case jet::DaoType::Text: return arvo.left(kentta.size);
    case jet::DaoType::Memo: return arvo;
    default: return QVariant();
    }
}

}  // namespace leike
