#include "common/leikepoyta.h"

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

// The clipboard text built up to the longest text the clipboard outputs take; what does not
// fit is left out whole (a row, or in the card form a value).
class Leiketeksti {
public:
    bool lisaa(const QString& pala)
    {
        if (!mahtui_ || teksti_.size() + pala.size() > gLeikepoydanEnimmaispituus) {
            mahtui_ = false;
            return false;
        }
        teksti_ += pala;
        return true;
    }

    // Puts the text on the clipboard and tells the user when part of it did not fit.
    void vie() const
    {
        ui::Clipboard& leikepoyta = ui::clipboard();
        leikepoyta.clear();
        QCoreApplication::processEvents();
        leikepoyta.setText(teksti_);
        ui::restorePointer();
        if (!mahtui_) ui::MsgBox(QStringLiteral("Leikepöydälle mahtui vain aineiston alkuosa."));
    }

    bool mahtuu() const { return mahtui_; }

private:
    QString teksti_;
    bool mahtui_ = true;
};

// A title ending in "mk" ends in the company's currency word instead.
QString rahayksikonKanssa(QString otsikko)
{
    if (otsikko.endsWith(QStringLiteral("mk"))) otsikko = otsikko.chopped(2) + fe_Rahayksikko();
    return otsikko;
}

QString otsikkorivi(const QStringList& otsikot)
{
    return otsikot.join(kTab) + kCrLf;
}

QStringList kenttienNimet(const jet::Recordset& rs)
{
    QStringList nimet;
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) nimet << rs.field(kentta).name;
    return nimet;
}

// One clipboard row of the current record from its first `kenttia` fields.
QString leikerivi(const jet::Recordset& rs, int kenttia)
{
    QStringList solut;
    for (int kentta = 0; kentta < kenttia; ++kentta) solut << tulosteapu::yksirivisena(rs.value(kentta));
    return otsikkorivi(solut);
}

// Every record from the first as a row; false when the text ran full.
bool lisaaRivit(Leiketeksti& teksti, jet::Recordset& rs, int kenttia)
{
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!teksti.lisaa(leikerivi(rs, kenttia))) return false;
    return true;
}

QString summarivi(const jet::Recordset& rs)
{
    const QList<double> summat = tulosteapu::doubleSummat(rs);
    QStringList solut;
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
        solut << (tulosteapu::onDouble(rs, kentta) ? tulosteapu::summaTekstina(summat[kentta]) : QString());
    return otsikkorivi(solut);
}

// Every cell followed by a TAB, as the tab text file has it.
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
    return u'"' + QString(teksti).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

void csvrivi(QString& teksti, const QStringList& solut)
{
    for (const QString& solu : solut) {
        teksti += lainattu(solu);
        teksti += u';';
    }
    teksti += kCrLf;
}

// The records from the first, each as the cell texts of all its fields added to the text by
// `rivi`; the recordset is left at its end, as after stepping through it.
void kaikkiRivit(QString& teksti, jet::Recordset& rs, void (*rivi)(QString&, const QStringList&))
{
    if (rs.recordCount() == 0) return;
    QList<int> kentat;
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) kentat << kentta;
    QStringList solut(kentat.size());
    rs.forEachRecord(kentat, [&](const QVariantList& arvot) {
        for (qsizetype i = 0; i < arvot.size(); ++i) solut[i] = tulosteapu::arvoTekstina(arvot[i]);
        rivi(teksti, solut);
    });
    rs.moveLast();
    rs.moveNext();
}

// ---- the paste ----

// A pasted value in the form its field takes; an invalid value leaves the field unset.
QVariant liitettavaArvo(const jet::FieldDef& kentta, const QString& arvo)
{
    switch (kentta.type) {
    case jet::DaoType::Integer:
    case jet::DaoType::Long: return vb::Val(arvo);
    case jet::DaoType::Double: return fe_yleisval(arvo);
    case jet::DaoType::Date: return vb::IsDate(arvo) ? QVariant(vb::CDate(arvo)) : QVariant();
    case jet::DaoType::Text: return arvo.left(kentta.size);
    case jet::DaoType::Memo: return arvo;
    default: return QVariant();
    }
}

