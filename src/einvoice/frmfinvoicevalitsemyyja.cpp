#include "einvoice/frmfinvoicevalitsemyyja.h"

#include "common/tulosteapu.h"
#include "core/otsikko_ikkunat.h"
#include "einvoice/finvoice_internal.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmFinvoiceValitseMyyja::frmFinvoiceValitseMyyja(const QString& rekisteri, const QString& myyjanNimi, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFinvoiceValitseMyyja"));
    ui::setCaption(this, QStringLiteral("Myyjää ei löytynyt kortistosta"));
    auto* ohje = ui::control<QLabel>(this, QStringLiteral("lblOhje"),
                                     QStringLiteral("Valitse myyjäkortistosta se myyjä, joka on sama kuin"));
    auto* lblMyyjanNimi = ui::control<QLabel>(this, QStringLiteral("lblMyyjanNimi"));
    lblMyyjanNimi->setText(myyjanNimi);
    QFont lihava = lblMyyjanNimi->font();
    lihava.setBold(true);
    lblMyyjanNimi->setFont(lihava);
    grd_ = ui::control<QTableView>(this, QStringLiteral("grd"));
    dat_ = new ui::RecordsetModel(this);
    dat_->setObjectName(QStringLiteral("dat"));
    dat_->setReadOnly(true);
    jet::Database kanta = jet::Database::open(os::nativePath(rekisteri), jet::OpenMode::ReadOnly);
    dat_->setRecordset(kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Dynaset),
                       {{QStringLiteral("Numero"), {}, 900},
                        {QStringLiteral("Nimi"), {}, 3600},
                        {QStringLiteral("Lisänimi"), {}, 2400},
                        {QStringLiteral("Paikka"), {}, 2400}});
    grd_->setModel(dat_);
    grd_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_->verticalHeader()->setDefaultSectionSize(grd_->fontMetrics().height() + 6);
    ui::Grid sarakkeet(grd_);
    for (int i = 0; i < dat_->columnCount(); ++i) sarakkeet.setColumnWidth(i, dat_->columns()[i].widthTwips);
    if (dat_->rowCount() > 0) grd_->selectRow(0);
    auto* cmdJatka = ui::control<QPushButton>(this, QStringLiteral("cmdJatka"), QStringLiteral("&Jatka"));
    cmdJatka->setDefault(true);
    ui::onClicked(cmdJatka, this, &QDialog::accept);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(lblMyyjanNimi);
    asettelu->addWidget(grd_, 1);
    asettelu->addLayout(ui::buttonRow({cmdJatka}));
    resize(720, 420);
    se_DebugOtsikko(this);
}

QString frmFinvoiceValitseMyyja::valittuNumero() const
{
    const QModelIndex nykyinen = grd_->currentIndex();
    const int rivi = nykyinen.isValid() ? nykyinen.row() : 0;
    if (dat_->rowCount() == 0) return {};
    return tulosteapu::arvoTekstina(dat_->recordset()->valueAt(rivi, dat_->fieldOf(0)));
}

namespace finvoice {

QString valitseMyyjaIkkunasta(const QString& rekisteri, const QString& myyjanNimi)
{
    frmFinvoiceValitseMyyja valinta(rekisteri, myyjanNimi);
    valinta.exec();
    return valinta.valittuNumero();
}

}  // namespace finvoice
