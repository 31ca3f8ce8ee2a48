#include "shell/kytkennat.h"

#include "backup/vezuvuvlenu.h"
#include "common/euro.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "ledger/ostolaskut.h"
#include "payments/monipankkiyhteys.h"
#include "register/frmhaku.h"
#include "register/frmlisaamyyja.h"
#include "register/frmpaivitamyyja.h"
#include "reports/myyjatilastot.h"
#include "reports/tulosta.h"
#include "shell/aikaleima.h"
#include "shell/aloitus.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmmdi.h"
#include "shell/frmyritykset.h"
#include "shell/ohje.h"
#include "shell/suosikit.h"

#include <QMenu>

void kytkeAlakerroksiin()
{
    core::Hooks& hooks = core::hooks();
    hooks.printWrappedText = [](const QString& teksti) { se_TulostaTekstiRivitettyna(teksti); };
    hooks.stampEnd = [] { se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, QStringLiteral("päättyi")); };
    hooks.searchSupport = [](const QString& hakusanat) { se_OhjeToiminto(2, hakusanat); };
    hooks.addToFrame = [](QWidget* ikkuna) { return frmMDI::lataa()->lisaaLapsi(ikkuna); };
    hooks.showFramePrintMenu = [](bool nakyy) {
        if (frmMDI* kehys = frmMDI::ladattu()) kehys->mnuTulosta()->menuAction()->setVisible(nakyy);
    };
    hooks.cloudMarker = [] { return fe_pilvi(1); };
    hooks.perUserSetting = kayttajakohtainenAsetus;
    hooks.expandEnvironment = fe_MuodostaHakemistopolkuEnv;
    hooks.printLandscape = AsetaTulostusVaakasuuntaan;
    hooks.printFitting = TulostaSaraanMahtuen;
    hooks.remoteSupport = sremo_KaynnistaAsenna;
    hooks.openHelpPage = [](const QString& avain) { se_AvaaNettisivu(ohjeAsetus(avain)); };
    hooks.showLocaleReport = se_NaytaMaaAsetukset;
    hooks.showSearch = NaytaHakuIkkuna;
    hooks.openWebPage = se_AvaaNettisivu;
    hooks.bankProgramExists = monipankki::onOlemassa;
    hooks.fetchBankMaterial = fe_MonipankkiNouto;
    hooks.refreshOpenItems = NaytaAvoimetLaskut;
    hooks.refreshCompanyList = paivitaYritysluettelo;
    hooks.sendKeys = LahetaNappaimia;
    hooks.addSeller = frmLisaaMyyja::nayta;
    hooks.updateSeller = frmPaivitaMyyja::nayta;
    hooks.vatAccounts = [] {
        const frmMDI* kehys = frmMDI::ladattu();
        return kehys ? kehys->datALV() : nullptr;
    };
    hooks.selectedCompany = frmYritykset::valittuYritys;
    asetaTiedostonNayttaja(se_AvaaTiedostoEditoriin);
}
