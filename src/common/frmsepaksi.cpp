#include "common/frmsepaksi.h"

#include "common/iban.h"
#include "common/maakoodit.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const char* const moduuli = "frmSepaksi";
const QString crLf = QStringLiteral("\r\n");
constexpr int nakyvaLeike = 2000;

QString tulostiedosto()
{
    return loppuerottimella(gYrityksenHakemisto.isEmpty() ? gJuurenPolku : gYrityksenHakemisto)
        + QStringLiteral("sepaksi.txt");
}

// What a conversion gives; a domestic account has its readable form.
struct Muunnos {
    QString konetili;
    QString selvatili;
    QString iban;
    QString ibanRyhmiteltyna;
    QString bic;
    QString nimi;
};

std::optional<Muunnos> muunnos(const QString& tili)
{
    Muunnos m;
    if (fe_onkoIBANFI(tili)) {
        m.konetili = tili.mid(4);
    } else if (fe_TarkistaTili(tili)) {
        m.konetili = fe_konetili(tili);
    } else if (fe_TarkistaIBAN(tili)) {
        m.iban = tili;
        m.ibanRyhmiteltyna = fe_ryhmittele(tili, 4);
        m.nimi = fe_ISOMaa(tili);
        return m;
    } else {
        return std::nullopt;
    }
    m.selvatili = fe_selvatili(m.konetili);
    m.iban = fe_IBAN(m.konetili, 0);
    m.ibanRyhmiteltyna = fe_IBAN(m.konetili, 1);
    m.bic = fe_BIC(m.konetili, 0);
    m.nimi = fe_BIC(m.konetili, 1);
    return m;
}

QString tuloslohko(const QString& syotetty, const Muunnos& m)
{
    QStringList rivit{QStringLiteral("Muunnettava tili: ") + syotetty + QStringLiteral("    (")
                          + vb::Format(vb::Now(), QStringLiteral("d.m.yyyy, hh:nn:ss")) + u')',
                      QString()};
    if (!m.selvatili.isEmpty()) {
        rivit << QStringLiteral("IBAN: ") + m.ibanRyhmiteltyna << QStringLiteral("BIC:  ") + m.bic << QString()
              << QStringLiteral("IBAN: ") + m.iban << QStringLiteral("BIC:  ") + m.bic << QString()
              << QStringLiteral("Tilinumero selväkielisenä: ") + m.selvatili
              << QStringLiteral("Tilinumero konekielisenä:  ") + m.konetili << QString()
              << QStringLiteral("Pankkiryhmä: ") + m.nimi;
    } else {
        rivit << QStringLiteral("Ulkomainen tili: ") + m.nimi << m.ibanRyhmiteltyna << m.iban << QString();
    }
    rivit << QString(58, u'-');
    return rivit.join(crLf);
}

// Typed or copied, an account is read without blanks and in capitals.
QString puhdistettu(const QString& teksti)
{
    return fe_IlmanValilyonteja(vb::UCase(vb::Trim(teksti)));
}

void varita(QLabel* label, const QColor& vari)
{
    QPalette paletti = label->palette();
    paletti.setColor(QPalette::Window, vari);
    label->setPalette(paletti);
}

}  // namespace

frmSepaksi* frmSepaksi::avaa()
{
    frmSepaksi* ikkuna = lataa();
    ikkuna->show();
    ikkuna->raise();
    ikkuna->activateWindow();
    return ikkuna;
}

