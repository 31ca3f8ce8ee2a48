#pragma once
// "Poista maksettuja ostolaskuja": deletes, after a confirmation, every invoice paid in full on or
// before the typed date, with its history rows and posting rows.
#include <QDialog>

class QLineEdit;

class frmPoistaMaksettuja : public QDialog {
    Q_OBJECT
public:
    explicit frmPoistaMaksettuja(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void cmdPoista_Click();
    // False, with the message given and the focus back in the box, when the text is no date.
    bool onPaivamaara(const QString& teksti);

    QLineEdit* txtPvm_;
};
