#pragma once
// The payment table Maksulista that the payment-file writers read: one row per marked invoice of
// the open items, with the amount to pay and the payment date decided. The SEPA table carries the
// payee's address, IBAN and BIC; the LM02 table does not.
#include "ledger/ostolaskut.h"
#include "platform/jet/storedrows.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace jet {
class Recordset;
}

enum class Maksulistalaji { Sepa, Lmp };

// What the check before each copied row sees of its marked invoice.
struct MerkittyLasku {
    QVariant iban;
    QVariant reskontratunniste;  // Null when the open items lack the field
    Maksettava maksettava;  // the row as the recording after a file compares it
    const jet::StoredRow* rivi;  // the open item as read, for what a message names

    QString myyjanNimi() const;
    QString laskunnumero() const;
};

// The rows a payment table was built from: their ledger rows (Reskontratunniste) in table order,
// and each row as it was read, so that the recording after the file can tell a row changed since.
struct TaulunRivit {
    QStringList tunnisteet;
    NaytetytMaksut luetut;
    // The table's rows as they were written, in table order, each in maksulistanSarakkeet order:
    // a writer reads them here rather than from the table.
    jet::StoredRows kirjoitetut;
    void lisaa(const MerkittyLasku& lasku)
    {
        tunnisteet += lasku.reskontratunniste.toString();
        luetut.insert(tunnisteet.last(), lasku.maksettava);
    }
    // Room for the ids and rows read of `avoimet`, the most a table can take from them, made at
    // once rather than grown row by row.
    void varaaTilaa(const jet::Recordset* avoimet);
};

// The payment table's database of the kind (sepa.tmp, lmpapudb.tmp): in this program run's work
// folder, so that a run on another workstation at the same moment never meets it.
QString maksulistanTiedosto(Maksulistalaji laji);
// The columns of the kind's table, in their order.
QStringList maksulistanSarakkeet(Maksulistalaji laji);

// Makes the kind's database anew and fills Maksulista from the marked rows of the open items (the
// caller's current row stays). hyvaksy is asked before each row is copied; a false from it ends
// the build with the rows copied so far. False also when there are no open items (none loaded, or
// no rows at all), after "Ei maksettavia.".
// `mukaan`, when given, is asked first: a row it leaves out is passed over. `kirjoitetut`, when
// given, gets each row written.
using Rivinvalinta = std::function<bool(const MerkittyLasku&)>;
bool teeMaksulista(const jet::Recordset* avoimet, const QString& vertailupaiva, Maksulistalaji laji,
                   const std::function<bool(const MerkittyLasku&)>& hyvaksy, const Rivinvalinta& mukaan = {},
                   jet::StoredRows* kirjoitetut = nullptr);

// The rows of a payment file's table that the run may write: reserved for it (Maksuvaraus of
// maksutiedosto.h) when another workstation's file not yet recorded holds none of them; otherwise
// the table is built again without those, which are named to the user. `rakenna` builds the table
// with the given choice of rows into the given rows; nothing after it failed, or when no row is
// left, or when the ledger was in use past the wait (the user is told, and no file is written).
class Maksuvaraus;
std::shared_ptr<Maksuvaraus> varaaTaulunRivit(
    TaulunRivit& rivit, const std::function<bool(const Rivinvalinta& mukaan, TaulunRivit& rivit)>& rakenna);
