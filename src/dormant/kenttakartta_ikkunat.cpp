/*
 * Provides the common frame of the field-map dialogs: a scrolling grid with a heading row, an
 * optional help text and the OK and cancel buttons. A derived constructor creates its controls
 * under rivienAlue(), adds them with lisaaRivi() and calls sovitaKorkeus() once at the end. The
 * outcome goes to gPeruttu as well as to the dialog's result.
 */
#include "dormant/kenttakartta_ikkunat.h"

#include "core/globals.h"
#include "platform/ui/window_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dormant {
namespace {

// The rows scroll when they need more height than this, in pixels.
constexpr int suurinKorkeus = 480;
// Between the last column and the scroll bar.
constexpr int valiBalkkiin = 8;

}  // namespace

Kenttakartta::Kenttakartta(const QString& nimi, const QString& otsikko, const QStringList& sarakkeet,
                           const QString& ohje, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    auto* asettelu = new QVBoxLayout(this);
    vieritys_ = ui::control<QScrollArea>(this, QStringLiteral("scrKentat"));
    vieritys_->setWidgetResizable(true);
    vieritys_->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, the width has to suffice from the start; sovitaKorkeus() sees to
    // that.
    vieritys_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rivit_ = new QWidget(vieritys_);
    ruudukko_ = new QGridLayout(rivit_);
    ruudukko_->setContentsMargins(0, 0, valiBalkkiin, 0);
    // Headings start from grid column 1, as column 0 holds the field names.
    for (int sarake = 0; sarake < sarakkeet.size(); ++sarake)
        ruudukko_->addWidget(ui::arrayControl<QLabel>(rivit_, QStringLiteral("lblSarake"), sarake, sarakkeet[sarake]),
                             0, sarake + 1);
    vieritys_->setWidget(rivit_);
    asettelu->addWidget(vieritys_);
    if (!ohje.isEmpty()) {
        auto* lblOhje = ui::control<QLabel>(this, QStringLiteral("lblOhje"));
        lblOhje->setText(ohje);
        asettelu->addWidget(lblOhje);
    }
    const ui::DialogButtons napit = ui::okCancelButtons(this, &Kenttakartta::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({napit.ok, napit.cancel}));
    // Counts as cancelled until cmdOK_Click() says otherwise, from the moment the window is
    // created.
    gPeruttu = true;
}

void Kenttakartta::lisaaRivi(int i, const QString& kentta, std::initializer_list<QWidget*> kontrollit)
{
    auto* nimi = ui::arrayControl<QLabel>(rivit_, QStringLiteral("lblKentta"), i);
    nimi->setTextFormat(Qt::PlainText);
    nimi->setText(kentta);
    // Row 0 is the heading row, so field 0 goes to row 1.
    const int rivi = i + 1;
    ruudukko_->addWidget(nimi, rivi, 0);
    int sarake = 1;
    // Controls fill the columns from 1 in the order given, which has to match the order of the
    // headings.
    for (QWidget* kontrolli : kontrollit) ruudukko_->addWidget(kontrolli, rivi, sarake++);
}

void Kenttakartta::sovitaKorkeus()
{
    // rowCount() is the index of the first row after the used ones. Stretching that empty row
    // gathers spare height below the fields: with headings and three fields it is row 4. A row
    // added after this call would land on the stretched one.
    ruudukko_->setRowStretch(ruudukko_->rowCount(), 1);
    // Sizes as the style will show them, with room for the scroll bar beside the rows.
    ensurePolished();
    const QSize tarve = rivit_->sizeHint();
    vieritys_->setMinimumWidth(tarve.width() + vieritys_->verticalScrollBar()->sizeHint().width());
    // Rows needing 300 pixels get 300; rows needing 600 get 480 and the scroll bar.
    vieritys_->setMinimumHeight(qMin(tarve.height(), suurinKorkeus));
}

QWidget* Kenttakartta::rivienAlue() const
{
    return rivit_;
}

void Kenttakartta::cmdOK_Click()
{
    gPeruttu = false;
    accept();
}

void Kenttakartta::reject()
{
    // Esc and the close box come here too, so the flag is true after them whatever it was before.
    gPeruttu = true;
    QDialog::reject();
}

}  // namespace dormant
