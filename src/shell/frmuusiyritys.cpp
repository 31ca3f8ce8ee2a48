/*
 * Turns a company name and a folder name into a new folder and the global state of an entered
 * company. A change of the name rewrites the folder box, and OK checks that box before anything is
 * made on disk. Once the folder exists, the name and path globals are set first, because the time
 * stamp, the settings file and the ledger path are built from them. A Sisaantulo record kept
 * outside the error trap remembers whether a time stamp was begun, so the step after the trap can
 * act on it even when a later call failed.
 */
#include "shell/frmuusiyritys.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "ledger/alv.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "shell/aikaleima.h"
#include "shell/aloitus.h"
#include "shell/frmyritykset.h"
#include "shell/oletuskyselyt.h"
#include "shell/tyovaihe.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The ranges are spelled out because QChar::isLetter would also accept å, ä and ö, which folder
// names here may not hold.
bool onAsciiKirjain(QChar merkki)
{
    return (merkki >= u'A' && merkki <= u'Z') || (merkki >= u'a' && merkki <= u'z');
}

bool onAsciiKirjainTaiNumero(QChar merkki)
{
    return onAsciiKirjain(merkki) || (merkki >= u'0' && merkki <= u'9');
}

QString onJoOlemassa(const QString& polku)
{
    return QStringLiteral("Hakemisto '") + polku + QStringLiteral("' on jo olemassa. Syötä jokin muu hakemistonimi.");
}

}  // namespace

QString hakemistoehdotus(const QString& yrityksenNimi)
{
    // Other characters are dropped, not replaced: "Mäkelä Oy 24" leaves "MkelOy", which becomes
    // "mkeloy" and is cut to "mkelo". A name without ASCII letters gives an empty proposal, which
    // hakemistoKelpaa refuses on OK.
    QString ehdotus;
    for (QChar merkki : yrityksenNimi)
        if (onAsciiKirjain(merkki)) ehdotus += merkki;
    return ehdotus.toLower().left(5);
}

bool HakemistoOK(const QString& hakemisto)
{
    // std::all_of is true for an empty range, so the first test is what refuses an empty name.
    // Trimming serves that test alone: a space inside or around the name still fails the second
    // one.
    return !hakemisto.trimmed().isEmpty() && std::all_of(hakemisto.begin(), hakemisto.end(), onAsciiKirjainTaiNumero);
}

frmUusiYritys::frmUusiYritys(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUusiYritys"));
    setWindowTitle(QStringLiteral("Luo uusi yritys"));

    // The settings file of the company lists these boxes in this order, the name first.
    txtNimi_ = ui::control<QLineEdit>(this, QStringLiteral("txtNimi"));
    // Not for the user: cmdOK_Click fills it with the company name just before the form is saved
    // to perus.oma.
    txtNimi_->hide();
    txtHakemisto_ = ui::control<QLineEdit>(this, QStringLiteral("txtHakemisto"));
    // Wider than the 8 characters that hakemistoKelpaa allows, so a name of 9 to 32 characters is
    // answered with a message on OK instead of being cut while typed.
    txtHakemisto_->setMaxLength(32);
    txtYrityksenNimi_ = ui::control<QLineEdit>(this, QStringLiteral("txtYrityksenNimi"));
    lblAppPath_ = ui::control<QLabel>(this, QStringLiteral("lblAppPath"));
    connect(txtYrityksenNimi_, &QLineEdit::textChanged, this, &frmUusiYritys::txtYrityksenNimi_Change);

    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmUusiYritys::cmdOK_Click);

    auto* polku = new QHBoxLayout;
    polku->setSpacing(0);
    polku->addWidget(lblAppPath_);
    polku->addWidget(txtHakemisto_, 1);
    auto* lomake = new QFormLayout;
    ui::addLabelledRow(lomake, QStringLiteral("lblYrityksenNimi"), QStringLiteral("&Yrityksen nimi"),
                       txtYrityksenNimi_);
    auto* lblHakemisto = ui::control<QLabel>(this, QStringLiteral("lblHakemisto"), QStringLiteral("&Hakemisto"));
    lblHakemisto->setBuddy(txtHakemisto_);
    lomake->addRow(lblHakemisto, polku);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(lomake);
    asettelu->addSpacing(8);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    // The name comes first: typing it proposes the folder.
    ui::tabOrder({txtYrityksenNimi_, txtHakemisto_, cmdOK, cmdPeruuta});
    txtYrityksenNimi_->setFocus();

    Form_Load();
    setMinimumWidth(460);
    setFixedHeight(sizeHint().height());
}

