#pragma once
// The error-log viewer: a list of report digests, newest at the top, and one report in full.
// It reads the log afresh for every report it shows.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QScrollBar;

class frmVirheLokinTarkastelu : public QDialog {
    Q_OBJECT
public:
    explicit frmVirheLokinTarkastelu(QWidget* parent = nullptr);

    // Opens the viewer modally on the data root's log.
    static void avaa(QWidget* parent = nullptr);

    // Counts the reports, shows the newest and lists them; false when the log holds no report
    // and the viewer is to close.
    bool aloita();
    // Shows report n (1 the oldest).
    void NaytaVirhe(int n);

private:
    QString text1() const;
    void lst_Click(int row);
    void cmdTulosta_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();

    QListWidget* lst_;
    QLabel* lbl_;
    QPlainTextEdit* Text1_;
    QScrollBar* hs_;
    int raportteja_ = 0;
};
