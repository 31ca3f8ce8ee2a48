#include "register/frmhaku.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hakukutsujat.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/data_control.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "register/frmkohakutulos.h"
#include "register/korajaus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "frmHaku";

// Moves the recordset by the find button's direction; a miss asks to wrap round where the
// direction allows it.
void etsi(jet::Recordset& rs, int indeksi, const QString& ehto)
{
    if (indeksi == 0) rs.findFirst(ehto);
    if (indeksi == 1) rs.findNext(ehto);
    if (indeksi == 2) rs.findPrevious(ehto);
    if (!rs.noMatch()) return;
    if (indeksi != 0) {
        const QString kysymys = indeksi == 1 ? QStringLiteral("Ei löytynyt. Haetaanko alusta?")
                                             : QStringLiteral("Ei löytynyt. Haetaanko lopusta?");
        if (ui::MsgBox(kysymys, ui::vbYesNo) != ui::vbYes) return;
        if (indeksi == 1)
            rs.findFirst(ehto);
        else
            rs.findLast(ehto);
        if (!rs.noMatch()) return;
    }
    ui::MsgBox(QStringLiteral("Ei Löytynyt"));
}

}  // namespace

frmHaku::frmHaku() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmHaku"));
    setWindowTitle(QStringLiteral("Haku"));
    setModal(true);
    new QVBoxLayout(this);
    rakennaHaku();
    rakennaSql();
}

void frmHaku::rakennaHaku()
{
    auto* asettelu = static_cast<QVBoxLayout*>(layout());
    auto* lomake = new QFormLayout;
    lstKentta_ = ui::control<QComboBox>(this, QStringLiteral("lstKentta"));
    lstOperaattori_ = ui::control<QComboBox>(this, QStringLiteral("lstOperaattori"));
    txtEhto_ = ui::control<QLineEdit>(this, QStringLiteral("txtEhto"));
    lstKentta_->setMinimumContentsLength(30);
    lstKentta_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::addLabelledRow(lomake, QStringLiteral("Label1"), QStringLiteral("Kenttä"), lstKentta_);
    ui::addLabelledRow(lomake, QStringLiteral("Label2"), QStringLiteral("Operaattori"), lstOperaattori_);
    ui::addLabelledRow(lomake, QStringLiteral("Label3"), QStringLiteral("Ehto"), txtEhto_);
    asettelu->addLayout(lomake);

    const QStringList etsinnat{QStringLiteral("Etsi &alusta"), QStringLiteral("Etsi &seuraava"),
                               QStringLiteral("Etsi &edellinen")};
    QList<QPushButton*> napit;
    for (int i = 0; i < etsinnat.size(); ++i) {
        auto* nappi = ui::arrayControl<QPushButton>(this, QStringLiteral("cmdEtsi"), i, etsinnat[i]);
        nappi->setAutoDefault(false);
        ui::onClicked(nappi, this, [this, i] { cmdEtsi_Click(i); });
        napit << nappi;
    }
    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&Näytä tulosjoukko"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    cmdOK->setDefault(true);
    cmdPeruuta->setAutoDefault(false);
    ui::onClicked(cmdOK, this, &frmHaku::cmdOK_Click);
    ui::onClicked(cmdPeruuta, this, &frmHaku::cmdPeruuta_Click);
    asettelu->addLayout(ui::buttonRow({napit[0], napit[1], napit[2]}));
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
}

void frmHaku::rakennaSql()
{
    auto* asettelu = static_cast<QVBoxLayout*>(layout());
    auto* viiva = ui::control<QFrame>(this, QStringLiteral("Line1"));
    viiva->setFrameShape(QFrame::HLine);
    viiva->setFrameShadow(QFrame::Sunken);
    asettelu->addWidget(viiva);
    txtSQL_ = ui::control<QPlainTextEdit>(this, QStringLiteral("txtSQL"));
    lstSQL_ = ui::control<QListWidget>(this, QStringLiteral("lstSQL"));
    auto* Label4 =
        ui::control<QLabel>(this, QStringLiteral("Label4"),
                            QStringLiteral("SQL ehto (esim [Tavaran selostus] LIKE '2020*' ORDER BY [Myyjän nimi]"));
    Label4->setBuddy(txtSQL_);
    auto* Label5 = ui::control<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Valitse kaksoisnapsauttamalla"));
    Label5->setBuddy(lstSQL_);
    asettelu->addWidget(Label4);
    asettelu->addWidget(txtSQL_, 1);
    asettelu->addWidget(Label5);
    asettelu->addWidget(lstSQL_, 1);
    auto* cmdSQL =
        ui::control<QPushButton>(this, QStringLiteral("cmdSQL"), QStringLiteral("Näytä SQL-kyselyn &tulosjoukko "));
    cmdSQL->setAutoDefault(false);
    ui::onClicked(cmdSQL, this, &frmHaku::cmdSQL_Click);
    connect(lstSQL_, &QListWidget::itemDoubleClicked, this, &frmHaku::lstSQL_DblClick);
    asettelu->addLayout(ui::buttonRow({cmdSQL}));
}

