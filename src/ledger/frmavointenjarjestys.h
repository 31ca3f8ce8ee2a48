#pragma once
// The date and order of the "Avoimet ostolaskut" report: the day from which the days left to pay
// are counted, and the order by due date, invoice date or voucher number. The caller sets the
// caption, shows the dialog modally, tests gPeruttu and reads the controls.
#include <QDialog>

class QLineEdit;
class QRadioButton;

class frmAvointenJarjestys : public QDialog {
    Q_OBJECT
public:
    explicit frmAvointenJarjestys(QWidget* parent = nullptr);

    QLineEdit* txtVertailupaiva() const { return txtVertailupaiva_; }
    QRadioButton* optJarjEp() const { return optJarjEp_; }
    QRadioButton* optJarjLp() const { return optJarjLp_; }
    QRadioButton* optJarjTosno() const { return optJarjTosno_; }

private:
    void cmdOK_Click();

    QLineEdit* txtVertailupaiva_;
    QRadioButton* optJarjEp_;
    QRadioButton* optJarjLp_;
    QRadioButton* optJarjTosno_;
};
