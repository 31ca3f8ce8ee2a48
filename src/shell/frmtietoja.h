#pragma once
// The about box: the program's title, its version and its maker, and a way to start remote
// support from it.
#include <QDialog>

class frmTietoja : public QDialog {
    Q_OBJECT
public:
    explicit frmTietoja(QWidget* parent = nullptr);

    // Shows the box modally over the window.
    static void nayta(QWidget* parent);
};
