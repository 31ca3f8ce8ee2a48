/*
 * Edits a text file in a plain window with find, replace, font size, printing and duplicate
 * windows. The editor's document holds the text; teksti() gives a cached copy of it, which the
 * textChanged signal marks stale. A text counts as changed when it differs from tallennettu_, the
 * text as last loaded or saved, and closing, clearing and opening first go through jatketaanko,
 * which offers to save such a text. The status line is rebuilt from the caret, the file, that
 * comparison and the last message. Code that opens a window sets its public label fields and then
 * calls the matching _Change method, which acts on them.
 */
#include "backup/frmkelviomuistio.h"

#include "backup/muistio.h"
#include "common/euro.h"
#include "common/tekstit.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/ohje_yhteiset.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "core/valikko_ikkunat.h"
#include "platform/print/printers.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const char* const moduuli = "frmKelvioMuistio";
const QString otsikko = QStringLiteral("Kelvio Muistio");
constexpr double oletusFonttikoko = 9.75;
constexpr double pieninFonttikoko = 4;
// Below this size the window's parts no longer fit (twips).
constexpr int pieninLeveys = 5760;
// A twip is 1/1440 inch, so the smallest window is 4 by 1.5 inches.
constexpr int pieninKorkeus = 2160;
// Ten twips are less than one pixel at 96 dpi, so the "centred" window in fact goes to the top
// left corner.
constexpr int keskitetynPaikka = 10;
// A new window shows the whole top row.
constexpr int oletusLeveys = 18000;
constexpr int oletusKorkeus = 8000;
constexpr int hakulaatikonLeveys = 1500;

// One file under the root folder serves these windows together, so the place saved last replaces
// the earlier one.
QString muistionPaikkatiedosto()
{
    return gJuurenPolku + QStringLiteral("muisikk.oma");
}

// A label that still holds its own name counts as unset, just like an empty one.
bool onPolku(const QString& td)
{
    return !td.isEmpty() && td != QLatin1String("lblTd");
}

QPushButton* nappi(QWidget* ikkuna, QHBoxLayout* rivi, const QString& nimi, const QString& teksti)
{
    auto* painike = ui::control<QPushButton>(ikkuna, nimi, teksti);
    // In a dialog, Enter in a text field presses an auto-default button; with this off, Enter in
    // the search fields sets off no button of the row.
    painike->setAutoDefault(false);
    painike->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // For "+" and "-", which would otherwise be wide buttons around one character; the width
    // follows the font's height.
    if (teksti.size() == 1) painike->setFixedWidth(painike->fontMetrics().height() * 2);
    rivi->addWidget(painike);
    return painike;
}

using valikot::kohta;

}  // namespace

// The window deletes itself when it is closed, so the caller must neither delete it nor keep the
// pointer past that.
frmKelvioMuistio* frmKelvioMuistio::uusi()
{
    return new frmKelvioMuistio();
}

