#include "common/frmruudulle.h"

#include "common/leikepoyta.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/hooks.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

const char* const kLomake = "frmRuudulle";
constexpr double kSummaluukunKorkeus = 300;
constexpr double kEnsimmainenSarake = 320;  // the grid's record selectors lie left of it
constexpr double kLeveinPaneeli = 32768;
constexpr double kSarakkeidenUlkopuoli = 1500;  // of the outer width, left to all but the columns
constexpr double kNapinVali = 60;  // between the copy button and the window's edge or a sum box

// The grid's column headers, which the report routines may rename after the window is shown.
class Sarakeotsikot : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int sarake, Qt::Orientation suunta, int rooli) const override
    {
        if (suunta == Qt::Horizontal && rooli == Qt::DisplayRole && otsikot_.contains(sarake))
            return otsikot_.value(sarake);
        return QIdentityProxyModel::headerData(sarake, suunta, rooli);
    }

    bool setHeaderData(int sarake, Qt::Orientation suunta, const QVariant& arvo, int rooli) override
    {
        if (suunta != Qt::Horizontal || (rooli != Qt::DisplayRole && rooli != Qt::EditRole)) return false;
        otsikot_.insert(sarake, arvo);
        Q_EMIT headerDataChanged(suunta, sarake, sarake);
        return true;
    }

private:
    QHash<int, QVariant> otsikot_;
};

// The frame's print menu serves the two reports whose rows its VAT journals read.
bool tulostusvalikonRaportti(const QString& otsikko)
{
    return otsikko.startsWith(QStringLiteral("Avoimet ostolaskut per pvm"))
        || otsikko.startsWith(QStringLiteral("Maksetut ostolaskut"));
}

}  // namespace

// ---- Ruutuikkuna ----

Ruutuikkuna::Ruutuikkuna(QWidget* parent)
    : QWidget(parent),
      datRuudulle_(new ui::RecordsetModel(this)),
      SSPanel1_(ui::control<QFrame>(this, QStringLiteral("SSPanel1"))),
      grdRuudulle_(ui::gridFillingPanel(SSPanel1_, QStringLiteral("grdRuudulle")))
{
    datRuudulle_->setObjectName(QStringLiteral("datRuudulle"));
    datRuudulle_->setReadOnly(true);
    auto* otsikot = new Sarakeotsikot(this);
    otsikot->setSourceModel(datRuudulle_);
    grdRuudulle_->setModel(otsikot);
    grdRuudulle_->verticalHeader()->setFixedWidth(pikseleinaX(kEnsimmainenSarake) - grdRuudulle_->frameWidth());
    grdRuudulle_->verticalHeader()->setDefaultSectionSize(grdRuudulle_->fontMetrics().height() + 6);
    SSPanel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    luoSummaluukku(0)->hide();
}

QLabel* Ruutuikkuna::luoSummaluukku(int i)
{
    auto* luukku = ui::arrayControl<QLabel>(this, QStringLiteral("lblSumma"), i);
    luukku->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    luukku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    luukku->setIndent(4);
    luukku->resize(luukku->width(), pikseleinaY(kSummaluukunKorkeus));
    lblSumma_.append(luukku);
    return luukku;
}

void Ruutuikkuna::sido(std::shared_ptr<jet::Recordset> rs)
{
    const QList<ui::GridColumn> sarakkeet = ui::fieldColumns(*rs, QStringLiteral("0.00"));
    const QList<double> summat = tulosteapu::doubleSummat(*rs);
    datRuudulle_->setRecordset(rs, sarakkeet);
    for (int sarake = 0; sarake < sarakkeet.size(); ++sarake) {
        QLabel* luukku = sarake < lblSumma_.size() ? lblSumma_[sarake] : luoSummaluukku(sarake);
        luukku->hide();
        if (!sarakkeet[sarake].format.isEmpty()) {
            luukku->setText(tulosteapu::summaTekstina(summat[sarake]));
            luukku->show();
        }
    }
}

void Ruutuikkuna::sijoitaSummaluukut(double ylareuna, int oikeaReuna)
{
    const ui::Grid grid(grdRuudulle_);
    QList<ui::UnderColumn> luukut;
    double x = kEnsimmainenSarake;
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) {
        QLabel* luukku = lblSumma(sarake);
        if (!luukku) break;
        if (grid.isColumnHidden(sarake)) {
            luukku->hide();
            continue;
        }
        const double leveys = grid.columnWidth(sarake);
        const ui::UnderColumn paikka{luukku, pikseleinaX(x), pikseleinaX(leveys)};
        // A box without a sum keeps its place under its column; those shown are placed together.
        if (luukku->isHidden())
            luukku->setGeometry(paikka.left, pikseleinaY(ylareuna), paikka.width, pikseleinaY(kSummaluukunKorkeus));
        else
            luukut << paikka;
        x += leveys;
    }
    ui::placeUnderColumns(luukut, pikseleinaY(ylareuna), oikeaReuna);
}

double Ruutuikkuna::sisakorkeus() const
{
    return height() * 1440.0 / logicalDpiY();
}

double Ruutuikkuna::sisaleveys() const
{
    return width() * 1440.0 / logicalDpiX();
}

