// The per-user folder and the worker name that every time stamp carries.
#include "common/zorivuduru2.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>

namespace {

const char* const moduuli = "ZoriVudUru2";
const QString nimiOletuksena = QStringLiteral("xx");

// Without an expander in the hooks the result is empty even when a folder was typed, and
// fe_AikaleimaTyontekijakansio then gives an empty text too.
QString hakemistopolku()
{
    const auto& laajenna = core::hooks().expandEnvironment;
    return laajenna ? laajenna(core::perUserText(QStringLiteral("cboHakemistopolku"))) : QString();
}

// "optMuu" wins when both options are selected. Only the presence of the flag counts, not its
// text, and the box appears only when neither option is selected.
QString kayttajanPaikka(const std::optional<QString>& nayta)
{
    if (core::perUserSelected(QStringLiteral("optMuu"))) return os::driveRoot();
    if (core::perUserSelected(QStringLiteral("optHakemistopolku"))) return hakemistopolku();
    if (nayta) ui::MsgBox(QStringLiteral("Kotihakemisto = ") + QDir::toNativeSeparators(os::homeFolder()));
    return os::driveRoot();
}

// The folder already ends in a separator, so the name is simply appended. An empty folder gives an
// empty text, as the bare name would be a path relative to the current folder.
QString tiedostoKansiossa(const char* rutiini, const QString& nimi)
{
    return trapped(0, moduuli, rutiini, QString(), [&] {
        const QString kansio = fe_AikaleimaTyontekijakansio();
        return kansio.isEmpty() ? QString() : kansio + nimi;
    });
}

// A missing file or key reads as an empty text and counts as no.
bool kysytaankoAinaUudelleen()
{
    return fe_LueAsetus(fe_AikaleimaTyontekijanKysymistiedosto(), {}, QStringLiteral("chkKysyAinaUudelleen"))
        == QLatin1String("1");
}

// Asks until a name is given or an empty one is confirmed. The default button is No, which leads
// back to the question with the current name offered again.
QString kysyNimi(const QString& nykyinen)
{
    for (;;) {
        const QString nimi = ui::InputBox(QStringLiteral("Mitä käytetään tämän koneen työntekijän nimenä aikaleimassa "
                                                         "(esim. tyhjä tai nimikirjaimesi, Kelvio Tehtäväseuranta "
                                                         "-ohjelmaa varten)"),
                                          QStringLiteral("Aikaleiman työntekijä"), nykyinen);
        if (!nimi.isEmpty()) return nimi;
        if (ui::MsgBox(QStringLiteral("Haluatko työntekijän nimen tyhjäksi?"), ui::vbYesNo | ui::vbDefaultButton2)
            == ui::vbYes)
            return {};
    }
}

// The one-value writer passes its failures over; a folder that is not there is the failure
// worth telling, with its own advice.
void kirjoitaNimi(const QString& tiedosto, const QString& nimi)
{
    // Error 76 is the number that se_AikaleimaKysyTyontekijamaaritys looks for when it adds the
    // advice on the folder setting.
    if (!fe_OnkoHakemisto(fe_HakemistoOsa(tiedosto))) vb::raise(76);
    se_KirjoitaTiedosto(tiedosto, nimi);
}

}  // namespace

QString fe_LokaaliLevyasema(const std::optional<QString>& nayta)
{
    return trapped(0, moduuli, "fe_LokaaliLevyasema", QString(), [&] {
        QString paikka = kayttajanPaikka(nayta);
        // "D" becomes "D:", and "D:\" loses its separator to give the same. A lone "/" stays, as
        // it is one character long and no letter. Only one trailing separator is cut.
        if (paikka.size() == 1 && paikka[0].isLetter())
            paikka += QLatin1Char(':');
        else if (paikka.size() > 1 && (paikka.endsWith(QLatin1Char('\\')) || paikka.endsWith(QLatin1Char('/'))))
            paikka.chop(1);
        return paikka;
    });
}

QString fe_AikaleimaTyontekijakansio()
{
    return trapped(0, moduuli, "fe_AikaleimaTyontekijakansio", QString(), [&] {
        const QString paikka = fe_LokaaliLevyasema();
        // Without a user-local place the folder would land at the root of the file system.
        if (paikka.isEmpty()) return QString();
        QString kansio = paikka + QDir::separator() + QStringLiteral("ravarade") + QDir::separator();
        if (!fe_OnkoHakemisto(kansio)) {
            // The call gets a copy, so the returned path stays as built above. Its result is not
            // looked at: the path comes back even when the folder could not be created, and
            // kirjoitaNimi checks for the folder before writing.
            QString luotava = kansio;
            fe_LuoHakemisto(luotava);
        }
        return kansio;
    });
}

QString fe_AikaleimaTyontekijanNimitiedosto()
{
    return tiedostoKansiossa("fe_AikaleimaTyontekijanNimitiedosto", QStringLiteral("ttnimi.oma"));
}

QString fe_AikaleimaTyontekijanKysymistiedosto()
{
    return tiedostoKansiossa("fe_AikaleimaTyontekijanKysymistiedosto", QStringLiteral("ttkysymi.oma"));
}

// The name file itself marks that the first start is over: while it is missing, "xx" is written
// and nothing is asked, whatever the question setting says. Later its first line is offered as the
// current name.
void se_AikaleimaKysyTyontekijamaaritys()
{
    // Declared outside the try block so that the error report can name the file.
    QString tiedosto;
    try {
        tiedosto = fe_AikaleimaTyontekijanNimitiedosto();
        if (!fe_OnkoTiedosto(tiedosto)) {
            kirjoitaNimi(tiedosto, nimiOletuksena);
            return;
        }
        if (kysytaankoAinaUudelleen()) kirjoitaNimi(tiedosto, kysyNimi(fe_LueEnsimmainenRivi(tiedosto)));
    } catch (...) {
        // Must come before the test for 76, which reads the number of the current error.
        vb::captureCurrentException();
        ui::restorePointer();
        std::optional<QString> vaihe;
        if (vb::Err().Number == 76)
            vaihe = QStringLiteral("Hakemistoa ") + fe_HakemistoOsa(tiedosto)
                + QStringLiteral(
                        " ei ehkä ole tai voitu luoda. Tarkista!\n\n"
                        "Tarkista käyttäjäkohtainen levyasema valinnalla "
                        "'määritä / käyttäjäkohtainen levyasema'");
        se_VirheRaportti(0, QStringLiteral("ZoriVudUru2:se_AikaleimaKysyTyontekijamaaritys"),
                         QStringLiteral("tsto=") + tiedosto, vaihe);
    }
}
