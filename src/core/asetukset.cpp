#include "core/asetukset.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "core/virheraportti.h"
#include "platform/os/codepage.h"
#include "platform/os/copybatch.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/nameform.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>
#include <array>
#include <optional>

namespace {

const char* const moduuli = "euro";
const QString erotin = QStringLiteral(" = ");
const QString crLf = QStringLiteral("\r\n");
const QChar rivinvaihtomerkki(0x00BF);  // "¿" stands for a line break inside a value
const QString leveysAvain = QStringLiteral("LEVEYS");
const QString nakyyAvain = QStringLiteral("NÄKYY");
constexpr int sarakkeitaTaulukossa = 41;
constexpr double oletusleveys = 1500;

bool isFile(const QString& path)
{
    return QFileInfo(os::nativePath(path)).isFile();
}

QStringList splitLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.last().isEmpty()) lines.removeLast();  // after the last line end, or an empty file
    return lines;
}

// Settings files hold a few kilobytes; a reader takes no more than this of one.
constexpr qint64 maxSettingsBytes = 4 * 1024 * 1024;

// Only a regular file is read, opened without blocking, so that a named pipe or a device in a
// settings file's place neither blocks the reader nor feeds it without end. A file that an editor
// saved with a UTF-8 byte-order mark is read as the UTF-8 it says it is.
std::optional<QStringList> linesIfReadable(const QString& local)
{
    QFile file;
    if (!os::openRegularFile(file, local)) return std::nullopt;
    // No more than the file holds: a read makes room for as much as it is asked for.
    const QByteArray bytes = file.read(qMin(maxSettingsBytes, file.size()));
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Mark)) return splitLines(QString::fromUtf8(bytes.mid(utf8Mark.size())));
    return splitLines(os::decode(bytes, os::CodePage::Windows1252));
}

QStringList readLines(const QString& path)
{
    const QString local = os::nativePath(path);
    std::optional<QStringList> lines = linesIfReadable(local);
    if (!lines) os::raiseReadError(local);
    return *std::move(lines);
}

bool isInsideFolder(const QString& canonicalPath, const QString& folder)
{
    QString canonicalFolder = QFileInfo(os::nativePath(folder)).canonicalFilePath();
    if (canonicalFolder.isEmpty()) return false;
    if (!canonicalFolder.endsWith(u'/')) canonicalFolder += u'/';
    return canonicalPath.startsWith(canonicalFolder);
}

// Settings live in the data root, its company folders and the user's own folder. A settings or
// counter file there may be a link to another file of them, but not to a file elsewhere: a link
// planted in the shared data root would otherwise make the program change any file the user may
// write. Only a file of the user's own folder, which others cannot reach, may lead into that
// folder; one of the data root leads only to a file of the data root, also where the data root
// lies inside the user's folder.
// The rule looks at the folders only when a link is met: most files written are no link, and a
// batch of them pays no look for each.
os::LinkTargetRule linkRuleFor(const QString& path)
{
    return [path](const QString& target) {
        const QString folder = QFileInfo(QFileInfo(os::nativePath(path)).absolutePath()).canonicalFilePath() + u'/';
        const bool shared = isInsideFolder(folder, gJuurenPolku);
        return isInsideFolder(target, gJuurenPolku) || (!shared && isInsideFolder(target, os::driveRoot()));
    };
}

// Replaces the file as a whole in the turn its caller holds; `handle` gets the number under which
// the new copy was open.
void replaceLines(const QString& path, const QStringList& lines, int* handle = nullptr)
{
    QString text;
    for (const QString& line : lines) text += line + crLf;
    kirjoitaKokonaan(path, os::encode(text, os::CodePage::Windows1252), handle);
}

// Every writer of a settings file takes the file's turn for its write, a whole-form save as much
// as a change of one key, so that a change on another workstation, which reads the lines in its
// turn, never writes back lines read before this write.
void writeLines(const QString& path, const QStringList& lines, int* handle = nullptr)
{
    const os::SettingsLock turn(os::nativePath(path));
    replaceLines(path, lines, handle);
}

// The lines of a file that is rewritten with a line changed: a file longer than the readers take
// is refused rather than written back cut.
QStringList wholeLines(const QString& path)
{
    if (!isFile(path)) return {};
    if (os::fileSize(path) > maxSettingsBytes) vb::raise(7);
    return readLines(path);
}

// What a line for the key begins with, lower-cased.
QString searchText(const QString& key)
{
    return vb::LCase(vb::Trim(key) + erotin);
}

