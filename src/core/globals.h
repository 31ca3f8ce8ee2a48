#pragma once
// Program-wide state. Every program-wide value lives here and nowhere else, in one object with
// the value it has when the program starts, so that resetGlobals() puts every one back and can
// miss none. Each value keeps its g… name as a reference into that object.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

struct OhjelmanTila {
    // Start-up, data root and the open company
    QString gQYProjekti = QStringLiteral("QD");  // program code "QD"
    QString gVersio = QStringLiteral("6.0");
    QString gJuurenPolku;  // data root, with its trailing separator
    QString gYrityksenHakemisto;  // open company's folder, with its trailing separator
    QString gYrityksenNimi;
    QString gOstoreskontraKanta;  // ledger database path
    QString gTyovaihe;  // "ol", "mk" or "pk"
    QString gRahayksikko;  // "EURO" or "mk"
    QString gKasiteltavaTietokanta;
    bool gPeruttu = false;  // the last modal dialog was cancelled
    bool gYritysAvattu = false;
    bool gTutkiVarattu = false;
    bool gTauolla = false;
    bool gPoistutaanYrityksesta = false;
    QString gVarattuTiedosto = QStringLiteral("~varattu.txt");  // "~varattu.txt"
    QString gTyontekijanNimi;
    bool gDebug = false;
    bool gNoutoYritysluettelosta = false;
    bool gKaynnistysvirhe = false;
    double gEuroKerroin = 5.94573;
    QString gSalasana;
    QString gSalausAvain;
    QString gApppath;  // fe_apppath's result, found once per run
    QString gPilvi;  // the cloud marker's value once read as non-empty

    // Time stamps
    std::shared_ptr<jet::Database> gAikaleimaKanta;
    std::shared_ptr<jet::Recordset> gAikaleimaRs;

    // Printing
    QString gHiljennaPDF482;  // "kyllä", "ei" or empty
    bool gTulostusPeruttu = false;
    QString gAlkuperainenTulostin;  // the printer in use before the run's first switch by name

    // Clipboard outputs and paste
    qsizetype gLeikepoydanEnimmaispituus = 64 * 1024 * 1024;  // the longest clipboard text written or pasted

    // Open register and search
    QString gKortistoKanta;
    QString gKortistoTaulu;
    std::shared_ptr<jet::Recordset> gKortistoRs;
    QString gKortistoLaji;
    QString gRaporttiHakemisto;
    QString gKortistoSana;
    QString gKortistoOletustaulu;
    QString gKortistoPaate;
    QString gHakuKohde;  // "myyjäkortisto", "avostol" or "kaikkirstapahtumat"
    bool gJarjestaRajatut = false;
    QString gYhdistettavaTaulu;
    bool gMyyjanumeroAsetetaan = false;

    // Invoice entry: how its callers open it, and whether it is open
    bool gKorjaustila = false;  // a stored invoice is edited
    bool gVainTiliointi = false;  // only the postings of a stored invoice are corrected (gKorjaustila too)
    bool gAvattuKaikista = false;  // the source row is the all-rows window's, not the open items'
    bool gLisaysikkunaAuki = false;  // the entry window is loaded

    // Chart of accounts
    int gTilikartanHakukohta = 0;  // where the account picker's next search starts

    // Payments
    QString gMaksutili = QStringLiteral("****");  // paying account's key, "****" for none
    // The paying-account question of the recording: false when the user cancels; it sets
    // gMaksutili. Empty until the payment lists bring their dialog.
    std::function<bool()> gKysyMaksutili;
    QString gMaksuaineisto;  // "SEPA", "LMP" or empty
    QDate gMaksupaiva;
    QString gMaksupaivaTapa;  // "vertailupäivä", "eräpäivä" or "kassapäivä"
    bool gPaperilistaKaynnissa = false;
    bool gPvmEroKysytty = false;  // the last date plausibility check asked the user
    bool gMaksutiedostoKaynnissa = false;
    QString gSepaUTF8;  // "ok" writes real UTF-8
    bool gFIBICmukaan = false;
    bool gEiTuotavaa = false;
    bool gEiAineistoja = false;
    bool gFinvoiceEiTuotu = false;
    QString gFinvoiceKatselunTapa;  // how the e-invoice viewer was opened: "1" company list, "2" open items

