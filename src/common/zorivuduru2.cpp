/*
 * Gets the printer ready before drawing starts. A setting in kysytulo.oma decides whether the user
 * is asked for a printer, and unless the user cancels, both ways lead to the same set-up step,
 * which also opens the document. A vb::Error in that step is told to the user in a box; other
 * failures go to the error report.
 */
#include "common/zorivuduru2.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/virheraportti.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

namespace {

QString tulostusasetukset()
{
    return gJuurenPolku + QStringLiteral("kysytulo.oma");
}

// Centimetres, solid lines and transparent text; false when the printer cannot be used.
bool tulostinPiirtovalmiiksi()
{
    // Only a vb::Error counts as an unusable printer; any other exception passes on to the
    // catch-all in fe_AloitaTulostus.
    try {
        print::Printer& p = print::current();
        p.startDoc();
        p.setScaleMode(print::vbCentimeters);
        p.setDrawStyle(print::vbSolid);
        p.setFontTransparent(true);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace

void tulostintaEiLoydy()
{
    ui::MsgBox(QStringLiteral("Pulma: Tulostinta ei löydy. Tarkista kirjoitinasetukset tai vaihda kirjoitinporttia."));
    ui::restorePointer();
}

bool fe_AloitaTulostus()
{
    QString paikka = QStringLiteral("1");
    try {
        // A missing file or key reads as an empty text, so the question is asked unless the value
        // is exactly "0".
        if (fe_LueAsetus(tulostusasetukset(), QString(), QStringLiteral("chkKysyTulostin")) != QStringLiteral("0")) {
            paikka = QStringLiteral("2");
            gTulostusPeruttu = false;
            // While this global holds "kyllä" or "ei", later jobs do not read the setting again.
            if (gHiljennaPDF482.isEmpty()) {
                const bool hiljaa =
                    fe_LueAsetus(tulostusasetukset(), QString(), QStringLiteral("chkHiljennaMicrosoftPrintToPDF482"))
                    == QStringLiteral("1");
                gHiljennaPDF482 = hiljaa ? QStringLiteral("kyllä") : QStringLiteral("ei");
            }
            print::followDefaultPrinter();
            if (!print::askPrinter()) return false;
        } else {
            paikka = QStringLiteral("3");
            print::followDefaultPrinter();
        }
        paikka = QStringLiteral("4");
        if (!tulostinPiirtovalmiiksi()) {
            tulostintaEiLoydy();
            return false;
        }
        return true;
    } catch (...) {
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(2109, QStringLiteral("ZoriVudUru2"), QStringLiteral("fe_AloitaTulostus, paikka = ") + paikka);
        return true;
    }
}
