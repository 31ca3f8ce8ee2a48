/*
 * Shows how far a long run has come in a small window of fixed size. The constructor lays out the
 * labels and nayta writes the count; the window flags ask for a title without a close button.
 */
#include "reports/frmrekaedistys.h"

#include "core/otsikko_ikkunat.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

frmReKaEdistys::frmReKaEdistys()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblAsiakas_(ui::control<QLabel>(this, QStringLiteral("lblAsiakas")))
{
    setObjectName(QStringLiteral("frmReKaEdistys"));
    ui::setCaption(this, QStringLiteral("Reskontran kausituloste"));
    se_DebugOtsikko(this);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ui::control<QLabel>(this, QStringLiteral("lblLasken"), QStringLiteral("Lasken myyjää")));
    asettelu->addWidget(lblAsiakas_);
    lblAsiakas_->setMinimumWidth(ui::twipsToPixels(2500));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmReKaEdistys::nayta(int i, int n)
{
    lblAsiakas_->setText(QStringLiteral("%1 / %2").arg(i).arg(n));
    // setText just schedules a paint, which would wait for the event loop.
    lblAsiakas_->repaint();
}
