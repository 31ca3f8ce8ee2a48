/*
 * Collects what the cash-flow forecast needs and starts its printing. The constructor builds the
 * controls, checks the default choices and ends in Form_Load, which reads the stored values over
 * them. The two browse buttons share selaa, and the print button stores the form, turns the
 * choices into one Rahoitusennuste value and hands it to TulostaRahoitusennuste. Since nayta makes
 * a new dialog each time, the settings file named by tiedosto carries the values from one showing
 * to the next.
 */
#include "reports/frmrahoitusennuste.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "reports/rahoitusennuste.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Names the dialog object and, in each trap, the form where an error arose.
const char* const lomake = "frmRahoitusennuste";

}  // namespace

frmRahoitusennuste::frmRahoitusennuste()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      txtDbQcs_(ui::control<QLineEdit>(this, QStringLiteral("txtDbQcs"))),
      txtDbKvo_(ui::control<QLineEdit>(this, QStringLiteral("txtDbKvo"))),
      optLaskuittain_(
          ui::control<QRadioButton>(this, QStringLiteral("optLaskuittain"), QStringLiteral("kukin &lasku omalle rivilleen"))),
      optPaivittain_(
          ui::control<QRadioButton>(this, QStringLiteral("optPaivittain"), QStringLiteral("päiväkohtaiset &summat"))),
      optViikottain_(
          ui::control<QRadioButton>(this, QStringLiteral("optViikottain"), QStringLiteral("&viikottaiset summat"))),
      optPaperille_(ui::control<QRadioButton>(this, QStringLiteral("optPaperille"), QStringLiteral("P&aperille"))),
      optRuudulle_(ui::control<QRadioButton>(this, QStringLiteral("optRuudulle"), QStringLiteral("&Ruudulle"))),
      optLeikepoydalle_(
          ui::control<QRadioButton>(this, QStringLiteral("optLeikepoydalle"), QStringLiteral("L&eikepöydalle")))
{
    setObjectName(QString::fromLatin1(lomake));
    ui::setCaption(this, QStringLiteral("Rahoitusennuste"));
    auto* selitys = ui::control<QLabel>(
        this, QStringLiteral("lblSelitys"),
        QStringLiteral("Tällä toiminnolla voit tulostaa Kelvio Windows Laskutuksen myyntireskontrassa ja Kelvio Windows "
                       "Ostoreskontrassa olevat myyntisaamiset ja ostovelat samaan tulosteeseen, jolloin voit seurata "
                       "rahoitustilannetta."));
    selitys->setWordWrap(true);
    auto* cmdSelaaQcs = ui::control<QPushButton>(this, QStringLiteral("cmdSelaaQcs"), QStringLiteral("Selaa..."));
    auto* cmdSelaaKvo = ui::control<QPushButton>(this, QStringLiteral("cmdSelaaKvo"), QStringLiteral("Selaa..."));
    txtDbQcs_->setMinimumWidth(ui::twipsToPixels(5000));
    auto* tiedostot = new QGridLayout;
    tiedostot->addWidget(ui::control<QLabel>(this, QStringLiteral("lblDbQcs"), QStringLiteral("Laskutustietokanta")), 0, 0);
    tiedostot->addWidget(txtDbQcs_, 0, 1);
    tiedostot->addWidget(cmdSelaaQcs, 0, 2);
    tiedostot->addWidget(ui::control<QLabel>(this, QStringLiteral("lblDbKvo"), QStringLiteral("Ostoreskontra-aineisto")),
                         1, 0);
    tiedostot->addWidget(txtDbKvo_, 1, 1);
    tiedostot->addWidget(cmdSelaaKvo, 1, 2);
    auto* valinnat = new QHBoxLayout;
    valinnat->addWidget(ui::framedColumn(this, QStringLiteral("fraRivit"), QStringLiteral("Rivit"),
                                         {optLaskuittain_, optPaivittain_, optViikottain_}));
    valinnat->addWidget(ui::framedColumn(this, QStringLiteral("fraTulostus"), QStringLiteral("Tulostus"),
                                         {optPaperille_, optRuudulle_, optLeikepoydalle_}));
    const auto [cmdTulosta, cmdPeruuta] = ui::okCancelButtons(this, &frmRahoitusennuste::cmdTulosta_Click,
                                                              QStringLiteral("cmdTulosta"), QStringLiteral("cmdPeruuta"),
                                                              QStringLiteral("&Tulosta"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(selitys);
    asettelu->addLayout(tiedostot);
    asettelu->addLayout(valinnat);
    asettelu->addLayout(ui::buttonRow({cmdTulosta, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    // The two buttons differ in their fallback folder: the sales database is looked for from
    // gJuurenPolku, the purchase ledger from the open company's folder.
    ui::onClicked(cmdSelaaQcs, this, [this] {
        selaa(txtDbQcs_, 9111, "cmdSelaaQcs_Click", gJuurenPolku, QStringLiteral("Valitse laskutustietokanta"),
              QStringLiteral("Laskutustietokannat (*.qcs)|*.qcs||"), QStringLiteral("qcs"));
    });
    ui::onClicked(cmdSelaaKvo, this, [this] {
        selaa(txtDbKvo_, 9112, "cmdSelaaKvo_Click", gYrityksenHakemisto, QStringLiteral("Valitse ostoreskontra-aineisto"),
              QStringLiteral("Ostoreskontrat (*.kvo)|*.kvo||"), QStringLiteral("kvo"));
    });
    // These stand until Form_Load reads the stored form, so the checks have to come before it;
    // made later they would override the user's stored choice.
    optPaivittain_->setChecked(true);
    optPaperille_->setChecked(true);
    Form_Load();
}

void frmRahoitusennuste::nayta()
{
    frmRahoitusennuste ikkuna;
    ikkuna.exec();
}

QString frmRahoitusennuste::tiedosto() const
{
    return gYrityksenHakemisto + QStringLiteral("rahoienn.oma");
}

void frmRahoitusennuste::Form_Load()
{
    trapped(9201, lomake, "Form_Load", [this] {
        se_DebugOtsikko(this);
        se_LueLomakkeenOletukset(tiedosto(), this);
        // The open company's ledger fills the box just when the stored form left it empty, so a
        // path picked earlier is kept. Hence the order: reading comes first.
        if (txtDbKvo_->text().isEmpty()) txtDbKvo_->setText(gOstoreskontraKanta);
    });
}

void frmRahoitusennuste::selaa(QLineEdit* kentta, int paikka, const char* rutiini, const QString& oletus,
                               const QString& otsikko, const QString& suodatin, const QString& paate)
{
    trapped(paikka, lomake, rutiini, [&] {
        const QFileInfo nykyinen(os::nativePath(kentta->text()));
        ui::FileDialog kysely;
        kysely.title = otsikko;
        // An empty box has to be tested on its own: QFileInfo of an empty path gives the current
        // directory, which exists. With C:\data\a.qcs in the box and C:\data present the dialog
        // starts in C:\data; with that folder gone it starts in oletus.
        kysely.folder = !kentta->text().isEmpty() && nykyinen.dir().exists() ? nykyinen.absolutePath() : oletus;
        kysely.filter = suodatin;
        kysely.defaultExtension = paate;
        const QString valittu = ui::prompts().openFile(kysely);
        // An empty result means that nothing was picked; the path already in the box then stays.
        if (!valittu.isEmpty()) kentta->setText(valittu);
    });
}

void frmRahoitusennuste::cmdTulosta_Click()
{
    trapped(9202, lomake, "cmdTulosta_Click", [this] {
        // Stored before the printing, so the choices are kept even if the forecast fails. Leaving
        // with Peruuta does not come here.
        se_TallennaLomakkeenOletukset(tiedosto(), this);
        // Starts as the daily form; the two checks below replace it, so optPaivittain_ needs no
        // test of its own.
        Rahoitusennuste ennuste{txtDbQcs_->text(), txtDbKvo_->text(), Rahoitusennuste::Tapa::Paivittain, {}};
        if (optLaskuittain_->isChecked()) ennuste.tapa = Rahoitusennuste::Tapa::Laskuittain;
        if (optViikottain_->isChecked()) ennuste.tapa = Rahoitusennuste::Tapa::Viikottain;
        // The output goes on as a word: ruutu, leike or paperi, with paper also covering the case
        // that no button is checked.
        ennuste.tulostus = optRuudulle_->isChecked()      ? QStringLiteral("ruutu")
                         : optLeikepoydalle_->isChecked() ? QStringLiteral("leike")
                                                          : QStringLiteral("paperi");
        // The screen window comes after the dialog has gone.
        if (ennuste.tulostus == u"ruutu") hide();
        ui::BusyCursor odota;
        // The inner trap gives a failure of the printing its own number and routine name, apart
        // from those of the button's handler.
        trapped(9203, lomake, "TulostaRahoitusennuste", [&] { TulostaRahoitusennuste(ennuste); });
        accept();
    });
}
