/*
 * Splits the error log into reports and shows them one at a time or as a digest of the latest
 * ones. Reports are numbered from 1, the oldest, while the list runs from the newest down;
 * raportteja_, counted once in aloita, converts between the two. aloita therefore has to run
 * before the dialog is executed, and its answer decides whether it opens at all. Single reports,
 * the digest and the notice of a missing log share one text box, and printing and copying take
 * whatever that box holds at the moment.
 */
#include "shell/frmvirhelokintarkastelu.h"

#include "common/euro.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/virheraportti.h"
#include "platform/os/writing.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QList<QStringList> readReports()
{
    return errorlog::reports(errorlog::readLines(errorLogPath()));
}

QString nativeLogPath()
{
    return QDir::toNativeSeparators(errorLogPath());
}

}  // namespace

frmVirheLokinTarkastelu::frmVirheLokinTarkastelu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVirheLokinTarkastelu"));
    setWindowTitle(QStringLiteral("Virhelokin tarkastelu"));
    se_DebugOtsikko(this);

    auto* buttons = new QVBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption) {
        auto* button = ui::control<QPushButton>(this, QString::fromLatin1(name), caption);
        buttons->addWidget(button);
        return button;
    };
    ui::onClicked(addButton("cmdTulosta", QStringLiteral("&Tulosta")), this,
                  &frmVirheLokinTarkastelu::cmdTulosta_Click);
    ui::onClicked(addButton("Command1", QStringLiteral("&Leikepöydälle")), this,
                  &frmVirheLokinTarkastelu::Command1_Click);
    ui::onClicked(addButton("Command2", QStringLiteral("&20 uusinta")), this, &frmVirheLokinTarkastelu::Command2_Click);
    ui::onClicked(addButton("Command4", QStringLiteral("&Tyhjennä virheloki")), this,
                  &frmVirheLokinTarkastelu::Command4_Click);
    // Buttons stand in the order they are added, so the stretch here pushes the close button to
    // the bottom of the column.
    buttons->addStretch();
    ui::onClicked(addButton("cmdSulje", QStringLiteral("&Sulje")), this, &QDialog::close);

    lst_ = ui::control<QListWidget>(this, QStringLiteral("lst"));
    // Follows the current row rather than clicks, so the arrow keys change the report too.
    connect(lst_, &QListWidget::currentRowChanged, this, &frmVirheLokinTarkastelu::lst_Click);
    lbl_ = ui::control<QLabel>(this, QStringLiteral("lbl"), QStringLiteral("Virhe:"));
    Text1_ = ui::control<QPlainTextEdit>(this, QStringLiteral("Text1"));
    // Without wrapping and in a fixed-width font, a line of the log stays one line on screen and
    // its columns line up.
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    hs_ = ui::control<QScrollBar>(this, QStringLiteral("hs"));
    hs_->setOrientation(Qt::Vertical);
    hs_->hide();
    connect(hs_, &QScrollBar::valueChanged, this, &frmVirheLokinTarkastelu::NaytaVirhe);

    auto* report = new QVBoxLayout;
    report->addWidget(lst_, 1);
    report->addWidget(lbl_);
    report->addWidget(Text1_, 3);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(report, 1);
    resize(820, 560);
}

void frmVirheLokinTarkastelu::avaa(QWidget* parent)
{
    // Lives for one viewing. When aloita answers false the dialog is destroyed without having been
    // shown.
    frmVirheLokinTarkastelu viewer(parent);
    if (viewer.aloita()) viewer.exec();
}

