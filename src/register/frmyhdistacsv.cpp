/*
 * Lets the user map columns of a csv file onto the fields of a recordset and then appends the file
 * through yhdistaCsvTiedosto. se_RsYhdistaCsv drives it: it makes the dialog, adds the field rows
 * with lisaaKenttarivit, runs it modally and reads back the file, the mapping and the tag. The tag
 * becomes "aja" only when cmdAloita_Click has found a file and got a yes. The boxes kept in rivit_
 * are shared by the samples, the clearing and the final mapping. Layout is worked out in twips and
 * turned into pixels when controls are placed.
 */
#include "register/frmyhdistacsv.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "core/valikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/numbers.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {

// The lengths in this group are twips, 1440 to the inch; the others are counts of rows, columns,
// fields and lines.
constexpr int riviVali = 350;
constexpr int sarakeVali = 4000;
constexpr int rivejaSarakkeessa = 23;
constexpr int sarakkeitaEnintaan = 3;
constexpr int esimerkkikenttia = 40;
constexpr int esikatselurivit = 50;
constexpr int kenttalistanLeveys = 2700;
constexpr int mallinLeveys = 1900;
constexpr int reuna = 120;

// Made-up lines in the forms the dialog explains: a company, a street, a postal code with a
// town and a telephone number.
const QString esimerkkirivi = QStringLiteral("Malli Oy;Esimerkkitie 1;00100 HELSINKI;09 123 4567");
const QString vinkinEsimerkki1 = QStringLiteral("Malli Oy;Esimerkkitie 1;00100 HELSINKI");
// Shows the quoting rule: inside a quoted field a doubled quote stands for one quote, so the first
// field reads Kauppa "Esimerkki" Ky.
const QString vinkinEsimerkki2 = QStringLiteral("\"Kauppa \"\"Esimerkki\"\" Ky\";Mallikatu 2;33100 TAMPERE");

const QString naytaVinkkiOtsikko = QStringLiteral("Näytä &vinkki");
const QString piilotaVinkkiOtsikko = QStringLiteral("Piilota &vinkki");

// The design row 0: labels at the top of the mapping area, the boxes 40 twips higher.
const CsvRivinPaikat mallirivi{
    {reuna, 3000, 1800, 255}, {1980, 2960, 540, 315}, {2550, 3000, 240, 255}, {2820, 2960, 540, 315}, {}, {}};

QString vinkkiteksti()
{
    return QStringLiteral("TIETOJEN SIIRTÄMINEN MUISTA OHJELMISTA:\n\n")
        + QStringLiteral("Muiden ohjelmien tuottamien tiedostojen lukeminen kortiston jatkeeksi onnistuu ")
        + QStringLiteral("tallentamalla muusta ohjelmasta csv-luetteloerotintiedosto, ")
        + QStringLiteral("jossa jokainen tietue on omalla rivillään ja tiedot on erotettu toisistaan ")
        + QStringLiteral("puolipisteellä (;) sekä tarvittaessa lainausmerkkien () sisällä. \n")
        + QStringLiteral("Tiedosto on esim muotoa: \n") + vinkinEsimerkki1 + QStringLiteral("\n\n") + vinkinEsimerkki2
        + QStringLiteral("\n\n") + QStringLiteral("Jos saat tuotavan aineiston Excelin 97 versioon, tallenna ")
        + QStringLiteral("se csv luetteloerotintiedostoksi valinnalla TIEDOSTO|TALLENNA NIMELLÄ ")
        + QStringLiteral("ja valitse vasemmalta alhaalta TALLENNUSMUOTO: CSV (luetteloerotin)\n\n")
        + QStringLiteral("Monissa osoitekortistoissa postinumero ja postitoimipaikka on ")
        + QStringLiteral("eri kentissä. Kenttien yhdistäminen PAIKKA kenttään onnistuu tässä ikkunassa ")
        + QStringLiteral("määrittämällä molemmat kentät tuotaviksi: \n")
        + QStringLiteral(
               "Tuo kenttä:[kentän numero, jossa on postinumero] ja kenttä: [kentän numero, jossa on "
               "postitoimipaikka] ");
}

// The mapping columns n rows take.
int sarakkeita(int n)
{
    // Rounds up: 23 fields fit in one column, 24 need two. No fields still gives 1, and 70 fields
    // would give 4 but are held at 3.
    return std::clamp((n + rivejaSarakkeessa - 1) / rivejaSarakkeessa, 1, sarakkeitaEnintaan);
}

