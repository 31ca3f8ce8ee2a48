#include "shell/virheraportti.h"

#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

void se_VirheRaportti(int paikka, const QString& moduuli, const QString& rutiini, const std::optional<QString>& vaihe)
{
    const vb::ErrObject& err = vb::Err();
    ui::ProblemReport report;
    report.message = QStringLiteral("%1\r\n(virhe %2)\r\n\r\nKutsurivi     %3\r\nModuulista   %4\r\nRutiinista     %5")
                         .arg(err.Description)
                         .arg(err.Number)
                         .arg(paikka)
                         .arg(moduuli, rutiini);
    if (vaihe) report.step = QStringLiteral("Vaihe: ") + *vaihe;
    ui::prompts().problem(report);
}
