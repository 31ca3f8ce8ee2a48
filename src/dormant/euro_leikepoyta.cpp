/*
 * Moves rows between recordsets, the clipboard and text. An import reads the clipboard text, has
 * it split into rows of values and writes them inside tulosteapu::kaikkiTaiEiMitaan, so a row that
 * fails takes the earlier ones back with it. An output goes through the records, joins the cells
 * into TAB-separated lines and either returns the text or puts it on the clipboard or into a file.
 * These passes move the caller's recordset and do not put it back where it was. The program code
 * and the currency unit, both globals, change some of the titles and values.
 */
#include "dormant/euro_leikepoyta.h"

#include "common/euro.h"
#include "common/leikepoyta_internal.h"
#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/resettable.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QThread>
#include <algorithm>
#include <functional>
#include <new>

namespace dormant {

namespace {

const char* const kModuuli = "euro";
const QString kCrLf = QStringLiteral("\r\n");

// ---- imports ----

// The clipboard's text; a text too large to take is told before the failure goes on.
QString leikepoydanTeksti()
{
    // Taking the text can need more memory than there is, which is the one failure with a message
    // of its own here.
    try {
        return ui::clipboard().text();
    } catch (const std::bad_alloc&) {
        ui::MsgBox(QStringLiteral("Leikepöydällä oleva aineisto on liian pitkä liitettäväksi. Aineisto voi olla "
                                  "enintään 64 kt. Liitä aineisto pienemmissä osissa."),
                   ui::vbExclamation, QStringLiteral("Liittäminen ei onnistu"));
        // Passed on so that the import stops before it writes; tuonti or trapped then reports it.
        throw;
    }
}

// Runs an import whose error report names the checkpoint it reached as its routine.
void tuonti(int paikka, const QString& moduuli, const std::function<void(int& kohta, QString& vaihe)>& runko)
{
    // The body moves this number on as it proceeds, and it lives outside the try so that the
    // handler can still read it. A failure after the body set 3 is reported as "Rivillä:3".
    int kohta = 1;
    QString vaihe;
    try {
        runko(kohta, vaihe);
    } catch (...) {
        // The report tells of the current error, so the exception has to be made the current error
        // first.
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(paikka, moduuli, QStringLiteral("Rivillä:%1").arg(kohta),
                         vaihe.isEmpty() ? std::nullopt : std::optional<QString>(vaihe));
    }
}

// Stores the row's values into the fields from `alku` on, as far as the recordset has fields.
void tallennaArvot(jet::Recordset& rs, const QStringList& arvot, int alku, bool kokonaisluvutRahana,
                   bool laskuriOhi = false)
{
    // Counts fields, while the loop counts values; the two drift apart by one once a counter field
    // is passed over.
    int kentta = alku;
    for (const QString& teksti : arvot) {
        // The flag is cleared at the first counter field, so one field at most is skipped. With a
        // counter as field 1, the values A, B and C go to the fields 0, 2 and 3.
        if (laskuriOhi && kentta < rs.fieldCount() && fe_OnkoAutonumerokentta(rs.fieldAttributes(kentta))) {
            ++kentta;
            laskuriOhi = false;
        }
        // Values beyond the last field are dropped without an error. A row shorter than the record
        // leaves the remaining fields as they are.
        if (kentta >= rs.fieldCount()) return;
        const QVariant arvo = leike::liitettavaArvo(rs.field(kentta), teksti, kokonaisluvutRahana);
        // An invalid value means there is nothing to store: the field keeps its content, but it
        // still uses up its column.
        if (arvo.isValid()) rs.setValue(kentta, arvo);
        ++kentta;
    }
}

// Any answer but Yes counts as a refusal, and the import then ends before the clipboard is read.
bool jatkeeksiHyvaksytty()
{
    return ui::MsgBox(QStringLiteral("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"), ui::vbYesNo,
                      QStringLiteral("Leikepöydältä liittäminen"))
        == ui::vbYes;
}

// The overwriting import's text: a QN heading row dropped, blanks trimmed and one final line end
// taken off.
QString paallekirjoitettava(QString teksti)
{
    if (gQYProjekti == u"QN" && teksti.startsWith(QStringLiteral("Tositenumero")))
        teksti.remove(0, teksti.indexOf(u'\n') + 1);
    teksti = vb::Trim(teksti);
    // Each round takes off one character, so "a\r\n" becomes "a\r" and then "a". Of two line ends
    // in a row the first one stays.
    for (int kerta = 0; kerta < 2; ++kerta)
        if (teksti.endsWith(u'\r') || teksti.endsWith(u'\n')) teksti.chop(1);
    return teksti;
}

// Under QN, rows pasted without a voucher number all take the one the user gives, asked before
// anything is written: until a number is given, the question comes again for the next row.
QList<QStringList> tositteella(QList<QStringList> rivit, const QString& ensimmainen)
{
    // ensimmainen is the first column of the first row. It alone decides: a number there, such as
    // 1205, leaves every row as pasted, even if later rows have none.
    if (gQYProjekti != u"QN" || vb::Val(ensimmainen) != 0) return rivit;
    QString tosite = ensimmainen;
    for (QStringList& arvot : rivit) {
        // The test is on the text, not on its value. A first column such as "abc" is neither empty
        // nor "0", so it is given to all rows without a question.
        if (tosite.isEmpty() || tosite == u"0")
            tosite = ui::InputBox(QStringLiteral("Mikä tositenumero annetaan leikepöydältä tuoduille?"));
        // Replaces the row's first value, so a row must hold at least one.
        arvot[0] = tosite;
    }
    return rivit;
}

// After the question, a new record a row, filled by `tayta`; the recordset ends on its last record.
void lisaaJatkeeksi(jet::Recordset& rs, int paikka, const QString& moduuli,
                    const std::function<void(const QStringList&)>& tayta)
{
    // The checkpoints for the report: 1 the question, 2 reading and splitting the clipboard, 3
    // writing the records, 4 going to the last record.
    tuonti(paikka, moduuli, [&](int& kohta, QString& vaihe) {
        if (!jatkeeksiHyvaksytty()) return;
        kohta = 2;
        // Read and split before the transaction begins, so a clipboard failure happens with no
        // record touched.
        const QList<QStringList> rivit = leike::leikerivit(leikepoydanTeksti(), true);
        kohta = 3;
        tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
            for (const QStringList& arvot : rivit) {
                rs.addNew();
                tayta(arvot);
                rs.update();
            }
        });
        kohta = 4;
        // There is no last record to go to when the recordset was empty and the clipboard gave no
        // rows.
        if (rs.recordCount() > 0) rs.moveLast();
    });
}

