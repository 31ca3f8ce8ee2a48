/*
 * Times and traces a run for a developer and shows messages in boxes. The switch in kytkin()
 * governs the trace file and the ilmoitus boxes, while se_DebugAjastus, se_DebugViesti and
 * se_PulmaLaatikko work whatever it says. Trace lines are written between se_DebugAvaaTiedosto and
 * se_DebugSuljeTiedosto and take their time text from se_DebugAjastus. Apart from that file, a
 * collection of timed places grows in the global gDebugKooste until a mode empties it.
 */
#include "dormant/zorivuduru2_debug.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace dormant {
namespace {

bool& kytkin()
{
    static platform::Resettable<bool> paalla(false);
    return *paalla;
}

// An empty pointer means that no trace file is open; the QFile closes itself when its last owner
// lets go.
std::shared_ptr<QFile>& jalkitiedosto()
{
    static platform::Resettable<std::shared_ptr<QFile>> tiedosto;
    return *tiedosto;
}

QString aikateksti(qint64 t)
{
    // 3725042 ms is 1 hour and 125 seconds, so 2 minutes and 5 seconds: "1:02:05:042". Hours are
    // not padded and may pass 24.
    const qint64 tunnit = t / 3600000;
    const qint64 sekunnitTunnissa = t / 1000 - 3600 * tunnit;
    const qint64 minuutit = sekunnitTunnissa / 60;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(tunnit)
        .arg(minuutit, 2, 10, QLatin1Char('0'))
        .arg(sekunnitTunnissa - 60 * minuutit, 2, 10, QLatin1Char('0'))
        .arg(t % 1000, 3, 10, QLatin1Char('0'));
}

void ilmoitus(const QString& teksti)
{
    if (kytkin()) ui::MsgBox(teksti);
}

}  // namespace

void asetaDebugKytkin(bool paalla)
{
    kytkin() = paalla;
}

QString se_DebugAjastus(std::optional<double> tapa, const QString& paikka)
{
    // Cleared before this call's line is added, so the new collection begins with that line. A
    // missing mode equals none of the numbers.
    if (tapa == 3) gDebugKooste.clear();
    const QString aika = aikateksti(os::tickCount());
    // The usual path for se_DebugKirjoitaRivi. While a collection runs, its calls add a line with
    // an empty place as well.
    if (gDebugKooste.isEmpty() && !tapa) return aika;
    gDebugKooste += aika + QStringLiteral(" : paikka = ") + paikka + QStringLiteral("\r\n");
    if (tapa == 2) {
        const QString tiedosto = QStringLiteral("c:\\~debug.tmp");
        // The viewer is given a path, so the text has to be on disk first.
        kirjoitaKokonaan(tiedosto, os::encode(gDebugKooste, os::CodePage::Windows1252));
        se_NaytaTiedosto(tiedosto);
        gDebugKooste.clear();
    } else if (tapa == 4) {
        // The collection is kept, so the next write holds the earlier lines again with the new
        // ones.
        kirjoitaKokonaan(gYrityksenHakemisto + QStringLiteral("~debug.tmp"),
                         os::encode(gDebugKooste, os::CodePage::Windows1252));
    }
    return aika;
}

void se_DebugAvaaTiedosto()
{
    if (!kytkin()) return;
    // Begun empty, then added to line by line: never through a link, never into a pipe.
    const QString polku = QDir(os::nativePath(gJuurenPolku)).filePath(QStringLiteral("~debug.tmp"));
    kirjoitaKokonaan(polku, {});
    auto tiedosto = std::make_shared<QFile>();
    if (!os::openRegularFileForAppend(*tiedosto, polku)) os::raiseWriteError(polku);
    // Taken before the move below, which leaves the local pointer empty.
    gDebugTiedosto = tiedosto->handle();
    jalkitiedosto() = std::move(tiedosto);
}

void se_DebugKirjoitaRivi(const QString& teksti)
{
    // The second test covers a switch turned on without the file having been opened.
    if (!kytkin() || !jalkitiedosto()) return;
    jalkitiedosto()->write(
        os::encode(se_DebugAjastus(std::nullopt, {}) + QStringLiteral(" / ") + teksti + QStringLiteral("\r\n"),
                   os::CodePage::Windows1252));
}

void se_DebugSuljeTiedosto()
{
    // Close the trace before turning the switch off: with it off, this returns and the file and
    // its handle stay as they are.
    if (!kytkin()) return;
    jalkitiedosto().reset();
    gDebugTiedosto = 0;
}

bool fe_DebugPaalla()
{
    return kytkin();
}

void se_DebugViesti(const QString& teksti)
{
    ui::MsgBox(teksti, ui::vbExclamation, QStringLiteral("Debug-viesti"));
}

void se_DebugIlmoitus1(const QString& teksti)
{
    ilmoitus(teksti);
}

void se_DebugIlmoitus2(const QString& teksti)
{
    ilmoitus(teksti);
}

void se_DebugIlmoitus3(const QString& teksti)
{
    ilmoitus(teksti);
}

void se_DebugIlmoitus4(const QString& teksti)
{
    ilmoitus(teksti);
}

void se_PulmaLaatikko(int paikka, const QString& moduuli, const QString& rutiini)
{
    // Comes before the box, so that a busy pointer does not stay on while the box waits for its
    // answer.
    ui::restorePointer();
    const vb::ErrObject& virhe = vb::Err();
    // The place keeps the blank a positive number is printed with.
    const QString luku = paikka >= 0 ? QLatin1Char(' ') + QString::number(paikka) : QString::number(paikka);
    ui::MsgBox(virhe.Description + QStringLiteral("\n(virhe ") + QString::number(virhe.Number) + QStringLiteral(")\n\n")
                   + QStringLiteral("Kutsurivi     ") + luku + QStringLiteral("\nModuulista   ") + moduuli
                   + QStringLiteral("\nRutiinista     ") + rutiini,
               ui::vbExclamation, QStringLiteral("Pulma"));
}

void se_DebugOtsikko1(QWidget* lomake)
{
    se_DebugOtsikko(lomake);
}

void se_DebugOtsikko2(QWidget* lomake)
{
    se_DebugOtsikko(lomake);
}

void se_DebugOtsikko3(QWidget* lomake)
{
    se_DebugOtsikko(lomake);
}

bool fe_AinaTosi1()
{
    return true;
}

bool fe_AinaTosi2()
{
    return true;
}

}  // namespace dormant
