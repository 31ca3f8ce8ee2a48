#pragma once
// The dialog that creates a company: its folder under the data root, its first settings, time
// stamp and default queries. It then hands over to the register step of the new company in the
// main frame, where the ledger is created when the user goes on.
#include <QDialog>

class QLabel;
class QLineEdit;

// The folder proposed for a company name: the name's ASCII letters, lower-cased, at most five.
QString hakemistoehdotus(const QString& yrityksenNimi);
// Whether the folder name, trimmed, is not empty and is made of ASCII letters and digits only.
bool HakemistoOK(const QString& hakemisto);

class frmUusiYritys : public QDialog {
    Q_OBJECT
public:
    explicit frmUusiYritys(QWidget* parent = nullptr);

private:
    void Form_Load();
    void txtYrityksenNimi_Change();
    void cmdOK_Click();
    bool hakemistoKelpaa(const QString& polku);
    bool luoHakemisto(const QString& polku);

    QLineEdit* txtNimi_;
    QLineEdit* txtHakemisto_;
    QLineEdit* txtYrityksenNimi_;
    QLabel* lblAppPath_;
};
