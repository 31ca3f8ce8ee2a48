/*
 * Names a Windows version from its numbers, looks for a window by name, opens the notes window and
 * finds a company's code. Both se_AvaaMuistioikkuna routines go through se_NaytaMuistioikkuna with
 * mode 0, so neither opens the window modal. The version and company lookups scan small fixed
 * tables for an exact match.
 */
#include "dormant/vezuvuvlenu_pienet.h"

#include "backup/frmkelviomuistio.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/vb/format.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace dormant {

QString windowsVersionNimi(int paa, int ala, int koontiversio)
{
    // Major number 10 covers both systems, so the build decides: 19045 gives Windows 10, 22631
    // gives Windows 11.
    if (paa == 10) return koontiversio < 22000 ? QStringLiteral("Windows 10") : QStringLiteral("Windows 11");
    static const struct {
        int paa;
        int ala;
        const char* nimi;
    } versiot[] = {
        {5, 0, "Windows 2000"}, {5, 1, "Windows XP"}, {5, 2, "Windows XP Professional x64 Edition"},
        {6, 0, "Windows Vista"}, {6, 1, "Windows 7"}, {6, 2, "Windows 8"}, {6, 3, "Windows 8.1"},
    };
    for (const auto& versio : versiot)
        if (versio.paa == paa && versio.ala == ala) return QString::fromLatin1(versio.nimi);
    // A 5 or 6 with an unlisted minor number, such as 6.4, gives an empty text; another major
    // number, such as 4, gives the text for an unknown version.
    return paa == 5 || paa == 6 ? QString() : QStringLiteral("Tuntematon Windows-versio");
}

QString GetWindowsVersion()
{
    return QStringLiteral("Tuntematon Windows-versio");
}

bool IsLoaded(const QString& nimi)
{
    return trapped(2024032041, "VezuVuvLenu", "IsLoaded", false, [&] {
        for (QWidget* ikkuna : QApplication::allWidgets()) {
            // A form inside the frame is no window itself but has a QMdiSubWindow as its direct
            // parent, hence the second test. Hidden widgets are in the list too, so a hidden
            // window counts as loaded.
            const bool ladattu = ikkuna->isWindow() || qobject_cast<QMdiSubWindow*>(ikkuna->parentWidget());
            if (ladattu && ikkuna->objectName().compare(nimi, Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    });
}

void se_NaytaMuistioikkuna(const QVariant& ohitettava, int tapa)
{
    Q_UNUSED(ohitettava);
    frmKelvioMuistio* ikkuna = frmKelvioMuistio::uusi();
    if (tapa == 1)
        ikkuna->naytaModaalisena();
    else
        ikkuna->show();
}

void se_AvaaMuistioikkuna1(const QVariant& ohitettava)
{
    se_NaytaMuistioikkuna(ohitettava, 0);
}

void se_AvaaMuistioikkuna2(const QVariant& ohitettava)
{
    se_NaytaMuistioikkuna(ohitettava, 0);
}

QString fe_AnsiUTF8KoodiksiVariant(const QVariant& arvo)
{
    return fe_AnsiUTF8Koodiksi(vb::Format(arvo));
}

QString fe_YrityksenLyhenne()
{
    static const struct {
        const char* nimi;
        const char* koodi;
    } yritykset[] = {
        {"malliyritys oy", "my"}, {"esimerkki ab", "ea"}, {"näyte ky", "nk"},
        {"koeyhtiö oy", "ko"},    {"testitoiminimi tmi", "tt"},
    };
    // The name is lowered before the comparison, so the table's names must be in small letters:
    // "Malliyritys Oy" finds "my".
    const QString nimi = gYrityksenNimi.toLower();
    for (const auto& yritys : yritykset)
        if (nimi == QString::fromUtf8(yritys.nimi)) return QString::fromLatin1(yritys.koodi);
    return {};
}

}  // namespace dormant
