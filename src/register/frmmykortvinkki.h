#pragma once
// The tip a new company's register step shows beside the frame: what to type first.
#include <QDialog>
#include <QPointer>

class frmMykortvinkki : public QDialog {
    Q_OBJECT
public:
    // Shows the window without waiting; at most one is loaded.
    static void nayta(QWidget* parent);
    static void pura();
    static frmMykortvinkki* ladattu() { return ladattu_.data(); }

private:
    explicit frmMykortvinkki(QWidget* parent);

    static QPointer<frmMykortvinkki> ladattu_;
};
