#include "ledger/frmkaikki.h"

#include "common/iban.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hakukutsujat.h"
#include "core/hooks.h"
#include "core/otsikko_ikkunat.h"
#include "core/valikko_ikkunat.h"
#include "platform/ui/view_writes.h"
#include "ledger/frmjarjestakaikki.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace {

const char* const lomake = "frmKaikki";
const QString hakukohde = QStringLiteral("kaikkirstapahtumat");

// Raised while the window is shown anew after invoice entry.
bool& naytetaanUudelleen()
{
    static platform::Resettable<bool> lippu(false);
    return *lippu;
}

}  // namespace

void frmKaikki::nayta()
{
    if (frmKaikki* ikkuna = ladattu()) ikkuna->sidoLahteeseen(ostolaskut::kaikkiLahde);
    naytaLadattuna<frmKaikki>();
}

frmKaikki::frmKaikki() : LapsiIkkuna(QString::fromUtf8(lomake))
{
    setWindowTitle(QStringLiteral("Kaikki reskontratapahtumat"));
    rakennaMuokkaa();
    grd()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grd()->verticalHeader()->setDefaultSectionSize(grd()->fontMetrics().height() + 6);
    dat()->setNewRowLine(true);
    dat()->setBeforeStore(
        [this](int rivi, int sarake, QVariant& arvo) { return grd_BeforeColUpdate(rivi, sarake, arvo); });
    siirraViimeisestaSarakkeestaSeuraavalleRiville();
    resize(1000, 450);
}

