#pragma once
// The program's own notes window: a plain-text editor of one text file at a time, with find and
// replace, font size, printing, the clipboard and the UTF-8 repair. Any number of these windows
// may be open, each on its own; other windows and routines command a new one through the
// hidden-label methods below, as the family's windows do.
#include "backup/muistio.h"

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QVBoxLayout;

class frmKelvioMuistio : public QWidget {
    Q_OBJECT
public:
    // A new window, loaded and not yet shown; it deletes itself when it has closed.
    static frmKelvioMuistio* uusi();

    // Shows the window modally and returns when it has closed. A modal window blocks every
    // other, so "Monista" and "Uusi ikkuna", which open windows beside it, are hidden.
    void naytaModaalisena();

    // ---- the hidden labels other code commands the window through ----
    // The file the window is to adopt ("lblTd" or empty: none).
    QString lblTd = QStringLiteral("lblTd");
    // Reads the file of lblTd when it names an existing file.
    void lblExecute_Change();
    // Adopts a text copied from another window: the file of lblTd when it holds one, the text
    // as saved, and the copy time as the message.
    void lblMonistettu_Change();
    void lblAsetaFocusTextBoxiin_Change();
    // The open dialog's starting folder and title.
    QString lblHakemisto;
    QString lblOhjeteksti = QStringLiteral("Avaa");
    // The dialogs' file extension without the dot ("*" for all); the filter's name follows it.
    QString lblExt() const { return lblExt_; }
    void setLblExt(const QString& paate);
    QString lblSuodatin() const { return lblSuodatin_; }

    // The text as the window holds it (LF line breaks), and its current file.
    QString teksti() const;
    void setTeksti(const QString& teksti);
    QString tiedosto() const { return tiedosto_; }

    // The unsaved-changes question: true when the window may drop its text.
    bool jatketaanko();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmKelvioMuistio();
    void rakennaYlarivi(QVBoxLayout* asettelu);
    void rakennaValikot(QMenuBar* valikot);
    QMenu* rakennaTiedostoValikko(QMenuBar* valikot);
    void rakennaOhjeValikko(QMenuBar* valikot);
    void rakennaNappaimet();
    void Form_Load();

    void levylta(const QString& polku);
    bool tallenna();
    bool tallennaNimella();
    bool kirjoita(const QString& polku, const QString& viesti);
    bool muutettu() const;
    muistio::Sijainti sijainti() const;
    void alaohje();
    void otsikkorivi();
    void tulostaTeksti();
    void etsiUudelleen();

    void cmdEtsi_Click(int suunta);
    void cmdKeskitaIkkuna_Click();
    void cmdKorvaa_Click();
    void cmdPienennaFontti_Click();
    void cmdSuurennaFontti_Click();
    void Form_KeyDown();
    void mnuAvaa_Click();
    void mnuKopioi_Click();
    void mnuLiita_Click();
    void mnuMonista_Click();
    void mnuSuljeKaikki_Click();
    void mnuTiedosto_Click();
    void mnuTietojaKelvioMuistiosta_Click();
    void mnuTulosta_Click();
    void mnuTulostaOletustulostimelle_Click();
    void mnuUTF8toANSI_Click();
    void mnuUusi_Click();
    void mnuUusiIkkuna_Click();

    QPlainTextEdit* txtKelvioMuistio_;
    QLineEdit* txtEtsi_;
    QCheckBox* chkSamaKirjasinkoko_;
    QLineEdit* txtKorvaa_;
    QLabel* lblTiedot_;
    QAction* mnuMonista_;
    QAction* mnuUusiIkkuna_;
    QAction* mnuTulostaOletustulostimelle_;
    QAction* mnuSuljeKaikki_;

    QString lblExt_ = QStringLiteral("*");
    QString lblSuodatin_ = QStringLiteral("Kaikki tiedostot");
    QString tiedosto_;
    QString tallennettu_;
    QString viesti_;
    int suunta_ = 0;
    int keskityksia_ = 0;
    // The editor's text, taken again only after it has changed.
    mutable QString teksti_;
    mutable bool tekstiVanhentunut_ = false;
};
