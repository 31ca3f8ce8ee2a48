// The payment journals: for each payment of the period its payment line, the cash discount split
// over the VAT rates of the invoice's postings with the VAT part of it, and the overpayment
// interest split likewise; line by line, or summed by account under one voucher number.
#include "reports/paivakirjat.h"

#include "common/euro.h"
#include "common/tulosteapu.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "platform/jet/appender.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "reports/paivakirjat_internal.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

using namespace paivakirja;

const QString suorituspaivakirjanTaulu = QStringLiteral("pvk01_suorituspäiväkirja");

namespace {

const char* const moduuli = "Paivakirjat";
const QString oletusnimi = QStringLiteral("suoritus.qnp");
const QString tahdet = QStringLiteral("****");

QString teksti(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : arvo.toString();
}

// ---- what a run reads ------------------------------------------------------------------------------

struct Tiliointi {
    QVariant selite;
    QVariant debet;
    QVariant kredit;
    QVariant summa;
};

// A payment: a ledger row whose payment date lies in the period, history rows included.
struct Maksu {
    QVariant tositenumero;  // the payment's voucher number as a number
    QString paivamaara;
    QString laskunnumero;
    QString perusteksti;  // the seller and the goods
    QString laskunTosite;  // the invoice's voucher number
    double laskunSumma = 0;
    QVariant suoritus;
    double alennus = 0;
    double ylikorko = 0;
    QString maksutili;
    const QList<Tiliointi>* viennit = nullptr;  // the invoice's posting rows in table order
};

const QList<Tiliointi> eiVienteja;

const QString jaksolla = QStringLiteral("Suorituspäivä BETWEEN DateValue(?) AND DateValue(?)");

// The payments of the period in the order of their voucher numbers as numbers, each with the
// posting rows of its invoice, which the posting table gives in one read.
class Maksut {
public:
    Maksut(const QString& alku, const QString& loppu)
    {
        const jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
        const QVariantList jakso{alku, loppu};
        QStringList tunnisteet;
        jet::forEachRow(
            kanta,
            QStringLiteral("SELECT Laskuntunniste, [Suorituksen tositenumero], Suorituspäivä, Laskunnumero, "
                           "[Myyjän nimi], [Tavaran selostus], Tositenumero, Summa, Suoritus, Alennus, "
                           "Ylikorko, Maksutili FROM Ostolaskut WHERE ")
                + jaksolla + QStringLiteral(" ORDER BY Val([Suorituksen tositenumero])"),
            jakso, jet::RowOrder::Table, [&](const QVariantList& r) {
                tunnisteet << teksti(r[0]);
                maksut_.push_back({vb::CLng(fe_yleisval(teksti(r[1]))), tulosteapu::arvoTekstina(r[2]).left(11),
                                   katkaise(r[3], 8), (teksti(r[4]) + QLatin1Char(' ') + teksti(r[5])).left(30),
                                   katkaise(r[6], 30), fe_NullNollaksi(r[7]), r[8], fe_NullNollaksi(r[9]),
                                   fe_NullNollaksi(r[10]), teksti(r[11])});
            });
        jet::forEachRow(kanta,
                        QStringLiteral("SELECT Laskuntunniste, Selite, Debet, Kredit, Summa FROM Tiliöintirivit WHERE "
                                       "Laskuntunniste IN (SELECT Laskuntunniste FROM Ostolaskut WHERE ")
                            + jaksolla + QStringLiteral(")"),
                        jakso, jet::RowOrder::Table, [&](const QVariantList& r) {
                            QList<Tiliointi>& laskun = viennit_[teksti(r[0])];
                            if (laskun.isEmpty()) laskun.reserve(4);  // an invoice has a few rows
                            laskun.append({r[1], r[2], r[3], r[4]});
                        });
        for (std::size_t i = 0; i < maksut_.size(); ++i) {
            const auto loytyi = viennit_.constFind(tunnisteet[qsizetype(i)]);
            maksut_[i].viennit = loytyi == viennit_.constEnd() ? &eiVienteja : &*loytyi;
        }
    }

