#pragma once
// The order and filter of the open-at-a-date list: the field to order by (kept in avpvmjar.oma)
// and the user's own SQL condition on the report's rows, used when chkRajataan is ticked (kept
// with the ticking in frmAvPerPvm.oma). Loaded for each use; gPeruttu tells the caller.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

class frmAvPerPvmJarj : public QDialog {
    Q_OBJECT
public:
    frmAvPerPvmJarj();

    // Shows the dialog modally.
    static void nayta();

    QComboBox* lstKentta() const { return lstKentta_; }
    QCheckBox* chkRajataan() const { return chkRajataan_; }
    QPlainTextEdit* txtRajaus() const { return txtRajaus_; }

private:
    void Form_Load();
    void cmdOK_Click();
    void reject() override;

    QComboBox* lstKentta_;
    QCheckBox* chkRajataan_;
    QPlainTextEdit* txtRajaus_;
};
