#pragma once
// The program's application object. It gives the handlers of controls their report: a failure is
// reported through the error reporter with place 0, the window's name as the module and the
// routine's name. An exception that a handler let through reaches the event loop here and is
// reported the same way, with the receiving control's name as the routine, and the program goes on. Qt's own
// dialogs speak Finnish from the start, no window shows narrower than its caption needs, Enter in a
// dialog presses no button the window does not name as its default, and every window carries the
// program's own icon. The keyboard's rules of platform/ui/keyboard_rules.h hold in every window.
#include <QApplication>

class Sovellus : public QApplication {
public:
    Sovellus(int& argc, char** argv);

    bool notify(QObject* vastaanottaja, QEvent* tapahtuma) override;
};
