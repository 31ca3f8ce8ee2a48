// The seller half of invoice entry: finding the seller by name or number and copying the card
// into the invoice, the due date and cash discount from the card's payment terms, the account,
// IBAN and bank derived from one another, the register's seller dialogs, and the bank barcode.
#include "ledger/frmlisaaostolasku.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "platform/ui/view_writes.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace {

// LaskeErapaiva reports its errors under `moduuli`; the other trapped handlers of this half report
// theirs under `lomake`.
const char* const lomake = "frmLisaaOstolasku";
const char* const moduuli = "LsLaskunSyotto";

// Day and month go without leading zeros, so 5 March 2024 reads 5.3.2024. An invalid QDate gives
// an empty string.
QString paivaTekstina(const QDate& paiva)
{
    return paiva.toString(QStringLiteral("d.M.yyyy"));
}

}  // namespace

// The box is looked up by object name at each call, so the name must match the one the box was
// given when the window was built; findChild returns null for a name no child bears.
QString frmLisaaOstolasku::teksti(const QString& nimi) const
{
    return ui::Control(findChild<QWidget*>(nimi)).text();
}

// As if typed: the box's own change handling follows.
void frmLisaaOstolasku::asetaTeksti(const QString& nimi, const QString& teksti)
{
    ui::Control(findChild<QWidget*>(nimi)).setText(teksti);
}

// Must run after the tabs and the result panel are built, because each widget is found by its name
// and used straight away.
void frmLisaaOstolasku::kytkeMyyjahaku()
{
    const std::pair<const char*, void (frmLisaaOstolasku::*)()> napit[] = {
        {"cmdHaeNimella", &frmLisaaOstolasku::cmdHaeNimella_Click},
        {"cmdHaeNumerolla", &frmLisaaOstolasku::cmdHaeNumerolla_Click},
        {"cmdMuodostaIBANBIC", &frmLisaaOstolasku::cmdMuodostaIBANBIC_Click},
        {"cmdTallennaMyyja", &frmLisaaOstolasku::cmdTallennaMyyja_Click},
        {"cmdPaivitaMyyja", &frmLisaaOstolasku::cmdPaivitaMyyja_Click},
        {"cmdLueViivakoodi", &frmLisaaOstolasku::cmdLueViivakoodi_Click},
    };
    for (const auto& [nimi, kasittelija] : napit)
        ui::onClicked(findChild<QPushButton*>(QString::fromUtf8(nimi)), this, kasittelija);
    // textChanged, unlike textEdited, fires for the program's own writes as well. That is why
    // these four handlers begin by testing the flags that mark such writes.
    const std::pair<const char*, void (frmLisaaOstolasku::*)()> laatikot[] = {
        {"txtMyyjanNumero", &frmLisaaOstolasku::txtMyyjanNumero_Change},
        {"txtKalePros", &frmLisaaOstolasku::txtKalePros_Change},
        {"txtKassaAle", &frmLisaaOstolasku::txtKassaAle_Change},
        {"txtSumma", &frmLisaaOstolasku::txtSumma_Change},
    };
    for (const auto& [nimi, kasittelija] : laatikot)
        connect(laatikko(QString::fromUtf8(nimi)), &QLineEdit::textChanged, this, kasittelija);
    auto* grdHakutulos = findChild<QTableView*>(QStringLiteral("grdHakutulos"));
    // The grid is the model's parent and deletes it. naytaHakutulos casts the grid's model to
    // QStandardItemModel, so a model of another type must not be set here.
    grdHakutulos->setModel(new QStandardItemModel(grdHakutulos));
    // With editing off, a double click chooses the row instead of opening a cell editor.
    grdHakutulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHakutulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHakutulos->verticalHeader()->hide();
    grdHakutulos->verticalHeader()->setDefaultSectionSize(grdHakutulos->fontMetrics().height() + 6);
    connect(grdHakutulos, &QTableView::doubleClicked, this,
            [this](const QModelIndex& paikka) { valitseHakutulos(paikka.row()); });
}

// ---- searches ----

