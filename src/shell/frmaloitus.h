#pragma once
// The splash window shown while the company list is being built.
#include <QWidget>

class QLabel;

class frmAloitus : public QWidget {
    Q_OBJECT
public:
    explicit frmAloitus(QWidget* parent = nullptr);

    QLabel* lblVersioPvm() const { return lblVersioPvm_; }

private:
    QLabel* lblVersioPvm_;
};