    const std::vector<Maksu>& kaikki() const { return maksut_; }

private:
    std::vector<Maksu> maksut_;
    QHash<QString, QList<Tiliointi>> viennit_;  // by invoice id, the ledger's decimal text
};

struct AlvTili {
    double prosentti = 0;
    QString kassaAleTili;
    QString ylikorkoTili;
};

// "AlvTilit" as the main frame holds it, refreshed and left on its first row; without the frame,
// the table of the company's "perusalv.oma".
std::vector<AlvTili> lueAlvTilit()
{
    std::shared_ptr<jet::Recordset> rs = core::hooks().vatAccounts ? core::hooks().vatAccounts() : nullptr;
    jet::Database oma;
    if (rs) {
        rs->requery();
    } else {
        const QString polku = os::nativePath(gYrityksenHakemisto + QStringLiteral("perusalv.oma"));
        if (!QFileInfo::exists(polku)) return {};
        oma = jet::Database::open(polku, jet::OpenMode::ReadOnly);
        rs = oma.openRecordset(QStringLiteral("AlvTilit"), jet::RecordsetType::Dynaset);
    }
    const int prosentti = rs->fieldIndex(QStringLiteral("Prosentti"));
    const int kassaAle = rs->fieldIndex(QStringLiteral("KassaAleTili"));
    const int ylikorko = rs->fieldIndex(QStringLiteral("YlikorkoTili"));
    std::vector<AlvTili> tilit;
    for (int rivi = 0; rivi < rs->recordCount(); ++rivi)
        tilit.push_back({fe_NullNollaksi(rs->valueAt(rivi, prosentti)), teksti(rs->valueAt(rivi, kassaAle)),
                         teksti(rs->valueAt(rivi, ylikorko))});
    if (!tilit.empty()) rs->moveFirst();
    return tilit;
}

// A cost account's VAT code begins "AO" or "AM" ("AON24", "AMN14"); a VAT account's does not.
bool kulutilinKoodi(const QString& tunnus)
{
    return tunnus.startsWith(QLatin1String("AO")) || tunnus.startsWith(QLatin1String("AM"));
}

// The rate of a VAT code: the number its rest begins with, from the fourth character of a cost
// account's code and from the third of any other, with "." or "," as its decimal point; 0 for none.
double koodinProsentti(const QString& tunnus)
{
    QString luku;
    bool desimaalit = false;
    for (const QChar merkki : QStringView(tunnus).mid(kulutilinKoodi(tunnus) ? 3 : 2)) {
        if (merkki >= u'0' && merkki <= u'9') {
            luku += merkki;
        } else if ((merkki == u'.' || merkki == u',') && !desimaalit) {
            desimaalit = true;
            luku += u'.';
        } else {
            break;
        }
    }
    return luku.toDouble();
}

// ---- the scratch table of one payment's shares ----------------------------------------------------

enum class Osuus { Ale, Vero, Korko };

// "Alet" of the run's work file "~spkalet.tmp": each row a VAT rate and one share of a
// payment's discount or interest, summed by rate.
class Alet {
public:
    Alet()
        : kanta_(luo()),
          kerralla_(kanta_),
          lisays_(kanta_, QStringLiteral("Alet"),
                  {QStringLiteral("Prosentti"), QStringLiteral("Ale"), QStringLiteral("Vero"), QStringLiteral("Korko")})
    {}

    // Emptied for each payment; a table nothing was put into since is empty already.
    void tyhjenna()
    {
        if (tyhja_) return;
        kanta_.execute(QStringLiteral("DELETE * FROM Alet"));
        tyhja_ = true;
    }

    void lisaa(double prosentti, Osuus laji, double osuus)
    {
        QVariantList rivi{prosentti, QVariant(), QVariant(), QVariant()};
        rivi[int(laji) + 1] = osuus;
        lisays_.append(rivi);
        tyhja_ = false;
    }

