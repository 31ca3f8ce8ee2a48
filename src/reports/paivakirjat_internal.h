#pragma once
// What the journals of module Paivakirjat share among themselves: the journal table, the new
// file that takes the target's place when complete, the journal line and its writer, the
// grouping files of the journals by account and the chart of accounts.
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/os/lockedfile.h"
#include "platform/os/runlock.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace paivakirja {

// The statement that makes a journal table of the eleven columns, the amount column named
// `summa` ("Summ" in the grouping files).
QString taulunLuonti(const QString& taulu, const QString& summa = QStringLiteral("Summa"));

// Whether the journal may write the target: never the open ledger or the seller register (told
// to the user); a file that is neither the default file (`oletusnimi` in the company folder) nor
// an earlier journal of the table is replaced only when the user agrees. What the target held when
// the run looked, or nullopt when the journal is not written.
std::optional<os::FileSeen> kohdeKelpaa(const QString& kohde, const QString& oletusnimi, const QString& taulu);

// The journal file being written: a new database beside the target, holding only the journal
// table and nothing of ours in its schema, which the bookkeeping program reads. It is built in a
// folder of the run's own beside the target, so that two workstations writing one journal never
// meet in a file; the folder goes with this object. Until valmis() the target is untouched.
class UusiTiedosto {
public:
    // `nahty`: what the target held when the run looked (kohdeKelpaa).
    UusiTiedosto(const QString& kohde, const QString& taulu, const os::FileSeen& nahty);
    ~UusiTiedosto();
    UusiTiedosto(const UusiTiedosto&) = delete;
    UusiTiedosto& operator=(const UusiTiedosto&) = delete;

    jet::Database& kanta() { return kanta_; }
    const QString& taulu() const { return taulu_; }
    // Closes the file (and every recordset on it) and puts it in the target's place, unless the
    // target changed after the run looked: another workstation wrote it meanwhile, which the user
    // is told, and false.
    bool valmis();

    // Run when the file is complete, before it takes the target's place: tests make two
    // workstations meet there.
    static std::function<void()>& ennenPaikalleen();

private:
    QString kohde_;
    os::FileSeen nahty_;
    std::unique_ptr<os::WorkFolder> kansio_;
    QString taulu_;
    jet::Database kanta_;
};

// A grouping file of the run's work folder, made anew with its table whose amount is "Summ".
jet::Database ryhmittelytiedosto(const QString& nimi, const QString& taulu);

// The statement that sums the grouping file's lines into the journal table, grouped and ordered
// by the columns and taking only the lines that meet the condition, when one is given.
QString lisaysRyhmista(const QString& taulu, const QString& sarakkeet, const QString& ryhmittely, const QString& ehto,
                       const QString& ryhmat);

// One line of a journal in the order of the table's columns; a Null value is not written.
struct Rivi {
    QVariant tositenumero;
    QVariant paivamaara;
    QVariant tositelaji;
    QVariant kustannuspaikka;
    QVariant laskunnumero;
    QVariant selite1;
    QVariant selite2;
    QVariant debet;
    QVariant kredit;
    QVariant summa;
};

// "****" into an empty side of the line (what TaytaTyhjatTilit does to a table's row).
void taytaTyhjat(Rivi& rivi);
// The closing steps on one line, as they leave the row of a table: the empty sides filled, then a
// negative amount turned positive with the sides swapped.
void viimeistele(Rivi& rivi);

// Appends lines to a journal table whose amount column is `summa`.
class Kirjoittaja {
public:
    Kirjoittaja(const jet::Database& kanta, const QString& taulu, const QString& summa = QStringLiteral("Summa"));
    void kirjoita(const Rivi& rivi);

private:
    jet::Appender taulu_;
};

// The first n characters of a value as text, Null as the empty text.
QString katkaise(const QVariant& arvo, int n);

// The sums of a grouping file per debit account and then per credit account into the journal
// table: the accounts with a number other than 0, each side in ascending order.
void summatTileittain(jet::Database& kanta, const QString& taulu, const QString& ryhmittely);

// The accounts of the chart of accounts that the company's settings name, read once: number,
// name and VAT code of the first row of each number.
class Tilikartta {
public:
    struct Tili {
        QString nimi;
        QString alvTunnus;
    };
    // nullopt when the settings name no existing file.
    static std::optional<Tilikartta> lue();
    const Tili* etsi(const QString& numero) const;

private:
    QHash<QString, Tili> tilit_;
};

// The voucher number and the end date (its first 11 characters) on every row of the journal table.
void asetaTositeJaPaiva(jet::Database& kanta, const QString& taulu, qint32 tositenumero, const QString& loppu);
// The name of each row's account, the one `tili` picks of its debit and credit, into Selite1 when
// the chart has the account.
using Tilinvalinta = QString (*)(const QString& debet, const QString& kredit);
void nimeaTilit(jet::Database& kanta, const QString& taulu, const Tilikartta& kartta, Tilinvalinta tili);

}  // namespace paivakirja
