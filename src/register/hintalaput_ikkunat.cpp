#include "register/hintalaput_ikkunat.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "register/hintalaput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "hintalaput";
constexpr int riveja = 5;
const QString koodi39 = QStringLiteral("Code3/9");
const QString ean13 = QStringLiteral("EAN13");

QStringList muodot()
{
    const QString summa = QStringLiteral("0.00");
    return {QStringLiteral("{Vasen   }"),   QStringLiteral("{   Oikea}"),     summa,
            summa + fe_ValiJaRahayksikko(), summa + QStringLiteral(" euroa"), summa + QStringLiteral(" €")};
}

// Fills the list anew; the box keeps the text it had and has no item chosen.
void taytaLista(QComboBox* lista, const QStringList& kohdat)
{
    const QString teksti = lista->currentText();
    lista->clear();
    lista->addItems(kohdat);
    lista->setCurrentIndex(-1);
    if (lista->isEditable()) lista->setEditText(teksti);
}

QComboBox* yhdistelma(QWidget* ikkuna, const QString& nimi, int indeksi, bool kirjoitettava)
{
    auto* lista =
        indeksi < 0 ? ui::control<QComboBox>(ikkuna, nimi) : ui::arrayControl<QComboBox>(ikkuna, nimi, indeksi);
    lista->setEditable(kirjoitettava);
    if (kirjoitettava) lista->setInsertPolicy(QComboBox::NoInsert);
    return lista;
}

QLineEdit* laatikko(QWidget* ikkuna, QFormLayout* lomake, const QString& nimi, const QString& otsikko,
                    const QString& oletus)
{
    auto* kentta = ui::control<QLineEdit>(ikkuna, nimi);
    kentta->setText(oletus);
    kentta->setMaximumWidth(80);
    ui::addLabelledRow(lomake, QStringLiteral("lbl") + nimi.mid(3), otsikko, kentta);
    return kentta;
}

// The chosen item's position when the box shows its text; -1 for a typed text.
int valittuKohta(const QComboBox* lista)
{
    const int kohta = lista->currentIndex();
    return kohta >= 0 && lista->itemText(kohta) == lista->currentText() ? kohta : -1;
}

}  // namespace

