#pragma once
// The period question of the journals and the ledger reports: the first and the last day, the
// hand-over file of a journal and the fields a journal or a report adds. The caller shows it
// modally, tests gPeruttu when it returns and reads the fields of the still loaded dialog; hidden
// again, the dialog keeps what was typed for the next run. OK turns ddmmyy texts into dates and
// closes only when every date box holds a date; "&Peruuta" and Esc set gPeruttu.
#include <QDialog>

#include <QList>

#include <initializer_list>

class QFormLayout;
class QLineEdit;

class Jaksokysely : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtAlku() const { return txtAlku_; }
    QLineEdit* txtLoppu() const { return txtLoppu_; }
    // nullptr in a dialog without a file.
    QLineEdit* txtTiedosto() const { return txtTiedosto_; }

protected:
    // `nimi` names the dialog; txtTiedosto offers the file `tiedosto` in the company folder, and
    // there is no such box when `tiedosto` is empty.
    Jaksokysely(const QString& nimi, const QString& otsikko, const QString& tiedosto);

    // The boxes that must hold dates, and the message when one does not.
    virtual QList<QLineEdit*> paivakentat() const { return {txtAlku_, txtLoppu_}; }
    virtual QString paivavirhe() const;
    // What OK does once the dates are accepted, before the dialog hides.
    virtual void hyvaksytty() {}

    // The next labelled row, the example text beside the field when one is given.
    void rivi(const QString& nimi, const QString& teksti, QWidget* kentta, const QString& esimerkki = {});
    // The rows of the first and the last day, "&Alkaen päivästä" and the given caption, each with
    // its example.
    void jaksorivit(const QString& loppuOtsikko, const QString& alkuEsimerkki, const QString& loppuEsimerkki);
    // Lays out the rows, the widgets given under them and the buttons; the caption's debug suffix.
    void kokoa(std::initializer_list<QWidget*> alla = {});

private:
    void cmdOK_Click();
    void reject() override;

    QLineEdit* txtAlku_;
    QLineEdit* txtLoppu_;
    QLineEdit* txtTiedosto_;
    QFormLayout* rivit_;
    QWidget* edellinen_ = nullptr;  // the field of the last row
};
