#pragma once
// The window that stays on screen for the length of a break.
#include <QDialog>

class frmTauko : public QDialog {
    Q_OBJECT
public:
    explicit frmTauko(QWidget* parent = nullptr);

    // Shows the window modally under the caption; returns when the break has ended.
    static void pidaTauko(const QString& otsikko);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdLopetaTauko_Click();
};
