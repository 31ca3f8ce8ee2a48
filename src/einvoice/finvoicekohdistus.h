#pragma once
// Routing e-invoices to companies: a delivery opened with no company open may hold invoices of
// several of the user's companies. Each invoice's buyer identifier is compared with what each
// company folder of the data root keeps: its business id, its OVT id, its constant identifiers
// and the identifiers sellers give it; the invoice is imported into the first company that
// matches.
#include "einvoice/finvoice.h"

#include <QString>
#include <optional>
#include <vector>

// The routing identifiers of a company: "finkohdb.oma" in its folder.
QString finkohdbOma(const QString& hakemisto);
// Creates the company's routing database with its two tables when it is missing.
void luoKohdistustietokanta(const QString& hakemisto);

// The buyer identifier of a cut-out message: its BuyerPartyIdentifier (a business id with its
// hyphen in VAT-number form), BuyerCode or BuyerOrganisationUnitNumber, else its ToIdentifier (an
// OVT id "0037" and eight digits as the business id with its hyphen); empty when it has none.
// With `attribuutein` a BuyerPartyIdentifier with attributes counts too.
QString finvoicenOstajatunniste(const QString& tiedosto, bool attribuutein);
// The seller's identifier of the message: the first non-blank SellerPartyIdentifier.
QString finvoicenMyyjatunniste(const QString& tiedosto);

// The company folders of the data root, taken in the order of their names without regard to
// case, with their identifiers read once for the whole import.
class Yritykset {
public:
    explicit Yritykset(const QString& juuri);
    ~Yritykset();
    Yritykset(const Yritykset&) = delete;
    Yritykset& operator=(const Yritykset&) = delete;

    struct Osuma {
        QString hakemisto;  // the company folder with its trailing separator
        int vaihe = 0;  // 1 business id, 2 OVT id, 3 constant identifier, 4 seller's identifier
    };
    // The first company that the buyer identifier B (and the seller's identifier S) routes to.
    std::optional<Osuma> etsi(const QString& b, const QString& s) const;

private:
    struct Yritys;
    std::vector<Yritys> yritykset_;
};

// Imports the cut-out message into the company of the folder: its ledger "<folder name>.kvo",
// its settings, seller register and counters. The program-wide company folder is the same after
// as before. A company that may be open elsewhere is entered only after the user agrees. Whether
// the invoice went in (not left out or declined as a duplicate).
bool tuoYritykseen(const QString& tiedosto, const QString& hakemisto, FinvoiceAsetukset& asetukset);

// Routes one cut-out message of the list line and imports it, with a message for the user either
// way; import all (`kaikki`) names the stage in the message's title and writes an unrouted
// invoice into the result list.
void kohdistaJaTuo(const Yritykset& yritykset, const QString& tiedosto, const QString& listarivi, bool kaikki,
                   FinvoiceAsetukset& asetukset);
