#include "register/hintalaput.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "common/vezuvuvlenu_ean13.h"
#include "common/zorivuduru2.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "register/korstulosta.h"

namespace {

constexpr double eanVali = 2;  // mm between the last line and an EAN-13 symbol

QString kentanTeksti(jet::Recordset& rs, int kentta)
{
    const QVariant arvo = rs.value(kentta);
    return arvo.isNull() ? QString() : vb::Format(arvo);
}

void asetaFontti(print::Printer& p, const print::Font& fontti)
{
    p.setFontSize(fontti.size);
    p.setFontName(fontti.name);
    p.setFontBold(fontti.bold);
    p.setFontItalic(fontti.italic);
}

void tulostaRivi(print::Printer& p, jet::Recordset& rs, const TarranRivi& rivi, double x, double alue)
{
    p.setCurrentX(x);
    asetaFontti(p, rivi.fontti);
    const QString teksti = tarranTeksti(rivi.kentta < 0 ? rivi.lahde : kentanTeksti(rs, rivi.kentta), rivi.muoto);
    if (rivi.muoto == int(TarranMuoto::Oikea)) {
        QVariant arvo = teksti;
        paperi::vaadi(TulostaOikeaanReunaan(arvo, alue));
    } else if (const auto& tulosta = core::hooks().printFitting) {
        tulosta(teksti, float(alue));
        paperi::vaadi(!paperi::tyoPeruttu());
    }
    p.printLine();
}

void tulostaViivakoodi(print::Printer& p, jet::Recordset& rs, const TarraArkki& arkki, double x)
{
    const QString arvo = kentanTeksti(rs, arkki.viivakoodinKentta);
    p.setCurrentX(x);
    if (arkki.ean13) {
        p.setCurrentY(p.currentY() + eanVali);
        se_TulostaEan13(arvo.trimmed(), 0, arkki.viivakoodinKorkeus);
    } else {
        se_TulostaViivakoodi39(arvo.toUpper());
    }
}

}  // namespace

QString tarranTeksti(const QString& arvo, int muoto)
{
    switch (TarranMuoto(muoto)) {
    case TarranMuoto::Rahamaara: return fe_RahamaaraLuvusta(fe_yleisval(arvo));
    case TarranMuoto::Rahayksikko: return fe_RahamaaraLuvusta(fe_yleisval(arvo)) + fe_ValiJaRahayksikko();
    case TarranMuoto::Euroa: return fe_RahamaaraLuvusta(fe_yleisval(arvo)) + QStringLiteral(" euroa");
    case TarranMuoto::Euro: return fe_RahamaaraLuvusta(fe_yleisval(arvo)) + QStringLiteral(" €");
    default: return arvo;
    }
}

void tulostaTarrat(jet::Recordset& rs, const TarraArkki& arkki, bool testi)
{
    paperi::tulostaen(3112, QStringLiteral("hintalaput"), QStringLiteral("cmdTulosta_Click"), false, [&] {
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Ei tulostettavaa."), ui::vbOKOnly);
            return;
        }
        if (!fe_AloitaTulostus()) return;
        const ui::BusyCursor odota;
        print::Printer& p = print::current();
        p.setScaleMode(print::vbMillimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setFontTransparent(false);
        const qint32 rinnan = vb::CLng(arkki.rinnan);
        const qint32 arkilla = rinnan * vb::CLng(arkki.alekkain);
        if (rinnan == 0) vb::raise(11);
        if (arkki.kutakin) rs.moveFirst();

        int n = 0;  // the label's place on its sheet, from 1
        int tarroja = 0;  // labels of the current record
        int arkit = 0;  // finished sheets
        for (;;) {
            ++n;
            ++tarroja;
            if (n > arkilla) {
                ++arkit;
                if (testi || (!arkki.kutakin && arkit >= arkki.arkkia)) break;
                p.newPage();
                n = 1;
            }
            const double x = arkki.vasenReunus + ((n - 1) % rinnan) * arkki.tarranLeveys;
            p.setCurrentY(arkki.ylareuna + ((n - 1) / rinnan) * arkki.tarranKorkeus);
            for (const TarranRivi& rivi : arkki.rivit)
                if (!rivi.lahde.isEmpty()) tulostaRivi(p, rs, rivi, x, arkki.alueenLeveys);
            if (arkki.viivakoodinKentta >= 0) tulostaViivakoodi(p, rs, arkki, x);
            paperi::vaadi(!paperi::tyoPeruttu());
            if (arkki.kutakin && tarroja >= arkki.tarraa) {
                rs.moveNext();
                tarroja = 0;
                if (rs.eof()) break;
            }
        }
        p.endDoc();
    });
}
