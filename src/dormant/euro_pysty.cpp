// Records printed one under the other in card form: a line per field with its label at the left
// and its value ending at 19 cm.
#include "dormant/euro_paperille.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/printer.h"
#include "platform/vb/format.h"

#include <memory>

using namespace paperi;

namespace {

constexpr double nimenLeveys = 7;  // cm for a field name
constexpr double selitteenLeveys = 13;  // cm for a translated label
constexpr double arvojenReuna = 19;  // cm where the values end

// The Swedish labels of the fields, for the program code QH.
class Selitteet {
public:
    Selitteet()
    {
        if (gQYProjekti != QStringLiteral("QH")) return;
        kanta_ = std::make_unique<jet::Database>(
            jet::Database::open(gJuurenPolku + QStringLiteral("veroh") + QStringLiteral(".qhv"),
                                jet::OpenMode::ReadOnly));
    }

    // The label of a field and the width it is printed in: the first translation that begins
    // with the field's name, else the name itself.
    std::pair<QString, double> seliteJaLeveys(const QString& kentta) const
    {
        if (!kanta_) return {kentta, nimenLeveys};
        const auto loydetyt = kanta_->openRecordset(
            QStringLiteral("SELECT Ruotsiksi FROM [Yhdistelmä] WHERE Left(Ruotsiksi, Len(?)) = ?"),
            jet::RecordsetType::Snapshot, {kentta, kentta});
        if (loydetyt->eof()) return {kentta, nimenLeveys};
        return {vb::Format(loydetyt->value(0)), selitteenLeveys};
    }

private:
    std::unique_ptr<jet::Database> kanta_;
};

// At the bottom margin: the footer, a new page and the print going on from y = 1 cm.
bool sivuVaihtui()
{
    if (!sivuTaynna()) return false;
    vaihdaSivu([] {
        se_TulostaSivunYlakulma();
        tulostin().setCurrentY(1);
    });
    return true;
}

void tulostaKentta(jet::Recordset& rs, int kentta, const Selitteet& selitteet)
{
    print::Printer& p = tulostin();
    const double vasen = mitat().vasenReuna;
    p.setCurrentX(vasen);
    const auto [seloste, leveys] = selitteet.seliteJaLeveys(rs.field(kentta).name);
    vaadi(se_TulostaSaraanMahtuen(seloste, leveys));
    const QString arvo = vb::Format(rs.value(kentta));
    // A value that would reach into the label column goes to a line of its own.
    if (arvojenReuna - p.textWidth(arvo) < vasen + nimenLeveys) p.printLine();
    p.setCurrentX(arvojenReuna - p.textWidth(arvo));
    p.printLine(arvo);
}

}  // namespace

namespace dormant {

void se_RsPaperillePystyEiEndDoc(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                 const QString& otsikko3, qint16 fonttikoko, const QString& fonttinimi)
{
    keskeytyen([&] {
        if (rs.recordCount() == 0) return;
        print::Printer& p = tulostin();
        p.setScaleMode(print::vbCentimeters);
        asetaFontti(fonttikoko, fonttinimi);
        asetaMitat(Sivumitat{.alareuna = 2});
        p.setCurrentX(mitat().vasenReuna);
        if (!otsikko.isEmpty()) tulostaPaaotsikko(otsikko);
        tulostaAlaotsikot(otsikko2, otsikko3);
        p.printLine();
        if (!sivuVaihtui()) otsikkoviiva();

        const Selitteet selitteet;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            sivuVaihtui();
            for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) {
                tulostaKentta(rs, kentta, selitteet);
                sivuVaihtui();
            }
            p.printLine();
        }
    });
}

}  // namespace dormant
