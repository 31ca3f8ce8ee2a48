#include "core/globals.h"

QString gQYProjekti;
QString gVersio;
QString gJuurenPolku;
QString gYrityksenHakemisto;
QString gYrityksenNimi;
QString gOstoreskontraKanta;
QString gTyovaihe;
QString gRahayksikko;
QString gKasiteltavaTietokanta;
bool gPeruttu;
bool gYritysAvattu;
bool gTutkiVarattu;
bool gTauolla;
bool gPoistutaanYrityksesta;
QString gVarattuTiedosto;
QString gTyontekijanNimi;
bool gDebug;
bool gNoutoYritysluettelosta;
bool gKaynnistysvirhe;
double gEuroKerroin;
QString gSalasana;
QString gSalausAvain;
QString gApppath;
QString gPilvi;

std::shared_ptr<jet::Database> gAikaleimaKanta;
std::shared_ptr<jet::Recordset> gAikaleimaRs;

QString gHiljennaPDF482;
bool gTulostusPeruttu;
QString gAlkuperainenTulostin;
qsizetype gLeikepoydanEnimmaispituus;

QString gKortistoKanta;
QString gKortistoTaulu;
std::shared_ptr<jet::Recordset> gKortistoRs;
QString gKortistoLaji;
QString gRaporttiHakemisto;
QString gKortistoSana;
QString gKortistoOletustaulu;
QString gKortistoPaate;
QString gHakuKohde;
bool gJarjestaRajatut;
QString gYhdistettavaTaulu;
bool gMyyjanumeroAsetetaan;
int gTilikartanHakukohta;

QString gMaksutili;
QString gMaksuaineisto;
QDate gMaksupaiva;
QString gMaksupaivaTapa;
bool gPaperilistaKaynnissa;
bool gMaksutiedostoKaynnissa;
QString gSepaUTF8;
bool gFIBICmukaan;
bool gEiTuotavaa;
bool gEiAineistoja;
bool gFinvoiceEiTuotu;

std::shared_ptr<jet::Recordset> gAvoimetRs;
std::function<void()> gNaytaAvoimetIkkuna;
std::function<void(std::shared_ptr<jet::Recordset>, double)> gNaytaHaetutAvoimet;

QDate gJaksonAlku;
QDate gJaksonLoppu;
QDate gErapAlku;
QDate gErapLoppu;
QString gOtsikko;

int gMelvioKenttienLkm;
QStringList gMelvioKentat;
QVector<int> gMelvioPituudet;

bool gUudetVuosisatamerkit;
QString gDebugKooste;
int gDebugTiedosto;

void resetGlobals()
{
    gQYProjekti = QStringLiteral("QD");
    gVersio = QStringLiteral("6.0");
    gJuurenPolku.clear();
    gYrityksenHakemisto.clear();
    gYrityksenNimi.clear();
    gOstoreskontraKanta.clear();
    gTyovaihe.clear();
    gRahayksikko.clear();
    gKasiteltavaTietokanta.clear();
    gPeruttu = false;
    gYritysAvattu = false;
    gTutkiVarattu = false;
    gTauolla = false;
    gPoistutaanYrityksesta = false;
    gVarattuTiedosto = QStringLiteral("~varattu.txt");
    gTyontekijanNimi.clear();
    gDebug = false;
    gNoutoYritysluettelosta = false;
    gKaynnistysvirhe = false;
    gEuroKerroin = 5.94573;
    gSalasana.clear();
    gSalausAvain.clear();
    gApppath.clear();
    gPilvi.clear();
    gAikaleimaRs.reset();
    gAikaleimaKanta.reset();
    gHiljennaPDF482.clear();
    gTulostusPeruttu = false;
    gAlkuperainenTulostin.clear();
    gLeikepoydanEnimmaispituus = 64 * 1024 * 1024;
    gKortistoKanta.clear();
    gKortistoTaulu.clear();
    gKortistoRs.reset();
    gKortistoLaji.clear();
    gRaporttiHakemisto.clear();
    gKortistoSana.clear();
    gKortistoOletustaulu.clear();
    gKortistoPaate.clear();
    gHakuKohde.clear();
    gJarjestaRajatut = false;
    gYhdistettavaTaulu.clear();
    gMyyjanumeroAsetetaan = false;
    gTilikartanHakukohta = 0;
    gMaksutili.clear();
    gMaksuaineisto.clear();
    gMaksupaiva = QDate();
    gMaksupaivaTapa.clear();
    gPaperilistaKaynnissa = false;
    gMaksutiedostoKaynnissa = false;
    gSepaUTF8.clear();
    gFIBICmukaan = false;
    gEiTuotavaa = false;
    gEiAineistoja = false;
    gFinvoiceEiTuotu = false;
    gAvoimetRs.reset();
    gNaytaAvoimetIkkuna = {};
    gNaytaHaetutAvoimet = {};
    gJaksonAlku = gJaksonLoppu = gErapAlku = gErapLoppu = QDate();
    gOtsikko.clear();
    gMelvioKenttienLkm = 0;
    gMelvioKentat.clear();
    gMelvioPituudet.clear();
    gUudetVuosisatamerkit = false;
    gDebugKooste.clear();
    gDebugTiedosto = 0;
}

namespace {
// The program starts from the same state a test gets from resetGlobals().
const bool initialised = (resetGlobals(), true);
}
