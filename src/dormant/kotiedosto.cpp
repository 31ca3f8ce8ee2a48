#include "dormant/kotiedosto.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/jet/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "register/kotiedosto.h"

namespace dormant {
namespace {

const char* const moduuli = "KoTiedosto";
constexpr int errLoppuiKesken = 62;

int korttienRivit(const QString& polku)
{
    return polku.contains(QLatin1String(".kt2"), Qt::CaseInsensitive) ? 12 : 6;
}

// The cards of the file, each `rivit` lines, to the open register; a card cut short fails.
void lisaaKortit(const QString& tiedosto, const std::function<void(jet::Recordset&, const QStringList&)>& lisaa)
{
    if (!gKortistoRs) vb::raise(91);
    jet::Recordset& rs = *gKortistoRs;
    const QStringList rivit = oemRivit(tiedosto);
    const int n = korttienRivit(tiedosto);
    tallennaKeskeytyvasti(rs, [&] {
        for (qsizetype alku = 0; alku < rivit.size(); alku += n) {
            if (rivit.size() - alku < n) vb::raise(errLoppuiKesken);
            lisaa(rs, rivit.mid(alku, n));
        }
    });
}

void lisaaAsiakas(jet::Recordset& rs, const QStringList& kortti)
{
    static const char* const tekstit[] = {"nimi", "Lisänimi", "osoite", "paikka", "puhelin", nullptr,
                                          "Laskutusosoite", "Toimitusosoite", "koodirivi"};
    rs.addNew();
    for (qsizetype rivi = 0; rivi < qMin<qsizetype>(kortti.size(), 9); ++rivi)
        if (tekstit[rivi]) rs.setValue(QString::fromUtf8(tekstit[rivi]), ansiArvoksi(kortti[rivi]));
    // Number, payment term and discount stand in fixed columns of the sixth line.
    const QString kuudes = ansiPuskuriin(kortti[5]);
    rs.setValue(QStringLiteral("numero"), kuudes.left(4));
    rs.setValue(QStringLiteral("maksuehto"), kuudes.mid(4, 1));
    rs.setValue(QStringLiteral("alennus"), vb::Val(kuudes.mid(5, 2)));
    rs.update();
}

}  // namespace

void YhdistaDOSkortisto()
{
    trapped(18, moduuli, "YhdistaDOSkortisto", [] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Yhdistä DOS-kortisto (Kelvio 6 tai 12-tietoinen)");
        valinta.folder = gJuurenPolku;
        valinta.defaultExtension = QStringLiteral("kto");
        valinta.filter = gKortistoSana + QStringLiteral(" 6-kortisto (*.kto)|*.kto|12-kortisto (*.kt2)|*.kt2||");
        const QString tiedosto = ui::prompts().openFile(valinta);
        if (tiedosto.isEmpty()) return;
        if (gKortistoLaji == QLatin1String("asiakas")) YhdistaDOSasiakaskortisto(tiedosto);
    });
}

void YhdistaDOSasiakaskortisto(const QString& tiedosto)
{
    trapped(17, moduuli, "YhdistaDOSasiakaskortisto", [&] {
        const ui::BusyCursor tiimalasi;
        lisaaKortit(tiedosto, lisaaAsiakas);
    });
}

void YhdistaDOSavoimetVanha()
{
    tuoDOSavoimet(false);
}

void YhdenmukaistaMyyjienNimet()
{
    trapped(29, "frmYritykset", "YhdenmukaistaSelite", [] {
        const ui::BusyCursor tiimalasi;
        const QString malli = gJuurenPolku + QStringLiteral("malli/");
        // An empty name has no first letter to take: it is left as it is.
        jet::Database::open(os::nativePath(malli + QStringLiteral("myyja.qmk")))
            .execute(QStringLiteral("UPDATE [Myyjät] SET Nimi = UCase(Left([Nimi],1)) & "
                                    "LCase(Right([Nimi],Len([Nimi])-1)) WHERE Len([Nimi]) > 0"));
        jet::Database::open(os::nativePath(malli + QStringLiteral("malli.kvo")))
            .execute(QStringLiteral("UPDATE [Ostolaskut] SET [Myyjän nimi] = UCase(Left([Myyjän nimi],1)) & "
                                    "LCase(Right([Myyjän nimi],Len([Myyjän nimi])-1)) WHERE Len([Myyjän nimi]) > 0"));
    });
}

}  // namespace dormant