int twipseina(int pikselit)
{
    // Turns a font height into the unit of the layout, using the pixel size of one inch as
    // divisor. With 96 pixels to the inch, 20 pixels become 20 * 1440 / 96 = 300 twips.
    // Multiplying first keeps the integer division from losing the fraction early.
    return pikselit * 1440 / ui::twipsToPixels(1440);
}

// A sample: the two columns of the line joined by a blank, also when the second is empty.
QString malli(const QString& rivi, const QLineEdit* liita, const QLineEdit* liita2)
{
    // Column numbers go through csvSarake here as in liitokset(), so a sample is built from the
    // same columns that the merge is given.
    return fe_CsvKentta(rivi, csvSarake(liita->text())) + QLatin1Char(' ')
        + fe_CsvKentta(rivi, csvSarake(liita2->text()));
}

}  // namespace

CsvRivinPaikat csvRivinPaikat(const CsvRivinPaikat& malli, int i)
{
    // Rows count from 1 and fill a column downwards. Row 24 gives column 1 and row 1 in it, a
    // shift of 4000 right and 350 down from the design row. Past row 69 the column stays at 2, so
    // row 70 becomes its row 24 and the last column simply grows longer.
    const int sarake = std::min((i - 1) / rivejaSarakkeessa, sarakkeitaEnintaan - 1);
    const int rivi = i - sarake * rivejaSarakkeessa;
    const QPoint siirto(sarake * sarakeVali, rivi * riviVali);
    return {malli.kentta.translated(siirto), malli.liita.translated(siirto), malli.plus.translated(siirto),
            malli.liita2.translated(siirto), malli.malli.translated(siirto), malli.malli2.translated(siirto)};
}

int csvSarake(const QString& teksti)
{
    // No line has more fields than this; a larger number is past the end of every line.
    constexpr double suurin = 32767;
    // The range is checked as a double before the conversion, so a value too large for an integer
    // never reaches vb::CLng. A result of 0 means no column: 7 gives 7, while 0.4, a negative
    // number and 40000 all give 0.
    const double numero = fe_yleisval(teksti);
    return numero >= 0.5 && numero <= suurin ? vb::CLng(numero) : 0;
}

void se_RsYhdistaCsv(jet::Recordset& rs)
{
    QString tiedosto;
    QList<CsvLiitos> liitokset;
    // The dialog lives only inside this block, so its file and mapping are copied out before it is
    // destroyed. The merge then runs with the window gone and outside this trap.
    const bool aja = trapped(2052, "euro", "se_RsYhdistaCsv", false, [&] {
        frmYhdistaCSV dialogi(QApplication::activeWindow());
        QStringList kentat;
        // Names are gathered in recordset order, which makes entry k of the mapping belong to
        // rs.field(k).
        for (int kentta = 0; kentta < rs.fieldCount(); ++kentta) kentat << rs.field(kentta).name;
        dialogi.lisaaKenttarivit(kentat);
        dialogi.exec();
        tiedosto = dialogi.tiedosto();
        liitokset = dialogi.liitokset();
        // Closing or cancelling leaves another tag, so nothing is merged. The file is looked for
        // again because it may have disappeared since the dialog accepted it.
        return dialogi.tag() == QLatin1String("aja") && fe_OnkoTiedosto(tiedosto);
    });
    if (aja) yhdistaCsvTiedosto(rs, tiedosto, liitokset);
}

frmYhdistaCSV::frmYhdistaCSV(QWidget* vanhempi)
    : QDialog(vanhempi,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmYhdistaCSV"));
    ui::setCaption(this,
                   QStringLiteral("Yhdistä siirtotiedosto (csv siirtotiedosto: ") + esimerkkirivi + QLatin1Char(')'));
    // These steps make the controls that don't depend on the recordset. The dialog has no field
    // rows and no fitted size until lisaaKenttarivit is called, which relies on the line, the
    // labels and the tip panel made here.
    rakennaYlaosa();
    rakennaPiilotetut();
    rakennaVinkki();
    se_DebugOtsikko(this);
}

// The rectangle is relative to the control's parent. Inside this method the parameter hides the
// conversion function of the same name.
void frmYhdistaCSV::sijoita(QWidget* kontrolli, const QRect& twipseina)
{
    kontrolli->setGeometry(ui::twipsToPixels(twipseina));
}