    // Open items: the open-items window's recordset, which marking, the payment lists and recording
    // work on; and how a reload of it (with the open and the marked totals) and a search's result
    // are shown, set by the work mode that shows the ledger's windows (empty when no window shows
    // them).
    std::shared_ptr<jet::Recordset> gAvoimetRs;
    std::function<void(double, double)> gNaytaAvoimetIkkuna;
    std::function<void(std::shared_ptr<jet::Recordset>, double)> gNaytaHaetutAvoimet;

    // Report periods
    QDate gJaksonAlku;
    QDate gJaksonLoppu;
    QDate gErapAlku;
    QDate gErapLoppu;
    QString gOtsikko;

    // Diskette backup: the run's id, the number of the medium in the drive, whether old files on a
    // medium are overwritten without a question (kept from one backup to the next), and the
    // information file of the medium in the drive.
    QString gVarmuuskopioTunniste;
    int gLevykkeenNumero = 1;
    bool gKorvaaAina = false;
    QString gTietojaTiedosto;

    // Register imports of the family's other programs
    int gMelvioKenttienLkm = 0;
    QStringList gMelvioKentat;
    QVector<int> gMelvioPituudet;

    // Identity codes and tracing
    bool gUudetVuosisatamerkit = false;
    QString gDebugKooste;
    int gDebugTiedosto = 0;
};

extern OhjelmanTila ohjelmanTila;

inline QString& gQYProjekti = ohjelmanTila.gQYProjekti;
inline QString& gVersio = ohjelmanTila.gVersio;
inline QString& gJuurenPolku = ohjelmanTila.gJuurenPolku;
inline QString& gYrityksenHakemisto = ohjelmanTila.gYrityksenHakemisto;
inline QString& gYrityksenNimi = ohjelmanTila.gYrityksenNimi;
inline QString& gOstoreskontraKanta = ohjelmanTila.gOstoreskontraKanta;
inline QString& gTyovaihe = ohjelmanTila.gTyovaihe;
inline QString& gRahayksikko = ohjelmanTila.gRahayksikko;
inline QString& gKasiteltavaTietokanta = ohjelmanTila.gKasiteltavaTietokanta;
inline bool& gPeruttu = ohjelmanTila.gPeruttu;
inline bool& gYritysAvattu = ohjelmanTila.gYritysAvattu;
inline bool& gTutkiVarattu = ohjelmanTila.gTutkiVarattu;
inline bool& gTauolla = ohjelmanTila.gTauolla;
inline bool& gPoistutaanYrityksesta = ohjelmanTila.gPoistutaanYrityksesta;
inline QString& gVarattuTiedosto = ohjelmanTila.gVarattuTiedosto;
inline QString& gTyontekijanNimi = ohjelmanTila.gTyontekijanNimi;
inline bool& gDebug = ohjelmanTila.gDebug;
inline bool& gNoutoYritysluettelosta = ohjelmanTila.gNoutoYritysluettelosta;
inline bool& gKaynnistysvirhe = ohjelmanTila.gKaynnistysvirhe;
inline double& gEuroKerroin = ohjelmanTila.gEuroKerroin;
inline QString& gSalasana = ohjelmanTila.gSalasana;
inline QString& gSalausAvain = ohjelmanTila.gSalausAvain;
inline QString& gApppath = ohjelmanTila.gApppath;
inline QString& gPilvi = ohjelmanTila.gPilvi;

inline std::shared_ptr<jet::Database>& gAikaleimaKanta = ohjelmanTila.gAikaleimaKanta;
inline std::shared_ptr<jet::Recordset>& gAikaleimaRs = ohjelmanTila.gAikaleimaRs;

inline QString& gHiljennaPDF482 = ohjelmanTila.gHiljennaPDF482;
inline bool& gTulostusPeruttu = ohjelmanTila.gTulostusPeruttu;
inline QString& gAlkuperainenTulostin = ohjelmanTila.gAlkuperainenTulostin;

inline qsizetype& gLeikepoydanEnimmaispituus = ohjelmanTila.gLeikepoydanEnimmaispituus;

