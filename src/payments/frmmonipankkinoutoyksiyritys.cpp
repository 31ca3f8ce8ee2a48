#include "payments/frmmonipankkinoutoyksiyritys.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "payments/monipankkiyhteys.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* lomake = "frmMonipankkiNoutoYksiYritys";

QLineEdit* paivakentta(QWidget* vanhempi, const QString& nimi)
{
    auto* kentta = ui::control<QLineEdit>(vanhempi, nimi);
    kentta->setMaximumWidth(100);
    return kentta;
}

}  // namespace

frmMonipankkiNoutoYksiYritys::frmMonipankkiNoutoYksiYritys()
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      asetukset_(this, QStringLiteral("Master varmenteen Y-tunnus"))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Aineiston nouto Kelvio Monipankista / rajaukset"));
    setModal(true);
    auto* cmdOK =
        ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK - Nouda Kelvio Monipankilla"));
    auto* cmdOhita = ui::control<QPushButton>(this, QStringLiteral("cmdOhita"),
                                              QStringLiteral("Ohita - Tuodaan levyllä jo oleva aineisto"));
    auto* cmdKeskeyta = ui::control<QPushButton>(this, QStringLiteral("cmdKeskeyta"),
                                                 QStringLiteral("Keskeytä - Älä tuo mitään aineistoa"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmMonipankkiNoutoYksiYritys::cmdOK_Click);
    connect(cmdOhita, &QPushButton::clicked, this, &frmMonipankkiNoutoYksiYritys::cmdOhita_Click);
    connect(cmdKeskeyta, &QPushButton::clicked, this, &frmMonipankkiNoutoYksiYritys::cmdKeskeyta_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(rajaukset());
    asettelu->addLayout(asetukset_.varmenne());
    asettelu->addLayout(asetukset_.odotus());
    asettelu->addLayout(aikarajaus());
    auto* napit = new QVBoxLayout;
    for (QPushButton* nappi : {cmdOK, cmdOhita, cmdKeskeyta}) napit->addWidget(nappi);
    asettelu->addLayout(napit);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

QLayout* frmMonipankkiNoutoYksiYritys::rajaukset()
{
    txtTiedostonimi_ = ui::control<QLineEdit>(this, QStringLiteral("txtTiedostonimi"));
    txtTiedostonimi_->setMinimumWidth(520);
    lstPankki_ = ui::control<QListWidget>(this, QStringLiteral("lstPankki"));
    lstPankki_->setSelectionMode(QAbstractItemView::MultiSelection);
    lstPankki_->addItems(monipankki::pankit());
    lstPankki_->setMaximumHeight(lstPankki_->sizeHintForRow(0) * monipankki::pankit().size()
                                 + 2 * lstPankki_->frameWidth());
    lstStatus_ = ui::control<QComboBox>(this, QStringLiteral("lstStatus"));
    lstStatus_->addItems(monipankki::tilat());
    auto* lomakeosa = new QFormLayout;
    ui::addLabelledRow(lomakeosa, QStringLiteral("lblTiedostonimi"), QStringLiteral("Noudetaan tiedosto nimelle"),
                       txtTiedostonimi_);
    ui::addLabelledRow(lomakeosa, QStringLiteral("lblPankki"), QStringLiteral("Pankki"), lstPankki_);
    ui::addLabelledRow(lomakeosa, QStringLiteral("lblStatus"), QStringLiteral("Millaiset aineistot noudetaan?"),
                       lstStatus_);
    return lomakeosa;
}

QLayout* frmMonipankkiNoutoYksiYritys::aikarajaus()
{
    auto* rivi = new QHBoxLayout;
    txtAlkaen_ = paivakentta(this, QStringLiteral("txtAlkaen"));
    txtPaattyen_ = paivakentta(this, QStringLiteral("txtPaattyen"));
    rivi->addWidget(ui::control<QLabel>(this, QStringLiteral("lblAikarajaus"), QStringLiteral("Aikarajaus")));
    for (const auto& [nimi, otsikko, kentta] :
         {std::tuple{QStringLiteral("lblAlkaen"), QStringLiteral("alkaen"), txtAlkaen_},
          std::tuple{QStringLiteral("lblPaattyen"), QStringLiteral("päättyen"), txtPaattyen_}}) {
        auto* otsake = ui::control<QLabel>(this, nimi, otsikko);
        otsake->setBuddy(kentta);
        rivi->addWidget(otsake);
        rivi->addWidget(kentta);
    }
    rivi->addStretch();
    return rivi;
}

void frmMonipankkiNoutoYksiYritys::Form_Load()
{
    const QString vaihe = MonipankinAsetukset::lukuvaihe();
    trapped(
        0, lomake, "Form_Load",
        [&] {
            se_DebugOtsikko(this);
            lstPankki_->item(static_cast<int>(monipankki::pankit().indexOf(monipankki::oletuspankki)))
                ->setSelected(true);
            lstStatus_->setCurrentIndex(0);
            asetukset_.lue();
        },
        &vaihe);
}

void frmMonipankkiNoutoYksiYritys::valmistele(const QString& otsikko, const QString& tulostiedosto)
{
    ui::setCaption(this, otsikko);
    txtTiedostonimi_->setText(tulostiedosto);
}

QString frmMonipankkiNoutoYksiYritys::tulostiedosto() const
{
    return txtTiedostonimi_->text();
}

QString frmMonipankkiNoutoYksiYritys::pankit() const
{
    QStringList valitut;
    for (int rivi = 0; rivi < lstPankki_->count(); ++rivi)
        if (lstPankki_->item(rivi)->isSelected()) valitut << lstPankki_->item(rivi)->text();
    return valitut.join(u'+');
}

QString frmMonipankkiNoutoYksiYritys::tila() const
{
    return lstStatus_->currentText();
}

QString frmMonipankkiNoutoYksiYritys::alkaen() const
{
    return txtAlkaen_->text();
}

QString frmMonipankkiNoutoYksiYritys::paattyen() const
{
    return txtPaattyen_->text();
}

// Closing the dialog imports nothing, as "Keskeytä" does.
void frmMonipankkiNoutoYksiYritys::reject()
{
    cmdKeskeyta_Click();
}

void frmMonipankkiNoutoYksiYritys::cmdOhita_Click()
{
    gPeruttu = true;
    gEiTuotavaa = false;
    ui::restorePointer();
    pura();
}

void frmMonipankkiNoutoYksiYritys::cmdKeskeyta_Click()
{
    gPeruttu = true;
    gEiTuotavaa = true;
    ui::restorePointer();
    pura();
}

bool frmMonipankkiNoutoYksiYritys::jaksoKelpaa()
{
    for (QLineEdit* kentta : {txtAlkaen_, txtPaattyen_}) {
        if (kentta->text().isEmpty() || vb::IsDate(kentta->text())) continue;
        ui::MsgBox(QStringLiteral("Jakson alkamispäivä ") + kentta->text()
                   + QStringLiteral(" ei ole kelvollista päivämäärämuotoa."));
        return false;
    }
    if (!alkaen().isEmpty() && !paattyen().isEmpty() && vb::CDate(alkaen()) > vb::CDate(paattyen())) {
        ui::MsgBox(QStringLiteral("Jakson alkamispäivä ei voi olla myöhempi kuin päättymispäivä."));
        return false;
    }
    return true;
}

bool frmMonipankkiNoutoYksiYritys::kentatKelpaavat()
{
    if (gNoutoYritysluettelosta) asetukset_.pakotaVarmenne();
    if (!asetukset_.varmenneKelpaa()) return false;
    if (!monipankki::kelpaaPoluksi(tulostiedosto())) {
        ui::MsgBox(monipankki::puolipisteviesti);
        txtTiedostonimi_->setFocus();
        return false;
    }
    if (!jaksoKelpaa()) return false;
    if (pankit().isEmpty()) {
        ui::MsgBox(QStringLiteral("Valitse ainakin yksi pankki."));
        return false;
    }
    return true;
}

void frmMonipankkiNoutoYksiYritys::cmdOK_Click()
{
    trapped(0, lomake, "cmdOK_Click", [&] {
        if (!kentatKelpaavat()) return;
        asetukset_.tallenna();
        gPeruttu = false;
        gEiTuotavaa = false;
        hide();
    });
}
