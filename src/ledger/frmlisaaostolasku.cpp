/*
 * Builds and runs the window in which a purchase invoice is added, corrected, or has only its
 * postings corrected. avaa sets the mode flags, loads the window and calls Form_Load, which fills
 * in either a new invoice with a proposed voucher number or a stored one and then places the
 * window beside the main frame. The controls are made largely from tables and found again by
 * object name, so a name must agree in the table, the handlers and the posting view. Key presses
 * and focus changes go through eventFilter. Leaving puts the main frame back and reloads the open
 * items.
 */
#include "ledger/frmlisaaostolasku.h"

#include "common/iban.h"
#include "common/maakoodit.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "ledger/frmavoimet.h"
#include "ledger/ostolaskut.h"
#include "ledger/tilikartta.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/window_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Serves both as the window's object name and as the form name handed to trapped with each
// handler's name.
const char* const lomake = "frmLisaaOstolasku";
const QString tositenumero = QStringLiteral("txtTositenumero");

// A row of "Laskun tiedot": its label, its box and what stands right of the box.
struct LaskunRivi {
    const char* otsikko;
    const char* laatikko;
    const char* oikealla = nullptr;  // a button, or the label of a second box
    const char* oikeanOtsikko = nullptr;
    // Decides how the row is read: when this is null, oikealla names a button (or nothing); when
    // it is set, oikealla names the label of this second box, as on the Kassa-ale % row.
    const char* toinenLaatikko = nullptr;
};

// The rows in their default order; the last row stands apart (its label is long).
const LaskunRivi laskunRivit[] = {
    {"Myyjän nimi", "txtMyyjanNimi", "cmdHaeNimella", "&Hae"},
    {"Myyjän numero", "txtMyyjanNumero", "cmdHaeNumerolla", "H&ae"},
    {"Pankki", "txtPankki"},
    {"Tili", "txtTili"},
    {"IBAN", "txtIBAN", "cmdMuodostaIBANBIC", "Tilistä IBAN ja BIC !"},
    {"BIC", "txtBIC"},
    {"Laskun numero", "txtLaskunNumero"},
    {"Viite", "txtViitenumero"},
    {"Laskun pvm", "txtLaskunPvm"},
    {"Eräpäivä", "txtErapaiva"},
    {"Summa", "txtSumma"},
    {"Kassa-ale %", "txtKalePros", "lblKassaAle", "Kassa-ale", "txtKassaAle"},
    {"Kassa-summa", "txtKassaSumma"},
    {"Kassa-eräpäivä", "txtKassaErapaiva"},
    {"Tositenumero", "txtTositenumero", "cmdLukitseTosNoKentta", "Avaa"},
    {"Selostus", "txtSelostus"},
    {"Osoite1", "txtOsoite1"},
    {"Osoite2", "txtOsoite2"},
    {"Maakoodi", "txtMaakoodi", "cmdMaakoodiVinkki", "Valitse"},
    {"Valuutta", "txtValuutta"},
    {"Summa valuutassa", "txtSummaValuutassa"},
};
// Positions in laskunRivit counted from 0: Summa is row 10, Valuutta row 19 with Summa valuutassa
// right after it. A row added or removed above either of them shifts these numbers, and
// rivijarjestys would then move the wrong rows.
constexpr int summanRivi = 10;
constexpr int valuutanRivi = 19;
// Kept out of the table and appended after any reordering, because asetteleLaskunRivit recognises
// this row by its being the last.
const LaskunRivi viimeinenRivi{"Suomen ulkopuolelle menevän SEPA-maksun ensisijainen viesti", "txtEndToEndViesti"};

// The rows in the order the company chose: with "ennen Summaa" the two currency rows stand
// directly under the due date, and the rows from the sum to the country code move down by two.
QList<LaskunRivi> rivijarjestys(bool valuuttaEnnenSummaa)
{
    // With the currency first, rows 19 and 20 are taken out and put in at 10 and 11, so Summa goes
    // from 10 to 12 and Maakoodi from 18 to 20. The two rows are copied before the removal, and
    // the shared table itself is never changed.
    QList<LaskunRivi> rivit(std::begin(laskunRivit), std::end(laskunRivit));
    if (valuuttaEnnenSummaa) {
        const QList<LaskunRivi> valuutta = rivit.mid(valuutanRivi, 2);
        rivit.remove(valuutanRivi, 2);
        rivit.insert(summanRivi, valuutta[0]);
        rivit.insert(summanRivi + 1, valuutta[1]);
    }
    rivit << viimeinenRivi;
    return rivit;
}

QString nimi(const char* teksti)
{
    // The tables hold plain char pointers, and the captions among them contain letters such as ä,
    // so the bytes must be read as UTF-8.
    return QString::fromUtf8(teksti);
}

QString otsikonNimi(const char* laatikko)
{
    // Swaps the three-letter prefix, so txtSumma gives lblSumma. A box name in the table must
    // therefore have a prefix of exactly three letters.
    return QStringLiteral("lbl") + nimi(laatikko).mid(3);
}

