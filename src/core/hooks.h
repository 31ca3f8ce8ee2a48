#pragma once
// What the floors below the shell must reach above themselves: the problem window's print,
// search and end buttons, a screen report's frame, the per-user settings, the landscape printer,
// the reports' cell print, the help menu's actions.
// The higher floors register these at start-up; a test registers the real ones or its doubles.
// A hook nobody registered does nothing and gives its neutral result.
#include "platform/ui/form_state.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

class QMdiSubWindow;
class QWidget;

namespace jet {
class Recordset;
}

namespace core {

struct Hooks {
    // The text on the current printer, word-wrapped.
    std::function<void(const QString& text)> printWrappedText;
    // The open company's end time stamp, written when the program ends from the problem window.
    std::function<void()> stampEnd;
    // The support-site search for a report's search terms.
    std::function<void(const QString& searchTerms)> searchSupport;
    // The window as a child of the main frame, which is loaded first when it is not.
    std::function<QMdiSubWindow*(QWidget* window)> addToFrame;
    // Shows or hides the frame's print menu when the frame is loaded.
    std::function<void(bool visible)> showFramePrintMenu;
    // The cloud-mode marker: "zv" in cloud mode, else empty.
    std::function<QString()> cloudMarker;
    // A control of the per-user settings by its name.
    std::function<ui::Control(const QString& name)> perUserSetting;
    // A path with its %VARIABLES% replaced by their values.
    std::function<QString(const QString& path)> expandEnvironment;
    // Turns the next pages to landscape as the printer settings say.
    std::function<void()> printLandscape;
    // The reports' cell print: the value at the current position, cut from its end to the width.
    std::function<void(const QVariant& value, float width)> printFitting;
    // The help menu's actions: remote support, the page of a key of "nettiosoitteet.oma", the
    // locale and environment report.
    std::function<void()> remoteSupport;
    std::function<void(const QString& key)> openHelpPage;
    std::function<void()> showLocaleReport;
    // The register's search dialog, for the window that set gHakuKohde and gKortistoRs.
    std::function<void()> showSearch;
    // A web address or a local page in the browser the user chose.
    std::function<void(const QString& address)> openWebPage;
    // The family's multi-bank program: whether it is installed, and its fetch of bank material
    // of a kind (the result file; gPeruttu and gEiTuotavaa tell why there is none).
    std::function<bool()> bankProgramExists;
    std::function<QString(const QString& kind)> fetchBankMaterial;
    // Reloads the open company's open items into their window.
    std::function<void()> refreshOpenItems;
    // Builds the company list again where it shows (after imports routed into its companies).
    std::function<void()> refreshCompanyList;
    // Keys sent to the focused control as if typed, in the favourites menu's notation ("{TAB}",
    // "+{TAB}"); waiting until they are handled when asked.
    std::function<void(const QString& keys, bool wait)> sendKeys;
    // The register's seller dialogs over invoice entry: a new seller from its boxes, and the card
    // of its seller number updated; both write back into the entry window's boxes by name.
    std::function<void(QWidget* invoiceEntry)> addSeller;
    std::function<void(QWidget* invoiceEntry)> updateSeller;
    // The main frame's table of the company's VAT-rate accounts; none while no frame holds it.
    std::function<std::shared_ptr<jet::Recordset>()> vatAccounts;
    // The name and folder of the company list's selected row; both empty while no list is loaded
    // or no row is selected.
    std::function<std::pair<QString, QString>()> selectedCompany;
};

Hooks& hooks();

// Runs a hook that takes nothing, when one is registered.
inline void run(const std::function<void()>& hook)
{
    if (hook) hook();
}

// Whether the per-user option is selected, and a per-user setting's text; nothing is selected
// and every text is empty while no per-user settings are registered.
bool perUserSelected(const QString& name);
QString perUserText(const QString& name);
// Whether the installation runs in cloud mode (the marker is "zv"); never while no marker is
// registered.
bool isCloudMode();

}  // namespace core
