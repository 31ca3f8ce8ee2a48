#pragma once
// The question window of the payment-method check: the stored value that cannot be told in
// lblArvo, and a box for what the field should hold instead.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace dormant {

class frmMaksutapakysymys : public QDialog {
    Q_OBJECT
public:
    explicit frmMaksutapakysymys(const QString& arvo, QWidget* parent = nullptr);

    // The text of the answer box, whichever way the window was left.
    QString vastaus() const;

private:
    QLabel* lblArvo_;
    QLineEdit* txtVastaus_;
};

}  // namespace dormant
