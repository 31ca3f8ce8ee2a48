#include "register/myyjadialogit_ikkunat.h"

#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/form_state.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "register/koastuote.h"
#include "register/tilitaydennys.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int riviVali = 330;
constexpr int toinenSarake = 17;
constexpr int sarakkeidenVali = 300;
constexpr int nimenJaLaatikonVali = 100;

// The labels made as wide as the longest field name in the dialog's font needs, the boxes moved
// right by as much, so that no name is cut.
KentanLaatikko levennaNimet(KentanLaatikko ensimmainen, const QStringList& otsikot, const QFontMetrics& kirjasin)
{
    int leveys = 0;
    for (const QString& otsikko : otsikot) leveys = qMax(leveys, kirjasin.horizontalAdvance(otsikko));
    const int lisa = qMax(0, leveys * 1440 / ui::twipsToPixels(1440) + 60 - ensimmainen.nimi.width());
    ensimmainen.nimi.setWidth(ensimmainen.nimi.width() + lisa);
    ensimmainen.laatikko.translate(lisa, 0);
    return ensimmainen;
}

const QString tilipohjaLista = QStringLiteral("lstTilpohja");

}  // namespace

jet::Database avaaMyyjakortisto()
{
    return jet::Database::open(os::nativePath(Myyjakortisto()));
}

QString myyjataulu()
{
    return QStringLiteral("Myyjät");
}

QString Laskunsyotto::teksti(const QString& nimi) const
{
    return ui::Control(lomake_->findChild<QWidget*>(nimi)).text();
}

void Laskunsyotto::asetaTeksti(const QString& nimi, const QString& teksti) const
{
    ui::Control(lomake_->findChild<QWidget*>(nimi)).setText(teksti);
}

void Laskunsyotto::asetaMyyjanumero(const QString& numero) const
{
    gMyyjanumeroAsetetaan = true;
    asetaTeksti(QStringLiteral("txtMyyjanNumero"), numero);
    gMyyjanumeroAsetetaan = false;
}

QString Laskunsyotto::tilipohja() const
{
    return teksti(tilipohjaLista);
}

void Laskunsyotto::valitseTilipohja(const QString& tunniste) const
{
    ui::Control lista(lomake_->findChild<QWidget*>(tilipohjaLista));
    const int kohta = static_cast<int>(lista.items().indexOf(tunniste));
    if (kohta >= 0) lista.setCurrentIndex(kohta);
}

QList<KentanLaatikko> myyjaDialoginPaikat(const KentanLaatikko& ensimmainen, int kenttia)
{
    QList<KentanLaatikko> paikat;
    for (int kentta = 0; kentta < kenttia; ++kentta) {
        KentanLaatikko paikka = kentta == 0 ? ensimmainen : paikat.last();
        if (kentta == toinenSarake) {
            paikka.nimi.moveTopLeft({ensimmainen.laatikko.right() + 1 + sarakkeidenVali, ensimmainen.nimi.top()});
            paikka.laatikko.moveTopLeft({paikka.nimi.right() + 1 + nimenJaLaatikonVali, ensimmainen.laatikko.top()});
        } else if (kentta > 0) {
            paikka.nimi.translate(0, riviVali);
            paikka.laatikko.translate(0, riviVali);
        }
        paikat << paikka;
    }
    return paikat;
}

MyyjaDialogi::MyyjaDialogi(QWidget* laskunsyotto, const QString& nimi, const QString& otsikko,
                           const KentanLaatikko& ensimmainen)
    : QDialog(laskunsyotto,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      laskunsyotto_(laskunsyotto),
      ensimmainen_(ensimmainen)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons<MyyjaDialogi>(this, &MyyjaDialogi::cmdOK_Click);
    cmdOK->setGeometry(ui::twipsToPixels({120, 120, 1215, 375}));
    cmdPeruuta->setGeometry(ui::twipsToPixels({1455, 120, 1215, 375}));
}