frmKelvioMuistio::frmKelvioMuistio()
{
    setObjectName(QStringLiteral("frmKelvioMuistio"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* asettelu = new QVBoxLayout(this);
    auto* valikot = new QMenuBar(this);
    asettelu->setMenuBar(valikot);
    rakennaYlarivi(asettelu);
    txtKelvioMuistio_ = ui::control<QPlainTextEdit>(this, QStringLiteral("txtKelvioMuistio"));
    txtKelvioMuistio_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The files it edits hold tab-separated columns.
    ui::typeTabs(txtKelvioMuistio_);
    // A fixed-width font keeps the columns of the text aligned.
    QFont fontti = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fontti.setPointSizeF(oletusFonttikoko);
    txtKelvioMuistio_->setFont(fontti);
    asettelu->addWidget(txtKelvioMuistio_, 1);
    lblTiedot_ = ui::control<QLabel>(this, QStringLiteral("lblTiedot"));
    // Paths and messages are shown as they are; a "<" in one must not turn the line into rich
    // text.
    lblTiedot_->setTextFormat(Qt::PlainText);
    // Without a minimum of its own the label would ask for the width of its whole text, and a long
    // path would keep the window from being made narrower.
    lblTiedot_->setMinimumWidth(1);
    asettelu->addWidget(lblTiedot_);
    rakennaValikot(valikot);
    rakennaNappaimet();
    setMinimumSize(ui::twipsToPixels(pieninLeveys), ui::twipsToPixels(pieninKorkeus));
    resize(ui::twipsToPixels(oletusLeveys), ui::twipsToPixels(oletusKorkeus));

    // The flag is set before alaohje runs, because alaohje compares the text with the saved one
    // and would otherwise use the copy from before the edit.
    connect(txtKelvioMuistio_, &QPlainTextEdit::textChanged, this, [this] {
        tekstiVanhentunut_ = true;
        alaohje();
    });
    connect(txtKelvioMuistio_, &QPlainTextEdit::cursorPositionChanged, this, &frmKelvioMuistio::alaohje);
    // What the user types first belongs in the text, not on the first button of the top row.
    txtKelvioMuistio_->setFocus();
    // Runs last: it writes to the status line and to a menu item, which must exist by then.
    Form_Load();
}

void frmKelvioMuistio::rakennaYlarivi(QVBoxLayout* asettelu)
{
    auto* rivi = new QHBoxLayout();
    // tallenna lets a write error through, so the button and the menu item each wrap it in trapped
    // under their own number.
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdTallenna"), QStringLiteral("Tallenna")), this,
                  [this] { trapped(202403208, moduuli, "cmdTallenna_Click", [&] { tallenna(); }); });
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdTallennaNimella"), QStringLiteral("Tallenna nimellä")), this,
                  [this] { trapped(202403209, moduuli, "cmdTallennaNimella_Click", [&] { tallennaNimella(); }); });
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdSuurennaFontti"), QStringLiteral("+")), this,
                  &frmKelvioMuistio::cmdSuurennaFontti_Click);
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdPienennaFontti"), QStringLiteral("-")), this,
                  &frmKelvioMuistio::cmdPienennaFontti_Click);
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdEtsi_1"), QStringLiteral("<< Etsi edellinen")), this,
                  [this] { cmdEtsi_Click(muistio::Taaksepain); });
    txtEtsi_ = ui::control<QLineEdit>(this, QStringLiteral("txtEtsi"));
    txtEtsi_->setMinimumWidth(ui::twipsToPixels(hakulaatikonLeveys));
    rivi->addWidget(txtEtsi_, 1);
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdEtsi_0"), QStringLiteral("Etsi Seuraava >>")), this,
                  [this] { cmdEtsi_Click(muistio::Eteenpain); });
    chkSamaKirjasinkoko_ =
        ui::control<QCheckBox>(this, QStringLiteral("chkSamaKirjasinkoko"), QStringLiteral("sama kirjasinkoko"));
    chkSamaKirjasinkoko_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rivi->addWidget(chkSamaKirjasinkoko_);
    rivi->addWidget(ui::control<QLabel>(this, QStringLiteral("lblKorvaava"), QStringLiteral("Korvaava:")));
    txtKorvaa_ = ui::control<QLineEdit>(this, QStringLiteral("txtKorvaa"));
    txtKorvaa_->setMinimumWidth(ui::twipsToPixels(hakulaatikonLeveys));
    rivi->addWidget(txtKorvaa_, 1);
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdKorvaa"), QStringLiteral("Korvaa")), this,
                  &frmKelvioMuistio::cmdKorvaa_Click);
    // Goes through closeEvent, so leaving this way also asks about a changed text.
    ui::onClicked(nappi(this, rivi, QStringLiteral("cmdPoistu"), QStringLiteral("Poistu")), this, &QWidget::close);
    // Esc presses it; it lies under the text, as the window's cancel button.
    auto* keskita =
        ui::control<QPushButton>(this, QStringLiteral("cmdKeskitaIkkuna"), QStringLiteral("Keskitä ikkuna"));
    // Stays out of the row's layout; the Esc shortcut made in rakennaNappaimet calls the same
    // handler directly.
    keskita->hide();
    ui::onClicked(keskita, this, &frmKelvioMuistio::cmdKeskitaIkkuna_Click);
    asettelu->addLayout(rivi);
}

