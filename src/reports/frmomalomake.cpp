#include "reports/frmomalomake.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "frmOmalomake";

QString muuttuja(const QString& kentta)
{
    return u'@' + QString(kentta).replace(u' ', u'*');
}

}  // namespace

frmOmalomake::frmOmalomake()
{
    setObjectName(QString::fromUtf8(ikkuna));
    ui::setCaption(this, QStringLiteral("Omalomaketulostin"));
    se_DebugOtsikko(this);
    txtOtsikko_ = ui::control<QLineEdit>(this, QStringLiteral("txtOtsikko"));
    txtVasMarg_ = ui::control<QLineEdit>(this, QStringLiteral("txtVasMarg"));
    txtVasMarg_->setText(QStringLiteral("0"));
    txtFonttikoko_ = ui::control<QLineEdit>(this, QStringLiteral("txtFonttikoko"));
    txtFonttikoko_->setText(QStringLiteral("10"));
    chkLukitse_ = ui::control<QCheckBox>(this, QStringLiteral("chkLukitse"), QStringLiteral("Lukitse asetukset"));
    optSuhteutettu_ = ui::control<QRadioButton>(this, QStringLiteral("optSuhteutettu"),
                                                QStringLiteral("Suhteutettu (muuttuja tulostuu väliin)"));
    optTasavalinen_ = ui::control<QRadioButton>(this, QStringLiteral("optTasavalinen"),
                                                QStringLiteral("Tasavälinen (muuttuja tulostuu päälle)"));
    auto* fonttiryhma = ui::framedColumn(this, QStringLiteral("fraFontti"), QStringLiteral("Fontti"),
                                         {optSuhteutettu_, optTasavalinen_});
    const std::pair<const char*, const char*> arkit[] = {
        {"optYksiPerArkki", "Yksi kortti / arkki (oma arkki jokaiselle)"},
        {"optYksiPerArkkiTauko", "Omana tulostustyönä yksi kortti / arkki (oma arkki jokaiselle), tauko välissä"},
        {"optMontaArkille", "Niin monta arkille, kuin kokonaisena mahtuu"},
        {"OptTayteen", "Arkki täyteen, yhden kortin tiedot voivat jakaantua kahdelle arkille"}};
    for (const auto& [nimi, otsikko] : arkit)
        arkit_ << ui::control<QRadioButton>(this, QString::fromUtf8(nimi), QString::fromUtf8(otsikko));
    auto* arkkiryhma = ui::framedColumn(this, QStringLiteral("fraArkki"), QStringLiteral("Arkille tulostuu"),
                                        {arkit_[0], arkit_[1], arkit_[2], arkit_[3]});
    auto* optAlaPyorista = ui::control<QRadioButton>(this, QStringLiteral("optAlaPyorista"), QStringLiteral("Älä pyöristä"));
    opt2Desim_ = ui::control<QRadioButton>(this, QStringLiteral("opt2Desim"),
                                           QStringLiteral("Oletuksena 2 desimaalin tarkkuuteen"));
    auto* lblMuotoOhje = ui::control<QLabel>(
        this, QStringLiteral("lblMuotoOhje"),
        QStringLiteral("Voit antaa muotoiluohjeen (format expression) myös aaltosuluissa muuttujan perässä, esim. "
                       "@ostanut*mk{0.00} huom: korvaa välilyönti  * esim @ostanut*mk{###*##0.00}"));
    lblMuotoOhje->setWordWrap(true);
    auto* pyoristysryhma =
        ui::framedColumn(this, QStringLiteral("fraPyoristys"), QStringLiteral("Numeeristen kenttien pyöristys"),
                         {optAlaPyorista, opt2Desim_, lblMuotoOhje});
    optOletustulostin_ =
        ui::control<QRadioButton>(this, QStringLiteral("optOletustulostin"), QStringLiteral("Oletustulostin"));
    auto* optTulostin = ui::control<QRadioButton>(this, QStringLiteral("optTulostin"));
    cboTulostin_ = ui::control<QComboBox>(this, QStringLiteral("cboTulostin"));
    auto* tulostinryhma = ui::framedColumn(this, QStringLiteral("fraTulostin"), QStringLiteral("Tulostin "),
                                           {optOletustulostin_, optTulostin, cboTulostin_});
    txtLomsov_ = ui::control<QPlainTextEdit>(this, QStringLiteral("txtLomsov"));
    txtLomsov_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lstKentat_ = ui::control<QListWidget>(this, QStringLiteral("lstKentat"));
    optSuhteutettu_->setChecked(true);
    arkit_[0]->setChecked(true);
    optAlaPyorista->setChecked(true);
    optOletustulostin_->setChecked(true);

    QList<QPushButton*> tulosta;
    const char* const tavat[] = {"&Tulosta", "Tulosta &yhdelle", "Tulosta lomake&sovitus", "T&estaa (2 sivua)"};
    for (int i = 0; i < 4; ++i) {
        tulosta << ui::arrayControl<QPushButton>(this, QStringLiteral("cmdTulosta"), i, QString::fromUtf8(tavat[i]));
        ui::onClicked(tulosta[i], this, [this, i] { cmdTulosta_Click(i); });
    }
    cmdLisaaYksi_ = ui::control<QPushButton>(this, QStringLiteral("cmdLisaaYksi"), QStringLiteral("< &Lisää"));
    cmdLisaaKaikki_ = ui::control<QPushButton>(this, QStringLiteral("cmdLisaaKaikki"), QStringLiteral("<< &Kaikki"));
    auto* cmdTallenna = ui::control<QPushButton>(this, QStringLiteral("cmdTallenna"), QStringLiteral("T&allenna"));
    auto* cmdPoistu = ui::control<QPushButton>(this, QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu"));
    ui::onClicked(cmdLisaaYksi_, this, &frmOmalomake::cmdLisaaYksi_Click);
    connect(lstKentat_, &QListWidget::itemDoubleClicked, this, &frmOmalomake::cmdLisaaYksi_Click);
    ui::onClicked(cmdLisaaKaikki_, this, &frmOmalomake::cmdLisaaKaikki_Click);
    ui::onClicked(cmdTallenna, this, &frmOmalomake::Tallenna);
    ui::onClicked(cmdPoistu, this, [this] {
        Tallenna();
        accept();
    });
    connect(chkLukitse_, &QCheckBox::toggled, this, &frmOmalomake::chkLukitse_Click);
    connect(optTasavalinen_, &QRadioButton::toggled, this, &frmOmalomake::asetaPohjanFontti);

    auto* lomake = new QFormLayout;
    ui::addLabelledRow(lomake, QStringLiteral("lblOtsikko"), QStringLiteral("Otsikko valikoissa"), txtOtsikko_);
    ui::addLabelledRow(lomake, QStringLiteral("lblVasMarg"), QStringLiteral("Vasen marginaali cm"), txtVasMarg_);
    ui::addLabelledRow(lomake, QStringLiteral("lblFonttikoko"), QStringLiteral("fonttikoko"), txtFonttikoko_);
    lomake->addRow(chkLukitse_);
    auto* kentat = new QVBoxLayout;
    kentat->addWidget(cmdLisaaYksi_);
    kentat->addWidget(cmdLisaaKaikki_);
    kentat->addWidget(lstKentat_, 1);
    auto* ylaosa = new QHBoxLayout;
    ylaosa->addWidget(txtLomsov_, 3);
    ylaosa->addLayout(kentat, 1);
    auto* valinnat = new QGridLayout;
    valinnat->addLayout(lomake, 0, 0);
    valinnat->addWidget(fonttiryhma, 1, 0);
    valinnat->addWidget(arkkiryhma, 0, 1, 2, 1);
    valinnat->addWidget(pyoristysryhma, 0, 2, 2, 1);
    valinnat->addWidget(tulostinryhma, 0, 3, 2, 1);
    auto* napit = new QHBoxLayout;
    for (QPushButton* nappi : tulosta) napit->addWidget(nappi);
    napit->addStretch();
    napit->addWidget(cmdTallenna);
    napit->addWidget(cmdPoistu);
    auto* koko = new QVBoxLayout(this);
    koko->addLayout(ylaosa, 1);
    koko->addLayout(valinnat);
    koko->addLayout(napit);
    asetaPohjanFontti();
    resize(ui::twipsToPixels(13000), ui::twipsToPixels(10725));
}

frmOmalomake::~frmOmalomake() = default;

QString frmOmalomake::asetustiedosto() const
{
    return gYrityksenHakemisto + QStringLiteral("omalomake-") + lblTiedosto_ + QStringLiteral(".oma");
}

void frmOmalomake::valmistele(const QString& avain, std::shared_ptr<jet::Recordset> kopio)
{
    valmistellaan_ = true;
    lblTiedosto_ = avain;
    dat_ = std::move(kopio);
    trapped(0, ikkuna, "lblExecute_Change", [this] {
        for (const jet::FieldDef& kentta : dat_->fields()) lstKentat_->addItem(kentta.name);
        cboTulostin_->addItems(print::system().printerNames());
        cboTulostin_->setCurrentIndex(cboTulostin_->findText(print::current().deviceName()));
        muistettu_ = dat_->absolutePosition();
        se_LueLomakkeenOletukset(asetustiedosto(), this);
    });
    valmistellaan_ = false;
    if (chkLukitse_->isChecked()) lukitse(true);
}

omalomake::Asetukset frmOmalomake::asetukset() const
{
    omalomake::Asetukset asetukset;
    asetukset.vasenMarginaali = fe_yleisval(txtVasMarg_->text());
    asetukset.fonttikoko = fe_yleisval(txtFonttikoko_->text());
    asetukset.tasavalinen = optTasavalinen_->isChecked();
    for (qsizetype i = 0; i < arkit_.size(); ++i)
        if (arkit_[i]->isChecked()) asetukset.arkki = omalomake::Arkki(i);
    asetukset.kaksiDesimaalia = opt2Desim_->isChecked();
    if (!optOletustulostin_->isChecked()) asetukset.tulostin = cboTulostin_->currentText();
    asetukset.pohja = txtLomsov_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return asetukset;
}

void frmOmalomake::cmdTulosta_Click(int tapa)
{
    if (dat_) omalomake::tulostaKortit(*dat_, muistettu_, asetukset(), omalomake::Tapa(tapa));
}

void frmOmalomake::Tallenna()
{
    se_TallennaLomakkeenOletukset(asetustiedosto(), this);
}

// ---- the template ----

void frmOmalomake::cmdLisaaYksi_Click()
{
    const QListWidgetItem* valittu = lstKentat_->currentItem();
    if (!valittu) return;
    const QString lisattava = muuttuja(valittu->text());
    QTextCursor kursori = txtLomsov_->textCursor();
    const QString valinta = kursori.selectedText();
    if (valinta.size() > 1 && valinta.startsWith(u'@')) {
        kursori.setPosition(kursori.selectionEnd());
        kursori.insertText(QStringLiteral("\n"));
    }
    const int alku = kursori.selectionStart();
    kursori.insertText(lisattava + u' ');
    kursori.setPosition(alku);
    kursori.setPosition(alku + int(lisattava.size()), QTextCursor::KeepAnchor);
    txtLomsov_->setTextCursor(kursori);
    txtLomsov_->setFocus();
}

void frmOmalomake::cmdLisaaKaikki_Click()
{
    if (ui::MsgBox(QStringLiteral("Lisätäänkö kaikki kentät"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("LISÄTÄÄN KAIKKI KENTÄT"))
        != ui::vbYes)
        return;
    QString lisattava;
    for (int i = 0; i < lstKentat_->count(); ++i) lisattava += u'\n' + muuttuja(lstKentat_->item(i)->text());
    QTextCursor kursori = txtLomsov_->textCursor();
    const int paikka = kursori.position();
    kursori.insertText(lisattava);
    kursori.setPosition(paikka);
    txtLomsov_->setTextCursor(kursori);
}

void frmOmalomake::asetaPohjanFontti()
{
    txtLomsov_->setFont(optTasavalinen_->isChecked() ? QFont(print::installedFontFamily(QStringLiteral("Courier New")))
                                                    : QGuiApplication::font());
}

// ---- the lock ----

void frmOmalomake::chkLukitse_Click()
{
    if (valmistellaan_) return;
    if (chkLukitse_->isChecked()) {
        lukitse(true);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Poistatko lukituksen määrityksistä"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("SIIRRYTÄÄNKÖ MÄÄRITYSTILAAN?"))
        == ui::vbYes) {
        lukitse(false);
        return;
    }
    const QSignalBlocker hiljaa(chkLukitse_);
    chkLukitse_->setChecked(true);
}

void frmOmalomake::lukitse(bool lukittu)
{
    for (QWidget* kontrolli : findChildren<QWidget*>()) {
        if (kontrolli->objectName().isEmpty() || kontrolli->objectName().startsWith(QLatin1String("qt_"))) continue;
        const bool nappi = qobject_cast<QPushButton*>(kontrolli) && kontrolli != cmdLisaaYksi_
            && kontrolli != cmdLisaaKaikki_;
        if (!nappi && kontrolli != chkLukitse_) kontrolli->setEnabled(!lukittu);
    }
}
