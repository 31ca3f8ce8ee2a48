/*
 * Turns the current error into a report and reads earlier reports back from the log. The reporting
 * side takes a copy of the error, appends a heading and message to the log, and then opens the
 * problem window with hints the log does not get. The reading side runs in a fixed order: the log
 * is split into lines, the lines are grouped into reports, and each listed report is condensed
 * into one line, newest first. The two sides share no data structure, only the wording of the
 * heading and labels, so a label changed in the writer must be changed in the reader too.
 */
#include "core/virheraportti.h"

#include "core/globals.h"
#include "core/ohje_yhteiset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/writing.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString reportMarker = QStringLiteral(" - virheraportti");

// Zero and positive numbers get a space where a minus sign would stand: 12 becomes " 12", -1 stays
// "-1".
QString placeText(int paikka)
{
    return (paikka < 0 ? QString() : QStringLiteral(" ")) + QString::number(paikka);
}

// The digest finds its parts by this layout: the description must stand directly above the "(virhe
// " line, and the three labels below must keep their wording.
QString messageText(const vb::ErrObject& err, int paikka, const QString& moduuli, const QString& rutiini)
{
    return err.Description + crlf + QStringLiteral("(virhe %1)").arg(err.Number) + crlf + crlf
        + QStringLiteral("Kutsurivi     ") + placeText(paikka) + crlf + QStringLiteral("Moduulista   ") + moduuli + crlf
        + QStringLiteral("Rutiinista     ") + rutiini;
}

// Each term is encoded on its own before joining, so the plus signs put in here are the separators
// between terms.
QString searchTerms(const vb::ErrObject& err, int paikka, const QString& moduuli, const QString& rutiini)
{
    const QStringList items{err.Description, QStringLiteral("virhe;") + QString::number(err.Number),
                            QString::number(paikka), moduuli, rutiini};
    QStringList encoded;
    for (const QString& item : items) encoded << fe_UrlKoodattu(item);
    return QStringLiteral("terms=") + encoded.join(u'+');
}

QString hintText(int number)
{
    if (number != 3050) return {};
    return crlf + QStringLiteral("Virheilmoituksen voi aiheuttaa") + crlf
        + QStringLiteral("* varmuuskopiointiohjelma varmuuskopioi samalla") + crlf
        + QStringLiteral("* virustorjuhtaohjelma pitää tiedostoa varattuna") + crlf
        + QStringLiteral("* kovalevy täynnä") + crlf + QStringLiteral("* käyttöoikeudet (poista *.tmp tiedostot)")
        + crlf;
}

// Shown for error 482 only, ahead of the step text.
QString printerHint()
{
    return QStringLiteral(
        "HUOM1:\nJos käytössäsi on Windows 11, tarkista tulostimien asetuksista, että kohdassa 'Anna Windowsin "
        "hallita oletustulostintani' valittu 'Ei käytössä'\n\n"
        "HUOM2:\nJos tulostat Microsoft Print to PDF tai Microsoft XPS Document Writer -tulostimelle, anna "
        "tiedostonimi ja paina TALLENNA (Save)\n\n"
        "Jos tulostat Microsoft Print to PDF tai Microsoft XPS Document Writer  -tulostimelle, "
        "ja painat PERUUTA (Cancel) siinä kohdassa, missä syötetään tallennettavan tiedoston nimi, "
        "tulee tämä virheilmoitus.\n\n"
        "RATKAISU: Kun tulostimena on 'Microsoft Print to PDF', anna hyväksyttävä tiedostonimi ja paina "
        "[Tallenna] (Save)\n\n");
}

QString stepText(int number, const std::optional<QString>& vaihe)
{
    const QString step = vaihe ? QStringLiteral("Vaihe: ") + *vaihe : QString();
    return number == 482 ? printerHint() + step : step;
}

// All three conditions must hold: error 482, the setting exactly "kyllä", and a current printer
// that prints to a file. On any other printer a 482 is still reported.
bool isSilencedPrinterError(int number)
{
    return number == 482 && gHiljennaPDF482 == QStringLiteral("kyllä")
        && isPrintToFilePrinter(print::current().deviceName());
}

