#pragma once
// The sort-choice window: the fields of a recordset under the names shown for them; OK leaves
// "ORDER BY [field]" of the chosen one in the tag, "Peruuta" an empty tag.
#include <QDialog>
#include <QStringList>

class QListWidget;

class frmJarjestysvalinta : public QDialog {
    Q_OBJECT
public:
    // The shown names and the field names run in parallel; the row `valittu` is preselected.
    frmJarjestysvalinta(const QStringList& naytettavat, const QStringList& kentat, int valittu);
    QString tag() const { return tag_; }

private:
    void cmdOK_Click();

    QListWidget* lstKentat_;
    QStringList kentat_;
    QString tag_;
};
