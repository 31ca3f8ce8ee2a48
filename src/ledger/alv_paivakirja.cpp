// The VAT journal of the report on screen.
#include "ledger/alv.h"

#include "common/euro.h"
#include "common/leikepoyta.h"
#include "common/ruudulle.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/collation.h"
#include "platform/jet/database.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/types.h"

#include <QHash>
#include <array>
#include <bit>
#include <functional>
#include <map>
#include <vector>

namespace {

enum class Laji { Muu, Avoimet, Maksetut };

Laji raportinLaji(const QString& otsikko)
{
    if (otsikko.startsWith(QStringLiteral("Avoimet ostolaskut per pvm"))) return Laji::Avoimet;
    if (otsikko.startsWith(QStringLiteral("Maksetut ostolaskut"))) return Laji::Maksetut;
    return Laji::Muu;
}

// The amounts go through text to become cents, which costs more than the rest of a journal row:
// each distinct amount of a run is converted once.
class Sentit {
public:
    double luvuksi(const QVariant& arvo)
    {
        if (arvo.typeId() != QMetaType::Double) return fe_NullNollaksi(arvo);
        return muistettu(luvut_, arvo.toDouble(), [&] { return fe_NullNollaksi(arvo); });
    }

    double kaksDes(double luku)
    {
        return muistettu(sentit_, luku, [&] { return fe_KaksDes(luku); });
    }

private:
    using Muisti = QHash<quint64, double>;

    template <typename Muunna>
    static double muistettu(Muisti& muisti, double luku, Muunna&& muunna)
    {
        const auto avain = std::bit_cast<quint64>(luku);
        const auto loytynyt = muisti.constFind(avain);
        if (loytynyt != muisti.constEnd()) return *loytynyt;
        const double tulos = muunna();
        muisti.insert(avain, tulos);
        return tulos;
    }

    Muisti luvut_;
    Muisti sentit_;
};

jet::Database luoPaivakirja()
{
    jet::Database kanta = uusiTyokanta(QStringLiteral("~alvpvk.tmp"));
    kanta.execute(QStringLiteral(
        "CREATE TABLE AlvPvk (Tositenumero TEXT(255), Paivamaara TEXT(255), Tositelaji TEXT(255), "
        "Kustannuspaikka TEXT(255), Laskunnumero TEXT(255), Selite TEXT(255), Selite2 TEXT(255), Debet TEXT(255), "
        "Kredit TEXT(255), Summa DOUBLE)"));
    return kanta;
}

struct Vienti {
    QVariant selite;
    QVariant debet;
    QVariant kredit;
    QVariant summa;
};

struct Lasku {
    QVariant tunniste;  // as the report gives it
    std::optional<QString> maksutili;  // of a paid invoice the ledger has: of its first row
    QHash<QString, QStringList> maksutilit;  // of each of its payments, by maksunAvain, in table order
    QList<Vienti> viennit;  // in table order
};

// A payment as the paid-invoices report shows it: its voucher, date and amount. The report
// carries no ledger row id, and the parts of one invoice differ in these.
QString maksunAvain(const QVariant& tosite, const QVariant& paiva, const QVariant& suoritus)
{
    const QString paivaTekstina = paiva.isNull() ? QString() : paiva.toDateTime().toString(Qt::ISODate);
    const QString maara = suoritus.isNull() ? QString() : QString::number(suoritus.toDouble(), 'f', 2);
    return tosite.toString() + QChar(0x1f) + paivaTekstina + QChar(0x1f) + maara;
}

QByteArray avainOf(const QVariant& tunniste)
{
    return tunniste.toString().toUtf8();
}

// The reported invoices by id, matched as the ledger's statements match ids: in the Finnish order,
// case ignored.
class Laskut {
public:
    Lasku* lisaa(const QVariant& tunniste)
    {
        return &laskut_.try_emplace(avainOf(tunniste), Lasku{tunniste, {}, {}}).first->second;
    }

    Lasku* etsi(const QVariant& tunniste)
    {
        const auto loytynyt = laskut_.find(avainOf(tunniste));
        return loytynyt == laskut_.end() ? nullptr : &loytynyt->second;
    }

    // Each invoice once, by the first of the ids matching it that the report gives.
    template <typename Tee>
    void kullekin(Tee&& tee) const
    {
        for (const auto& [avain, lasku] : laskut_) tee(lasku);
    }

private:
    struct Jarjestys {
        bool operator()(const QByteArray& a, const QByteArray& b) const
        {
            return jet::compareFinnishUtf8(a.constData(), int(a.size()), b.constData(), int(b.size())) < 0;
        }
    };

