#include "register/frmomatuloste.h"

#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/numbers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Muoto {
    const char* valinta;
    const char* koodi;
};
constexpr Muoto muotovalinnat[] = {
    {"vasemmalle tasaus", "v"},         {"oikealle tasaus", "o"},           {"päivämäärämuoto", "p"},
    {"1 desim., ei yhteenlaskua", "y"}, {"2 desim., ei yhteenlaskua", "r"}, {"kokonaisluku, yhteenlasku", "0"},
    {"1 desim., yhteenlasku", "0.0"},   {"2 desim., yhteenlasku", "0.00"},  {"yhteenlasku", "."},
};

constexpr double sarakevali = 0.1;  // cm between columns
constexpr double kirjoittimenReunus = 1.5;

// The rows' items, each followed by ";".
template <class W, class F>
QString lista(const QList<W*>& rivit, F kohta)
{
    QString teksti;
    for (const W* rivi : rivit) teksti += kohta(rivi) + QLatin1Char(';');
    return teksti;
}

}  // namespace

QString omanTulosteenMuoto(int valinta)
{
    return valinta >= 0 && valinta < int(std::size(muotovalinnat)) ? QString::fromLatin1(muotovalinnat[valinta].koodi)
                                                                   : QString();
}

frmOmatuloste::frmOmatuloste() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmOmatuloste"));
    ui::setCaption(this, QStringLiteral("Omatulosteen määrittely"));
    auto* ylaosa = new QFormLayout;
    const auto laatikko = [&](const QString& nimi, const QString& otsikko) {
        auto* kentta = ui::control<QLineEdit>(this, nimi);
        ui::addLabelledRow(ylaosa, QStringLiteral("lbl") + nimi.mid(3), otsikko, kentta);
        return kentta;
    };
    txtMenuNimi_ = laatikko(QStringLiteral("txtMenuNimi"), QStringLiteral("Tulosteen nimi valikossa"));
    txtPaaotsikko_ = laatikko(QStringLiteral("txtPaaotsikko"), QStringLiteral("Tulosteen pääotsikko"));
    txtOtsikko2_ = laatikko(QStringLiteral("txtOtsikko2"), QStringLiteral("otsikko 2"));
    txtOtsikko3_ = laatikko(QStringLiteral("txtOtsikko3"), QStringLiteral("otsikko 3"));

    QStringList kenttienNimet{QString()};
    if (gKortistoRs)
        for (const jet::FieldDef& kentta : gKortistoRs->fields()) kenttienNimet << kentta.name;
    QStringList valinnat;
    for (const Muoto& m : muotovalinnat) valinnat << QString::fromUtf8(m.valinta);

    auto* rivit = new QGridLayout;
    const QStringList otsikot{QStringLiteral("Kenttä"), QStringLiteral("Otsikko"), QStringLiteral("Leveys cm"),
                              QStringLiteral("Tab.ohje")};
    for (int s = 0; s < otsikot.size(); ++s)
        rivit->addWidget(ui::control<QLabel>(this, QStringLiteral("lblSarake%1").arg(s + 1), otsikot[s]), 0, s);
    for (int i = 0; i < sarakkeita; ++i) {
        auto* kentta = ui::arrayControl<QComboBox>(this, QStringLiteral("lstKentta"), i);
        kentta->setMinimumWidth(170);  // long field names such as "SellerPartyIdentifier"
        kentta->addItems(kenttienNimet);
        kentta->setCurrentIndex(-1);
        auto* otsikko = ui::arrayControl<QLineEdit>(this, QStringLiteral("txtOtsikko"), i);
        auto* leveys = ui::arrayControl<QLineEdit>(this, QStringLiteral("txtLeveys"), i);
        leveys->setMaximumWidth(70);
        auto* muoto = ui::arrayControl<QComboBox>(this, QStringLiteral("lstTabOhje"), i);
        muoto->addItems(valinnat);
        muoto->setCurrentIndex(-1);
        connect(kentta, &QComboBox::currentIndexChanged, this, [this, i] { lstKentta_Click(i); });
        connect(leveys, &QLineEdit::textChanged, this, &frmOmatuloste::LaskeLeveysYhteensa);
        lstKentta_ << kentta;
        txtOtsikko_ << otsikko;
        txtLeveys_ << leveys;
        lstTabOhje_ << muoto;
        rivit->addWidget(kentta, i + 1, 0);
        rivit->addWidget(otsikko, i + 1, 1);
        rivit->addWidget(leveys, i + 1, 2);
        rivit->addWidget(muoto, i + 1, 3);
    }

    auto* yhteensa = new QHBoxLayout;
    pnlLeveysYhteensa_ = ui::totalPanel(this, QStringLiteral("pnlLeveysYhteensa"));
    pnlKirjoittimenLeveys_ = ui::totalPanel(this, QStringLiteral("pnlKirjoittimenLeveys"));
    auto* lblYhteensa =
        ui::control<QLabel>(this, QStringLiteral("lblLeveysYhteensa"), QStringLiteral("Leveys yhteensä"));
    yhteensa->addStretch();
    yhteensa->addWidget(lblYhteensa);
    yhteensa->addWidget(pnlLeveysYhteensa_);
    yhteensa->addWidget(ui::control<QLabel>(this, QStringLiteral("lblPer"), QStringLiteral("/")));
    yhteensa->addWidget(pnlKirjoittimenLeveys_);
    for (QLabel* paneeli : {pnlLeveysYhteensa_, pnlKirjoittimenLeveys_}) paneeli->setMinimumWidth(70);
    rivit->addLayout(yhteensa, sarakkeita + 1, 0, 1, 4);

    auto* fontti = new QFormLayout;
    txtFonttikoko_ = ui::control<QLineEdit>(this, QStringLiteral("txtFonttikoko"));
    txtFonttikoko_->setMaximumWidth(70);
    ui::addLabelledRow(fontti, QStringLiteral("lblFonttikoko"), QStringLiteral("Fonttikoko"), txtFonttikoko_);

    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&Tulosta"));
    auto* cmdTestituloste =
        ui::control<QPushButton>(this, QStringLiteral("cmdTestituloste"), QStringLiteral("T&estituloste"));
    auto* cmdTallenna = ui::control<QPushButton>(this, QStringLiteral("cmdTallenna"), QStringLiteral("T&allenna"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, [this] { sulje(QString()); });
    ui::onClicked(cmdTestituloste, this, [this] { sulje(QStringLiteral("testituloste")); });
    ui::onClicked(cmdTallenna, this, [this] { sulje(QStringLiteral("tallenna")); });
    ui::onClicked(cmdPeruuta, this, &frmOmatuloste::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(ylaosa);
    asettelu->addLayout(rivit);
    asettelu->addLayout(fontti);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdTestituloste, cmdTallenna, cmdPeruuta}));

    se_DebugOtsikko(this);
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    pnlKirjoittimenLeveys_->setText(vb::CStr(KaksDes(p.scaleWidth() - kirjoittimenReunus)));
    txtFonttikoko_->setText(QStringLiteral("10"));
    LaskeLeveysYhteensa();
}

