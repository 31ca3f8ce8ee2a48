#pragma once
// Which kinds of files a restore takes from the backup media.
#include "backup/zavaloitus_levyke.h"

#include <QDialog>

class QCheckBox;

class frmVarmuusPalautus : public QDialog {
    Q_OBJECT
public:
    explicit frmVarmuusPalautus(QWidget* parent = nullptr);
    Palautettavat valinta() const;

private:
    void cmdOK_Click();

    QCheckBox* chkKvo_;
    QCheckBox* chkQmk_;
    QCheckBox* chkOma_;
    QCheckBox* chkLom_;
};