// The first line for the key, -1 when there is none. Only the very start of a line counts.
qsizetype keyLine(const QStringList& lines, const QString& search)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (vb::LCase(lines.at(i).left(search.size())) == search) return i;
    return -1;
}

QString valueOf(const QStringList& lines, const QString& key)
{
    const QString search = searchText(key);
    const qsizetype at = keyLine(lines, search);
    return at < 0 ? QString() : vb::Trim(lines.at(at).mid(search.size()));
}

// Runs the body; a failure becomes the current error and is shown in the settings error box
// under the title made after the failure.
template <class Body, class Title>
void withErrorBox(Body&& body, Title&& title)
{
    try {
        body();
    } catch (...) {
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(title());
    }
}

QString withoutLineControls(QString text)
{
    static const QRegularExpression lineControls(QStringLiteral("[\r\n\v\t]"));
    return text.remove(lineControls);
}

bool takesPartByDefault(const ui::Control& control)
{
    switch (control.kind()) {
    case ui::ControlKind::TextBox:
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::OptionButton:
    case ui::ControlKind::ComboBox:
    case ui::ControlKind::ListBox: return true;
    default: return false;
    }
}

QString savedValue(const ui::Control& control, const FormLines& how)
{
    if (control.kind() == ui::ControlKind::OptionButton) return QLatin1String(control.isSelected() ? "True" : "False");
    if (how.value == FormLines::Value::BackColour) return QString::number(control.backColour());
    switch (control.kind()) {
    case ui::ControlKind::TextBox:
        if (control.isMultiLine() && how.lineBreakMarks) return control.text().replace(crLf, rivinvaihtomerkki);
        return control.text();
    case ui::ControlKind::CheckBox: return QString::number(control.checkState());
    default: return control.text();
    }
}

QString savedLine(const ui::Control& control, const FormLines& how)
{
    const QString line = formKey(control, how.key) + erotin + savedValue(control, how);
    const bool tidy = how.tidySingleLines && how.value == FormLines::Value::Plain
        && control.kind() == ui::ControlKind::TextBox && !control.isMultiLine();
    return tidy ? vb::Trim(withoutLineControls(line)) : line;
}

bool isTrue(const QString& value)
{
    return value == QLatin1String("True") || value == QLatin1String("Tosi");
}

// A saved line names a control by its key, or a member of a control array by "key(index)".
bool isNamed(const ui::Control& control, const QString& name, FormLines::Key key)
{
    const QString plain = key == FormLines::Key::Tag ? control.tag() : control.name();
    return plain == name || (control.arrayIndex() && formKey(control, key) == name);
}

void restoreLine(std::vector<ui::Control>& controls, const QString& line, const FormLines& how)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return;
    if (equals == 0 && how.strictKeys) vb::raise(5);
    const QString name = line.left(qMax<qsizetype>(equals - 1, 0));
    for (ui::Control& control : controls) {
        if (how.takes && !how.takes(control)) continue;
        if (!isNamed(control, name, how.key)) continue;
        const QString value = line.mid(equals + 2);
        if (how.apply)
            how.apply(control, value);
        else
            restoreFormValue(control, value, how);
        if (how.lineBreakMarks && control.kind() == ui::ControlKind::TextBox && control.isMultiLine())
            control.setText(control.text().replace(rivinvaihtomerkki, crLf));
        return;
    }
}

QStringList gridWidthLines(const ui::Grid& grid)
{
    QStringList lines;
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QString number = QString::number(column);
        lines << leveysAvain + number + erotin + vb::CStr(grid.columnWidth(column));
        lines << nakyyAvain + number + erotin + QLatin1String(grid.isColumnHidden(column) ? "-1" : "0");
    }
    return lines;
}

// The given-grid reader keeps its columns in fixed tables; a column beyond them is an error.
int tableIndex(int column)
{
    if (column < 0 || column >= sarakkeitaTaulukossa) vb::raise(9);
    return column;
}

int columnNumber(const QString& line, qsizetype keyLength, qsizetype equals)
{
    return tableIndex(vb::CLng(vb::CDbl(vb::Trim(line.mid(keyLength, equals - keyLength)))));
}

}  // namespace

QString fe_LueAsetus(const QString& tiedosto, const QString& lohko, const QString& avain)
{
    Q_UNUSED(lohko);
    // A missing file is the common case of an optional setting: no error is raised for it.
    const std::optional<QStringList> lines = linesIfReadable(os::nativePath(tiedosto));
    return lines ? valueOf(*lines, avain) : QString();
}

