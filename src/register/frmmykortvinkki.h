#pragma once
// The tip a new company's register step shows beside the frame: what to type first.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class frmMykortvinkki : public QDialog, public ui::LoadedWindow<frmMykortvinkki> {
    Q_OBJECT
public:
    // Shows the window without waiting, over the parent.
    static void nayta(QWidget* parent);

private:
    friend class ui::LoadedWindow<frmMykortvinkki>;
    frmMykortvinkki();
};
