#pragma once
// What the send and fetch dialogs of the multi-bank hand-over share: the master certificate's
// box with its business id, and the longest wait. They are kept in the user's one-line files
// "mpytchk.oma", "mpytunnu.oma" and "mpodotus.oma", read when a dialog loads and written by its OK.
#include <QString>

class QCheckBox;
class QLayout;
class QLineEdit;
class QWidget;

class MonipankinAsetukset {
public:
    // The controls as children of the dialog; the master id gets a label when one is given.
    MonipankinAsetukset(QWidget* lomake, const QString& ytunnuksenOtsake = {});

    // The box and the id, and the wait row, for the dialog's layout.
    QLayout* varmenne() const { return varmenne_; }
    QLayout* odotus() const { return odotus_; }

    // Fills the controls from the files that exist; a box file that holds no number throws, and
    // the step text tells the user which file to delete.
    void lue();
    static QString lukuvaihe();
    void tallenna() const;

    // The id for the parameter string: the master certificate's when the box is ticked.
    QString ytunnus(const QString& yrityksen) const;
    void pakotaVarmenne();
    // False, after telling the user and putting the focus in the field, when the ticked box's id
    // is no business id.
    bool varmenneKelpaa() const;

    QCheckBox* chkYtunnus;
    QLineEdit* txtYtunnus;
    QLineEdit* txtMaksimiOdotusaika;

private:
    QLayout* varmenne_;
    QLayout* odotus_;
};