// ---- outputs ----

QString tabTekstina(const QList<QStringList>& rivit)
{
    QString teksti;
    for (const QStringList& rivi : rivit) teksti += leike::rivina(rivi);
    return teksti;
}

// The rows of the fields as they stand, from the first record.
QString rivitSellaisinaan(jet::Recordset& rs, int kenttia)
{
    // kenttia may be smaller than the field count, which is how callers leave out the last field.
    // The recordset ends past its last record.
    QString teksti;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList solut;
        for (int kentta = 0; kentta < kenttia; ++kentta) solut << tulosteapu::arvoTekstina(rs.value(kentta));
        teksti += leike::rivina(solut);
    }
    return teksti;
}

// A field named by a date DDMMYYYY titled by the date in its short form.
QString paivaotsikko(const QString& nimi)
{
    // "05032024" gives the year 2024 from the right, the month 3 from the middle and the day 5
    // from the left.
    const QDate paiva = vb::DateSerial(int(vb::Val(nimi.right(4))), int(vb::Val(nimi.mid(2, 2))),
                                       int(vb::Val(nimi.left(2))));
    return vb::dateText(QDateTime(paiva, QTime(0, 0)));
}

// Returns a reference, so that asetaLeikepoydanOdotus can change the value the retry loop reads.
std::chrono::milliseconds& leikepoydanOdotus()
{
    static platform::Resettable<std::chrono::milliseconds> odotus(std::chrono::milliseconds(100));
    return *odotus;
}

}  // namespace

// ---- imports ----