// A log that cannot be written (a link, a pipe or a folder in its place among the causes) loses
// this report only: the user sees it in the problem window, told why the log did not take it.
QString appendToLog(const QString& message)
{
    // The row of 70 dashes closes the report for a human reader; the log reader ignores it and
    // goes by the heading line. The encoding must match the one used for reading the log back.
    const QString report = fe_VirheraportinOtsikko() + crlf + message + crlf + QString(70, u'-') + crlf;
    try {
        os::appendToFile(errorLogPath(), os::encode(report, os::CodePage::Windows1252));
    } catch (const vb::Error& failure) {
        return crlf + QStringLiteral("Virhelokiin ei voitu kirjoittaa: ") + failure.description() + crlf;
    }
    return {};
}

void report(int paikka, const QString& moduuli, const QString& rutiini, const std::optional<QString>& vaihe)
{
    // A copy: the boxes below must not depend on the current error surviving them.
    const vb::ErrObject err = vb::Err();
    if (err.Number == 94)
        ui::MsgBox(
            QStringLiteral("Pulma 94. Invalid use of null.\n"
                           "Jossain taulukossa tai kentässä on tyhjää, vaikkei saisi olla.\n"
                           "Poistele turhat tyhjät rivit, täydennä puuttuvat tiedot ja yritä sitten uudelleen."));
    ui::restorePointer();
    // A silenced error leaves no log entry and opens no window; the flag is its only trace. The
    // pointer has been restored by then.
    if (isSilencedPrinterError(err.Number)) {
        gTulostusPeruttu = true;
        return;
    }
    const QString message = messageText(err, paikka, moduuli, rutiini);
    // Logged before the window opens, so that ending the program from it loses no report.
    const QString logFailure = appendToLog(message);
    // The hint and the note of a failed log write are added only here, so the log holds the bare
    // message.
    const ui::ProblemReport problem{message + hintText(err.Number) + logFailure,
                                    searchTerms(err, paikka, moduuli, rutiini), stepText(err.Number, vaihe)};
    if (!ui::prompts().problem(problem)) return;
    if (err.Number == 3014)
        ui::MsgBox(QStringLiteral(
            "Pulma 3014. Sammuta ohjelma ja käynnistä se uudelleen, niin pääset jatkamaan työskentelyä."));
}

}  // namespace

void se_VirheRaportti(int paikka, const QString& moduuli, const QString& rutiini, const std::optional<QString>& vaihe)
{
    // The reporter runs inside the traps of other routines: nothing may escape it, and it never
    // reports its own failures.
    try {
        report(paikka, moduuli, rutiini, vaihe);
    } catch (...) {}
}

// Built line by line, so that a failure midway keeps the lines already made and adds its own
// description after them. The first line carries the marker by which the log reader recognises a
// new report.
QString fe_VirheraportinOtsikko()
{
    QString header;
    try {
        const QDateTime now = QDateTime::currentDateTime();
        header += QCoreApplication::applicationName() + reportMarker + crlf;
        header += crlf;
        header += QStringLiteral("6.0-versio: ") + gVersio + crlf;
        header += QStringLiteral("fe_apppath(): ") + dataRootPath() + crlf;
        header += QStringLiteral("App.EXEName: ") + programName() + crlf;
        header += QStringLiteral("Työhakemisto: ") + gYrityksenHakemisto + crlf;
        header += QStringLiteral("Tulostettu: ") + dateText(now) + crlf;
        header += QStringLiteral("Kello: ") + timeText(now) + crlf;
        header += crlf;
    } catch (...) {
        header += QStringLiteral("\n\rVirhe virherivin muodostuksessa:") + handledFailureText();
    }
    return header;
}

void se_NaytaVirheLaatikko(const QString& otsikko)
{
    // The description is filled in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    ui::MsgBox(QStringLiteral("Virhe:%1\n%2").arg(vb::Err().Number).arg(vb::Err().Description), ui::vbExclamation,
               otsikko);
}

