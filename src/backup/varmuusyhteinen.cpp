/*
 * Checks, names and runs a backup made by hand. A typed path is repaired and warned about,
 * hakePolku builds the dated target from it, and AjaVarmuuskopiointi carries out the chosen
 * method: diskette, folder copy or a program of the user's. A folder copy refuses targets that
 * touch the data, holds the companies it will read, copies, releases them and only then reports.
 * The functions work on the global data root, company folder and ledger, so these must be set
 * before a call.
 */
#include "backup/varmuusyhteinen.h"

#include "backup/euromuunnos.h"
#include "backup/euroyht2.h"
#include "backup/zavaloitus_levyke.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/vaihto.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const moduuli = "frmVarmuusYhteinen";
const QString crlf = QStringLiteral("\r\n");
const QString kirjanpitoPaate = QStringLiteral("kvo");

QString erotin()
{
    return QString(QDir::separator());
}

QString paivaosa(Alikansio alikansio, const QDate& paiva)
{
    // For 7 March 2024 the results are "07", "03", "20240307" and "0307" in the order of the cases
    // below. Only the form with the year names a new folder for each date; the others come round
    // again every month or year.
    switch (alikansio) {
    case Alikansio::Suoraan: return {};
    case Alikansio::PP: return paiva.toString(QStringLiteral("dd"));
    case Alikansio::KK: return paiva.toString(QStringLiteral("MM"));
    case Alikansio::VVVVKKPP: return paiva.toString(QStringLiteral("yyyyMMdd"));
    case Alikansio::KKPP: return paiva.toString(QStringLiteral("MMdd"));
    }
    return {};
}

// ---- the path check ----------------------------------------------------------------------

class Tarkistus {
public:
    Tarkistus(QString& polku, Polkusaannot saannot) : polku_(polku), saannot_(saannot) {}

    // The repairs every check makes; the double-colon question has its own title in each.
    void korjaa(const QString& kaksoispisteidenOtsikko)
    {
        // The order matters, as each repair feeds the next. With the questions answered yes,
        // "c;varmuus\" becomes "c:varmuus\", then "c:varmuus", and last "c:\varmuus". Trimming
        // first keeps blanks at the ends from raising the question about spaces.
        polku_ = polku_.trimmed();
        poistaValilyonnit();
        if (saannot_ == Polkusaannot::Windows) korvaaPuolipisteet();
        poistaLoppuerottimet();
        if (saannot_ == Polkusaannot::Linux) return;
        yhdistaKaksoispisteet(kaksoispisteidenOtsikko);
        lisaaErotinKaksoispisteenJalkeen();
    }

    // The warnings about what the repairs leave: "korjaa" when one was shown.
    QString varoita()
    {
        if (saannot_ == Polkusaannot::Linux) return varoitaKauttaviivasta();
        // This call may itself put in a missing colon, so it runs before the test for a leading
        // one. It inserts only into a path that does not begin with a backslash, so it cannot
        // cause that second warning.
        QString tulos = varoitaKaksoispisteenPuutteesta();
        if (polku_.startsWith(u':')) {
            varoita(QStringLiteral("Hakemisto alkaa kaksoispisteellä. Tarkista.") + crlf + crlf
                        + QStringLiteral("Jos kuitenkin pitää alkaa kaksoispisteellä, ruksaa kohta [x] älä tarkista "
                                         "hakemistopolkua"),
                    QStringLiteral("Hakemistopolku alkaa kaksoispisteellä"));
            tulos = QStringLiteral("korjaa");
        }
        return tulos;
    }

private:
    bool kysy(const QString& kysymys, const QString& otsikko)
    {
        return ui::MsgBox(QStringLiteral("Hakemistopolussa '") + polku_ + QStringLiteral("' ") + kysymys,
                          ui::vbQuestion | ui::vbYesNo, otsikko)
            == ui::vbYes;
    }

    static void varoita(const QString& teksti, const QString& otsikko)
    {
        ui::MsgBox(teksti, ui::vbExclamation, otsikko);
    }

    void poistaValilyonnit()
    {
        if (polku_.contains(u' ')
            && kysy(QStringLiteral("on välilyöntejä.") + crlf + QStringLiteral("Poistetaanko ne?"),
                    QStringLiteral("POISTETAANKO VÄLILYÖNNIT HAKEMISTOPOLUSTA")))
            polku_ = fe_PolkuIlmanValilyonteja(polku_);
    }

