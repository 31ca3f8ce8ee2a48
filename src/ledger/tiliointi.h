#pragma once
// The postings of the invoice being entered: the work rows of invoice entry, the choice of a
// posting template for a seller, the invoice total on the rows that lack a side, the VAT split of
// a gross amount on a cost account into a net row and a VAT row, and the debit-credit totals.
//
// The work rows belong to this program instance alone: their table lives in a database file of
// the instance's own temporary folder, never in the company folder, so two workstations entering
// invoices of one company never see, or save, each other's rows.
//
// Logic only: the entry window binds its template list, sum box and posting grid to a Tiliointi
// and shows what the routines leave behind (rows, totals, the list's text, the cell to go to).
#include "core/tyokansio.h"
#include "platform/jet/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace jet {
class Recordset;
}
struct TilinAlv;

namespace tiliointi {

inline const QString taulu = QStringLiteral("Tiliöinti");
// The work table's columns in their order, the same as in Tiliöintipohjat and Tiliöintirivit
// after their key column.
enum Sarake : int { OstorKp, KirjanpKp, Selite, Selite2, Debet, Kredit, Summa, sarakkeita };
const QStringList& kentat();
// The column of a field name, letters compared without regard to case; -1 when none.
int sarake(const QString& kentta);

// "****" on a side: no account on this side.
inline const QString eiTilia = QStringLiteral("****");
// A side has an account when its text reads as a number other than 0.
bool onTili(const QVariant& puoli);
// A side waiting for the invoice total: Null, blank or "****".
bool onAvoinPuoli(const QVariant& puoli);

// The grid's column widths and visibility, and the posting mode of the option dialog
// frmMaaritaTiliointiNettoBrutto, in the company folder.
inline const QString leveysTiedosto = QStringLiteral("tilileve.oma");
inline const QString nettoTiedosto = QStringLiteral("tilnetto.oma");
QString polku(const QString& tiedosto);
// Gross mode (a new row is offered the open amount) unless the dialog stored net mode.
bool bruttokirjaus();

}  // namespace tiliointi

// The work table "Tiliöinti" with its seven columns, and the one recordset over it in table
// order that the grid shows and the routines change.
class Tiliointityo {
public:
    Tiliointityo();
    Tiliointityo(const Tiliointityo&) = delete;
    Tiliointityo& operator=(const Tiliointityo&) = delete;

    const std::shared_ptr<jet::Recordset>& rivit() const { return rivit_; }
    int maara() const;
    QVariant arvo(int rivi, int sarake) const;
    void aseta(int rivi, int sarake, const QVariant& arvo);
    // Appends a row of the values in column order (those not given are Null).
    void lisaa(const QVariantList& arvot);
    void poista(int rivi);
    void tyhjenna();
    // The database file of the work table.
    QString tiedosto() const;

private:
    std::unique_ptr<os::WorkFolder> kansio_ = uusiTyokansio();
    jet::Database kanta_;
    std::shared_ptr<jet::Recordset> rivit_;
};

// The work rows of this program instance.
Tiliointityo& ajonTiliointityo();

// Debit total − credit total, and credit total − invoice total; both to cents.
struct Erot {
    double dk = 0;
    double kredit = 0;
    bool operator==(const Erot&) const = default;
};
Erot laskeErot(const Tiliointityo& tyo, double loppusumma);
// The difference as its panel shows it.
QString eronTeksti(double ero);

// The account names of a row's two sides.
struct Tilinimet {
    QString debet;
    QString kredit;
};

// The posting tab of invoice entry: its routines over the work rows, with the state the window
// keeps for them.
class Tiliointi {
public:
    explicit Tiliointi(Tiliointityo& tyo);

    Tiliointityo& tyo() const { return tyo_; }

    // What the routines read of the window when they run.
    std::function<QString()> myyjanNimi;
    std::function<QString()> summanTeksti;
    std::function<bool()> summassaFokus;
    // An existing invoice is edited: no template is chosen and no default row is added.
    bool korjaustila = false;
    // The chart database named by the settings existed when the window opened.
    bool tilikartta = false;

    // The template list: the empty item, then every template's identifier in ascending order.
    QStringList AlustaLstTiliointipohjat();
    // The list's text, and the list showing its empty item without applying anything.
    const QString& pohja() const { return pohja_; }
    void naytaTyhjaPohja() { pohja_.clear(); }
    // The user picks a list item: it is applied.
    void valitsePohja(const QString& tunniste);

    void AlustaTiliointi();
    void AsetaTiliointipohja(const QString& numero);
    void AsetaLstTilpohjaValittu();
    void AsetaTilioinninSummat();
    void HoidaNettokirjaus(int sarake, int nykyinenRivi);
    void HoidaNettokirjausTilPohjassa();
    void LaskeErot();
    const Erot& erot() const { return erot_; }
    Tilinimet NaytaTilit(int rivi) const;

    // The grid's events.
    // A typed value of the column before it is stored: an amount as its number.
    static QVariant ennenTallennusta(int sarake, const QVariant& arvo);
    void sarakePaivitetty(int rivi, int sarake);
    void riviLisatty(int rivi, bool tilikartastaLisataan);
    void riviPoistettu();

    // The cell the grid should go to after the last routine (row, column), taken once.
    std::optional<std::pair<int, int>> otaSiirto();

private:
    double loppusumma() const;
    QString myyja() const;
    void kirjoitaOletusrivit();
    // Which split: after an account was typed on a row, or of a template's last row.
    enum class Jako { TilinSyotto, Pohja };
    void jaaNetoksi(const TilinAlv& alv, int rivi, int puoli, Jako jako);

    Tiliointityo& tyo_;
    QString pohja_;
    QString muistettuPohja_;
    Erot erot_;
    std::optional<std::pair<int, int>> siirto_;
    bool paivittamassa_ = false;
};