    std::map<QByteArray, Lasku, Jarjestys> laskut_;
};

class Kokoaja {
public:
    Kokoaja(jet::Database& paivakirja, const jet::Recordset& rivit, Laji laji)
        : paivakirja_(paivakirja),
          rivit_(rivit),
          tunniste_(rivit.fieldIndex(QStringLiteral("laskuntunniste"))),
          laji_(laji),
          summa_(laji == Laji::Muu ? -1 : rivit.fieldIndex(QStringLiteral("summa"))),
          osa_(laji == Laji::Muu
                   ? -1
                   : rivit.fieldIndex(laji == Laji::Avoimet ? QStringLiteral("avoinna") : QStringLiteral("suoritus"))),
          maksunKentat_{kentta(laji, QStringLiteral("Suorituksen tositenumero")),
                        kentta(laji, QStringLiteral("Suorituspäivä")), osa_},
          ostovelat_(gPT(QStringLiteral("txtOstovelatTili")))
    {
        for (int rivi = 0; rivi < rivit_.recordCount(); ++rivi) {
            const QVariant tunniste = rivit_.valueAt(rivi, tunniste_);
            rivienLaskut_.push_back(tunniste.isNull() ? nullptr : laskut_.lisaa(tunniste));
        }
        kirjaaTunnisteet();
        lueLaskuittain(QStringLiteral("SELECT Laskuntunniste, Selite, Debet, Kredit, Summa FROM Tiliöintirivit"),
                       [](Lasku& lasku, const QVariantList& rivi) {
                           lasku.viennit.append({rivi[1], rivi[2], rivi[3], rivi[4]});
                       });
        if (laji_ == Laji::Maksetut) {
            lueLaskuittain(QStringLiteral("SELECT Laskuntunniste, Maksutili, [Suorituksen tositenumero], "
                                          "Suorituspäivä, Suoritus FROM Ostolaskut"),
                           [](Lasku& lasku, const QVariantList& rivi) {
                               if (!lasku.maksutili) lasku.maksutili = rivi[1].toString();
                               lasku.maksutilit[maksunAvain(rivi[2], rivi[3], rivi[4])].append(rivi[1].toString());
                           });
        }
        paivakirja_.execute(QStringLiteral("DROP TABLE AlvLaskut"));
    }

    // The journal rows of the report's invoices, in the report's order.
    void kirjaa()
    {
        Sentit sentit;
        const auto alvPvk = paivakirja_.openRecordset(QStringLiteral("AlvPvk"), jet::RecordsetType::Table);
        const int selite = alvPvk->fieldIndex(QStringLiteral("Selite"));
        const int debet = alvPvk->fieldIndex(QStringLiteral("Debet"));
        const int kredit = alvPvk->fieldIndex(QStringLiteral("Kredit"));
        const int summa = alvPvk->fieldIndex(QStringLiteral("Summa"));
        for (int rivi = 0; rivi < rivit_.recordCount(); ++rivi) {
            if (!rivienLaskut_[rivi]) continue;
            Lasku& lasku = *rivienLaskut_[rivi];
            const double osuus = kerroin(rivi, sentit);
            const std::optional<QString> maksutili = maksutiliRivilla(rivi, lasku);
            const auto tili = [&](const QVariant& arvo) {
                return maksutili && arvo.toString() == ostovelat_ ? QVariant(*maksutili) : arvo;
            };
            for (const Vienti& vienti : lasku.viennit) {
                alvPvk->addNew();
                alvPvk->setValue(selite, vienti.selite);
                alvPvk->setValue(debet, tili(vienti.debet));
                alvPvk->setValue(kredit, tili(vienti.kredit));
                alvPvk->setValue(summa, sentit.kaksDes(sentit.luvuksi(vienti.summa) * osuus));
                alvPvk->update();
            }
        }
    }

private:
    // The account a report row's payment was made from: that of its own ledger row, since the parts
    // of an invoice may be paid from different accounts. Payments alike in voucher, date and amount
    // take their rows' accounts in turn.
    std::optional<QString> maksutiliRivilla(int rivi, Lasku& lasku) const
    {
        const auto arvo = [&](int kentta) { return kentta < 0 ? QVariant() : rivit_.valueAt(rivi, kentta); };
        const auto oma = lasku.maksutilit.find(
            maksunAvain(arvo(maksunKentat_[0]), arvo(maksunKentat_[1]), arvo(maksunKentat_[2])));
        if (oma == lasku.maksutilit.end()) return lasku.maksutili;
        return oma->size() > 1 ? oma->takeFirst() : oma->first();
    }

    int kentta(Laji laji, const QString& nimi) const
    {
        return laji == Laji::Maksetut ? rivit_.fieldIndex(nimi) : -1;
    }

