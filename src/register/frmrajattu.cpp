#include "register/frmrajattu.h"

#include "common/euro.h"
#include "common/leikepoyta.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/valikko_ikkunat.h"
#include "platform/jet/database.h"
#include "platform/ui/data_control.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "register/frmtarrat.h"
#include "register/hintalaput_ikkunat.h"
#include "register/jarjestys_ikkunat.h"
#include "register/komuokkaa.h"
#include "register/kortistoikkuna.h"
#include "register/kortistovalikot_ikkunat.h"
#include "register/kotiedosto.h"
#include "register/osakortisto.h"
#include "register/rivitila.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "frmRajattu";

QString leveystiedosto()
{
    return gYrityksenHakemisto + QStringLiteral("levmrkor.oma");
}

}  // namespace

frmRajattu::frmRajattu()
{
    setObjectName(QStringLiteral("frmRajattu"));
    setWindowTitle(QStringLiteral("Rajattu osakortisto"));
    datRajattu_ = ui::control<ui::DataControl>(this, QStringLiteral("datRajattu"));
    datRajattu_->hide();
    auto* paneeli = ui::control<QFrame>(this, QStringLiteral("pnlRajattu"));
    grdRajattu_ = ui::gridFillingPanel(paneeli, QStringLiteral("grdRajattu"));
    malli_ = new ui::RecordsetModel(this);
    grdRajattu_->setModel(malli_);
    connect(grdRajattu_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& nykyinen) {
                const auto& rs = rsRajattu();
                if (rs && nykyinen.row() >= 0 && nykyinen.row() < rs->recordCount())
                    rs->setAbsolutePosition(nykyinen.row());
            });
    grdRajattu_->setAcceptDrops(true);
    grdRajattu_->viewport()->setAcceptDrops(true);
    grdRajattu_->viewport()->installEventFilter(this);
    ilmoitaTallennusvirheet(malli_, this);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->setMenuBar(new QMenuBar(this));
    asettelu->addWidget(paneeli, 1);
    rakennaValikot();
}

void frmRajattu::ladattaessa()
{
    lisaaKortistoalueelle(this);
    Form_Load();
}

void frmRajattu::purettaessa()
{
    trapped(0, ikkuna, "Form_Unload", [&] { se_TallennaGridLeveydet(this, leveystiedosto()); });
    puraKortistoikkuna(this);
}

