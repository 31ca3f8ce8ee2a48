#include "shell/aloitus.h"

#include "shell/globals.h"

#include <QApplication>
#include <QMainWindow>

int Main(const QStringList& arguments)
{
    Q_UNUSED(arguments);
    resetGlobals();
    QApplication::setApplicationName(QStringLiteral("Ostoreskontra"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Ostoreskontra"));
    frame.resize(900, 600);
    frame.show();
    return QApplication::exec();
}
