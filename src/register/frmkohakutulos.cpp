#include "register/frmkohakutulos.h"

#include "common/euro.h"
#include "common/leikepoyta.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hakukutsujat.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "core/valikko_ikkunat.h"
#include "platform/jet/errors.h"
#include "platform/print/printer.h"
#include "platform/print/printers.h"
#include "platform/ui/data_control.h"
#include "platform/ui/default_button.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/format.h"
#include "register/frmhaku.h"
#include "register/korajaus.h"
#include "register/kotiedosto.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "frmKoHakutulos";
constexpr double twipsCm = 567.0;  // the recordset printer takes its column widths in centimetres
const QString rekisterinAvain = QStringLiteral("myyjäkortisto");
const QString tuloksenAvain = QStringLiteral("hauntulos");

// The key's grid-width file in the company folder: "mykort" for the register, the key itself for
// the ledger's short keys, none for the others.
QString leveystiedosto(const QString& avain)
{
    if (avain == rekisterinAvain) return gYrityksenHakemisto + QStringLiteral("mykort");
    if (avain == QStringLiteral("kaikkirstapahtumat") || avain.isEmpty() || avain.size() >= 9) return {};
    return gYrityksenHakemisto + avain;
}

// Moves the recordset to the first row meeting the criterion; it keeps its row when none does.
void siirra(jet::Recordset& rs, const QString& ehto)
{
    ui::DataControl::storeTypedChanges(rs);
    const bool oliRivilla = rs.hasCurrentRecord();
    const jet::Bookmark paikka = oliRivilla ? rs.bookmark() : jet::Bookmark{};
    rs.findFirst(ehto);
    if (rs.noMatch() && oliRivilla) rs.setBookmark(paikka);
    ui::DataControl::announce(rs);
}

QStringList kenttienNimet(const jet::Recordset& rivi)
{
    QStringList nimet;
    for (const jet::FieldDef& kentta : rivi.fields()) nimet << kentta.name;
    return nimet;
}

// The row's values as they are shown; a null is nothing.
QStringList arvot(const jet::Recordset& rivi)
{
    QStringList tekstit;
    for (int i = 0; i < rivi.fieldCount(); ++i)
        tekstit << (rivi.value(i).isNull() ? QString() : vb::Format(rivi.value(i)));
    return tekstit;
}

// The lines one under another from the top of the page, at x.
void tulostaSarake(print::Printer& p, double x, const QStringList& rivit)
{
    p.setCurrentY(0);
    for (const QString& rivi : rivit) {
        p.setCurrentX(x);
        p.printLine(rivi);
    }
}

// Draws on the current printer; a failure ends the job before it is reported.
void tulostaen(const std::function<void(print::Printer&)>& piirra)
{
    print::Printer& p = print::current();
    try {
        piirra(p);
    } catch (...) {
        if (p.printing()) p.killDoc();
        throw;
    }
}

}  // namespace