void frmKelvioMuistio::rakennaValikot(QMenuBar* valikot)
{
    QMenu* tiedosto = rakennaTiedostoValikko(valikot);
    connect(tiedosto, &QMenu::aboutToShow, this, &frmKelvioMuistio::mnuTiedosto_Click);
    QMenu* muokkaa = valikot->addMenu(QStringLiteral("Muokkaa"));
    muokkaa->setObjectName(QStringLiteral("mnuMuokkaa"));
    kohta(muokkaa, QStringLiteral("mnuUTF8toANSI"), QStringLiteral("Korvaa UTF-8 merkit ANSI merkeillä"),
          [this] { mnuUTF8toANSI_Click(); });
    kohta(muokkaa, QStringLiteral("mnuKopioi"), QStringLiteral("Kopioi leikepöydälle"), [this] { mnuKopioi_Click(); });
    kohta(muokkaa, QStringLiteral("mnuLiita"), QStringLiteral("Liitä leikepöydältä"), [this] { mnuLiita_Click(); });
    rakennaOhjeValikko(valikot);
}

QMenu* frmKelvioMuistio::rakennaTiedostoValikko(QMenuBar* valikot)
{
    QMenu* tiedosto = valikot->addMenu(QStringLiteral("Tiedosto"));
    tiedosto->setObjectName(QStringLiteral("mnuTiedosto"));
    // Kept in a member, as are three more items of this menu, because the item is hidden or
    // renamed later.
    mnuMonista_ = kohta(tiedosto, QStringLiteral("mnuMonista"),
                        QStringLiteral("Monista (uusi ikkuna samalla sisällöllä)"), [this] { mnuMonista_Click(); });
    mnuUusiIkkuna_ = kohta(tiedosto, QStringLiteral("mnuUusiIkkuna"), QStringLiteral("Uusi ikkuna"),
                           [this] { mnuUusiIkkuna_Click(); });
    kohta(tiedosto, QStringLiteral("mnuUusi"), QStringLiteral("Tyhjennä"), [this] { mnuUusi_Click(); });
    kohta(tiedosto, QStringLiteral("mnuAvaa"), QStringLiteral("Avaa"), [this] { mnuAvaa_Click(); });
    kohta(tiedosto, QStringLiteral("mnuTallenna"), QStringLiteral("Tallenna"),
          [this] { trapped(2024032025, moduuli, "mnuTallenna_Click", [&] { tallenna(); }); });
    kohta(tiedosto, QStringLiteral("mnuTallennaNimella"), QStringLiteral("Tallenna nimellä .."),
          [this] { trapped(2024032026, moduuli, "mnuTallennaNimella_Click", [&] { tallennaNimella(); }); });
    tiedosto->addSeparator();
    mnuTulostaOletustulostimelle_ =
        kohta(tiedosto, QStringLiteral("mnuTulostaOletustulostimelle"), QStringLiteral("Tulosta oletustulostimelle"),
              [this] { mnuTulostaOletustulostimelle_Click(); });
    kohta(tiedosto, QStringLiteral("mnuTulosta"), QStringLiteral("Tulosta"), [this] { mnuTulosta_Click(); });
    tiedosto->addSeparator();
    kohta(tiedosto, QStringLiteral("mnuSulje"), QStringLiteral("Sulje"), [this] { close(); });
    mnuSuljeKaikki_ = kohta(tiedosto, QStringLiteral("mnuSuljeKaikki"), QStringLiteral("Sulje kaikki"),
                            [this] { mnuSuljeKaikki_Click(); });
    return tiedosto;
}

