#pragma once
// The problem window: shows one error report at a time. It is made at the first report and
// stays, hidden, between reports, so its caption and path labels tell the state of that moment.
#include "platform/ui/loaded_window.h"
#include "platform/ui/prompt.h"

#include <QDialog>

class QLabel;
class QPushButton;

class frmPulma : public QDialog, public ui::LoadedWindow<frmPulma> {
    Q_OBJECT
public:
    explicit frmPulma(QWidget* parent = nullptr);

    // Shows the report modally; returns when the user has closed the window.
    void naytaRaportti(const ui::ProblemReport& report);

private:
    void cmdLeikepoydalle_Click();
    void cmdTulosta_Click();
    void cmdLopeta_Click();
    void lblVaihe_Click();

    QLabel* lblPulma_;
    QLabel* lblVaihe_;
    QLabel* lblUrl_;
};

// Makes frmPulma the problem window of the running program's prompt service.
void asennaPulmaIkkuna();