void frmLisaaOstolasku::cmdHaeNimella_Click()
{
    trapped(0, lomake, "cmdHaeNimella_Click", [this] {
        const ui::BusyCursor tiimalasi;
        // The previous search is handed in together with the name, and what comes back takes its
        // place.
        haku_ = ostolaskunsyotto::myyjatNimella(teksti(QStringLiteral("txtMyyjanNimi")), haku_);
        const QList<QStringList> rivit = ostolaskunsyotto::hakutulos(haku_.kortit);
        if (rivit.isEmpty()) return;
        naytaHakutulos(rivit);
        // A single hit is taken at once: naytaHakutulos has just made its row current, and
        // HakutulosLaatikoihin works from the current row. With several hits the panel opens and
        // the invoice stays untouched until the user chooses.
        if (rivit.size() == 1)
            HakutulosLaatikoihin();
        else
            findChild<QWidget*>(QStringLiteral("pnlHakutulos"))->show();
    });
}

// Puts the same rows in the same order into hakutulos_ and the grid, so that a grid row number is
// also an index into hakutulos_. The range checks of the two functions below rely on this.
void frmLisaaOstolasku::naytaHakutulos(const QList<QStringList>& rivit)
{
    hakutulos_ = rivit;
    auto* grid = findChild<QTableView*>(QStringLiteral("grdHakutulos"));
    auto* malli = static_cast<QStandardItemModel*>(grid->model());
    // clear() removes the header titles and the columns too, so the titles are set again before
    // the rows are added and the column widths after them.
    malli->clear();
    malli->setHorizontalHeaderLabels(ostolaskunsyotto::hakutuloksenSarakkeet());
    for (const QStringList& rivi : rivit) {
        QList<QStandardItem*> solut;
        // The items are created without an owner; appendRow hands them to the model, which deletes
        // them at the next clear().
        for (const QString& arvo : rivi) solut << new QStandardItem(arvo);
        malli->appendRow(solut);
    }
    // The quick keys' column narrow, yet never narrower than its title.
    ui::Grid(grid).setColumnWidth(0, qMax(850.0, ui::Grid(grid).titleWidth(0)));
    ui::Grid(grid).setColumnWidth(1, 3500);
    grid->setCurrentIndex(malli->index(0, 0));
}

// Row n (from 0) of the result becomes the current one and fills the invoice; a row the result
// lacks changes nothing.
void frmLisaaOstolasku::valitseHakutulos(int rivi)
{
    if (rivi < 0 || rivi >= hakutulos_.size()) return;
    auto* grid = findChild<QTableView*>(QStringLiteral("grdHakutulos"));
    // The chosen row travels through the grid's current index, not as an argument, so it has to be
    // set before the call below.
    grid->setCurrentIndex(grid->model()->index(rivi, 0));
    HakutulosLaatikoihin();
}

void frmLisaaOstolasku::HakutulosLaatikoihin()
{
    trapped(0, lomake, "HakutulosLaatikoihin", [this] {
        const int rivi = findChild<QTableView*>(QStringLiteral("grdHakutulos"))->currentIndex().row();
        // The row is -1 when the grid has no current index. The card is read again through the
        // search itself, so haku_.rivit must be there as well.
        if (rivi < 0 || rivi >= hakutulos_.size() || !haku_.rivit) return;
        // The card as it is now: another workstation may have corrected its bank data since the search.
        ostolaskunsyotto::Myyjakortti kortti;
        // When reading the card is refused, the user is told that no seller was chosen; the boxes
        // stay as they were and the panel stays open.
        if (!runOrTellRefusal([&] { kortti = ostolaskunsyotto::haettuKortti(haku_, rivi); },
                              QStringLiteral("Myyjää ei valittu.")))
            return;
        // The card goes in first, because LaskeErapaiva and myyjakohtainenviite find the seller by
        // the number now in txtMyyjanNumero. Run before it, they would use the terms and reference
        // of the seller who was there earlier.
        taytaMyyja(kortti, true);
        LaskeErapaiva();
        myyjakohtainenviite();
        tiliointi_->AsetaTiliointipohja(kortti.value(QStringLiteral("Numero")));
        // Only a completed choice hides the panel, after which the user goes on from the invoice
        // number.
        findChild<QWidget*>(QStringLiteral("pnlHakutulos"))->hide();
        laatikko(QStringLiteral("txtLaskunNumero"))->setFocus();
    });
}

