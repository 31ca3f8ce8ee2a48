#include "common/frmmaakoodi.h"

#include "common/maakoodit.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmMaakoodi::frmMaakoodi(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMaakoodi"));
    setWindowTitle(QStringLiteral("Valitse maakoodi"));

    lstMaakoodi_ = ui::control<QListWidget>(this, QStringLiteral("lstMaakoodi"));
    auto* cmdVie = ui::control<QPushButton>(this, QStringLiteral("cmdVie"), QStringLiteral("&Vie!"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    ui::onClicked(cmdVie, this, &frmMaakoodi::cmdVie_Click);
    ui::onClicked(cmdPeruuta, this, &frmMaakoodi::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstMaakoodi_);
    layout->addLayout(ui::buttonRow({cmdVie, cmdPeruuta}));
    setFixedSize(360, 420);
    se_DebugOtsikko(this);
}

void frmMaakoodi::cmdVie_Click()
{
    gPeruttu = false;
    accept();
}

void frmMaakoodi::reject()
{
    gPeruttu = true;
    QDialog::reject();
}

QString valitseMaakoodi()
{
    frmMaakoodi dialog(QApplication::activeWindow());
    for (const QString& row : maakooditaulu()) {
        if (!row.isEmpty()) dialog.lstMaakoodi()->addItem(row.mid(3) + u' ' + row.left(2));
    }
    dialog.exec();
    const QListWidgetItem* chosen = dialog.lstMaakoodi()->currentItem();
    if (gPeruttu || chosen == nullptr || !chosen->isSelected()) return {};
    return chosen->text().right(2);
}