void MyyjaDialogi::rakennaLaatikot()
{
    se_DebugOtsikko(this);
    QStringList otsikot;
    for (const jet::FieldDef& kentta : avaaMyyjakortisto().fields(myyjataulu()))
        otsikot << (kentta.name == QStringLiteral("Vapaa1") ? QStringLiteral("Oletusmaksuehto") : kentta.name);
    const QList<KentanLaatikko> paikat =
        myyjaDialoginPaikat(levennaNimet(ensimmainen_, otsikot, fontMetrics()), static_cast<int>(otsikot.size()));
    QRect ala;
    for (int kentta = 0; kentta < otsikot.size(); ++kentta) {
        lisaaKentta(kentta, otsikot[kentta], paikat[kentta]);
        ala |= paikat[kentta].nimi | paikat[kentta].laatikko;
    }
    setFixedSize(ui::twipsToPixels(ala.right() + 240), ui::twipsToPixels(ala.bottom() + 240));
}

void MyyjaDialogi::lisaaKentta(int kentta, const QString& otsikko, const KentanLaatikko& paikka)
{
    auto* nimi = ui::arrayControl<QLabel>(this, QStringLiteral("Label1"), kentta, otsikko);
    nimi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nimi->setGeometry(ui::twipsToPixels(paikka.nimi));
    auto* laatikko = ui::arrayControl<QLineEdit>(this, QStringLiteral("Text1"), kentta);
    laatikko->setGeometry(ui::twipsToPixels(paikka.laatikko));
    nimi->setBuddy(laatikko);
    Label1_ << nimi;
    Text1_ << laatikko;
}

QString MyyjaDialogi::laatikonTeksti(int kentta) const
{
    return Text1_.value(kentta) ? Text1_[kentta]->text() : QString();
}

void MyyjaDialogi::asetaLaatikko(int kentta, const QString& teksti) const
{
    if (Text1_.value(kentta)) Text1_[kentta]->setText(teksti);
}

void MyyjaDialogi::taytaLaskunsyotosta() const
{
    asetaLaatikko(nimi, laskunsyotto_.teksti(QStringLiteral("txtMyyjanNimi")));
    asetaLaatikko(myyjakentta::pankki, laskunsyotto_.teksti(QStringLiteral("txtPankki")));
    asetaLaatikko(myyjakentta::tili, laskunsyotto_.teksti(QStringLiteral("txtTili")));
    asetaLaatikko(selostus, laskunsyotto_.teksti(QStringLiteral("txtSelostus")));
    asetaLaatikko(tilipohja, laskunsyotto_.tilipohja());
    asetaLaatikko(myyjakentta::iban, laskunsyotto_.teksti(QStringLiteral("txtIBAN")));
    asetaLaatikko(myyjakentta::bic, laskunsyotto_.teksti(QStringLiteral("txtBIC")));
}

void MyyjaDialogi::kirjoitaRiviin(jet::Recordset& rs) const
{
    for (int kentta = 0; kentta < Text1_.size() && kentta < rs.fieldCount(); ++kentta)
        rs.setValue(kentta, Text1_[kentta]->text());
}

void MyyjaDialogi::palautaPerustiedot() const
{
    laskunsyotto_.asetaTeksti(QStringLiteral("txtMyyjanNimi"), laatikonTeksti(nimi));
    laskunsyotto_.asetaTeksti(QStringLiteral("txtPankki"), laatikonTeksti(myyjakentta::pankki));
    laskunsyotto_.asetaTeksti(QStringLiteral("txtTili"), laatikonTeksti(myyjakentta::tili));
    laskunsyotto_.asetaTeksti(QStringLiteral("txtSelostus"), laatikonTeksti(selostus));
    valitseTilipohja();
}

void MyyjaDialogi::valitseTilipohja() const
{
    const QString tunniste = laatikonTeksti(tilipohja).trimmed();
    if (!tunniste.isEmpty()) laskunsyotto_.valitseTilipohja(tunniste);
}
