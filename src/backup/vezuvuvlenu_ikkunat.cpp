// The part of the module that opens a notes window.
#include "backup/vezuvuvlenu.h"

#include "backup/frmkelviomuistio.h"
#include "core/hooks.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QApplication>

namespace {

void naytaIkkunassa(const QString& tiedosto)
{
    frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
    ikkuna->lblTd = tiedosto;
    ikkuna->lblExecute_Change();
    // A window beside a modal one could not be used until that one closes.
    if (QApplication::activeModalWidget())
        ikkuna->naytaModaalisena();
    else
        ikkuna->show();
}

}  // namespace

void se_AvaaTiedostoEditoriin(const QString& tiedosto)
{
    try {
        const QString editori = notepad();
        // One argument, blanks and all: the path never turns into several file names. Where the
        // outside editor cannot be started, the user still gets to see the file.
        if (!core::perUserSelected(QStringLiteral("optKelvioDivividuvur"))
            && os::startProgram(editori, {os::nativePath(tiedosto)}) == os::LaunchResult::Started)
            return;
        naytaIkkunassa(tiedosto);
    } catch (...) {
        vb::captureCurrentException();
        ui::MsgBox(QStringLiteral("An unexpected error occurred. Error Number: ") + QString::number(vb::Err().Number)
                       + QStringLiteral(" Error Description: ") + vb::Err().Description,
                   ui::vbCritical);
    }
}
