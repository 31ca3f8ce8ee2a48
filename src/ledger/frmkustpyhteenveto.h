#pragma once
// The period question of the cost-centre summary journals: the period, the hand-over file and
// the side of the posting that carries the cost centre. The journal sets the caption.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"

class QRadioButton;

class frmKustpYhteenveto : public Jaksokysely, public ui::LoadedWindow<frmKustpYhteenveto> {
    Q_OBJECT
public:
    frmKustpYhteenveto();

    QLineEdit* txtTositenumero() const { return txtTositenumero_; }
    QRadioButton* optDebet() const { return optDebet_; }
    QRadioButton* optKredit() const { return optKredit_; }
    QRadioButton* optMolempiin() const { return optMolempiin_; }

private:
    QLineEdit* txtTositenumero_;
    QRadioButton* optDebet_;
    QRadioButton* optKredit_;
    QRadioButton* optMolempiin_;
};