// The card into the invoice's boxes: with `kaikki` the name and number too.
void frmLisaaOstolasku::taytaMyyja(const ostolaskunsyotto::Myyjakortti& kortti, bool kaikki)
{
    // Without `kaikki` the number box keeps what the user typed; cmdHaeNumerolla_Click, which
    // calls it so, writes the name itself.
    if (kaikki) {
        asetaTeksti(QStringLiteral("txtMyyjanNimi"), kortti.value(QStringLiteral("Nimi")));
        // Writing the number fires txtMyyjanNumero_Change. The flag keeps that handler from
        // choosing a template and taking the focus while the card is only half copied;
        // HakutulosLaatikoihin chooses the template once the card is in.
        numeroOhjelmalta_ = true;
        asetaTeksti(QStringLiteral("txtMyyjanNumero"), kortti.value(QStringLiteral("Numero")));
        numeroOhjelmalta_ = false;
    }
    // The card's field stands on the left, the invoice's box on the right. The boxes are written
    // even when the card's field is empty, so the bank data of a seller chosen earlier does not
    // stay behind.
    const std::pair<const char*, const char*> kentat[] = {
        {"Pankki", "txtPankki"},           {"Tili", "txtTili"},      {"Oletusvaluutta", "txtValuutta"},
        {"Oletusselostus", "txtSelostus"}, {"Osoite", "txtOsoite1"}, {"Paikka", "txtOsoite2"},
        {"Maakoodi", "txtMaakoodi"},       {"IBAN", "txtIBAN"},      {"BIC", "txtBIC"},
    };
    for (const auto& [kentta, nimi] : kentat)
        asetaTeksti(QString::fromUtf8(nimi), kortti.value(QString::fromUtf8(kentta)));
}

void frmLisaaOstolasku::cmdHaeNumerolla_Click()
{
    trapped(0, lomake, "cmdHaeNumerolla_Click", [this] {
        const QString numero = teksti(QStringLiteral("txtMyyjanNumero"));
        const std::optional<ostolaskunsyotto::Myyjakortti> kortti = ostolaskunsyotto::myyjaNumerolla(numero);
        // An unknown number changes nothing: the name, bank and address boxes keep what they hold.
        if (!kortti) return;
        asetaTeksti(QStringLiteral("txtMyyjanNimi"), kortti->value(QStringLiteral("Nimi")));
        taytaMyyja(*kortti, false);
        myyjakohtainenviite();
        // Unlike a choice from the name search, this path leaves the due date and the cash
        // discount as they are.
        tiliointi_->AsetaTiliointipohja(numero);
    });
}

// A typed seller number chooses its template; the program's own writes do not.
void frmLisaaOstolasku::txtMyyjanNumero_Change()
{
    if (ohjelmaKirjoittaa() || numeroOhjelmalta_ || gMyyjanumeroAsetetaan) return;
    QLineEdit* numero = laatikko(QStringLiteral("txtMyyjanNumero"));
    tiliointi_->AsetaTiliointipohja(numero->text());
    // The handler runs at every keystroke, so the focus is put back in the number box for the
    // typing to go on.
    numero->setFocus();
}

// ---- the seller card's reference and terms ----

void frmLisaaOstolasku::myyjakohtainenviite()
{
    trapped(0, lomake, "myyjakohtainenviite", [this] {
        const QString kentta = gPT(QStringLiteral("cboVakioviiteKentassa"));
        // The setting names the card field that holds the seller's standard reference. With
        // "Vapaa2", for example, the card's field Vapaa2 is copied to txtViitenumero; a value that
        // does not begin with "Vapaa" leaves the reference alone.
        if (!kentta.startsWith(QLatin1String("Vapaa"))) return;
        const std::optional<ostolaskunsyotto::Myyjakortti> kortti =
            ostolaskunsyotto::myyjaNumerolla(teksti(QStringLiteral("txtMyyjanNumero")));
        if (kortti) asetaTeksti(QStringLiteral("txtViitenumero"), kortti->value(kentta));
    });
}

