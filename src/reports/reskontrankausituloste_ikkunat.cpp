// The ledger period report's runs: the table made, then printed, copied or shown; the progress
// window over every seller.
#include "common/frmruudulle.h"
#include "core/errortrap.h"
#include "platform/jet/recordset.h"
#include "reports/frmrekaedistys.h"
#include "reports/frmreskausi.h"
#include "reports/reskontrankausituloste.h"
#include "reports/tulosta.h"

#include <QLabel>
#include <QTableView>

namespace {

// Names this module in the error trap of each run below.
const char* const moduuli = "Reskontrankausituloste";

// The table an earlier run showed on the screen goes with its window, so the file can be made anew.
std::unique_ptr<Kausituloste> uusiTaulu(const std::optional<QString>& vainMyyja = std::nullopt)
{
    // The old screen table has to close before reka_AlustettuRs builds the new one. The result may
    // be null, and both runs then stop without output.
    tulosta::suljeRuutu();
    return reka_AlustettuRs(vainMyyja);
}

// Finishes the table first and hands its recordset on to the chosen output. The headings, widths
// and formats are parallel lists of six entries, so a column added to one must be added to all
// three.
void tulostaTaulu(Kausituloste& taulu, const QString& alku, const QString& loppu, const QString& tapa)
{
    const auto rs = taulu.valmis();
    tulosta::tulosta(tapa, rs,
                     {QStringLiteral("Reskontran kausituloste"), alku + QStringLiteral(" - ") + loppu, {},
                      QStringLiteral("Myyjäno;Nimi;Tapahtuma;Päiväys;Summa;Saldo"),
                      QStringLiteral("1.5;3.5;5.2;1.8;2.5;2.5"), QStringLiteral("v;v;v;v;r;r"), 10});
    // Has to follow the output call, as the labels it hides belong to the window that call shows.
    if (tapa == u"ruutu") reka_PiilotaSummaluukut();
}

// The progress window for the length of the run, however it ends.
struct Edistys {
    Edistys() : ikkuna(frmReKaEdistys::lataa()) { ikkuna->show(); }
    ~Edistys() { frmReKaEdistys::pura(); }
    Edistys(const Edistys&) = delete;
    Edistys& operator=(const Edistys&) = delete;
    // Not owned: the window is made by lataa and taken down by pura.
    frmReKaEdistys* ikkuna;
};

}  // namespace

// One seller's run shows no progress window and adds no closing totals. A return inside the lambda
// ends the run.
void reka_YhdestaAsiakkaasta(const QString& numero, const QString& alku, const QString& loppu, const QString& tapa)
{
    trapped(8757, moduuli, "reka_YhdestaAsiakkaasta", [&] {
        const std::unique_ptr<Kausituloste> taulu = uusiTaulu(numero);
        if (!taulu) return;
        reka_LisaaAsiakas(*taulu, numero, alku, loppu);
        tulostaTaulu(*taulu, alku, loppu, tapa);
    });
}

void reka_KaikistaAsiakkaista(const QString& alku, const QString& loppu, const QString& tapa)
{
    trapped(8752, moduuli, "reka_KaikistaAsiakkaista", [&] {
        // Read before any window is touched, so an empty register leaves the query window and an
        // earlier screen table as they were.
        const std::vector<RekaMyyja> myyjat = reka_Myyjat();
        if (myyjat.empty()) return;
        if (frmResKausi* kysely = frmResKausi::ladattu()) kysely->hide();
        // Declared before the table, so the progress window stays up through the output and goes
        // after the table is released, also on the early return below.
        const Edistys edistys;
        const std::unique_ptr<Kausituloste> taulu = uusiTaulu();
        if (!taulu) return;
        // The totals are zeroed before the first seller and written after the last, so one run's
        // figures do not carry into the next.
        reka_NollaaYhtSaldot();
        const int n = int(myyjat.size());
        for (int i = 0; i < n; ++i) {
            // Counts from one: three sellers show 1/3, 2/3 and 3/3.
            edistys.ikkuna->nayta(i + 1, n);
            const RekaMyyja& myyja = myyjat[std::size_t(i)];
            // Hands over the seller's rows already read with the register, which the single
            // seller's run leaves out. The pointer refers into myyjat, which outlives the loop.
            reka_LisaaAsiakas(*taulu, myyja.numero, alku, loppu, &myyja.rivit);
        }
        reka_LisaaYhtSaldot(*taulu);
        tulostaTaulu(*taulu, alku, loppu, tapa);
    });
}

void reka_PiilotaSummaluukut()
{
    trapped(8759, moduuli, "reka_PiilotaSummaluukut", [] {
        frmRuudulle* ikkuna = frmRuudulle::ladattu();
        if (!ikkuna) return;
        // The model's column count bounds the label index, and a column without a label is passed
        // over.
        const int sarakkeita = ikkuna->grdRuudulle()->model()->columnCount();
        for (int i = 0; i < sarakkeita; ++i)
            if (QLabel* summa = ikkuna->lblSumma(i)) summa->hide();
    });
}