void frmYhdistaCSV::rakennaYlaosa()
{
    auto* Label1 = ui::control<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("&Yhdistettävä tiedosto:"));
    sijoita(Label1, {reuna, 165, 2100, 255});
    txtTiedosto_ = ui::control<QLineEdit>(this, QStringLiteral("txtTiedosto"));
    sijoita(txtTiedosto_, {2300, 120, 7800, 315});
    // A label can't take focus itself; as its buddy, the box gets the focus when the label's Alt
    // key is pressed.
    Label1->setBuddy(txtTiedosto_);
    nappi(QStringLiteral("cmdValitse"), QStringLiteral("&valitse"), {10200, 105, 1100, 345},
          &frmYhdistaCSV::cmdValitse_Click);

    auto* Label4 = ui::control<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("&Erotinmerkki"));
    sijoita(Label4, {reuna, 585, 2100, 255});
    auto* cboErotin = ui::control<QComboBox>(this, QStringLiteral("cboErotin"));
    cboErotin->addItems({QStringLiteral("sarkain {tab}"), QStringLiteral(";"), QStringLiteral(",")});
    cboErotin->setCurrentIndex(1);
    sijoita(cboErotin, {2300, 540, 1800, 315});
    Label4->setBuddy(cboErotin);

    txtSisalto_ = ui::control<QPlainTextEdit>(this, QStringLiteral("txtSisalto"));
    txtSisalto_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSisalto_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSisalto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSisalto_->setPlainText(QStringLiteral("(valitse tuotava tiedosto)\n"));
    sijoita(txtSisalto_, {reuna, 960, 11180, 1800});

    // As the default button it makes Enter in a text box run the harmless test read instead of
    // starting the merge.
    nappi(QStringLiteral("cmdTestaa"), QStringLiteral("&Testaa"), {11500, 105, 2100, 345},
          &frmYhdistaCSV::cmdTestaa_Click)
        ->setDefault(true);
    nappi(QStringLiteral("cmdAloita"), QStringLiteral("&Aloita"), {11500, 540, 2100, 345},
          &frmYhdistaCSV::cmdAloita_Click);
    nappi(QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"), {11500, 975, 2100, 345}, &frmYhdistaCSV::reject);
    cmdNaytaVinkki_ = nappi(QStringLiteral("cmdNaytaVinkki"), naytaVinkkiOtsikko, {13700, 105, 2400, 345},
                            &frmYhdistaCSV::cmdNaytaVinkki_Click);
    nappi(QStringLiteral("Command1"), QStringLiteral("Viimekertaiset numerot"), {13700, 540, 2400, 345},
          &frmYhdistaCSV::Command1_Click);
    nappi(QStringLiteral("cmdTyhjenna"), QStringLiteral("Tyhjennä"), {13700, 975, 2400, 345},
          &frmYhdistaCSV::cmdTyhjenna_Click);

    // The headings stand at the height of the hidden design row; field row 1 begins 350 twips
    // lower, so they don't collide. Only the first mapping column has headings.
    ruudukonOtsikko(0, QStringLiteral("Tuo kenttä"), {1200, 3000, 1320, 255}, Qt::AlignRight);
    ruudukonOtsikko(1, QStringLiteral("ja kenttä"), {2820, 3000, 1100, 255}, Qt::AlignLeft);
    Line1_ = ui::control<QFrame>(this, QStringLiteral("Line1"));
    Line1_->setFrameShape(QFrame::VLine);
    Line1_->setFrameShadow(QFrame::Sunken);
    // Created without a position, since its place depends on how many mapping columns the fields
    // take; lisaaKenttarivit sets it.
    lblEsim_ = ui::control<QLabel>(this, QStringLiteral("lblEsim"));
    lblEsim_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Text from the file is shown literally; otherwise a QLabel could take a field holding tags
    // for rich text.
    lblEsim_->setTextFormat(Qt::PlainText);
    lblFields_ = ui::control<QLabel>(this, QStringLiteral("lblFields"));
    lblFields_->hide();
}

// Returns the button so that a caller can go on to make it the default or keep it for changing its
// caption.
QPushButton* frmYhdistaCSV::nappi(const QString& nimi, const QString& otsikko, const QRect& paikka,
                                  void (frmYhdistaCSV::*kasittelija)())
{
    auto* painike = ui::control<QPushButton>(this, nimi, otsikko);
    sijoita(painike, paikka);
    ui::onClicked(painike, this, kasittelija);
    return painike;
}

