#pragma once
// The prompt service's colour dialog, apart from the service's other questions so that the
// few routines that ask for a colour carry it alone. Colours are the old colour numbers,
// blue-green-red (0x00BBGGRR).
#include <functional>
#include <optional>

namespace ui {

// The chosen colour, starting from the given one; nullopt when the user cancels.
std::optional<int> chooseColour(int start);
// Installs the dialog's stand-in (tests answer with it); an empty function restores Qt's dialog.
void setColourChooser(std::function<std::optional<int>(int start)> chooser);

}  // namespace ui
