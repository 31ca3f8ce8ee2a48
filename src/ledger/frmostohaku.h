#pragma once
// "Ostolaskun haku": the one search text of the open-items search, whose first character says
// what is searched (see hakuehtoAvoimille).
#include <QDialog>

class QLineEdit;

class frmOstohaku : public QDialog {
    Q_OBJECT
public:
    explicit frmOstohaku(QWidget* parent = nullptr);
    QLineEdit* txtEhto() const { return txtEhto_; }

private:
    void cmdHae_Click();

    QLineEdit* txtEhto_;
};

// Asks the search text and shows the open items it finds in "Haetut avoimet ostolaskut";
// cancelling changes nothing.
void HakuehtoAvoimille(QWidget* parent);
