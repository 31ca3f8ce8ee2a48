#pragma once
// The housing-company steps of the receiver-info run: a notice is tied to its housing company by
// its reference number, which one of the company's follow-up period databases (".qek" files in
// the company folder) uses, and is applied to a payer of the period the user chooses.
#include <QString>
#include <QStringList>

#include <optional>

namespace dormant::taloyhtiot {

// The reference of a notice: of the untyped and type "01" SellerInvoiceIdentifier lines, the
// last whose value without blanks is digits only, without its leading zeros; empty when none.
QString viite(const QStringList& rivit);

// The name of the housing company of the folder (txtYhtionNimi).
QString yhtionNimi(const QString& hakemisto);

// The housing company folders whose own biller address is the notice's (blanks removed from
// both), in listing order; "mk" companies and those without an own address are passed over. Each
// match becomes the company named by gYrityksenNimi and the application title.
QStringList ehdokkaat(const QString& laskuttaja);
// The follow-up period databases of a company folder, full paths in listing order.
QStringList seurantajaksot(const QString& hakemisto);
// Whether the follow-up period database holds the reference in Laskurivit or Viitenumerot.
bool kaytossa(const QString& seurantajakso, const QString& viite);
// The first candidate folder with a follow-up period database that uses the reference.
std::optional<QString> viitteenTaloyhtio(const QStringList& ehdokkaat, const QString& viite);
// The problem of a notice whose housing company was not found.
QString eiLoydy(const QString& laskuttaja, const QString& viite);

}  // namespace dormant::taloyhtiot
