#include "shell/tyovaihe.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/virheraportti.h"
#include "einvoice/frmmaaritafinvoicenkohdistus.h"
#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmmaksutili.h"
#include "ledger/frmtiliointipohjat.h"
#include "ledger/ostolaskut.h"
#include "ledger/pvmero.h"
#include "payments/frmlmp.h"
#include "payments/frmsepatilisiirto.h"
#include "payments/lmp.h"
#include "platform/jet/database.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "register/frmmaaritamyyjakortisto.h"
#include "register/frmmykortvinkki.h"
#include "register/koastuote.h"
#include "register/kotiedosto.h"
#include "reports/frmrahoitusennuste.h"
#include "reports/frmreskausi.h"
#include "reports/frmsqltilasto.h"
#include "reports/myyjatilastot.h"
#include "reports/paivakirjat.h"
#include "reports/sqltilasto.h"
#include "reports/tulosta.h"
#include "shell/frmmdi.h"
#include "shell/frmperustiedot.h"
#include "shell/frmtulostuspaiva.h"
#include "shell/suosikit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

void siirryYrityksenHakemistoon()
{
    const QString hakemisto = os::nativePath(gYrityksenHakemisto);
    if (!QDir::setCurrent(hakemisto)) vb::raise(76, hakemisto);
}

void otsikoi(frmMDI* kehys)
{
    const QString otsikko = gTyovaihe == QLatin1String("pk")
        ? QStringLiteral("KELVIO KORTISTO - ") + gYrityksenNimi + QStringLiteral(" - ") + gRahayksikko
        : QStringLiteral("KELVIO OSTORESKONTRA - ") + gYrityksenNimi;
    QCoreApplication::setApplicationName(otsikko);
    kehys->setWindowTitle(otsikko);
}

// The state every register mode starts from; the register itself is chosen after.
void aloitaKortistotila(const QString& tila, const QString& laji)
{
    gTyovaihe = tila;
    gKortistoLaji = laji;
    gRaporttiHakemisto = gJuurenPolku;
    AsetaSanat();
}

// The quick card view's frame, with no register chosen yet.
void naytaPikakortistonKehys()
{
    aloitaKortistotila(QStringLiteral("pk"), QStringLiteral("pika"));
    gKortistoKanta.clear();
    frmMDI* kehys = frmMDI::lataa();
    otsikoi(kehys);
    kehys->naytaJatka(false);
    kehys->showMaximized();
}

// The items of the open-items window whose windows belong to the shell.
void kytkeAvoimienValikot(frmAvoimet* ikkuna)
{
    auto kytke = [ikkuna](const char* nimi, std::function<void()> toiminto) {
        QAction* kohta = ikkuna->findChild<QAction*>(QString::fromUtf8(nimi));
        kohta->setEnabled(true);
        QObject::connect(kohta, &QAction::triggered, ikkuna, [toiminto = std::move(toiminto)] { toiminto(); });
    };
    // A report's "&Ruudulle...", "&Paperille..." and "&Leikepöydälle..." give it its output.
    const std::pair<const char*, void (*)(const QString&)> raportit[] = {
        {"mnuSaapuneet", SaapuneetLaskut},
        {"mnuSaapuneetEraantyvat", SaapuneetEraantyvat},
        {"mnuMaksetut", MaksetutLaskut},
        {"mnuMaksueralista", Maksueralista},
        {"mnuAvoimetLaskut", AvoimetLaskut},
        {"mnuAvoimetPerPvm", [](const QString& tapa) { AvoimetPerPvm(tapa); }},
        {"mnuAvoimetPerPvmMyyjittain", [](const QString& tapa) { AvoimetPerPvm(tapa, true); }},
        {"mnuEraantymispaiva", Eraantymispaiva},
        {"mnuEraantyneet", Eraantyneet},
        {"mnuErPaivanSummat", [](const QString& tapa) { ErPaivanSummat(tapa, true); }},
        {"mnuErPaivanSummatIlmanNollia", [](const QString& tapa) { ErPaivanSummat(tapa, false); }},
        {"mnuErViikonSummat", ErViikonSummat},
        {"mnuKassaAlennukset", KassaAleRaportti},
        {"mnuOstotMyyjalta", OstotMyyjalta},
        {"mnuMyyjanAvoimet", MyyjanAvoimet},
        {"mnuTavaraostot", Tavaraostot}};
    const std::pair<const char*, const char*> tavat[] = {{"Ruudulle", "ruutu"}, {"Paperille", "paperi"}, {"Leike", "leike"}};
    for (const auto& [valikko, raportti] : raportit) {
        for (const auto& [kohta, tapa] : tavat) {
            const QByteArray nimi = QByteArray(valikko) + kohta;
            kytke(nimi.constData(), [raportti = raportti, tapa = tapa] { raportti(QString::fromUtf8(tapa)); });
        }
    }
    kytke("mnuResKausi", frmResKausi::nayta);
    kytke("mnuErPaivanLaskut", ErPaivanLaskut);
    kytke("mnuRahoitusennuste", frmRahoitusennuste::nayta);
    kytke("mnuMyyjienKaikki", MyyjienKaikkiLaskut);
    kytke("mnuMyyjienAvoimet", MyyjienAvoimetLaskut);
    kytke("mnuMyyjienSaldotRuudulle", [] { MyyjienAvoimetSaldot(QStringLiteral("ruutu")); });
    kytke("mnuMyyjienSaldotPaperille", [] { MyyjienAvoimetSaldot(QStringLiteral("paperi")); });
    kytke("mnuPerustiedot", [] { frmPerustiedot::nayta(); });
    kytke("mnuTulostuspaiva", [ikkuna] { frmTulostuspaiva::nayta(ikkuna); });
    kytke("mnuMyyjakortistonPolku", [ikkuna] { frmMaaritaMyyjakortisto::nayta(ikkuna); });
    kytke("mnuFinvoicenKohdistus", [ikkuna] { frmMaaritaFinvoicenKohdistus::nayta(ikkuna); });
    kytke("mnuLaskupaivakirja", Laskupaivakirja);
    kytke("mnuLaskupaivakirjaTileittain", LaskupaivakirjaTileittain);
    kytke("mnuLaskupaivakirjaKustp", LaskupaivakirjaTileittainKustannuspaikoittain);
    kytke("mnuKustpYhteenvetoOstorKp", KustannuspaikkayhteenvetoOstorKp);
    kytke("mnuKustpYhteenvetoKirjanpKp", KustannuspaikkayhteenvetoKirjanpKp);
    kytke("mnuSuorituspaivakirja", Suorituspaivakirja);
    kytke("mnuSuorituspaivakirjaTileittain", SuorituspaivakirjaTileittain);
    kytke("mnuLuoKyselyita", [] { frmSQLtilasto::avaa(); });
    for (int n = 1; n <= sqltilasto::viimeinenKysely; ++n) {
        QAction* kysely = ikkuna->findChild<QAction*>(QStringLiteral("mnuSQLKysely_%1").arg(n));
        QObject::connect(kysely, &QAction::triggered, ikkuna, [n] { frmSQLtilasto::avaa(n); });
    }
    kytke("mnuMuokkaaSuosikkeja", [ikkuna] { se_suosikit(ikkuna, -1); });
    se_suosikit(ikkuna, -2);
    se_suosikit(ikkuna, 0);
}