void frmKelvioMuistio::rakennaOhjeValikko(QMenuBar* valikot)
{
    QMenu* ohje = valikot->addMenu(QStringLiteral("Ohje"));
    ohje->setObjectName(QStringLiteral("mnuOhje"));
    kohta(ohje, QStringLiteral("mnuEtatuki"), QStringLiteral("&Etätuki"),
          [] { core::run(core::hooks().remoteSupport); });
    kohta(ohje, QStringLiteral("mnuOhjesivu"), QStringLiteral("Ohjesivu netissä"), [] {
        // The hook may be unset, and calling an empty std::function would throw; the item then
        // does nothing.
        if (const auto& avaa = core::hooks().openHelpPage) avaa(ohjeavain::muistioohje);
    });
    kohta(ohje, QStringLiteral("mnuMaaAsetukset"), QStringLiteral("Näytä maa -asetuksia ja ympäristötietoja"),
          [] { core::run(core::hooks().showLocaleReport); });
    kohta(ohje, QStringLiteral("mnuTietojaKelvioMuistiosta"), QStringLiteral("&Tietoja Kelvio Muistiosta ..."),
          [this] { mnuTietojaKelvioMuistiosta_Click(); });
}

void frmKelvioMuistio::rakennaNappaimet()
{
    // Shortcuts of the window work wherever the focus is inside it, in the text as well as in the
    // search fields. Both keys do the same thing.
    for (const QKeySequence& nappain : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F3)})
        connect(new QShortcut(nappain, this), &QShortcut::activated, this, &frmKelvioMuistio::Form_KeyDown);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &frmKelvioMuistio::cmdKeskitaIkkuna_Click);
}

void frmKelvioMuistio::Form_Load()
{
    trapped(2024032011, moduuli, "Form_Load", [&] {
        otsikkorivi();
        alaohje();
        // Only the family's notes program, in which these windows are the program, closes them all.
        mnuSuljeKaikki_->setVisible(gQYProjekti == QLatin1String("QK"));
    });
}

void frmKelvioMuistio::naytaModaalisena()
{
    // Both items open an independent window, which a modal window would shut out of input.
    mnuMonista_->setVisible(false);
    mnuUusiIkkuna_->setVisible(false);
    ui::showModalUntilClosed(this);
}

// ---- hidden labels ----

void frmKelvioMuistio::lblExecute_Change()
{
    // The caller sets lblTd first and then calls this. An unset label or a file that does not
    // exist leaves the window as it is.
    trapped(2024032015, moduuli, "lblExecute_Change", [&] {
        if (onPolku(lblTd) && fe_OnkoTiedosto(lblTd)) levylta(lblTd);
    });
}

void frmKelvioMuistio::lblMonistettu_Change()
{
    // Must be called after the text has been put in: that text becomes the saved one, so an
    // untouched copy closes without a question. With a path in lblTd the copy also takes over that
    // file, and its next save writes there.
    trapped(2024032017, moduuli, "lblMonistettu_Change", [&] {
        if (onPolku(lblTd)) tiedosto_ = lblTd;
        tallennettu_ = teksti();
        viesti_ = QStringLiteral("Kopioitu toisen ikkunan sisältö tähän Kelvio Muistioon ") + vb::dateText(vb::Now());
        alaohje();
    });
}

void frmKelvioMuistio::lblAsetaFocusTextBoxiin_Change()
{
    trapped(2024032014, moduuli, "lblAsetaFocusTextBoxiin_Change", [&] { txtKelvioMuistio_->setFocus(); });
}

// The extension comes without its dot, "txt" for "a.txt". The filter name is derived from it here,
// so both must be changed through this method to stay in step for the file dialogs.
void frmKelvioMuistio::setLblExt(const QString& paate)
{
    lblExt_ = paate;
    trapped(2024032016, moduuli, "lblExt_Change", [&] { lblSuodatin_ = muistio::suodatinNimi(paate); });
}

// ---- text, file and state ----

QString frmKelvioMuistio::teksti() const
{
    // The status line asks for the text at each move of the caret; the cache spares converting the
    // whole document unless it was edited.
    if (tekstiVanhentunut_) {
        // The raw text keeps no-break spaces that the plain text would turn into blanks.
        teksti_ = txtKelvioMuistio_->document()->toRawText();
        // One character replaces one, so an index in this string is also a position in the
        // document. cmdEtsi_Click relies on that when it selects a hit.
        teksti_.replace(QChar::ParagraphSeparator, u'\n');
        tekstiVanhentunut_ = false;
    }
    return teksti_;
}

