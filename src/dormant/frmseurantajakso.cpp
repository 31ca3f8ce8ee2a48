/*
 * Lets the user pick one follow-up period database from those found for a company folder. The
 * constructor reads the paths into kannat_ and lists their names, and valitse() turns the current
 * row back into a path in valittuKanta before accepting. The button, a double-click and Enter on a
 * row all lead to valitse().
 */
#include "dormant/frmseurantajakso.h"

#include "core/globals.h"
#include "core/tiedostot.h"
#include "dormant/finvoiceyhteiset_taloyhtiot.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace dormant {

frmSeurantajakso::frmSeurantajakso(const QString& hakemisto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      kannat_(taloyhtiot::seurantajaksot(hakemisto)),
      lstSeurantajaksot_(ui::control<QListWidget>(this, QStringLiteral("lstSeurantajaksot"))),
      cmdOK_(ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&Valitse"))),
      cmdPeruuta_(ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta")))
{
    setObjectName(QStringLiteral("frmSeurantajakso"));
    // Cleared on opening, and only cmdPeruuta_Click sets it here. Esc and the close box leave it
    // false, with valittuKanta unchanged.
    gPeruttu = false;
    auto* lblTaloyhtio = ui::control<QLabel>(this, QStringLiteral("lblTaloyhtio"));
    lblTaloyhtio->setTextFormat(Qt::PlainText);
    lblTaloyhtio->setText(QStringLiteral("Taloyhtiö ") + taloyhtiot::yhtionNimi(hakemisto));
    // Rows are added in the order of kannat_, so a row number is also an index to it; sorting the
    // list would break that.
    for (const QString& kanta : kannat_) lstSeurantajaksot_->addItem(fe_PaljasTiedosto(kanta));
    lstSeurantajaksot_->setMinimumWidth(360);
    cmdOK_->setDefault(true);
    // Nothing can be accepted until a row is current; the signal below also disables the button
    // again when the current row becomes -1.
    cmdOK_->setEnabled(false);
    connect(lstSeurantajaksot_, &QListWidget::currentRowChanged, this, [this](int rivi) { cmdOK_->setEnabled(rivi >= 0); });
    connect(lstSeurantajaksot_, &QListWidget::itemActivated, this, &frmSeurantajakso::valitse);
    ui::onClicked(cmdOK_, this, &frmSeurantajakso::valitse);
    ui::onClicked(cmdPeruuta_, this, &frmSeurantajakso::cmdPeruuta_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblTaloyhtio);
    asettelu->addWidget(lstSeurantajaksot_);
    asettelu->addLayout(ui::buttonRow({cmdOK_, cmdPeruuta_}));
}

void frmSeurantajakso::valitse()
{
    const int rivi = lstSeurantajaksot_->currentRow();
    // With no current row the index would be -1, outside kannat_.
    if (rivi < 0) return;
    valittuKanta = kannat_[rivi];
    accept();
}

void frmSeurantajakso::cmdPeruuta_Click()
{
    // Set before reject(), so that the flag is ready when the caller resumes.
    gPeruttu = true;
    reject();
}

}  // namespace dormant
