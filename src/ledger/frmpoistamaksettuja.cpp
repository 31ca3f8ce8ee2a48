#include "ledger/frmpoistamaksettuja.h"

#include "core/errortrap.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const char* const lomake = "frmPoistaMaksettuja";
}

frmPoistaMaksettuja::frmPoistaMaksettuja(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      txtPvm_(ui::control<QLineEdit>(this, QStringLiteral("txtPvm")))
{
    setObjectName(QString::fromUtf8(lomake));
    txtPvm_->setMinimumWidth(txtPvm_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) * 2);
    ui::setCaption(this, QStringLiteral("Poista maksettuja ostolaskuja"));
    const auto [cmdPoista, cmdPeruuta] =
        ui::okCancelButtons(this, &frmPoistaMaksettuja::cmdPoista_Click, QStringLiteral("cmdPoista"),
                            QStringLiteral("cmdPeruuta"), QStringLiteral("P&oista!"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(txtPvm_);
    asettelu->addLayout(ui::buttonRow({cmdPoista, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPoistaMaksettuja::nayta(QWidget* parent)
{
    frmPoistaMaksettuja dialogi(parent);
    dialogi.exec();
}

bool frmPoistaMaksettuja::onPaivamaara(const QString& teksti)
{
    if (!teksti.isEmpty() && vb::IsDate(teksti)) return true;
    ui::MsgBox(teksti.isEmpty() ? QStringLiteral("Syötä päivämäärä.")
                                : QStringLiteral("Syötä päivämäärä muodossa p.k.vvvv eli esimerkiksi ")
                       + vb::dateText(QDateTime(vb::Date(), QTime())));
    txtPvm_->setFocus();
    return false;
}

void frmPoistaMaksettuja::cmdPoista_Click()
{
    trapped(7825, lomake, "cmdPoista_Click", [this] {
        const QString teksti = txtPvm_->text().trimmed();
        if (!onPaivamaara(teksti)) return;
        const QString kysymys = QStringLiteral(
                                    "HUOM! Jos poistat ostolaskuja, et saa niiltä osin enää tilastoja.\n\n"
                                    "Poistetaanko kaikki laskut, jotka ovat tulleet maksetuiksi ")
            + teksti + QStringLiteral(" tai aiemmin?");
        const bool poistetaan =
            ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Vahvista poistaminen"))
            == ui::vbYes;
        accept();
        if (!poistetaan) return;
        {
            const ui::BusyCursor kello;
            jet::Database kanta = ostolaskut::avaaKirjanpito();
            ostolaskut::poistaMaksetut(kanta, vb::CDate(teksti).date());
        }
        NaytaAvoimetLaskut();
    });
}
