#include "ledger/frmperuutamaksuera.h"

#include "core/errortrap.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const lomake = "frmPeruutaMaksuera";
}  // namespace

frmPeruutaMaksuera::frmPeruutaMaksuera(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      lstMaksuerat_(ui::control<QComboBox>(this, QStringLiteral("lstMaksuerat"))),
      cmdOK_(ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("Palauta maksu&erä avoimeksi")))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Maksuerän palauttaminen avoimeksi"));
    auto* ohje = ui::control<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral(
            "Tällä toiminnolla voit palauttaa avoimeksi haluamasi maksuerän laskut. Valitse peruutettava erä "
            "oheisesta luettelosta. Huom! Ohjelma ei näytä etkä voi poistaa sellaista erää, joka sisältää "
            "osittainmaksetun laskun keskimmäisiä osasuorituksia."));
    ohje->setWordWrap(true);
    ohje->setFixedWidth(420);
    auto* cmdPoistu = ui::control<QPushButton>(this, QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu"));
    cmdOK_->setDefault(true);
    ui::onClicked(cmdOK_, this, &frmPeruutaMaksuera::cmdOK_Click);
    ui::onClicked(cmdPoistu, this, &QDialog::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(lstMaksuerat_);
    asettelu->addLayout(ui::buttonRow({cmdOK_, cmdPoistu}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void frmPeruutaMaksuera::nayta(QWidget* parent)
{
    frmPeruutaMaksuera dialogi(parent);
    dialogi.exec();
}

void frmPeruutaMaksuera::Form_Load()
{
    trapped(1133, lomake, "Form_Load", [this] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        lstMaksuerat_->addItems(ostolaskut::peruttavatMaksuerat(kanta));
        lstMaksuerat_->setCurrentIndex(lstMaksuerat_->count() > 0 ? 0 : -1);
    });
    cmdOK_->setEnabled(lstMaksuerat_->count() > 0);
}

void frmPeruutaMaksuera::cmdOK_Click()
{
    trapped(1132, lomake, "cmdOK_Click", [this] {
        if (lstMaksuerat_->currentIndex() < 0) return;
        const QString maksuera = ostolaskut::maksueranNumero(lstMaksuerat_->currentText());
        accept();
        PeruutaMaksuera(maksuera);
    });
}
