#pragma once
// The program's application object. An exception that a handler let through reaches the event
// loop here: it is reported through the error reporter with place 0, the receiving window's name
// as the module and the receiving control's name as the routine, and the program goes on. Qt's own
// dialogs speak Finnish from the start, and no window shows narrower than its caption needs.
#include <QApplication>

class Sovellus : public QApplication {
public:
    Sovellus(int& argc, char** argv);

    bool notify(QObject* vastaanottaja, QEvent* tapahtuma) override;
};
