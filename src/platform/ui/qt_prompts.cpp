/*
 * Answers the prompt service's questions with Qt's modal dialogs over the active window. Requests
 * come in the classic form, so message flags, filter strings and filter indexes are first turned
 * into Qt's terms, and the user's choice is turned back into an answer number, a path, a font or a
 * printer. The file and folder dialogs share a setup that decides how listed files are looked at.
 * A problem report goes to the installed window function if there is one, else to a plain warning
 * box.
 */
#include "platform/ui/qt_prompts.h"

#include "platform/resettable.h"
#include "platform/ui/window_captions.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {
namespace {

std::function<bool(const ProblemReport&)>& problemWindow()
{
    // The holder is allocated once and not deleted, so no static destructor takes it away at exit.
    // The reference returned lets setProblemWindow assign through it.
    static auto* show = new platform::Resettable<std::function<bool(const ProblemReport&)>>;
    return **show;
}

QMessageBox::Icon qtIcon(int icon)
{
    // Whole values are compared, not single bits: 48 holds the bits of both 16 and 32. Flags 308
    // (4 + 48 + 256) masked with 112 give 48, the warning icon.
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    const char* caption;
    int answer;
};

// The order of each list matters: message() counts the default button along it and finds the
// answer by position. The masked values 6 and 7 name no set and get a single OK.
QList<ButtonSpec> buttonsOf(int buttons)
{
    switch (buttons) {
    case vbOKCancel: return {{QMessageBox::Ok, "OK", vbOK}, {QMessageBox::Cancel, "Peruuta", vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, "Keskeytä", vbAbort},
                {QMessageBox::Retry, "Yritä uudelleen", vbRetry},
                {QMessageBox::Ignore, "Ohita", vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, "&Kyllä", vbYes},
                {QMessageBox::No, "&Ei", vbNo},
                {QMessageBox::Cancel, "Peruuta", vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, "&Kyllä", vbYes}, {QMessageBox::No, "&Ei", vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, "Yritä uudelleen", vbRetry}, {QMessageBox::Cancel, "Peruuta", vbCancel}};
    default: return {{QMessageBox::Ok, "OK", vbOK}};
    }
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// A message box makes itself only as wide as its text and buttons, and its own allowance for the
// caption is less than a title bar takes, so a caption that says the point ("POISTETAANKO VANHA
// 13% ALV-KANTA") would be cut: a row as wide as the caption needs keeps the box that wide.
void keepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The spacer has no height and spans the columns in a new last row, so it widens the box
    // without moving text or buttons.
    grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int QtPromptService::message(const Message& message)
{
    QMessageBox box(qtIcon(message.icon()), message.title.isEmpty() ? QApplication::applicationName() : message.title,
                    message.text, QMessageBox::NoButton, dialogParent());
    keepCaptionWhole(box);
    const QList<ButtonSpec> specs = buttonsOf(message.buttons());
    QList<QAbstractButton*> buttons;
    for (const ButtonSpec& spec : specs) {
        QPushButton* b = box.addButton(spec.button);
        b->setText(QString::fromUtf8(spec.caption));
        buttons.append(b);
    }
    // A default beyond the last button falls back to the last one. Flags 516 (vbYesNo +
    // vbDefaultButton3) ask for button 3 of 2, which gives index 1, the No button.
    const int defaultIndex = std::min<int>(message.defaultButton(), specs.size()) - 1;
    box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex]));
    // Takes one override cursor off, so that a single hourglass does not stay over a box waiting
    // for a click. It is not set again afterwards; with no override set the call does nothing.
    QApplication::restoreOverrideCursor();
    box.exec();
    // Both lists were filled in step, so the position of the clicked button is also that of its
    // answer; -1 means that none of them was clicked.
    const int clicked = buttons.indexOf(box.clickedButton());
    if (clicked < 0) {
        // Closed with Esc or the window's close button: Cancel where offered, else the default.
        for (const ButtonSpec& spec : specs)
            if (spec.answer == vbCancel || spec.answer == vbNo) return spec.answer;
        return specs[defaultIndex].answer;
    }
    return specs[clicked].answer;
}

std::optional<QString> QtPromptService::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    // The text is empty both after a cancel and after OK on an empty line; only this flag tells
    // them apart.
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title.isEmpty() ? QApplication::applicationName() : title, prompt,
                              QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString qtFilter(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs of label and patterns, and a last label without patterns is
    // dropped. "Kuvat|*.bmp;*.jpg" becomes "Kuvat (*.bmp *.jpg)". A label that already has a
    // parenthesis is kept as it is, so the patterns in the label are then the ones Qt uses.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString label = parts[i];
        if (!label.contains(QLatin1Char('('))) label += QStringLiteral(" (") + patterns + QLatin1Char(')');
        filters << label;
    }
    return filters.join(QStringLiteral(";;"));
}

