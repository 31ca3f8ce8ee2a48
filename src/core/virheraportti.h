#pragma once
// The common error reporter, the problem window's texts and the error log "virhelog.txt".
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Tells the user of the current error (vb::Err()) in the problem window and appends the report
// to the error log of the data root.
void se_VirheRaportti(int paikka, const QString& moduuli, const QString& rutiini,
                      const std::optional<QString>& vaihe = std::nullopt);

// The nine-line header of a report, built at this moment.
QString fe_VirheraportinOtsikko();

// A warning box titled otsikko with the current error's number and message.
void se_NaytaVirheLaatikko(const QString& otsikko);

// The message of the exception being handled, leaving the current error as it is; call inside
// a catch block.
QString handledFailureText();

// The program's file name without extension.
QString programName();
// The data root without its trailing separator (a root folder keeps it).
QString dataRootPath();
// The current date and time as the reports show them (the system's short date and time forms).
QString dateText(const QDateTime& moment);
QString timeText(const QDateTime& moment);
// The data root's "virhelog.txt".
QString errorLogPath();

// Whether a printer error on this device is the user cancelling a print-to-file printer's file name.
bool isPrintToFilePrinter(const QString& deviceName);

// Reading the error log back. Every line that contains " - virheraportti" starts a report.
namespace errorlog {

// The log's lines; none when the file cannot be read.
QStringList readLines(const QString& path);
// The reports, oldest first, each from its title line to the line before the next title line.
QList<QStringList> reports(const QStringList& lines);
// The one-line digest of a report: date, message, "(virhe n)", place, module and routine.
QString digest(const QStringList& reportLines);
// The first report the viewer lists: all up to 250 reports, else the newest 251.
int firstListed(int count);
// The digests of the listed reports, newest first.
QStringList listing(const QList<QStringList>& reports);

}  // namespace errorlog
