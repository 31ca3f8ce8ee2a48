#include "ledger/frmperuutamaksu.h"

#include "core/errortrap.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const char* const lomake = "frmPeruutaMaksu";
}

frmPeruutaMaksu::frmPeruutaMaksu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      grd_(ui::control<QTableView>(this, QStringLiteral("grd"))),
      dat_(new ui::RecordsetModel(this))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Maksun palauttaminen avoimeksi"));
    auto* ohje = ui::control<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral(
            "Tällä toiminnolla voit palauttaa avoimeksi haluamasi maksun. Valitse peruutettava maksu oheisesta "
            "luettelosta. Huom! Ohjelma ei näytä etkä voi poistaa sellaista maksua, joka on osittainmaksetun "
            "laskun keskimmäinen osasuoritus."));
    ohje->setWordWrap(true);
    dat_->setObjectName(QStringLiteral("dat"));
    dat_->setReadOnly(true);
    grd_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_->verticalHeader()->setDefaultSectionSize(grd_->fontMetrics().height() + 6);
    ui::keepTitlesWhole(grd_);
    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("Palauta maksu avoim&eksi"));
    auto* cmdPoistu = ui::control<QPushButton>(this, QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &frmPeruutaMaksu::cmdOK_Click);
    ui::onClicked(cmdPoistu, this, &QDialog::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(grd_, 1);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPoistu}));
    resize(760, 420);
    Form_Load();
}

void frmPeruutaMaksu::nayta(QWidget* parent)
{
    frmPeruutaMaksu dialogi(parent);
    dialogi.exec();
}

void frmPeruutaMaksu::Form_Load()
{
    trapped(1131, lomake, "Form_Load", [this] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        auto maksut = kanta.openRecordset(ostolaskut::peruttavatMaksut, jet::RecordsetType::Snapshot);
        const QList<ui::GridColumn> sarakkeet = ui::fieldColumns(*maksut, QStringLiteral("0.00"));
        dat_->setRecordset(std::move(maksut), sarakkeet);
        grd_->setModel(dat_);
        grd_->horizontalHeader()->setStretchLastSection(true);
        if (dat_->rowCount() > 0) grd_->selectRow(0);
        // The dialog opens as wide as the titles need, in bold too, as the chosen row shows them.
        grd_->setMinimumWidth(ui::widthForColumns(*grd_));
    });
}

void frmPeruutaMaksu::cmdOK_Click()
{
    trapped(1130, lomake, "cmdOK_Click", [this] {
        const QModelIndex valittu = grd_->currentIndex();
        const QString tunniste = valittu.isValid() ? dat_->index(valittu.row(), 0).data().toString() : QString();
        accept();
        if (valittu.isValid())
            PeruutaMaksuReskontratunnisteella(tunniste);
        else
            NaytaAvoimetLaskut();
    });
}