void se_RsLeikepoydaltaPaallekirjoittaen(jet::Recordset& rs)
{
    // Writes from the current record on, so the caller positions the recordset first, and there
    // must be a record for each pasted row.
    tuonti(2915, QStringLiteral("euro:se_RsLeikepoydaltaPaallekirjoittaen"), [&](int& kohta, QString& vaihe) {
        const ui::BusyCursor tiimalasi;
        const QString teksti = paallekirjoitettava(leikepoydanTeksti());
        // With nothing to paste, the import ends without a message and before any question about
        // the voucher number.
        if (teksti.isEmpty()) return;
        kohta = 2;
        // Without a TAB, indexOf gives -1 and left returns the whole text; the test in tositteella
        // then reads the number it begins with.
        const QList<QStringList> rivit =
            tositteella(leike::leikerivit(teksti, true), teksti.left(teksti.indexOf(u'\t')));
        kohta = 3;
        tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
            for (const QStringList& arvot : rivit) {
                // From the first row on the checkpoint is 5, so 3 in a report means that writing
                // had not yet reached a row.
                kohta = 5;
                rs.edit();
                tallennaArvot(rs, arvot, 0, false);
                rs.update();
                rs.moveNext();
            }
        });
    });
}

void se_RsLeikepoydaltaTasaus(jet::Recordset& rs)
{
    // Declared outside because trapped is given its address and needs it after the body has been
    // left by an exception.
    QString vaihe;
    trapped(
        2015, kModuuli, "se_RsLeikepoydaltaTasaus",
        [&] {
            const QList<QStringList> rivit = leike::leikerivit(leikepoydanTeksti(), true);
            if (rs.recordCount() == 0) return;
            tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
                rs.moveFirst();
                for (const QStringList& arvot : rivit) {
                    // Pasted rows beyond the last record are ignored. With fewer rows than
                    // records, the records left over are not edited.
                    if (rs.eof()) break;
                    rs.edit();
                    // Six pasted values are cut to four, which go to the field indexes 2, 3, 4 and
                    // 5; two values reach just 2 and 3.
                    tallennaArvot(rs, arvot.mid(0, 4), 2, true);
                    rs.update();
                    rs.moveNext();
                }
            });
        },
        &std::as_const(vaihe));
}

void se_RsLeikepoydaltaNimikkeeseen(jet::Recordset& rs)
{
    lisaaJatkeeksi(rs, 2115, QStringLiteral("euro:se_RsLeikepoydaltaNimikkeeseen"), [&](const QStringList& arvot) {
        // The row's columns are joined without a separator, so "Ab" and "12" become "Ab12". The
        // cut uses the size of the first field, so `Nimike` has to be the first field for the
        // length to fit.
        rs.setValue(QStringLiteral("Nimike"), arvot.join(QString()).left(rs.field(0).size));
    });
}

void se_RsLeikepoydaltaJatkeeksi(jet::Recordset& rs)
{
    // The last argument makes tallennaArvot pass over a counter field, which the database numbers
    // itself.
    lisaaJatkeeksi(rs, 2015, QStringLiteral("euro:se_RsLeikepoydalta"),
                   [&](const QStringList& arvot) { tallennaArvot(rs, arvot, 0, true, true); });
}

// ---- clipboard and text outputs ----

void se_RsLeikepoydallePaivasarakkein(jet::Recordset& rs, bool eiIlmoitusta,
                                      const std::optional<QString>& jataViimeinenPois)
{
    trapped(2014, kModuuli, "se_RsLeikepoydalle", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        QStringList otsikot;
        for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
            // The same field index 3 is removed from the rows below; the two must be changed
            // together or titles and values shift apart.
            if (kentta == 3) continue;
            const QString nimi = rs.field(kentta).name;
            // The first three fields keep their names. The names from index 4 on are read as
            // dates.
            const QString otsikko = kentta < 3 ? nimi : paivaotsikko(nimi);
            otsikot << (gRahayksikko == u"EURO" ? leike::rahayksikonKanssa(otsikko) : otsikko);
        }
        leike::Leiketeksti teksti;
        teksti.lisaa(leike::rivina(otsikot));
        QList<int> kentat = leike::kentatAlusta(rs.fieldCount() - (jataViimeinenPois ? 1 : 0));
        // Removes by value, not by position: the list holds field numbers.
        kentat.removeAll(3);
        const ui::BusyCursor tiimalasi;
        // Stops at the first row that lisaa refuses. What was gathered up to then is still put on
        // the clipboard.
        for (rs.moveFirst(); !rs.eof() && teksti.lisaa(leike::leikerivi(rs, kentat));) rs.moveNext();
        teksti.vie();
    });
}