static QString selectedFilter(const FileDialog& dialog)
{
    const QStringList filters = qtFilter(dialog.filter).split(QStringLiteral(";;"));
    // The classic index counts from 1. One out of range gives an empty text, and runFileDialog
    // then leaves the dialog's own choice of filter.
    const int i = dialog.filterIndex - 1;
    return i >= 0 && i < filters.size() ? filters[i] : QString();
}

static QString startPath(const FileDialog& dialog)
{
    if (dialog.fileName.isEmpty()) return dialog.folder;
    // filePath returns an absolute file name unchanged, so such a name overrides the folder.
    return dialog.folder.isEmpty() ? dialog.fileName : QDir(dialog.folder).filePath(dialog.fileName);
}

namespace {

// Icons and type names from what the listing tells (a folder or a file, its extension), never from
// a file's content: the toolkit's own provider opens every file it lists to guess its type, and its
// descriptor, closed again, would drop the locks SQLite holds on a database the program has open.
class ListingIconProvider : public QFileIconProvider {
public:
    ListingIconProvider() { setOptions(DontUseCustomDirectoryIcons); }
    using QFileIconProvider::icon;
    // Without the using declaration above, this override would hide the overload by icon type that
    // it calls.
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QStringLiteral("Kansio");
        if (info.suffix().isEmpty()) return QStringLiteral("Tiedosto");
        return info.suffix().toUpper() + QStringLiteral("-tiedosto");
    }
};

// The toolkit's own dialog, whose looks at the files it lists are ours to decide: a desktop's
// native one guesses each file's type from its content.
void listWithoutOpening(QFileDialog& box, ListingIconProvider& icons)
{
    // The option comes first because the icon provider serves Qt's widget dialog; a native dialog
    // would not ask it.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setIconProvider(&icons);
}

}  // namespace

static QString runFileDialog(const FileDialog& dialog, QFileDialog::AcceptMode mode)
{
    // The dialog does not own its icon provider, so the provider is declared first and thus
    // destroyed after the dialog.
    ListingIconProvider icons;
    QFileDialog box(dialogParent(), dialog.title, startPath(dialog), qtFilter(dialog.filter));
    listWithoutOpening(box, icons);
    box.setAcceptMode(mode);
    // A save may name a file that does not exist yet; an open must pick one that does.
    box.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setDefaultSuffix(dialog.defaultExtension);
    const QString filter = selectedFilter(dialog);
    if (!filter.isEmpty()) box.selectNameFilter(filter);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    return box.selectedFiles().constFirst();
}

QString QtPromptService::openFile(const FileDialog& dialog)
{
    return runFileDialog(dialog, QFileDialog::AcceptOpen);
}

QString QtPromptService::saveFile(const FileDialog& dialog)
{
    return runFileDialog(dialog, QFileDialog::AcceptSave);
}

QString QtPromptService::chooseFolder(const QString& title, const QString& startFolder)
{
    ListingIconProvider icons;
    QFileDialog box(dialogParent(), title, startFolder);
    listWithoutOpening(box, icons);
    box.setFileMode(QFileDialog::Directory);
    box.setOption(QFileDialog::ShowDirsOnly);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    return box.selectedFiles().constFirst();
}

std::optional<FontChoice> QtPromptService::chooseFont(const FontChoice& start)
{
    QFont font = QApplication::font();
    if (!start.name.isEmpty()) font.setFamily(start.name);
    // A size of 0 means none given, and Qt takes only sizes above zero, so the application font's
    // size stays.
    if (start.size > 0) font.setPointSizeF(start.size);
    font.setBold(start.bold);
    font.setItalic(start.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent());
    if (!ok) return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

std::optional<PrinterChoice> QtPromptService::choosePrinter(const PrinterChoice& start)
{
    // Nothing is printed here: the printer object carries the starting choice into the dialog,
    // which writes the user's choice back into it.
    QPrinter printer;
    if (!start.deviceName.isEmpty()) printer.setPrinterName(start.deviceName);
    printer.setCopyCount(start.copies);
    QPrintDialog dialog(&printer, dialogParent());
    // These options are turned off because PrinterChoice could not carry their answers back to the
    // caller.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return PrinterChoice{printer.printerName(), printer.copyCount()};
}

bool QtPromptService::problem(const ProblemReport& report)
{
    // The installed window reports itself whether it could be shown. The plain box below shows the
    // message and the step but not the search terms.
    if (problemWindow()) return problemWindow()(report);
    QMessageBox::warning(dialogParent(), QStringLiteral("Pulma"),
                         report.message + QStringLiteral("\n\n") + report.step);
    return true;
}

void QtPromptService::setBusy(bool busy)
{
    if (!qApp) return;
    // Each true pushes a cursor and each false pops one, so calls must come in pairs, as
    // BusyCursor makes them.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtPromptService::setProblemWindow(std::function<bool(const ProblemReport&)> show)
{
    // An empty function brings the plain warning box back.
    problemWindow() = std::move(show);
}

}  // namespace ui