    // The share of the invoice the report row stands for; a row without an amount has none.
    double kerroin(int rivi, Sentit& sentit) const
    {
        if (laji_ == Laji::Muu) return 1;
        const double summa = sentit.luvuksi(rivit_.valueAt(rivi, summa_));
        if (summa == 0) return 0;
        return sentit.luvuksi(rivit_.valueAt(rivi, osa_)) / summa;
    }

    // The report's invoice ids in a work table of the journal for the statements reading the
    // ledger to join on: their compiling does not grow with the report. Made and dropped inside
    // the transaction that writes the journal, so the file never holds it.
    void kirjaaTunnisteet()
    {
        paivakirja_.execute(QStringLiteral("CREATE TABLE AlvLaskut (Tunniste MEMO)"));
        const auto tunnisteet = paivakirja_.openRecordset(QStringLiteral("AlvLaskut"), jet::RecordsetType::Table);
        laskut_.kullekin([&](const Lasku& lasku) {
            tunnisteet->addNew();
            tunnisteet->setValue(0, lasku.tunniste);
            tunnisteet->update();
        });
    }

    using Lukija = std::function<void(Lasku&, const QVariantList&)>;

    // The rows of a ledger table, in table order, whose first field is the id of a reported
    // invoice; each goes to its invoice.
    void lueLaskuittain(const QString& kysely, const Lukija& lue)
    {
        QVariant edellinen;
        Lasku* lasku = nullptr;
        jet::forEachRow(paivakirja_,
                        kysely + QStringLiteral(" IN ") + jet::quoteText(gOstoreskontraKanta)
                            + QStringLiteral(" WHERE Laskuntunniste IN (SELECT Tunniste FROM AlvLaskut)"),
                        {}, jet::RowOrder::Table, [&](const QVariantList& rivi) {
                            // An invoice's rows mostly lie together: the last one found is tried first.
                            if (rivi[0] != edellinen) {
                                edellinen = rivi[0];
                                lasku = laskut_.etsi(edellinen);
                            }
                            if (lasku) lue(*lasku, rivi);
                        });
    }

    jet::Database& paivakirja_;
    const jet::Recordset& rivit_;
    int tunniste_;
    Laji laji_;
    int summa_;  // the report's fields of the amount and of its open or paid part
    int osa_;
    std::array<int, 3> maksunKentat_;  // the report's voucher, date and amount of a payment; -1 when missing
    QString ostovelat_;
    Laskut laskut_;
    std::vector<Lasku*> rivienLaskut_;  // each report row's invoice; none without an id
};

void kokoa(jet::Database& paivakirja, const RuudunRaportti& raportti)
{
    jet::Transaction kerralla(paivakirja);
    Kokoaja(paivakirja, *raportti.rivit, raportinLaji(raportti.otsikko)).kirjaa();
    kerralla.commit();
}

std::shared_ptr<jet::Recordset> yhteissummat(jet::Database& paivakirja)
{
    const QString tyhjat = QStringLiteral(
        "SELECT '' AS Tositenumero, '' AS Paivamaara, '' AS Tositelaji, '' AS Kustannuspaikka, '' AS Laskunnumero, "
        "'' AS Selite1, '' AS Selite2, ");
    return paivakirja.openRecordset(
        tyhjat
            + QStringLiteral(
                "Debet, '****' AS Kredit, Sum(Summa) AS Rahamäärä FROM [AlvPvk] WHERE Debet <> '****' GROUP BY Debet")
            + QStringLiteral(" UNION ") + tyhjat
            + QStringLiteral("'****' AS Debet, Kredit, Sum(Summa) AS Rahamäärä FROM [AlvPvk] WHERE Kredit <> '****' "
                             "GROUP BY Kredit"),
        jet::RecordsetType::Snapshot);
}

}  // namespace

void alv_AlvPaivakirja(const QString& tapa, const QString& kohde)
{
    trapped(4146, "alv", "alv_AlvPaivakirja", [&] {
        const std::optional<RuudunRaportti> raportti = fe_RuudullaOlevaRaportti();
        if (!raportti || raportti->rivit->recordCount() == 0) return;
        jet::Database paivakirja = luoPaivakirja();
        kokoa(paivakirja, *raportti);
        const bool tapahtumittain = tapa == QStringLiteral("tapahtumittain");
        const auto rs = tapahtumittain ? paivakirja.openRecordset(QStringLiteral("AlvPvk"), jet::RecordsetType::Table)
                                       : yhteissummat(paivakirja);
        if (kohde != QStringLiteral("paperi")) {
            se_RsLeikepoydalle(*rs);
            return;
        }
        const QString otsikko =
            tapahtumittain ? QStringLiteral("ALV-päiväkirja / ") : QStringLiteral("ALV-päiväkirja yhteissummin / ");
        se_RsPaperilleSuorPvkQe(*rs, otsikko + raportti->otsikko, {}, {}, {}, {}, {}, {}, 8, {});
    });
}