void se_RsLeikepoydalleValitut(jet::Recordset& rs, QItemSelectionModel& valitut, bool eiIlmoitusta)
{
    trapped(2014, kModuuli, "se_RsLeikepoydalleValitut", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        // A list of its own, taken before anything changes, so the deselecting at the end can go
        // through it undisturbed.
        const QModelIndexList rivit = valitut.selectedRows();
        const QList<int> kentat = leike::kentatAlusta(rs.fieldCount());
        leike::Leiketeksti teksti;
        for (const QModelIndex& rivi : rivit) {
            // The grid row is used as the record's position, so the recordset must hold the same
            // records in the same order as the grid.
            rs.setAbsolutePosition(rivi.row());
            if (!teksti.lisaa(leike::leikerivi(rs, kentat))) break;
        }
        teksti.vie();
        // The selection stays when only part of it reached the clipboard.
        if (!teksti.mahtuu()) return;
        for (auto rivi = rivit.crbegin(); rivi != rivit.crend(); ++rivi)
            valitut.select(*rivi, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    });
}

QString fe_RsLeikepoydallePatka(jet::Recordset& rs, const std::optional<QString>& jataViimeinenPois)
{
    // A failure is reported and gives the caller an empty text.
    return trapped(8274, kModuuli, "fe_RsLeikepoydallePatka", QString(), [&] {
        const ui::BusyCursor tiimalasi;
        rs.moveFirst();
        return rivitSellaisinaan(rs, rs.fieldCount() - (jataViimeinenPois ? 1 : 0));
    });
}

QString fe_RsStringiksi(jet::Recordset& rs)
{
    return trapped(20141, kModuuli, "fe_RsStringiksi", QString(), [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Kopiointi leikepöydälle"))) return QString();
        return rivitSellaisinaan(rs, rs.fieldCount());
    });
}

QString se_RsToString(jet::Recordset& rs, const QStringList& otsikot, const QList<float>& leveydet)
{
    return trapped(20220204, kModuuli, "se_RsToString", QString(), [&] {
        if (rs.recordCount() == 0) return QString();
        QList<int> kentat;
        // value gives 0 past the end of the list, so a field without a width is left out. With the
        // widths 2, 0, 3 and four fields, the fields 0 and 2 remain.
        for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
            if (leveydet.value(kentta) > 0) kentat << kentta;
        QStringList otsikkorivi;
        // Indexed by field number, not by the place among the chosen columns.
        const QList<double> summat = tulosteapu::doubleSummat(rs);
        QStringList summarivi;
        for (const int kentta : kentat) {
            const QString nimi = rs.field(kentta).name;
            const QString oletus = gRahayksikko == u"mk" ? nimi : leike::rahayksikonKanssa(nimi);
            // A title list that is too short counts as empty titles, and those columns fall back
            // to the field name, with the currency unit added unless it is "mk".
            otsikkorivi << (otsikot.value(kentta).isEmpty() ? oletus : otsikot.value(kentta));
            // A column that is not Double gets an empty cell, which keeps the later sums under
            // their own columns.
            summarivi << (tulosteapu::onDouble(rs, kentta) ? tulosteapu::summaTekstina(summat[kentta]) : QString());
        }
        QString teksti = leike::rivina(otsikkorivi);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) teksti += leike::leikerivi(rs, kentat);
        return teksti + leike::rivina(summarivi);
    });
}