QPushButton* nappi(QWidget* vanhempi, const QString& nimi, const QString& otsikko)
{
    auto* painike = ui::control<QPushButton>(vanhempi, nimi, otsikko);
    // Enter gets its meaning in eventFilter, which clicks the button that has the focus, so the
    // button takes no part in Qt's own default-button handling.
    painike->setAutoDefault(false);
    return painike;
}

// The frame's outer edges (its title and borders included) on the rectangle.
void asetaUlkomitat(QWidget* ikkuna, const QRect& ulko)
{
    // setGeometry takes the area inside the frame, so the wanted outer rectangle is shrunk by the
    // present border widths. With a title bar of 30 pixels the top difference is 30 and the inside
    // starts 30 below ulko; the right and bottom differences are zero or negative and pull those
    // edges inwards.
    const QRect sisa = ikkuna->geometry();
    const QRect reunat = ikkuna->frameGeometry();
    ikkuna->setGeometry(ulko.adjusted(sisa.left() - reunat.left(), sisa.top() - reunat.top(),
                                      sisa.right() - reunat.right(), sisa.bottom() - reunat.bottom()));
}

// The main frame: the window the open-items window stands in.
QWidget* paaikkuna()
{
    // Null when the open-items window is not loaded; sijoita then leaves the main frame alone.
    frmAvoimet* avoimet = frmAvoimet::ladattu();
    return avoimet ? avoimet->window() : nullptr;
}

// The open items reloaded at the row and column they stood on, and the all-rows window shown
// again at its own when the entry was opened from there. An empty list is left as it is.
void palautaListat(const frmLisaaOstolasku::PaluuKaikkiin& kaikista)
{
    frmAvoimet* avoimet = frmAvoimet::ladattu();
    // Read before the reload, which may replace the window and lose its position. Without a loaded
    // window a default position is used.
    const LapsiIkkuna::GridPaikka paikka = avoimet ? avoimet->gridPaikka() : LapsiIkkuna::GridPaikka{};
    // Two steps on purpose: calling kaikista now lets it note where the all-rows window stands,
    // since reloading the open items unloads that window. The function it returns shows the window
    // again and is run only after the reload.
    const std::function<void()> kaikkiin = kaikista ? kaikista() : std::function<void()>();
    NaytaAvoimetLaskut();
    if (kaikkiin) kaikkiin();
    // Looked up anew, because the pointer fetched before the reload may no longer be the loaded
    // window. The position is restored last, after the all-rows window has been shown.
    if (frmAvoimet* uusi = frmAvoimet::ladattu()) uusi->palautaGridPaikka(paikka);
}

}  // namespace

frmLisaaOstolasku::frmLisaaOstolasku() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(nimi(lomake));
    ui::setCaption(this, QStringLiteral("Lisää ostolasku"));
    valilehdet_ = ui::control<QTabWidget>(this, QStringLiteral("tabLasku"));
    // Access keys of their own beside the buttons', so that either tab is one key away.
    valilehdet_->addTab(rakennaLaskunTiedot(), QStringLiteral("&Laskun tiedot"));
    valilehdet_->addTab(rakennaTiliointi(), QStringLiteral("T&iliöinti"));
    auto* asettelu = new QHBoxLayout(this);
    // Placed left of the tabs but made after both pages: Qt's default tab order follows creation,
    // so the buttons come after the boxes and the postings.
    asettelu->addWidget(rakennaNapit(), 0, Qt::AlignTop);
    asettelu->addWidget(valilehdet_);
    // Tab goes from the invoice's last box to the seller search's result, the strip, the postings,
    // the buttons beside the boxes and the column of buttons, and from there back to the first box.
    auto* grdHakutulos = findChild<QWidget*>(QStringLiteral("grdHakutulos"));
    setTabOrder(txtViesti_, grdHakutulos);
    ui::placeStrip(*valilehdet_, grdHakutulos, findChild<QWidget*>(QStringLiteral("lstTilpohja")));
    kytkeNapit();
    kytkeTarkistukset();
    kytkeMyyjahaku();
    // Comes after both pages are built, since TiliointiNakyma looks up its controls by name.
    tiliointi_ = new TiliointiNakyma(this, ajonTiliointityo());
    asetaKuuntelija();
    // Last, so that the size hint covers everything built above; the user cannot resize the window
    // after this.
    setFixedSize(sizeHint());
}

void frmLisaaOstolasku::kytkeNapit()
{
    cmdLukitseTosNoKentta_ = findChild<QPushButton*>(QStringLiteral("cmdLukitseTosNoKentta"));
    ui::onClicked(cmdLukitseTosNoKentta_, this, &frmLisaaOstolasku::cmdLukitseTosNoKentta_Click);
    ui::onClicked(findChild<QPushButton*>(QStringLiteral("cmdMaakoodiVinkki")), this,
                  &frmLisaaOstolasku::cmdMaakoodiVinkki_Click);
    ui::onClicked(findChild<QPushButton*>(QStringLiteral("cmdTyhjenna")), this, &frmLisaaOstolasku::cmdTyhjenna_Click);
    ui::onClicked(findChild<QPushButton*>(QStringLiteral("cmdPoistu")), this, &frmLisaaOstolasku::cmdPoistu_Click);
    ui::onClicked(findChild<QPushButton*>(QStringLiteral("cmdTallennaPoistu")), this,
                  &frmLisaaOstolasku::cmdTallennaPoistu_Click);
    // The two "Tallenna, jatka" buttons share one handler and differ only by the index it
    // receives; index 1 is the button that goes on to the next month.
    for (int i : {0, 1})
        ui::onClicked(findChild<QPushButton*>(QStringLiteral("cmdTallennaJatka_%1").arg(i)), this,
                      [this, i] { cmdTallennaJatka_Click(i); });
}

