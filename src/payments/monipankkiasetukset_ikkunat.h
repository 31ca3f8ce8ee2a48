#pragma once
// What the send and fetch dialogs of the multi-bank hand-over share: the master certificate's
// box with its business id, and the longest wait. They are kept in the user's one-line files
// "mpytchk.oma", "mpytunnu.oma" and "mpodotus.oma", read when a dialog loads and written by its OK.
#include <QString>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLayout;
class QLineEdit;
class QListWidget;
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
    // is no business id (nor several joined by "+" where the dialog takes several).
    bool varmenneKelpaa() const;
    bool useitaYtunnuksia = false;

    QCheckBox* chkYtunnus;
    QLineEdit* txtYtunnus;
    QLineEdit* txtMaksimiOdotusaika;

private:
    QLayout* varmenne_;
    QLayout* odotus_;
};

// What the fetch dialogs share: the result file's name, the banks, which material and the period,
// checked so that no field can shift the parameter string's others.
class NoudonRajaukset {
public:
    explicit NoudonRajaukset(QWidget* lomake);

    // The name, bank and status rows, for the dialog to add its own to.
    QFormLayout* lomakeosa() const { return lomakeosa_; }
    // The period row.
    QLayout* aikarajaus() const { return aikarajaus_; }
    // The default bank and the first status selected.
    void alusta();

    QString tulostiedosto() const;
    // The selected banks in list order, joined with "+".
    QString pankit() const;
    QString tila() const;
    QString alkaen() const;
    QString paattyen() const;

    // False after telling the user: a path with ";", a date that is none, a start after the end.
    bool kelpaavat() const;

    QLineEdit* txtTiedostonimi;
    QListWidget* lstPankki;
    QComboBox* lstStatus;
    QLineEdit* txtAlkaen;
    QLineEdit* txtPaattyen;

private:
    bool jaksoKelpaa() const;
    QFormLayout* lomakeosa_;
    QLayout* aikarajaus_;
};
