#include "reports/myyjatilastot.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "platform/jet/collation.h"
#include "platform/jet/database.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/jet/types.h"
#include "platform/os/files.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/format.h"
#include "register/koastuote.h"
#include "reports/tulosta.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

using namespace paperi;

void TulostaSaraanMahtuen(const QVariant& arvo, float leveys)
{
    tulostaen(304, QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen"), soluPaikka(arvo, leveys), false,
              [&] { tulostaLeikaten(arvo, leveys); });
}

namespace myyjatilastot {

namespace {

// The invoice fields the lists read, with their titles, widths and formats. The first field
// marks a difference row ("EROTUS"), which makes the last field bold: the last is the seller's
// number, which is not printed, as no field after the printed ones is.
const QString laskujenKentat = QStringLiteral(
    "[Reskontratunniste], [Tavaran selostus], [Laskunnumero], [Viitenumero], [Laskun pvm], [Summa], [Eräpäivä], "
    "[Avoinna], [Myyjän nro]");
const QString sarakeotsikot =
    QStringLiteral("Reskontratunniste;Tavara;Lsno;Viite;Laskun pvm;Summa;Eräpäivä;Avoinna;Myyjän nro");
const QString leveydet = QStringLiteral("0;3;2;3.5;2;2;2;2;0");
const QString muodot = QStringLiteral("v;v;v;v;o;0.00;o;0.00;v");

// Where the seller sums and the grand totals end, and the rules over the seller sums.
constexpr double summanReuna = 14.37;
constexpr double avoimenReuna = 18.6;
constexpr double sivunYlareuna = 1.0;

// The cells of the invoice rows: numbers by their masks with up to eight decimals, "2" with two,
// everything else as the value's text.
constexpr Solusaannot rivisolut{.muutPelkkana = false,
                                .neljaDesimaalia = false,
                                .kahdeksanDesimaalia = true,
                                .kaksiDesimaalia = true};

const QString tyotiedostonNimi = QStringLiteral("~myytila.tmp");

// The work file with whole copies of the ledger and the seller register. It gets no index of its
// own: each list reads the copied invoices once, and sorting them there costs less than making an
// index of them first.
jet::Database tyokanta()
{
    // The balances on screen read the work file until their window closes.
    if (QFileInfo::exists(tyotiedosto(tyotiedostonNimi))) tulosta::suljeRuutu();
    jet::Database kanta = uusiTyokanta(tyotiedostonNimi);
    kanta.execute(QStringLiteral("SELECT Ostolaskut.* INTO zzOstolaskut FROM Ostolaskut IN ")
                  + jet::quoteText(os::nativePath(gOstoreskontraKanta)));
    kanta.execute(QStringLiteral("SELECT Myyjät.* INTO zzMyyjät FROM Myyjät IN ")
                  + jet::quoteText(os::nativePath(Myyjakortisto())));
    return kanta;
}

const QString kaikkiTilat = QStringLiteral("(Tila = '1' OR Tila = '2' OR Tila = '3')");
const QString avoimetTilat = QStringLiteral("(Tila = '1' OR Tila = '2')");
const QString jaksolla = QStringLiteral(" AND [Laskun pvm] BETWEEN DateValue(?) AND DateValue(?)");

// The invoices of the period in the states of the list, every seller's, in table order: only the
// fields printed, so that even a large ledger's rows are held in memory and a seller's rows are
// read from there wherever they stand.
std::shared_ptr<jet::Recordset> jaksonLaskut(jet::Database& kanta, const Laskulista& lista)
{
    return kanta.openRecordset(QStringLiteral("SELECT ") + laskujenKentat + QStringLiteral(" FROM zzOstolaskut WHERE ")
                                   + (lista.avoimet ? avoimetTilat : kaikkiTilat) + jaksolla,
                               jet::RecordsetType::Snapshot, {lista.alku, lista.loppu});
}

// One seller number's rows among the invoices, and what the seller list asks of them.
struct Ryhma {
    std::vector<int> rivit;  // positions, in table order
    // The sums of the rows' amounts and open amounts, Null counting 0, as the engine's Sum of the
    // same rows gives them.
    double summa = 0;
    double avoinnaSumma = 0;
    bool avoinna = false;  // a row has an open amount other than 0
    bool kortti = false;  // a card of the register has the number
    QVariant nimi;  // the greatest name of those cards in the engine's order, Null when none has one
};

// The invoices grouped by seller number, the groups in the engine's order of their numbers. A
// number finds the rows whose number the engine takes as equal to it (letters in either case), as
// the engine's grouping and joining by the number do. The rows are read once, in table order.
class Myyjienrivit {
public:
    explicit Myyjienrivit(const jet::Recordset& laskut)
    {
        const int numero = laskut.fieldIndex(QStringLiteral("Myyjän nro"));
        const int summa = laskut.fieldIndex(QStringLiteral("Summa"));
        const int avoinna = laskut.fieldIndex(QStringLiteral("Avoinna"));
        for (int r = 0; r < laskut.recordCount(); ++r) {
            const QVariant arvo = laskut.valueAt(r, numero);
            if (arvo.isNull()) continue;
            Ryhma& kohde = ryhma(arvo.toString());
            kohde.rivit.push_back(r);
            kohde.summa += laskut.valueAt(r, summa).toDouble();
            const QVariant auki = laskut.valueAt(r, avoinna);
            kohde.avoinnaSumma += auki.toDouble();
            kohde.avoinna = kohde.avoinna || (!auki.isNull() && auki.toDouble() != 0);
        }
    }

