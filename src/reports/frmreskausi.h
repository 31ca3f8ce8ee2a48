#pragma once
// The ledger period report's question: the period, all sellers or one, and the output. Loaded for
// each use and closed by OK or Peruuta; its values stay in reskausi.oma of the company folder.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

class frmResKausi : public QDialog, public ui::LoadedWindow<frmResKausi> {
    Q_OBJECT
public:
    frmResKausi();

    // "Reskontran kausituloste...": shows the dialog modally, then unloads it.
    static void nayta();

private:
    void cmdOK_Click();
    QString tiedosto() const;
    // False after telling the user, with the focus in the box.
    bool paivaKelpaa(QLineEdit* kentta, const QString& viesti);
    QString tapa() const;

    QLineEdit* txtAlku_;
    QLineEdit* txtLoppu_;
    QRadioButton* optKaikkiMyyjat_;
    QRadioButton* optYksiMyyja_;
    QLineEdit* txtAsno_;
    QRadioButton* optPaperille_;
    QRadioButton* optLeikepoydalle_;
    QRadioButton* optRuudulle_;
};
