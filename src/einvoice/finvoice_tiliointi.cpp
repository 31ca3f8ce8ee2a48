// The posting rows of imported invoices: from the rows' own proposed accounts, from the seller's
// template account, or from a posting template when the invoice proposes nothing.
#include "einvoice/finvoice_internal.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/vb/numbers.h"

#include <cmath>

namespace finvoice {

namespace {

// Builds the posting rows of one invoice at a time in viennit_, with the chart and the templates
// looked up as they are needed. Rows go first through rivi, which posts those it can and adds them
// up in kirjattu_. Then loppu posts whatever the invoice total still lacks, or takes a template
// when no row was posted, and fills in the payable row. Since rows, flag and sum carry over,
// tyhjenna has to come before the next invoice.
const QString eiTilia = QStringLiteral("****");

QString teksti(const jet::Recordset& rs, const QString& kentta)
{
    return tulosteapu::arvoTekstina(rs.value(kentta));
}

}  // namespace

// ---- chart ----------------------------------------------------------------------------------

Tilikartta::Tilikartta(const QString& polku)
{
    // Without the file kanta_ stays empty, and alv then gives each account a default TilinAlv
    // instead of failing.
    if (fe_OnkoTiedosto(polku)) kanta_ = jet::Database::open(os::nativePath(polku), jet::OpenMode::ReadOnly);
}

const TilinAlv& Tilikartta::alv(const QString& tili)
{
    auto loytyi = tilit_.find(tili);
    // An account is read from the chart once and kept, so a later change to the chart is not seen
    // through this object.
    if (loytyi == tilit_.end()) loytyi = tilit_.insert(tili, kanta_ ? tilinAlv(*kanta_, tili) : TilinAlv{});
    return *loytyi;
}

bool Tilikartta::onkoAonTili(const QString& tili)
{
    return alv(tili).laji == QLatin1String("AON");
}

QString Tilikartta::aonTilinAlvTili(const QString& tili)
{
    return onkoAonTili(tili) ? alv(tili).alvTili : QString();
}

double Tilikartta::aonTilinAlvProsentti(const QString& tili)
{
    return onkoAonTili(tili) ? alv(tili).prosentti.value_or(0) : 0;
}

QString Tilikartta::kaannetynVerovelvollisuudenTili()
{
    if (!rhvTili_) {
        // The empty string is stored before the search, so a chart without such an account is not
        // searched again at the next call.
        rhvTili_ = QString();
        if (kanta_) {
            const auto rs =
                kanta_->openRecordset(QStringLiteral("SELECT Tilinumero FROM Tilikartta WHERE ALVtunnus LIKE ?"),
                                      jet::RecordsetType::Snapshot, {QStringLiteral("RHV*")});
            if (!rs->eof()) rhvTili_ = teksti(*rs, QStringLiteral("Tilinumero"));
        }
    }
    return *rhvTili_;
}

// ---- postings -------------------------------------------------------------------------------

Tilioinnit::Tilioinnit(Tilikartta& kartta, jet::Database& kirjanpito, const FinvoiceAsetukset& asetukset)
    : kartta_(kartta),
      kirjanpito_(kirjanpito),
      asetukset_(asetukset),
      ostovelat_(gPT(QStringLiteral("txtOstovelatTili"))),
      oletuspohja_(gPT(QStringLiteral("txtOletustiliointipohja")))
{}

// Templates are kept by their identifier, an unknown one as an empty list. The amounts stay unset
// here because they depend on the invoice.
const QList<Vienti>& Tilioinnit::pohja(const QString& tunniste)
{
    auto loytyi = pohjat_.find(tunniste);
    if (loytyi != pohjat_.end()) return *loytyi;
    QList<Vienti> rivit;
    const auto rs = kirjanpito_.openRecordset(QStringLiteral("SELECT * FROM [Tiliöintipohjat] WHERE Tunniste = ?"),
                                              jet::RecordsetType::Snapshot, {tunniste});
    for (; !rs->eof(); rs->moveNext())
        rivit.append({teksti(*rs, QStringLiteral("Ostor kp")), teksti(*rs, QStringLiteral("Kirjanp kp")),
                      teksti(*rs, QStringLiteral("Selite")), teksti(*rs, QStringLiteral("Selite2")),
                      teksti(*rs, QStringLiteral("Debet")), teksti(*rs, QStringLiteral("Kredit")), std::nullopt});
    return *pohjat_.insert(tunniste, rivit);
}

QString Tilioinnit::pohjanTili(const QString& tunniste)
{
    if (tunniste.isEmpty()) return {};
    // Val gives 0 for an empty text and for "****", so the first row with a real debit account
    // number wins.
    for (const Vienti& rivi : pohja(tunniste))
        if (vb::Val(rivi.debet) != 0) return rivi.debet;
    return {};
}

// Puts the payable row first, once per invoice however often it is called. Only prepending here
// keeps it where loppu looks for it.
void Tilioinnit::ostovelka()
{
    if (ostovelkaKirjattu_) return;
    // Its sides and amount are settled with the message's final amount.
    viennit_.prepend(Vienti{});
    ostovelkaKirjattu_ = true;
}

// Amounts are stored without a sign and the side carries it: -50 on account 4000 becomes debit
// "****", credit 4000, amount 50.
void Tilioinnit::kirjaa(const QString& tili, double summa, const QString& selite, const QString& selite2,
                        const QString& orKp, const QString& kpKp)
{
    if (summa >= 0)
        viennit_.append({orKp, kpKp, selite, selite2, tili, eiTilia, summa});
    else
        viennit_.append({orKp, kpKp, selite, selite2, eiTilia, tili, -summa});
}

// A row that names only the counter side of the amount.
void Tilioinnit::vastapuoli(const QString& selite, double summa)
{
    if (summa >= 0)
        viennit_.append({{}, {}, selite, {}, {}, eiTilia, summa});
    else
        viennit_.append({{}, {}, selite, {}, eiTilia, {}, -summa});
}

// A row with its own account is posted there, split in two for an AON account. One without an
// account is posted only when the settings ask for it, to the template's first debit account.
void Tilioinnit::rivi(const Laskunviennit& lasku, const Rivinviennit& rivi)
{
    if (rivi.summa == 0) return;
    if (!rivi.tili.isEmpty()) {
        ostovelka();
        if (!kartta_.onkoAonTili(rivi.tili)) {
            kirjaa(rivi.tili, rivi.summa, rivi.teksti, {}, rivi.orKp, rivi.kpKp);
            kirjattu_ += rivi.summa;
            return;
        }
        // The split the invoice states, not one computed from the row's amount.
        kirjaa(rivi.tili, rivi.alvton, rivi.teksti, {}, rivi.orKp, rivi.kpKp);
        kirjaa(kartta_.aonTilinAlvTili(rivi.tili), rivi.alv, rivi.teksti, {}, {}, {});
        // The stated parts are summed, not rivi.summa, so a split that differs from the row's
        // amount leaves a difference for loppu to post.
        kirjattu_ += rivi.alvton + rivi.alv;
        return;
    }
    // A row skipped here is not lost: its amount stays out of kirjattu_, and loppu covers it from
    // the invoice total.
    if (!asetukset_.tiliointiJokaRivi) return;
    const QString tili = pohjanTili(lasku.oletuspohja);
    ostovelka();
    if (asetukset_.selite2onNimike)
        kirjaa(tili, rivi.summa, lasku.myyjanNimi, rivi.teksti, rivi.orKp, rivi.kpKp);
    else
        kirjaa(tili, rivi.summa, rivi.teksti, lasku.myyjanNimi, rivi.orKp, rivi.kpKp);
    kirjattu_ += rivi.summa;
}

// Posts the part of the total that the rows left open to the seller's account, or as a bare
// counter row when the seller has none.
void Tilioinnit::taydenna(const Laskunviennit& lasku, double erotus)
{
    if (lasku.tili.isEmpty()) {
        vastapuoli(lasku.myyjanNimi, erotus);
        return;
    }
    if (!kartta_.onkoAonTili(lasku.tili)) {
        kirjaa(lasku.tili, erotus, lasku.myyjanNimi, {}, lasku.orKp, lasku.kpKp);
        return;
    }
    const double prosentti = kartta_.aonTilinAlvProsentti(lasku.tili);
    // The difference includes VAT. With 124 and a rate of 24, the net is 124 * 100 / 124 = 100.
    const double netto = fe_yleisval(fe_RahamaaraLuvusta(erotus * 100 / (100 + prosentti)));
    kirjaa(lasku.tili, netto, lasku.myyjanNimi, {}, lasku.orKp, lasku.kpKp);
    // VAT is the remainder, 124 - 100 = 24, rather than a second percentage, so rounding cannot
    // part the two rows from the difference.
    kirjaa(kartta_.aonTilinAlvTili(lasku.tili), KaksDes(erotus - netto), lasku.myyjanNimi, {}, {}, {});
}

void Tilioinnit::pohjanViennit(const Laskunviennit& lasku)
{
    QString tunniste = lasku.oletuspohja;
    // The invoice's own template comes first, then the default one; a template without rows counts
    // as missing.
    if (tunniste.isEmpty() || pohja(tunniste).isEmpty()) tunniste = oletuspohja_;
    if (tunniste.isEmpty() || pohja(tunniste).isEmpty()) {
        // With neither a default template nor a payable account set, the invoice gets no postings
        // at all. Otherwise it gets the payable row and a counter row for the whole total.
        if (oletuspohja_.isEmpty() && ostovelat_.isEmpty()) return;
        ostovelka();
        vastapuoli(lasku.myyjanNimi, lasku.summa);
        return;
    }
    const double summa = std::abs(lasku.summa);
    int k = 0;
    for (const Vienti& rivi : pohja(tunniste)) {
        ++k;
        const QString selite =
            asetukset_.tiliointipohjanSelite && !rivi.selite.trimmed().isEmpty() ? rivi.selite : lasku.myyjanNimi;
        const QString selite2 = rivi.selite2.trimmed().isEmpty() ? QString() : rivi.selite2;
        const bool kaanna = lasku.summa < 0;
        // A credit note swaps the template's sides. Only the first two rows get the total; later
        // ones are left without an amount.
        viennit_.append({rivi.orKp, rivi.kpKp, selite, selite2, kaanna ? rivi.kredit : rivi.debet,
                         kaanna ? rivi.debet : rivi.kredit, k <= 2 ? std::optional<double>(summa) : std::nullopt});
    }
}

// Call once, after the last row. With a total of 100 and 60 posted, taydenna gets 40.
void Tilioinnit::loppu(const Laskunviennit& lasku)
{
    if (ostovelkaKirjattu_) {
        const double erotus = KaksDes(lasku.summa - kirjattu_);
        if (std::abs(erotus) > 0.001) taydenna(lasku, erotus);
    } else {
        pohjanViennit(lasku);
    }
    // Template rows bring their own sides and never set the flag, so their first row must not be
    // overwritten as the payable row.
    if (!ostovelkaKirjattu_) return;
    Vienti& velka = viennit_.first();
    velka.selite = lasku.myyjanNimi;
    // The payable account takes the credit side of an ordinary invoice and the debit side of a
    // negative one, opposite to what kirjaa does with the cost.
    velka.debet = lasku.summa >= 0 ? eiTilia : ostovelat_;
    velka.kredit = lasku.summa >= 0 ? ostovelat_ : eiTilia;
    velka.summa = std::abs(lasku.summa);
}

// The templates in pohjat_ are kept, so the following invoices do not read them again.
void Tilioinnit::tyhjenna()
{
    viennit_.clear();
    ostovelkaKirjattu_ = false;
    kirjattu_ = 0;
}

}  // namespace finvoice
