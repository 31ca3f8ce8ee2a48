/*
 * Independent desktop and table helpers with no state shared between them. The longer ones run
 * their body inside trapped() with a number and the module's and routine's name, so an error
 * raised there, such as error 9 from a cell outside a table, is met under that identity. Row
 * insertion takes its bounds from the Taulukko it is given and asks its questions before it
 * changes a cell, so a No leaves the table as it was. The program name in gQYProjekti decides
 * which columns the insertion checks and which it moves.
 */
#include "dormant/vezuvuvyhteinen_pienet.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/ui/colour_dialog.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QUrl>

namespace dormant {
namespace {

const char* const moduuli = "VezuVuvYhteinen";

bool onPalkanlaskenta()
{
    return gQYProjekti == QLatin1String("QB");
}

// In the payroll program column 6 keeps its values, and columns 8 and 9 of the last row may
// be filled.
bool tarkistetaan(int sarake)
{
    // Outside the payroll program no column is exempt, so one filled cell anywhere in the last row
    // brings up the question.
    return !onPalkanlaskenta() || (sarake != 6 && sarake != 8 && sarake != 9);
}

bool siirretaan(int sarake)
{
    // Columns 8 and 9 do move here, although tarkistetaan leaves them out of the question.
    return !onPalkanlaskenta() || sarake != 6;
}

bool tyhjaSolu(const QVariant& arvo)
{
    // The two-decimal zero is compared with Format's own output, so its decimal separator matches
    // the one in the formatted cell.
    const QString teksti = vb::Format(arvo).trimmed();
    return teksti.isEmpty() || teksti == QLatin1String("0") || teksti == vb::Format(0, QStringLiteral("0.00")).trimmed();
}

// Every filled cell of the last row is asked about; false when the user keeps them.
bool viimeinenRiviSaaTuhoutua(Taulukko& taulukko)
{
    for (int sarake = taulukko.ensimmainenSarake(); sarake <= taulukko.viimeinenSarake(); ++sarake) {
        if (!tarkistetaan(sarake) || tyhjaSolu(taulukko(sarake, taulukko.viimeinenRivi()))) continue;
        if (ui::MsgBox(QStringLiteral("Taulukon viimeinen rivi ei ole tyhjä. Eteenlisäys tuhoaa viimeisen rivin. Tuhotaanko?"),
                       ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Viimeinen rivi ei tyhjä"))
            != ui::vbYes)
            return false;
    }
    return true;
}

void poistaSuojaus(const QString& kansio)
{
    for (const QString& nimi : os::plainFiles(kansio)) os::allowOwnerWrite(os::nativePath(kansio), nimi);
}

}  // namespace

// A last index below the first gives no cells instead of a negative size. Columns 0 to 9 and rows
// 1 to 20 give 10 * 20 = 200 cells.
Taulukko::Taulukko(int ensimmainenSarake, int viimeinenSarake, int ensimmainenRivi, int viimeinenRivi)
    : sarakkeet_(ensimmainenSarake, viimeinenSarake), rivit_(ensimmainenRivi, viimeinenRivi),
      solut_(size_t(qMax(0, viimeinenSarake - ensimmainenSarake + 1) * qMax(0, viimeinenRivi - ensimmainenRivi + 1)))
{
}

QVariant& Taulukko::operator()(int sarake, int rivi)
{
    // Must come before the index arithmetic: a column one too far would otherwise land in the next
    // row unnoticed.
    if (sarake < sarakkeet_.first || sarake > sarakkeet_.second || rivi < rivit_.first || rivi > rivit_.second)
        vb::raise(9);
    const int leveys = sarakkeet_.second - sarakkeet_.first + 1;
    // Cells lie row after row. With columns 1 to 4 and rows 1 to 3, cell (2, 3) is at (3 - 1) * 4
    // + 2 - 1 = 9.
    return solut_[size_t((rivi - rivit_.first) * leveys + sarake - sarakkeet_.first)];
}

QString fe_WindowsVersionumero()
{
    const QStringList osat = QSysInfo::kernelVersion().split(u'.');
    // A missing part counts as 0, and a suffix after a hyphen is cut from the minor part, so
    // "5.15-x" is read as "5,15".
    const double numero = vb::CDbl(osat.value(0, QStringLiteral("0")) + QLatin1Char(',') + osat.value(1, QStringLiteral("0")).section(u'-', 0, 0));
    return vb::CStr(numero);
}

int fe_SoitaNumeroon(const QString& numero, const QString& nimi)
{
    Q_UNUSED(nimi);
    if (numero.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry, no phone number defined"));
        return 0;
    }
    return os::launcher().openUrl(QUrl(QStringLiteral("tel:") + numero.trimmed())) ? 0 : -1;
}

int fe_AvaaAsiakirjaMaksimoituna(const QString& asiakirja)
{
    return fe_AvaaAsiakirja(asiakirja);
}

void se_ValitseVari(ui::Control kontrolli)
{
    trapped(9568, moduuli, "se_ValitseVari", [&] {
        // A negative colour value is raised to 0 before it reaches the dialog. Without a choice
        // the control keeps its colour.
        const std::optional<int> vari = ui::chooseColour(qMax(0, kontrolli.backColour()));
        if (vari) kontrolli.setBackColour(*vari);
    });
}

bool fe_PoistaTietueKysyen(jet::Recordset& rs)
{
    // Built before the delete, while the record's fields can still be read.
    const QString kysymys = QStringLiteral("Poistetaanko tietue ") + vb::Format(rs.value(1)) + QStringLiteral(", ")
        + vb::Format(rs.value(2));
    if (ui::MsgBox(kysymys, ui::vbYesNo, QStringLiteral("PERUUTTAMATON POISTO")) != ui::vbYes) return false;
    rs.remove();
    // With its only record gone the recordset stands at its end already.
    if (!rs.eof()) rs.moveNext();
    // When the last record was deleted, the position steps back to the new last one; with nothing
    // left there is no record to move to.
    if (rs.eof() && rs.recordCount() > 0) rs.moveLast();
    return true;
}

void se_TauLisaaEteen(Taulukko& taulukko, int rivi)
{
    trapped(7230, moduuli, "se_TauLisaaEteen", [&] {
        if (!viimeinenRiviSaaTuhoutua(taulukko)) return;
        // The row is clamped into the table: with rows 1 to 20, row 0 clears row 1, and row 25
        // clears row 20 with nothing moved.
        const int tyhjennettava = qMin(qMax(rivi, taulukko.ensimmainenRivi()), taulukko.viimeinenRivi());
        for (int sarake = taulukko.ensimmainenSarake(); sarake <= taulukko.viimeinenSarake(); ++sarake) {
            if (!siirretaan(sarake)) continue;
            // Runs from the bottom up so that a value is copied before its cell is overwritten.
            // Inserting at 3 in rows 1 to 5 copies 4 to 5, then 3 to 4.
            for (int r = taulukko.viimeinenRivi(); r > tyhjennettava; --r) taulukko(sarake, r) = taulukko(sarake, r - 1);
            taulukko(sarake, tyhjennettava) = QString();
        }
    });
}

void se_PoistaKirjoitussuojaus()
{
    trapped(7229, moduuli, "se_PoistaKirjoitussuojaus", [] {
        // Needs its name: an unnamed object would be destroyed at once instead of lasting through
        // the whole walk.
        const ui::BusyCursor kello;
        const QDir juuri(os::nativePath(gJuurenPolku));
        // A linked folder may lead out of the data root: only its own folders are entered.
        const QStringList kansiot = juuri.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        poistaSuojaus(gJuurenPolku);
        for (const QString& kansio : kansiot) poistaSuojaus(juuri.filePath(kansio));
    });
}

}  // namespace dormant
