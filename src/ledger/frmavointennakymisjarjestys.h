#pragma once
// "Avointen ostolaskujen näkymisjärjestys": the field of Ostolaskut that orders the open items,
// kept in the company's "avnayjar.oma". Only the table's own fields are offered.
#include <QDialog>

class QComboBox;

class frmAvointenNakymisjarjestys : public QDialog {
    Q_OBJECT
public:
    explicit frmAvointenNakymisjarjestys(QWidget* parent = nullptr);
    // Shows the dialog modally; OK reloads the open items in the new order.
    static void nayta(QWidget* parent);

    QComboBox* lstKentta() const { return lstKentta_; }

private:
    void Form_Load();
    void cmdOK_Click();

    QComboBox* lstKentta_;
};