    void korvaaPuolipisteet()
    {
        if (polku_.contains(u';')
            && kysy(QStringLiteral("on puolipiste (;)") + crlf + QStringLiteral("Korvataanko se kaksoispisteellä (:)?"),
                    {}))
            polku_.replace(u';', u':');
    }

    void poistaLoppuerottimet()
    {
        const auto onLoppuerotin = [this] {
            return polku_.endsWith(u'\\') || (saannot_ == Polkusaannot::Linux && polku_.endsWith(u'/'));
        };
        while (onLoppuerotin()) polku_.chop(1);
    }

    // Each pair becomes one colon, found again from the start after every replacement, so that a
    // run of three or four colons becomes two.
    void yhdistaKaksoispisteet(const QString& otsikko)
    {
        if (!polku_.contains(QStringLiteral("::"))
            || !kysy(QStringLiteral("on peräkkäisiä kaksoispisteitä. Korvataanko ne yhdellä?"), otsikko))
            return;
        // The placeholder keeps a finished pair from joining the colon after it. With ":" put in
        // directly, ":::" would shrink to "::" and then to ":", because the search starts over
        // each time.
        const QChar merkki(7);
        for (qsizetype kohta = polku_.indexOf(QStringLiteral("::")); kohta >= 0;
             kohta = polku_.indexOf(QStringLiteral("::")))
            polku_.replace(kohta, 2, merkki);
        polku_.replace(merkki, u':');
    }

    // c:varmuus means c:\varmuus.
    void lisaaErotinKaksoispisteenJalkeen()
    {
        const qsizetype kohta = polku_.indexOf(u':');
        // A leading colon is left for the warning step, and a bare "c:" stays as it is because
        // nothing follows the colon.
        if (kohta >= 1 && kohta < polku_.size() - 1 && polku_[kohta + 1] != u'\\') polku_.insert(kohta + 1, u'\\');
    }

    // A network path (\\server\share) needs no colon; c\varmuus means c:\varmuus.
    QString varoitaKaksoispisteenPuutteesta()
    {
        if (polku_.contains(u':') || polku_.contains(QStringLiteral("\\\\"))) return {};
        if (!polku_.startsWith(u'\\') && polku_.contains(u'\\')) {
            polku_.insert(polku_.indexOf(u'\\'), u':');
            return {};
        }
        varoita(QStringLiteral("Hakemistopolusta puuttuu kaksoispiste. Tarkista.") + crlf + crlf
                    + QStringLiteral("Jos kuitenkaan kaksoispistettä ei pidä olla, ruksaa kohta [x] älä tarkista "
                                     "hakemistopolkua"),
                QStringLiteral("Hakemistopolussa ei ole kaksoispistettä"));
        return QStringLiteral("korjaa");
    }

    QString varoitaKauttaviivasta()
    {
        if (polku_.startsWith(u'/')) return {};
        varoita(QStringLiteral("Hakemistopolku ei ala kauttaviivalla (/). Tarkista.") + crlf + crlf
                    + QStringLiteral("Jos kuitenkaan kauttaviivaa ei pidä olla, ruksaa kohta [x] älä tarkista "
                                     "hakemistopolkua"),
                QStringLiteral("Hakemistopolku ei ala kauttaviivalla"));
        return QStringLiteral("korjaa");
    }

    // This is the caller's own string, so repairs show there at once, including those made before
    // a later question is answered no.
    QString& polku_;
    Polkusaannot saannot_;
};

// ---- the run -----------------------------------------------------------------------------

// The time-stamp row of the visit, by its identity: the row written at entry, whatever another
// row holds.
struct AikaleimanPaikka {
    QString tiedosto;
    jet::Bookmark rivi;
};

std::optional<AikaleimanPaikka> suljeAikaleima()
{
    if (!gAikaleimaKanta || !gAikaleimaRs) return std::nullopt;
    std::optional<AikaleimanPaikka> paikka;
    try {
        // The path and bookmark are taken while both objects are still open. If reading or closing
        // fails, the globals are cleared all the same and the empty result tells the caller to
        // reopen nothing.
        paikka = AikaleimanPaikka{gAikaleimaKanta->path(), gAikaleimaRs->bookmark()};
        gAikaleimaRs->close();
        gAikaleimaKanta->close();
    } catch (const vb::Error&) {
        paikka.reset();
    }
    gAikaleimaRs.reset();
    gAikaleimaKanta.reset();
    return paikka;
}

