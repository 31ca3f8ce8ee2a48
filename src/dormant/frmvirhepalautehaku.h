#pragma once
// The search window of the bank's error feedback: the folder and message id to search for, the
// file being examined, the material file found and the message's key fields. "Etsi" clears the
// stop flag and searches the folder tree.
#include "platform/ui/loaded_window.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class frmVirhepalautehaku : public QWidget, public ui::LoadedWindow<frmVirhepalautehaku> {
    Q_OBJECT
public:
    QLabel* lblTutkittava;
    QLineEdit* txtKansio;
    QLineEdit* txtMessageId;
    QLineEdit* txtAineistotiedosto;
    QPlainTextEdit* txtTietue;

    void cmdEtsi_Click();

private:
    friend class ui::LoadedWindow<frmVirhepalautehaku>;
    frmVirhepalautehaku();
};
