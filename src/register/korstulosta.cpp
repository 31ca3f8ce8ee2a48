#include "register/korstulosta.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "common/zorivuduru2.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace {

const QString moduuli = QStringLiteral("KoRsTulosta");

// The A4 sheet of the address labels and the room kept free beside a label's text, in cm.
constexpr double arkinLeveys = 21;
constexpr double arkinKorkeus = 29.7;
constexpr double tarranVasen = 1;
constexpr double tarranYla = 0.3;
constexpr double tarranReunat = 1.8;
constexpr int tarranRiveja = 4;

}  // namespace

bool TulostaOikeaanReunaan(QVariant& arvo, double leveys)
{
    return paperi::tulostaen(3110, moduuli + QStringLiteral(":TulostaOikeaanReunaan"), paperi::soluPaikka(arvo, leveys),
                             false, [&] {
                                 if (leveys <= 0 || !arvo.isValid() || arvo.isNull()) return;
                                 print::Printer& p = print::current();
                                 const QString teksti = paperi::mahtuvaAlku(vb::Format(arvo), leveys);
                                 arvo = teksti;
                                 p.setCurrentX(p.currentX() + leveys - p.textWidth(teksti));
                                 p.printText(teksti);
                             });
}

void TarratPaperille(jet::Recordset& rs, int sarakkeita, int riveja)
{
    paperi::tulostaen(3111, moduuli, QStringLiteral("TarratPaperille"), false, [&] {
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Ei tulostettavaa."));
            return;
        }
        if (sarakkeita == 0 || riveja == 0) vb::raise(11);
        if (!fe_AloitaTulostus()) return;
        const ui::BusyCursor odota;
        print::Printer& p = print::current();
        p.setScaleMode(print::vbCentimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        const double leveys = arkinLeveys / sarakkeita;
        const double korkeus = arkinKorkeus / riveja;
        const int kentat = qMin(tarranRiveja, rs.fieldCount());
        int k = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++k) {
            if (k == sarakkeita * riveja) {
                p.newPage();
                k = 0;
            }
            const double x = tarranVasen + (k % sarakkeita) * leveys;
            p.setCurrentY(tarranYla + (k / sarakkeita) * korkeus);
            for (int kentta = 0; kentta < kentat; ++kentta) {
                p.setCurrentX(x);
                paperi::vaadi(se_TulostaSaraanMahtuen(rs.value(kentta), leveys - tarranReunat));
                p.printLine();
            }
        }
        p.endDoc();
    });
}
