#pragma once
// The account picker: the chart of accounts as a list of fixed-width lines (number, VAT code,
// name), searched forwards and backwards, from which "&Debetiksi" and "&Kreditiksi" hand the
// chosen account to a posting row of invoice entry. Opened without a posting row it only shows
// the chart, the two buttons hidden.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class Tiliointikohde;
struct Tilipuoli;

class frmTiliointiTilikartta : public QDialog {
    Q_OBJECT
public:
    // Shows the chart the settings name, modally; kohde receives the account, nullptr views only.
    static void nayta(QWidget* vanhempi, Tiliointikohde* kohde);

private:
    frmTiliointiTilikartta(QWidget* vanhempi, Tiliointikohde* kohde);
    // False when there is no chart to show.
    bool Form_Load();
    void etsi(bool eteenpain);
    void kirjaa(const Tilipuoli& puoli, const char* rutiini);

    Tiliointikohde* kohde_;
    QLineEdit* txtEtsi_;
    QListWidget* lstTilikartta_;
    QStringList rivit_;
};