// Replaces the whole document, which also drops the undo history and moves the caret to the start.
// The textChanged signal it sets off makes the next teksti() read the new text.
void frmKelvioMuistio::setTeksti(const QString& teksti)
{
    txtKelvioMuistio_->setPlainText(teksti);
}

// Compares contents, not an edit flag, so a change that is typed back no longer counts as one.
bool frmKelvioMuistio::muutettu() const
{
    return teksti() != tallennettu_;
}

void frmKelvioMuistio::levylta(const QString& polku)
{
    trapped(2024032036, moduuli, "levylta", [&] {
        // Read before anything is changed: when reading throws, the window still holds its old
        // text, file name and saved state.
        setTeksti(muistio::lueTiedosto(polku));
        tiedosto_ = polku;
        viesti_ = QStringLiteral("Luettu tiedosto ") + polku;
        // Taken back from the editor, not from the string read, so that anything the editor alters
        // on the way in, such as line ends, does not count as an edit by the user.
        tallennettu_ = teksti();
        alaohje();
        otsikkorivi();
    });
}

// False means the user backed out of the file dialog or of the question in kirjoita; a failed
// write throws instead.
bool frmKelvioMuistio::tallenna()
{
    if (tiedosto_.isEmpty()) return tallennaNimella();
    return kirjoita(tiedosto_, QStringLiteral("Tallennettu tiedoston "));
}

bool frmKelvioMuistio::tallennaNimella()
{
    const QString polku =
        fe_TallennaTiedosto(tiedosto_, lblHakemisto, QStringLiteral("Tallenna"), lblSuodatin_, lblExt_);
    if (polku.isEmpty() || !kirjoita(polku, QStringLiteral("Tallennettu nimelle "))) return false;
    // Set once the write has succeeded, so after a cancelled or failed attempt the plain save
    // still goes to the earlier file.
    tiedosto_ = polku;
    otsikkorivi();
    return true;
}

// Throws when the file cannot be written; false when the user would rather not lose characters.
bool frmKelvioMuistio::kirjoita(const QString& polku, const QString& viesti)
{
    // Empty when the whole text can be stored. Otherwise the user decides, and No is the default
    // button, so a hasty Enter loses no characters.
    const QString merkki = muistio::ensimmainenTallentumaton(teksti());
    if (!merkki.isEmpty()
        && ui::MsgBox(QStringLiteral("Tekstissä on merkkejä, joita tiedostoon ei voi tallentaa (ensimmäinen: ") + merkki
                          + QStringLiteral("). Tallennetaanko ne kysymysmerkkeinä?"),
                      ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("TALLENNETAANKO?"))
            != ui::vbYes)
        return false;
    muistio::kirjoitaTiedosto(polku, teksti());
    // Reached only when the write did not throw; a text that failed to reach the disk still counts
    // as changed. After a save with question marks the window keeps the original characters, yet
    // counts as saved.
    tallennettu_ = teksti();
    viesti_ = viesti + polku;
    alaohje();
    return true;
}

bool frmKelvioMuistio::jatketaanko()
{
    return trapped(2024032035, moduuli, "jatketaanko", false, [&] {
        // A text of nothing but blanks is not offered for saving, even when it differs from the
        // file.
        if (teksti().trimmed().isEmpty() || !muutettu()) return true;
        switch (ui::MsgBox(QStringLiteral("Tekstiä on muutettu. Tallennetaanko?"), ui::vbYesNoCancel,
                           QStringLiteral("TALLENNETAANKO?"))) {
        case ui::vbCancel: return false;
        case ui::vbNo: return true;
        // After Yes the caller may go on only if the text was really saved; cancelling the file
        // dialog therefore also cancels the closing, clearing or opening.
        default: return tallenna() && !muutettu();
        }
    });
}

