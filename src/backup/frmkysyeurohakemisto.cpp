/*
 * Asks for the name of a new folder under gJuurenPolku and hands it back, or nothing when the user
 * backs out. kysyEuroHakemisto runs the dialog modally, and OK passes the typed name to
 * varaaEuroHakemisto, whose answer decides whether the dialog may close. The outcome reaches the
 * caller twice, as the optional and as the global gPeruttu.
 */
#include "backup/frmkysyeurohakemisto.h"

#include "backup/euromuunnos.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_captions.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmKysyEuroHakemisto::frmKysyEuroHakemisto(const QString& ehdotus, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmKysyEuroHakemisto"));
    ui::setCaption(this, QStringLiteral("Kopioi ostoreskontra-aineisto euroiksi"));
    se_DebugOtsikko(this);
    auto* lblUusiHakemisto =
        ui::control<QLabel>(this, QStringLiteral("lblUusiHakemisto"), QStringLiteral("Uusi hakemisto"));
    lblAppPath_ = ui::control<QLabel>(this, QStringLiteral("lblAppPath"), gJuurenPolku);
    txtEuroHakemisto_ = ui::control<QLineEdit>(this, QStringLiteral("txtEuroHakemisto"));
    txtEuroHakemisto_->setText(ehdotus);
    txtEuroHakemisto_->setMinimumWidth(120);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmKysyEuroHakemisto::cmdOK_Click);

    auto* polku = new QHBoxLayout;
    polku->setSpacing(0);
    // With no spacing between them, the fixed root label and the box read as one path, of which
    // the user edits the last part.
    polku->addWidget(lblAppPath_);
    polku->addWidget(txtEuroHakemisto_, 1);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblUusiHakemisto);
    asettelu->addLayout(polku);
    asettelu->addSpacing(8);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    // A layout of fixed size takes its width from its contents; the strut keeps it from becoming
    // narrower than the caption.
    asettelu->addStrut(ui::captionWidth(windowTitle()));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    txtEuroHakemisto_->setFocus();
}

void frmKysyEuroHakemisto::cmdOK_Click()
{
    // An empty answer means that the folder is reserved. Otherwise the answer is the message to
    // show, and the dialog stays open with the typed name still in the box.
    const QString pulma = varaaEuroHakemisto(txtEuroHakemisto_->text());
    if (!pulma.isEmpty()) {
        ui::MsgBox(pulma);
        return;
    }
    gPeruttu = false;
    accept();
}

std::optional<QString> kysyEuroHakemisto(const QString& ehdotus)
{
    frmKysyEuroHakemisto ikkuna(ehdotus, QApplication::activeWindow());
    // Cancelled however the dialog is closed, unless OK reserved the folder.
    gPeruttu = true;
    if (ikkuna.exec() != QDialog::Accepted) return std::nullopt;
    // The box is private to the dialog, so it is found by the name the constructor gave it. The
    // two strings must stay the same, as the found pointer is used directly.
    return ikkuna.findChild<QLineEdit*>(QStringLiteral("txtEuroHakemisto"))->text();
}