void frmLisaaOstolasku::LaskeErapaiva()
{
    trapped(0, moduuli, "LaskeErapaiva", [this] {
        const QString laskunPvm = teksti(QStringLiteral("txtLaskunPvm"));
        // Without an invoice date there is no day to count the terms from, so the boxes stay as
        // they are.
        if (laskunPvm.isEmpty()) return;
        const QDate paiva = vb::CDate(laskunPvm).date();
        const std::optional<ostolaskunsyotto::Myyjakortti> kortti =
            ostolaskunsyotto::myyjaNumerolla(teksti(QStringLiteral("txtMyyjanNumero")));
        if (!kortti) return;
        // The terms are free text in the card's field Vapaa1. The result can carry an error text
        // and usable terms at the same time, so `virhe` alone does not decide what is written
        // below.
        const ostolaskunsyotto::Maksuehto ehto =
            ostolaskunsyotto::lueMaksuehto(kortti->value(QStringLiteral("Vapaa1")));
        // Terms without a net period touch neither the due date nor the discount boxes.
        if (!ehto.netto) return;
        // "netto" twice: nothing is set; two discounts: the due date is.
        if (!ehto.virhe.isEmpty() && !ehto.kassaAle) {
            ui::MsgBox(ehto.virhe);
            return;
        }
        // The days are counted from the invoice date over month ends: 20.1.2024 with 14 days net
        // gives 3.2.2024.
        asetaTeksti(QStringLiteral("txtErapaiva"), paivaTekstina(paiva.addDays(ehto.nettopaivat)));
        // An error reaching this point came with a discount: the due date just written stands, and
        // the discount boxes keep what they held.
        if (!ehto.virhe.isEmpty()) {
            ui::MsgBox(ehto.virhe);
            return;
        }
        // Terms without a discount empty the boxes, so that an earlier seller's discount does not
        // remain. The order matters: a change in txtKalePros runs its handler, which writes
        // txtKassaSumma anew, so that box has to be emptied after it.
        if (!ehto.kassaAle) {
            for (const QString& nimi :
                 {QStringLiteral("txtKalePros"), QStringLiteral("txtKassaSumma"), QStringLiteral("txtKassaErapaiva")})
                asetaTeksti(nimi, QString());
            return;
        }
        // A changed percentage runs txtKalePros_Change, which works out the discount and the
        // discounted sum from the sum box. Only the last day of the discount is left to write
        // here.
        asetaTeksti(QStringLiteral("txtKalePros"), ehto.prosentti);
        asetaTeksti(QStringLiteral("txtKassaErapaiva"), paivaTekstina(paiva.addDays(ehto.kassapaivat)));
    });
}

// ---- sum and cash discount ----

// Neither discount box rewrites the other while the window opens: the loaded values stand.
void frmLisaaOstolasku::txtKalePros_Change()
{
    // Without the guard the two handlers would call each other: the discount written here would
    // make txtKassaAle_Change work the percentage out again and write it over what the user is
    // typing.
    if (kassaAleKirjoitetaan_ || ohjelmaKirjoittaa()) return;
    kassaAleKirjoitetaan_ = true;
    const auto ale = ostolaskunsyotto::kassaAleProsentista(fe_yleisval(teksti(QStringLiteral("txtSumma"))),
                                                           fe_yleisval(teksti(QStringLiteral("txtKalePros"))));
    asetaTeksti(QStringLiteral("txtKassaAle"), ostolaskunsyotto::kaksiDesimaalia(ale.alennus));
    asetaTeksti(QStringLiteral("txtKassaSumma"), ostolaskunsyotto::kaksiDesimaalia(ale.kassasumma));
    kassaAleKirjoitetaan_ = false;
}

