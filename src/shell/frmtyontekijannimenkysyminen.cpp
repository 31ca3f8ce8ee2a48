/*
 * A dialog with one tick box that decides whether the worker's name is asked for at each start.
 * The box is filled from the settings file when the dialog is built and saved to the same file on
 * OK; cancel leaves the file alone.
 */
#include "shell/frmtyontekijannimenkysyminen.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"
#include "shell/frmtyontekijannimi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmTyontekijanNimenKysyminen::frmTyontekijanNimenKysyminen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTyontekijanNimenKysyminen"));
    ui::setCaption(this, QStringLiteral("Aikaleiman työntekijännimen kysymisen määritys"));
    se_DebugOtsikko(this);

    // The same explanatory text as in the name dialog, from one shared function, so a change of
    // wording there shows in both.
    auto* lblSelitys = aikaleimanSelitys(this);
    auto* chkKysyAinaUudelleen = ui::control<QCheckBox>(
        this, QStringLiteral("chkKysyAinaUudelleen"),
        QStringLiteral("Kysy aikaleiman työntekijän nimi uudelleen jokaisella käynnistyskerralla"));

    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmTyontekijanNimenKysyminen::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblSelitys);
    asettelu->addSpacing(8);
    asettelu->addWidget(chkKysyAinaUudelleen);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);

    // Comes last because it works on the dialog's controls, which must exist by then.
    se_LueLomakkeenOletukset(fe_AikaleimaTyontekijanKysymistiedosto(), this);
}

void frmTyontekijanNimenKysyminen::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(fe_AikaleimaTyontekijanKysymistiedosto(), this);
    accept();
}
