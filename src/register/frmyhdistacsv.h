#pragma once
// The mapping dialog of the CSV merge: the user picks a ";"-separated file, sees its first lines
// and fields, tells which column of the file (or which two, joined with a blank) fills each field
// of the recordset, tries the rules on the file's first two lines and starts the merge. The
// rules are kept per company in "csvmuu.oma" for the next merge.
#include "common/csvyhdistys.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace jet {
class Recordset;
}

// The places in twips of one mapping row's controls: the field name, the first column, "+", the
// second column and the samples from the file's first and second lines.
struct CsvRivinPaikat {
    QRect kentta;
    QRect liita;
    QRect plus;
    QRect liita2;
    QRect malli;
    QRect malli2;
};

// Row i (from 1) placed from the design row 0: 350 twips below the row before it; rows 24 to 46
// a second column 4000 twips to the right, level with rows 1 to 23; rows from 47 a third column
// 8000 twips to the right, level with rows 1 onwards.
CsvRivinPaikat csvRivinPaikat(const CsvRivinPaikat& mallirivi, int i);

// A column number as typed in a mapping box: 0 (no column) for a text that is empty, no number,
// or below 1; numbers are rounded to whole columns.
int csvSarake(const QString& teksti);

// Shows the mapping dialog for the recordset's fields and, when the user starts the merge on a
// file that exists, appends every line of the file to the recordset as the rules say.
void se_RsYhdistaCsv(jet::Recordset& rs);

class frmYhdistaCSV : public QDialog {
    Q_OBJECT
public:
    explicit frmYhdistaCSV(QWidget* vanhempi = nullptr);

    // One mapping row for each field name, row i proposing column i and no second column.
    void lisaaKenttarivit(const QStringList& kentat);

    // What the merge reads once the dialog is hidden: the file, the rules of the rows, and the
    // tag: "aja" when the merge is to run, "exit" when the user cancelled.
    QString tiedosto() const;
    QList<CsvLiitos> liitokset() const;
    QString tag() const { return tag_; }

    void reject() override;

private:
    void rakennaYlaosa();
    void rakennaPiilotetut();
    void rakennaVinkki();
    void sijoita(QWidget* kontrolli, const QRect& twipseina);
    // A button that runs its handler inside the trap.
    QPushButton* nappi(const QString& nimi, const QString& otsikko, const QRect& paikka,
                       void (frmYhdistaCSV::*kasittelija)());
    // A heading of the mapping boxes' columns.
    void ruudukonOtsikko(int indeksi, const QString& otsikko, const QRect& paikka, Qt::Alignment tasaus);
    void lisaaRivi(int i, const QString& kentta, const CsvRivinPaikat& paikat);
    void sovitaKoko();

    void cmdValitse_Click();
    void cmdTestaa_Click();
    void cmdAloita_Click();
    void cmdTyhjenna_Click();
    void Command1_Click();
    void cmdNaytaVinkki_Click();
    void naytaVinkki(bool nakyy);
    QString saantotiedosto() const;

    QLineEdit* txtTiedosto_;
    QPlainTextEdit* txtSisalto_;
    QLabel* lblEsim_;
    QLabel* lblFields_;
    QFrame* Line1_;
    QFrame* SSPanel1_;
    QLabel* lblVinkki_;
    QPushButton* cmdNaytaVinkki_;

    struct Rivi {
        QLineEdit* liita;
        QLineEdit* liita2;
        QLabel* malli;
        QLabel* malli2;
    };
    QList<Rivi> rivit_;  // rows 1 to n
    QString tag_;
};