QString frmOmatuloste::txtMenuNimi() const
{
    return txtMenuNimi_->text();
}
QString frmOmatuloste::txtPaaotsikko() const
{
    return txtPaaotsikko_->text();
}
QString frmOmatuloste::txtOtsikko2() const
{
    return txtOtsikko2_->text();
}
QString frmOmatuloste::txtOtsikko3() const
{
    return txtOtsikko3_->text();
}
QString frmOmatuloste::txtFonttikoko() const
{
    return txtFonttikoko_->text();
}

QString frmOmatuloste::kentat() const
{
    return lista(lstKentta_, [](const QComboBox* kentta) { return kentta->currentText(); });
}

QString frmOmatuloste::otsikot() const
{
    return lista(txtOtsikko_, [](const QLineEdit* otsikko) { return otsikko->text(); });
}

QString frmOmatuloste::leveydet() const
{
    return lista(txtLeveys_, [](const QLineEdit* leveys) { return leveys->text(); });
}

QString frmOmatuloste::muodot() const
{
    return lista(lstTabOhje_, [](const QComboBox* muoto) { return omanTulosteenMuoto(muoto->currentIndex()); });
}

void frmOmatuloste::LaskeLeveysYhteensa()
{
    double yhteensa = 0;
    for (const QLineEdit* leveys : txtLeveys_) {
        const double cm = fe_yleisval(leveys->text());
        if (cm > 0) yhteensa += cm + sarakevali;
    }
    pnlLeveysYhteensa_->setText(vb::CStr(yhteensa));
}

void frmOmatuloste::lstKentta_Click(int rivi)
{
    if (txtOtsikko_[rivi]->text().isEmpty()) txtOtsikko_[rivi]->setText(lstKentta_[rivi]->currentText());
}

void frmOmatuloste::sulje(const QString& tag)
{
    tag_ = tag;
    gPeruttu = false;
    accept();
}

void frmOmatuloste::reject()
{
    tag_.clear();
    gPeruttu = true;
    QDialog::reject();
}
