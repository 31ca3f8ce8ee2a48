// The seller card files of the family's DOS programs: ".kt2" cards read into the open register,
// ".kto" cards written from it.
#include "register/kotiedosto.h"

#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

#include <QFile>

namespace {

const char* const moduuli = "KoTiedosto";

// Every line of both files passes through a buffer of this many characters.
constexpr int rivinPituus = 255;
constexpr int kt2Rivit = 12;
constexpr int errLoppuiKesken = 62;

// The fields lines 1 to 10 of a ".kt2" card fill; lines 11 and 12 are read and passed over.
const QStringList& kt2Kentat()
{
    static const QStringList kentat{QStringLiteral("Nimi"),   QStringLiteral("Lisänimi"), QStringLiteral("Osoite"),
                                    QStringLiteral("Paikka"), QStringLiteral("Puhelin"),  QStringLiteral("Fax"),
                                    QStringLiteral("Numero"), QStringLiteral("Pankki"),   QStringLiteral("Tili"),
                                    QStringLiteral("Asno")};
    return kentat;
}

// The fields of a ".kto" card, one a line.
const QStringList& ktoKentat()
{
    static const QStringList kentat{QStringLiteral("Nimi"),   QStringLiteral("Lisänimi"), QStringLiteral("Osoite"),
                                    QStringLiteral("Paikka"), QStringLiteral("Puhelin"),  QStringLiteral("Numero")};
    return kentat;
}

// The file's lines, one character a byte of the OEM code page.
QStringList oemRivit(const QString& polku)
{
    QFile tiedosto;
    tulosteapu::avaaLuettavaksi(tiedosto, polku);
    return tulosteapu::rivit(os::decode(tiedosto.readAll(), os::CodePage::Dos850));
}

// A card line as the register holds it: cut to the buffer, in the characters the ANSI code
// page has ('?' for any other) and without trailing blanks.
QString ansiArvoksi(const QString& oemRivi)
{
    const QByteArray ansi = os::encode(oemRivi.left(rivinPituus), os::CodePage::Windows1252);
    return vb::RTrim(os::decode(ansi, os::CodePage::Windows1252));
}

// A value as a card line: its text in the OEM code page, cut or padded with blanks to the
// buffer, and the line end.
QByteArray ktoRivi(const QVariant& arvo)
{
    return os::encode(tulosteapu::arvoTekstina(arvo), os::CodePage::Dos850).leftJustified(rivinPituus, ' ', true)
        + QByteArrayLiteral("\r\n");
}

void lisaaKortit(jet::Recordset& rs, const QStringList& rivit)
{
    const QStringList& kentat = kt2Kentat();
    for (qsizetype alku = 0; alku < rivit.size(); alku += kt2Rivit) {
        if (rivit.size() - alku < kt2Rivit) vb::raise(errLoppuiKesken);
        rs.addNew();
        for (qsizetype rivi = 0; rivi < kentat.size(); ++rivi)
            rs.setValue(kentat[rivi], ansiArvoksi(rivit[alku + rivi]));
        rs.update();
    }
}

void kirjoitaKortit(jet::Recordset& rs, QFile& tiedosto)
{
    const QStringList& kentat = ktoKentat();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QByteArray kortti;
        for (const QString& kentta : kentat) kortti += ktoRivi(rs.value(kentta));
        if (tiedosto.write(kortti) != kortti.size()) os::raiseWriteError(tiedosto.fileName());
    }
}

}  // namespace

void YhdistaDOSkortisto()
{
    trapped(0, moduuli, "YhdistaDOSkortisto", [] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Yhdistä DOS-myyjäkortisto");
        valinta.folder = gJuurenPolku;
        valinta.fileName = QStringLiteral("myyjä.kt2");
        valinta.defaultExtension = QStringLiteral("kt2");
        valinta.filter = gKortistoSana + QStringLiteral("12-kortisto (*.kt2)|*.kt2||");
        const QString tiedosto = ui::prompts().openFile(valinta);
        if (!tiedosto.isEmpty()) YhdistaDOSmyyjakortisto(tiedosto);
    });
}

void YhdistaDOSmyyjakortisto(const QString& tiedosto)
{
    trapped(0, moduuli, "YhdistaDOSmyyjakortisto", [&] {
        const ui::BusyCursor tiimalasi;
        if (!gKortistoRs) vb::raise(91);
        jet::Recordset& rs = *gKortistoRs;
        const QStringList rivit = oemRivit(tiedosto);
        // One transaction for speed; the cards added before a failure are kept all the same.
        jet::Transaction tapahtuma(rs);
        try {
            lisaaKortit(rs, rivit);
        } catch (...) {
            if (rs.editMode() != jet::EditMode::None) rs.cancelUpdate();
            tapahtuma.commit();
            throw;
        }
        tapahtuma.commit();
    });
}

void TallennaDOSkortistoksi(const QString& lahde)
{
    trapped(0, moduuli, "TallennaDOSkortistoksi", [&] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Tallenna DOS-kortistoksi (Kelvio 6-tietoinen)");
        valinta.folder = gJuurenPolku;
        valinta.defaultExtension = QStringLiteral("kto");
        valinta.filter = QStringLiteral("DOS-") + gKortistoSana + QStringLiteral("kortisto (*.kto)|*.kto||");
        const QString polku = os::nativePath(ui::prompts().saveFile(valinta));
        if (polku.isEmpty()) return;
        const ui::BusyCursor tiimalasi;
        const std::shared_ptr<jet::Recordset> rivit = kortistonLahde(lahde);
        if (!rivit) vb::raise(91);
        QFile tiedosto(polku);
        if (!tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate)) os::raiseWriteError(polku);
        kirjoitaKortit(*rivit->clone(), tiedosto);
    });
}