// Each line of the text is a block of the editor's document, so the caret's line and column
// come from its block without counting through the text.
muistio::Sijainti frmKelvioMuistio::sijainti() const
{
    const QTextCursor kohdistin = txtKelvioMuistio_->textCursor();
    const QTextDocument* dokumentti = txtKelvioMuistio_->document();
    // The document counts a line break as one character, while the figures shown count two, as in
    // a file with CR LF. A document has at least one block, so this is not negative.
    const qsizetype vaihtoja = dokumentti->blockCount() - 1;
    return {kohdistin.blockNumber() + 1, dokumentti->blockCount(), kohdistin.positionInBlock() + 1,
            kohdistin.position() + kohdistin.blockNumber() + 1, dokumentti->characterCount() - 1 + vaihtoja};
}

void frmKelvioMuistio::alaohje()
{
    trapped(2024032029, moduuli, "alaohje",
            [&] { lblTiedot_->setText(muistio::alaohje(sijainti(), tiedosto_, muutettu(), viesti_)); });
}

void frmKelvioMuistio::otsikkorivi()
{
    trapped(2024032037, moduuli, "otsikkorivi", [&] {
        setWindowTitle(muistio::otsikkorivi(tiedosto_));
        se_DebugOtsikko(this);
    });
}

void frmKelvioMuistio::closeEvent(QCloseEvent* event)
{
    // Refused until the steps below have run through, so a Cancel or an error on the way leaves
    // the window open with its text.
    event->ignore();
    trapped(2024032012, moduuli, "Form_QueryUnload", [&] {
        if (!jatketaanko()) return;
        se_TallennaIkkunanPaikka(this, muistionPaikkatiedosto());
        event->accept();
    });
}

// ---- find and replace ----

void frmKelvioMuistio::cmdEtsi_Click(int suunta)
{
    trapped(202403203, moduuli, "cmdEtsi_Click", [&] {
        // Remembered for F3, Ctrl+F and the replace button, which go on in the direction used
        // last.
        suunta_ = suunta;
        const QTextCursor valinta = txtKelvioMuistio_->textCursor();
        const QString haettava = txtEtsi_->text();
        // The selection is passed along because after an earlier search it is the previous hit.
        const qsizetype kohta =
            muistio::etsi(teksti(), haettava, static_cast<muistio::Suunta>(suunta), valinta.selectionStart(),
                          valinta.selectionEnd() - valinta.selectionStart(), chkSamaKirjasinkoko_->isChecked());
        // Without a hit the caret and the selection stay where they were.
        if (kohta < 0) return;
        QTextCursor loytyi(txtKelvioMuistio_->document());
        loytyi.setPosition(static_cast<int>(kohta));
        // Moving with KeepAnchor selects the hit: a word of 3 letters found at 4 is selected from
        // 4 to 7, ready for cmdKorvaa_Click to replace.
        loytyi.setPosition(static_cast<int>(kohta + haettava.size()), QTextCursor::KeepAnchor);
        txtKelvioMuistio_->setTextCursor(loytyi);
        txtKelvioMuistio_->setFocus();
    });
}

void frmKelvioMuistio::etsiUudelleen()
{
    cmdEtsi_Click(suunta_);
}

void frmKelvioMuistio::Form_KeyDown()
{
    trapped(2024032010, moduuli, "Form_KeyDown", [&] {
        // With nothing to look for the key leads to the search field; otherwise it searches on at
        // once, Ctrl+F included.
        if (txtEtsi_->text().isEmpty())
            txtEtsi_->setFocus();
        else
            etsiUudelleen();
    });
}

void frmKelvioMuistio::cmdKorvaa_Click()
{
    trapped(202403205, moduuli, "cmdKorvaa_Click", [&] {
        if (!txtKelvioMuistio_->textCursor().hasSelection()) {
            ui::MsgBox(QStringLiteral("Valitse teksti, joka korvataan"), ui::vbOKOnly, otsikko);
            return;
        }
        // Replaces whatever is selected, whether or not it matches the search text. The next hit
        // is then selected, so repeated presses work through the hits one by one.
        txtKelvioMuistio_->textCursor().insertText(txtKorvaa_->text());
        etsiUudelleen();
    });
}