hintalaput::hintalaput()
{
    setObjectName(QString::fromLatin1(ikkuna));
    ui::setCaption(this, QStringLiteral("Hintalaput tuotteille- tarrat asiakkaille"));

    auto* fraTulostetaan =
        ui::control<QGroupBox>(this, QStringLiteral("fraTulostetaan"), QStringLiteral(" Tulostetaan tarroihin"));
    auto* optSamaa = ui::control<QRadioButton>(fraTulostetaan, QStringLiteral("optSamaa"),
                                               QStringLiteral("Samaa tuotetta / osoitetta"));
    txtArkkia_ = ui::control<QLineEdit>(fraTulostetaan, QStringLiteral("txtArkkia"));
    optKutakin_ = ui::control<QRadioButton>(fraTulostetaan, QStringLiteral("optKutakin"),
                                            QStringLiteral("Kutakin tuotetta / osoitetta"));
    txtTarraa_ = ui::control<QLineEdit>(fraTulostetaan, QStringLiteral("txtTarraa"));
    optSamaa->setChecked(true);
    txtArkkia_->setText(QStringLiteral("1"));
    txtTarraa_->setText(QStringLiteral("1"));
    auto* maarat = new QGridLayout(fraTulostetaan);
    maarat->addWidget(optSamaa, 0, 0, 1, 2);
    maarat->addWidget(txtArkkia_, 1, 0);
    maarat->addWidget(ui::control<QLabel>(fraTulostetaan, QStringLiteral("lblArkkia"), QStringLiteral("arkkia")), 1, 1);
    maarat->addWidget(optKutakin_, 2, 0, 1, 2);
    maarat->addWidget(txtTarraa_, 3, 0);
    maarat->addWidget(ui::control<QLabel>(fraTulostetaan, QStringLiteral("lblTarraa"), QStringLiteral("tarraa")), 3, 1);
    maarat->setRowStretch(4, 1);
    for (QLineEdit* maara : {txtArkkia_, txtTarraa_}) maara->setMaximumWidth(60);

    auto* fraArkki = ui::control<QGroupBox>(this, QStringLiteral("fraArkki"), QStringLiteral(" Tarra-arkin määritys"));
    auto* arkki = new QFormLayout(fraArkki);
    txtRinnan_ =
        laatikko(fraArkki, arkki, QStringLiteral("txtRinnan"), QStringLiteral("Tarroja rinnan"), QStringLiteral("3"));
    txtAlekkain_ = laatikko(fraArkki, arkki, QStringLiteral("txtAlekkain"), QStringLiteral("Tarroja alekkain"),
                            QStringLiteral("6"));
    txtTarranKorkeus_ = laatikko(fraArkki, arkki, QStringLiteral("txtTarranKorkeus"),
                                 QStringLiteral("Tarran korkeus mm"), QStringLiteral("42,3"));
    txtTarranLeveys_ = laatikko(fraArkki, arkki, QStringLiteral("txtTarranLeveys"), QStringLiteral("Tarran leveys mm"),
                                QStringLiteral("70"));
    laatikko(fraArkki, arkki, QStringLiteral("txtTulostusalueenKorkeus"), QStringLiteral("Tulostusalueen korkeus mm"),
             QStringLiteral("40"));
    txtTulostusAlueenLeveys_ = laatikko(fraArkki, arkki, QStringLiteral("txtTulostusAlueenLeveys"),
                                        QStringLiteral("Tulostusalueen leveys mm"), QStringLiteral("70"));
    txtYlaReuna_ =
        laatikko(fraArkki, arkki, QStringLiteral("txtYlaReuna"), QStringLiteral("Yläreuna mm"), QStringLiteral("0"));
    txtVasenReunus_ = laatikko(fraArkki, arkki, QStringLiteral("txtVasenReunus"), QStringLiteral("Vasen reunus mm"),
                               QStringLiteral("0"));

    auto* fraDpi = ui::control<QGroupBox>(this, QStringLiteral("fraDpi"), QStringLiteral("Kirjoittimen tiedot"));
    auto* dpi = new QVBoxLayout(fraDpi);
    lblTwipsPerPixelX_ = ui::control<QLabel>(fraDpi, QStringLiteral("lblTwipsPerPixelX"));
    lblTwipsPerPixelY_ = ui::control<QLabel>(fraDpi, QStringLiteral("lblTwipsPerPixelY"));
    lblDOTinInches_ = ui::control<QLabel>(fraDpi, QStringLiteral("lblDOTinInches"));
    lblDPI_ = ui::control<QLabel>(fraDpi, QStringLiteral("lblDPI"));
    for (QLabel* tieto : {lblTwipsPerPixelX_, lblTwipsPerPixelY_, lblDOTinInches_, lblDPI_}) dpi->addWidget(tieto);
    auto* label14 = ui::control<QLabel>(fraDpi, QStringLiteral("Label14"), QStringLiteral("Kirjoitin:"));
    auto* cboKirjoitin = yhdistelma(fraDpi, QStringLiteral("cboKirjoitin"), -1, false);
    auto* label12 =
        ui::control<QLabel>(fraDpi, QStringLiteral("Label12"), QStringLiteral("hiusviivan paksuus tuumina"));
    auto* txtHiusviiva = ui::control<QLineEdit>(fraDpi, QStringLiteral("txtHiusviiva"));
    dpi->addStretch();
    for (QWidget* piilossa : std::initializer_list<QWidget*>{label14, cboKirjoitin, label12, txtHiusviiva})
        piilossa->hide();

    auto* Frame3 = ui::control<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Tarralle tulostuvat tiedot"));
    auto* rivit = new QGridLayout(Frame3);
    const QStringList otsikot{
        QStringLiteral("Tulostuva tieto"), QStringLiteral("muotoilu"), QStringLiteral("koko"), QString(), QString(),
        QStringLiteral("Fontin nimi")};
    for (int s = 0; s < otsikot.size(); ++s)
        if (!otsikot[s].isEmpty())
            rivit->addWidget(ui::control<QLabel>(Frame3, QStringLiteral("lblOtsikko%1").arg(s + 1), otsikot[s]), 0, s);
    for (int i = 1; i <= riveja; ++i) {
        cboRivi_ << yhdistelma(Frame3, QStringLiteral("cboRivi"), i, true);
        cboMuoto_ << yhdistelma(Frame3, QStringLiteral("cboMuoto"), i, false);
        txtFontSize_ << ui::arrayControl<QLineEdit>(Frame3, QStringLiteral("txtFontSize"), i);
        optBold_ << ui::arrayControl<QCheckBox>(Frame3, QStringLiteral("optBold"), i, QStringLiteral("Bold"));
        chkFontItalic_ << ui::arrayControl<QCheckBox>(Frame3, QStringLiteral("chkFontItalic"), i,
                                                      QStringLiteral("italic"));
        cboFontName_ << yhdistelma(Frame3, QStringLiteral("cboFontName"), i, true);
        auto* valitse =
            ui::arrayControl<QPushButton>(Frame3, i <= 3 ? QStringLiteral("valitsefontti") : QStringLiteral("Command1"),
                                          i, QStringLiteral("valitse"));
        ui::onClicked(valitse, this, [this, i] { ValitseFonttiHintalappuun(i); });
        txtFontSize_.last()->setText(QStringLiteral("10"));
        txtFontSize_.last()->setMaximumWidth(50);
        cboRivi_.last()->setMinimumWidth(200);
        cboMuoto_.last()->setMinimumWidth(140);
        cboFontName_.last()->setMinimumWidth(170);
        const QList<QWidget*> rivi{cboRivi_.last(), cboMuoto_.last(),      txtFontSize_.last(),
                                   optBold_.last(), chkFontItalic_.last(), cboFontName_.last(),
                                   valitse};
        for (int s = 0; s < rivi.size(); ++s) rivit->addWidget(rivi[s], i, s);
    }

    auto* fraViivakoodi = ui::control<QGroupBox>(this, QStringLiteral("fraViivakoodi"), QStringLiteral("Viivakoodi"));
    auto* viivakoodi = new QFormLayout(fraViivakoodi);
    cboViivakoodiinTieto_ = yhdistelma(fraViivakoodi, QStringLiteral("cboViivakoodiinTieto"), -1, false);
    cboViivaKoodi_ = yhdistelma(fraViivakoodi, QStringLiteral("cboViivaKoodi"), -1, false);
    cboViivakoodiinTieto_->setMinimumWidth(200);
    viivakoodi->addRow(cboViivakoodiinTieto_);
    viivakoodi->addRow(cboViivaKoodi_);
    txtViivakoodinKorkeus_ = laatikko(fraViivakoodi, viivakoodi, QStringLiteral("txtViivakoodinKorkeus"),
                                      QStringLiteral("EAN Viivakoodin korkeus cm"), QStringLiteral("1.8"));
    auto* optKoodiSelvakielisena = ui::control<QCheckBox>(fraViivakoodi, QStringLiteral("optKoodiSelvakielisena"),
                                                          QStringLiteral("Viivakoodin alle tuotekoodi selväkielisenä"));
    optKoodiSelvakielisena->hide();

    auto* Frame1 = ui::control<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("HUOM: "));
    auto* Label17 =
        ui::control<QLabel>(Frame1, QStringLiteral("Label17"),
                            QStringLiteral("Otsikoiden sana tuote tarkoittaa myös asiakasta ja päämiestä."));
    Label17->setWordWrap(true);
    (new QVBoxLayout(Frame1))->addWidget(Label17);
    lblAlaOhje_ = ui::control<QLabel>(this, QStringLiteral("lblAlaOhje"));
    lblAction_ = ui::control<QLabel>(this, QStringLiteral("lblAction"));
    lblAction_->hide();

    auto* tulosta = ui::arrayControl<QPushButton>(this, QStringLiteral("cmdTulosta"), 0, QStringLiteral("&Tulosta"));
    auto* testaa = ui::arrayControl<QPushButton>(this, QStringLiteral("cmdTulosta"), 1, QStringLiteral("T&estaa"));
    auto* cmdTallenna = ui::control<QPushButton>(this, QStringLiteral("cmdTallenna"), QStringLiteral("T&allenna"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Sulje"));
    auto* cmdAlustaFormi =
        ui::control<QPushButton>(this, QStringLiteral("cmdAlustaFormi"), QStringLiteral("Alusta formi"));
    cmdAlustaFormi->hide();
    tulosta->setDefault(true);
    ui::onClicked(tulosta, this, [this] { cmdTulosta_Click(0); });
    ui::onClicked(testaa, this, [this] { cmdTulosta_Click(1); });
    ui::onClicked(cmdTallenna, this, [this] { trapped(0, ikkuna, "cmdTallenna_Click", [&] { Tallennaformi(); }); });
    ui::onClicked(cmdPeruuta, this, &QDialog::reject);

    auto* ylaosa = new QHBoxLayout;
    ylaosa->addWidget(fraTulostetaan);
    ylaosa->addWidget(fraArkki);
    ylaosa->addWidget(fraDpi);
    auto* alaosa = new QHBoxLayout;
    alaosa->addWidget(fraViivakoodi);
    alaosa->addWidget(Frame1, 1);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(ylaosa);
    asettelu->addWidget(Frame3);
    asettelu->addLayout(alaosa);
    asettelu->addWidget(lblAlaOhje_);
    asettelu->addLayout(ui::buttonRow({tulosta, testaa, cmdTallenna, cmdPeruuta}));
    se_DebugOtsikko(this);
}

QString hintalaput::asetustiedosto() const
{
    return gYrityksenHakemisto + QStringLiteral("hl") + lblAction_->text() + QStringLiteral(".oma");
}

void hintalaput::setLblAction(const QString& tapa)
{
    if (tapa == lblAction_->text()) return;
    lblAction_->setText(tapa);
    AlustaFormi();
}

void hintalaput::AlustaFormi()
{
    trapped(0, ikkuna, "AlustaFormi", [&] {
        const ui::BusyCursor odota;
        lblAlaOhje_->clear();
        AsetaKirjoitin();
        se_LueLomakkeenOletukset(gYrityksenHakemisto + QStringLiteral("hintalap.oma"), this);
        QStringList kentat;
        if (dat_)
            for (const jet::FieldDef& kentta : dat_->fields()) kentat << kentta.name;
        for (int i = 0; i < riveja; ++i) {
            taytaLista(cboRivi_[i], kentat);
            cboFontName_[i]->setEditText(QStringLiteral("Arial"));
            taytaLista(cboMuoto_[i], muodot());
        }
        taytaLista(cboViivakoodiinTieto_, QStringList{QString()} + kentat);
        taytaLista(cboViivaKoodi_, {koodi39, ean13});
        cboViivaKoodi_->setCurrentIndex(0);
        se_LueLomakkeenOletukset(asetustiedosto(), this);
        for (QComboBox* rivi : cboRivi_) {
            const int kentta = rivi->findText(rivi->currentText(), Qt::MatchExactly);
            if (rivi->currentIndex() < 0 && kentta >= 0) rivi->setCurrentIndex(kentta);
        }
    });
}

void hintalaput::AsetaKirjoitin()
{
    const print::Printer& p = print::current();
    const double px = p.twipsPerPixelX();
    lblTwipsPerPixelX_->setText(QStringLiteral("TwipsPerPixelX:") + vb::CStr(px));
    lblTwipsPerPixelY_->setText(QStringLiteral("TwipsPerPixelY:") + vb::CStr(p.twipsPerPixelY()));
    lblDPI_->setText(QStringLiteral("DPI:") + vb::CStr(1440 / px));
    lblDOTinInches_->setText(QStringLiteral("DOT inch ") + vb::Format(px / 1440, QStringLiteral("#.#######")));
    const QStringList fontit = p.fonts();
    for (QComboBox* fontti : cboFontName_) taytaLista(fontti, fontit);
}

void hintalaput::Tallennaformi()
{
    se_TallennaLomakkeenOletukset(asetustiedosto(), this);
}

TarraArkki hintalaput::arkki() const
{
    TarraArkki a;
    a.kutakin = optKutakin_->isChecked();
    a.arkkia = fe_yleisval(txtArkkia_->text());
    a.tarraa = fe_yleisval(txtTarraa_->text());
    a.rinnan = fe_yleisval(txtRinnan_->text());
    a.alekkain = fe_yleisval(txtAlekkain_->text());
    a.tarranKorkeus = fe_yleisval(txtTarranKorkeus_->text());
    a.tarranLeveys = fe_yleisval(txtTarranLeveys_->text());
    a.alueenLeveys = fe_yleisval(txtTulostusAlueenLeveys_->text());
    a.ylareuna = fe_yleisval(txtYlaReuna_->text());
    a.vasenReunus = fe_yleisval(txtVasenReunus_->text());
    for (int i = 0; i < riveja; ++i) {
        TarranRivi& rivi = a.rivit[size_t(i)];
        rivi.lahde = cboRivi_[i]->currentText();
        rivi.kentta = valittuKohta(cboRivi_[i]);
        rivi.muoto = cboMuoto_[i]->currentIndex();
        rivi.fontti.name = cboFontName_[i]->currentText();
        rivi.fontti.size = fe_yleisval(txtFontSize_[i]->text());
        rivi.fontti.bold = optBold_[i]->isChecked();
        rivi.fontti.italic = chkFontItalic_[i]->isChecked();
    }
    a.viivakoodinKentta = cboViivakoodiinTieto_->currentIndex() - 1;
    a.ean13 = cboViivaKoodi_->currentText() == ean13;
    a.viivakoodinKorkeus = fe_yleisval(txtViivakoodinKorkeus_->text());
    return a;
}

void hintalaput::cmdTulosta_Click(int index)
{
    trapped(0, ikkuna, "cmdTulosta_Click", [&] {
        Tallennaformi();
        tulostaTarrat(*dat_, arkki(), index == 1);
    });
}

void hintalaput::ValitseFonttiHintalappuun(int rivi)
{
    trapped(0, ikkuna, "ValitseFonttiHintalappuun", [&] {
        const int i = rivi - 1;
        ui::FontChoice alku;
        alku.name = cboFontName_[i]->currentText();
        if (!txtFontSize_[i]->text().isEmpty()) alku.size = fe_yleisval(txtFontSize_[i]->text());
        alku.bold = optBold_[i]->isChecked();
        alku.italic = chkFontItalic_[i]->isChecked();
        const std::optional<ui::FontChoice> valittu = ui::prompts().chooseFont(alku);
        if (!valittu) return;
        cboFontName_[i]->setEditText(valittu->name);
        txtFontSize_[i]->setText(vb::CStr(valittu->size));
        optBold_[i]->setChecked(valittu->bold);
        chkFontItalic_[i]->setChecked(valittu->italic);
    });
}

void tarratArkille(std::shared_ptr<jet::Recordset> rs, const QString& tapa)
{
    const print::Font fontti = print::current().font();
    hintalaput ikkuna;
    ikkuna.setDat(std::move(rs));
    ikkuna.setLblAction(tapa.isEmpty() ? gTyovaihe : tapa);
    ikkuna.exec();
    // A print may have made another printer current: the font goes back to the current one.
    print::Printer& p = print::current();
    p.setFontName(fontti.name);
    p.setFontSize(fontti.size);
    p.setFontBold(fontti.bold);
    p.setFontItalic(fontti.italic);
}