    // The sums of the share by rate, the highest rate first; a missing sum is 0.
    std::vector<std::pair<double, double>> summat(Osuus laji)
    {
        static const QString sarakkeet[] = {QStringLiteral("Sum(Ale) AS KassaAle"),
                                            QStringLiteral("Sum(Vero) AS Verot"),
                                            QStringLiteral("Sum(Korko) AS Korot")};
        std::vector<std::pair<double, double>> summat;
        jet::forEachRow(kanta_,
                        QStringLiteral("SELECT Prosentti, ") + sarakkeet[int(laji)]
                            + QStringLiteral(" FROM Alet GROUP BY Prosentti ORDER BY Prosentti DESC"),
                        {}, jet::RowOrder::Table, [&](const QVariantList& r) {
                            summat.push_back({r[0].toDouble(), fe_NullNollaksi(r[1])});
                        });
        return summat;
    }

    void valmis() { kerralla_.commit(); }

private:
    static jet::Database luo()
    {
        jet::Database kanta = uusiTyokanta(QStringLiteral("~spkalet.tmp"));
        kanta.execute(QStringLiteral("CREATE TABLE [Alet] (Prosentti DOUBLE,Ale DOUBLE,Vero DOUBLE,Korko DOUBLE)"));
        return kanta;
    }

    jet::Database kanta_;
    jet::Transaction kerralla_;
    jet::Appender lisays_;
    bool tyhja_ = true;
};

// ---- the lines of the payments ---------------------------------------------------------------------

struct Asetukset {
    QVariant tositelaji;  // Null in the lines summed by account
    SuorituksenSelite selite = SuorituksenSelite::MyyjaTavara;
};

using Rivinpaikka = std::function<void(Rivi&)>;

// The lines of every payment of the period, into one place; `paikka` follows the run's stage.
class Suoritukset {
public:
    Suoritukset(const Asetukset& asetukset, Rivinpaikka kirjoita, int& paikka)
        : asetukset_(asetukset),
          kirjoita_(std::move(kirjoita)),
          paikka_(paikka),
          ostovelat_(gPT(QStringLiteral("txtOstovelatTili"))),
          kartta_(Tilikartta::lue()),
          alvTilit_(lueAlvTilit())
    {}

    void kirjoita(const QString& alku, const QString& loppu)
    {
        paikka_ = 5;
        const Maksut maksut(alku, loppu);
        if (maksut.kaikki().empty()) return;
        paikka_ = 8;
        Alet alet;
        alet_ = &alet;
        for (const Maksu& maksu : maksut.kaikki()) maksunRivit(maksu);
        alet.valmis();
    }

private:
    void maksunRivit(const Maksu& maksu)
    {
        alet_->tyhjenna();
        Rivi yhteiset;
        yhteiset.tositenumero = maksu.tositenumero;
        yhteiset.paivamaara = maksu.paivamaara;
        yhteiset.tositelaji = asetukset_.tositelaji;
        yhteiset.laskunnumero = maksu.laskunnumero;
        yhteiset.selite1 = selite(maksu);
        yhteiset.selite2 = maksu.laskunTosite;
        paikka_ = 9;
        const QString velka = velkatili(maksu);
        lisaa(yhteiset, velka, maksu.maksutili, maksu.suoritus);
        alennus(maksu, yhteiset, velka);
        ylikorko(maksu, yhteiset);
    }

    // The payment's line with its own accounts and amount; the fields all its lines share stay.
    void lisaa(Rivi& rivi, const QString& debet, const QString& kredit, const QVariant& summa)
    {
        rivi.debet = debet.left(8);
        rivi.kredit = kredit.left(8);
        rivi.summa = summa;
        kirjoita_(rivi);
    }