// A row that is gone leaves the recordset unpositioned, so the end stamp of leaving goes nowhere
// rather than onto another visit's row. The file keeps its rollback journal, which other
// workstations reach it through.
void avaaAikaleima(const AikaleimanPaikka& paikka)
{
    try {
        auto kanta = std::make_shared<jet::Database>(jet::Database::open(paikka.tiedosto));
        auto rs = kanta->openRecordset(QStringLiteral("Aikaleima"), jet::RecordsetType::Table);
        // The database becomes the global one before the row is sought, so an error from
        // setBookmark leaves it open with gAikaleimaRs empty.
        gAikaleimaKanta = kanta;
        rs->setBookmark(paikka.rivi);
        gAikaleimaRs = rs;
    } catch (const vb::Error&) {
    }
}

// A document named without a folder lies in the drive root, where the documents of the run
// method are opened.
QString asiakirja(const QString& nimi)
{
    if (nimi.isEmpty() || !os::nativePath(nimi).isEmpty()) return nimi;
    const QString levylla = QDir(os::driveRoot() + u'/').filePath(nimi);
    return QFileInfo::exists(levylla) ? levylla : nimi;
}

void suorita(const Varmuusvalinnat& valinnat)
{
    const QString ohjelma = valinnat.ohjelma.trimmed();
    const QString argumentit = valinnat.argumentit.trimmed();
    // Without a program, the arguments field is taken as the document to open. With one, it is
    // split into separate arguments, where double quotes keep a name with spaces together: "my
    // file.txt" /p gives two.
    if (ohjelma.isEmpty())
        fe_AvaaAsiakirja(asiakirja(argumentit));
    else
        fe_SuoritaOhjelma(ohjelma, QProcess::splitCommand(argumentit));
}

#ifdef Q_OS_WIN
QString kansioavain(const QString& kansio)
{
    // This key is used only to spot duplicates: C:\Data and c:\data count as one folder here,
    // while the list keeps the spelling met first.
    return kansio.toLower();
}
#else
QString kansioavain(const QString& kansio)
{
    return kansio;
}
#endif

// The data folders of the family's programs named in the customer table, each once.
QStringList ohjelmakansiot()
{
    jet::Database kanta = jet::Database::open(gKasiteltavaTietokanta);
    const auto rs = kanta.openRecordset(QStringLiteral("Asiakkaat"));
    QStringList kansiot;
    QSet<QString> nahdyt;
    for (; !rs->eof(); rs->moveNext())
        for (int kentta = 2; kentta <= 8 && kentta < rs->fieldCount(); ++kentta) {
            // Columns 2 to 8, counted from 0, are read as file paths, and the field count bounds
            // the loop for a narrower table. Blank columns are skipped, and the rest are cut down
            // to their folders.
            const QString polku = rs->value(kentta).toString().trimmed();
            if (polku.isEmpty()) continue;
            const QString kansio = fe_PaljasHakemisto(polku);
            if (!kansio.isEmpty() && !nahdyt.contains(kansioavain(kansio))) {
                nahdyt.insert(kansioavain(kansio));
                kansiot << kansio;
            }
        }
    return kansiot;
}

// The company folders that the scope copies, held while they are copied, so that no copy takes a
// company in the middle of a swap. A folder reserved for a conversion is no company yet: the
// conversion puts its company there. False, holding none and after telling the user, when another
// program holds one.
bool pidaKopioitavat(Varmuuslaajuus laajuus, std::vector<std::unique_ptr<Tiedostovaihto>>& pidot)
{
    // Even a copy of one database holds the files of its whole company. The two wider scopes go
    // through the folders directly under the data root instead.
    if (laajuus == Varmuuslaajuus::TamaYritys || laajuus == Varmuuslaajuus::TamaTietokanta)
        return pidaYrityksenTiedostot(gYrityksenHakemisto, Vaihtotyo::Varmuuskopiointi, pidot);
    const QDir juuri(os::nativePath(gJuurenPolku));
    for (const QString& nimi : juuri.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString kansio = juuri.filePath(nimi);
        if (!onKeskenOlevaMuunnos(kansio) && !pidaYrityksenTiedostot(kansio, Vaihtotyo::Varmuuskopiointi, pidot))
            return false;
    }
    return true;
}