void frmHaku::ladattaessa()
{
    trapped(0, ikkuna, "Form_Load", [&] {
        se_DebugOtsikko(this);
        alusta();
    });
}

void frmHaku::alusta()
{
    trapped(0, ikkuna, "alusta", [&] {
        tag_ = gHakuKohde;
        const ui::BusyCursor odota;
        lstKentta_->clear();
        lstSQL_->clear();
        if (gKortistoRs) {
            for (const jet::FieldDef& kentta : gKortistoRs->fields()) {
                lstKentta_->addItem(kentta.name);
                lstSQL_->addItem(kentta.name);
            }
        }
        lstKentta_->setCurrentIndex(-1);
        lstOperaattori_->clear();
        lstOperaattori_->addItems({QStringLiteral("="), QStringLiteral("LIKE"), QStringLiteral(">"),
                                   QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
                                   QStringLiteral("<>")});
        lstOperaattori_->setCurrentIndex(1);
        txtEhto_->setText(QStringLiteral("*"));
        se_LueLomakkeenOletukset(tilatiedosto(), this);
    });
}

void frmHaku::naytaModaalisesti()
{
    if (tag_ != gHakuKohde) alusta();
    exec();
}

QString frmHaku::tilatiedosto() const
{
    return gYrityksenHakemisto + QStringLiteral("hakurajaus-") + gHakuKohde + QStringLiteral(".oma");
}

// The criterion of the chosen field, operator and value for the use given.
QString frmHaku::ehto(Hakukaytto kaytto) const
{
    const int kentta = gKortistoRs ? gKortistoRs->fieldIndex(lstKentta_->currentText()) : -1;
    if (kentta < 0 || lstKentta_->currentIndex() < 0) throw vb::Error(3265, QStringLiteral("Valitse kenttä"));
    return hakuehto(gKortistoRs->field(kentta), lstOperaattori_->currentText(), txtEhto_->text(), kaytto);
}

void frmHaku::cmdEtsi_Click(int indeksi)
{
    trapped(0, ikkuna, "cmdEtsi_Click", [&] {
        const QString kriteeri = ehto(Hakukaytto::Etsinta);
        ui::DataControl::storeTypedChanges(*gKortistoRs);
        etsi(*gKortistoRs, indeksi, kriteeri);
        ui::DataControl::announce(*gKortistoRs);
        if (const auto paivita = hakukutsuja(gHakuKohde).paivita) paivita();
    });
}

void frmHaku::cmdOK_Click()
{
    trapped(0, ikkuna, "cmdOK_Click", [&] { naytaTulosjoukko(ehto(Hakukaytto::Tulosjoukko)); });
}

void frmHaku::cmdSQL_Click()
{
    naytaTulosjoukko(txtSQL_->toPlainText());
}

void frmHaku::naytaTulosjoukko(const QString& suodatin)
{
    trapped(0, ikkuna, "naytaTulosjoukko", [&] { se_TallennaLomakkeenOletukset(tilatiedosto(), this); });
    hide();
    Hae(suodatin);
}

void frmHaku::cmdPeruuta_Click()
{
    trapped(0, ikkuna, "cmdPeruuta_Click", [&] { se_TallennaLomakkeenOletukset(tilatiedosto(), this); });
    pura();
}

void frmHaku::reject()
{
    cmdPeruuta_Click();
}

void frmHaku::lstSQL_DblClick()
{
    if (!lstSQL_->currentItem()) return;
    txtSQL_->setPlainText(txtSQL_->toPlainText() + QStringLiteral(" [") + lstSQL_->currentItem()->text()
                          + QLatin1Char(']'));
}

void NaytaHakuIkkuna()
{
    frmHaku::pura();
    frmHaku::lataa()->naytaModaalisesti();
}
