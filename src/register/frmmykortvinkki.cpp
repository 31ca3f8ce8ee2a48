#include "register/frmmykortvinkki.h"

#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

QPointer<frmMykortvinkki> frmMykortvinkki::ladattu_;

frmMykortvinkki::frmMykortvinkki(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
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
    connect(cmdSulje, &QPushButton::clicked, this, [] { pura(); });

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblVinkki);
    asettelu->addLayout(ui::buttonRow({cmdSulje}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMykortvinkki::nayta(QWidget* parent)
{
    if (!ladattu_) ladattu_ = new frmMykortvinkki(parent);
    ladattu_->show();
}

void frmMykortvinkki::pura()
{
    ui::unloadWindow(ladattu_);
}