frmLisaaOstolasku::~frmLisaaOstolasku() = default;

// ---- controls ----

QWidget* frmLisaaOstolasku::rakennaNapit()
{
    static const std::pair<const char*, const char*> napit[] = {
        {"cmdTallennaJatka_0", "&Tallenna, jatka"},
        {"cmdTallennaPoistu", "Talle&nna, poistu"},
        {"cmdTyhjenna", "T&yhjennä"},
        {"cmdPoistu", "&Poistu"},
        {"cmdLueViivakoodi", "Lue &viivakoodi"},
        {"cmdTallennaMyyja", "Tallenna uusi &myyjä"},
        {"cmdPaivitaMyyja", "Päivitä myyjän tiedot kortistoon"},
        {"cmdTallennaJatka_1", "Tallenna + jatka lisäten &seur.kk"},
    };
    auto* sarake = new QWidget(this);
    auto* asettelu = new QVBoxLayout(sarake);
    asettelu->setContentsMargins(0, 0, 0, 0);
    for (const auto& [nappinimi, otsikko] : napit) {
        QPushButton* painike = nappi(sarake, nimi(nappinimi), nimi(otsikko));
        // A name ending in an underscore and a number marks a member of a button array:
        // cmdTallennaJatka_1 becomes member 1 of cmdTallennaJatka. A name without an underscore
        // gives one part and stays a plain button, so no other button name here may contain one.
        const QStringList osat = painike->objectName().split(QLatin1Char('_'));
        if (osat.size() == 2) ui::setArrayMember(painike, osat[0], osat[1].toInt());
        asettelu->addWidget(painike);
    }
    return sarake;
}

QWidget* frmLisaaOstolasku::rakennaLaskunTiedot()
{
    auto* sivu = new QWidget(this);
    // Built before the rows although it stands to their right: asetteleLaskunRivit ends its tab
    // chain at lstViestinTyyppi_ and txtViesti_, which are null until this call has made them.
    QWidget* viestit = rakennaViestit(sivu);
    auto* ruudukko = new QGridLayout;
    ruudukko->setVerticalSpacing(2);
    asetteleLaskunRivit(sivu, ruudukko);
    auto* asettelu = new QHBoxLayout(sivu);
    asettelu->addLayout(ruudukko);
    asettelu->addSpacing(12);
    asettelu->addWidget(viestit, 0, Qt::AlignTop);
    return sivu;
}

// The label, box and right-hand control of every row, placed in the company's order; the tab
// order follows the boxes from top to bottom, then the message.
void frmLisaaOstolasku::asetteleLaskunRivit(QWidget* sivu, QGridLayout* ruudukko)
{
    const QList<LaskunRivi> rivit = rivijarjestys(ostolaskunsyotto::valuuttaEnnenSummaa());
    QWidget* edellinen = nullptr;
    // Chains each box to the one before it. The first call has no predecessor and only remembers
    // its box, so the calls must come in the order Tab is to follow.
    auto jarjestykseen = [&edellinen](QWidget* seuraava) {
        if (edellinen) setTabOrder(edellinen, seuraava);
        edellinen = seuraava;
    };
    for (int r = 0; r < rivit.size(); ++r) {
        const LaskunRivi& rivi = rivit[r];
        auto* laatikko = ui::control<QLineEdit>(sivu, nimi(rivi.laatikko));
        auto* otsikko = ui::control<QLabel>(sivu, otsikonNimi(rivi.laatikko), nimi(rivi.otsikko));
        otsikko->setBuddy(laatikko);
        jarjestykseen(laatikko);
        if (r == rivit.size() - 1) {
            ruudukko->addWidget(otsikko, r, 0, 1, 4);
            ruudukko->addWidget(laatikko, r + 1, 0, 1, 4);
        } else if (rivi.toinenLaatikko) {
            // Both boxes are narrowed to fit on one line: label, box, second label and second box
            // fill columns 0 to 3. The second box joins the tab chain right after the first.
            auto* toinen = ui::control<QLineEdit>(sivu, nimi(rivi.toinenLaatikko));
            for (QLineEdit* kapea : {laatikko, toinen}) kapea->setFixedWidth(ui::twipsToPixels(1100));
            ruudukko->addWidget(otsikko, r, 0);
            ruudukko->addWidget(laatikko, r, 1, Qt::AlignLeft);
            ruudukko->addWidget(ui::control<QLabel>(sivu, nimi(rivi.oikealla), nimi(rivi.oikeanOtsikko)), r, 2,
                                Qt::AlignRight);
            ruudukko->addWidget(toinen, r, 3);
            jarjestykseen(toinen);
        } else {
            laatikko->setMinimumWidth(ui::twipsToPixels(3000));
            if (laatikko->objectName() == u"txtIBAN") ui::fitToText(laatikko, ibanLeveimmillaan);
            ruudukko->addWidget(otsikko, r, 0);
            ruudukko->addWidget(laatikko, r, 1);
            // The button spans columns 2 and 3, which the Kassa-ale % row uses separately for its
            // second label and box.
            if (rivi.oikealla)
                ruudukko->addWidget(nappi(sivu, nimi(rivi.oikealla), nimi(rivi.oikeanOtsikko)), r, 2, 1, 2);
        }
    }
    jarjestykseen(lstViestinTyyppi_);
    jarjestykseen(txtViesti_);
}

