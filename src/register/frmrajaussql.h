#pragma once
// "Valitse osajoukko" with the user's own conditions: ten condition boxes, each with its own run
// button, filled by typing or by dragging fields, operators and joining words from the lists. The
// dialog stays loaded and hidden between uses, so unsaved edits last while the program runs.
#include "platform/ui/loaded_window.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QRadioButton;

class frmRajausSQL : public QDialog, public ui::LoadedWindow<frmRajausSQL> {
    Q_OBJECT
public:
    // Shows the loaded dialog modally.
    static void nayta();
    // Saves the boxes and the option buttons to "sqlasiak.oma" of the company.
    void tallennakentat();

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmRajausSQL>;
    frmRajausSQL();
    void cmdOK_Click(int rivi);
    bool onLista(const QObject* lahde) const;

    QList<QLineEdit*> txtSQL_;
    QList<QListWidget*> listat_;
    QRadioButton* optLiita_;
};
