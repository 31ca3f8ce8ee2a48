/*
 * Creates the controls the multi-bank dialogs have in common, moves the certificate and wait
 * settings between them and the user's files, and turns the fetch limits into text for the caller.
 * A dialog builds the object, puts its layouts into its own, and then calls lue() or alusta() to
 * fill in the starting values. The checks are separate from the getters and from tallenna(), which
 * take the controls as they stand, so an OK run has to call varmenneKelpaa() and kelpaavat()
 * itself before using the values.
 */
#include "payments/monipankkiasetukset_ikkunat.h"

#include "core/asetukset.h"
#include "core/tiedostot.h"
#include "payments/monipankkiyhteys.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include "platform/vb/datetime.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* paivakentta(QWidget* lomake, const QString& nimi)
{
    auto* kentta = ui::control<QLineEdit>(lomake, nimi);
    kentta->setMaximumWidth(100);
    return kentta;
}

QString tiedosto(const QString& nimi)
{
    return monipankki::kayttajanTiedosto(nimi);
}

// The box's file holds its value as a number: 0 clear, 1 ticked, 2 greyed.
int valintatila(const QString& teksti)
{
    // Text that is no number already throws in the conversion. A number outside the three states,
    // such as 3, raises 380 here instead of reaching the check box.
    const qint32 arvo = vb::CLng(vb::CDbl(teksti));
    if (arvo < 0 || arvo > 2) vb::raise(380);
    return arvo;
}

}  // namespace

MonipankinAsetukset::MonipankinAsetukset(QWidget* lomake, const QString& ytunnuksenOtsake)
{
    chkYtunnus = ui::control<QCheckBox>(
        lomake, QStringLiteral("chkYtunnus"),
        QStringLiteral("Yrityksellä ei ole monipankissa omaa asiakasvarmennetta, joten käytä varmennetta, joka löytyy "
                       "(esim. tili- tai isännöintitoimiston) Y-tunnuksella"));
    txtYtunnus = ui::control<QLineEdit>(lomake, QStringLiteral("txtYtunnus"));
    txtMaksimiOdotusaika = ui::control<QLineEdit>(lomake, QStringLiteral("txtMaksimiOdotusaika"));
    // The wait that holds until lue() finds a file with another; without one, 120 stays.
    txtMaksimiOdotusaika->setText(QStringLiteral("120"));
    txtMaksimiOdotusaika->setMaximumWidth(60);

    auto* varmenne = new QVBoxLayout;
    varmenne->addWidget(chkYtunnus);
    auto* tunnus = new QHBoxLayout;
    if (!ytunnuksenOtsake.isEmpty()) {
        auto* otsake = ui::control<QLabel>(lomake, QStringLiteral("lblYtunnus"), ytunnuksenOtsake);
        otsake->setBuddy(txtYtunnus);
        tunnus->addWidget(otsake);
    }
    tunnus->addWidget(txtYtunnus);
    tunnus->addStretch();
    varmenne->addLayout(tunnus);
    // The layout has no parent yet: the dialog takes ownership when it adds it to its own layout.
    // The same goes for odotus_.
    varmenne_ = varmenne;

    auto* odotus = new QHBoxLayout;
    auto* ennen = ui::control<QLabel>(lomake, QStringLiteral("lblOdotus"),
                                      QStringLiteral("Odotetaan Kelvio Monipankin suoriutumista enintään"));
    ennen->setBuddy(txtMaksimiOdotusaika);
    odotus->addWidget(ennen);
    odotus->addWidget(txtMaksimiOdotusaika);
    odotus->addWidget(ui::control<QLabel>(lomake, QStringLiteral("lblSekuntia"), QStringLiteral("sekuntia")));
    odotus->addStretch();
    odotus_ = odotus;
}

QString MonipankinAsetukset::lukuvaihe()
{
    return QStringLiteral("Idea: Poista ") + tiedosto(monipankki::ytunnusvalintatiedosto) + QStringLiteral(" tiedosto");
}