// The message type and the message for Finland, and under them the seller search's results,
// shown only while there is a choice to make.
QWidget* frmLisaaOstolasku::rakennaViestit(QWidget* sivu)
{
    auto* sarake = new QWidget(sivu);
    lstViestinTyyppi_ = ui::control<QComboBox>(sarake, QStringLiteral("lstViestinTyyppi"));
    lblViesti_ = ui::control<QLabel>(
        sarake, QStringLiteral("lblViesti"),
        QStringLiteral("Viesti Suomeen (näkyy myös muissa SEPA-maksussa, jos ensisijainen viesti tyhjä)"));
    lblViesti_->setWordWrap(true);
    txtViesti_ = ui::control<QPlainTextEdit>(sarake, QStringLiteral("txtViesti"));
    txtViesti_->setFixedHeight(ui::twipsToPixels(1500));
    auto* pnlHakutulos = ui::control<QFrame>(sarake, QStringLiteral("pnlHakutulos"));
    pnlHakutulos->setFrameShape(QFrame::StyledPanel);
    ui::gridFillingPanel(pnlHakutulos, QStringLiteral("grdHakutulos"), 2);
    pnlHakutulos->setMinimumHeight(ui::twipsToPixels(4500));
    // Its visibility is also a state: pikavalinta takes Ctrl with a letter as a choice of row only
    // while this panel can be seen.
    pnlHakutulos->hide();
    auto* asettelu = new QVBoxLayout(sarake);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(
        ui::control<QLabel>(sarake, QStringLiteral("lblViestinTyyppi"), QStringLiteral("Suomen viestin tyyppi")));
    asettelu->addWidget(lstViestinTyyppi_);
    asettelu->addWidget(lblViesti_);
    asettelu->addWidget(txtViesti_);
    asettelu->addWidget(pnlHakutulos, 1);
    sarake->setFixedWidth(ui::twipsToPixels(4300));
    // Connected while the list is still empty, so that its first filling in AlustaLstViestinTyyppi
    // already changes the index and sets whether the message box shows.
    connect(lstViestinTyyppi_, &QComboBox::currentIndexChanged, this, &frmLisaaOstolasku::lstViestinTyyppi_Click);
    return sarake;
}

// The posting tab's controls; TiliointiNakyma finds them by name and gives them their behaviour.
QWidget* frmLisaaOstolasku::rakennaTiliointi()
{
    auto* sivu = new QWidget(this);
    auto* lstTilpohja = ui::control<QComboBox>(sivu, QStringLiteral("lstTilpohja"));
    lstTilpohja->setMinimumWidth(ui::twipsToPixels(2500));
    // Made next, so that Tab goes on from the template box into the grid, the buttons after it.
    grdTiliointi_ = ui::control<QTableView>(sivu, QStringLiteral("grdTiliointi"));
    auto* ylarivi = new QGridLayout;
    auto otsikko = [sivu](const QString& nimi, const QString& teksti) {
        return ui::control<QLabel>(sivu, nimi, teksti);
    };
    ylarivi->addWidget(otsikko(QStringLiteral("lblTilpohja"), QStringLiteral("Valitse tiliöintipohja")), 0, 0);
    ylarivi->addWidget(lstTilpohja, 1, 0);
    const std::pair<const char*, const char*> summat[] = {
        {"Loppusumma", "Ostolaskun loppusumma"}, {"Dero", "DK-ero"}, {"Kero", "Kredit-ero"}};
    for (int i = 0; i < 3; ++i) {
        // The last part of the name is shared, so Loppusumma gives lblLoppusumma and
        // pnlLoppusumma. Form_Load and folTyhjenna write to the latter by that name.
        const QString nimi = QString::fromUtf8(summat[i].first);
        QLabel* paneeli = ui::totalPanel(sivu, QStringLiteral("pnl") + nimi);
        paneeli->setMinimumWidth(ui::twipsToPixels(1600));
        ylarivi->addWidget(otsikko(QStringLiteral("lbl") + nimi, QString::fromUtf8(summat[i].second)), 0, i + 1);
        ylarivi->addWidget(paneeli, 1, i + 1);
    }
    // "Kredit-ero" serves the save's checks and the gross proposals; its panel is never shown.
    findChild<QLabel*>(QStringLiteral("lblKero"))->hide();
    ylarivi->setColumnStretch(4, 1);

    auto* tilit = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        const QString puoli = i == 0 ? QStringLiteral("D") : QStringLiteral("K");
        auto* nimi = ui::control<QLabel>(sivu, QStringLiteral("pnl") + puoli);
        nimi->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        tilit->addWidget(
            otsikko(QStringLiteral("lbl") + puoli, i == 0 ? QStringLiteral("Debet") : QStringLiteral("Kredit")), i, 0);
        tilit->addWidget(nimi, i, 1);
    }
    tilit->setColumnStretch(1, 1);

    auto* napit = new QHBoxLayout;
    const std::pair<const char*, const char*> painikkeet[] = {{"cmdNaytaKaikkiSarat", "Kaikki sarat näkyviin"},
                                                              {"cmdNaytaTilikartta", "Näytä tilikartta F9"},
                                                              {"cmdLiita", "Liitä leikepöydältä"},
                                                              {"cmdLeikepoydalle", "Kopioi leikepöydälle"}};
    for (const auto& [nappinimi, teksti] : painikkeet) napit->addWidget(nappi(sivu, nimi(nappinimi), nimi(teksti)));
    napit->addStretch();

    auto* vihje = otsikko(
        QStringLiteral("lblTilikarttaVihje"),
        QStringLiteral("Tilikartan saat näkyviin painamalla taulukon päällä hiiren oikeanpuoleista painiketta"));
    vihje->setWordWrap(true);
    auto* asettelu = new QVBoxLayout(sivu);
    asettelu->addLayout(ylarivi);
    asettelu->addWidget(grdTiliointi_, 1);
    asettelu->addLayout(tilit);
    asettelu->addLayout(napit);
    asettelu->addWidget(vihje);
    return sivu;
}