QString fe_LueIni(const QString& tiedosto, const QString& lohko, const QString& avain)
{
    Q_UNUSED(lohko);
    if (!isFile(tiedosto)) return {};
    return trapped(2008, moduuli, "fe_LueIni", QString(), [&] { return valueOf(readLines(tiedosto), avain); });
}

QString gPT(const QString& avain)
{
    return trapped(1084, "Aloitus", "gPT", QString(), [&] {
        const QString tiedosto = QDir(os::nativePath(gYrityksenHakemisto)).filePath(QStringLiteral("perus.oma"));
        QString arvo = vb::Trim(fe_LueAsetus(tiedosto, {}, avain));
        if (avain.startsWith(QLatin1String("txtMaksajanTunnus")) && arvo.size() < 10) arvo = arvo.leftJustified(10);
        return arvo;
    });
}

bool changeSettingsLines(const QString& tiedosto, const std::function<bool(QStringList& rivit, bool oli)>& muutos)
{
    const os::SettingsLock vuoro(os::nativePath(tiedosto));
    const bool oli = QFileInfo::exists(os::nativePath(tiedosto));
    QStringList rivit = wholeLines(tiedosto);
    if (!muutos(rivit, oli)) return false;
    replaceLines(tiedosto, rivit);
    return true;
}

QString settingsValue(const QStringList& rivit, const QString& avain)
{
    return valueOf(rivit, avain);
}

void setSettingsValue(QStringList& rivit, const QString& avain, const QString& arvo)
{
    // The key is written as the readers look it up, so that they find the new value.
    const QString uusiRivi = vb::Trim(avain) + erotin + arvo;
    const qsizetype kohta = keyLine(rivit, searchText(avain));
    if (kohta < 0)
        rivit << uusiRivi;
    else
        rivit[kohta] = uusiRivi;
}

void se_IniKirjoita(const QString& tiedosto, const QString& lohko, const QString& avain, const QString& arvo)
{
    const QString apukansio = QDir::toNativeSeparators(QFileInfo(os::nativePath(tiedosto)).path() + QLatin1Char('/'));
    const QString vaihe = QStringLiteral("tiedosto:") + tiedosto + QStringLiteral(", lohko:") + lohko
        + QStringLiteral(", avain:") + avain + erotin + QStringLiteral(", arvo:") + arvo
        + QStringLiteral(", aputiedosto:") + apukansio;
    trapped(
        0, moduuli, "se_IniKirjoita",
        [&] {
            changeSettingsLines(tiedosto, [&](QStringList& rivit, bool) {
                setSettingsValue(rivit, avain, arvo);
                return true;
            });
        },
        &vaihe);
}

