/*
 * Asks the user where a company backup goes, to the removable medium or a folder, and hands back
 * the path. kysyVarmuuskopionKohde runs the dialog modally; the constructor builds the controls
 * and then fills them from the choice stored in the company folder. Accepting settles the target
 * first, then stores the choice and closes, while cancelling stores nothing and gives no value.
 */
#include "backup/formvarmuuskopio_ikkunat.h"

#include "backup/zavaloitus_levyke.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_captions.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString valintaTiedosto()
{
    return gYrityksenHakemisto + QStringLiteral("varmkop.oma");
}

// Accepts the English and the Finnish word in exactly this spelling; other text, an empty line
// too, counts as not chosen.
bool valittu(const QString& arvo)
{
    return arvo == QStringLiteral("True") || arvo == QStringLiteral("Tosi");
}

QString totuus(bool arvo)
{
    return arvo ? QStringLiteral("True") : QStringLiteral("False");
}

// A drive letter gets its root, a drive and its colon the separator; a longer folder loses its
// final separator, which the caller adds back.
QString hakemistonMuoto(QString hakemisto)
{
    if (hakemisto.size() == 1) return hakemisto + QStringLiteral(":\\");
    // "D:" alone would mean the current folder of drive D on Windows, so it becomes "D:\".
    if (hakemisto.size() == 2) return hakemisto + u'\\';
    return ilmanLoppuerottimia(hakemisto);
}

}  // namespace