void frmLisaaOstolasku::txtKassaAle_Change()
{
    if (kassaAleKirjoitetaan_ || ohjelmaKirjoittaa()) return;
    kassaAleKirjoitetaan_ = true;
    const auto ale = ostolaskunsyotto::kassaAleAlennuksesta(fe_yleisval(teksti(QStringLiteral("txtSumma"))),
                                                            fe_yleisval(teksti(QStringLiteral("txtKassaAle"))));
    asetaTeksti(QStringLiteral("txtKalePros"), QString::number(ale.prosentti).replace(u'.', u','));
    // QString::number uses a decimal point and at most six significant digits; the point is turned
    // into the comma used in the boxes, so 2.5 is shown as 2,5.
    asetaTeksti(QStringLiteral("txtKassaSumma"), ostolaskunsyotto::kaksiDesimaalia(ale.kassasumma));
    kassaAleKirjoitetaan_ = false;
}

void frmLisaaOstolasku::txtSumma_Change()
{
    if (ohjelmaKirjoittaa()) return;
    QLineEdit* summa = laatikko(QStringLiteral("txtSumma"));
    const double s = fe_yleisval(summa->text());
    const double prosentti = fe_yleisval(teksti(QStringLiteral("txtKalePros")));
    if (prosentti != 0) {
        kassaAleKirjoitetaan_ = true;
        asetaTeksti(QStringLiteral("txtKassaSumma"),
                    ostolaskunsyotto::kaksiDesimaalia(ostolaskunsyotto::kassaAleProsentista(s, prosentti).kassasumma));
        kassaAleKirjoitetaan_ = false;
    }
    // The total shown and the sums of the posting tab follow each change of the sum, whether it
    // was typed or came from a barcode.
    findChild<QLabel*>(QStringLiteral("pnlLoppusumma"))->setText(ostolaskunsyotto::summaTekstina(s));
    tiliointi_->AsetaTilioinninSummat();
    // The focus returns to the sum box, so that typing can go on after each keystroke. A program
    // write made through asetaTeksti therefore moves the focus here too.
    summa->setFocus();
}

// A typed currency suffix (marks or euros) is converted at once.
void frmLisaaOstolasku::muunnaRahamaara(QLineEdit* laatikko)
{
    // The box is rewritten even when no suffix was typed, so its text afterwards is in the form
    // kaksiDesimaalia gives.
    laatikko->setText(ostolaskunsyotto::kaksiDesimaalia(fe_yleisval(laatikko->text())));
}

// ---- account, IBAN and bank ----

bool frmLisaaOstolasku::hyvaksytaanko(QLineEdit* laatikko, bool kelpaa, const QString& kysymys)
{
    const QString arvo = laatikko->text();
    // An acceptance holds for one exact text in one box. Changing a single character brings the
    // question back, and a newly accepted text replaces the earlier one.
    if (kelpaa || hyvaksytyt_.value(laatikko->objectName()) == arvo) return true;
    // No is the default button, so a stray Enter does not accept a doubtful number.
    if (ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes) {
        ui::focusToReplace(laatikko);
        return false;
    }
    hyvaksytyt_.insert(laatikko->objectName(), arvo);
    return true;
}

