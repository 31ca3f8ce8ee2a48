#pragma once
// What the import's reading and its postings share: the company's chart for the run, and the
// posting rows of one message.
#include "einvoice/finvoice.h"
#include "ledger/tilikartta.h"
#include "platform/jet/database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace finvoice {

// The line with what stands in its CDATA sections and comments (their marks too) blanked out, so
// that no element is found there; the line begins inside the section that `avoinAlussa` ends when
// that is given.
QString ilmanOsioita(const QString& rivi, QLatin1StringView avoinAlussa);

// An element name with the lowercase forms a line is searched for: its opening, its closing and
// its empty form.
struct Tagi {
    explicit Tagi(const QString& nimi);
    QString nimi;
    QString alku;
    QString loppu;
    QString tyhja;
};
// finv_OnkoTagiArvolla with the element's forms made once, given whether the line holds a form.
template <class Sisaltaa>
bool onkoArvolla(const Tagi& tagi, Sisaltaa sisaltaa)
{
    return !sisaltaa(tagi.tyhja) && sisaltaa(tagi.alku) && sisaltaa(tagi.loppu);
}

// The chart of accounts named by the company's settings, open for one run; without its file
// every account is an ordinary one and no account is found.
class Tilikartta {
public:
    explicit Tilikartta(const QString& polku);
    bool onAvoinna() const { return kanta_.has_value(); }
    bool onkoAonTili(const QString& tili);
    QString aonTilinAlvTili(const QString& tili);
    double aonTilinAlvProsentti(const QString& tili);
    // The first account whose VAT code begins "RHV" (reverse charge); empty when none.
    QString kaannetynVerovelvollisuudenTili();

private:
    const TilinAlv& alv(const QString& tili);
    std::optional<jet::Database> kanta_;
    QHash<QString, TilinAlv> tilit_;
    std::optional<QString> rhvTili_;
};

// A posting row of an imported invoice; an empty text is stored as no value.
struct Vienti {
    QString orKp;
    QString kpKp;
    QString selite;
    QString selite2;
    QString debet;
    QString kredit;
    std::optional<double> summa;
};

// What the postings use of the message being read.
struct Laskunviennit {
    QString myyjanNimi;
    QString oletuspohja;  // the template of the card the search found
    double summa = 0;  // S
    QString tili;  // the invoice's proposed account P
    QString orKp;
    QString kpKp;
};

struct Rivinviennit {
    QString tili;
    QString teksti;
    QString orKp;
    QString kpKp;
    double alv = 0;
    double alvton = 0;
    double summa = 0;
};

// The posting rows of one message: the payables row first, then the rows of the invoice rows in
// file order, then the completion or the template's rows.
class Tilioinnit {
public:
    Tilioinnit(Tilikartta& kartta, jet::Database& kirjanpito, const FinvoiceAsetukset& asetukset);
    // A row of the invoice has ended.
    void rivi(const Laskunviennit& lasku, const Rivinviennit& rivi);
    // The message has ended; the rows are complete.
    void loppu(const Laskunviennit& lasku);
    const QList<Vienti>& viennit() const { return viennit_; }
    // Empties the rows for the next message.
    void tyhjenna();

private:
    // A template's rows, as posting rows without amounts.
    const QList<Vienti>& pohja(const QString& tunniste);
    QString pohjanTili(const QString& tunniste);
    void ostovelka();
    void kirjaa(const QString& tili, double summa, const QString& selite, const QString& selite2, const QString& orKp,
                const QString& kpKp);
    void vastapuoli(const QString& selite, double summa);
    void taydenna(const Laskunviennit& lasku, double erotus);
    void pohjanViennit(const Laskunviennit& lasku);

    Tilikartta& kartta_;
    jet::Database& kirjanpito_;
    const FinvoiceAsetukset& asetukset_;
    QString ostovelat_;
    QString oletuspohja_;
    QHash<QString, QList<Vienti>> pohjat_;
    QList<Vienti> viennit_;
    bool ostovelkaKirjattu_ = false;
    double kirjattu_ = 0;
};

// The chooser dialog frmFinvoiceValitseMyyja over the register's sellers: the Numero of the card
// current when the dialog closes.
QString valitseMyyjaIkkunasta(const QString& rekisteri, const QString& myyjanNimi);

}  // namespace finvoice
