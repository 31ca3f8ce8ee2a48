/*
 * Asks the user to replace a payment-method value that was not recognised. The constructor lays
 * out the old value, the question and an answer box, and OK ends the dialog through
 * QDialog::accept. Nothing checks the answer on the way, so the caller has to judge what vastaus()
 * returns. Esc and the close box reject the dialog, and only its result tells them from OK.
 */
#include "dormant/frmmaksutapakysymys.h"

#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormant {

frmMaksutapakysymys::frmMaksutapakysymys(const QString& arvo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblArvo_(ui::control<QLabel>(this, QStringLiteral("lblArvo"))),
      txtVastaus_(ui::control<QLineEdit>(this, QStringLiteral("txtVastaus")))
{
    setObjectName(QStringLiteral("frmMaksutapakysymys"));
    ui::setCaption(this, QApplication::applicationName());
    // The value is shown as stored, so that blanks around it and its letters' case can be seen.
    lblArvo_->setTextFormat(Qt::PlainText);
    lblArvo_->setText(arvo);
    lblArvo_->setFrameShape(QFrame::Panel);
    lblArvo_->setFrameShadow(QFrame::Sunken);
    auto* ohje = ui::control<QLabel>(
        this, QStringLiteral("lblOhje"),
        QStringLiteral("Maksutapa-kentässä (eLaskuVaiSuoramaksu) on arvo, jota ei tunnisteta:"));
    auto* kysymys = ui::control<QLabel>(this, QStringLiteral("lblKysymys"),
                                        QStringLiteral("Kirjoita tilalle e-lasku, suoramaksu tai jätä tyhjäksi:"));
    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    // Enter in the answer box works as OK.
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &QDialog::accept);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(lblArvo_);
    asettelu->addWidget(kysymys);
    asettelu->addWidget(txtVastaus_);
    asettelu->addLayout(ui::buttonRow({cmdOK}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmMaksutapakysymys::vastaus() const
{
    // Blanks and letter case come back as typed, and an empty text is a valid answer, as the
    // question itself offers it.
    return txtVastaus_->text();
}

}  // namespace dormant
