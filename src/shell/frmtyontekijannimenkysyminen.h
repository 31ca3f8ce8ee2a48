#pragma once
// Whether start-up asks for the time stamps' worker name every time; saved per workstation.
#include <QDialog>

class frmTyontekijanNimenKysyminen : public QDialog {
    Q_OBJECT
public:
    explicit frmTyontekijanNimenKysyminen(QWidget* parent = nullptr);

private:
    void cmdOK_Click();
};