// ---- font, window place ----

void frmKelvioMuistio::cmdSuurennaFontti_Click()
{
    trapped(202403207, moduuli, "cmdSuurennaFontti_Click", [&] {
        QFont fontti = txtKelvioMuistio_->font();
        fontti.setPointSizeF(fontti.pointSizeF() + 1);
        txtKelvioMuistio_->setFont(fontti);
    });
}

void frmKelvioMuistio::cmdPienennaFontti_Click()
{
    trapped(202403206, moduuli, "cmdPienennaFontti_Click", [&] {
        QFont fontti = txtKelvioMuistio_->font();
        // Tested before the step, so from 9.75 the size goes down to 4.75 and once more to 3.75,
        // where it stops.
        if (fontti.pointSizeF() <= pieninFonttikoko) return;
        fontti.setPointSizeF(fontti.pointSizeF() - 1);
        txtKelvioMuistio_->setFont(fontti);
    });
}

void frmKelvioMuistio::cmdKeskitaIkkuna_Click()
{
    trapped(202403204, moduuli, "cmdKeskitaIkkuna_Click", [&] {
        // A maximized or minimized window is first brought back to its normal state, as the move
        // is meant for that.
        showNormal();
        move(ui::twipsToPixels(keskitetynPaikka), ui::twipsToPixels(keskitetynPaikka));
        // A press moves the window, and an even count also stores the place: counting from zero,
        // that is the second press, the fourth and so on.
        if (++keskityksia_ % 2 == 0) se_TallennaIkkunanPaikka(this, muistionPaikkatiedosto());
    });
}

// ---- menus ----

void frmKelvioMuistio::mnuTiedosto_Click()
{
    trapped(2024032027, moduuli, "mnuTiedosto_Click", [&] {
        // Set just before the menu appears, so a default printer changed while the window was open
        // shows up by name.
        mnuTulostaOletustulostimelle_->setText(QStringLiteral("Tulosta oletustulostimelle (")
                                               + print::system().defaultPrinterName() + u')');
    });
}

void frmKelvioMuistio::mnuMonista_Click()
{
    trapped(2024032022, moduuli, "mnuMonista_Click", [&] {
        frmKelvioMuistio* kopio = uusi();
        kopio->setTeksti(teksti());
        if (!tiedosto_.isEmpty()) {
            // The copy gets the folder and the extension as starting values for its file dialogs,
            // but not the path of the original.
            kopio->lblHakemisto = fe_PaljasHakemisto(tiedosto_);
            // The extension is the file name's own: a dot in a folder name makes none.
            const QString nimi = fe_PaljasTiedosto(tiedosto_);
            // The part after the last dot counts: "a.b.txt" gives "txt". A name without a dot
            // leaves the copy's extension as it was.
            if (nimi.contains(u'.')) kopio->setLblExt(nimi.mid(nimi.lastIndexOf(u'.') + 1));
        }
        // After setTeksti, because it records the text then in the window as the saved one.
        kopio->lblMonistettu_Change();
        kopio->show();
    });
}

void frmKelvioMuistio::mnuUusiIkkuna_Click()
{
    trapped(2024032034, moduuli, "mnuUusiIkkuna_Click", [&] { uusi()->show(); });
}

void frmKelvioMuistio::mnuUusi_Click()
{
    trapped(2024032033, moduuli, "mnuUusi_Click", [&] {
        if (!jatketaanko()) return;
        setTeksti({});
        tiedosto_.clear();
        tallennettu_.clear();
        viesti_ = QStringLiteral("Tyhjennetty");
        otsikkorivi();
        // Repeated although setTeksti already refreshed the line, since the file name, the saved
        // text and the message changed after that.
        alaohje();
    });
}