formVarmuuskopio::formVarmuuskopio(const QString& teksti, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("formVarmuuskopio"));
    ui::setCaption(this, QStringLiteral("Varmuuskopio"));
    se_DebugOtsikko(this);
    auto* lblTeksti = ui::control<QLabel>(this, QStringLiteral("lblTeksti"), teksti);
    lblTeksti->setWordWrap(true);
    optAasemaan_ = ui::control<QRadioButton>(this, QStringLiteral("optAasemaan"), QStringLiteral("&A:\\ asemaan"));
    optHakemistoon_ = ui::control<QRadioButton>(this, QStringLiteral("optHakemistoon"), QStringLiteral("&Hakemistoon"));
    optAasemaan_->setChecked(true);
    txtHakemisto_ = ui::control<QLineEdit>(this, QStringLiteral("txtHakemisto"));
    txtHakemisto_->setMinimumWidth(260);
    auto* cmdValitse = ui::control<QPushButton>(this, QStringLiteral("cmdValitse"), QStringLiteral("&Valitse"));
    auto* cmdTeeVarmuuskopio =
        ui::control<QPushButton>(this, QStringLiteral("cmdTeeVarmuuskopio"), QStringLiteral("&Tee Varmuuskopio"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    cmdTeeVarmuuskopio->setDefault(true);
    // textEdited reports typing but not setText, so filling the box from the stored choice cannot
    // switch the option.
    connect(txtHakemisto_, &QLineEdit::textEdited, optHakemistoon_, [this] { optHakemistoon_->setChecked(true); });
    ui::onClicked(cmdValitse, this, &formVarmuuskopio::cmdValitse_Click);
    ui::onClicked(cmdTeeVarmuuskopio, this, &formVarmuuskopio::cmdTeeVarmuuskopio_Click);
    ui::onClicked(cmdPeruuta, this, &QDialog::reject);

    auto* fraKohde = ui::control<QGroupBox>(this, QStringLiteral("fraKohde"),
                                            QStringLiteral("Valitse minne varmuuskopio tallennetaan"));
    auto* hakemisto = new QHBoxLayout;
    hakemisto->addWidget(optHakemistoon_);
    hakemisto->addWidget(txtHakemisto_, 1);
    hakemisto->addWidget(cmdValitse);
    auto* kohde = new QVBoxLayout(fraKohde);
    kohde->addWidget(optAasemaan_);
    kohde->addLayout(hakemisto);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblTeksti);
    asettelu->addWidget(fraKohde);
    asettelu->addLayout(ui::buttonRow({cmdTeeVarmuuskopio, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last, since it writes into the controls made above and relies on the drive option
    // being checked already.
    lueValinta();
}

// A missing or unreadable file leaves the defaults.
void formVarmuuskopio::lueValinta()
{
    try {
        const QStringList rivit = settingsLines(valintaTiedosto());
        // The lines are the drive option, the folder option and the folder; a shorter file is
        // passed over whole, so no half of a choice is taken.
        if (rivit.size() < 3) return;
        // With the lines "False" and "True" this call changes nothing, as Qt does not uncheck the
        // checked button of an exclusive group; checking the other button below does it. Two false
        // lines therefore leave the drive option on.
        optAasemaan_->setChecked(valittu(rivit[0]));
        optHakemistoon_->setChecked(valittu(rivit[1]));
        txtHakemisto_->setText(rivit[2]);
    } catch (...) {
    }
}

void formVarmuuskopio::tallennaValinta()
{
    // The order of the three lines must match what lueValinta reads.
    writeSettingsLines(valintaTiedosto(),
                       {totuus(optAasemaan_->isChecked()), totuus(optHakemistoon_->isChecked()), txtHakemisto_->text()});
}

void formVarmuuskopio::cmdValitse_Click()
{
    ui::FileDialog dialogi;
    dialogi.title = QStringLiteral("Tallennetaan varmuuskopio hakemistoon");
    // The name is a mere filler for the save dialog: just the folder part of the answer is used.
    dialogi.fileName = QStringLiteral("varmuus.kop");
    dialogi.filter = QStringLiteral("*.*|*.*");
    dialogi.folder = txtHakemisto_->text();
    const QString valinta = ui::prompts().saveFile(dialogi);
    if (!valinta.isEmpty()) txtHakemisto_->setText(fe_HakemistoOsa(valinta));
}

QString formVarmuuskopio::valmisHakemisto()
{
    const QString hakemisto = txtHakemisto_->text().trimmed();
    if (!hakemisto.isEmpty() && !fe_OnkoHakemisto(hakemisto)
        && ui::MsgBox(QStringLiteral("Hakemistoa '") + hakemisto + QStringLiteral("' ei löydy\nLuodaanko se ?"),
                      ui::vbYesNo, QStringLiteral("Hakemistoa ei löydy"))
               == ui::vbYes) {
        QString luotava = hakemisto;
        if (!fe_LuoHakemisto(luotava)) ui::MsgBox(QStringLiteral("Hakemiston Luonti ei onnistunut!"));
    }
    // Looks at the disk again instead of relying on the answers above, so a refused and a failed
    // creation both end in the message below.
    if (!hakemisto.isEmpty() && fe_OnkoHakemisto(hakemisto)) return hakemisto;
    ui::MsgBox(QStringLiteral("Hakemistoa ") + hakemisto + QStringLiteral("ei löydy:anna hakemisto"));
    cmdValitse_Click();
    // Empty even when a folder was just picked: the dialog stays open, and the pick is checked at
    // the next press.
    return {};
}

void formVarmuuskopio::cmdTeeVarmuuskopio_Click()
{
    if (optHakemistoon_->isChecked()) {
        const QString hakemisto = valmisHakemisto();
        if (hakemisto.isEmpty()) return;
        vastaus_ = loppuerottimella(hakemistonMuoto(hakemisto));
    } else {
        vastaus_ = os::removableMedium();
    }
    // Stored after the target is settled, so a folder refused above is not remembered.
    tallennaValinta();
    accept();
}

std::optional<QString> kysyVarmuuskopionKohde(const QString& teksti)
{
    formVarmuuskopio ikkuna(teksti, QApplication::activeWindow());
    if (ikkuna.exec() != QDialog::Accepted) return std::nullopt;
    return ikkuna.vastaus();
}
