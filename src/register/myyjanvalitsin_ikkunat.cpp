#include "register/myyjanvalitsin_ikkunat.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "register/hakutulos.h"
#include "register/koastuote.h"
#include "register/myyjadialogit_ikkunat.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QByteArray moduuli(const QObject* lomake)
{
    return lomake->objectName().toUtf8();
}

}  // namespace

MyyjanValitsin::MyyjanValitsin(const QString& nimi, const QString& otsikko)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    txtMyyjanNimi_ = ui::control<QLineEdit>(this, QStringLiteral("txtMyyjanNimi"));
    txtMyyjanNimi_->setMinimumWidth(260);
    cmdHaeNimella_ = ui::control<QPushButton>(this, QStringLiteral("cmdHaeNimella"), QStringLiteral("&Hae"));
    txtMyyjanNumero_ = ui::control<QLineEdit>(this, QStringLiteral("txtMyyjanNumero"));
    cmdHaeNumerolla_ = ui::control<QPushButton>(this, QStringLiteral("cmdHaeNumerolla"), QStringLiteral("H&ae"));
    for (QPushButton* hae : {cmdHaeNimella_, cmdHaeNumerolla_}) hae->setAutoDefault(false);
    ui::onClicked(cmdHaeNimella_, this, &MyyjanValitsin::cmdHaeNimella_Click);
    ui::onClicked(cmdHaeNumerolla_, this, &MyyjanValitsin::cmdHaeNumerolla_Click);
    const auto [ok, peruuta] = ui::okCancelButtons<MyyjanValitsin>(this, &MyyjanValitsin::cmdOK_Click);
    cmdOK_ = ok;

    laatikot_ = new QGridLayout;
    for (const auto& [laatikko, otsikko, hae] :
         {std::tuple{txtMyyjanNimi_, QStringLiteral("Myyjän nimi"), cmdHaeNimella_},
          std::tuple{txtMyyjanNumero_, QStringLiteral("Myyjän numero"), cmdHaeNumerolla_}}) {
        const int rivi = laatikot_->rowCount();
        laatikot_->addWidget(new QLabel(otsikko, this), rivi, 0);
        laatikot_->addWidget(laatikko, rivi, 1);
        laatikot_->addWidget(hae, rivi, 2);
    }

    SSPanel1_ = ui::control<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1_->setFrameShape(QFrame::Panel);
    SSPanel1_->setMinimumSize(560, 260);
    SSPanel1_->hide();
    grdHakutulos_ = ui::gridFillingPanel(SSPanel1_, QStringLiteral("grdHakutulos"), 2);
    grdHakutulos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHakutulos_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    datHakutulos_ = new ui::RecordsetModel(this);
    datHakutulos_->setObjectName(QStringLiteral("datHakutulos"));
    datHakutulos_->setReadOnly(true);
    grdHakutulos_->setModel(datHakutulos_);
    connect(grdHakutulos_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& kohta) { valitseRivi(kohta.row()); });

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(laatikot_);
    asettelu->addLayout(ui::buttonRow({ok, peruuta}));
    asettelu->addWidget(SSPanel1_);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_DebugOtsikko(this);
}

QLineEdit* MyyjanValitsin::lisaaPaivamaara(const QString& nimi, const QString& otsikko)
{
    auto* laatikko = ui::control<QLineEdit>(this, nimi);
    const int rivi = laatikot_->rowCount();
    laatikot_->addWidget(new QLabel(otsikko, this), rivi, 0);
    laatikot_->addWidget(laatikko, rivi, 1);
    return laatikko;
}

void MyyjanValitsin::asennaNappaimet()
{
    for (QWidget* ohjain : findChildren<QWidget*>()) ohjain->installEventFilter(this);
}