frmKoHakutulos::frmKoHakutulos()
{
    setObjectName(QStringLiteral("frmKoHakutulos"));
    setWindowTitle(QStringLiteral("Hakutulos"));
    datHakutulos_ = ui::control<ui::DataControl>(this, QStringLiteral("datHakutulos"));
    datHakutulos_->hide();
    auto* SSPanel1 = ui::control<QFrame>(this, QStringLiteral("SSPanel1"));
    grdHakutulos_ = ui::gridFillingPanel(SSPanel1, QStringLiteral("grdHakutulos"));
    malli_ = new ui::RecordsetModel(this);
    malli_->setReadOnly(true);
    grdHakutulos_->setModel(malli_);
    grdHakutulos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grdHakutulos_, &QTableView::doubleClicked, this, &frmKoHakutulos::valittu);
    connect(grdHakutulos_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& nykyinen) {
                if (nykyinen.isValid() && tulos()) tulos()->setAbsolutePosition(nykyinen.row());
            });

    auto* cmdValitse = ui::control<QPushButton>(this, QStringLiteral("cmdValitse"), QStringLiteral("&Valitse"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    cmdValitse->setDefault(true);
    ui::setCancelButton(cmdPeruuta);
    ui::onClicked(cmdValitse, this, &frmKoHakutulos::valittu);
    ui::onClicked(cmdPeruuta, this, &frmKoHakutulos::sulje);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->setMenuBar(new QMenuBar(this));
    asettelu->addLayout(ui::buttonRow({cmdValitse, cmdPeruuta}));
    asettelu->addWidget(SSPanel1, 1);
    rakennaValikot();
    rakennaPiilotetut();
    resize(800, 450);
}

void frmKoHakutulos::rakennaValikot()
{
    auto* palkki = static_cast<QMenuBar*>(layout()->menuBar());
    QMenu* tiedosto = valikot::valikko(palkki, QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
    valikot::kohta(tiedosto, QStringLiteral("mnuValitse"), QStringLiteral("&Valitse"), [this] { valittu(); });
    valikot::kohta(tiedosto, QStringLiteral("mnuSulje"), QStringLiteral("&Sulje"), [this] { sulje(); });
    QMenu* tulosta = valikot::valikko(palkki, QStringLiteral("mnuTulosta"), QStringLiteral("&Tulosta"));
    valikot::kohta(tulosta, QStringLiteral("mnuPaperille"), QStringLiteral("&Paperille (listamuodossa)"),
                   [this] { mnuPaperille_Click(); });
    valikot::kohta(tulosta, QStringLiteral("mnuVierekkain"), QStringLiteral("Rivit &vierekkäin, Kentät allekkain (N)"),
                   [this] { mnuVierekkain_Click(); });
    valikot::kohta(tulosta, QStringLiteral("mnuYksiRivi"),
                   QStringLiteral("&Yksi rivi paperille (Kentät allekkain, A4)"), [this] { mnuYksiRivi_Click(); });
    valikot::kohta(tulosta, QStringLiteral("mnuKaikkiRivit"), QStringLiteral("&Kaikki rivit paperille (A4 per rivi)"),
                   [this] { mnuKaikkiRivit_Click(); });
    valikot::kohta(tulosta, QStringLiteral("mnuLeikepoydalle"), QStringLiteral("&Leikepöydälle listamuodossa"),
                   [this] { se_RsLeikepoydalle(*tulos()->clone()); });
    valikot::kohta(tulosta, QStringLiteral("mnuLeikepoydalleKortteina"), QStringLiteral("Leikepöydälle korttimuodossa"),
                   [this] { se_RsLeikepoydalleKorttimuodossa(*tulos()->clone()); });
}

// The menus the window keeps hidden. The label and address-list items have no action and stay
// disabled.
void frmKoHakutulos::rakennaPiilotetut()
{
    auto* palkki = static_cast<QMenuBar*>(layout()->menuBar());
    QMenu* muokkaa = valikot::valikko(palkki, QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    valikot::kohta(muokkaa, QStringLiteral("mnuEtsi"), QStringLiteral("&Etsi ..."), [this] { mnuEtsi_Click(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuJarjesta"), QStringLiteral("&Järjestä ..."), [this] {
        se_aakkostaRs(*datHakutulos_);
        sido(datHakutulos_->recordset());
    });
    QMenu* tiedosto = valikot::valikko(palkki, QStringLiteral("mnuTiedostoPiilo"), QStringLiteral("&Tiedosto"));
    valikot::kohta(tiedosto, QStringLiteral("mnuTiedostoUusi"), QStringLiteral("&Uusi kortisto..."),
                   [] { TiedostoUusi(); });
    valikot::kohta(tiedosto, QStringLiteral("mnuTiedostoAvaa"), QStringLiteral("&Avaa kortisto..."),
                   [] { TiedostoAvaa(); });
    QMenu* tallenna =
        valikot::alivalikko(tiedosto, QStringLiteral("mnuTallennaHakutulos"), QStringLiteral("&Tallenna hakutulos"));
    valikot::kohta(tallenna, QStringLiteral("mnuToiseksiKortistoksi"), QStringLiteral("&Toiseksi kortistoksi..."),
                   [] { TallennaHakutulosKortistoksi(); });
    valikot::kohta(tallenna, QStringLiteral("mnuDosMuotoon"), QStringLiteral("&DOS-muotoon..."),
                   [] { TallennaDOSkortistoksi(QStringLiteral("hakutulos")); });
    valikot::kohta(tiedosto, QStringLiteral("mnuLopeta"), QStringLiteral("&Lopeta"), [] { TiedostoLopeta(); });
    QMenu* tulosta = valikot::valikko(palkki, QStringLiteral("mnuTulostaPiilo"), QStringLiteral("T&ulosta"));
    valikot::tulossa(tulosta, QStringLiteral("mnuTarrat"), QStringLiteral("&Tarrat"));
    valikot::tulossa(tulosta, QStringLiteral("mnuOsoitelista"), QStringLiteral("&Osoitelista"));
    for (QMenu* piilo : {muokkaa, tiedosto, tulosta}) piilo->menuAction()->setVisible(false);
}

// The search dialog works on the result itself while it is open; the register's windows have
// their recordset back afterwards. A row chosen from what it finds only closes the result.
void frmKoHakutulos::mnuEtsi_Click()
{
    gHakuKohde = tuloksenAvain;
    asetaHakukutsuja(gHakuKohde, {{}, [] {
                                      if (frmKoHakutulos* ikkuna = ladattu())
                                          ui::showCurrentRecord(*ikkuna->grdHakutulos_, *ikkuna->malli_);
                                  }});
    const QScopedValueRollback kortisto(gKortistoRs, tulos());
    frmHaku::lataa()->naytaModaalisesti();
}

void frmKoHakutulos::ladattaessa()
{
    trapped(0, ikkuna, "Form_Load", [&] { se_DebugOtsikko(this); });
}

void frmKoHakutulos::purettaessa()
{
    if (kehys_) kehys_->deleteLater();
}

QWidget* frmKoHakutulos::kehys()
{
    return kehys_ ? static_cast<QWidget*>(kehys_) : this;
}

void frmKoHakutulos::nayta()
{
    if (!kehys_) {
        const auto& lisaa = core::hooks().addToFrame;
        const QSize koko = size();
        if (lisaa) kehys_ = lisaa(this);
        if (kehys_) ui::sizeSubWindowToContent(kehys_, koko);
    }
    show();
    kehys()->show();
    kehys()->raise();
}

void frmKoHakutulos::sulje()
{
    kehys()->hide();
}

void frmKoHakutulos::sido(std::shared_ptr<jet::Recordset> tulos)
{
    datHakutulos_->setRecordset(tulos);
    malli_->setRecordset(std::move(tulos));
    if (malli_->rowCount() > 0) grdHakutulos_->setCurrentIndex(malli_->index(0, 0));
}

const std::shared_ptr<jet::Recordset>& frmKoHakutulos::tulos() const
{
    return datHakutulos_->recordset();
}

jet::Recordset& frmKoHakutulos::nykyinenRivi() const
{
    const int rivi = grdHakutulos_->currentIndex().row();
    if (!tulos() || rivi < 0 || rivi >= tulos()->recordCount()) jet::raise(jet::errNoCurrentRecord);
    tulos()->setAbsolutePosition(rivi);
    return *tulos();
}

void frmKoHakutulos::valittu()
{
    try {
        HakutulosValittu();
    } catch (const vb::Error& virhe) {
        ui::MsgBox(QStringLiteral("Valitse ensin rivi\n(") + virhe.description() + QLatin1Char(')'));
    } catch (const std::exception& virhe) {
        ui::MsgBox(QStringLiteral("Valitse ensin rivi\n(") + QString::fromUtf8(virhe.what()) + QLatin1Char(')'));
    }
}

void frmKoHakutulos::mnuPaperille_Click()
{
    QStringList otsikot, leveydet;
    for (int i = 0; i < malli_->columnCount(); ++i) {
        otsikot << malli_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        leveydet << vb::Format(ui::Grid(grdHakutulos_).columnWidth(i) / twipsCm, QStringLiteral("0.00"));
    }
    se_RsPaperilleVakio(*tulos()->clone(), windowTitle(), {}, {}, otsikot.join(QLatin1Char(';')),
                        leveydet.join(QLatin1Char(';')), {}, {}, 8, {});
}

void frmKoHakutulos::mnuVierekkain_Click()
{
    const QString vastaus = ui::InputBox(QStringLiteral("Montako riviä paperille"), {}, QStringLiteral("4"));
    bool luku = false;
    const int n = vastaus.trimmed().toInt(&luku);
    if (!luku || n <= 0) return;
    const auto rs = tulos()->clone();
    tulostaen([&](print::Printer& p) {
        p.setOrientation(print::vbPRORLandscape);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setScaleMode(print::vbCentimeters);
        const double leveys = p.scaleWidth() / (n + 1);
        rs->moveFirst();
        for (int sivunRivi = 0; !rs->eof(); rs->moveNext()) {
            if (sivunRivi == n) {
                p.newPage();
                sivunRivi = 0;
            }
            if (sivunRivi == 0) tulostaSarake(p, 0, kenttienNimet(*rs));
            tulostaSarake(p, leveys * ++sivunRivi, arvot(*rs));
        }
        p.endDoc();
    });
}

void frmKoHakutulos::mnuYksiRivi_Click()
{
    fpaperille(nykyinenRivi());
}

void frmKoHakutulos::mnuKaikkiRivit_Click()
{
    if (ui::MsgBox(QStringLiteral("Tulostetaan kaikki rivit paperille, yksi rivi per A4"), ui::vbYesNo,
                   QStringLiteral("KORTTEINA PAPERILLE"))
        != ui::vbYes)
        return;
    const auto rs = tulos()->clone();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) fpaperille(*rs);
}

void frmKoHakutulos::fpaperille(const jet::Recordset& rivi)
{
    const ui::BusyCursor odota;
    tulostaen([&](print::Printer& p) {
        p.printLine();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(12);
        p.setFontBold(true);
        p.printLine(windowTitle());
        p.setFontBold(false);
        p.printLine();
        const QStringList nimet = kenttienNimet(rivi);
        const QStringList sisalto = arvot(rivi);
        qsizetype pisin = 0;
        for (const QString& nimi : nimet) pisin = qMax(pisin, nimi.size());
        for (qsizetype i = 0; i < nimet.size(); ++i)
            p.printLine(pi(nimet[i], static_cast<qint16>(pisin)) + QLatin1Char(' ') + sisalto[i]);
        p.endDoc();
    });
}

void Hae(const QString& suodatin)
{
    trapped(0, "KoRajaus", "Hae", [&] {
        const ui::BusyCursor odota;
        const Suodatin osat = jaaSuodatin(suodatin);
        gKortistoRs->setFilter(osat.ehto);
        gKortistoRs->setSort(osat.jarjestys);
        std::shared_ptr<jet::Recordset> tulos = gKortistoRs->openRecordset();
        frmKoHakutulos* ikkuna = frmKoHakutulos::lataa();
        ikkuna->sido(tulos);
        if (tulos->recordCount() <= 0) {
            ui::restorePointer();
            ui::MsgBox(QStringLiteral("Ei löytyneitä !"), ui::vbOKOnly, QStringLiteral("Hakutulos"));
            return;
        }
        const QString leveydet = leveystiedosto(gHakuKohde);
        if (!leveydet.isEmpty()) se_LueGridLeveydet(ikkuna, leveydet);
        ikkuna->nayta();
    });
}

void HakutulosValittu()
{
    gPeruttu = false;
    frmKoHakutulos* ikkuna = frmKoHakutulos::ladattu();
    if (!ikkuna) jet::raise(jet::errNoCurrentRecord);
    const jet::Recordset& rivi = ikkuna->nykyinenRivi();
    const QString avain = gHakuKohde;
    const Hakukutsuja kutsuja = hakukutsuja(avain);
    const bool lyhytAvain = !avain.isEmpty() && avain.size() < 9;
    if (avain == rekisterinAvain || avain == QStringLiteral("kaikkirstapahtumat")) {
        const std::shared_ptr<jet::Recordset> kohde = kutsuja.tietueet ? kutsuja.tietueet() : gKortistoRs;
        siirra(*kohde, kaikkiKentatEhto(rivi));
    } else if (lyhytAvain) {
        siirra(*gKortistoRs, reskontratunnisteEhto(rivi));
    }
    if (const QString leveydet = leveystiedosto(avain); !leveydet.isEmpty()) se_TallennaGridLeveydet(ikkuna, leveydet);
    frmKoHakutulos::pura();
    if (kutsuja.paivita && (avain == rekisterinAvain || avain == QStringLiteral("kaikkirstapahtumat") || lyhytAvain))
        kutsuja.paivita();
}