    // The first 30 characters of the description the dialog chose; the seller and the goods where
    // the invoice has no posting row to take it from.
    QString selite(const Maksu& maksu) const
    {
        const auto ensimmainen = [&](const std::function<bool(const Tiliointi&)>& ehto) {
            for (const Tiliointi& v : *maksu.viennit)
                if (ehto(v)) return teksti(v.selite).left(30);
            return maksu.perusteksti;
        };
        switch (asetukset_.selite) {
        case SuorituksenSelite::Sellaisenaan:
            return ensimmainen([](const Tiliointi& v) { return !v.summa.isNull() && fe_NullNollaksi(v.summa) != 0; });
        case SuorituksenSelite::Ostovelkarivilta:
            return ensimmainen([&](const Tiliointi& v) {
                return !v.kredit.isNull()
                    && v.kredit.toString().trimmed().compare(ostovelat_, Qt::CaseInsensitive) == 0;
            });
        case SuorituksenSelite::MyyjaTavara: break;
        }
        return maksu.perusteksti;
    }

    // The purchase-debt account of the invoice, which the payment clears.
    QString velkatili(const Maksu& maksu) const
    {
        const double maara = fe_NullNollaksi(maksu.suoritus);
        const bool kreditilla = maara >= 0;
        const double sentit = KaksDes(std::abs(maara));
        const auto tili = [kreditilla](const Tiliointi& v) { return teksti(kreditilla ? v.kredit : v.debet); };
        const auto onTili = [&](const Tiliointi& v) {
            const QString t = tili(v).trimmed();
            return !t.isEmpty() && t != tahdet;
        };
        const Tiliointi* loytyi = nullptr;
        for (const Tiliointi& v : *maksu.viennit) {
            if (onTili(v) && !v.summa.isNull() && KaksDes(fe_NullNollaksi(v.summa)) == sentit) {
                loytyi = &v;
                break;
            }
        }
        for (const Tiliointi& v : *maksu.viennit) {
            if (loytyi) break;
            if (onTili(v)) loytyi = &v;
        }
        if (vastakirjaus(*maksu.viennit)) return ostovelat_;
        return loytyi ? tili(*loytyi) : ostovelat_;
    }

    // Whether a row has a later row that posts against it: a credit on its debit account or a
    // debit on its credit account, the later row's credit an account with a number. Accounts
    // compare as stored; a missing one is the empty text, which a missing one never equals.
    static bool vastakirjaus(const QList<Tiliointi>& viennit)
    {
        const auto sama = [](const QVariant& tallennettu, const QString& tili) {
            return !tallennettu.isNull() && tallennettu.toString().compare(tili, Qt::CaseInsensitive) == 0;
        };
        for (qsizetype r = 0; r < viennit.size(); ++r) {
            const QString debet = teksti(viennit[r].debet);
            const QString kredit = teksti(viennit[r].kredit);
            for (qsizetype s = r + 1; s < viennit.size(); ++s) {
                const Tiliointi& myohempi = viennit[s];
                if (vb::Val(teksti(myohempi.kredit)) == 0) continue;
                if (sama(myohempi.kredit, debet) || sama(myohempi.debet, kredit)) return true;
            }
        }
        return false;
    }

    const AlvTili* alvTili(double prosentti) const
    {
        for (const AlvTili& tili : alvTilit_)
            if (tili.prosentti == prosentti) return &tili;
        return nullptr;
    }

    QString ensimmaisenTili(QString AlvTili::*tili) const
    {
        return alvTilit_.empty() ? QString() : alvTilit_.front().*tili;
    }

    // The share of one posting row: the amount's part of the row's part of the invoice's total.
    static double osuus(double maara, const Tiliointi& vienti, const Maksu& maksu)
    {
        if (maksu.laskunSumma == 0) vb::raise(11);
        return KaksDes(maara * fe_NullNollaksi(vienti.summa) / maksu.laskunSumma);
    }

    // The posting rows that carry an amount's costs and their VAT, and the side naming their
    // accounts: the debit side for a positive amount, the credit side of a credit note's rows, which
    // are stored with their sides swapped, for a negative one.
    template <typename Osuudelle>
    void kulurivit(const Maksu& maksu, double maara, Osuudelle osuudelle) const
    {
        for (const Tiliointi& vienti : *maksu.viennit) {
            const QString tili = teksti(maara > 0 ? vienti.debet : vienti.kredit);
            if (vb::Val(tili) == 0) continue;
            const double osa = osuus(maara, vienti, maksu);
            if (const Tilikartta::Tili* kartalla = kartta_->etsi(tili)) osuudelle(tili, *kartalla, osa);
        }
    }

