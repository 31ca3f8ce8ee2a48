/*
 * Lets the user enter the worker's name for time stamps on this computer, and supplies the
 * explanation label that the related settings dialog also uses. The box starts with the first line
 * of the name file; OK puts the text in gTyontekijanNimi and in the file, while cancel changes
 * neither.
 */
#include "shell/frmtyontekijannimi.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the label as a child of the given form; the caller still has to add it to its layout.
QLabel* aikaleimanSelitys(QWidget* lomake)
{
    auto* lblSelitys = ui::control<QLabel>(
        lomake, QStringLiteral("lblSelitys"),
        QStringLiteral("Tämä ohjelma merkitsee aikaleiman, kun menet johonkin yritykseen tai tulet sieltä pois. "
                       "Aikaleimoja käytetään työskentelyajan raportointiin Kelvio Tehtäväseuranta -ohjelmassa. "
                       "Aikaleimaan voit määrittää työntekijän nimen. Määritys on konekohtainen (verkkokäytössä "
                       "työasemakohtainen), kaikille Kelvio-ohjelmille yhteinen."));
    lblSelitys->setWordWrap(true);
    // A wrapped label has no natural width of its own, so the minimum keeps the long text from
    // becoming a narrow, tall column in the fixed-size dialog.
    lblSelitys->setMinimumWidth(420);
    return lblSelitys;
}

frmTyontekijanNimi::frmTyontekijanNimi(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTyontekijanNimi"));
    ui::setCaption(this, QStringLiteral("Aikaleiman työntekijännimen syöttäminen"));
    se_DebugOtsikko(this);

    auto* lblSelitys = aikaleimanSelitys(this);
    auto* lblNimi = ui::control<QLabel>(this, QStringLiteral("lblTyontekijanNimi"),
                                        QStringLiteral("Tällä koneella työntekijän nimi on"));
    txtTyontekijanNimi_ = ui::control<QLineEdit>(this, QStringLiteral("txtTyontekijanNimi"));
    lblNimi->setBuddy(txtTyontekijanNimi_);

    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmTyontekijanNimi::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblSelitys);
    asettelu->addSpacing(8);
    asettelu->addWidget(lblNimi);
    asettelu->addWidget(txtTyontekijanNimi_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);

    txtTyontekijanNimi_->setText(fe_LueEnsimmainenRivi(fe_AikaleimaTyontekijanNimitiedosto()));
}

void frmTyontekijanNimi::cmdOK_Click()
{
    // The running program has the new name at once, and the file keeps it for later. The text is
    // taken as typed, so an empty box gives an empty name.
    gTyontekijanNimi = txtTyontekijanNimi_->text();
    se_KirjoitaTiedosto(fe_AikaleimaTyontekijanNimitiedosto(), gTyontekijanNimi);
    accept();
}