// A target that is, lies inside or holds the data root, a company or the source would take the
// copy into itself or into the data; refused with the dialog's text before anything is held or made.
bool eiKopioidaAineistoon(const Varmuusvalinnat& valinnat)
{
    // The test uses the finished target, not the typed base path. It is made in the dialog's check
    // and again when the copy starts, so a direct call of the copy is covered too.
    if (!osuuAineistoon(valinnat.kohde, varmuuskopionLahde(valinnat.laajuus))) return true;
    kerroKopioinnistaItsensaPaalle();
    return false;
}

void kopioiKaikkiOhjelmat(Kopiointiajo& ajo, const QString& kohde)
{
    // The list is complete before the first copy, so the ledger connection opened for reading it
    // is no longer in use while files are copied. Each folder goes under the target by its own
    // last name, and the data root follows as "zupla".
    const QStringList kansiot = ohjelmakansiot();
    for (const QString& kansio : kansiot) se_LuoHaketKopTstot(ajo, kansio, kohde + kansionNimi(kansio), {}, {}, {});
    se_LuoHaketKopTstot(ajo, ilmanLoppuerottimia(gJuurenPolku), kohde + erotin() + QStringLiteral("zupla"), {}, {}, {});
}

}  // namespace

QString levykkeelleOtsikko()
{
    // The ampersand marks the shortcut letter on the button; the message that quotes this text
    // removes it.
    return QStringLiteral("Tämä tietokanta &levykkeelle pakattuna a:-asemaan");
}

QString juurenKansionNimi()
{
    const QString juuri = os::nativePath(gJuurenPolku);
    // A drive root has no last folder name, so the project code stands in: with "QK" the result is
    // "\QK", while C:\kelvio gives "\kelvio".
    if (QDir(juuri).isRoot()) return erotin() + gQYProjekti;
    return kansionNimi(juuri);
}

QString kansionNimi(const QString& kansio)
{
    return erotin() + fe_PaljasTiedosto(ilmanLoppuerottimia(kansio));
}

QString levyjuurenKansio(const QString& nimi)
{
    return QDir::toNativeSeparators(os::driveRoot() + u'/' + nimi);
}

QString hakePolku(Alikansio alikansio, const QString& polku, Varmuuslaajuus laajuus, const QDate& paiva)
{
    // With base D:\varm, data root C:\kelvio, company firma and the full date form, 7 March 2024
    // gives D:\varm\20240307\kelvio\firma. For all companies the path ends at kelvio. For all
    // programs it ends at the date, since kopioiKaikkiOhjelmat adds the folder names itself.
    const QString paivakansio = alikansio == Alikansio::Suoraan ? QString() : erotin() + paivaosa(alikansio, paiva);
    if (laajuus == Varmuuslaajuus::KaikkiOhjelmat) return polku + paivakansio;
    const QString yritys = laajuus == Varmuuslaajuus::KaikkiYritykset ? QString() : kansionNimi(gYrityksenHakemisto);
    return polku + paivakansio + juurenKansionNimi() + yritys;
}

QString varmuuskopionLahde(Varmuuslaajuus laajuus)
{
    // A single database also has the company folder as its source; the file name passed to the
    // copy narrows it down.
    return ilmanLoppuerottimia(laajuus == Varmuuslaajuus::KaikkiYritykset ? gJuurenPolku : gYrityksenHakemisto);
}

void kerroKopioinnistaItsensaPaalle()
{
    ui::MsgBox(QStringLiteral("En voi tehdä varmuuskopiota niihin kansioihin, joissa itse ohjelma ja/tai alkuperäinen "
                              "aineisto on. Muuta 'Kopioimalla hakemistoon'-kohdassa olevaa polkumääritystä tai aseta "
                              "pallukka muuhun kohtaan kuin 'suoraan ylläolevan polun alle'."));
}

Polkusaannot tamanJarjestelmanPolkusaannot()
{
#ifdef Q_OS_WIN
    return Polkusaannot::Windows;
#else
    return Polkusaannot::Linux;
#endif
}

