#pragma once
// "Maksuerän palauttaminen avoimeksi": the payment batches, newest first, of which the user takes
// one back whole. A batch one of whose invoices has been paid again since is not offered; with no
// batch to offer, nothing is chosen and the button is off.
#include <QDialog>

class QComboBox;
class QPushButton;

class frmPeruutaMaksuera : public QDialog {
    Q_OBJECT
public:
    explicit frmPeruutaMaksuera(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void Form_Load();
    void cmdOK_Click();

    QComboBox* lstMaksuerat_;
    QPushButton* cmdOK_;
};
