#pragma once
// The favourites menu: entries read from "suosikit.oma" (the company folder's when it has one,
// else the data root's), each sending its key text to the program as if typed; and the key
// sending itself, which the entry windows also use for their navigation keys.
//
// Key text notation: "+" Shift, "^" Ctrl and "%" Alt hold for the next key or for a group in
// parentheses; "~" is Enter; {NAME} names a key ({DOWN}, {ENTER}, {ESC}, {TAB}, {BS}, {F5} ...),
// {NAME n} repeats it n times, and the reserved characters + ^ % ~ ( ) { } [ ] are written in
// braces. Any other character is typed as it is.
#include <QList>
#include <QString>
#include <Qt>

class QWidget;

// The window holds the menu mnuSuosikit with its template entry mnuSuosikki_0 and the entry
// mnuMuokkaaSuosikkeja. Action -2 writes the default file when neither file exists, 0 builds the
// entries mnuSuosikki_1, mnuSuosikki_2, ... before "Muokkaa suosikkeja", -1 opens the file in
// the user's editor, and n > 0 sends the key text of entry n (a click on the entry does that).
void se_suosikit(QWidget* lomake, short toiminto);

// Sends keys to the focused control and waits until they are handled when asked.
void LahetaNappaimia(const QString& nappaimet, bool odota);

// One key stroke: a Qt key, the modifiers held, and the text the key types.
struct Nappainpainallus {
    int nappain = 0;
    Qt::KeyboardModifiers muuntimet;
    QString teksti;
    bool operator==(const Nappainpainallus&) const = default;
};

// The strokes of a key text; vb::Error 5 for a text that breaks the notation.
QList<Nappainpainallus> nappainpainallukset(const QString& merkinta);

// Sends the strokes, in order, to whatever has the keyboard focus when each one is due (an
// open menu first), shortcuts and access letters included. Waiting returns once all of them
// have been handled; otherwise they follow as the program gets back to its event loop.
void lahetaNappaimet(const QString& merkinta, bool odota);