frmSepaksi::frmSepaksi() : QDialog(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmSepaksi"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::setCaption(this,
                   QStringLiteral("Durazozov IBAN-laskuri - Pankkitilinumero suomalaisesta IBAN tiliksi ja BIC "
                                  "koodiksi - Versio (8.5.2008)"));

    auto* asettelu = new QGridLayout(this);
    asettelu->addWidget(
        ui::control<QLabel>(this, QStringLiteral("Label1"),
                            QStringLiteral("Anna tilinumero suomalaisessa tai IBAN muodossa, esim 400100-125, "
                                           "FI5940010010000025 tai FI59 4001 0010 0000 25 ")),
        0, 0, 1, 3);
    Label2_ = ui::control<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Tilinumero:"));
    ui::onClick(Label2_, [this] { Muunna(); });
    txtTili_ = ui::control<QLineEdit>(this, QStringLiteral("txtTili"));
    txtTili_->setText(QStringLiteral("400100-125"));
    asettelu->addWidget(Label2_, 1, 0);
    asettelu->addWidget(txtTili_, 1, 1);
    asettelu->addWidget(ui::control<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Muunnettu:")), 2, 0,
                        Qt::AlignTop);
    txtTulos_ = ui::control<QPlainTextEdit>(this, QStringLiteral("txtTulos"));
    QFont kiintea(QStringLiteral("Courier New"), 8);
    kiintea.setPointSizeF(8.25);
    kiintea.setStyleHint(QFont::Monospace);
    txtTulos_->setFont(kiintea);
    txtTulos_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTulos_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTulos_->setMinimumSize(520, 320);
    asettelu->addWidget(txtTulos_, 2, 1);
    rakennaNapit(asettelu);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &frmSepaksi::Timer1_Timer);
    Form_Load();
}

