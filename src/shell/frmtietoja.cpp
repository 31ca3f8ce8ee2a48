/*
 * Builds a small modal box with the application's icon, title, version and maker, the last read
 * through ohjeAsetus. One button closes it; the other starts remote support and leaves the box
 * open. nayta creates the box, runs it and destroys it on return.
 */
#include "shell/frmtietoja.h"

#include "core/globals.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"
#include "shell/ohje.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmTietoja::frmTietoja(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmTietoja"));
    ui::setCaption(this, QStringLiteral("Tietoja Kelvio Ostoreskontrasta"));

    auto* imgLogo = ui::control<QLabel>(this, QStringLiteral("imgLogo"));
    imgLogo->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto* lblOtsikko = ui::control<QLabel>(this, QStringLiteral("lblOtsikko"), QStringLiteral("KELVIO OSTORESKONTRA"));
    QFont otsikkofontti = lblOtsikko->font();
    // Scales the label's own font, so the title follows the system's font size: 10 points become
    // 16.
    otsikkofontti.setPointSizeF(otsikkofontti.pointSizeF() * 1.6);
    otsikkofontti.setBold(true);
    lblOtsikko->setFont(otsikkofontti);
    auto* lblVersioPvm = ui::control<QLabel>(this, QStringLiteral("lblVersioPvm"), QStringLiteral("Versio ") + gVersio);
    auto* lblValmistaja = ui::control<QLabel>(this, QStringLiteral("lblValmistaja"), ohjeAsetus(ohjeavain::valmistaja));

    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&Sulje"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &QDialog::accept);
    auto* cmdEtatuki = ui::control<QPushButton>(this, QStringLiteral("cmdEtatuki"), QStringLiteral("&etäKelvio"));
    ui::onClicked(cmdEtatuki, this, [] { sremo_KaynnistaAsenna(); });

    auto* asettelu = new QGridLayout(this);
    // The logo spans the three text rows in column 0 and is aligned to the top, level with the
    // title.
    asettelu->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
    asettelu->addWidget(lblOtsikko, 0, 1);
    asettelu->addWidget(lblVersioPvm, 1, 1);
    asettelu->addWidget(lblValmistaja, 2, 1);
    // Row 3 holds nothing and serves as a 12-pixel gap between the texts and the buttons in row 4.
    asettelu->setRowMinimumHeight(3, 12);
    asettelu->addLayout(ui::buttonRow({cmdEtatuki, cmdOK}), 4, 0, 1, 2);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_DebugOtsikko(this);
}

void frmTietoja::nayta(QWidget* parent)
{
    frmTietoja tietoja(parent);
    tietoja.exec();
}
