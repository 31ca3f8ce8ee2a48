#pragma once
// The period window of the housing-company notices: the follow-up period databases of one housing
// company to choose from. The run sets the mode flag and "-1" as the chosen database before it
// shows the window, and reads the choice afterwards: a chosen database's full path, or "-1" when
// the window was closed without a choice. cmdPeruuta sets gPeruttu.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace dormant {

class frmSeurantajakso : public QDialog {
    Q_OBJECT
public:
    // Lists the follow-up period databases of the company folder.
    explicit frmSeurantajakso(const QString& hakemisto, QWidget* parent = nullptr);

    QPushButton* cmdPeruuta() const { return cmdPeruuta_; }

    // Set while the window chooses the period of a notice.
    bool valtuutustila = false;
    QString valittuKanta = QStringLiteral("-1");

private:
    void valitse();
    void cmdPeruuta_Click();

    QStringList kannat_;
    QListWidget* lstSeurantajaksot_;
    QPushButton* cmdOK_;
    QPushButton* cmdPeruuta_;
};

}  // namespace dormant