void frmKelvioMuistio::mnuAvaa_Click()
{
    trapped(2024032018, moduuli, "mnuAvaa_Click", [&] {
        // The file would replace the text, so a changed text is offered for saving first.
        if (!jatketaanko()) return;
        const QString polku = fe_AvaaTiedosto(lblHakemisto, lblOhjeteksti, lblSuodatin_, lblExt_);
        // An empty path means the dialog was cancelled; the present text then stays.
        if (!polku.isEmpty()) levylta(polku);
    });
}

void frmKelvioMuistio::mnuSuljeKaikki_Click()
{
    trapped(2024032024, moduuli, "mnuSuljeKaikki_Click", [&] {
        // A copy of the list, walked from its end. The first window that refuses to close stops
        // the loop and the program goes on, without those closed before it.
        const QWidgetList ikkunat = QApplication::topLevelWidgets();
        for (auto ikkuna = ikkunat.crbegin(); ikkuna != ikkunat.crend(); ++ikkuna)
            if ((*ikkuna)->isVisible() && !(*ikkuna)->close()) return;
        QCoreApplication::quit();
    });
}

void frmKelvioMuistio::mnuTietojaKelvioMuistiosta_Click()
{
    trapped(2024032028, moduuli, "mnuTietojaKelvioMuistiosta_Click", [&] {
        const QString versio = gQYProjekti == QLatin1String("QK") ? QStringLiteral("Versio: ") + gVersio : QString();
        ui::MsgBox(otsikko + u'\n' + versio + u'\n', ui::vbOKOnly, otsikko);
    });
}

void frmKelvioMuistio::mnuKopioi_Click()
{
    trapped(2024032019, moduuli, "mnuKopioi_Click", [&] {
        ui::Clipboard& leikepoyta = ui::clipboard();
        leikepoyta.clear();
        // Copies the whole text, not the selection, in the form a file has; mnuLiita_Click turns
        // clipboard text back into the window's form.
        leikepoyta.setText(muistio::tiedostonTeksti(teksti()));
    });
}

void frmKelvioMuistio::mnuLiita_Click()
{
    trapped(2024032023, moduuli, "mnuLiita_Click", [&] {
        const QString leike = ui::clipboard().text();
        // Goes in at the caret and replaces a selection; the test for an empty clipboard keeps
        // that selection from being deleted.
        if (!leike.isEmpty()) txtKelvioMuistio_->textCursor().insertText(muistio::ikkunanTeksti(leike));
    });
}

void frmKelvioMuistio::mnuUTF8toANSI_Click()
{
    trapped(2024032032, moduuli, "mnuUTF8toANSI_Click", [&] {
        ui::BusyCursor odota;
        // tallennettu_ is left alone, so a text that the conversion altered counts as changed and
        // is offered for saving.
        setTeksti(fe_KorjaaUTF8(teksti()));
    });
}

// ---- printing ----

void frmKelvioMuistio::tulostaTeksti()
{
    // Printing takes over the editor's present font, so the "+" and "-" buttons change the size on
    // paper too.
    const QFont& nakyva = txtKelvioMuistio_->font();
    print::Font fontti;
    fontti.name = nakyva.family();
    fontti.size = nakyva.pointSizeF();
    fontti.bold = nakyva.bold();
    fontti.italic = nakyva.italic();
    fontti.underline = nakyva.underline();
    fontti.strikethru = nakyva.strikeOut();
    se_TulostaTekstiRivitettyna(muistio::tiedostonTeksti(teksti()), fontti);
}

void frmKelvioMuistio::mnuTulosta_Click()
{
    trapped(2024032030, moduuli, "mnuTulosta_Click", [&] {
        if (fe_AloitaTulostus()) tulostaTeksti();
    });
}

void frmKelvioMuistio::mnuTulostaOletustulostimelle_Click()
{
    trapped(2024032031, moduuli, "mnuTulostaOletustulostimelle_Click", [&] {
        // Printing follows the system's default printer from here and starts without the
        // fe_AloitaTulostus step that can call it off in mnuTulosta_Click.
        print::followDefaultPrinter();
        tulostaTeksti();
    });
}
