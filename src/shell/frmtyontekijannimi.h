#pragma once
// The worker name that this workstation's time stamps carry, for all programs of the family.
#include <QDialog>

class QLineEdit;

class frmTyontekijanNimi : public QDialog {
    Q_OBJECT
public:
    explicit frmTyontekijanNimi(QWidget* parent = nullptr);

private:
    void cmdOK_Click();

    QLineEdit* txtTyontekijanNimi_;
};

// What the time stamps are for, as both worker-name dialogs tell it.
QString aikaleimanSelitys();
