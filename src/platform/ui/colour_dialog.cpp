#include "platform/ui/colour_dialog.h"

#include "platform/resettable.h"

#include <QColorDialog>

namespace ui {
namespace {

std::function<std::optional<int>(int)>& chooser()
{
    static auto* installed = new platform::Resettable<std::function<std::optional<int>(int)>>;
    return **installed;
}

std::optional<int> qtColourDialog(int start)
{
    const QColor chosen = QColorDialog::getColor(QColor(start & 0xFF, start >> 8 & 0xFF, start >> 16 & 0xFF));
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
}

}  // namespace

std::optional<int> chooseColour(int start)
{
    return chooser() ? chooser()(start) : qtColourDialog(start);
}

void setColourChooser(std::function<std::optional<int>(int start)> replacement)
{
    chooser() = std::move(replacement);
}

}  // namespace ui
