#pragma once
// The earlier generation of the e-invoice presentation files: the Finvoice 1.x stylesheet and the
// Finvoice 1.2 DTD, for messages of versions 1.0 to 1.2 that name them. They go into a folder
// under the same names as the current files (Finvoice.xsl, Finvoice.dtd) and their own replace
// rules; the new text replaces the file only when it is written completely.
#include <QString>
#include <QVariant>

namespace dormant {

// Mode "2" (the number or the text) always writes. Otherwise a stylesheet already there is kept
// when one of its lines holds "Grouped4" (both generations of the program's stylesheet do) and
// written over when none does. Failures are reported as the viewer's stylesheet writer's.
void LuoXSLex(const QString& hakemisto2, const QVariant& tapa);

// Mode "2" always writes; otherwise a DTD already there, of whatever version, is kept. Failures
// go on to the caller as vb::Error.
void LuoDTDex(const QString& hakemisto2, const QVariant& tapa);

}  // namespace dormant
