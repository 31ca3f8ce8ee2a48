#include "reports/frmavperpvmjarj.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/database.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "reports/tulosta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmAvPerPvmJarj::frmAvPerPvmJarj()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      lstKentta_(ui::control<QComboBox>(this, QStringLiteral("lstKentta"))),
      chkRajataan_(ui::control<QCheckBox>(this, QStringLiteral("chkRajataan"),
                                          QStringLiteral("Rajataan avoimet-per pvm alla olevan SQL-ehtolauseen mukaan "))),
      txtRajaus_(ui::control<QPlainTextEdit>(this, QStringLiteral("txtRajaus")))
{
    setObjectName(QStringLiteral("frmAvPerPvmJarj"));
    ui::setCaption(this, QStringLiteral("Avointen per pvm tulostusjärjestys"));
    auto* ohje = ui::control<QLabel>(this, QStringLiteral("lblKentta"),
                                     QStringLiteral("Valitse kenttä, jonka mukaan järjestettynä tulostan avoimet ostolaskut"));
    ohje->setBuddy(lstKentta_);
    txtRajaus_->setMinimumSize(ui::twipsToPixels(6000), ui::twipsToPixels(1200));
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmAvPerPvmJarj::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(lstKentta_);
    asettelu->addWidget(chkRajataan_);
    asettelu->addWidget(
        ui::control<QLabel>(this, QStringLiteral("lblEsim"), QStringLiteral("(esim [Tavaran selostus] LIKE '2020*')")));
    asettelu->addWidget(txtRajaus_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    connect(chkRajataan_, &QCheckBox::toggled, txtRajaus_, &QWidget::setEnabled);
    txtRajaus_->setEnabled(false);
    Form_Load();
}

void frmAvPerPvmJarj::nayta()
{
    frmAvPerPvmJarj kysely;
    kysely.exec();
}

void frmAvPerPvmJarj::Form_Load()
{
    trapped(6004, "frmAvPerPvmJarj", "Form_Load", [this] {
        se_DebugOtsikko(this);
        lstKentta_->addItems(tulosta::perPvmJarjestykset());
        lstKentta_->setCurrentText(tulosta::perPvmJarjestys());
        se_LueLomakkeenOletukset(tulosta::perPvmLomake(), this);
    });
}

void frmAvPerPvmJarj::cmdOK_Click()
{
    gPeruttu = false;
    se_KirjoitaTiedosto(gYrityksenHakemisto + tulosta::perPvmJarjestysTiedosto, lstKentta_->currentText());
    se_TallennaLomakkeenOletukset(tulosta::perPvmLomake(), this);
    accept();
}

void frmAvPerPvmJarj::reject()
{
    gPeruttu = true;
    QDialog::reject();
}