void frmUusiYritys::Form_Load()
{
    se_DebugOtsikko(this);
    lblAppPath_->setText(gJuurenPolku);
}

void frmUusiYritys::txtYrityksenNimi_Change()
{
    // Replaces the whole box, so a folder typed by hand is lost if the name is changed after it.
    txtHakemisto_->setText(hakemistoehdotus(txtYrityksenNimi_->text()));
}

bool frmUusiYritys::hakemistoKelpaa(const QString& polku)
{
    // The first failing test gives the message, and the disk is looked at last, for a well-formed
    // name only. "abc-1" passes the length test and stops at the character test.
    const QString hakemisto = txtHakemisto_->text();
    QString viesti;
    if (hakemisto.size() > 8 || hakemisto.trimmed().isEmpty())
        viesti = QStringLiteral("Anna hakemistolle 1-8 merkkiä pitkä nimi");
    else if (!HakemistoOK(hakemisto))
        viesti = QStringLiteral("Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)");
    else if (fe_OnkoHakemisto(polku))
        viesti = onJoOlemassa(polku);
    if (!viesti.isEmpty()) ui::MsgBox(viesti);
    return viesti.isEmpty();
}

// The company's folder, made by this dialog. One that another workstation made after the look
// above is told as existing, and the dialog stays open.
bool frmUusiYritys::luoHakemisto(const QString& polku)
{
    // Only Luotu lets cmdOK_Click go on, so a folder that turned up since the check is not taken
    // over as the new company's.
    switch (luoUusiHakemisto(polku)) {
    case UusiHakemisto::Luotu: return true;
    case UusiHakemisto::OnJo: ui::MsgBox(onJoOlemassa(polku)); break;
    case UusiHakemisto::EiLuotu: ui::MsgBox(QStringLiteral("Pulma hakemistoa luotaessa.")); break;
    }
    return false;
}

void frmUusiYritys::cmdOK_Click()
{
    // Joined without a separator, so gJuurenPolku must end with one.
    const QString polku = gJuurenPolku + txtHakemisto_->text();
    if (!hakemistoKelpaa(polku)) return;
    Sisaantulo sisaantulo;
    trapped(0, "frmUusiYritys", "cmdOK_Click", [&] {
        // Leaves the lambda only: leimaAloitettu is still false, the dialog stays open and another
        // name can be tried.
        if (!luoHakemisto(polku)) return;
        gYrityksenNimi = txtYrityksenNimi_->text();
        gYrityksenHakemisto = polku + QDir::separator();
        se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, QStringLiteral("alkoi"));
        // Set after the stamp call has returned, so a stamp that failed with an error does not
        // count as begun.
        sisaantulo.leimaAloitettu = true;
        // Reports printed before the company is first entered from the list carry a date too.
        kirjoitaTulostuspaiva();
        txtNimi_->setText(gYrityksenNimi);
        se_TallennaLomakkeenOletukset(gYrityksenHakemisto + QStringLiteral("perus.oma"), this);
        se_OletusKyselyt();
        // The ledger bears the folder's name: folder "mkelo" gives mkelo.kvo inside it. The backup
        // command of the company list builds the same path from the folder.
        gOstoreskontraKanta = gYrityksenHakemisto + txtHakemisto_->text() + QStringLiteral(".kvo");
        alv_AlustaPerusAlv();
        gTyovaihe = QStringLiteral("mk");
        frmYritykset::pura();
        // The dialog's event loop ends only when this handler returns, so the next call still runs
        // inside it.
        accept();
        KaynnistaMyyjakortistoVelhosta();
    });
    if (sisaantulo.leimaAloitettu) palaaJosEiIkkunaa(sisaantulo);
}
