#include "einvoice/frmfinvoicenpaivamaara.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox* kehys(QWidget* vanhempi, const QString& nimi, const QString& otsikko)
{
    return ui::control<QGroupBox>(vanhempi, nimi, otsikko);
}

// A frame of two option buttons, the first selected.
QPair<QRadioButton*, QRadioButton*> kaksiValintaa(QGroupBox* kehys, const char* nimi1, const char* otsikko1,
                                                  const char* nimi2, const char* otsikko2)
{
    auto* ensimmainen = ui::control<QRadioButton>(kehys, QString::fromUtf8(nimi1), QString::fromUtf8(otsikko1));
    auto* toinen = ui::control<QRadioButton>(kehys, QString::fromUtf8(nimi2), QString::fromUtf8(otsikko2));
    ensimmainen->setChecked(true);
    auto* asettelu = new QVBoxLayout(kehys);
    asettelu->addWidget(ensimmainen);
    asettelu->addWidget(toinen);
    return {ensimmainen, toinen};
}

}  // namespace

frmFinvoicenPaivamaara::frmFinvoicenPaivamaara(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFinvoicenPaivamaara"));
    ui::setCaption(this, QStringLiteral("Finvoicen sisäänluku: päivämäärä ja tiliöinti"));

    QGroupBox* paiva =
        kehys(this, QStringLiteral("fraPaivamaara"), QStringLiteral("Mikä otetaan ostolaskun päivämääräksi?"));
    const auto valinta = [&](const char* nimi, const char* otsikko) {
        return ui::control<QRadioButton>(paiva, QString::fromUtf8(nimi), QString::fromUtf8(otsikko));
    };
    const auto laatikko = [&](const char* nimi) { return ui::control<QLineEdit>(paiva, QString::fromUtf8(nimi)); };
    const auto seloste = [&](const char* nimi, const char* teksti) {
        return ui::control<QLabel>(paiva, QString::fromUtf8(nimi), QString::fromUtf8(teksti));
    };
    optSellaisenaan_ = valinta("optSellaisenaan", "Finvoicessa oleva laskunpäivä sellaisenaan");
    optKuukaudenEnsimmainen_ = valinta("optKuukaudenEnsimmainen", "Kuukauden ensimmäinen päivä");
    optKuukaudenPaiva_ = valinta("optKuukaudenPaiva", "Finvoicessa oleva laskunpäivä siirrettynä kuukaudelle");
    txtVuosi_ = laatikko("txtVuosi");
    txtKuukausi_ = laatikko("txtKuukausi");
    optTarkkaPaiva_ = valinta("optTarkkaPaiva", "kaikille laskuille päivämäärä");
    txtTarkkaPaiva_ = laatikko("txtTarkkaPaiva");
    optPaivanumero_ = valinta("optPaivanumero", "Finvoicessa olevan kuukauden päivä numero");
    txtPaivanumero_ = laatikko("txtPaivanumero");
    optViimeinenPaiva_ = valinta("optViimeinenPaiva", "Finvoicessa olevan kuukauden viimeinen päivä");
    optSellaisenaan_->setChecked(true);
    for (QLineEdit* t : {txtVuosi_, txtKuukausi_, txtPaivanumero_}) t->setMaximumWidth(60);
    txtTarkkaPaiva_->setMaximumWidth(100);

    auto* paivat = new QGridLayout(paiva);
    paivat->addWidget(optSellaisenaan_, 0, 0, 1, 5);
    paivat->addWidget(optKuukaudenEnsimmainen_, 1, 0, 1, 5);
    paivat->addWidget(optKuukaudenPaiva_, 2, 0, 1, 5);
    paivat->addWidget(seloste("lblVuosi", "Vuosi"), 3, 1);
    paivat->addWidget(txtVuosi_, 3, 2);
    paivat->addWidget(seloste("lblKuukausi", "Kuukausinumero"), 3, 3);
    paivat->addWidget(txtKuukausi_, 3, 4);
    paivat->addWidget(optTarkkaPaiva_, 4, 0, 1, 2);
    paivat->addWidget(txtTarkkaPaiva_, 4, 2);
    paivat->addWidget(seloste("lblTarkkaPaiva", "esim. 5.9.2013"), 4, 3, 1, 2);
    paivat->addWidget(optPaivanumero_, 5, 0, 1, 2);
    paivat->addWidget(txtPaivanumero_, 5, 2);
    paivat->addWidget(seloste("lblPaivanumero", "jokin luvuista 1 - 31 "), 5, 3, 1, 2);
    paivat->addWidget(optViimeinenPaiva_, 6, 0, 1, 5);
    paivat->setColumnMinimumWidth(0, 20);
    paivat->setColumnStretch(5, 1);

    chkOrKpShortProp_ =
        ui::control<QCheckBox>(this, QStringLiteral("chkOrKpShortProp"),
                               QStringLiteral("OR kust.p. kenttään arvo kentästä <RowShortProposedAccountIdentifier>"));
    chkKpKpRowAccDimText_ =
        ui::control<QCheckBox>(this, QStringLiteral("chkKpKpRowAccDimText"),
                               QStringLiteral("KP  kust.p. kenttään arvo kentästä <RowAccountDimensionText >"));
    chkTiliointiJokaRivi_ = ui::control<QCheckBox>(
        this, QStringLiteral("chkTiliointiJokaRivi"),
        QStringLiteral(
            "tiliöidään jokainen tuoterivi erikseen, vaikkei Finvoice-aineistossa ole tiliöintiehdotusta valmiina"));
    chkOrKpShortProp_->setChecked(true);
    chkKpKpRowAccDimText_->setChecked(true);

    QGroupBox* selitteet = kehys(this, QStringLiteral("fraSelitteet"), QStringLiteral("Mitä selitteiksi?"));
    optSelite2onNimike_ =
        kaksiValintaa(selitteet, "optSelite1onNimike", "Selite1:een nimike ja Selite2:een myyjän nimi",
                      "optSelite2onNimike", "Selite2:een nimike ja Selite1:een myyjän nimi")
            .second;

    QGroupBox* myyja = kehys(this, QStringLiteral("fraMyyja"), QStringLiteral("Jos myyjää ei löydy myyjäkortistosta"));
    optLisaaMyyjaAutomaattisesti_ =
        kaksiValintaa(
            myyja, "optKysyLisataankoMyyja",
            "Kysytään mitä tehdään: lisätäänkö myyjäkortistoon tai valitaanko, kelle myyjälle lasku kohdistetaan",
            "optLisaaMyyjaAutomaattisesti", "Lisätään myyjä automaattisesti myyjäkortistoon")
            .second;

    auto* cmdJatka = ui::control<QPushButton>(this, QStringLiteral("cmdJatka"), QStringLiteral("Jatka"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("Peruuta"));
    cmdJatka->setDefault(true);
    ui::onClicked(cmdJatka, this, &frmFinvoicenPaivamaara::cmdJatka_Click);
    ui::onClicked(cmdPeruuta, this, &frmFinvoicenPaivamaara::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(paiva);
    asettelu->addWidget(chkOrKpShortProp_);
    asettelu->addWidget(chkKpKpRowAccDimText_);
    asettelu->addWidget(chkTiliointiJokaRivi_);
    asettelu->addWidget(selitteet);
    asettelu->addWidget(myyja);
    asettelu->addLayout(ui::buttonRow({cmdJatka, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);

    se_DebugOtsikko(this);
    se_LueLomakkeenOletukset(finvpasOma(), this);
}

bool frmFinvoicenPaivamaara::kysy()
{
    return exec() == QDialog::Accepted;
}

void frmFinvoicenPaivamaara::cmdJatka_Click()
{
    if (optTarkkaPaiva_->isChecked()
        && (txtTarkkaPaiva_->text().trimmed().isEmpty() || !vb::IsDate(txtTarkkaPaiva_->text()))) {
        ui::MsgBox(QStringLiteral("Anna päivämäärä muodossa ") + vb::Format(vb::Date(), QStringLiteral("Short Date")));
        txtTarkkaPaiva_->setFocus();
        return;
    }
    const double paiva = vb::Int(vb::Val(txtPaivanumero_->text()));
    if (optPaivanumero_->isChecked() && (paiva < 1 || paiva > 31)) {
        ui::MsgBox(QStringLiteral("Anna päivänumero 1..31"));
        txtPaivanumero_->setFocus();
        return;
    }
    gPeruttu = false;
    accept();
}

// "Peruuta", Esc and the window frame alike.
void frmFinvoicenPaivamaara::reject()
{
    gPeruttu = true;
    tallenna();
    QDialog::reject();
}

void frmFinvoicenPaivamaara::tallenna()
{
    if (purettu_) return;
    purettu_ = true;
    se_TallennaLomakkeenOletukset(finvpasOma(), this);
}

FinvoiceAsetukset frmFinvoicenPaivamaara::asetukset() const
{
    using P = FinvoiceAsetukset::Paivays;
    FinvoiceAsetukset a;
    const QList<QPair<QRadioButton*, P>> paivaykset{
        {optSellaisenaan_, P::Sellaisenaan},     {optKuukaudenEnsimmainen_, P::KuukaudenEnsimmainen},
        {optKuukaudenPaiva_, P::KuukaudenPaiva}, {optTarkkaPaiva_, P::TarkkaPaiva},
        {optPaivanumero_, P::Paivanumero},       {optViimeinenPaiva_, P::ViimeinenPaiva}};
    for (const auto& [valinta, paivays] : paivaykset)
        if (valinta->isChecked()) a.paivays = paivays;
    a.vuosi = txtVuosi_->text();
    a.kuukausi = txtKuukausi_->text();
    a.tarkkaPaiva = txtTarkkaPaiva_->text();
    a.paivanumero = txtPaivanumero_->text();
    a.orKpShortProp = chkOrKpShortProp_->isChecked();
    a.kpKpRowAccDimText = chkKpKpRowAccDimText_->isChecked();
    a.tiliointiJokaRivi = chkTiliointiJokaRivi_->isChecked();
    a.selite2onNimike = optSelite2onNimike_->isChecked();
    a.lisaaMyyjaAutomaattisesti = optLisaaMyyjaAutomaattisesti_->isChecked();
    lueTiedostojenAsetukset(a);
    return a;
}

void frmFinvoicenPaivamaara::pura(const FinvoiceAsetukset& kaytetyt)
{
    if (kaytetyt.lisaaMyyjaAutomaattisesti) optLisaaMyyjaAutomaattisesti_->setChecked(true);
    tallenna();
}
