/*
 * Lays out a search window and starts a message search from its boxes. cmdEtsi_Click() passes the
 * folder and message id to finv_EtsiHakestonTstoistaMessageId. The remaining widgets are for
 * showing progress and results, and they are public members so that code outside the class can
 * reach them. The class stands outside the namespace dormant, so its calls there are qualified.
 */
#include "dormant/frmvirhepalautehaku.h"

#include "dormant/finvoiceyhteiset.h"
#include "platform/ui/window_helpers.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmVirhepalautehaku::frmVirhepalautehaku()
{
    setObjectName(QStringLiteral("frmVirhepalautehaku"));
    ui::setCaption(this, QStringLiteral("Virhepalautteen sanoman haku"));
    auto* asettelu = new QVBoxLayout(this);
    auto* kentat = new QFormLayout;
    // The pointers are class members without initial values, so each has to be set in this
    // constructor before the window is used.
    txtKansio = ui::control<QLineEdit>(this, QStringLiteral("txtKansio"));
    txtMessageId = ui::control<QLineEdit>(this, QStringLiteral("txtMessageId"));
    txtAineistotiedosto = ui::control<QLineEdit>(this, QStringLiteral("txtAineistotiedosto"));
    ui::addLabelledRow(kentat, QStringLiteral("lblKansio"), QStringLiteral("Kansio:"), txtKansio);
    ui::addLabelledRow(kentat, QStringLiteral("lblMessageId"), QStringLiteral("MessageId:"), txtMessageId);
    ui::addLabelledRow(kentat, QStringLiteral("lblAineistotiedosto"), QStringLiteral("Aineistotiedosto:"), txtAineistotiedosto);
    asettelu->addLayout(kentat);
    lblTutkittava = ui::control<QLabel>(this, QStringLiteral("lblTutkittava"));
    // A search shows every path it examines here: the window keeps its layout whatever their length.
    lblTutkittava->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    asettelu->addWidget(lblTutkittava);
    txtTietue = ui::control<QPlainTextEdit>(this, QStringLiteral("txtTietue"));
    txtTietue->setReadOnly(true);
    // With equal character widths, text aligned by blanks stays in columns.
    txtTietue->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtTietue->setMinimumSize(640, 240);
    asettelu->addWidget(txtTietue);
    auto* cmdEtsi = ui::control<QPushButton>(this, QStringLiteral("cmdEtsi"), QStringLiteral("&Etsi"));
    ui::onClick(cmdEtsi, [this] { cmdEtsi_Click(); });
    asettelu->addLayout(ui::buttonRow({cmdEtsi}));
}

void frmVirhepalautehaku::cmdEtsi_Click()
{
    // finv_Lopeta() gives a reference to the shared flag. Clearing it has to come before the
    // search, or a stop left from an earlier run would still be set.
    dormant::finv_Lopeta() = false;
    // A copy of the box's text: whatever the search does with its argument, the box keeps what the
    // user typed.
    QString kansio = txtKansio->text();
    dormant::finv_EtsiHakestonTstoistaMessageId(kansio, txtMessageId->text());
}