    // The group of the number, none when no row has it.
    Ryhma* loyda(const QString& numero)
    {
        const auto loytyi = ryhmat_.find(numero);
        return loytyi == ryhmat_.end() ? nullptr : &loytyi->second;
    }

    // Each group's number as its first row spells it, and the group.
    template <typename Kasittely>
    void kullekin(const Kasittely& kasittele) const
    {
        for (const auto& [numero, ryhma] : ryhmat_) kasittele(numero, ryhma);
    }

private:
    Ryhma& ryhma(const QString& numero)
    {
        // Most rows repeat a spelling already met, found without comparing in the collation.
        Ryhma*& ryhma = kirjoitusasut_[numero];
        if (ryhma == nullptr) ryhma = &ryhmat_[numero];
        return *ryhma;
    }

    struct Suomeksi {
        bool operator()(const QString& a, const QString& b) const { return jet::compareFinnish(a, b) < 0; }
    };
    std::map<QString, Ryhma, Suomeksi> ryhmat_;
    QHash<QString, Ryhma*> kirjoitusasut_;
};

// Gives each group with a card of the register its name: the greatest of its cards' names in the
// engine's order, the first of equal ones, a Null name only where no card of the number has a
// name; as the engine's Max of the names joined to the group's rows gives it.
void liitaKortit(const jet::Database& kanta, Myyjienrivit& ryhmat)
{
    const QString kortit = QStringLiteral("SELECT [Numero], [Nimi] FROM [zzMyyjät]");
    jet::forEachRow(kanta, kortit, {}, jet::RowOrder::Table, [&](const QVariantList& kortti) {
        Ryhma* ryhma = kortti[0].isNull() ? nullptr : ryhmat.loyda(kortti[0].toString());
        if (ryhma == nullptr) return;
        const QVariant& nimi = kortti[1];
        const bool suurempi = !nimi.isNull()
            && (ryhma->nimi.isNull() || jet::compareFinnish(nimi.toString(), ryhma->nimi.toString()) > 0);
        if (!ryhma->kortti || suurempi) ryhma->nimi = nimi;
        ryhma->kortti = true;
    });
}

struct Myyja {
    QString numero;
    QVariant nimi;
    const Ryhma* ryhma;
};

// The sellers of the list: every seller number with a card and with an invoice of the list (for
// the open list one with an open amount), in the engine's order of the numbers or of the names,
// where a Null name comes first and equal names keep the order of their numbers.
std::vector<Myyja> myyjat(const jet::Database& kanta, Myyjienrivit& ryhmat, const Laskulista& lista)
{
    liitaKortit(kanta, ryhmat);
    std::vector<Myyja> loydetyt;
    ryhmat.kullekin([&](const QString& numero, const Ryhma& ryhma) {
        if (ryhma.kortti && (ryhma.avoinna || !lista.avoimet)) loydetyt.push_back({numero, ryhma.nimi, &ryhma});
    });
    if (lista.nimijarjestys)
        std::stable_sort(loydetyt.begin(), loydetyt.end(), [](const Myyja& a, const Myyja& b) {
            if (a.nimi.isNull() || b.nimi.isNull()) return a.nimi.isNull() && !b.nimi.isNull();
            return jet::compareFinnish(a.nimi.toString(), b.nimi.toString()) < 0;
        });
    return loydetyt;
}

void uusiSivu(const std::function<void()>& otsikko)
{
    tulostin().newPage();
    tulostin().setCurrentY(sivunYlareuna);
    otsikko();
    vaadi(!tyoPeruttu());
}

void alas(double rivikorkeuksia)
{
    tulostin().setCurrentY(tulostin().currentY() + rivikorkeuksia * rivikorkeus());
}

// The two amounts on the current line, ending where the sum columns end.
void summarivi(double summa, double avoinna)
{
    tulostaOikeaanReunaan(vb::Format(summa, QStringLiteral("0.00")), summanReuna);
    tulostaOikeaanReunaan(vb::Format(avoinna, QStringLiteral("0.00")), avoimenReuna);
}

void myyjanOtsikko(const QString& nimi, const QString& numero)
{
    print::Printer& p = tulostin();
    p.setCurrentX(mitat().vasenReuna);
    p.setFontSize(12);
    p.setFontBold(true);
    p.printLine(nimi + QStringLiteral("  ") + numero);
    p.setFontSize(10);
    p.setFontBold(false);
    alas(0.5);
}

// Rules over the seller's sums, then the sums on their line.
void myyjanSummat(double summa, double avoinna)
{
    print::Printer& p = tulostin();
    alas(mitat().rivikerroin);
    const double y = p.currentY();
    p.line(12.5, y, 14.45, y);
    p.line(16.73, y, 18.68, y);
    alas(0.15);
    summarivi(summa, avoinna);
    alas(0.5);
    PaperilleViiva(mitat().vasenReuna);
    alas(0.5);
}

}  // namespace

void se_RsPaperilleOtsikkoMyTi(jet::Recordset& rs, const QString& otsikko, const QString& /*otsikko2*/,
                               const QString& /*otsikko3*/, const QString& sarakeotsikot, const QString& leveydet,
                               const QString& muodot, const QString& /*varattu*/, qint16 /*fonttikoko*/,
                               const QString& /*fonttinimi*/)
{
    tulostaen(2031, QString::fromLatin1(moduuli), QStringLiteral("se_RsPaperilleOtsikkoMyTi"), false, [&] {
        print::Printer& p = tulostin();
        p.setCurrentY(sivunYlareuna);
        p.setCurrentX(mitat().vasenReuna);
        p.setFontSize(14);
        p.setFontBold(true);
        p.printText(otsikko);
        p.setFontSize(10);
        p.setFontBold(false);
        p.setCurrentX(p.scaleWidth() - 3);
        p.printLine(QStringLiteral("Sivu ") + QString::number(p.page()));
        p.printLine();
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot});
        alas(0.5);
    });
}