QLineEdit* frmLisaaOstolasku::laatikko(const QString& nimi) const
{
    return findChild<QLineEdit*>(nimi);
}

QList<QWidget*> frmLisaaOstolasku::tekstilaatikot() const
{
    QList<QWidget*> laatikot;
    // Searches the invoice page alone, so the posting tab's editors are not included. The message
    // is added by hand because it is a QPlainTextEdit, not a QLineEdit. Both emptying and enabling
    // go through this list, so a new line edit on the page is covered by both.
    for (QLineEdit* rivi : valilehdet_->widget(0)->findChildren<QLineEdit*>()) laatikot << rivi;
    laatikot << txtViesti_;
    return laatikot;
}

// Every named control hands its keys to the window first.
void frmLisaaOstolasku::asetaKuuntelija()
{
    // Covers the controls that exist at this moment, so it must run after both pages and the
    // buttons are built. Names beginning with qt_ belong to Qt's own inner widgets and are passed
    // over.
    for (QWidget* ohjain : findChildren<QWidget*>()) {
        const QString nimi = ohjain->objectName();
        if (!nimi.isEmpty() && !nimi.startsWith(QLatin1String("qt_"))) ohjain->installEventFilter(this);
    }
}

// ---- opening ----

void frmLisaaOstolasku::avaa(Tila tila, const QString& reskontratunniste, PaluuKaikkiin kaikista)
{
    // One entry window at a time: when it is already open it is brought to the front as it stands,
    // and the mode, the invoice and the way back given in this call are not used.
    if (frmLisaaOstolasku* auki = ladattu()) {
        auki->show();
        auki->raise();
        auki->activateWindow();
        return;
    }
    // Set before the window is loaded and filled, since Form_Load and asetaMuokattavuus choose
    // their branches by these flags. Correcting only the postings counts as correction too, so it
    // sets both of the first two.
    gKorjaustila = tila != Tila::Uusi;
    gVainTiliointi = tila == Tila::VainTiliointi;
    gAvattuKaikista = static_cast<bool>(kaikista);
    frmLisaaOstolasku* ikkuna = lataa();
    if (tila == Tila::Korjaus) ui::setCaption(ikkuna, QStringLiteral("Korjaa ostolaskua"));
    if (tila == Tila::VainTiliointi) ui::setCaption(ikkuna, QStringLiteral("Korjaa tiliöintiä"));
    // Must be in place before Form_Load, because AlustaKorjattava reads the invoice by this
    // identifier.
    ikkuna->lahde_.reskontratunniste = reskontratunniste;
    ikkuna->kaikista_ = std::move(kaikista);
    ikkuna->Form_Load();
    // Comes after Form_Load, where sijoita finds the main frame and records its placement. In
    // correction the frame is out of sight until cmdPoistu_Click shows it again.
    if (gKorjaustila && ikkuna->kehys_) ikkuna->kehys_->hide();
}

