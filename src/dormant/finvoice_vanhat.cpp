/*
 * Writes the older stylesheet and DTD from built-in resources through one shared writer. The two
 * calls differ in the test that keeps an existing file and in where an error ends up.
 */
#include "dormant/finvoice_vanhat.h"

#include "common/kiinteat.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"

namespace {

// Compared as text, so the number 2 and "2" are alike.
bool pakotettu(const QVariant& tapa)
{
    return tapa.toString() == QStringLiteral("2");
}

bool onOmaTyylisivu(const QString& polku)
{
    for (const QString& rivi : tulosteapu::lueAnsiRivit(polku))
        if (rivi.contains(QStringLiteral("Grouped4"))) return true;
    return false;
}

}  // namespace

namespace dormant {

void LuoXSLex(const QString& hakemisto2, const QVariant& tapa)
{
    trapped(8507, "frmFinvoiceKatselu", "LuoXSL", [&] {
        kiinteat::kirjoita(hakemisto2, QStringLiteral("Finvoice.xsl"), QStringLiteral(":/dormant/finvoice.xsl"),
                           pakotettu(tapa), onOmaTyylisivu);
    });
}

void LuoDTDex(const QString& hakemisto2, const QVariant& tapa)
{
    // The test accepts whatever file is there, so only mode "2" replaces it.
    kiinteat::kirjoita(hakemisto2, QStringLiteral("Finvoice.dtd"), QStringLiteral(":/dormant/finvoice.dtd"),
                       pakotettu(tapa), [](const QString&) { return true; });
}

}  // namespace dormant
