/*
 * Collects the settings of a fetch for several companies and holds them for the caller to read.
 * The constructor joins the company list with the shared parts rajaukset_ and asetukset_, then
 * Form_Load fills them. valmistele() sets the caption and the result file's name. OK checks and
 * saves before hiding the window, whereas leaving by reject() unloads it, so gPeruttu has to be
 * looked at before the getters are used.
 */
#include "dormant/frmmonipankkinoutotaloyhtiot.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "dormant/monipankkiyhteys_vanha.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormant {

namespace {

constexpr const char* lomake = "frmMonipankkiNoutoTaloyhtiot";

}  // namespace

frmMonipankkiNoutoTaloyhtiot::frmMonipankkiNoutoTaloyhtiot()
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      lstTaloyhtio_(ui::control<QListWidget>(this, QStringLiteral("lstTaloyhtio"))),
      rajaukset_(this),
      asetukset_(this, QStringLiteral("Master varmenteen Y-tunnus"))
{
    setObjectName(QString::fromUtf8(lomake));
    setModal(true);
    lstTaloyhtio_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Row 1 is the second row of the form, so the company list goes in below the first row that
    // rajaukset_ has made.
    rajaukset_.lomakeosa()->insertRow(1, ui::control<QLabel>(this, QStringLiteral("lblTaloyhtio"),
                                                             QStringLiteral("Taloyhtiöt")),
                                      lstTaloyhtio_);
    asetukset_.useitaYtunnuksia = true;
    auto* cmdOK =
        ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK - Nouda Kelvio Monipankilla"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("Peruuta"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &frmMonipankkiNoutoTaloyhtiot::cmdOK_Click);
    ui::onClicked(cmdPeruuta, this, &frmMonipankkiNoutoTaloyhtiot::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(rajaukset_.lomakeosa());
    asettelu->addLayout(asetukset_.varmenne());
    asettelu->addLayout(asetukset_.odotus());
    asettelu->addLayout(rajaukset_.aikarajaus());
    auto* napit = new QHBoxLayout;
    napit->addStretch();
    napit->addWidget(cmdOK);
    napit->addWidget(cmdPeruuta);
    asettelu->addLayout(napit);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    // Runs last, since it fills widgets that have to exist by then.
    Form_Load();
}

void frmMonipankkiNoutoTaloyhtiot::Form_Load()
{
    // A named variable, because trapped() gets its address and it has to outlive that call.
    const QString vaihe = MonipankinAsetukset::lukuvaihe();
    trapped(
        0, lomake, "Form_Load",
        [&] {
            se_DebugOtsikko(this);
            lstTaloyhtio_->addItems(noudettavatYhtiot());
            rajaukset_.alusta();
            asetukset_.lue();
        },
        &vaihe);
}

void frmMonipankkiNoutoTaloyhtiot::valmistele(const QString& otsikko, const QString& tulostiedosto)
{
    ui::setCaption(this, otsikko);
    // Repeated here because the caption has been replaced since Form_Load made the same call.
    se_DebugOtsikko(this);
    rajaukset_.txtTiedostonimi->setText(tulostiedosto);
}

QString frmMonipankkiNoutoTaloyhtiot::valitutYtunnukset() const
{
    // The id is the part of the row's text before the first slash, without blanks around it: rows
    // "A / X" and "B / Y" give "A+B". With no row selected the result is empty.
    QStringList tunnukset;
    for (int rivi = 0; rivi < lstTaloyhtio_->count(); ++rivi)
        if (lstTaloyhtio_->item(rivi)->isSelected()) tunnukset << lstTaloyhtio_->item(rivi)->text().section(u'/', 0, 0).trimmed();
    return tunnukset.join(u'+');
}

void frmMonipankkiNoutoTaloyhtiot::reject()
{
    // Esc and the close box arrive here as well as the button, so each of these ways out sets the
    // flag.
    gPeruttu = true;
    ui::restorePointer();
    pura();
}

void frmMonipankkiNoutoTaloyhtiot::cmdOK_Click()
{
    trapped(0, lomake, "cmdOK_Click", [&] {
        // A failed check leaves the window open with nothing saved and gPeruttu untouched. The
        // certificate is checked only after the limits have passed.
        if (!rajaukset_.kelpaavat() || !asetukset_.varmenneKelpaa()) return;
        asetukset_.tallenna();
        gPeruttu = false;
        // Hiding keeps the widgets and their contents for the getters. It does not set an accepted
        // result, so the cleared gPeruttu is the sign of OK.
        hide();
    });
}

}  // namespace dormant
