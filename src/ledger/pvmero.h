#pragma once
// The plausibility check of a typed date: an invoice date or a payment date further from today
// than the company allows has to be confirmed. The limits and switches are the saved state of
// the dialog frmPvmEro in "pvmero.oma" of the company folder.
#include <QString>

namespace pvmero {

inline const QString tiedosto = QStringLiteral("pvmero.oma");
inline const QString oletusraja = QStringLiteral("30");
// What the dialog stores for a day box left empty.
inline const QString tyhjanRaja = QStringLiteral("20");

// The file's path in the open company's folder.
QString polku();

struct Tarkistus {
    bool paalla = true;
    int paivia = 30;  // absolute, at most 32767
};

// The stored settings of the kind ("lasku" or "suoritus"), the dialog's defaults where the file
// or a key is missing.
Tarkistus asetukset(const QString& laji);

// The day limit a box's text gives: the whole number of its value, without sign, at most 32767.
int rajaPaivina(const QString& teksti);

}  // namespace pvmero

// Whether the date text of the kind ("lasku" or "suoritus") is accepted: within the limit of
// days from today, or confirmed by the user. Sets gPvmEroKysytty when it asked.
bool TarkistaPvmEro(const QString& pvm, const QString& laji);