// Call inside a catch block. Capturing the exception goes through the shared current error, so
// that error is saved first and put back afterwards; otherwise the failure met while reporting
// would replace the error being reported.
QString handledFailureText()
{
    const vb::ErrObject current = vb::Err();
    vb::captureCurrentException();
    const QString text = vb::Err().Description;
    vb::Err() = current;
    return text;
}

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString dataRootPath()
{
    QString root = gJuurenPolku;
    // Drops one trailing separator but leaves a root whole, as "/" without its slash would be an
    // empty path.
    if (root.size() > 1 && (root.endsWith(u'\\') || root.endsWith(u'/')) && !QDir(root).isRoot()) root.chop(1);
    return root;
}

QString dateText(const QDateTime& moment)
{
    return vb::Format(moment.date(), QStringLiteral("Short Date"));
}

QString timeText(const QDateTime& moment)
{
    return vb::Format(moment, QStringLiteral("Long Time"));
}

QString errorLogPath()
{
    return QDir(gJuurenPolku).filePath(QStringLiteral("virhelog.txt"));
}

// Matches any part of the name regardless of case, so text before or after the printer's own name
// does not matter.
bool isPrintToFilePrinter(const QString& deviceName)
{
    const QString name = deviceName.toLower();
    return name.contains(QStringLiteral("microsoft print to pdf"))
        || name.contains(QStringLiteral("microsoft xps document writer"));
}

namespace errorlog {
namespace {

bool startsReport(const QString& line)
{
    return line.contains(reportMarker);
}

bool isDigestLine(const QString& line)
{
    static const QStringList markers{QStringLiteral("Kutsurivi "), QStringLiteral("Moduulista "),
                                     QStringLiteral("Rutiinista ")};
    return std::any_of(markers.begin(), markers.end(), [&](const QString& m) { return line.contains(m); });
}

}  // namespace

QStringList readLines(const QString& path)
{
    QFile log;
    if (!os::openRegularFile(log, os::nativePath(path))) return {};
    // The pair is tried before the single characters, so CR LF counts as one line break and adds
    // no empty line.
    QStringList lines =
        os::decode(log.readAll(), os::CodePage::Windows1252).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The break that ends the last line leaves one empty string after it. An empty log thus gives
    // an empty list, as does one that cannot be opened.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QList<QStringList> reports(const QStringList& lines)
{
    QList<QStringList> found;
    for (const QString& line : lines) {
        if (startsReport(line)) found.append(QStringList());
        // Lines before the first heading belong to no report and are dropped.
        if (!found.isEmpty()) found.last() << line;
    }
    return found;
}

QString digest(const QStringList& reportLines)
{
    QString text;
    QString previous;
    for (const QString& line : reportLines) {
        // The label "Tulostettu: " is 12 characters long, so "Tulostettu: 5.3.2024" leaves
        // "5.3.2024". This assigns rather than appends, so the date begins the digest.
        if (line.contains(QStringLiteral("Tulostettu: "))) text = line.mid(12);
        // The line above the error number is the description, or its last line if it has several:
        // "Levy täynnä" followed by "(virhe 61)" adds " Levy täynnä (virhe 61)".
        if (line.contains(QStringLiteral("(virhe "))) text += u' ' + previous + u' ' + line;
        if (isDigestLine(line)) text += u' ' + line;
        previous = line;
    }
    return text;
}

// A number counted from 1, not an index: 250 reports give 1, 300 give 50.
int firstListed(int count)
{
    return count <= 250 ? 1 : count - 250;
}

QStringList listing(const QList<QStringList>& reports)
{
    QStringList digests;
    // Reports are appended to the log, so counting down lists the newest first. With no reports
    // the count starts at 0, below the limit of 1, and the list stays empty.
    for (auto n = reports.size(); n >= firstListed(static_cast<int>(reports.size())); --n)
        digests << digest(reports[n - 1]);
    return digests;
}

}  // namespace errorlog