void frmYhdistaCSV::ruudukonOtsikko(int indeksi, const QString& otsikko, const QRect& paikka, Qt::Alignment tasaus)
{
    auto* otsake = ui::arrayControl<QLabel>(this, QStringLiteral("Label2"), indeksi, otsikko);
    otsake->setAlignment(tasaus | Qt::AlignVCenter);
    sijoita(otsake, paikka);
}

// The controls of the merge modes and the letter conversion, which take no part in this
// program's merge: it always appends and reads the file as it is.
void frmYhdistaCSV::rakennaPiilotetut()
{
    auto* fraLisaystapa = ui::control<QGroupBox>(this, QStringLiteral("fraLisaystapa"), QStringLiteral("Lisäystapa"));
    ui::control<QRadioButton>(fraLisaystapa, QStringLiteral("optLiitaJatkoksi"), QStringLiteral("Liitä jatkoksi"))
        ->setChecked(true);
    ui::control<QRadioButton>(fraLisaystapa, QStringLiteral("optPaivitaKohdistaen"),
                              QStringLiteral("Päivitä kohdistaen"));
    // Hiding the group hides its two radio buttons too. The controls below are children of the
    // dialog and are hidden one by one, which also keeps these unplaced controls out of the size
    // that sovitaKoko computes.
    fraLisaystapa->hide();
    for (const char* nimi : {"cboKohdistuskentta", "cboCsvKohdistus"})
        ui::control<QComboBox>(this, QString::fromLatin1(nimi))->hide();
    ui::control<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("= csv kenttä"))->hide();
    ui::control<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("ääkkös&muunnos"))->hide();
    auto* cboSkandit = ui::control<QComboBox>(this, QStringLiteral("cboSkandit"));
    cboSkandit->addItem(QStringLiteral("ei muunneta"));
    cboSkandit->hide();
}

void frmYhdistaCSV::rakennaVinkki()
{
    SSPanel1_ = ui::control<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1_->setFrameShape(QFrame::Panel);
    SSPanel1_->setFrameShadow(QFrame::Raised);
    // Without its own background the panel would let the field list and samples beneath it show
    // through the text.
    SSPanel1_->setAutoFillBackground(true);
    lblVinkki_ = ui::control<QLabel>(SSPanel1_, QStringLiteral("lblVinkki"));
    lblVinkki_->setTextFormat(Qt::PlainText);
    // The wrapped text's height depends on its width, so the panel gets its geometry in sovitaKoko
    // once the dialog's width is known.
    lblVinkki_->setWordWrap(true);
    lblVinkki_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblVinkki_->setText(vinkkiteksti());
    SSPanel1_->hide();
}

// Call it once, before the dialog is shown: it appends rows to rivit_ without removing earlier
// ones.
void frmYhdistaCSV::lisaaKenttarivit(const QStringList& kentat)
{
    const int n = static_cast<int>(kentat.size());
    lblFields_->setText(QString::number(n));
    // The field list stands right of the mapping columns in use, the samples right of the list.
    const int viiva = reuna + sarakkeita(n) * sarakeVali;
    // Room for the 40 lines that cmdTestaa_Click writes into the list, plus a little slack,
    // measured with the label's own font.
    const int listanKorkeus = twipseina(lblEsim_->fontMetrics().lineSpacing() * esimerkkikenttia) + 120;
    // With 30 fields there are two mapping columns, so the line stands at 120 + 2 * 4000 = 8120
    // twips.
    sijoita(Line1_, {viiva, mallirivi.kentta.top(), 30, listanKorkeus});
    sijoita(lblEsim_, {viiva + reuna, mallirivi.kentta.top(), kenttalistanLeveys, listanKorkeus});
    CsvRivinPaikat paikat = mallirivi;
    paikat.malli = {viiva + reuna + kenttalistanLeveys + reuna, mallirivi.kentta.top(), mallinLeveys,
                    mallirivi.kentta.height()};
    // The two samples take 1900 + 60 + 1900 = 3860 twips. That is less than the 4000 between
    // mapping columns, so samples shifted along with their rows don't overlap the next column's.
    paikat.malli2 = paikat.malli.translated(mallinLeveys + 60, 0);

    lisaaRivi(0, QString(), paikat);
    for (int i = 1; i <= n; ++i) lisaaRivi(i, kentat[i - 1], csvRivinPaikat(paikat, i));
    // Comes last because the size is measured from the controls already placed.
    sovitaKoko();
}