int Ruutuikkuna::pikseleinaX(double twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

int Ruutuikkuna::pikseleinaY(double twips) const
{
    return qRound(twips * logicalDpiY() / 1440.0);
}

// ---- frmRuudulle ----

frmRuudulle::frmRuudulle(QWidget* parent)
    : Ruutuikkuna(parent),
      cmdLeikepoydalle_(
          ui::control<QPushButton>(this, QStringLiteral("cmdLeikepoydalle"), QStringLiteral("&Leikepöydälle")))
{
    setObjectName(QStringLiteral("frmRuudulle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tuloste ruudulle"));
    resize(pikseleinaX(9600), pikseleinaY(6000));
    cmdLeikepoydalle_->resize(cmdLeikepoydalle_->sizeHint().width(), pikseleinaY(kSummaluukunKorkeus));
    ui::onClicked(cmdLeikepoydalle_, this, &frmRuudulle::cmdLeikepoydalle_Click);
    connect(grdRuudulle()->horizontalHeader(), &QHeaderView::sectionResized, this, &frmRuudulle::grdRuudulle_ColResize);
    Form_Load();
}

void frmRuudulle::purettaessa()
{
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(parentWidget())) lapsi->close();
}

void frmRuudulle::asetaSummaluukut()
{
    const double korkeus = sisakorkeus();
    if (korkeus > 400)
        SSPanel1()->setGeometry(0, 0, pikseleinaX(qMin(sisaleveys(), kLeveinPaneeli)), pikseleinaY(korkeus - 400));
    sijoitaSummaluukut(korkeus - 350, napinVasenReuna() - pikseleinaX(kNapinVali));
}

int frmRuudulle::napinVasenReuna() const
{
    return width() - cmdLeikepoydalle_->width() - pikseleinaX(kNapinVali);
}

// Beside the columns lie the record selectors, the frame and the copy button: where they need
// more than 1500 twips of the outer width, the columns give it up, so no sum box runs under the
// button.
void frmRuudulle::tasaaSarakkeet()
{
    ui::Grid grid(grdRuudulle());
    const double ulkoleveys = ui::Window(this).placement().width;
    if (ulkoleveys <= kSarakkeidenUlkopuoli || grid.columnCount() == 0) return;
    const double napille = cmdLeikepoydalle_->width() * 1440.0 / logicalDpiX() + 2 * kNapinVali;
    const double ulkopuoli =
        qMax(kSarakkeidenUlkopuoli, ulkoleveys - sisaleveys() + kEnsimmainenSarake + napille);
    // The even widths' room, shared so that no figure is cut (a column as wide as its sum too)
    // while the texts share the rest.
    QList<int> luvut;
    QList<int> tekstit;
    QHash<int, double> summille;
    const std::shared_ptr<jet::Recordset>& rs = datRuudulle()->recordset();
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) {
        const jet::DaoType tyyppi = rs ? rs->field(sarake).type : jet::DaoType::Text;
        (tyyppi == jet::DaoType::Text || tyyppi == jet::DaoType::Memo ? tekstit : luvut) << sarake;
        if (const QLabel* luukku = lblSumma(sarake); luukku && !luukku->isHidden())
            summille.insert(sarake, luukku->sizeHint().width() * 1440.0 / logicalDpiX());
    }
    ui::shareWidthFiguresFirst(grid, luvut, tekstit, qMax(0.0, ulkoleveys - ulkopuoli), summille);
    grdRuudulle()->viewport()->update();
}

bool frmRuudulle::event(QEvent* tapahtuma)
{
    if (tapahtuma->type() == QEvent::ParentChange) seuraaAktivointia();
    return Ruutuikkuna::event(tapahtuma);
}

void frmRuudulle::resizeEvent(QResizeEvent* tapahtuma)
{
    Ruutuikkuna::resizeEvent(tapahtuma);
    Form_Resize();
}

// Inside the frame the window is activated through its sub-window, which is there before the
// window first shows.
void frmRuudulle::seuraaAktivointia()
{
    auto* lapsi = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!lapsi) return;
    connect(lapsi, &QMdiSubWindow::aboutToActivate, this, &frmRuudulle::Form_Activate, Qt::UniqueConnection);
}

void frmRuudulle::asetteleIkkuna()
{
    asetaSummaluukut();
    cmdLeikepoydalle_->move(napinVasenReuna(), pikseleinaY(sisakorkeus() - 350));
    cmdLeikepoydalle_->raise();
}

void frmRuudulle::Form_Load()
{
    trapped(2040, kLomake, "Form_Load", [&] {
        se_DebugOtsikko(this);
        asetteleIkkuna();
    });
}

void frmRuudulle::Form_Activate()
{
    trapped(2041, kLomake, "Form_Activate", [&] {
        asetteleIkkuna();
        if (const auto& nayta = core::hooks().showFramePrintMenu) nayta(tulostusvalikonRaportti(windowTitle()));
    });
}

void frmRuudulle::Form_Resize()
{
    trapped(2042, kLomake, "Form_Resize", [&] {
        tasaaSarakkeet();
        asetteleIkkuna();
    });
}

void frmRuudulle::grdRuudulle_ColResize()
{
    trapped(2043, kLomake, "grdRuudulle_ColResize", [&] { asetteleIkkuna(); });
}

void frmRuudulle::cmdLeikepoydalle_Click()
{
    trapped(2044, kLomake, "cmdLeikepoydalle_Click", [&] { se_RsLeikepoydalle(*datRuudulle()->recordset()->clone()); });
}