void se_RsPaperillePatka(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                         const std::vector<int>* rivit)
{
    tulostaen(2045, QString::fromLatin1(moduuli), QStringLiteral("se_RsPaperillePatka"), false, [&] {
        if (rivit ? rivit->empty() : rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), ui::vbInformation, otsikko);
            return;
        }
        print::Printer& p = tulostin();
        p.setScaleMode(print::vbCentimeters);
        asetaFontti(fonttikoko, fonttinimi);
        asetaMitat();
        const Sarakkeet sarakkeet{sarakeotsikot, leveydetTaiOletus(rs, leveydet, 0, QStringLiteral("0.00######")),
                                  muodotTaiOletus(rs, muodot)};
        const auto sivunOtsikko = [&] {
            se_RsPaperilleOtsikkoMyTi(rs, otsikko, otsikko2, otsikko3, sarakkeet.otsikot, sarakkeet.leveydet,
                                      sarakkeet.muodot, varattu, fonttikoko, fonttinimi);
        };
        if (p.currentY() == 0) {
            p.setCurrentY(sivunYlareuna);
            sivunOtsikko();
            vaadi(!tyoPeruttu());
        } else if (sivuTaynna()) {
            uusiSivu(sivunOtsikko);
        }
        const Rivisaannot saannot{.solut = rivisolut, .valuutanVaihto = false, .erotusLihavoiden = true};
        const auto rivinJalkeen = [&](bool) {
            if (sivuTaynna()) uusiSivu(sivunOtsikko);
        };
        // The seller sums stand under the rows instead of column totals.
        if (rivit)
            tulostaRivit(rs, *rivit, sarakkeet, saannot, nullptr, rivinJalkeen);
        else
            tulostaRivit(rs, sarakkeet, saannot, nullptr, rivinJalkeen);
        p.setCurrentY(p.currentY() - rivivali());
    });
}

