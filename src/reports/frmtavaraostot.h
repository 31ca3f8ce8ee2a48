#pragma once
// The goods report's question: the period and title as in frmJakso, a part of the goods
// description and the order. Its values stay from one run of the program to the next in
// tavaraostot.oma of the company folder, written when the dialog is unloaded with the company.
#include "platform/ui/loaded_window.h"
#include "reports/frmjakso.h"

class QComboBox;

class frmTavaraostot : public Raporttijakso, public ui::LoadedWindow<frmTavaraostot> {
    Q_OBJECT
public:
    frmTavaraostot();

    QLineEdit* txtTavara() const { return txtTavara_; }
    QComboBox* cboJarjestys() const { return cboJarjestys_; }

private:
    friend class ui::LoadedWindow<frmTavaraostot>;
    void purettaessa();

    QLineEdit* txtTavara_;
    QComboBox* cboJarjestys_;
    // The file of the company the dialog was loaded for.
    QString tiedosto_;
};