void MonipankinAsetukset::lue()
{
    const auto luettu = [](const QString& nimi, QLineEdit* kentta) {
        if (fe_OnkoTiedosto(tiedosto(nimi))) kentta->setText(fe_LueEnsimmainenRivi(tiedosto(nimi)));
    };
    luettu(monipankki::odotustiedosto, txtMaksimiOdotusaika);
    luettu(monipankki::ytunnustiedosto, txtYtunnus);
    const QString valinta = tiedosto(monipankki::ytunnusvalintatiedosto);
    // Read last, because a bad value throws and the two text fields are then already filled. The
    // state goes through ui::Control, as Qt's own numbering is the other way round from the
    // file's: 1 is partially checked and 2 is checked.
    if (fe_OnkoTiedosto(valinta)) ui::Control(chkYtunnus).setCheckState(valintatila(fe_LueEnsimmainenRivi(valinta)));
}

void MonipankinAsetukset::tallenna() const
{
    se_KirjoitaTiedosto(tiedosto(monipankki::odotustiedosto), txtMaksimiOdotusaika->text());
    se_KirjoitaTiedosto(tiedosto(monipankki::ytunnustiedosto), txtYtunnus->text());
    se_KirjoitaTiedosto(tiedosto(monipankki::ytunnusvalintatiedosto),
                        QString::number(ui::Control(chkYtunnus).checkState()));
}

QString MonipankinAsetukset::ytunnus(const QString& yrityksen) const
{
    // Qt's isChecked() is true for a greyed box too, so that state also picks the master id.
    return chkYtunnus->isChecked() ? txtYtunnus->text() : yrityksen;
}

void MonipankinAsetukset::pakotaVarmenne()
{
    chkYtunnus->setChecked(true);
}

bool MonipankinAsetukset::varmenneKelpaa() const
{
    // Splitting keeps empty parts, and onYtunnus refuses an empty text, so "1234567-8+" fails as a
    // blank field does. Where only one id is taken, the whole text is tested and a "+" in it
    // fails. An unticked box passes whatever the field holds.
    const QStringList tunnukset = useitaYtunnuksia ? txtYtunnus->text().split(u'+') : QStringList{txtYtunnus->text()};
    if (!chkYtunnus->isChecked() || std::all_of(tunnukset.begin(), tunnukset.end(), monipankki::onYtunnus)) return true;
    ui::MsgBox(QStringLiteral("Master-varmenteen y-tunnus pitää antaa"), ui::vbOKOnly,
               QStringLiteral("ANNA MASTER VARMENTEEN Y-TUNNUS"));
    txtYtunnus->setFocus();
    return false;
}