bool frmVirheLokinTarkastelu::aloita()
{
    // A missing log still opens the viewer, with the notice in the text box and raportteja_ left
    // at 0. A log that exists but holds no report is told in a message, and the viewer does not
    // open.
    if (!QFile::exists(errorLogPath())) {
        ui::MsgBox(QStringLiteral("Ei virhelokia "));
        Text1_->setPlainText(QStringLiteral("Virheloki ") + nativeLogPath() + QStringLiteral(" on tyhjä"));
        return true;
    }
    const QList<QStringList> reports = readReports();
    // Fixed for the life of the dialog, so list rows keep pointing at the same report numbers when
    // other reports are appended later.
    raportteja_ = static_cast<int>(reports.size());
    if (raportteja_ == 0) {
        ui::MsgBox(QStringLiteral("Ei virheitä virhelogissa !"));
        return false;
    }
    hs_->setMaximum(raportteja_);
    NaytaVirhe(raportteja_);
    ui::BusyCursor busy;
    // Keeps row changes caused by clearing and filling the list from reaching lst_Click, which
    // would read the log again for each.
    const QSignalBlocker quiet(lst_);
    lst_->clear();
    lst_->addItems(errorlog::listing(reports));
    return true;
}

void frmVirheLokinTarkastelu::NaytaVirhe(int n)
{
    lbl_->setText(QStringLiteral("Virhe %1 / %2").arg(n).arg(raportteja_));
    const QList<QStringList> reports = readReports();
    // The log may have become shorter since it was counted: a number outside it leaves the box
    // empty instead of indexing past the end. Each line is put after a line feed, so the shown
    // text begins with an empty line.
    QString text;
    if (n >= 1 && n <= reports.size())
        for (const QString& line : reports[n - 1]) text += u'\n' + line;
    Text1_->setPlainText(text);
}

// The text box shows LF line ends; copies and prints carry the log's CR LF.
QString frmVirheLokinTarkastelu::text1() const
{
    return Text1_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void frmVirheLokinTarkastelu::lst_Click(int row)
{
    // With 12 reports, row 0 shows report 12 and row 11 report 1. The row is -1 when the list has
    // no current item, and the text is then left as it is.
    if (row >= 0) NaytaVirhe(raportteja_ - row);
}

void frmVirheLokinTarkastelu::cmdTulosta_Click()
{
    trapped(10551, "frmVirheLokinTarkastelu", "cmdTulosta_Click", [&] { se_TulostaTekstiRivitettyna(text1()); });
}

void frmVirheLokinTarkastelu::Command1_Click()
{
    ui::clipboard().setText(text1());
}

void frmVirheLokinTarkastelu::Command2_Click()
{
    ui::BusyCursor busy;
    const QDateTime now = QDateTime::currentDateTime();
    // The heading names the program, its version, its path and the time, so a printed or copied
    // digest tells where and when it was taken.
    QString text = QCoreApplication::applicationName() + QStringLiteral(", versio: ") + gVersio + QStringLiteral(" (")
        + dataRootPath() + programName() + QStringLiteral(")  Tulostettu: ") + dateText(now)
        + QStringLiteral(", kello: ") + timeText(now);
    const QList<QStringList> reports = readReports();
    // Twenty-one: the newest and the twenty before it.
    const int count = std::min(raportteja_, static_cast<int>(reports.size()));
    // Runs from the newest down: with 50 reports it takes 50 to 30, with 5 it takes 5 to 1. The
    // smaller of the two counts leaves out reports appended since the viewer opened and keeps the
    // index inside a log that has shrunk.
    for (int n = count; n >= 1 && n >= count - 20; --n) text += u'\n' + errorlog::digest(reports[n - 1]);
    Text1_->setPlainText(text);
}

void frmVirheLokinTarkastelu::Command4_Click()
{
    if (ui::MsgBox(QStringLiteral("Poistetaanko virheloki"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("TYHJENNETÄÄN VIRHELOKI"))
        != ui::vbYes)
        return;
    // If the removal throws, neither the message nor the closing is reached, and the viewer stays
    // open on the old list.
    trapped(10554, "frmVirheLokinTarkastelu", "Command4_Click", [&] {
        // In the appenders' turn: a report being added as the log goes cannot bring the old log back.
        os::removeAppendedFile(errorLogPath());
        ui::MsgBox(QStringLiteral("Virheloki ") + nativeLogPath() + QStringLiteral(" poistettu"), ui::vbInformation);
        // The list and raportteja_ describe a log that is gone, so the viewer does not stay open.
        close();
    });
}
