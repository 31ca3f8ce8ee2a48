#pragma once
// The period question of the hand-over journals: the first and the last day, the hand-over file
// and the fields a journal adds. The journal shows it modally, tests gPeruttu when it returns and
// reads the fields of the still loaded dialog; hidden again, the dialog keeps what was typed for
// the next run. OK turns ddmmyy texts into dates and closes only when both days are dates;
// "&Peruuta", Esc and the close box set gPeruttu.
#include <QDialog>

#include <initializer_list>

class QFormLayout;
class QLineEdit;

class Jaksokysely : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtAlku() const { return txtAlku_; }
    QLineEdit* txtLoppu() const { return txtLoppu_; }
    QLineEdit* txtTiedosto() const { return txtTiedosto_; }

protected:
    // `nimi` names the dialog; txtTiedosto offers the file `tiedosto` in the company folder.
    Jaksokysely(const QString& nimi, const QString& otsikko, const QString& tiedosto);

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
};
