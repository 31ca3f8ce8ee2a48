/*
 * Builds a small tool window around one centred label, whose text the caller sets through
 * lblTeksti().
 */
#include "dormant/frmilmoitus.h"

#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dormant {

frmIlmoitus::frmIlmoitus() : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmIlmoitus"));
    lblTeksti_ = ui::control<QLabel>(this, QStringLiteral("lblTeksti"));
    lblTeksti_->setAlignment(Qt::AlignCenter);
    lblTeksti_->setMinimumWidth(320);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(24, 18, 24, 18);
    asettelu->addWidget(lblTeksti_);
    // The window follows its label's size, so a longer text widens it and the user cannot resize
    // it.
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace dormant