void frmRajattu::rakennaValikot()
{
    auto* palkki = static_cast<QMenuBar*>(layout()->menuBar());
    QMenu* tiedosto = valikot::valikko(palkki, QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
    valikot::kohta(tiedosto, QStringLiteral("mnuTiedostoUusi"), QStringLiteral("&Uusi kortisto..."),
                   [] { TiedostoUusi(); });
    valikot::kohta(tiedosto, QStringLiteral("mnuTiedostoAvaa"), QStringLiteral("&Avaa kortisto..."),
                   [] { TiedostoAvaa(); });
    QMenu* tallenna = valikot::alivalikko(tiedosto, QStringLiteral("mnuTallennaOsakortisto"),
                                          QStringLiteral("&Tallenna osakortisto"));
    valikot::kohta(tallenna, QStringLiteral("mnuTallennaToiseksi"), QStringLiteral("&Toiseksi kortistoksi..."),
                   [] { TallennaToiseksiKortistoksi(); });
    valikot::kohta(tallenna, QStringLiteral("mnuTallennaDos"), QStringLiteral("&DOS-muotoon..."),
                   [] { TallennaDOSkortistoksi(QStringLiteral("rajattu")); });
    tiedosto->addSeparator();
    valikot::kohta(tiedosto, QStringLiteral("mnuLopeta"), QStringLiteral("&Lopeta"), [] { TiedostoLopeta(); });

    QMenu* muokkaa = valikot::valikko(palkki, QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    valikot::kohta(muokkaa, QStringLiteral("mnuKopioi"), QStringLiteral("&Kopioi leikepöydälle"),
                   [this] { se_RsLeikepoydalle(*malli_->recordset()->clone()); });
    valikot::kohta(muokkaa, QStringLiteral("mnuKopioiSahkopostit"),
                   QStringLiteral("Kopioi sähköpostiosoitteet leikepöydälle"),
                   [this] { KopioiSahkopostiosoitteetLeikepoydalle(*rsRajattu()); });
    valikot::kohta(muokkaa, QStringLiteral("mnuLiita"), QStringLiteral("&Liitä leikepöydältä"),
                   [this] { mnuLiita_Click(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuPoistaOsakortistosta"), QStringLiteral("&Poista osakortistosta..."),
                   [this] { RajatutMuokkaaPoista(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuTyhjenna"), QStringLiteral("&Tyhjennä osakortisto..."),
                   [this] { mnuTyhjenna_Click(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuJarjestaOsakortisto"), QStringLiteral("&Järjestä osakortisto..."), [] {
        gJarjestaRajatut = true;
        naytaJarjesta();
    });
    muokkaa->addSeparator();
    valikot::kohta(muokkaa, QStringLiteral("mnuNaytaSarat"), QStringLiteral("&Näytä kaikki sarat"),
                   [this] { se_AvaaGridSarat(this); });

    QMenu* tulosta = valikot::valikko(palkki, QStringLiteral("mnuTulosta"), QStringLiteral("T&ulosta"));
    valikot::kohta(tulosta, QStringLiteral("mnuTarratArkille"), QStringLiteral("tarrat &arkille"), [this] {
        auto rs = rsRajattu()->clone();
        if (rs->recordCount() > 0) rs->moveFirst();
        tarratArkille(rs);
    });
    valikot::kohta(tulosta, QStringLiteral("mnuTarrat"), QStringLiteral("&Tarrat..."), [] {
        frmTarrat::nayta();
    })->setVisible(false);
    for (const auto& [nimi, otsikko] :
         {std::pair{"mnuTarratMatriisille", "Tarrat &matriisille ..."}, std::pair{"mnuOsoitteisto", "&Osoitteisto"}})
        valikot::tulossa(tulosta, QString::fromLatin1(nimi), QString::fromUtf8(otsikko))->setVisible(false);

    omatulostevalikko(palkki, QStringLiteral("mnuOmatulosteAk1"), QStringLiteral("frmRajattu"));
}

void frmRajattu::Form_Load()
{
    trapped(0, ikkuna, "Form_Load", [&] {
        se_DebugOtsikko(this);
        paivita();
        se_LueGridLeveydet(this, leveystiedosto());
    });
}

void frmRajattu::paivita()
{
    jarjesta({});
}

void frmRajattu::jarjesta(const QString& jarjestys)
{
    if (!gKortistoRs) return;
    jet::Database kanta = avaaRajattu();
    const QString lahde = jarjestys.isEmpty() ? QStringLiteral("zzRajattu")
                                              : QStringLiteral("SELECT * FROM [zzRajattu] ORDER BY ") + jarjestys;
    const auto rs = kanta.openRecordset(lahde, jet::RecordsetType::Dynaset);
    if (rs->recordCount() > 0) {
        rs->moveLast();
        rs->moveFirst();
    }
    QList<ui::GridColumn> sarakkeet;
    for (int i = 0; i < rs->fieldCount(); ++i) sarakkeet.append({rs->field(i).name, kortistonSarakeotsikko(*rs, i)});
    malli_->setRecordset(rs, sarakkeet);
    datRajattu_->setRecordset(rs);
}

const std::shared_ptr<jet::Recordset>& frmRajattu::rsRajattu() const
{
    return malli_->recordset();
}

void frmRajattu::lisaaKortistonRivi()
{
    if (!gKortistoRs || !gKortistoRs->hasCurrentRecord() || !rsRajattu()) return;
    kopioiRivi(*gKortistoRs, *rsRajattu());
    malli_->reload();
}

void frmRajattu::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

// Whatever is dropped on the grid, the row view's current row is what arrives.
bool frmRajattu::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (tapahtuma->type() == QEvent::DragEnter || tapahtuma->type() == QEvent::DragMove) {
        static_cast<QDropEvent*>(tapahtuma)->acceptProposedAction();
        return true;
    }
    if (tapahtuma->type() == QEvent::Drop) {
        static_cast<QDropEvent*>(tapahtuma)->acceptProposedAction();
        trapped(0, ikkuna, "grdRajattu_DragDrop", [&] { lisaaKortistonRivi(); });
        return true;
    }
    return QWidget::eventFilter(kohde, tapahtuma);
}

void frmRajattu::mnuLiita_Click()
{
    trapped(0, ikkuna, "mnuLiita_Click", [&] {
        se_RsLeikepoydalta(*rsRajattu());
        malli_->reload();
    });
}

void frmRajattu::RajatutMuokkaaPoista()
{
    trapped(0, "KoMuokkaa", "RajatutMuokkaaPoista", [&] {
        if (ui::MsgBox(QStringLiteral("Poistan tämän rivin/kortin valittujen joukosta."), ui::vbOKCancel) != ui::vbOK)
            return;
        ui::BusyCursor odota;
        poistaNykyinenRivi(*rsRajattu());
        malli_->reload();
    });
}

void frmRajattu::mnuTyhjenna_Click()
{
    trapped(0, ikkuna, "mnuTyhjenna_Click", [&] {
        if (ui::MsgBox(QStringLiteral("Tyhjennän koko osakortiston."), ui::vbOKCancel) != ui::vbOK) return;
        ui::BusyCursor odota;
        tyhjennaRajattu();
        paivita();
    });
}