QString m_TarkistaHakemisto(QString& polku, bool alaTarkista, short tapa, Polkusaannot saannot)
{
    // The user's wish to skip the check is honoured except when tapa is 2, which checks
    // regardless.
    if (alaTarkista && tapa != 2) return {};
    const QString alussa = polku;
    Tarkistus tarkistus(polku, saannot);
    tarkistus.korjaa({});
    const QString tulos = tarkistus.varoita();
    // A change outranks a warning: "c\varmuus" gets its colon and returns "muutettu", while plain
    // "varmuus" stays as typed, is warned about and returns "korjaa". An empty result means
    // neither happened. Trimmed blanks alone count as a change.
    return polku != alussa ? QStringLiteral("muutettu") : tulos;
}

void m_KorjaaHakemisto(QString& polku, Polkusaannot saannot)
{
    // Only the repairs run here, without the closing warnings, and the caller gets no word of
    // whether the path changed.
    Tarkistus(polku, saannot).korjaa(QStringLiteral("KORVATAANKO :: :"));
}

bool SaakoKopioidaEtteiMeneItsensaPaalle(const Varmuusvalinnat& valinnat)
{
    return trapped(7496, moduuli, "SaaKopioidaEtteiMeneItsensaPaalle", false, [&] {
        // Only the folder copy uses the typed path, so the other methods pass without a look at
        // it.
        if (valinnat.tapa != Varmuustapa::Kopioimalla) return true;
        if (valinnat.polku.trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Syötä hakemisto, jonka alle varmuuskopio tehdään."));
            return false;
        }
        if (valinnat.polku.startsWith(u'a', Qt::CaseInsensitive)) {
            ui::MsgBox(QStringLiteral("Jos haluat tehdä varmuuskopion levykkeelle, valitse kohta '")
                       + levykkeelleOtsikko().remove(u'&') + u'\'');
            return false;
        }
        return eiKopioidaAineistoon(valinnat);
    });
}

void AjaVarmuuskopiointi(const Varmuusvalinnat& valinnat, bool lopetettaessa)
{
    trapped(7490, moduuli, "AjaVarmuuskopiointi", [&] {
        const ui::BusyCursor odota;
        // The time-stamp database is closed for the length of the backup and reopened on the same
        // row afterwards. Outside leaving, or when closing failed, the value is empty and the
        // reopening is skipped.
        const std::optional<AikaleimanPaikka> aikaleima = lopetettaessa ? suljeAikaleima() : std::nullopt;
        switch (valinnat.tapa) {
        case Varmuustapa::Levykkeelle:
            TeeLevykevarmuuskopio(valinnat.tallennaPaalleKysymatta ? kAinaPaalle : kVaroitaVanhasta);
            break;
        case Varmuustapa::Kopioimalla: AjaKopioimallaHakemistoon(valinnat); break;
        case Varmuustapa::Suorittamalla: suorita(valinnat); break;
        }
        if (aikaleima) avaaAikaleima(*aikaleima);
    });
}

void AjaKopioimallaHakemistoon(const Varmuusvalinnat& valinnat)
{
    trapped(7489, moduuli, "AjaKopioimallaHakemistoon", [&] {
        if (!eiKopioidaAineistoon(valinnat)) return;
        // The run is declared outside the block so that it outlives the holds, which the inner
        // vector owns and releases at the block's end. When a company cannot be held, the function
        // returns before any copying.
        Kopiointiajo ajo;
        {
            std::vector<std::unique_ptr<Tiedostovaihto>> pidot;
            if (!pidaKopioitavat(valinnat.laajuus, pidot)) return;
            if (valinnat.laajuus == Varmuuslaajuus::KaikkiOhjelmat) {
                kopioiKaikkiOhjelmat(ajo, valinnat.kohde);
            } else {
                const QString lahde = varmuuskopionLahde(valinnat.laajuus);
                const bool vainTama = valinnat.laajuus == Varmuuslaajuus::TamaTietokanta;
                // Only the single-database scope fills in the folder and file name arguments; for
                // one company or all of them they stay empty.
                se_LuoHaketKopTstot(ajo, lahde, valinnat.kohde, vainTama ? lahde : QString(),
                                    vainTama ? fe_PaljasTiedosto(gKasiteltavaTietokanta) : QString(), kirjanpitoPaate);
            }
        }
        // What could not be copied is told once the companies are let go.
        ajo.lopeta();
    });
}