// False means that the user was sent back to the box, and that nothing was derived from the
// number.
bool frmLisaaOstolasku::txtTili_LostFocus()
{
    QLineEdit* tili = laatikko(QStringLiteral("txtTili"));
    // The spaces go before the check, so the number is checked, remembered as accepted and used
    // for the IBAN in the same form.
    tili->setText(tili->text().remove(u' '));
    const QString t = tili->text();
    if (!hyvaksytaanko(tili, t.isEmpty() || fe_TarkistaTili(t),
                       QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?")))
        return false;
    // The IBAN and BIC are derived only when both are empty, so neither is overwritten when the
    // user has entered one of them.
    if (!t.isEmpty() && teksti(QStringLiteral("txtIBAN")).isEmpty() && teksti(QStringLiteral("txtBIC")).isEmpty()) {
        asetaTeksti(QStringLiteral("txtIBAN"), fe_IBAN(t, 1));
        // The second argument of fe_BIC selects the result: 0 for the BIC box, 1 for the bank box.
        asetaTeksti(QStringLiteral("txtBIC"), fe_BIC(t, 0));
        asetaTeksti(QStringLiteral("txtPankki"), fe_BIC(t, 1));
    }
    return true;
}

bool frmLisaaOstolasku::txtIBAN_LostFocus()
{
    QLineEdit* iban = laatikko(QStringLiteral("txtIBAN"));
    const QString i = iban->text();
    // Only numbers beginning with FI, in either case, are checked; others pass without a question.
    // The check gets a copy without spaces, so the box keeps the grouping the user typed.
    const bool tarkistettava = i.startsWith(QLatin1String("FI"), Qt::CaseInsensitive);
    if (!hyvaksytaanko(iban, !tarkistettava || fe_TarkistaIBAN(QString(i).remove(u' ')),
                       QStringLiteral("IBAN-tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?")))
        return false;
    // An account number already in its box is kept, and the BIC and bank with it.
    if (!teksti(QStringLiteral("txtTili")).isEmpty()) return true;
    const QString tili = fe_suomitili(i);
    asetaTeksti(QStringLiteral("txtTili"), tili);
    // When no national account number comes out of the IBAN, the BIC and the bank stay as the user
    // left them.
    if (tili.isEmpty()) return true;
    asetaTeksti(QStringLiteral("txtBIC"), fe_BIC(tili, 0));
    asetaTeksti(QStringLiteral("txtPankki"), fe_BIC(tili, 1));
    return true;
}

void frmLisaaOstolasku::cmdMuodostaIBANBIC_Click()
{
    // The question is asked only when there is something to overwrite; with both boxes empty the
    // values are written straight away.
    const bool vanhoja = !teksti(QStringLiteral("txtIBAN")).isEmpty() || !teksti(QStringLiteral("txtBIC")).isEmpty();
    if (vanhoja
        && ui::MsgBox(
               QStringLiteral("Kirjoitetaanko kansallisen tilinumeron mukainen IBAN ja BIC vanhojen tietojen päälle?"),
               ui::vbYesNo)
            != ui::vbYes)
        return;
    const QString tili = teksti(QStringLiteral("txtTili"));
    asetaTeksti(QStringLiteral("txtIBAN"), fe_IBAN(tili, 1));
    asetaTeksti(QStringLiteral("txtBIC"), fe_BIC(tili, 0));
}

// ---- the register's seller dialogs ----

void frmLisaaOstolasku::cmdTallennaMyyja_Click()
{
    if (!teksti(QStringLiteral("txtMyyjanNumero")).isEmpty()) {
        ui::MsgBox(QStringLiteral("Tekstikentässä on jo myyjänumero. Tämä ei liene uusi myyjä. En tallenna."));
        return;
    }
    if (const auto& lisaa = core::hooks().addSeller) lisaa(this);
    // The number is read only after the hook has returned, so a number it has put into the box is
    // the one whose template is chosen.
    tiliointi_->AsetaTiliointipohja(teksti(QStringLiteral("txtMyyjanNumero")));
}

void frmLisaaOstolasku::cmdPaivitaMyyja_Click()
{
    trapped(0, lomake, "cmdPaivitaMyyja_Click", [this] {
        const QString numero = teksti(QStringLiteral("txtMyyjanNumero"));
        if (numero.isEmpty()) {
            ui::MsgBox(QStringLiteral("Tekstikentässä ei ole myyjänumeroa. En voi etsiä kortistosta."));
            return;
        }
        // The register is asked first, so the update hook runs only for a seller number that was
        // found there.
        if (!ostolaskunsyotto::myyjaNumerolla(numero)) {
            ui::MsgBox(QStringLiteral(
                "Myyjänumeroa ei löydy kortistosta. Jos myyjä on uusi, voit tyhjentää myyjänumero-kentän "
                "ja painaa 'Tallenna myyjä'."));
            return;
        }
        if (const auto& paivita = core::hooks().updateSeller) paivita(this);
    });
}

// ---- bank barcode ----

void frmLisaaOstolasku::cmdLueViivakoodi_Click()
{
    trapped(0, lomake, "cmdLueViivakoodi_Click", [this] {
        const QString koodi = ui::InputBox(QStringLiteral("Lue viivakoodi"), QStringLiteral("Viivakoodin luku"));
        // Cancelling the prompt also gives an empty text, so both end here with the invoice
        // unchanged.
        if (koodi.isEmpty()) return;
        const ostolaskunsyotto::Viivakoodi v = ostolaskunsyotto::lueViivakoodi(koodi);
        if (!v.virhe.isEmpty()) {
            ui::MsgBox(v.virhe);
            return;
        }
        const ui::BusyCursor tiimalasi;
        // The first tab comes forward so that the user sees the boxes being filled.
        valilehdet_->setCurrentIndex(0);
        if (v.versio == 0) return;
        double summa = v.summa;
        const bool markkayritys = gRahayksikko == QLatin1String("mk");
        // Version 2 carries its sum in euros and version 1 in marks; it is converted only when the
        // program's own unit is the other one. The sums of other versions are used as read.
        if (v.versio == 2 && markkayritys)
            summa = fe_yleisval(fe_EuroistaMarkoiksi(ostolaskunsyotto::kaksiDesimaalia(summa)));
        if (v.versio == 1 && !markkayritys)
            summa = fe_yleisval(fe_MarkoistaEuroiksi(ostolaskunsyotto::kaksiDesimaalia(summa)));
        asetaTeksti(QStringLiteral("txtSumma"), ostolaskunsyotto::kaksiDesimaalia(summa));
        // From version 4 on the barcode holds an IBAN, and the national number is derived from it.
        // Earlier versions hold the national number, and their IBAN and BIC are worked out below
        // once a seller has been found.
        if (v.versio >= 4) {
            asetaTeksti(QStringLiteral("txtViitenumero"), v.viite);
            asetaTeksti(QStringLiteral("txtIBAN"), v.iban);
            asetaTeksti(QStringLiteral("txtTili"), fe_suomitili(v.iban));
            asetaTeksti(QStringLiteral("txtBIC"), fe_BIC(v.iban, 0));
        } else {
            asetaTeksti(QStringLiteral("txtTili"), v.tili);
        }
        const std::optional<ostolaskunsyotto::Myyjakortti> kortti =
            ostolaskunsyotto::myyjaTililla(teksti(QStringLiteral("txtTili")), v.versio >= 4 ? v.iban : QString());
        // When no seller has this account, the name, number and description boxes are not touched,
        // while the sum, account, reference and due date still come from the barcode.
        if (kortti) {
            asetaTeksti(QStringLiteral("txtMyyjanNimi"), kortti->value(QStringLiteral("Nimi")));
            numeroOhjelmalta_ = true;
            asetaTeksti(QStringLiteral("txtMyyjanNumero"), kortti->value(QStringLiteral("Numero")));
            numeroOhjelmalta_ = false;
            asetaTeksti(QStringLiteral("txtPankki"), kortti->value(QStringLiteral("Pankki")));
            if (v.versio < 4 && !teksti(QStringLiteral("txtTili")).isEmpty()) {
                asetaTeksti(QStringLiteral("txtIBAN"), fe_IBAN(teksti(QStringLiteral("txtTili")), 1));
                asetaTeksti(QStringLiteral("txtBIC"), fe_BIC(teksti(QStringLiteral("txtTili")), 0));
            }
            asetaTeksti(QStringLiteral("txtSelostus"), kortti->value(QStringLiteral("Oletusselostus")));
            // The number was written under numeroOhjelmalta_, so its change handler chose no
            // template; it is chosen here instead.
            tiliointi_->AsetaTiliointipohja(kortti->value(QStringLiteral("Numero")));
        }
        if (v.versio < 4) asetaTeksti(QStringLiteral("txtViitenumero"), v.viite);
        // The due date comes from the barcode, not from the seller's terms. A barcode without one
        // empties the box, so that no earlier date is taken for this invoice's.
        asetaTeksti(QStringLiteral("txtErapaiva"), v.erapaiva ? paivaTekstina(*v.erapaiva) : QString());
    });
}