namespace {

// What keeps the folder (a native path) from holding the work files of runs: an empty text when
// nothing does. A work folder in the home folder would be the user's to trip over, and one in the
// data root or a company folder would show as a company to every workstation, or go with the
// company's files into its backup. The folder is judged by what it is, not by its path: the
// folders it leads to and those above it are compared with the data root by device and inode, so
// that a link to a company folder, or a folder at any depth inside one, is told as what it is.
QString tilapaiskansionVika(const QString& kansio)
{
    const QFileInfo tiedot(kansio);
    if (kansio.isEmpty()) return QStringLiteral("ei ole täydellinen polku");
    if (!tiedot.exists()) return QStringLiteral("kansiota ei ole");
    if (!tiedot.isDir()) return QStringLiteral("ei ole kansio");
    if (::access(QFile::encodeName(kansio).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("kansioon ei voi kirjoittaa");
    if (os::isSameFile(kansio, os::homeFolder())) return QStringLiteral("on kotikansio");
    const QString juuri = os::nativePath(gJuurenPolku);
    if (juuri.isEmpty()) return {};
    const QString todellinen = tiedot.canonicalFilePath();
    if (os::isSameFile(todellinen, juuri)) return QStringLiteral("on ohjelman tietojen kansio");
    // The folder of the data root on the way up, if any: a hidden one is no company's.
    for (QString kohta = todellinen; QFileInfo(kohta).path() != kohta; kohta = QFileInfo(kohta).path()) {
        if (!os::isSameFile(QFileInfo(kohta).path(), juuri)) continue;
        if (QFileInfo(kohta).fileName().startsWith(u'.')) return {};
        return kohta == todellinen ? QStringLiteral("on yrityksen kansio") : QStringLiteral("on yrityksen kansiossa");
    }
    return {};
}

}  // namespace

QString fe_TempHakemisto()
{
    // The platform's own order: TEMP, TMP, then the system's folder, TMPDIR when set, else /tmp. A
    // folder that cannot be used gives way to the next; the user is told of each when none can.
    QStringList kokeillut;
    const bool tmpdir = !vb::Trim(os::environmentVariable(QStringLiteral("TMPDIR"))).isEmpty();
    for (const QString& muuttuja : {QStringLiteral("TEMP"), QStringLiteral("TMP"), QStringLiteral("TMPDIR"), QString()}) {
        if (muuttuja.isEmpty() && tmpdir) break;
        const QString arvo = muuttuja.isEmpty() ? QStringLiteral("/tmp") : os::environmentVariable(muuttuja);
        if (vb::Trim(arvo).isEmpty()) continue;
        // The folder the path leads to as the system follows it, each link before the ".." after it,
        // not as its text reads.
        const QString annettu = os::nativePath(arvo);
        const QString todellinen = QFileInfo(annettu).canonicalFilePath();
        const QString kansio = todellinen.isEmpty() ? annettu : todellinen;
        const QString vika = tilapaiskansionVika(kansio);
        if (vika.isEmpty()) return QDir::toNativeSeparators(kansio == QStringLiteral("/") ? kansio : kansio + QLatin1Char('/'));
        kokeillut << (muuttuja.isEmpty() ? arvo : muuttuja + QStringLiteral(" = ") + arvo) + QStringLiteral(": ") + vika;
    }
    vb::raise(76, QStringLiteral("Tilapäistiedostojen kansiota ei voi käyttää (") + kokeillut.join(QStringLiteral("; "))
                      + QStringLiteral(")"));
}

void kirjoitaKokonaan(const QString& tiedosto, const QByteArray& tavut, int* kahva)
{
    os::writeWholeFile(tiedosto, tavut, kahva, linkRuleFor(tiedosto));
}

void kirjoitaKokonaan(os::CopyBatch& era, const QString& tiedosto, const QByteArray& tavut)
{
    era.write(tiedosto, tavut, linkRuleFor(tiedosto));
}

void kirjoitaYksiArvo(const QString& tiedosto, const QString& teksti)
{
    writeLines(tiedosto, {teksti});
}

void se_KirjoitaTiedosto(const QString& tiedosto, const QString& teksti)
{
    try {
        kirjoitaYksiArvo(tiedosto, teksti);
    } catch (...) {
        // A one-value file that cannot be written is passed over.
    }
}

QString fe_LueEnsimmainenRivi(const QString& tiedosto)
{
    try {
        return readLines(tiedosto).value(0);
    } catch (...) {
        return {};
    }
}

bool jatketaankoVarattuunYhtioon(const QString& hakemisto)
{
    const QString merkki = hakemisto + gVarattuTiedosto;
    if (!gTutkiVarattu || !fe_OnkoTiedosto(merkki)) return true;
    ui::restorePointer();
    return ui::MsgBox(
               QStringLiteral("Yhtiö on varattu toiselle käyttäjälle (") + fe_LueEnsimmainenRivi(merkki)
                   + QStringLiteral(").\n")
                   + QStringLiteral(
                       "Voit jatkaa, kunhan varmistat ensin, että kukaan muu käyttäjä ei ole yhtiössä.\nJatketaanko ?"),
               ui::vbYesNo | ui::vbDefaultButton2,
               QStringLiteral("OLET MENOSSA YHTIÖÖN, JOKA ON EHKÄ TOISELLA KÄYTTÄJÄLLÄ AUKI"))
        == ui::vbYes;
}

bool poistaVarattumerkki(const QString& hakemisto, short hiljaa)
{
    return fe_PoistaTiedosto(hakemisto, os::NameForm().text(gVarattuTiedosto), gVarattuTiedosto, hiljaa);
}

QString fe_KontrolliIndeksi(const ui::Control& kontrolli)
{
    const std::optional<int> indeksi = kontrolli.arrayIndex();
    return indeksi ? QString::number(*indeksi) : QString();
}

QString formKey(const ui::Control& kontrolli, FormLines::Key avain)
{
    const QString nimi = avain == FormLines::Key::Tag ? kontrolli.tag() : kontrolli.name();
    const QString indeksi = fe_KontrolliIndeksi(kontrolli);
    return indeksi.isEmpty() ? nimi : nimi + QLatin1Char('(') + indeksi + QLatin1Char(')');
}

QStringList formLines(const ui::Window& lomake, const FormLines& tapa)
{
    QStringList rivit;
    for (const ui::Control& kontrolli : lomake.controls())
        if (tapa.takes ? tapa.takes(kontrolli) : takesPartByDefault(kontrolli)) rivit << savedLine(kontrolli, tapa);
    return rivit;
}

void restoreFormLines(const ui::Window& lomake, const QStringList& rivit, const FormLines& tapa)
{
    std::vector<ui::Control> kontrollit = lomake.controls();
    for (const QString& rivi : rivit) restoreLine(kontrollit, rivi, tapa);
}

void restoreFormValue(ui::Control& kontrolli, const QString& arvo, const FormLines& tapa)
{
    switch (kontrolli.kind()) {
    case ui::ControlKind::CheckBox: kontrolli.setCheckState(isTrue(arvo) || arvo == QLatin1String("1") ? 1 : 0); break;
    case ui::ControlKind::OptionButton: kontrolli.setSelected(isTrue(arvo)); break;
    case ui::ControlKind::ComboBox: {
        const qsizetype item = kontrolli.items().indexOf(arvo);
        if (item >= 0)
            kontrolli.setCurrentIndex(int(item));
        else if (!kontrolli.isDropDownList())
            kontrolli.setText(arvo);
        break;
    }
    default:
        if (tapa.value == FormLines::Value::BackColour)
            kontrolli.setBackColour(vb::CLng(vb::CDbl(arvo)));
        else
            kontrolli.setText(arvo);
        break;
    }
}

QStringList settingsLines(const QString& tiedosto)
{
    return readLines(tiedosto);
}

void writeSettingsLines(const QString& tiedosto, const QStringList& rivit, int* numero)
{
    writeLines(tiedosto, rivit, numero);
}

namespace {

QString formSaveTitle(const QString& tiedosto, int numero)
{
    return QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa\nTiedostonimi = '") + tiedosto
        + QStringLiteral("'\nNumero = ") + QString::number(numero);
}

// The file's line for a form key: "key = value", or the "key =" a whole-form save writes for an
// empty single-line box; -1 when there is none.
qsizetype formKeyLine(const QStringList& rivit, const QString& avain)
{
    const qsizetype kohta = keyLine(rivit, searchText(avain));
    if (kohta >= 0) return kohta;
    const QString tyhja = searchText(avain).trimmed();
    for (qsizetype i = 0; i < rivit.size(); ++i)
        if (vb::LCase(vb::Trim(rivit.at(i))) == tyhja) return i;
    return -1;
}

}  // namespace

void se_TallennaLomakkeenOletukset(const QString& tiedosto, const ui::Window& lomake)
{
    int numero = -1;
    withErrorBox([&] { writeLines(tiedosto, formLines(lomake, {}), &numero); },
                 [&] { return formSaveTitle(tiedosto, numero); });
}

FormSnapshot formSnapshot(const ui::Window& lomake)
{
    FormSnapshot rivit;
    for (const ui::Control& kontrolli : lomake.controls())
        if (takesPartByDefault(kontrolli)) rivit.insert(formKey(kontrolli, {}), savedLine(kontrolli, {}));
    return rivit;
}

void saveChangedFormLines(const QString& tiedosto, const ui::Window& lomake, const FormSnapshot& luettu)
{
    withErrorBox(
        [&] {
            changeSettingsLines(tiedosto, [&](QStringList& rivit, bool) {
                bool muutettu = false;
                for (const ui::Control& kontrolli : lomake.controls()) {
                    if (!takesPartByDefault(kontrolli)) continue;
                    const QString avain = formKey(kontrolli, {});
                    const QString rivi = savedLine(kontrolli, {});
                    const qsizetype kohta = formKeyLine(rivit, avain);
                    if (kohta >= 0 && luettu.value(avain) == rivi) continue;
                    if (kohta < 0)
                        rivit << rivi;
                    else
                        rivit[kohta] = rivi;
                    muutettu = true;
                }
                return muutettu;
            });
        },
        [&] { return formSaveTitle(tiedosto, -1); });
}

void se_LueLomakkeenOletukset(const QString& tiedosto, const ui::Window& lomake)
{
    if (!isFile(tiedosto)) return;
    withErrorBox(
        [&] { restoreFormLines(lomake, readLines(tiedosto), {}); },
        [] { return QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa") + QString::number(vb::Err().Number); });
}

void se_TallennaGridLeveydet(const ui::Window& lomake, const QString& tiedosto)
{
    trapped(2009, moduuli, "se_TallennaGridLeveydet", [&] {
        const std::optional<ui::Grid> grid = lomake.firstGrid();
        writeLines(tiedosto, grid ? gridWidthLines(*grid) : QStringList());
    });
}

void se_LueGridLeveydet(const ui::Window& lomake, const QString& tiedosto)
{
    trapped(0, moduuli, "se_LueGridLeveydet", [&] {
        std::optional<ui::Grid> grid = lomake.firstGrid();
        if (!isFile(tiedosto) || !grid) return;
        const QStringList rivit = readLines(tiedosto);
        for (int sarake = 0; sarake < grid->columnCount(); ++sarake) {
            const QString numero = QString::number(sarake);
            grid->setColumnWidth(sarake, fe_yleisval(valueOf(rivit, leveysAvain + numero)));
            const bool piilossa = valueOf(rivit, nakyyAvain + numero) == QLatin1String("-1");
            grid->setColumnHidden(sarake, piilossa);
            if (!piilossa && grid->columnWidth(sarake) < 60) grid->setColumnWidth(sarake, oletusleveys);
        }
    });
}

void se_AvaaGridSarat(const ui::Window& lomake)
{
    trapped(0, moduuli, "se_AvaaGridSarat", [&] {
        for (const ui::ControlKind laji : {ui::ControlKind::DataGrid, ui::ControlKind::TrueDBGrid}) {
            std::optional<ui::Grid> grid = lomake.firstGrid(laji);
            if (!grid) continue;
            for (int sarake = 0; sarake < grid->columnCount(); ++sarake) {
                if (!grid->isColumnHidden(sarake) && grid->columnWidth(sarake) >= 10) continue;
                grid->setColumnHidden(sarake, false);
                grid->setColumnWidth(sarake, oletusleveys);
            }
        }
    });
}

void se_TallennaGridLeveydetControlTrueDBgrid(const ui::Grid& grid, const QString& tiedosto)
{
    trapped(0, moduuli, "se_TallennaGridLeveydetControlTrueDBgrid",
            [&] { writeLines(tiedosto, gridWidthLines(grid)); });
}

void se_LueGridLeveydetControlTrueDBgrid(ui::Grid grid, const QString& tiedosto)
{
    trapped(9910, moduuli, "se_LueGridLeveydetControlTrueDBgrid", [&] { readGridWidths(grid, tiedosto); });
}

void readGridWidths(ui::Grid grid, const QString& tiedosto)
{
    if (!isFile(tiedosto)) return;
    std::array<double, sarakkeitaTaulukossa> leveydet{};
    std::array<bool, sarakkeitaTaulukossa> nakyvat{};
    for (const QString& rivi : readLines(tiedosto)) {
        const qsizetype yhtakuin = rivi.indexOf(QLatin1Char('='));
        const QString arvo = vb::Trim(rivi.mid(yhtakuin + 1));
        if (rivi.startsWith(leveysAvain) && yhtakuin >= leveysAvain.size() + 1)
            leveydet[columnNumber(rivi, leveysAvain.size(), yhtakuin)] = fe_yleisval(arvo);
        else if (rivi.startsWith(nakyyAvain) && yhtakuin >= nakyyAvain.size() + 1)
            nakyvat[columnNumber(rivi, nakyyAvain.size(), yhtakuin)] = arvo == QLatin1String("0");
    }
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) {
        grid.setColumnWidth(sarake, leveydet[tableIndex(sarake)]);
        grid.setColumnHidden(sarake, !nakyvat[tableIndex(sarake)]);
    }
}

void se_TallennaIkkunanPaikka(const ui::Window& lomake, const QString& tiedosto)
{
    withErrorBox([&] { writeLines(tiedosto, windowPlacementLines(lomake)); },
                 [] { return QStringLiteral("Pulma ikkunan paikan tallennuksessa"); });
}

QStringList windowPlacementLines(const ui::Window& lomake)
{
    const ui::Placement paikka = lomake.placement();
    const QString nimi = lomake.name();
    return {nimi + QStringLiteral(".WindowState = ") + QString::number(paikka.state),
            nimi + QStringLiteral(".Height = ") + QString::number(paikka.height),
            nimi + QStringLiteral(".Left = ") + QString::number(paikka.left),
            nimi + QStringLiteral(".Top = ") + QString::number(paikka.top),
            nimi + QStringLiteral(".Width = ") + QString::number(paikka.width)};
}