void MyyjanValitsin::cmdHaeNimella_Click()
{
    trapped(0, moduuli(this).constData(), "cmdHaeNimella_Click", [this] {
        ui::BusyCursor odota;
        const auto rs = ajonHakutulokset().hae(Myyjakortisto(), txtMyyjanNimi_->text());
        if (!rs) return;
        datHakutulos_->setRecordset(rs,
                                    {{QStringLiteral("Pikavalinta")},
                                     {QStringLiteral("Nimi")},
                                     {QStringLiteral("Tili")},
                                     {QStringLiteral("Pankki")},
                                     {QStringLiteral("Numero")},
                                     {QStringLiteral("Oletusvaluutta")},
                                     {QStringLiteral("Oletusselostus")}});
        if (rs->recordCount() == 1) {
            omHakutulosLaatikoihin();
            return;
        }
        SSPanel1_->show();
        grdHakutulos_->resizeColumnsToContents();
        // The quick keys' column narrowed, yet never narrower than its title.
        ui::Grid grid(grdHakutulos_);
        grid.setColumnWidth(0, qMax(grid.columnWidth(0) * 0.6, grid.titleWidth(0)));
    });
}

void MyyjanValitsin::cmdHaeNumerolla_Click()
{
    trapped(0, moduuli(this).constData(), "cmdHaeNumerolla_Click", [this] {
        jet::Database kanta = avaaMyyjakortisto();
        const auto rs = kanta.openRecordset(QStringLiteral("SELECT Nimi FROM [%1] WHERE Numero = ?").arg(myyjataulu()),
                                            jet::RecordsetType::Snapshot, {txtMyyjanNumero_->text()});
        if (rs->hasCurrentRecord()) txtMyyjanNimi_->setText(rs->value(0).toString());
    });
}

void MyyjanValitsin::omHakutulosLaatikoihin()
{
    const auto& rs = datHakutulos_->recordset();
    txtMyyjanNimi_->setText(rs->value(QStringLiteral("Nimi")).toString());
    txtMyyjanNumero_->setText(rs->value(QStringLiteral("Numero")).toString());
    SSPanel1_->hide();
}

void MyyjanValitsin::valitseRivi(int rivi)
{
    trapped(0, moduuli(this).constData(), "omHakutulosLaatikoihin", [&] {
        const auto& rs = datHakutulos_->recordset();
        if (!rs || rivi >= rs->recordCount()) return;
        rs->setAbsolutePosition(rivi);
        omHakutulosLaatikoihin();
    });
}

void MyyjanValitsin::hyvaksy()
{
    gPeruttu = false;
    accept();
}

void MyyjanValitsin::reject()
{
    gPeruttu = true;
    QDialog::reject();
}

bool MyyjanValitsin::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    const auto tyyppi = tapahtuma->type();
    if (tyyppi == QEvent::KeyPress || tyyppi == QEvent::KeyRelease) {
        auto* nappain = static_cast<QKeyEvent*>(tapahtuma);
        if (pikavalinta(kohde, nappain)) return true;
        if (tyyppi == QEvent::KeyPress && siirto(kohde, nappain)) return true;
    }
    return QDialog::eventFilter(kohde, tapahtuma);
}

bool MyyjanValitsin::pikavalinta(QObject* kohde, QKeyEvent* nappain)
{
    if (nappain->modifiers() != Qt::ControlModifier || nappain->key() < Qt::Key_A || nappain->key() > Qt::Key_Z)
        return false;
    // Before any search there is nothing to pick, and the key does what it does in the control.
    if (!datHakutulos_->recordset()) return false;
    // The grid picks when the key is released, everything else when it is pressed.
    const bool ruudukossa = kohde == grdHakutulos_ || kohde == grdHakutulos_->viewport();
    const bool kohdallaan = ruudukossa ? nappain->type() == QEvent::KeyRelease : nappain->type() == QEvent::KeyPress;
    if (kohdallaan && !nappain->isAutoRepeat()) valitseRivi(nappain->key() - Qt::Key_A);
    return true;
}

bool MyyjanValitsin::siirto(QObject* kohde, QKeyEvent* nappain)
{
    const int painettu = nappain->key();
    const bool enter = painettu == Qt::Key_Return || painettu == Qt::Key_Enter;
    if (enter && kohde == txtMyyjanNimi_) {
        cmdHaeNimella_Click();
    } else if (enter && kohde == txtMyyjanNumero_) {
        cmdHaeNumerolla_Click();
    } else if ((enter && !qobject_cast<QPushButton*>(kohde)) || painettu == Qt::Key_Down || painettu == Qt::Key_Up) {
        focusNextPrevChild(painettu != Qt::Key_Up);
    } else {
        return false;
    }
    return true;
}