void frmSepaksi::rakennaNapit(QGridLayout* asettelu)
{
    auto nappi = [this](const QString& nimi, const QString& otsikko, auto kasittelija) {
        auto* painike = ui::control<QPushButton>(this, nimi, otsikko);
        painike->setAutoDefault(false);
        ui::onClicked(painike, this, kasittelija);
        return painike;
    };
    auto* cmdMuunna = nappi(QStringLiteral("cmdMuunna"), QStringLiteral("&Muunna"), [this] { Muunna(); });
    cmdMuunna->setDefault(true);
    auto* cmdLeikepoydalta = nappi(QStringLiteral("cmdLeikepoydalta"), QStringLiteral("&Leikepöydältä tilinumero"),
                                   [this] { cmdLeikepoydalta_Click(); });
    // Tab goes down the column as it stands.
    ui::tabOrder({cmdLeikepoydalta, cmdMuunna});
    auto* sarake = new QVBoxLayout;
    sarake->addWidget(cmdLeikepoydalta);
    sarake->addWidget(cmdMuunna);
    sarake->addSpacing(12);
    sarake->addWidget(nappi(QStringLiteral("cmdLeikepoydalle"), QStringLiteral("&Tulokset leikepöydälle"),
                            [this] { cmdLeikepoydalle_Click(); }));
    nappi(QStringLiteral("cmdTuloksetMuistioon"), QStringLiteral("Tulokset &muistioon"), [this] {
        tallennasepaarvot(2);
    })->hide();
    sarake->addWidget(nappi(QStringLiteral("cmdTallennaTulokset"), QStringLiteral("Tallenna tulokset &levylle"),
                            [this] { tallennasepaarvot(0); }));
    sarake->addWidget(nappi(QStringLiteral("cmdTyhjennaTuloslista"), QStringLiteral("T&yhjennä tuloslista"),
                            [this] { txtTulos_->clear(); }));
    chkSailyta_ = ui::control<QCheckBox>(this, QStringLiteral("chkSailyta"),
                                         QStringLiteral("Lisää uusi tulos listan alkuun säilyttäen edelliset"));
    chkTallennaLevylle_ = ui::control<QCheckBox>(this, QStringLiteral("chkTallennaLevylle"),
                                                 QStringLiteral("Säilytä tulokset seuraavaan kertaan"));
    chkLeikeP_ = ui::control<QCheckBox>(this, QStringLiteral("chkLeikeP"),
                                        QStringLiteral("Muunna leikepöydälle kopioitu tili välittömästi"));
    for (QCheckBox* valinta : {chkSailyta_, chkTallennaLevylle_, chkLeikeP_}) {
        valinta->setChecked(true);
        sarake->addWidget(valinta);
    }
    connect(chkLeikeP_, &QCheckBox::toggled, this, [this] { chkLeikeP_Click(); });
    lblLeikep_ = ui::control<QLabel>(this, QStringLiteral("lblLeikep"));
    lblLeikep_->setAutoFillBackground(true);
    lblLeikep_->setWordWrap(true);
    lblLeikep_->setMaximumWidth(260);
    lblLeikep_->setMaximumHeight(120);
    lblLeikep_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    sarake->addWidget(lblLeikep_);
    sarake->addStretch();
    sarake->addWidget(nappi(QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu"), [this] { close(); }));
    asettelu->addLayout(sarake, 1, 2, 2, 1);
}

void frmSepaksi::Form_Load()
{
    se_DebugOtsikko(this);
    tallennasepaarvot(1);
    chkLeikeP_Click();
}

void frmSepaksi::tallennasepaarvot(int tapa)
{
    trapped(210701, moduuli, "tallennasepaarvot", [&] {
        const QString tiedosto = tulostiedosto();
        if (tapa == 1) {
            se_LueLomakkeenOletukset(tiedosto, this);
            return;
        }
        se_TallennaLomakkeenOletukset(tiedosto, this);
        if (tapa == 2) se_NaytaTiedosto(tiedosto);
    });
}

void frmSepaksi::reject()
{
    close();
}

// The file keeps the settings on every closing; the list only when the user wants it kept.
void frmSepaksi::closeEvent(QCloseEvent* event)
{
    Timer1_->stop();
    if (!chkTallennaLevylle_->isChecked()) txtTulos_->clear();
    tallennasepaarvot(0);
    event->accept();
}

void frmSepaksi::Muunna()
{
    trapped(210702, moduuli, "Muunna", [&] { lisaaTulos(); });
}

void frmSepaksi::lisaaTulos()
{
    const QString syotetty = txtTili_->text();
    const std::optional<Muunnos> m = muunnos(puhdistettu(syotetty));
    if (!m) {
        ui::MsgBox(QStringLiteral("Tietoa ") + syotetty
                       + QStringLiteral(" ei tunnistettu suomalaiseksi tai IBAN tilinumeroksi"),
                   ui::vbCritical, QStringLiteral("TUNTEMATON TILI"));
        return;
    }
    const QString lohko = tuloslohko(syotetty, *m);
    ui::Control tulokset(txtTulos_);
    tulokset.setText(chkSailyta_->isChecked() ? lohko + crLf + tulokset.text() : lohko);
    txtTili_->setFocus();
}

void frmSepaksi::cmdLeikepoydalta_Click()
{
    txtTili_->setText(ui::clipboard().text());
    Muunna();
}

void frmSepaksi::cmdLeikepoydalle_Click()
{
    ui::Clipboard& leikepoyta = ui::clipboard();
    leikepoyta.clear();
    leikepoyta.setText(ui::Control(txtTulos_).text());
}

void frmSepaksi::chkLeikeP_Click()
{
    const bool vahditaan = chkLeikeP_->isChecked();
    lblLeikep_->setVisible(vahditaan);
    if (vahditaan)
        Timer1_->start();
    else
        Timer1_->stop();
}

void frmSepaksi::Timer1_Timer()
{
    // The watch runs while the user works elsewhere, so it never interrupts with an error.
    try {
        katsoLeikepoyta();
    } catch (...) {}
}

void frmSepaksi::katsoLeikepoyta()
{
    if (!chkLeikeP_->isChecked()) return;
    const QString leike = ui::clipboard().text();
    if (leike == viimeisinLeike_) return;
    lblLeikep_->setText(leike.left(nakyvaLeike));
    viimeisinLeike_ = leike;
    const QString tili = puhdistettu(QString(leike).remove(u'\t'));
    if (fe_TarkistaTili(tili) || fe_TarkistaIBAN(tili)) {
        txtTili_->setText(tili);
        lisaaTulos();
        varita(lblLeikep_, QColor(192, 255, 192));
    } else {
        varita(lblLeikep_, leike.isEmpty() ? palette().color(QPalette::Button) : QColor(Qt::red));
    }
}
