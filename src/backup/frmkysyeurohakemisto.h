#pragma once
// The name of the new company folder of a euro conversion, made when OK is pressed.
#include <QDialog>

class QLabel;
class QLineEdit;

class frmKysyEuroHakemisto : public QDialog {
    Q_OBJECT
public:
    explicit frmKysyEuroHakemisto(const QString& ehdotus, QWidget* parent = nullptr);

private:
    void cmdOK_Click();

    QLabel* lblAppPath_;
    QLineEdit* txtEuroHakemisto_;
};
