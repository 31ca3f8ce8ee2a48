#pragma once
// The dialog both table choosers are: a list of a file's tables, OK and Peruuta, without a
// control box (Esc cancels). OK and a double-click on an entry take the selected table.
#include <QDialog>

class QListWidget;

class Taulunvalitsin : public QDialog {
    Q_OBJECT
protected:
    Taulunvalitsin(const QString& nimi, const QString& otsikko, const QString& ohje, const QStringList& taulut,
                   int valittu, QWidget* parent);
    // What choosing the table means to the window's caller.
    virtual void valitse(const QString& taulu) = 0;

private:
    void cmdOK_Click();

    QListWidget* lstTaulut_;
};
