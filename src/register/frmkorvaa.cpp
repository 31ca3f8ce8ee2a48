#include "register/frmkorvaa.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "register/komuokkaa.h"
#include "register/kotiedosto.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmKorvaa::frmKorvaa(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmKorvaa"));
    ui::setCaption(this, QStringLiteral("Korvaa"));
    txtVanha_ = ui::control<QLineEdit>(this, QStringLiteral("txtVanha"));
    txtUusi_ = ui::control<QLineEdit>(this, QStringLiteral("txtUusi"));
    lstKentta_ = ui::control<QComboBox>(this, QStringLiteral("lstKentta"));
    if (gKortistoRs)
        for (const jet::FieldDef& kentta : gKortistoRs->fields()) lstKentta_->addItem(kentta.name);
    lstKentta_->setCurrentIndex(-1);

    auto* lomake = new QFormLayout;
    ui::addLabelledRow(lomake, QStringLiteral("lblVanha"), QStringLiteral("Vanha teksti"), txtVanha_);
    ui::addLabelledRow(lomake, QStringLiteral("lblUusi"), QStringLiteral("Uusi teksti"), txtUusi_);
    ui::addLabelledRow(lomake, QStringLiteral("lblKentta"), QStringLiteral("Kentässä"), lstKentta_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmKorvaa::cmdOK_Click);
    cmdOK->setDefault(false);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(lomake);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    resize(360, sizeHint().height());
    se_DebugOtsikko(this);
}

void frmKorvaa::nayta()
{
    frmKorvaa korvaa(QApplication::activeWindow());
    if (korvaa.exec() != QDialog::Accepted) return;
    gKortistoRs->requery();
    KoPoistaLapsiIkkunat();
    NaytaLapsiIkkunat();
}

void frmKorvaa::cmdOK_Click()
{
    trapped(0, "frmKorvaa", "cmdOK_Click", [&] {
        const QString kentta = lstKentta_->currentText();
        if (kentta.trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Valitse kenttä, jossa korvataan."));
            return;
        }
        const QString vanha = txtVanha_->text();
        const QString uusi = txtUusi_->text();
        const QString kysymys = QStringLiteral("Korvaan tekstin '%1'\ntekstillä '%2'\nkentässä '%3'.\nKorvataanko?")
                                    .arg(vanha, uusi, kentta);
        if (ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Korvaa teksti")) != ui::vbYes) {
            reject();
            return;
        }
        {
            ui::BusyCursor odota;
            korvaaKentassa(gKortistoRs->field(lstKentta_->currentIndex()), vanha, uusi);
        }
        accept();
    });
}
