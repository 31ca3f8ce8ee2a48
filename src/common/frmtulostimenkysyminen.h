#pragma once
// The printer settings of the data root ("kysytulo.oma"): whether every paper print asks for
// the printer, how the printer list is made, which printer prints the landscape pages, and the
// allowed-printer list.
#include <QDialog>

class frmTulostimenKysyminen : public QDialog {
    Q_OBJECT
public:
    explicit frmTulostimenKysyminen(QWidget* parent = nullptr);

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdRajaaTulostimet_Click(int indeksi);
};
