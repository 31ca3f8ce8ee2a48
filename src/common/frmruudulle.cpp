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
    QList<ui::GridColumn> sarakkeet;
    for (int kentta = 0; kentta < rs->fieldCount(); ++kentta) {
        const QString muoto = tulosteapu::onDouble(*rs, kentta) ? QStringLiteral("0.00") : QString();
        sarakkeet.append({rs->field(kentta).name, {}, 0, muoto, true});
    }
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

void Ruutuikkuna::sijoitaSummaluukut(double ylareuna)
{
    const ui::Grid grid(grdRuudulle_);
    double x = kEnsimmainenSarake;
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) {
        QLabel* luukku = lblSumma(sarake);
        if (!luukku) return;
        if (grid.isColumnHidden(sarake)) {
            luukku->hide();
            continue;
        }
        const double leveys = grid.columnWidth(sarake);
        luukku->setGeometry(pikseleinaX(x), pikseleinaY(ylareuna), pikseleinaX(leveys),
                            pikseleinaY(kSummaluukunKorkeus));
        x += leveys;
    }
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
    sijoitaSummaluukut(korkeus - 350);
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
    // The even widths' room, shared so that a long text is not cut while a number stands wide.
    QList<int> sarakkeet;
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) sarakkeet << sarake;
    ui::shareWidthByNeed(grid, sarakkeet, qMax(0.0, ulkoleveys - ulkopuoli));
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
    const QRect alue = cmdLeikepoydalle_->geometry();
    cmdLeikepoydalle_->move(width() - alue.width() - pikseleinaX(kNapinVali), pikseleinaY(sisakorkeus() - 350));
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