    // A line of a discount or interest: for a positive amount as given, for a negative one with
    // its sides exchanged; the sum to the cent, as the shares are.
    void lisaaSuuntaan(Rivi& yhteiset, double maara, const QString& debet, const QString& kredit, double summa)
    {
        if (maara > 0)
            lisaa(yhteiset, debet, kredit, KaksDes(summa));
        else
            lisaa(yhteiset, kredit, debet, KaksDes(summa));
    }

    void alennus(const Maksu& maksu, Rivi& yhteiset, const QString& velka)
    {
        if (maksu.alennus == 0) return;
        if (!kartta_) {
            paikka_ = 13;
            lisaa(yhteiset, velka, ensimmaisenTili(&AlvTili::kassaAleTili), maksu.alennus);
            return;
        }
        paikka_ = 10;
        // The VAT part goes back to the account it came from, one line per account.
        QList<QPair<QString, double>> verot;
        kulurivit(maksu, maksu.alennus, [&](const QString& tili, const Tilikartta::Tili& kartalla, double osa) {
            const double prosentti = koodinProsentti(kartalla.alvTunnus);
            if (kulutilinKoodi(kartalla.alvTunnus)) {
                alet_->lisaa(prosentti, Osuus::Ale, osa);
                return;
            }
            alet_->lisaa(prosentti, Osuus::Vero, osa);
            auto samaTili =
                std::find_if(verot.begin(), verot.end(), [&](const auto& vero) { return vero.first == tili; });
            if (samaTili == verot.end())
                verot.append({tili, osa});
            else
                samaTili->second += osa;
        });
        paikka_ = 11;
        for (const auto& [prosentti, summa] : alet_->summat(Osuus::Ale)) {
            if (summa == 0) continue;
            const AlvTili* alv = alvTili(prosentti);
            lisaaSuuntaan(yhteiset, maksu.alennus, velka, alv ? alv->kassaAleTili : QString(), summa);
        }
        paikka_ = 12;
        for (const auto& [tili, summa] : verot)
            if (summa != 0) lisaaSuuntaan(yhteiset, maksu.alennus, velka, tili, summa);
    }

    void ylikorko(const Maksu& maksu, Rivi& yhteiset)
    {
        if (maksu.ylikorko == 0) return;
        if (!kartta_) {
            paikka_ = 19;
            lisaa(yhteiset, ensimmaisenTili(&AlvTili::ylikorkoTili), maksu.maksutili, maksu.ylikorko);
            return;
        }
        paikka_ = 16;
        kulurivit(maksu, maksu.ylikorko, [&](const QString&, const Tilikartta::Tili& kartalla, double osa) {
            alet_->lisaa(koodinProsentti(kartalla.alvTunnus), Osuus::Korko, osa);
        });
        paikka_ = 17;
        for (const auto& [prosentti, summa] : alet_->summat(Osuus::Korko)) {
            if (summa == 0) continue;
            const AlvTili* alv = alvTili(prosentti);
            lisaaSuuntaan(yhteiset, maksu.ylikorko, alv ? alv->ylikorkoTili : QString(), maksu.maksutili, summa);
        }
    }

    Asetukset asetukset_;
    Rivinpaikka kirjoita_;
    int& paikka_;
    QString ostovelat_;
    std::optional<Tilikartta> kartta_;
    std::vector<AlvTili> alvTilit_;
    Alet* alet_ = nullptr;
};

}  // namespace

