#include "common/frmjarjestysvalinta.h"

#include "platform/jet/types.h"
#include "platform/ui/window_helpers.h"

#include <QListWidget>
#include <QVBoxLayout>

frmJarjestysvalinta::frmJarjestysvalinta(const QStringList& naytettavat, const QStringList& kentat, int valittu)
    : kentat_(kentat)
{
    setObjectName(QStringLiteral("frmJarjestysvalinta"));
    setWindowTitle(QStringLiteral("Järjestä"));
    lstKentat_ = ui::control<QListWidget>(this, QStringLiteral("lstKentat"));
    lstKentat_->addItems(naytettavat);
    if (valittu >= 0) lstKentat_->setCurrentRow(valittu);
    const ui::DialogButtons napit = ui::okCancelButtons(this, &frmJarjestysvalinta::cmdOK_Click);
    connect(lstKentat_, &QListWidget::itemDoubleClicked, this, &frmJarjestysvalinta::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lstKentat_, 1);
    asettelu->addLayout(ui::buttonRow({napit.ok, napit.cancel}));
}

void frmJarjestysvalinta::cmdOK_Click()
{
    const int rivi = lstKentat_->currentRow();
    if (rivi < 0) return;
    tag_ = QStringLiteral("ORDER BY ") + jet::quoteIdentifier(kentat_[rivi]);
    accept();
}
