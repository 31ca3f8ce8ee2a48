#pragma once
// The period question of the cost-centre summary journals: the period, the hand-over file and
// the side of the posting that carries the cost centre. The journal sets the caption.
#include <QDialog>

class QLineEdit;
class QRadioButton;

class frmKustpYhteenveto : public QDialog {
    Q_OBJECT
public:
    explicit frmKustpYhteenveto(QWidget* parent = nullptr);

    QLineEdit* txtAlku() const { return txtAlku_; }
    QLineEdit* txtLoppu() const { return txtLoppu_; }
    QLineEdit* txtTiedosto() const { return txtTiedosto_; }
    QLineEdit* txtTositenumero() const { return txtTositenumero_; }
    QRadioButton* optDebet() const { return optDebet_; }
    QRadioButton* optKredit() const { return optKredit_; }
    QRadioButton* optMolempiin() const { return optMolempiin_; }

private:
    void cmdOK_Click();
    void reject() override;

    QLineEdit* txtAlku_;
    QLineEdit* txtLoppu_;
    QLineEdit* txtTositenumero_;
    QLineEdit* txtTiedosto_;
    QRadioButton* optDebet_;
    QRadioButton* optKredit_;
    QRadioButton* optMolempiin_;
};