void PaperilleViiva(double x)
{
    // The same rule as the common one, which reports its failure under the same names.
    ::PaperilleViiva(x);
}

void tulostaLaskut(const Laskulista& lista)
{
    asetaMitat();
    const ui::BusyCursor odota;
    jet::Database kanta = tyokanta();
    const auto laskut = jaksonLaskut(kanta, lista);
    Myyjienrivit myyjienRivit(*laskut);
    const std::vector<Myyja> loydetyt = myyjat(kanta, myyjienRivit, lista);
    if (loydetyt.empty()) return;
    print::Printer& p = tulostin();
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(10);
    p.setScaleMode(print::vbCentimeters);
    double summaYhteensa = 0;
    double avoinnaYhteensa = 0;
    bool otsikkoTulostettu = false;
    keskeytyen([&] {
        for (const Myyja& myyja : loydetyt) {
            const std::vector<int>& rivit = myyja.ryhma->rivit;
            const double summa = myyja.ryhma->summa;
            const double avoinna = myyja.ryhma->avoinnaSumma;
            summaYhteensa += summa;
            avoinnaYhteensa += avoinna;
            const auto sivunOtsikko = [&] {
                se_RsPaperilleOtsikkoMyTi(*laskut, lista.otsikko, {}, {}, sarakeotsikot, leveydet, muodot, {}, 0, {});
            };
            if (!otsikkoTulostettu) {
                sivunOtsikko();
                vaadi(!tyoPeruttu());
                otsikkoTulostettu = true;
            }
            myyjanOtsikko(vb::Format(myyja.nimi), myyja.numero);
            myyjatilastot::se_RsPaperillePatka(*laskut, lista.otsikko, {}, {}, sarakeotsikot, leveydet, muodot, {}, 0, {},
                                               &rivit);
            vaadi(!tyoPeruttu());
            myyjanSummat(summa, avoinna);
            vaadi(!tyoPeruttu());
            if (sivuTaynna()) uusiSivu(sivunOtsikko);
        }
        alas(0.4);
        p.setCurrentX(7.0);
        p.printText(QStringLiteral("Myyjät yhteensä"));
        summarivi(summaYhteensa, avoinnaYhteensa);
        p.endDoc();
    });
}

std::shared_ptr<jet::Recordset> avoimetSaldot()
{
    const ui::BusyCursor odota;
    jet::Database kanta = tyokanta();
    return kanta.openRecordset(
        QStringLiteral("SELECT [zzOstolaskut].[Myyjän nro], Max([zzMyyjät].[Nimi]), Sum([zzOstolaskut].[Summa]), "
                       "Sum([zzOstolaskut].[Avoinna]) FROM [zzOstolaskut] INNER JOIN [zzMyyjät] "
                       "ON [zzOstolaskut].[Myyjän nro] = [zzMyyjät].[Numero] "
                       "WHERE ([zzOstolaskut].[Tila] = '1' OR [zzOstolaskut].[Tila] = '2') "
                       "AND [zzOstolaskut].[Avoinna] <> 0 "
                       "GROUP BY [zzOstolaskut].[Myyjän nro] ORDER BY [zzOstolaskut].[Myyjän nro]"),
        jet::RecordsetType::Snapshot);
}

}  // namespace myyjatilastot
