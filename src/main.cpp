#include "shell/aloitus.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return Main(app.arguments().mid(1));
}