// A failure reports itself and leaves the window, shown and placed, with what it had filled.
void frmLisaaOstolasku::Form_Load()
{
    trapped(0, lomake, "Form_Load", [this] {
        valilehdet_->setCurrentIndex(0);
        gPvmEroKysytty = false;
        // Opened first: both free identifiers below, the voucher number and the invoice to correct
        // are all read through it.
        kirjanpito_ = ostolaskut::avaaKirjanpito();
        seuraavaLaskuntunniste_ = VapaaLaskuntunniste(kirjanpito_);
        seuraavaReskontratunniste_ = VapaaReskontratunniste(kirjanpito_);
        // Keeps poistuttiin from reacting while the boxes are being filled and the focus moves. It
        // is lowered at the very end of the method, outside the trapped parts.
        ladataan_ = tiliointi_->ladataan = true;
        gLisaysikkunaAuki = true;
        tiliointi_->tiliointi().korjaustila = gKorjaustila;
        AlustaLstViestinTyyppi();
        tiliointi_->AlustaLstTiliointipohjat();
        tiliointi_->AlustaTiliointi();
        if (gKorjaustila) {
            for (const QString& piilotettava : {QStringLiteral("cmdTallennaJatka_0"),
                                                QStringLiteral("cmdTallennaJatka_1"), QStringLiteral("cmdTyhjenna")})
                findChild<QPushButton*>(piilotettava)->hide();
            AlustaKorjattava();
        } else {
            ehdotaTositenumero();
            valitseOletusviestityyppi();
        }
        // One check for the chart's file sets the flag both here and in the posting view, so the
        // two cannot disagree.
        tilikartta_ = tiliointi_->tiliointi().tilikartta = fe_OnkoTiedosto(tilikartanPolku());
        // After the rows are in, whether new or read for correction, since the differences are
        // worked out from them.
        tiliointi_->LaskeErot();
        asetaMuokattavuus();
    });
    // Repeated outside the trapped part, which may have stopped before reaching its own
    // assignment; the window is about to be shown in either case.
    gLisaysikkunaAuki = true;
    // A separate trap, so a failure in the filling does not prevent the showing. show comes before
    // sijoita, because the frame's borders are known only once the window is on the screen.
    trapped(0, lomake, "Form_Load", [this] {
        show();
        if (!gVainTiliointi) laatikko(QStringLiteral("txtMyyjanNimi"))->setFocus();
        findChild<QLabel*>(QStringLiteral("pnlLoppusumma"))->setText(laatikko(QStringLiteral("txtSumma"))->text());
        sijoita();
        tiliointi_->lueLeveydet();
    });
    ladataan_ = tiliointi_->ladataan = false;
}

// Postings only: nothing of the invoice itself can be changed, and the postings are in front.
void frmLisaaOstolasku::asetaMuokattavuus()
{
    // The voucher number box starts locked in every mode; cmdLukitseTosNoKentta_Click is what
    // opens it.
    for (QWidget* teksti : tekstilaatikot())
        teksti->setEnabled(!gVainTiliointi && teksti->objectName() != tositenumero);
    if (!gVainTiliointi) return;
    for (const QString& estetty :
         {QStringLiteral("lstViestinTyyppi"), QStringLiteral("cmdHaeNimella"), QStringLiteral("cmdHaeNumerolla"),
          QStringLiteral("cmdLueViivakoodi"), QStringLiteral("cmdTallennaMyyja")})
        findChild<QWidget*>(estetty)->setEnabled(false);
    valilehdet_->setCurrentIndex(1);
}

// The window at the top left of the screen and the main frame, set to normal, filling the rest
// of the screen's width at full height; the frame's placement is kept for the closing.
void frmLisaaOstolasku::sijoita()
{
    const QRect alue = screen()->availableGeometry();
    move(alue.topLeft());
    kehys_ = paaikkuna();
    if (!kehys_) return;
    // The normal geometry and the state are both read before the frame is set to normal, so that a
    // maximized frame can be returned to maximized and still remember its smaller size.
    kehyksenPaikka_ = kehys_->normalGeometry();
    kehyksenTila_ = kehys_->windowState();
    kehys_->setWindowState(Qt::WindowNoState);
    const QRect oma = frameGeometry();
    // QRect's right edge is the last pixel inside, hence the ones added. On a screen with pixels 0
    // to 1919 and this window on 0 to 899, vasen is 900 and leveys 1919 + 1 - 900 = 1020. When
    // this window is at least as wide as the screen nothing is left over, and the frame keeps its
    // own width.
    const int vasen = oma.right() + 1;
    const int leveys = alue.width() > oma.width() ? alue.right() + 1 - vasen : kehys_->frameGeometry().width();
    asetaUlkomitat(kehys_, QRect(vasen, alue.top(), leveys, alue.height()));
}

void frmLisaaOstolasku::palautaKehys()
{
    if (!kehys_) return;
    // Set to normal first, so that the rectangle lands as the normal geometry; the old state goes
    // on last, and a frame that was maximized is so again. Reversing the steps would resize a
    // maximized window.
    kehys_->setWindowState(Qt::WindowNoState);
    kehys_->setGeometry(kehyksenPaikka_);
    kehys_->setWindowState(kehyksenTila_);
}

void frmLisaaOstolasku::purettaessa()
{
    // Undoes what the window changed outside itself: the main frame's placement and the flag that
    // an entry window is open.
    palautaKehys();
    gLisaysikkunaAuki = false;
}

void frmLisaaOstolasku::AlustaLstViestinTyyppi()
{
    lstViestinTyyppi_->clear();
    lstViestinTyyppi_->addItems(ostolaskunsyotto::viestityypit());
    lstViestinTyyppi_->setCurrentIndex(0);
}

void frmLisaaOstolasku::valitseOletusviestityyppi()
{
    // The match is on the whole text without regard to case. When the default type is not in the
    // list the result is -1 and the present choice stays.
    const int indeksi = lstViestinTyyppi_->findText(ostolaskunsyotto::oletusviestityyppi(), Qt::MatchFixedString);
    if (indeksi >= 0) lstViestinTyyppi_->setCurrentIndex(indeksi);
}

