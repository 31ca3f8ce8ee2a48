#pragma once
// The folder window of the receiver-info run: the folder of the notices to read.
#include <QDialog>

class QLineEdit;

namespace dormant {

class frmReceiverInfoKansio : public QDialog {
    Q_OBJECT
public:
    explicit frmReceiverInfoKansio(QWidget* parent = nullptr);

    QLineEdit* txtKansio;
};

}  // namespace dormant
