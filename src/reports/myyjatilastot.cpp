#include "reports/myyjatilastot.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "core/globals.h"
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

#include <vector>

using namespace paperi;

void TulostaSaraanMahtuen(const QVariant& arvo, float leveys)
{
    tulostaen(304, QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen"), soluPaikka(arvo, leveys), false,
              [&] { tulostaLeikaten(arvo, leveys); });
}

namespace myyjatilastot {

namespace {

// The ledger's fields in their order; the fields after the thirtieth are not printed.
const QString sarakeotsikot = QStringLiteral(
    "Reskontratunniste;Laskuntunniste;Tila;Myyjä;Myyjän nro;Myyjän pankki;Myyjän tili;Tavara;Lsno;Viite;"
    "Laskun pvm;Laskun summa valuutassa;Laskun valuutta;Summa;Eräpäivä;Kassasumma;Kassapäivä;Monesko suoritus;"
    "Suorituspäivä;Alennus;Ylikorko;Suoritus;Maksutili;Avoinna valuuttaa;Avoinna;Maksuehdotus;Maksueränumero;"
    "Suorituksen tositenumero;Viivästyskorko;Tositenumero");
const QString leveydet = QStringLiteral("0;0;0;0;0;0;0;3;2;3.5;2;0;0;2;2;0;0;0;0;0;0;0;0;0;2;0;0;0;0;0");
const QString muodot = QStringLiteral("v;v;v;v;v;v;v;v;v;v;o;v;v;0.00;o;v;v;v;v;v;v;v;v;v;0.00;v;v;v;v;v");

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

const QString tyotiedosto = QStringLiteral("~myytila.tmp");

// The work file with whole copies of the ledger and the seller register, the copied invoices
// indexed by seller so that each seller's rows are read without a scan of them all. The index
// holds every field the seller list asks of an invoice, so that the list is read from the index
// alone, and the states, so that a seller's rows of other states are passed over there.
jet::Database tyokanta()
{
    const QString polku = os::nativePath(gYrityksenHakemisto + tyotiedosto);
    // The balances on screen read the work file until their window closes.
    if (QFileInfo::exists(polku)) tulosta::suljeRuutu();
    jet::removeDatabaseFile(polku);
    jet::CreateOptions valinnat;
    valinnat.scratch = true;
    jet::Database kanta = jet::Database::create(polku, valinnat);
    kanta.execute(QStringLiteral("SELECT Ostolaskut.* INTO zzOstolaskut FROM Ostolaskut IN ")
                  + jet::quoteText(os::nativePath(gOstoreskontraKanta)));
    kanta.execute(QStringLiteral("SELECT Myyjät.* INTO zzMyyjät FROM Myyjät IN ")
                  + jet::quoteText(os::nativePath(Myyjakortisto())));
    kanta.execute(
        QStringLiteral("CREATE INDEX [zzMyyja] ON [zzOstolaskut] ([Myyjän nro], [Laskun pvm], [Tila], [Avoinna])"));
    return kanta;
}

struct Myyja {
    QString numero;
    QString nimi;
};

const QString kaikkiTilat = QStringLiteral("(Tila = '1' OR Tila = '2' OR Tila = '3')");
const QString avoimetTilat = QStringLiteral("(Tila = '1' OR Tila = '2')");
const QString jaksolla = QStringLiteral(" AND [Laskun pvm] BETWEEN DateValue(?) AND DateValue(?)");

std::vector<Myyja> myyjat(const jet::Database& kanta, const Laskulista& lista)
{
    QString lause = QStringLiteral(
        "SELECT [zzOstolaskut].[Myyjän nro], Max([zzMyyjät].[Nimi]) FROM [zzOstolaskut] INNER JOIN [zzMyyjät] "
        "ON [zzOstolaskut].[Myyjän nro] = [zzMyyjät].[Numero] WHERE ");
    lause += lista.avoimet ? QStringLiteral("([zzOstolaskut].[Tila] = '1' OR [zzOstolaskut].[Tila] = '2') "
                                            "AND [zzOstolaskut].[Avoinna] <> 0")
                           : QStringLiteral("([zzOstolaskut].[Tila] = '1' OR [zzOstolaskut].[Tila] = '2' OR "
                                            "[zzOstolaskut].[Tila] = '3')");
    lause += QStringLiteral(" AND [zzOstolaskut].[Laskun pvm] BETWEEN DateValue(?) AND DateValue(?) "
                            "GROUP BY [zzOstolaskut].[Myyjän nro] ORDER BY ");
    lause += lista.nimijarjestys ? QStringLiteral("Max([zzMyyjät].[Nimi])") : QStringLiteral("[zzOstolaskut].[Myyjän nro]");
    std::vector<Myyja> loydetyt;
    jet::forEachRow(kanta, lause, {lista.alku, lista.loppu}, [&](const QVariantList& rivi) {
        loydetyt.push_back({rivi[0].toString(), vb::Format(rivi[1])});
    });
    return loydetyt;
}

// A seller's invoices of the period, in the states of the list: "<select> FROM zzOstolaskut WHERE …".
QString myyjanLaskut(const QString& valinta, const Laskulista& lista)
{
    return valinta + QStringLiteral(" FROM zzOstolaskut WHERE [Myyjän nro] = ? AND ")
        + (lista.avoimet ? avoimetTilat : kaikkiTilat) + jaksolla;
}

// The sum of a column over the rows, Null counting 0, as the engine's Sum of the same rows gives it.
double sarakkeenSumma(const jet::Recordset& rs, const QString& kentta)
{
    const int i = rs.fieldIndex(kentta);
    double summa = 0;
    for (int r = 0; r < rs.recordCount(); ++r) summa += rs.valueAt(r, i).toDouble();
    return summa;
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

void myyjanOtsikko(const Myyja& myyja)
{
    print::Printer& p = tulostin();
    p.setCurrentX(mitat().vasenReuna);
    p.setFontSize(12);
    p.setFontBold(true);
    p.printLine(myyja.nimi + QStringLiteral("  ") + myyja.numero);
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
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi)
{
    tulostaen(2045, QString::fromLatin1(moduuli), QStringLiteral("se_RsPaperillePatka"), false, [&] {
        if (rs.recordCount() == 0) {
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
        QList<double> summat(rs.fieldCount(), 0.0);
        tulostaRivit(rs, sarakkeet, saannot, summat, [&](bool) {
            if (sivuTaynna()) uusiSivu(sivunOtsikko);
        });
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
    const std::vector<Myyja> loydetyt = myyjat(kanta, lista);
    if (loydetyt.empty()) return;
    print::Printer& p = tulostin();
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(10);
    p.setScaleMode(print::vbCentimeters);
    const QString rivit = myyjanLaskut(QStringLiteral("SELECT *"), lista);
    double summaYhteensa = 0;
    double avoinnaYhteensa = 0;
    bool otsikkoTulostettu = false;
    keskeytyen([&] {
        for (const Myyja& myyja : loydetyt) {
            const QVariantList arvot{myyja.numero, lista.alku, lista.loppu};
            const auto laskut = kanta.openRecordset(rivit, jet::RecordsetType::Snapshot, arvot);
            const double summa = sarakkeenSumma(*laskut, QStringLiteral("Summa"));
            const double avoinna = sarakkeenSumma(*laskut, QStringLiteral("Avoinna"));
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
            myyjanOtsikko(myyja);
            myyjatilastot::se_RsPaperillePatka(*laskut, lista.otsikko, {}, {}, sarakeotsikot, leveydet, muodot, {}, 0, {});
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
