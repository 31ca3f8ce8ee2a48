#include "register/frmmykortvinkki.h"

#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

frmMykortvinkki::frmMykortvinkki()
    : QDialog(nullptr,
              Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMykortvinkki"));
    ui::setCaption(this, QStringLiteral("Vinkki"));
    auto* lblVinkki = ui::control<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral("Syötä seuraavaksi myyjäkortistoon ainakin jonkun tavarantoimittajan nimi. Voit myöhemmin "
                       "täydentää myyjäkortistoa valitsemalla Työvaihe|Myyjäkortisto."));
    lblVinkki->setWordWrap(true);
    lblVinkki->setFixedWidth(300);
    auto* cmdSulje = ui::control<QPushButton>(this, QStringLiteral("cmdSulje"), QStringLiteral("&Sulje tämä ikkuna"));
    ui::onClicked(cmdSulje, this, [] { pura(); });

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblVinkki);
    asettelu->addLayout(ui::buttonRow({cmdSulje}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMykortvinkki::nayta(QWidget* parent)
{
    frmMykortvinkki* vinkki = lataa();
    if (parent && vinkki->parentWidget() != parent) vinkki->setParent(parent, vinkki->windowFlags());
    vinkki->show();
    // In front with the focus, so that Enter closes it.
    vinkki->raise();
    vinkki->activateWindow();
}
