#pragma once
// The worker name that this workstation's time stamps carry, for all programs of the family.
#include <QDialog>

class QLabel;
class QLineEdit;

class frmTyontekijanNimi : public QDialog {
    Q_OBJECT
public:
    explicit frmTyontekijanNimi(QWidget* parent = nullptr);

private:
    void cmdOK_Click();

    QLineEdit* txtTyontekijanNimi_;
};

// The label lblSelitys that tells what the time stamps are for, as both worker-name dialogs show it.
QLabel* aikaleimanSelitys(QWidget* lomake);
