#pragma once
// "Omatulosteen määrittely": the layout of an own printout, ten columns of a field, a title, a
// width in cm and a format each, three title lines, a font size and the printout's name in the
// menu. The dialog tells its caller through Tag which button closed it ("testituloste",
// "tallenna", or empty for "&Tulosta" and "&Peruuta") and through gPeruttu whether it was
// cancelled; the caller reads the boxes while the dialog is hidden.
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;

class frmOmatuloste : public QDialog {
    Q_OBJECT
public:
    static constexpr int sarakkeita = 10;
    // The field lists hold the fields of gKortistoRs.
    frmOmatuloste();

    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    QString txtMenuNimi() const;
    QString txtPaaotsikko() const;
    QString txtOtsikko2() const;
    QString txtOtsikko3() const;
    QString txtFonttikoko() const;
    // The four ";"-lists over the ten rows: field names, titles, widths as typed and format codes,
    // each item followed by ";".
    QString kentat() const;
    QString otsikot() const;
    QString leveydet() const;
    QString muodot() const;

    // Shows the total width of the columns, each with its gap.
    void LaskeLeveysYhteensa();

    void reject() override;

private:
    void sulje(const QString& tag);
    void lstKentta_Click(int rivi);

    QString tag_;
    QLineEdit* txtMenuNimi_;
    QLineEdit* txtPaaotsikko_;
    QLineEdit* txtOtsikko2_;
    QLineEdit* txtOtsikko3_;
    QLineEdit* txtFonttikoko_;
    QList<QComboBox*> lstKentta_;
    QList<QLineEdit*> txtOtsikko_;
    QList<QLineEdit*> txtLeveys_;
    QList<QComboBox*> lstTabOhje_;
    QLabel* pnlLeveysYhteensa_;
    QLabel* pnlKirjoittimenLeveys_;
};

// The format code of a format choice (its position in the list), empty for none.
QString omanTulosteenMuoto(int valinta);