// Turns columns into lines. The longest column sets the number of lines, and a shorter one
// supplies an invalid value for its missing rows: columns of 3 and 1 values give three lines of
// two cells.
void se_TaulukkoLeikepoydalle(const QList<QVariantList>& taulukko, const QString& nimi)
{
    qsizetype rivit = 0;
    for (const QVariantList& sarake : taulukko) rivit = std::max(rivit, sarake.size());
    QList<QStringList> tekstit(rivit);
    for (const QVariantList& sarake : taulukko)
        for (qsizetype j = 0; j < rivit; ++j) tekstit[j] << tulosteapu::arvoTekstina(sarake.value(j));
    leike::leikepoydalle(tabTekstina(tekstit));
    ui::MsgBox(nimi + QStringLiteral(" kopioitu leikepöydälle"));
}

void se_tiedostoleikepoydalle(const QString& tiedosto)
{
    trapped(8103, "ZoriVudUru2", "se_tiedostoleikepoydalle", [&] {
        if (!fe_OnkoTiedosto(tiedosto)) {
            // The notice about the missing file goes on the clipboard in place of the content; no
            // message box or error is raised.
            leike::leikepoydalle(QStringLiteral("tiedostoa ") + tiedosto + QStringLiteral(" ei löydy?"));
            return;
        }
        QString teksti;
        for (const QString& rivi : tulosteapu::lueAnsiRivit(tiedosto)) teksti += rivi + kCrLf;
        leike::leikepoydalle(teksti);
    });
}

void asetaLeikepoydanOdotus(std::chrono::milliseconds odotus)
{
    leikepoydanOdotus() = odotus;
}

void se_LeikepoydalleTaiMuistioon(const QString& teksti)
{
    try {
        // Another program can hold the clipboard for a moment, hence the repeats. The wait follows
        // the fifth refusal too, so at 100 ms the question comes after about half a second.
        for (int yritys = 1; yritys <= 5; ++yritys) {
            if (leike::leikepoydalle(teksti)) return;
            // Lets waiting events be handled between tries, so other code of the program can run
            // here before the text is on the clipboard.
            QCoreApplication::processEvents();
            QThread::msleep(leikepoydanOdotus().count());
        }
        const QString kysymys = QStringLiteral("Leikepöydän käyttö ei onnistunut") + kCrLf
            + QStringLiteral("(Can't open clipboard, virhe 521)") + kCrLf + kCrLf + QStringLiteral("Avataako muistioon?");
        if (ui::MsgBox(kysymys, ui::vbQuestion + ui::vbYesNo, QStringLiteral("LEIKEPÖYDÄN KÄYTTÖ EI ONNISTUNUT"))
            != ui::vbYes)
            return;
        // The name is fixed, so a later use in the same company folder goes to the same file.
        const QString tiedosto = QDir(gYrityksenHakemisto).filePath(QStringLiteral("~leikep.txt"));
        se_KirjoitaTiedosto(tiedosto, teksti);
        se_NaytaTiedosto(tiedosto);
    } catch (...) {
        // The clipboard is a convenience here: a failure leaves the caller's work as it is.
    }
}

// ---- tab file ----

void se_RsRuudulleMuistioonTabPatka(jet::Recordset& rs, const QString& tiedosto, QFileDevice& avoin,
                                    const std::optional<QString>& rivi1, const std::optional<QString>& rivi2,
                                    const std::optional<QString>& rivi3,
                                    const std::optional<QStringList>& sarakeotsikot,
                                    const std::optional<QString>& ohjelma)
{
    trapped(8103, "ZoriVudUru2", "se_RsRuudulleMuistioonTabPatka", [&] {
        tulosteapu::kirjoitaAvoimeen(avoin, leike::tabTeksti(rs, rivi1, rivi2, rivi3, sarakeotsikot));
        // Closed before it is shown, so that the buffered text is on disk when the editor, the
        // clipboard copy or the program reads the file.
        avoin.close();
        if (!ohjelma || ohjelma->isEmpty())
            se_NaytaTiedosto(tiedosto);
        else if (*ohjelma == u"leikep")
            se_tiedostoleikepoydalle(tiedosto);
        else
            fe_SuoritaOhjelma(*ohjelma, QStringList{tiedosto});
    });
    // Reached also after a reported failure, so the caller's file does not stay open. After a
    // success it is already closed, and closing again does nothing.
    avoin.close();
}

}  // namespace dormant
