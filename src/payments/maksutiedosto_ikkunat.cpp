/*
 * Builds the controls that both payment-file dialogs show and checks their input before an OK run
 * goes on. A derived dialog calls vertailupaiva() first, since vertailupaivaksiTanaan() and
 * hyvaksyttyVertailupaiva() work on the controls it creates. On OK the date goes from the box
 * through expansion and vertailupaivaKelpaa() to the caller, and the chosen payment-date rule is
 * left in the global gMaksupaivaTapa.
 */
#include "payments/maksutiedosto_ikkunat.h"

#include "common/paivamaarat.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "payments/maksutiedosto.h"
#include "payments/sepa.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// CustomizeWindowHint turns off the default title bar hints, so the title and the close button
// have to be asked for by name.
Maksutiedostoikkuna::Maksutiedostoikkuna(const char* nimi, const QString& otsikko)
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::fromUtf8(nimi));
    ui::setCaption(this, otsikko);
    setModal(true);
}

QString Maksutiedostoikkuna::MuodostaMaksajanLiiketunnus()
{
    // An id such as 1234567-8 has eight digits and so gets one zero; the cut matters only for a
    // longer text.
    return no(sepa_IlmanValiviivaa(gPT(QStringLiteral("txtLYtunnus"))).left(9), 9);
}

QLineEdit* Maksutiedostoikkuna::tekstikentta(QWidget* vanhempi, const QString& nimi, int enintaan)
{
    auto* kentta = ui::control<QLineEdit>(vanhempi, nimi);
    kentta->setMaxLength(enintaan);
    return kentta;
}

QWidget* Maksutiedostoikkuna::vertailupaiva()
{
    auto* ryhma = ui::control<QGroupBox>(this, QStringLiteral("fraMaksupaiva"));
    auto* asettelu = new QVBoxLayout(ryhma);
    auto* paiva = new QHBoxLayout;
    auto* otsake = ui::control<QLabel>(ryhma, QStringLiteral("lblErapaiva"), QStringLiteral("Vertailupäivä"));
    txtErapaiva_ = tekstikentta(ryhma, QStringLiteral("txtErapaiva"));
    txtErapaiva_->setMaximumWidth(120);
    txtErapaiva_->installEventFilter(this);
    otsake->setBuddy(txtErapaiva_);
    paiva->addWidget(otsake);
    paiva->addWidget(txtErapaiva_);
    paiva->addStretch();
    asettelu->addLayout(paiva);
    optMpVertailupaivana_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optMpVertailupaivana"),
                                                      QStringLiteral("maksetaan kaikki vertailupäivänä"));
    optMpErapaivana_ =
        ui::control<QRadioButton>(ryhma, QStringLiteral("optMpErapaivana"),
                                  QStringLiteral("maksetaan eräpäivänä, paitsi erääntyneet vertailupäivänä"));
    optMpKassa_ = ui::control<QRadioButton>(
        ryhma, QStringLiteral("optMpKassa"),
        QStringLiteral("maksetaan ensisijaisesti kassa-päivänä, toissijaisesti eräpäivänä, mutta jos erääntynyt, niin "
                       "vertailupäivänä "));
    // The three buttons have the same parent, which makes them exclusive in Qt: checking one
    // clears the others, so exactly one rule is chosen from the start.
    optMpKassa_->setChecked(true);
    for (QRadioButton* vaihtoehto : {optMpVertailupaivana_, optMpErapaivana_, optMpKassa_})
        asettelu->addWidget(vaihtoehto);
    return ryhma;
}

void Maksutiedostoikkuna::vertailupaivaksiTanaan()
{
    txtErapaiva_->setText(vb::dateText(QDateTime(vb::Date(), QTime(0, 0))));
}

std::optional<QString> Maksutiedostoikkuna::hyvaksyttyVertailupaiva(const QString& otsikko)
{
    // Enter can start the OK run with the focus still in the box, before the FocusOut handling in
    // eventFilter has run. The expansion writes to the box itself, so the text is read only after
    // it.
    fe_PpkkvvTekstikenttaan(txtErapaiva_);
    const QString pvm = txtErapaiva_->text();
    if (!vertailupaivaKelpaa(pvm, otsikko)) {
        txtErapaiva_->setFocus();
        return std::nullopt;
    }
    // Set only once the date has passed, so a refused date leaves the earlier rule in place. The
    // last value stands for neither of the first two buttons being checked.
    gMaksupaivaTapa = optMpVertailupaivana_->isChecked() ? QStringLiteral("vertailupäivä")
        : optMpErapaivana_->isChecked()                  ? QStringLiteral("eräpäivä")
                                                         : QStringLiteral("kassapäivä");
    return pvm;
}

bool Maksutiedostoikkuna::tiedostonNimiAnnettu(QLineEdit* nimi, const QString& laji)
{
    if (!nimi->text().trimmed().isEmpty()) return true;
    ui::MsgBox(QStringLiteral("Syötä luotavan ") + laji + QStringLiteral("-tiedoston hakemistopolku ja nimi"));
    nimi->setFocus();
    return false;
}

bool Maksutiedostoikkuna::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    // Leaving the reference date puts it in the short date form, or empties it.
    if (kohde == txtErapaiva_ && tapahtuma->type() == QEvent::FocusOut)
        txtErapaiva_->setText(fe_tunnistapvm(txtErapaiva_->text()));
    return QDialog::eventFilter(kohde, tapahtuma);
}
