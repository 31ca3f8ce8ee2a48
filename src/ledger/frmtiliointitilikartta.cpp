#include "ledger/frmtiliointitilikartta.h"

#include "core/errortrap.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "ledger/tilikartta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const char* const lomake = "frmTiliointiTilikartta";

}  // namespace

void frmTiliointiTilikartta::nayta(QWidget* vanhempi, Tiliointikohde* kohde)
{
    frmTiliointiTilikartta ikkuna(vanhempi, kohde);
    if (ikkuna.Form_Load()) ikkuna.exec();
}

frmTiliointiTilikartta::frmTiliointiTilikartta(QWidget* vanhempi, Tiliointikohde* kohde)
    : QDialog(vanhempi), kohde_(kohde)
{
    setObjectName(QStringLiteral("frmTiliointiTilikartta"));
    txtEtsi_ = ui::control<QLineEdit>(this, QStringLiteral("txtEtsi"));
    auto* cmdEdellinen =
        ui::control<QPushButton>(this, QStringLiteral("cmdEdellinen"), QStringLiteral("<< ede&llinen"));
    auto* cmdSeuraava = ui::control<QPushButton>(this, QStringLiteral("cmdSeuraava"), QStringLiteral("s&euraava >>"));
    cmdSeuraava->setDefault(true);
    lstTilikartta_ = ui::control<QListWidget>(this, QStringLiteral("lstTilikartta"));
    lstTilikartta_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* cmdDebetiksi = ui::control<QPushButton>(this, QStringLiteral("cmdDebetiksi"), QStringLiteral("&Debetiksi"));
    auto* cmdKreditiksi =
        ui::control<QPushButton>(this, QStringLiteral("cmdKreditiksi"), QStringLiteral("&Kreditiksi"));
    for (QPushButton* nappi : {cmdEdellinen, cmdDebetiksi, cmdKreditiksi}) nappi->setAutoDefault(false);
    cmdDebetiksi->setVisible(kohde_);
    cmdKreditiksi->setVisible(kohde_);
    ui::onClicked(cmdSeuraava, this, [this] { etsi(true); });
    ui::onClicked(cmdEdellinen, this, [this] { etsi(false); });
    ui::onClicked(cmdDebetiksi, this, [this] { kirjaa(debetiksi, "cmdDebetiksi_Click"); });
    ui::onClicked(cmdKreditiksi, this, [this] { kirjaa(kreditiksi, "cmdKreditiksi_Click"); });

    auto* lblEtsi = ui::control<QLabel>(this, QStringLiteral("lblEtsi"), QStringLiteral("&Hae"));
    lblEtsi->setBuddy(txtEtsi_);
    auto* haku = new QHBoxLayout;
    haku->addWidget(lblEtsi);
    haku->addWidget(txtEtsi_, 1);
    haku->addWidget(cmdEdellinen);
    haku->addWidget(cmdSeuraava);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(haku);
    asettelu->addWidget(lstTilikartta_, 1);
    asettelu->addLayout(ui::buttonRow({cmdDebetiksi, cmdKreditiksi}));
    resize(560, 480);
}

bool frmTiliointiTilikartta::Form_Load()
{
    return trapped(0, lomake, "Form_Load", false, [&] {
        se_DebugOtsikko(this);
        const QString polku = tilikartanPolku();
        setWindowTitle(QStringLiteral("Tilikartta (") + polku + u')');
        if (!fe_OnkoTiedosto(polku)) {
            ui::MsgBox(
                QStringLiteral("Tilikartta ei ole olemassa. Korjaa valinnan Määritä|Perustiedot, "
                               "Tiliöinti-välilehden Tilikartta-kohta."));
            return false;
        }
        jet::Database kartta = jet::Database::open(os::nativePath(polku), jet::OpenMode::ReadOnly);
        const auto rs = kartta.openRecordset(tilikarttakysely, jet::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) rivit_ << tilikartanRivi(*rs);
        lstTilikartta_->addItems(rivit_);
        if (!rivit_.isEmpty()) lstTilikartta_->setCurrentRow(0);
        return true;
    });
}

void frmTiliointiTilikartta::etsi(bool eteenpain)
{
    const int loytyi = etsiTilikartasta(rivit_, txtEtsi_->text(), eteenpain);
    if (loytyi >= 0) lstTilikartta_->setCurrentRow(loytyi);
}

void frmTiliointiTilikartta::kirjaa(const Tilipuoli& puoli, const char* rutiini)
{
    trapped(0, lomake, rutiini, [&] {
        const QListWidgetItem* valittu = lstTilikartta_->currentItem();
        if (!valittu || !kohde_) return;
        kirjaaTiliKohteeseen(*kohde_, puoli, rivinTili(valittu->text()));
        accept();
        kohde_->HoidaNettokirjaus(puoli.sarake);
    });
}