bool kirjoitaSuorituspaivakirja(const SuorituspaivakirjanValinnat& valinnat, int& paikka)
{
    paikka = 1;
    const std::optional<os::FileSeen> nahty = kohdeKelpaa(valinnat.tiedosto, oletusnimi, suorituspaivakirjanTaulu);
    if (!nahty) return false;
    ui::BusyCursor odota;
    paikka = 2;
    UusiTiedosto tiedosto(valinnat.tiedosto, suorituspaivakirjanTaulu, *nahty);
    {
        jet::Transaction kerralla(tiedosto.kanta());
        Kirjoittaja kirjoittaja(tiedosto.kanta(), suorituspaivakirjanTaulu);
        Suoritukset suoritukset(
            {valinnat.tositelaji.left(8), valinnat.selite},
            [&](Rivi& rivi) {
                viimeistele(rivi);
                kirjoittaja.kirjoita(rivi);
            },
            paikka);
        suoritukset.kirjoita(valinnat.alku, valinnat.loppu);
        paikka = 26;
        kerralla.commit();
    }
    return tiedosto.valmis();
}

bool kirjoitaSuorituspaivakirjaTileittain(const SuoritustenTilipaivakirjanValinnat& valinnat)
{
    const qint32 tositenumero = ensimmainenTositenumero(valinnat.tositenumero);
    const std::optional<os::FileSeen> nahty = kohdeKelpaa(valinnat.tiedosto, oletusnimi, suorituspaivakirjanTaulu);
    if (!nahty) return false;
    ui::BusyCursor odota;
    const QString ryhmittely = QStringLiteral("pvkstil.tmp");
    int paikka = 0;
    {
        jet::Database ryhmat = ryhmittelytiedosto(ryhmittely, suorituspaivakirjanTaulu);
        jet::Transaction kerralla(ryhmat);
        Kirjoittaja kirjoittaja(ryhmat, suorituspaivakirjanTaulu, QStringLiteral("Summ"));
        Suoritukset suoritukset(
            {}, [&](Rivi& rivi) { kirjoittaja.kirjoita(rivi); }, paikka);
        suoritukset.kirjoita(valinnat.alku, valinnat.loppu);
        kerralla.commit();
    }
    UusiTiedosto tiedosto(valinnat.tiedosto, suorituspaivakirjanTaulu, *nahty);
    jet::Database& kanta = tiedosto.kanta();
    {
        // The steps on a file nobody else sees yet: one commit for all.
        jet::Transaction kerralla(kanta);
        summatTileittain(kanta, suorituspaivakirjanTaulu, ryhmittely);
        {
            const auto rs = kanta.openRecordset(suorituspaivakirjanTaulu, jet::RecordsetType::Table);
            TaytaTyhjatTilit(*rs);
        }
        asetaTositeJaPaiva(kanta, suorituspaivakirjanTaulu, tositenumero, valinnat.loppu);
        se_RsKaannaDKJosSummaNeg(*kanta.openRecordset(suorituspaivakirjanTaulu, jet::RecordsetType::Table));
        if (const auto kartta = Tilikartta::lue()) {
            nimeaTilit(kanta, suorituspaivakirjanTaulu, *kartta,
                       [](const QString& debet, const QString& kredit) { return debet == tahdet ? kredit : debet; });
        }
        kerralla.commit();
    }
    return tiedosto.valmis();
}

void SuorPvkPaperille(const QString& tiedosto, const QString& alku, const QString& loppu)
{
    trapped(1113, moduuli, "SuorPvkPaperille", [&] {
        const QString polku = os::nativePath(tiedosto);
        jet::Database kanta = jet::Database::open(polku, jet::OpenMode::ReadOnly);
        const auto rs = kanta.openRecordset(suorituspaivakirjanTaulu, jet::RecordsetType::Snapshot);
        se_RsPaperilleSuorPvk(1, QStringLiteral("Suoritukset yht."), gPT(QStringLiteral("txtOstovelatTili")), polku,
                              suorituspaivakirjanTaulu, *rs, QStringLiteral("Suorituspäiväkirja"), {},
                              QStringLiteral("Jakso: ") + alku + QStringLiteral(" - ") + loppu,
                              QStringLiteral("Tosno;Päivämäärä;Tositelaji;;;Selite1;Ostol.tosno;Debet;Kredit;Summa;"),
                              QStringLiteral("1.2;1.9;1.4;0;0;5;1.7;1.8;1.8;2.35;0"), {}, {}, 10,
                              QStringLiteral("Times New Roman"));
    });
}
