#include "core/frmpulma.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/otsikko_ikkunat.h"
#include "core/virheraportti.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QLabel* addLabel(QWidget* parent, QVBoxLayout* layout, const QString& name, const QString& text = {})
{
    auto* label = ui::control<QLabel>(parent, name);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return label;
}

QPushButton* addButton(QWidget* parent, QVBoxLayout* layout, const QString& name, const QString& caption)
{
    auto* button = ui::control<QPushButton>(parent, name, caption);
    layout->addWidget(button);
    return button;
}

}  // namespace

frmPulma::frmPulma(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPulma"));
    setWindowTitle(QStringLiteral("Pulma - ") + gVersio);
    se_DebugOtsikko(this);

    auto* texts = new QVBoxLayout;
    lblPulma_ = addLabel(this, texts, QStringLiteral("lblPulma"));
    lblPulma_->setMinimumWidth(480);
    texts->addSpacing(8);
    lblVaihe_ = addLabel(this, texts, QStringLiteral("lblVaihe"));
    lblVaihe_->setTextInteractionFlags(Qt::NoTextInteraction);
    lblVaihe_->setCursor(Qt::PointingHandCursor);
    ui::onClick(lblVaihe_, [this] { lblVaihe_Click(); });
    texts->addStretch();
    texts->addSpacing(12);
    addLabel(this, texts, QStringLiteral("lblAppPath"), QStringLiteral("Ohjelman kansio ") + dataRootPath());
    addLabel(this, texts, QStringLiteral("lblgFirmanPolku"), QStringLiteral("Yrityksen kansio ") + gYrityksenHakemisto);
    addLabel(this, texts, QStringLiteral("lblgJuurenPolku"), QStringLiteral("Juuren polku :") + gJuurenPolku);
    lblUrl_ = addLabel(this, texts, QStringLiteral("lblUrl"));
    lblUrl_->hide();

    auto* buttons = new QVBoxLayout;
    QPushButton* cmdOK = addButton(this, buttons, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &QDialog::accept);
    ui::onClicked(addButton(this, buttons, QStringLiteral("cmdLeikepoydalle"), QStringLiteral("Lei&kepöydälle")), this,
                  &frmPulma::cmdLeikepoydalle_Click);
    ui::onClicked(addButton(this, buttons, QStringLiteral("cmdTulosta"), QStringLiteral("&Tulosta")), this,
                  &frmPulma::cmdTulosta_Click);
    ui::onClicked(addButton(this, buttons, QStringLiteral("cmdNettiNeuvot"), QStringLiteral("&Nettineuvot")), this,
                  [this] {
                      if (const auto& search = core::hooks().searchSupport) search(lblUrl_->text());
                  });
    ui::onClicked(addButton(this, buttons, QStringLiteral("cmdLopeta"), QStringLiteral("&Lopeta")), this,
                  &frmPulma::cmdLopeta_Click);
    // Offered nowhere: remote support has no action here, and help and the update notice have
    // their own entries in the menus.
    addButton(this, buttons, QStringLiteral("cmdEtatuki"), QStringLiteral("&etäKelvio"))->hide();
    addButton(this, buttons, QStringLiteral("cmdVinkki"), QStringLiteral("&Vinkki"))->hide();
    addButton(this, buttons, QStringLiteral("cmdAsenna6"), QStringLiteral("Asenna 6-version paketti"))->hide();
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPulma::naytaRaportti(const ui::ProblemReport& report)
{
    lblPulma_->setText(report.message);
    lblUrl_->setText(report.searchTerms);
    lblVaihe_->setText(report.step);
    lblVaihe_->setVisible(!report.step.isEmpty());
    exec();
}

void frmPulma::cmdLeikepoydalle_Click()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = fe_VirheraportinOtsikko() + crlf + lblPulma_->text();
    if (!lblVaihe_->text().isEmpty()) {
        const QString rule(27, u'-');
        text += crlf + crlf + rule + crlf + lblVaihe_->text() + crlf + rule;
    }
    ui::clipboard().setText(text);
}

void frmPulma::cmdTulosta_Click()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = fe_VirheraportinOtsikko() + crlf + lblPulma_->text();
    if (!lblVaihe_->text().trimmed().isEmpty()) {
        const QString rule(14, u'-');
        text += crlf + rule + crlf + QStringLiteral("Vaihe:") + lblVaihe_->text() + crlf + rule + crlf;
    }
    try {
        if (const auto& print = core::hooks().printWrappedText) print(text);
    } catch (...) {
        ui::MsgBox(QStringLiteral("Tulostus ei onnistunut: ") + handledFailureText());
    }
}

void frmPulma::cmdLopeta_Click()
{
    const int answer =
        ui::MsgBox(QStringLiteral("Tämä valinta lopettaa ohjelman ajon\n"
                                  "Valinta on tarkoitettu sellaisia tilanteita varten, \n"
                                  "jossa ohjelma on virhetilanteen takia jäänyt jumiin\n\n"
                                  "Lopetatko ohjelman"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Ohjelman lopettaminen"));
    if (answer != ui::vbYes) return;
    core::run(core::hooks().stampEnd);
    // The report is already in the log; a stuck program ends here without unwinding.
    std::exit(EXIT_SUCCESS);
}

void frmPulma::lblVaihe_Click()
{
    ui::clipboard().setText(lblVaihe_->text());
    ui::MsgBox(QStringLiteral("kopioitu leikepöydälle vaihe -teksti"));
}

void asennaPulmaIkkuna()
{
    ui::QtPromptService::setProblemWindow([](const ui::ProblemReport& report) {
        if (!qApp) return false;
        frmPulma::lataa()->naytaRaportti(report);
        return true;
    });
}
