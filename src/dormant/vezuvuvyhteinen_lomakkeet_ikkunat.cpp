/*
 * Saves and restores form values and child window places through settings files, and opens a grid
 * cell for editing on F2. Both form routines take their settings from taustavareina, so that what
 * one writes the other reads as back colours. Both placement routines work on the list from
 * lapset, which finds the frame's area through kehyksenAlue and is empty when there is none. File
 * errors are caught in each routine and shown in a message box, so they do not reach the caller.
 */
#include "dormant/vezuvuvyhteinen_lomakkeet.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/virheraportti.h"
#include "dormant/ikkunanpaikka.h"
#include "dormant/lomakesolut.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace dormant {
namespace {

const QString lukuvirhe = QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa");
constexpr int palkanlaskunLeveys = 5910;

FormLines taustavareina()
{
    FormLines tapa;
    tapa.value = FormLines::Value::BackColour;
    return tapa;
}

QMdiArea* kehyksenAlue()
{
    for (QWidget* ikkuna : QApplication::topLevelWidgets())
        if (auto* kehys = qobject_cast<QMainWindow*>(ikkuna))
            if (auto* alue = qobject_cast<QMdiArea*>(kehys->centralWidget())) return alue;
    return nullptr;
}

QList<QMdiSubWindow*> lapset()
{
    QMdiArea* alue = kehyksenAlue();
    QList<QMdiSubWindow*> tulos;
    if (!alue) return tulos;
    // Child windows without a widget are left out, because the callers use widget() without
    // testing it.
    for (QMdiSubWindow* lapsi : alue->subWindowList(QMdiArea::CreationOrder))
        if (lapsi->widget()) tulos << lapsi;
    return tulos;
}

// The payroll program's windows side by side: the payroll on the left, the others beside it.
void palkanlaskunPaikat(const QList<QMdiSubWindow*>& ikkunat)
{
    // The area is used without a null test, so the list must not be empty: a child window in it
    // proves that the area exists. With a frame 15000 wide, frmPalkanlasku gets left 0 and width
    // 5910, the others left 5910 and width 9090. Top and height are not touched.
    const int kehyksenLeveys = ui::Window(kehyksenAlue()->window()).placement().width;
    for (QMdiSubWindow* lapsi : ikkunat) {
        ui::Window ikkuna(lapsi->widget());
        const bool palkanlasku = ikkuna.name() == QLatin1String("frmPalkanlasku");
        ikkuna.setLeft(palkanlasku ? 0 : palkanlaskunLeveys);
        ikkuna.setWidth(palkanlasku ? palkanlaskunLeveys : kehyksenLeveys - palkanlaskunLeveys);
    }
}

}  // namespace

void se_TallennaLomakkeenArvotYhteinen(const QString& tiedosto, const ui::Window& lomake)
{
    try {
        writeSettingsLines(tiedosto, formLines(lomake, taustavareina()));
    } catch (...) {
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa"));
    }
}

void se_LueLomakkeenArvotYhteinen(const QString& tiedosto, const ui::Window& lomake)
{
    // Without a file the form keeps the values it has, and nothing is reported.
    if (!fe_OnkoTiedosto(tiedosto)) return;
    try {
        FormLines tapa = taustavareina();
        tapa.strictKeys = true;
        restoreFormLines(lomake, settingsLines(tiedosto), tapa);
    } catch (...) {
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(lukuvirhe + QString::number(vb::Err().Number));
    }
}

void se_TallennaMdiLastenPaikat(const QString& tiedostonimi)
{
    try {
        QStringList rivit;
        // All lines are gathered before the file is written, so an error while reading a window's
        // place leaves the earlier file as it was.
        for (QMdiSubWindow* lapsi : lapset()) rivit << windowPlacementLines(lapsi->widget());
        writeSettingsLines(gYrityksenHakemisto + tiedostonimi, rivit);
    } catch (...) {
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(QStringLiteral("Pulma ikkunoiden paikkojen tallennuksessa"));
    }
}

void se_LueMdiLastenPaikat(const QString& tiedostonimi)
{
    const QString tiedosto = gYrityksenHakemisto + tiedostonimi;
    const QList<QMdiSubWindow*> ikkunat = lapset();
    // Declared outside the try block so that the message can name the window being placed when the
    // error came; it is empty if the error came before the first one.
    QString kasiteltava;
    try {
        if (!fe_OnkoTiedosto(tiedosto)) {
            if (gQYProjekti == QLatin1String("QB") && !ikkunat.isEmpty()) palkanlaskunPaikat(ikkunat);
            return;
        }
        QMdiArea* alue = kehyksenAlue();
        // Remembered before the windows are placed and made active again afterwards; an error in
        // the loop skips that step.
        QMdiSubWindow* aktiivinen = alue ? alue->activeSubWindow() : nullptr;
        for (QMdiSubWindow* lapsi : ikkunat) {
            kasiteltava = lapsi->widget()->objectName();
            lueIkkunanPaikka(lapsi->widget(), tiedosto);
        }
        if (aktiivinen) alue->setActiveSubWindow(aktiivinen);
    } catch (...) {
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(QStringLiteral("Pulma ikkunoiden paikkoja luettaessa:") + kasiteltava);
    }
}

void se_GridF2Muokkaus(int nappain, int vaihto)
{
    constexpr int f2 = 113;
    if (nappain != f2 || vaihto != 0) return;
    // The grid itself must have the focus. While a cell's editor is open the focus is in the
    // editor, so a second F2 does nothing here.
    auto* nakyma = qobject_cast<QTableView*>(QApplication::focusWidget());
    if (!nakyma || !nakyma->currentIndex().isValid()) return;
    nakyma->edit(nakyma->currentIndex());
    if (QLineEdit* editori = avoinEditori(*nakyma)) {
        // With the selection removed and the cursor at the end, typing adds to the cell's text and
        // does not replace it. A cell that opens no line editor is left as it is.
        editori->deselect();
        editori->end(false);
    }
}

}  // namespace dormant
