#pragma once
// Program-wide state. Every program-wide variable lives here and nowhere else; tests start
// from a clean state with resetGlobals().
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace jet {
class Database;
class Recordset;
}

// Start-up, data root and the open company
extern QString gQYProjekti;          // program code "QD"
extern QString gVersio;
extern QString gJuurenPolku;         // data root, with its trailing separator
extern QString gYrityksenHakemisto;  // open company's folder, with its trailing separator
extern QString gYrityksenNimi;
extern QString gOstoreskontraKanta;  // ledger database path
extern QString gTyovaihe;            // "ol", "mk" or "pk"
extern QString gRahayksikko;         // "EURO" or "mk"
extern QString gKasiteltavaTietokanta;
extern bool gPeruttu;                // the last modal dialog was cancelled
extern bool gYritysAvattu;
extern bool gTutkiVarattu;
extern bool gTauolla;
extern bool gPoistutaanYrityksesta;
extern QString gVarattuTiedosto;     // "~varattu.txt"
extern QString gTyontekijanNimi;
extern bool gDebug;
extern bool gNoutoYritysluettelosta;
extern bool gKaynnistysvirhe;
extern double gEuroKerroin;
extern QString gSalasana;
extern QString gSalausAvain;
extern QString gApppath;            // fe_apppath's result, found once per run
extern QString gPilvi;              // the cloud marker's value once read as non-empty

// Time stamps
extern std::shared_ptr<jet::Database> gAikaleimaKanta;
extern std::shared_ptr<jet::Recordset> gAikaleimaRs;

// Printing
extern QString gHiljennaPDF482;      // "kyllä", "ei" or empty
extern bool gTulostusPeruttu;
extern QString gAlkuperainenTulostin;  // the printer in use before the run's first switch by name

// Clipboard outputs and paste
extern qsizetype gLeikepoydanEnimmaispituus;  // the longest clipboard text written or pasted

// Open register and search
extern QString gKortistoKanta;
extern QString gKortistoTaulu;
extern std::shared_ptr<jet::Recordset> gKortistoRs;
extern QString gKortistoLaji;
extern QString gRaporttiHakemisto;
extern QString gKortistoSana;
extern QString gKortistoOletustaulu;
extern QString gKortistoPaate;
extern QString gHakuKohde;           // "myyjäkortisto", "avostol" or "kaikkirstapahtumat"
extern bool gJarjestaRajatut;
extern QString gYhdistettavaTaulu;
extern bool gMyyjanumeroAsetetaan;

// Chart of accounts
extern int gTilikartanHakukohta;     // where the account picker's next search starts

// Payments
extern QString gMaksutili;           // paying account's key, "****" for none
extern QString gMaksuaineisto;       // "SEPA", "LMP" or empty
extern QDate gMaksupaiva;
extern QString gMaksupaivaTapa;      // "vertailupäivä", "eräpäivä" or "kassapäivä"
extern bool gPaperilistaKaynnissa;
extern bool gMaksutiedostoKaynnissa;
extern QString gSepaUTF8;            // "ok" writes real UTF-8
extern bool gFIBICmukaan;
extern bool gEiTuotavaa;
extern bool gEiAineistoja;
extern bool gFinvoiceEiTuotu;

// Open items: the open-items window's recordset, which marking, the payment lists and recording
// work on; and how a reload of it and a search's result are shown, set by the work mode that
// shows the ledger's windows (empty when no window shows them).
extern std::shared_ptr<jet::Recordset> gAvoimetRs;
extern std::function<void()> gNaytaAvoimetIkkuna;
extern std::function<void(std::shared_ptr<jet::Recordset>, double)> gNaytaHaetutAvoimet;

// Report periods
extern QDate gJaksonAlku;
extern QDate gJaksonLoppu;
extern QDate gErapAlku;
extern QDate gErapLoppu;
extern QString gOtsikko;

// Register imports of the family's other programs
extern int gMelvioKenttienLkm;
extern QStringList gMelvioKentat;
extern QVector<int> gMelvioPituudet;

// Identity codes and tracing
extern bool gUudetVuosisatamerkit;
extern QString gDebugKooste;
extern int gDebugTiedosto;

void resetGlobals();
