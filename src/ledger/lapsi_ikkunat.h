#pragma once
// What the ledger's child windows of the main frame share (the chart editor, the posting
// templates, the ledger's other table windows).
//
// Menus: such a window has menus of its own ("&Muokkaa"). While it is the frame's active child,
// the frame's menu bar shows the child-window menus: the frame's "&Tiedosto", then the window's
// own menus, then the frame's "Työ&vaihe", "&Yritys", "&Ikkuna" and "&Ohje", so every child has
// the same quitting, work modes, company change, window arrangement and help as the frame itself.
//
// Grid: a table over a recordset fills the window and follows its size; the row the grid stands
// on is the recordset's current record when a menu action runs.
#include "platform/ui/recordset_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMdiSubWindow;
class QMenu;
class QTableView;

class LapsiIkkuna : public QWidget {
    Q_OBJECT
public:
    // The window's own menus, in their order on the menu bar.
    const QList<QMenu*>& omatValikot() const { return omatValikot_; }

    QTableView* grd() const { return grd_; }
    ui::RecordsetModel* dat() const { return dat_; }

    // Unloading the window closes its place in the frame.
    void purettaessa();

    // The grid's current row (-1 for none) and column, and the grid and its recordset put back on
    // them after the rows were read anew: on the last row when there are fewer, nowhere when
    // there are none.
    struct GridPaikka {
        int rivi = -1;
        int sarake = 0;
    };
    GridPaikka gridPaikka() const;
    void palautaGridPaikka(const GridPaikka& paikka);

    // Puts the grid on its recordset's current row, in the column it stands in.
    void naytaNykyinenRivi();

protected:
    explicit LapsiIkkuna(const QString& nimi);
    // Binds the window's data; false when the window has nothing to show and closes.
    virtual bool Form_Load() = 0;
    // Shows the loaded window of the kind W (a ui::LoadedWindow) as the frame's active child. A
    // window loaded here goes again when its load fails.
    template <class W>
    static void naytaLadattuna()
    {
        const bool uusi = !W::ladattu();
        if (!tuoKehykseen(W::lataa(), uusi)) W::pura();
    }
    // The same for a window kept in `ladattu`: when there is none, `uusi` makes one, kept only
    // when its load succeeds.
    static void naytaAinoa(QPointer<LapsiIkkuna>& ladattu, const std::function<LapsiIkkuna*()>& uusi);

    QMenu* omaValikko(const QString& nimi, const QString& otsikko);
    // An item of the window's own menu; its handler runs in the trap, so a failure is reported
    // under the window's name and the item's name with "_Click".
    QAction* kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto);

    // Shows the recordset in the grid.
    void sido(std::shared_ptr<jet::Recordset> rs, QList<ui::GridColumn> sarakkeet = {});
    // Moves the recordset to the grid's row; false when the grid stands on no record.
    bool nykyiseenRiviin();
    // Shows the recordset's rows anew (after rows were added or deleted without running its
    // source again) and puts the grid on the row, or on the last row when there are fewer.
    void naytaRivit(int rivi);
    // Runs the source again, so that the grid shows the rows as they are now with what other
    // workstations changed, added and deleted, and puts the grid on the row as naytaRivit does.
    void lueRivitUudelleen(int rivi);
    // The row the grid stands on, -1 when none.
    int grdRivi() const;
    // "&Poista": after the question, deletes the grid's row from the recordset as the grid showed
    // it (nothing else of the table goes with it), reads the rows again and stands on the row that
    // took its place.
    void poistaNykyinenRivi();

    // Enter or the right arrow in the grid's last visible column, in an editor too, goes on to
    // the first visible column of the next row.
    void siirraViimeisestaSarakkeestaSeuraavalleRiville();
    // A typed text that begins with "." or "," stands for the value of the same column in the
    // row above; on the first row for an empty cell.
    static bool toistaaEdellisen(const QVariant& arvo);
    QVariant edellisenRivinArvo(int rivi, int sarake) const;

    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

    // Runs a handler of the window in the trap: a failure is reported under the window's name and
    // the handler's.
    void vartioi(const QString& rutiini, const std::function<void()>& kasittelija) const;

private:
    // Shows the window as the frame's active child, a new one after its load; false when that
    // load fails.
    static bool tuoKehykseen(LapsiIkkuna* ikkuna, bool uusi);
    void grd_Error(int numero, const QString& kuvaus);
    void grd_KeyDown();

    QList<QMenu*> omatValikot_;
    QTableView* grd_;
    ui::RecordsetModel* dat_;
    bool seuraavalleRiville_ = false;
};

// Shows the window as a child of the main frame, which is loaded first when it is not.
QMdiSubWindow* naytaKehyksessa(QWidget* ikkuna);