void naytaAvoimetIkkunassa(double avoinnaYhteensa, double maksuunYhteensa)
{
    const bool ladattu = frmAvoimet::ladattu();
    frmAvoimet::nayta(avoinnaYhteensa, maksuunYhteensa);
    if (!ladattu && frmAvoimet::ladattu()) kytkeAvoimienValikot(frmAvoimet::ladattu());
}

}  // namespace

void KaynnistaOstolaskutila()
{
    int paikka = 1;
    try {
        ui::prompts().setBusy(true);
        paikka = 2;
        LisaaTositenumeroKentta();
        paikka = 3;
        siirryYrityksenHakemistoon();
        paikka = 4;
        gTyovaihe = QStringLiteral("ol");
        gRahayksikko = gPT(QStringLiteral("lstRahayksikko"));
        gNaytaAvoimetIkkuna = naytaAvoimetIkkunassa;
        gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;
        gKysyMaksutili = [] { return frmMaksutili::kysy(QStringLiteral("Tallenna maksut")); };
        lmpKytkennat().tarkistaPvmEro = TarkistaPvmEro;
        lmpKytkennat().suljeRuudulleMaksulista = SuljeRuudulleMaksulista;
        maksulistaIkkunat().kysyMaksutili = frmMaksutili::kysy;
        maksulistaIkkunat().avaaLmp = frmLMP::avaa;
        maksulistaIkkunat().avaaSepa = frmSEPAtilisiirto::avaa;
        paikka = 5;
        frmMDI* kehys = frmMDI::lataa();
        otsikoi(kehys);
        paikka = 7;
        kehys->show();
        paikka = 8;
        LisaaViestiKentat();
        paikka = 9;
        frmTiliointipohjat::nayta();
        paikka = 10;
        NaytaAvoimetLaskut();
        paikka = 11;
        ui::prompts().setBusy(false);
    } catch (...) {
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(0, QStringLiteral("Työvaihe"),
                         QStringLiteral("KaynnistaOstolaskutila, paikka = %1").arg(paikka));
    }
}

void KaynnistaMyyjakortisto(const QString& polku, bool naytaJatka)
{
    trapped(0, "Työvaihe", "KaynnistaMyyjakortisto", [&] {
        ui::prompts().setBusy(true);
        aloitaKortistotila(QStringLiteral("mk"), QString());
        gKortistoKanta = polku;
        siirryYrityksenHakemistoon();
        gKortistoTaulu = QStringLiteral("Myyjät");
        frmMDI* kehys = frmMDI::lataa();
        otsikoi(kehys);
        kehys->naytaJatka(naytaJatka);
        kehys->showMaximized();
        OtaKortistoKayttoon(naytaJatka);
        ui::prompts().setBusy(false);
    });
}

void KaynnistaMyyjakortistoVelhosta()
{
    trapped(0, "Työvaihe", "KaynnistaMyyjakortistoVelhosta", [] {
        AsetaSanat();
        const QString polku = Myyjakortisto();
        if (polku.isEmpty()) return;
        if (QFileInfo::exists(polku)) {
            jet::Database kanta = jet::Database::open(polku);
            avaaKortistonRs(kanta, QStringLiteral("Myyjät"));
        } else {
            LuoUusiTietokanta(polku);
        }
        KaynnistaMyyjakortisto(polku, true);
        frmMykortvinkki::nayta(frmMDI::ladattu());
    });
}

void KaynnistaPikakortistoTasta()
{
    trapped(0, "Työvaihe", "KaynnistaPikakortistoTasta", [] {
        naytaPikakortistonKehys();
        gKortistoKanta = gOstoreskontraKanta;
        valitseKortistonTaulu(Taulunvalinta::Pikakortisto, {});
    });
}

void KaynnistaPikakortistoValitusta()
{
    trapped(0, "Työvaihe", "KaynnistaPikakortistoValitusta", [] {
        frmMDI::pura();
        naytaPikakortistonKehys();
        AvaaKortisto();
    });
}

void otsikoiYritys()
{
    if (frmMDI* kehys = frmMDI::ladattu()) otsikoi(kehys);
}
