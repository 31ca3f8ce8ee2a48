#pragma once
// The card view "Selaustila": the open register's current row as a card of labelled boxes, one
// per field of the open table, laid out in columns for the window's height. It shares
// gKortistoRs and its current row with the row view, and adds, updates and cancels one card at
// a time.
#include "platform/ui/loaded_window.h"

#include <QWidget>

class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {
class DataControl;
}

class frmSelaustila : public QWidget, public ui::LoadedWindow<frmSelaustila> {
    Q_OBJECT
public:
    // Binds the card to gKortistoRs again and builds its boxes for the table's fields.
    void sido();
    // Lays the card out for the window's present height.
    void asettele();
    // After a row was deleted "Päi&vitä" is off, and "P&oista" is on while rows remain.
    void poistonJalkeen(bool rivejaJaljella);

    // Wants its fields whole beside the scroll bar as they are laid out down its present height.
    QSize sizeHint() const override;
    // The width of the first column of its fields beside the scroll bar.
    int sarakkeenLeveys() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmSelaustila>;
    frmSelaustila();
    // Loaded into the frame's register area; unloaded with its child frame.
    void ladattaessa();
    void purettaessa();
    void Form_Load();
    void rakennaKentat();
    QWidget* laatikko(int kentta) const;
    int kentatLeveydelta(qsizetype kentat) const;
    QString laatikonTeksti(int kentta) const;
    void asetaLaatikonTeksti(int kentta, const QString& teksti);
    // The field's value as stored in the card shown; empty for a card being added.
    QString tallennettu(int kentta) const;
    // Scrolls the card so that the field's label shows beside its box.
    void naytaKentta(int kentta);

    // A key pressed in the box of the field; true when it is not to reach the box.
    bool painettu(int kentta, const QKeyEvent& painallus);
    void Text1_LostFocus(int kentta);
    void Text_KeyDown(int kentta);
    void cmdLisaa_Click();
    void cmdPaivita_Click();
    void cmdPeruuta_Click();
    void datKortisto_Reposition();
    void selaa();
    void muokkaa();
    void muunnaLuvut();

    QScrollArea* vieritys_;
    QWidget* kortti_;
    ui::DataControl* datKortisto_;
    QPushButton* cmdLisaa_;
    QPushButton* cmdPeruuta_;
    QPushButton* cmdPaivita_;
    QPushButton* cmdPoista_;
    QList<QLabel*> Label1_;
    QList<QWidget*> Text1_;
    QList<QWidget*> Text2_;
    QList<bool> muistio_;
    int muokattava_ = -1;
    bool tarkistetaan_ = false;
};

// Deletes the register's current row after the user's OK and stands on the next one (the last
// when it was the last).
void MuokkaaPoista();