inline QString& gKortistoKanta = ohjelmanTila.gKortistoKanta;
inline QString& gKortistoTaulu = ohjelmanTila.gKortistoTaulu;
inline std::shared_ptr<jet::Recordset>& gKortistoRs = ohjelmanTila.gKortistoRs;
inline QString& gKortistoLaji = ohjelmanTila.gKortistoLaji;
inline QString& gRaporttiHakemisto = ohjelmanTila.gRaporttiHakemisto;
inline QString& gKortistoSana = ohjelmanTila.gKortistoSana;
inline QString& gKortistoOletustaulu = ohjelmanTila.gKortistoOletustaulu;
inline QString& gKortistoPaate = ohjelmanTila.gKortistoPaate;
inline QString& gHakuKohde = ohjelmanTila.gHakuKohde;
inline bool& gJarjestaRajatut = ohjelmanTila.gJarjestaRajatut;
inline QString& gYhdistettavaTaulu = ohjelmanTila.gYhdistettavaTaulu;
inline bool& gMyyjanumeroAsetetaan = ohjelmanTila.gMyyjanumeroAsetetaan;
inline bool& gKorjaustila = ohjelmanTila.gKorjaustila;
inline bool& gVainTiliointi = ohjelmanTila.gVainTiliointi;
inline bool& gAvattuKaikista = ohjelmanTila.gAvattuKaikista;
inline bool& gLisaysikkunaAuki = ohjelmanTila.gLisaysikkunaAuki;

inline int& gTilikartanHakukohta = ohjelmanTila.gTilikartanHakukohta;

inline QString& gMaksutili = ohjelmanTila.gMaksutili;
inline std::function<bool()>& gKysyMaksutili = ohjelmanTila.gKysyMaksutili;
inline QString& gMaksuaineisto = ohjelmanTila.gMaksuaineisto;
inline QDate& gMaksupaiva = ohjelmanTila.gMaksupaiva;
inline QString& gMaksupaivaTapa = ohjelmanTila.gMaksupaivaTapa;
inline bool& gPaperilistaKaynnissa = ohjelmanTila.gPaperilistaKaynnissa;
inline bool& gPvmEroKysytty = ohjelmanTila.gPvmEroKysytty;
inline bool& gMaksutiedostoKaynnissa = ohjelmanTila.gMaksutiedostoKaynnissa;
inline QString& gSepaUTF8 = ohjelmanTila.gSepaUTF8;
inline bool& gFIBICmukaan = ohjelmanTila.gFIBICmukaan;
inline bool& gEiTuotavaa = ohjelmanTila.gEiTuotavaa;
inline bool& gEiAineistoja = ohjelmanTila.gEiAineistoja;
inline bool& gFinvoiceEiTuotu = ohjelmanTila.gFinvoiceEiTuotu;
inline QString& gFinvoiceKatselunTapa = ohjelmanTila.gFinvoiceKatselunTapa;

inline std::shared_ptr<jet::Recordset>& gAvoimetRs = ohjelmanTila.gAvoimetRs;
inline std::function<void(double, double)>& gNaytaAvoimetIkkuna = ohjelmanTila.gNaytaAvoimetIkkuna;
inline std::function<void(std::shared_ptr<jet::Recordset>, double)>& gNaytaHaetutAvoimet =
    ohjelmanTila.gNaytaHaetutAvoimet;

inline QDate& gJaksonAlku = ohjelmanTila.gJaksonAlku;
inline QDate& gJaksonLoppu = ohjelmanTila.gJaksonLoppu;
inline QDate& gErapAlku = ohjelmanTila.gErapAlku;
inline QDate& gErapLoppu = ohjelmanTila.gErapLoppu;
inline QString& gOtsikko = ohjelmanTila.gOtsikko;

inline QString& gVarmuuskopioTunniste = ohjelmanTila.gVarmuuskopioTunniste;
inline int& gLevykkeenNumero = ohjelmanTila.gLevykkeenNumero;
inline bool& gKorvaaAina = ohjelmanTila.gKorvaaAina;
inline QString& gTietojaTiedosto = ohjelmanTila.gTietojaTiedosto;

inline int& gMelvioKenttienLkm = ohjelmanTila.gMelvioKenttienLkm;
inline QStringList& gMelvioKentat = ohjelmanTila.gMelvioKentat;
inline QVector<int>& gMelvioPituudet = ohjelmanTila.gMelvioPituudet;

inline bool& gUudetVuosisatamerkit = ohjelmanTila.gUudetVuosisatamerkit;
inline QString& gDebugKooste = ohjelmanTila.gDebugKooste;
inline int& gDebugTiedosto = ohjelmanTila.gDebugTiedosto;

// Every program-wide value back to its start.
void resetGlobals();

// A fresh program state: every loaded window unloaded first (their unload steps may still write
// into the data root), then the hooks of the upper floors, the platform's hidden values and
// every program-wide value back to their start.
void resetProgramState();
