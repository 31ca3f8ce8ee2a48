#include "register/taulunvalitsin_ikkunat.h"

#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

Taulunvalitsin::Taulunvalitsin(const QString& nimi, const QString& otsikko, const QString& ohje,
                               const QStringList& taulut, int valittu, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    auto* lblOhje = ui::control<QLabel>(this, QStringLiteral("Label1"), ohje);
    lstTaulut_ = ui::control<QListWidget>(this, QStringLiteral("lstTaulut"));
    lstTaulut_->addItems(taulut);
    lstTaulut_->setCurrentRow(valittu);
    lblOhje->setBuddy(lstTaulut_);
    connect(lstTaulut_, &QListWidget::itemDoubleClicked, this, &Taulunvalitsin::cmdOK_Click);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &Taulunvalitsin::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblOhje);
    asettelu->addWidget(lstTaulut_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    resize(320, 280);
    se_DebugOtsikko(this);
}

void Taulunvalitsin::cmdOK_Click()
{
    const QListWidgetItem* valittu = lstTaulut_->currentItem();
    valitse(valittu ? valittu->text() : QString());
    accept();
}