void frmLisaaOstolasku::AlustaKorjattava()
{
    trapped(0, lomake, "AlustaKorjattava", [this] {
        // The whole record is replaced by what is read, using the identifier avaa had stored in
        // the old one.
        lahde_ = ostolaskunsyotto::lueKorjattava(kirjanpito_, lahde_.reskontratunniste);
        for (auto laatikko = lahde_.tekstit.cbegin(); laatikko != lahde_.tekstit.cend(); ++laatikko) {
            // The keys are the names of the boxes. The flag is up only while the seller number is
            // being set, which tells a number put there by the program from one the user types.
            numeroOhjelmalta_ = laatikko.key() == QLatin1String("txtMyyjanNumero");
            ui::Control(findChild<QWidget*>(laatikko.key())).setText(laatikko.value());
            numeroOhjelmalta_ = false;
        }
        lstViestinTyyppi_->setCurrentIndex(0);
        lstViestinTyyppi_->setCurrentIndex(lahde_.viestityyppi);
        tiliointi_->lisaaRivit(lahde_.tiliointirivit);
    });
}

// ---- handlers ----

void frmLisaaOstolasku::lstViestinTyyppi_Click()
{
    // Only the visibility changes; a message already written stays in the hidden box.
    const bool viesti = ostolaskunsyotto::viestiKaytossa(lstViestinTyyppi_->currentIndex());
    lblViesti_->setVisible(viesti);
    txtViesti_->setVisible(viesti);
}

void frmLisaaOstolasku::cmdLukitseTosNoKentta_Click()
{
    QLineEdit* laatikko = this->laatikko(tositenumero);
    // The caption names what the next press does: "Lukitse" while the box is open, "Avaa" while it
    // is locked.
    laatikko->setEnabled(!laatikko->isEnabled());
    ui::setCaption(cmdLukitseTosNoKentta_, laatikko->isEnabled() ? QStringLiteral("Lukitse") : QStringLiteral("Avaa"));
}

void frmLisaaOstolasku::cmdMaakoodiVinkki_Click()
{
    trapped(0, lomake, "cmdMaakoodiVinkki_Click", [this] {
        QLineEdit* maakoodi = laatikko(QStringLiteral("txtMaakoodi"));
        const QString valittu = fe_ISOMaa(maakoodi->text(), QStringLiteral("3"));
        // An empty answer leaves the country code as it was.
        if (!valittu.isEmpty()) maakoodi->setText(valittu);
    });
}

void frmLisaaOstolasku::ehdotaTositenumero()
{
    // The proposal is kept apart from the box, whose text the user may change after unlocking it.
    // Setting the text works on the locked box as well.
    ehdotettuTositenumero_ = VapaaTositenumero(kirjanpito_);
    laatikko(tositenumero)->setText(ehdotettuTositenumero_);
}

// With 0 the invoice's boxes, the accepted values and the total are emptied too. With another
// value those are kept and only the postings start over. In both cases a new voucher number is
// proposed, the default message type chosen and the focus put on the seller's name.
void frmLisaaOstolasku::folTyhjenna(int tapa)
{
    trapped(0, lomake, "folTyhjenna", [&] {
        if (tapa == 0) {
            {
                // Up only while the boxes are emptied, and lowered even if one of them throws. The
                // inner braces end it before the new voucher number is set further down.
                const QScopedValueRollback<bool> tyhjennys(tyhjennetaan_, true);
                for (QWidget* teksti : tekstilaatikot()) ui::Control(teksti).setText(QString());
            }
            hyvaksytyt_.clear();
            lstViestinTyyppi_->setCurrentIndex(0);
            findChild<QLabel*>(QStringLiteral("pnlLoppusumma"))->setText(QString());
        }
        tiliointi_->AlustaTiliointi();
        tiliointi_->LaskeErot();
        tiliointi_->naytaTyhjaPohja();
        ui::startOver(this);
        valilehdet_->setCurrentIndex(0);
        ehdotaTositenumero();
        valitseOletusviestityyppi();
        laatikko(QStringLiteral("txtMyyjanNimi"))->setFocus();
        // After setFocus, so that the seller's name box is the one spared and every other
        // remembered box is forgotten.
        unohdaSivujenFokus();
    });
}

// A page of a tab widget remembers the child that had the focus and gives it the focus again when
// shown; clearing the focus of a child that has it no longer makes the page forget it.
void frmLisaaOstolasku::unohdaSivujenFokus()
{
    // Without this, turning to the other tab and back could return the focus to a box used for the
    // previous invoice.
    for (int i = 0; i < valilehdet_->count(); ++i)
        if (QWidget* muistettu = valilehdet_->widget(i)->focusWidget(); muistettu && !muistettu->hasFocus())
            muistettu->clearFocus();
}

void frmLisaaOstolasku::cmdTyhjenna_Click()
{
    folTyhjenna(0);
}