void frmKaikki::rakennaMuokkaa()
{
    QMenu* muokkaa = omaValikko(QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    kohta(muokkaa, QStringLiteral("mnuMuokkaaKorjaaTiliointia"), QStringLiteral("&Korjaa tiliöintiä..."),
          [this] { mnuMuokkaaKorjaaTiliointia_Click(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaPoista"), QStringLiteral("&Poista"), [this] { poistaNykyinenRivi(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaPoistaKokoLasku"), QStringLiteral("P&oista koko lasku..."),
          [this] { mnuMuokkaaPoistaKokoLasku_Click(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaJarjesta"), QStringLiteral("&Järjestä..."),
          [this] { mnuMuokkaaJarjesta_Click(); });
    muokkaa->addSeparator();
    kohta(muokkaa, QStringLiteral("mnuMuokkaaEtsi"), QStringLiteral("&Etsi..."), [this] { mnuMuokkaaEtsi_Click(); });
    kohta(muokkaa, QStringLiteral("mnuEtsiNull"), QStringLiteral("Etsi seuraava &NULL päivämääristä"),
          [this] { mnuEtsiNull_Click(); });
    muokkaa->addSeparator();
    kohta(muokkaa, QStringLiteral("mnuIbanJaBic"), QStringLiteral("Myyjän &tilistä IBAN ja BIC..."),
          [this] { mnuIbanJaBic_Click(); });
    kohta(muokkaa, QStringLiteral("mnuVertaaSuomitiliIBAN"), QStringLiteral("Vertaa suomitili ja IBAN"),
          [this] { mnuVertaaSuomitiliIBAN_Click(); });
}

bool frmKaikki::Form_Load()
{
    return trapped(1033, lomake, "Form_Load", false, [this] {
        se_DebugOtsikko(this);
        sidoLahteeseen(ostolaskut::kaikkiLahde);
        return true;
    });
}

void frmKaikki::sidoLahteeseen(const QString& lahde)
{
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    sido(kanta.openRecordset(lahde, jet::RecordsetType::Dynaset));
}

// ---- the grid ----

bool frmKaikki::grd_BeforeColUpdate(int rivi, int sarake, QVariant& arvo)
{
    return trapped(0, lomake, "grd_BeforeColUpdate", false, [&] {
        if (toistaaEdellisen(arvo)) {
            arvo = edellisenRivinArvo(rivi, sarake);
            return true;
        }
        const jet::FieldDef& kentta = dat()->recordset()->field(dat()->fieldOf(sarake));
        if (kentta.type == jet::DaoType::Date && arvo.toString().trimmed().isEmpty()) arvo = QVariant();
        if (kentta.name.compare(QStringLiteral("IBAN"), Qt::CaseInsensitive) != 0 || naytetaanUudelleen()) return true;
        const QString iban = fe_IlmanValilyonteja(arvo.toString());
        if (iban.isEmpty() || fe_TarkistaIBAN(iban)) return true;
        return ui::MsgBox(QStringLiteral("IBAN-tilinumerossa ") + arvo.toString()
                              + QStringLiteral(" voi olla näppäilyvirhe. Jatketaanko silti?"),
                          ui::vbYesNo | ui::vbDefaultButton2)
            == ui::vbYes;
    });
}

bool frmKaikki::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (kohde == grd() && tapahtuma->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(tapahtuma)->key() == Qt::Key_Delete) {
        bool kasitelty = false;
        vartioi(QStringLiteral("grd_KeyDown"), [&] { kasitelty = poistaValitutRivit(); });
        return kasitelty;
    }
    return LapsiIkkuna::eventFilter(kohde, tapahtuma);
}

// The Delete key with whole rows selected deletes them after the question; false when no row is
// selected, so that the key does what it otherwise does.
bool frmKaikki::poistaValitutRivit()
{
    QList<int> rivit;
    for (const QModelIndex& valittu : grd()->selectionModel()->selectedRows())
        if (!dat()->isNewRowLine(valittu.row())) rivit << valittu.row();
    if (rivit.isEmpty()) return false;
    if (ui::MsgBox(QStringLiteral("Haluatko poistaa rivin?"), ui::vbYesNo | ui::vbDefaultButton2,
                   QStringLiteral("Rivin poisto"))
        != ui::vbYes)
        return true;
    std::sort(rivit.begin(), rivit.end());
    jet::Recordset& rs = *dat()->recordset();
    QList<jet::Bookmark> poistettavat;
    for (const int rivi : rivit) {
        rs.setAbsolutePosition(rivi);
        poistettavat << rs.bookmark();
    }
    runOrTellRefusal([&] { deleteRecordsOrNone(rs, poistettavat); }, rivejaEiPoistettu);
    lueRivitUudelleen(rivit.first());
    return true;
}

// ---- the menu ----

// Invoice entry in postings-only mode for the current row's invoice. When it closes, the open items
// are reloaded, which unloads this window; it comes back anew where it stood.
void frmKaikki::mnuMuokkaaKorjaaTiliointia_Click()
{
    if (!nykyiseenRiviin()) return;
    const QString reskontratunniste = dat()->recordset()->value(QStringLiteral("Reskontratunniste")).toString();
    frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::VainTiliointi, reskontratunniste, [] {
        const GridPaikka paikka = ladattu() ? ladattu()->gridPaikka() : GridPaikka{};
        return std::function<void()>([paikka] { NaytaFrmKaikki(paikka); });
    });
}

void frmKaikki::mnuMuokkaaPoistaKokoLasku_Click()
{
    if (!nykyiseenRiviin()) return;
    {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        if (!ostolaskut::kysyJaPoistaLasku(kanta, *dat()->recordset())) return;
    }
    NaytaAvoimetLaskut();
    pura();
    nayta();
}

void frmKaikki::mnuMuokkaaJarjesta_Click()
{
    const std::optional<frmJarjestaKaikki::Valinta> valinta = frmJarjestaKaikki::kysy(this);
    if (!valinta) return;
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    sidoLahteeseen(ostolaskut::kaikkiJarjestyksessa(kanta, valinta->kentta, valinta->jarjestys));
}

// The search dialog moves this window's recordset to the row chosen from its results.
void frmKaikki::mnuMuokkaaEtsi_Click()
{
    nykyiseenRiviin();
    gHakuKohde = hakukohde;
    gKortistoRs = dat()->recordset();
    gPeruttu = true;
    asetaHakukutsuja(hakukohde,
                     {[] { return ladattu() ? ladattu()->dat()->recordset() : gKortistoRs; },
                      [] {
                          if (frmKaikki* ikkuna = ladattu()) ikkuna->naytaNykyinenRivi();
                      }});
    core::run(core::hooks().showSearch);
}

void frmKaikki::mnuEtsiNull_Click()
{
    nykyiseenRiviin();
    ostolaskut::etsiSeuraavaPuuttuvaPaivays(*dat()->recordset());
    naytaNykyinenRivi();
}

void frmKaikki::mnuIbanJaBic_Click()
{
    if (ui::MsgBox(QStringLiteral("Viedään IBAN- ja BIC-kenttiin tiedot perustuen Myyjän tili -kentän sisältöön"),
                   ui::vbYesNo | ui::vbDefaultButton2)
        != ui::vbYes)
        return;
    const GridPaikka oli = gridPaikka();
    {
        const auto rivit = dat()->recordset()->clone();
        jet::Transaction tapahtuma(*rivit, jet::Transaction::Mode::Immediate);
        SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(*rivit, QStringLiteral("Myyjän tili"), QStringLiteral("IBAN"),
                                               QStringLiteral("BIC"));
        tapahtuma.commit();
    }
    dat()->refresh();
    palautaGridPaikka(oli);
}

void frmKaikki::mnuVertaaSuomitiliIBAN_Click()
{
    vertaaTiliaJaIbania(os::nativePath(gOstoreskontraKanta), ostolaskut::taulu, QStringLiteral("Myyjän tili"),
                        QStringLiteral("~veriban.tmp"), QStringLiteral("~veriba2.tmp"));
}

void NaytaFrmKaikki(const LapsiIkkuna::GridPaikka& paikka)
{
    trapped(1087, "frmAvoimet", "NaytaFrmKaikki", [&] {
        frmKaikki::pura();
        struct Lippu {
            Lippu() { naytetaanUudelleen() = true; }
            ~Lippu() { naytetaanUudelleen() = false; }
        } lataus;
        frmKaikki::nayta();
        if (frmKaikki* ikkuna = frmKaikki::ladattu()) ikkuna->palautaGridPaikka(paikka);
    });
}
