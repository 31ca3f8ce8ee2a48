#pragma once
// The cash-flow forecast's dialog: the sales database and the purchase ledger (by default the
// open company's), the rows per invoice, day or week, and the output. Its values stay in
// rahoienn.oma of the company folder.
#include <QDialog>

class QLineEdit;
class QRadioButton;

class frmRahoitusennuste : public QDialog {
    Q_OBJECT
public:
    frmRahoitusennuste();

    // "Rahoitusennuste...": shows the dialog modally.
    static void nayta();

private:
    void Form_Load();
    void cmdTulosta_Click();
    // The browse dialog starts in the folder of the path in the box, else in `oletus`.
    void selaa(QLineEdit* kentta, int paikka, const char* rutiini, const QString& oletus, const QString& otsikko,
               const QString& suodatin, const QString& paate);
    QString tiedosto() const;

    QLineEdit* txtDbQcs_;
    QLineEdit* txtDbKvo_;
    QRadioButton* optLaskuittain_;
    QRadioButton* optPaivittain_;
    QRadioButton* optViikottain_;
    QRadioButton* optPaperille_;
    QRadioButton* optRuudulle_;
    QRadioButton* optLeikepoydalle_;
};
