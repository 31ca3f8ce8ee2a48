/*
 * Keeps a wait notice on the screen while the caller works. nayta does not wait for the window: it
 * shows it, lets it paint and returns. Since closeEvent refuses, close() cannot end the window
 * either; it has to be hidden or destroyed.
 */
#include "backup/frmvarmuusautoodota.h"

#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

// The customised flags ask for a title bar without the usual close button.
frmVarmuusAutoOdota::frmVarmuusAutoOdota()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmVarmuusAutoOdota"));
    ui::setCaption(this, QCoreApplication::applicationName());
    auto* lblTeen = ui::control<QLabel>(this, QStringLiteral("lblTeen"), QStringLiteral("Teen automaattista varmuuskopiota."));
    auto* lblOdota = ui::control<QLabel>(this, QStringLiteral("lblOdota"), QStringLiteral("Odota..."));
    QFont suuri = lblOdota->font();
    suuri.setPointSizeF(suuri.pointSizeF() * 2.5);
    suuri.setBold(true);
    lblOdota->setFont(suuri);
    lblOdota->setAlignment(Qt::AlignCenter);
    lblTeen->setAlignment(Qt::AlignCenter);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(30, 20, 30, 24);
    asettelu->addWidget(lblTeen);
    asettelu->addSpacing(12);
    asettelu->addWidget(lblOdota);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_DebugOtsikko(this);
}

void frmVarmuusAutoOdota::nayta()
{
    frmVarmuusAutoOdota* ikkuna = lataa();
    ikkuna->show();
    ikkuna->raise();
    // The caller may not return to the event loop for a while, so the pending paint is handled
    // here.
    QCoreApplication::processEvents();
}

// The copy ends the window; the user cannot.
void frmVarmuusAutoOdota::closeEvent(QCloseEvent* tapahtuma)
{
    tapahtuma->ignore();
}

// QDialog sends the Escape key here, and the inherited method would hide the window.
void frmVarmuusAutoOdota::reject() {}
