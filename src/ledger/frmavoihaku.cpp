#include "ledger/frmavoihaku.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "ledger/frmavoimet.h"
#include "ledger/lapsi_ikkunat.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/recordset.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/view_writes.h"
#include "platform/ui/window_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const lomake = "frmAvoiHaku";

QPointer<frmAvoiHaku> ladattuIkkuna;

// The open-items window's columns without the invoice number and the note.
QList<ui::GridColumn> sarakkeet()
{
    QList<ui::GridColumn> sarakkeisto = frmAvoimet::sarakkeet();
    sarakkeisto.removeIf([](const ui::GridColumn& sarake) {
        return sarake.field == QLatin1String("Laskunnumero") || sarake.field == QLatin1String("muistio");
    });
    return sarakkeisto;
}
constexpr int avoinnaSarake = 8;
constexpr int maksuunSarake = 9;

}  // namespace

frmAvoiHaku* frmAvoiHaku::ladattu()
{
    return ladattuIkkuna.data();
}

void frmAvoiHaku::naytaHaetut(std::shared_ptr<jet::Recordset> haetut, double avoinnaYhteensa)
{
    if (!ladattuIkkuna) {
        ladattuIkkuna = new frmAvoiHaku;
        naytaKehyksessa(ladattuIkkuna);
    }
    ladattuIkkuna->nayta(std::move(haetut), avoinnaYhteensa);
}

void frmAvoiHaku::unload()
{
    frmAvoiHaku* ikkuna = ladattuIkkuna.data();
    if (!ikkuna) return;
    ladattuIkkuna.clear();
    auto* lapsi = qobject_cast<QMdiSubWindow*>(ikkuna->parentWidget());
    QWidget* poistuva = lapsi ? static_cast<QWidget*>(lapsi) : ikkuna;
    poistuva->hide();
    poistuva->deleteLater();
}

frmAvoiHaku::frmAvoiHaku()
    : SSPanel1_(ui::control<QFrame>(this, QStringLiteral("SSPanel1"))),
      grd_(ui::gridFillingPanel(SSPanel1_, QStringLiteral("grd"))),
      dat_(new ui::RecordsetModel(this)),
      alapaneeli_(new QWidget(this)),
      pnlAvoinnaYht_(ui::totalPanel(alapaneeli_, QStringLiteral("pnlAvoinnaYht"))),
      pnlMaksuunYht_(ui::totalPanel(alapaneeli_, QStringLiteral("pnlMaksuunYht")))
{
    setObjectName(QString::fromUtf8(lomake));
    setWindowTitle(QStringLiteral("Haetut avoimet ostolaskut"));
    dat_->setObjectName(QStringLiteral("dat"));
    grd_->setModel(dat_);
    dat_->followGesturesOf(*grd_);
    grd_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grd_->verticalHeader()->setDefaultSectionSize(grd_->fontMetrics().height() + 6);
    pnlMaksuunYht_->setVisible(false);
    alapaneeli_->setFixedHeight(pnlAvoinnaYht_->height() + 4);

    auto* cmdSulje = ui::control<QPushButton>(this, QStringLiteral("cmdSulje"), QStringLiteral("&Sulje"));
    auto* cmdSiirry = ui::control<QPushButton>(this, QStringLiteral("cmdSiirry"), QStringLiteral("Siir&ry"));
    ui::onClicked(cmdSulje, this, &frmAvoiHaku::cmdSulje_Click);
    ui::onClicked(cmdSiirry, this, &frmAvoiHaku::cmdSiirry_Click);
    auto* napit = new QHBoxLayout;
    napit->addWidget(cmdSulje);
    napit->addWidget(cmdSiirry);
    napit->addStretch();

    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(4, 4, 4, 4);
    asettelu->addLayout(napit);
    asettelu->addWidget(SSPanel1_, 1);
    asettelu->addWidget(alapaneeli_);

    connect(grd_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { trapped(0, lomake, "grd_ColResize", [this] { sijoitaSummapaneelit(); }); });
    connect(grd_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmAvoiHaku::sijoitaSummapaneelit);
    connect(grd_, &QTableView::doubleClicked, this, &frmAvoiHaku::grd_DblClick);
}

void frmAvoiHaku::nayta(std::shared_ptr<jet::Recordset> haetut, double avoinnaYhteensa)
{
    QList<ui::GridColumn> sarakkeisto = sarakkeet();
    for (int i = 0; i < sarakkeisto.size(); ++i) sarakkeisto[i].readOnly = i < sarakkeisto.size() - 1;
    dat_->setRecordset(std::move(haetut), sarakkeisto);
    ui::applyColumnWidths(*grd_, *dat_);
    pnlAvoinnaYht_->setText(ostolaskut::avoinnaTeksti(avoinnaYhteensa));
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(parentWidget()))
        lapsi->showMaximized();
    else
        showMaximized();
    sijoitaSummapaneelit();
}

void frmAvoiHaku::sijoitaSummapaneelit()
{
    // The marked total has its place under "Maksuun" but is not shown here.
    ui::placeUnderColumns({{pnlAvoinnaYht_, avoinnaSarake}}, grd_, 2);
}

void frmAvoiHaku::resizeEvent(QResizeEvent* tapahtuma)
{
    QWidget::resizeEvent(tapahtuma);
    trapped(0, lomake, "Form_Resize", [this] { sijoitaSummapaneelit(); });
}

void frmAvoiHaku::keyPressEvent(QKeyEvent* tapahtuma)
{
    if (tapahtuma->key() == Qt::Key_Escape && tapahtuma->modifiers() == Qt::NoModifier)
        cmdSulje_Click();
    else
        QWidget::keyPressEvent(tapahtuma);
}

void frmAvoiHaku::cmdSulje_Click()
{
    unload();
    NaytaAvoimetLaskut();
}

void frmAvoiHaku::cmdSiirry_Click()
{
    trapped(0, lomake, "cmdSiirry_Click", [this] {
        const std::shared_ptr<jet::Recordset> haetut = dat_->recordset();
        QString tunniste;
        if (haetut && grd_->currentIndex().isValid()) {
            haetut->setAbsolutePosition(grd_->currentIndex().row());
            tunniste = haetut->value(QStringLiteral("Reskontratunniste")).toString();
        }
        unload();
        NaytaAvoimetLaskut();
        if (tunniste.isEmpty() || !gAvoimetRs || !ostolaskut::siirryRiviin(*gAvoimetRs, tunniste)) return;
        if (frmAvoimet* avoimet = frmAvoimet::ladattu()) avoimet->naytaNykyinenRivi();
    });
}

void frmAvoiHaku::grd_DblClick()
{
    trapped(0, lomake, "grd_DblClick", [this] {
        const std::shared_ptr<jet::Recordset> haetut = dat_->recordset();
        if (!haetut || !grd_->currentIndex().isValid()) return;
        const int rivi = grd_->currentIndex().row();
        haetut->setAbsolutePosition(rivi);
        // From what the line showed when the double click began; refused, the line shows the
        // invoice as it is now.
        dat_->actOnGesture();
        runOrTellRefusal([&] { ostolaskut::vaihdaMaksuehdotus(*haetut); }, merkintaaEiMuutettu);
        dat_->refreshRow(rivi);
    });
}
