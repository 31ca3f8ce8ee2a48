#pragma once
// The printer question of every print job: which printer and how many copies. Lists the
// installed printers, or only those of the allowed-printer list "tulostimet.oma" of the data
// root, or the system's enumeration. The choice takes effect only on OK; gPeruttu tells how the
// dialog was closed.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;

class frmTulostin : public QDialog {
    Q_OBJECT
public:
    explicit frmTulostin(QWidget* parent = nullptr);

    void reject() override;

private:
    void Form_Load();
    void rakennaLista();
    void naytaAsennetut();
    void valitseNykyinen(int muutoin = -1);
    void lst_Click();
    void tarkistaKopiot(int indeksi);
    void cmdOK_Click();
    bool asetaKopiot();
    void chkPiilotaRedirectPrinters_Click();
    void cmdOminaisuudet_Click();
    void lblRajattu_Click();
    void cmdTulostimienNimetLeikeP_Click();

    QComboBox* lst_;
    QLabel* lblRajattu_;
    QCheckBox* chkPiilotaRedirectPrinters_;
    QLabel* lblKpl_;
    QComboBox* txtKpl_;
    QLabel* lblVainYksiKopio_;
};

// Makes frmTulostin the printer question of the running program's print jobs.
void asennaTulostinIkkuna();

// The allowed-printer list and the installed printers' names, shared with the printer settings.
QString tulostinlistanPolku();
bool onUudelleenohjattu(const QString& laitenimi);
// The installed printers' names, each followed by CR LF.
QString tulostinlistaTeksti(bool ilmanUudelleenohjattuja);
// The list's lines written as a settings file is, in the turn of its writers.
void kirjoitaTulostinlista(const QString& teksti);
// Removes the allowed-printer list, the program's own file of the data root.
void poistaTulostinlista();
void avaaTulostinlista();
// The names the allowed list's lines admit, in its order.
QStringList sallitutTulostimet(const QStringList& listanRivit, const QStringList& asennetut);