void frmLisaaOstolasku::folPoistu()
{
    trapped(0, lomake, "folPoistu", [this] {
        // Copied to a local because pura unloads the window; nothing of the window's own may be
        // read after that call. The lists are reloaded only once the entry window is gone.
        const PaluuKaikkiin kaikista = kaikista_;
        pura();
        palautaListat(kaikista);
    });
}

void frmLisaaOstolasku::cmdPoistu_Click()
{
    // Taken before folPoistu, after which the member can no longer be used. QPointer turns null if
    // the frame itself is destroyed meanwhile. The show is needed after a correction, for which
    // avaa hid the frame.
    const QPointer<QWidget> kehys = kehys_;
    folPoistu();
    if (kehys) kehys->show();
}

// The window has no close button; a close asked for by other means leaves as "&Poistu" does, so
// that the main frame comes back.
void frmLisaaOstolasku::closeEvent(QCloseEvent* tapahtuma)
{
    tapahtuma->ignore();
    cmdPoistu_Click();
}

// ---- keys ----

bool frmLisaaOstolasku::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    const QString nimi = kohde->objectName();
    if (tapahtuma->type() == QEvent::FocusOut) poistuttiin(nimi);
    // Handled on release, when the typed letter has already reached the box and muunnaRahamaara
    // can see it in the text. The event still goes on to the box.
    if (tapahtuma->type() == QEvent::KeyRelease) {
        const int nappain = static_cast<QKeyEvent*>(tapahtuma)->key();
        if ((nappain == Qt::Key_M || nappain == Qt::Key_E)
            && (nimi == QLatin1String("txtSumma") || nimi == QLatin1String("txtKassaSumma")))
            muunnaRahamaara(static_cast<QLineEdit*>(kohde));
    }
    if (tapahtuma->type() != QEvent::KeyPress) return QWidget::eventFilter(kohde, tapahtuma);
    const auto* nappain = static_cast<QKeyEvent*>(tapahtuma);
    // Keys in the posting grid or in an editor inside it are let through untouched, so Enter and
    // the arrows keep the grid's own meaning there.
    const bool ruudukossa = kohde == grdTiliointi_ || grdTiliointi_->isAncestorOf(qobject_cast<QWidget*>(kohde));
    if (ruudukossa) return false;
    // Ctrl and Alt are dealt with before the plain keys: a Ctrl press is consumed only if
    // pikavalinta uses it, and Alt goes on so that the access keys of the tabs and buttons work.
    if (nappain->modifiers() & Qt::ControlModifier) return pikavalinta(nappain->key());
    if (nappain->modifiers() & Qt::AltModifier) return false;
    const int painettu = nappain->key();
    const bool enter = painettu == Qt::Key_Return || painettu == Qt::Key_Enter;
    if (enter && nimi == QLatin1String("txtMyyjanNimi")) {
        cmdHaeNimella_Click();
    } else if (enter && nimi == QLatin1String("txtMyyjanNumero")) {
        cmdHaeNumerolla_Click();
    } else if (enter && qobject_cast<QPushButton*>(kohde)) {
        static_cast<QPushButton*>(kohde)->click();
    } else if (enter || painettu == Qt::Key_Down || painettu == Qt::Key_Up) {
        // Reached by whatever control the earlier branches did not take, the message box included,
        // where Enter therefore moves on instead of starting a new line. Enter and Down go
        // forwards, Up goes back.
        siirraFokus(painettu != Qt::Key_Up);
    } else {
        return false;
    }
    return true;
}

// Ctrl with a letter picks that row of the seller search's result while the result is shown on
// "Laskun tiedot"; before a search the key does what it normally does.
bool frmLisaaOstolasku::pikavalinta(int nappain)
{
    if (nappain < Qt::Key_A || nappain > Qt::Key_Z || valilehdet_->currentIndex() != 0
        || !findChild<QWidget*>(QStringLiteral("pnlHakutulos"))->isVisible())
        return false;
    if (nappain == Qt::Key_V && hakutulos_.size() > 20) ui::clipboard().clear();
    // Qt's letter keys run in sequence, so A picks row 0, C row 2 and Z row 25. The key counts as
    // used in any case, and Ctrl+C does not copy while the result is shown.
    valitseHakutulos(nappain - Qt::Key_A);
    return true;
}

// What leaving a box starts.
void frmLisaaOstolasku::poistuttiin(const QString& nimi)
{
    // Filling the boxes and moving the focus during Form_Load must not start the account, IBAN or
    // net posting work meant for the user's own entries.
    if (ladataan_) return;
    if (nimi == QLatin1String("txtTili"))
        txtTili_LostFocus();
    else if (nimi == QLatin1String("txtIBAN"))
        txtIBAN_LostFocus();
    else if (nimi == QLatin1String("txtSumma"))
        tiliointi_->HoidaNettokirjausTilPohjassa();
}

void frmLisaaOstolasku::siirraFokus(bool eteenpain)
{
    // Moves by sending Tab, or Shift+Tab ("+{TAB}"), so Enter and the arrows follow the same order
    // the constructor and asetteleLaskunRivit set up. When no sendKeys hook is installed the focus
    // stays where it is.
    if (const auto& laheta = core::hooks().sendKeys)
        laheta(eteenpain ? QStringLiteral("{TAB}") : QStringLiteral("+{TAB}"), false);
}