NoudonRajaukset::NoudonRajaukset(QWidget* lomake)
    : txtTiedostonimi(ui::control<QLineEdit>(lomake, QStringLiteral("txtTiedostonimi"))),
      lstPankki(ui::control<QListWidget>(lomake, QStringLiteral("lstPankki"))),
      lstStatus(ui::control<QComboBox>(lomake, QStringLiteral("lstStatus"))),
      txtAlkaen(paivakentta(lomake, QStringLiteral("txtAlkaen"))),
      txtPaattyen(paivakentta(lomake, QStringLiteral("txtPaattyen"))),
      lomakeosa_(new QFormLayout)
{
    txtTiedostonimi->setMinimumWidth(520);
    lstPankki->setSelectionMode(QAbstractItemView::MultiSelection);
    lstPankki->addItems(monipankki::pankit());
    // Tall enough to show every bank without scrolling: the row height times the number of banks,
    // plus the frame above and below. The items must be in the list first, since sizeHintForRow(0)
    // gives -1 for an empty one.
    lstPankki->setMaximumHeight(lstPankki->sizeHintForRow(0) * monipankki::pankit().size()
                                + 2 * lstPankki->frameWidth());
    lstStatus->addItems(monipankki::tilat());
    ui::addLabelledRow(lomakeosa_, QStringLiteral("lblTiedostonimi"), QStringLiteral("Noudetaan tiedosto nimelle"),
                       txtTiedostonimi);
    ui::addLabelledRow(lomakeosa_, QStringLiteral("lblPankki"), QStringLiteral("Pankki"), lstPankki);
    ui::addLabelledRow(lomakeosa_, QStringLiteral("lblStatus"), QStringLiteral("Millaiset aineistot noudetaan?"),
                       lstStatus);

    auto* rivi = new QHBoxLayout;
    rivi->addWidget(ui::control<QLabel>(lomake, QStringLiteral("lblAikarajaus"), QStringLiteral("Aikarajaus")));
    for (const auto& [nimi, otsikko, kentta] :
         {std::tuple{QStringLiteral("lblAlkaen"), QStringLiteral("alkaen"), txtAlkaen},
          std::tuple{QStringLiteral("lblPaattyen"), QStringLiteral("päättyen"), txtPaattyen}}) {
        auto* otsake = ui::control<QLabel>(lomake, nimi, otsikko);
        otsake->setBuddy(kentta);
        rivi->addWidget(otsake);
        rivi->addWidget(kentta);
    }
    rivi->addStretch();
    aikarajaus_ = rivi;
}

void NoudonRajaukset::alusta()
{
    // oletuspankki has to be one of pankit(), or indexOf gives -1 and item() a null pointer. In a
    // multi-selection list this adds to the selection and clears nothing, so it suits a newly
    // built dialog.
    lstPankki->item(static_cast<int>(monipankki::pankit().indexOf(monipankki::oletuspankki)))->setSelected(true);
    lstStatus->setCurrentIndex(0);
}

QString NoudonRajaukset::tulostiedosto() const
{
    return txtTiedostonimi->text();
}

QString NoudonRajaukset::pankit() const
{
    QStringList valitut;
    // Going through the rows makes the result independent of the order of clicking: OP picked
    // before Aktia still gives "Aktia+OP". With nothing selected the text is empty.
    for (int rivi = 0; rivi < lstPankki->count(); ++rivi)
        if (lstPankki->item(rivi)->isSelected()) valitut << lstPankki->item(rivi)->text();
    return valitut.join(u'+');
}

QString NoudonRajaukset::tila() const
{
    return lstStatus->currentText();
}

QString NoudonRajaukset::alkaen() const
{
    return txtAlkaen->text();
}

QString NoudonRajaukset::paattyen() const
{
    return txtPaattyen->text();
}

bool NoudonRajaukset::jaksoKelpaa() const
{
    for (QLineEdit* kentta : {txtAlkaen, txtPaattyen}) {
        // An empty end leaves the period open on that side and is accepted.
        if (kentta->text().isEmpty() || vb::IsDate(kentta->text())) continue;
        ui::MsgBox(QStringLiteral("Jakson alkamispäivä ") + kentta->text()
                   + QStringLiteral(" ei ole kelvollista päivämäärämuotoa."));
        return false;
    }
    // Both texts are known to be dates by now, so CDate can convert them. Equal dates pass, which
    // allows a period of one day.
    if (!alkaen().isEmpty() && !paattyen().isEmpty() && vb::CDate(alkaen()) > vb::CDate(paattyen())) {
        ui::MsgBox(QStringLiteral("Jakson alkamispäivä ei voi olla myöhempi kuin päättymispäivä."));
        return false;
    }
    return true;
}

bool NoudonRajaukset::kelpaavat() const
{
    // The path is checked first and the period only when it passes, so the user gets one message
    // at a time.
    if (!monipankki::kelpaaPoluksi(tulostiedosto())) {
        ui::MsgBox(monipankki::puolipisteviesti);
        txtTiedostonimi->setFocus();
        return false;
    }
    return jaksoKelpaa();
}
