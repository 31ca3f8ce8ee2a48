#include "platform/ui/qt_prompts.h"
#include "platform/ui/window_captions.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>

namespace {

const QString kLongCaption = QStringLiteral("Yhden kustannuspaikan tuloste [Kustannuspaikka]-kentän mukaan");

// What a title bar needs at the least: the caption in bold and the window's buttons beside it.
int titleBarNeeds(const QString& caption)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(caption) + 100;
}

}  // namespace

TEST(WindowCaptions, WindowsAndFixedDialogsShowAtLeastAsWideAsTheirCaption)
{
    QWidget window;
    QDialog fixed;
    fixed.setFixedSize(200, 120);
    for (QWidget* shown : {&window, static_cast<QWidget*>(&fixed)}) {
        shown->setWindowTitle(kLongCaption);
        shown->show();
        EXPECT_GE(shown->width(), titleBarNeeds(kLongCaption)) << shown->metaObject()->className();
    }
    EXPECT_EQ(fixed.height(), 120);

    // A caption that grows while the window shows.
    QWidget later;
    later.setWindowTitle(QStringLiteral("A"));
    later.resize(120, 80);
    later.show();
    later.setWindowTitle(kLongCaption);
    EXPECT_GE(later.width(), titleBarNeeds(kLongCaption));
}

TEST(WindowCaptions, AnInputBoxShowsItsCaptionWhole)
{
    int width = 0;
    modal::answer<QInputDialog>([&](QInputDialog& dialog) { width = dialog.width(); });
    ui::QtPromptService().input(QStringLiteral("Maksupäivä"), QStringLiteral("Maksulista ruudulle"), QString());
    EXPECT_GE(width, titleBarNeeds(QStringLiteral("Maksulista ruudulle")));
}

// A question whose caption says what goes: the box is as wide as its title bar needs, short text
// or long.
TEST(WindowCaptions, AMessageBoxShowsItsCaptionWhole)
{
    const QString caption = QStringLiteral("POISTETAANKO VANHA 13% ALV-KANTA");
    for (const QString& text : {QStringLiteral("Poistetaanko?"), QString(40, u'x') + QStringLiteral(" kanta")}) {
        int width = 0;
        modal::answer<QMessageBox>([&](QMessageBox& box) { width = box.width(); });
        ui::QtPromptService().message({text, ui::vbYesNo, caption});
        EXPECT_GE(width, titleBarNeeds(caption)) << text.toStdString();
    }
}