// The clipboard text as rows of values: spaces trimmed from both ends and one final line end
// taken off; nothing at all for a text that holds nothing else.
QList<QStringList> liitettavatRivit(QString teksti)
{
    teksti = vb::Trim(teksti.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    if (teksti.endsWith(u'\n')) teksti.chop(1);
    QList<QStringList> rivit;
    if (teksti.isEmpty()) return rivit;
    for (const QString& rivi : teksti.split(u'\n')) rivit << rivi.split(u'\t');
    return rivit;
}

void lisaaRivi(jet::Recordset& rs, const QStringList& arvot)
{
    rs.addNew();
    for (int kentta = 0; kentta < qMin<int>(arvot.size(), rs.fieldCount()); ++kentta) {
        const QVariant arvo = liitettavaArvo(rs.field(kentta), arvot[kentta]);
        if (arvo.isValid()) rs.setValue(kentta, arvo);
    }
    rs.update();
}

}  // namespace

void se_RsLeikepoydalle(jet::Recordset& rs, const QString& jataViimeinenPois, const std::optional<QString>& otsikot)
{
    trapped(2014, kModuuli, "se_RsLeikepoydalle", [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"))) return;
        Leiketeksti teksti;
        if (otsikot) {
            const bool lista = otsikot->contains(u';');
            const QStringList listanOtsikot = otsikot->split(u';');
            QStringList rivi;
            for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
                const QString otsikko = lista ? listanOtsikot.value(kentta) : rs.field(kentta).name;
                rivi << (gRahayksikko == u"EURO" ? rahayksikonKanssa(otsikko) : otsikko);
            }
            teksti.lisaa(otsikkorivi(rivi));
        }
        const ui::BusyCursor tiimalasi;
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
        Leiketeksti teksti;
        for (int kentta = 0; kentta < rs.fieldCount() && teksti.mahtuu(); ++kentta) {
            teksti.lisaa(rs.field(kentta).name);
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
        if (vastaus == ui::vbCancel) return;
        Leiketeksti teksti;
        if (vastaus == ui::vbYes) {
            QStringList rivi;
            for (const QString& nimi : kenttienNimet(rs))
                rivi << (gRahayksikko == u"mk" ? nimi : rahayksikonKanssa(nimi));
            teksti.lisaa(otsikkorivi(rivi));
        }
        const ui::BusyCursor tiimalasi;
        if (teksti.mahtuu() && lisaaRivit(teksti, rs, rs.fieldCount())) teksti.lisaa(summarivi(rs));
        teksti.vie();
    });
}

void se_RsRuudulleMuistioonTab(jet::Recordset& rs, const QString& tiedosto, const std::optional<QString>& rivi1,
                               const std::optional<QString>& rivi2, const std::optional<QString>& rivi3,
                               const std::optional<QStringList>& sarakeotsikot, const std::optional<QString>& ohjelma)
{
    trapped(8103, "ZoriVudUru2", "se_RsRuudulleMuistioonTab", [&] {
        QString teksti;
        for (const std::optional<QString>& rivi : {rivi1, rivi2, rivi3})
            if (rivi) teksti += *rivi + kCrLf;
        if (rivi1) teksti += kCrLf;
        if (sarakeotsikot) tabrivi(teksti, *sarakeotsikot);
        kaikkiRivit(teksti, rs, tabrivi);
        tulosteapu::kirjoitaAnsi(tiedosto, teksti);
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
        kaikkiRivit(teksti, rs, csvrivi);
        tulosteapu::kirjoitaAnsi(tiedosto, teksti);
    });
}

void se_RsLeikepoydalta(jet::Recordset& rs)
{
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
                vb::raise(7);
            }
            if (teksti.isEmpty()) return;
            vaihe = QStringLiteral("Rivillä:3");
            const QList<QStringList> rivit = liitettavatRivit(teksti);
            vaihe = QStringLiteral("Rivillä:4");
            tulosteapu::kaikkiTaiEiMitaan(rs, vaihe, [&] {
                for (const QStringList& arvot : rivit) lisaaRivi(rs, arvot);
            });
            vaihe = QStringLiteral("Rivillä:5");
            if (rs.recordCount() > 0) rs.moveLast();
        },
        &std::as_const(vaihe));
}
