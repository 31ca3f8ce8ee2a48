#pragma once
// The start password question. Its only way out is OK: the caller then checks what was typed.
#include <QDialog>

class QLineEdit;

class frmSalasana : public QDialog {
    Q_OBJECT
public:
    explicit frmSalasana(QWidget* parent = nullptr);

    QString annettu() const;
    // Empties the box once the typed password has been checked.
    void unohda();

    // Esc does not close the question.
    void reject() override {}

private:
    QLineEdit* txtSalasana_;
};