// Row i's six controls; row 0 is the hidden design row.
void frmYhdistaCSV::lisaaRivi(int i, const QString& kentta, const CsvRivinPaikat& paikat)
{
    const auto nimio = [this, i](const QString& nimi, const QString& teksti, Qt::Alignment tasaus) {
        auto* nimike = ui::arrayControl<QLabel>(this, nimi, i);
        nimike->setTextFormat(Qt::PlainText);
        nimike->setText(teksti);
        nimike->setAlignment(tasaus | Qt::AlignVCenter);
        return nimike;
    };
    QLabel* lblKentta = nimio(QStringLiteral("lblKentta"), kentta, Qt::AlignRight);
    // The boxes are created row by row, first and second in turn, and Qt's default tab order
    // follows that creation order.
    auto* txtLiita = ui::arrayControl<QLineEdit>(this, QStringLiteral("txtLiita"), i);
    QLabel* lblPlus = nimio(QStringLiteral("lblPlus"), QStringLiteral("+"), Qt::AlignHCenter);
    auto* txtLiita2 = ui::arrayControl<QLineEdit>(this, QStringLiteral("txtLiita2"), i);
    const Rivi rivi{txtLiita, txtLiita2, nimio(QStringLiteral("lblMalli"), QString(), Qt::AlignLeft),
                    nimio(QStringLiteral("lblMalli2"), QString(), Qt::AlignLeft)};
    const std::pair<QWidget*, QRect> kontrollit[] = {{lblKentta, paikat.kentta}, {txtLiita, paikat.liita},
                                                     {lblPlus, paikat.plus},     {txtLiita2, paikat.liita2},
                                                     {rivi.malli, paikat.malli}, {rivi.malli2, paikat.malli2}};
    for (const auto& [kontrolli, paikka] : kontrollit) {
        sijoita(kontrolli, paikka);
        // The state is set explicitly for shown rows as well; they appear together with the
        // dialog.
        kontrolli->setHidden(i == 0);
    }
    if (i == 0) return;
    // The starting guess is that the file has the same field order as the table: field 3 takes
    // column 3. The second box stays empty, which csvSarake is meant to read as no column. The
    // design row returned above, so rivit_ starts with field 1.
    txtLiita->setText(QString::number(i));
    rivit_ << rivi;
}

// The dialog as large as its controls, and the tip over the field list and the samples.
void frmYhdistaCSV::sovitaKoko()
{
    QRect ala;
    // Tests isHidden() because no child is visible before the dialog is shown. Only direct
    // children count, as deeper ones have coordinates relative to another parent. The tip panel is
    // left out because its own size is derived from this result.
    for (QWidget* kontrolli : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!kontrolli->isHidden() && kontrolli != SSPanel1_) ala |= kontrolli->geometry();
    const int reunaPikseleina = ui::twipsToPixels(reuna);
    // QRect::right() and bottom() name the last pixel inside, hence the 1: a right edge of 999
    // with a margin of 8 gives a width of 1008.
    setFixedSize(ala.right() + 1 + reunaPikseleina, ala.bottom() + 1 + reunaPikseleina);

    const int vasen = Line1_->geometry().left();
    // width() is already the new fixed width here, so this must stay after setFixedSize.
    const int leveys = width() - vasen - reunaPikseleina;
    const int marginaali = ui::twipsToPixels(reuna);
    lblVinkki_->setGeometry(marginaali, marginaali, leveys - 2 * marginaali,
                            lblVinkki_->heightForWidth(leveys - 2 * marginaali));
    SSPanel1_->setGeometry(vasen, Line1_->geometry().top(), leveys, lblVinkki_->height() + 2 * marginaali);
    // The rows were created after the panel and would otherwise be drawn on top of it.
    SSPanel1_->raise();
}

QString frmYhdistaCSV::tiedosto() const
{
    return txtTiedosto_->text();
}

// Gives one entry for each field row in field order, also for rows with empty boxes, so that
// positions keep matching the recordset's fields.
QList<CsvLiitos> frmYhdistaCSV::liitokset() const
{
    QList<CsvLiitos> liitokset;
    for (const Rivi& rivi : rivit_)
        liitokset << CsvLiitos{csvSarake(rivi.liita->text()), csvSarake(rivi.liita2->text())};
    return liitokset;
}

// Qt also comes here for Esc and for the title bar's close button, so those ways out set the same
// tag as the cancel button.
void frmYhdistaCSV::reject()
{
    tag_ = QStringLiteral("exit");
    QDialog::reject();
}

QString frmYhdistaCSV::saantotiedosto() const
{
    // Saving and loading both take the path from here. The folder is joined as it stands, so it
    // has to end in a separator.
    return gYrityksenHakemisto + QStringLiteral("csvmuu.oma");
}

void frmYhdistaCSV::cmdValitse_Click()
{
    se_ValitseTiedosto(txtTiedosto_, QString(), QStringLiteral("Luetaan siirtotiedosto (csv erotintiedosto)"),
                       QStringLiteral("csv erotintiedosto"), QStringLiteral("csv"));
    // A file that exists is previewed at once, without pressing the test button.
    if (fe_OnkoTiedosto(tiedosto())) cmdTestaa_Click();
}

void frmYhdistaCSV::cmdTestaa_Click()
{
    // The tip covers the list and the samples, so it's closed before they are filled, even when no
    // file is found.
    naytaVinkki(false);
    if (!fe_OnkoTiedosto(tiedosto())) return;
    const QStringList rivit = tulosteapu::lueAnsiRivit(tiedosto());
    txtSisalto_->setPlainText(rivit.mid(0, esikatselurivit).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // value() gives an empty string past the end of the list, so an empty file or one with a
    // single line needs no special case.
    const QString ensimmainen = rivit.value(0);
    const QString toinen = rivit.value(1);
    QStringList kentat;
    // The list has 40 numbered lines however many fields the line holds, so the user can read off
    // the number to type in a row.
    for (int k = 1; k <= esimerkkikenttia; ++k) kentat << vb::Str(k) + QLatin1Char(':') + fe_CsvKentta(ensimmainen, k);
    lblEsim_->setText(kentat.join(QLatin1Char('\n')));
    // Samples are refreshed only by this read; after a column number is changed they show the old
    // choice until the next test.
    for (const Rivi& rivi : rivit_) {
        rivi.malli->setText(malli(ensimmainen, rivi.liita, rivi.liita2));
        rivi.malli2->setText(malli(toinen, rivi.liita, rivi.liita2));
    }
}

void frmYhdistaCSV::cmdAloita_Click()
{
    // Saved before the checks, so the numbers typed are kept even when the file is missing or the
    // user answers no.
    se_TallennaLomakkeenOletukset(saantotiedosto(), this);
    if (!fe_OnkoTiedosto(tiedosto())) {
        ui::MsgBox(QStringLiteral("Valitse ensin tiedosto"), ui::vbOKOnly);
        txtTiedosto_->setFocus();
        return;
    }
    // Any answer but yes leaves the dialog open with its contents untouched.
    if (ui::MsgBox(QStringLiteral("Liitetään CSV tiedosto perään jatkeeksi"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("LIITETÄÄN JATKEEKSI"))
        != ui::vbYes)
        return;
    // Set only on this path; the caller reads it after exec() to tell a confirmed start from a
    // closed dialog.
    tag_ = QStringLiteral("aja");
    accept();
}

void frmYhdistaCSV::cmdTyhjenna_Click()
{
    if (ui::MsgBox(QStringLiteral("Tyhjennetäänkö allaolevat syöttöluukut"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("TYHJENNETÄÄN TUONTISÄÄNNÖT"))
        != ui::vbYes)
        return;
    // Only the boxes are emptied: the saved rules stay on disk, and the samples keep their text
    // until the next test.
    for (const Rivi& rivi : rivit_) {
        rivi.liita->clear();
        rivi.liita2->clear();
    }
}

void frmYhdistaCSV::Command1_Click()
{
    // Reads the file that cmdAloita_Click writes, so the boxes can be filled with the numbers from
    // the latest start.
    se_LueLomakkeenOletukset(saantotiedosto(), this);
}

void frmYhdistaCSV::cmdNaytaVinkki_Click()
{
    // A hidden panel is shown and a shown one hidden, so the one button works both ways.
    naytaVinkki(SSPanel1_->isHidden());
}

// The test read hides the whole panel, so that no empty panel covers the samples it fills.
void frmYhdistaCSV::naytaVinkki(bool nakyy)
{
    SSPanel1_->setVisible(nakyy);
    // The caption changes along with the panel here, so it stays right also when the test read
    // closes the tip.
    cmdNaytaVinkki_->setText(nakyy ? piilotaVinkkiOtsikko : naytaVinkkiOtsikko);
}
