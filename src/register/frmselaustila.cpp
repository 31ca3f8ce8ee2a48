#include "register/frmselaustila.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/errors.h"
#include "platform/ui/data_control.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/prompt.h"
#include "platform/ui/view_writes.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "register/koastuote.h"
#include "register/komuokkaa.h"
#include "register/kortistoikkuna.h"
#include "register/korttiasettelu.h"
#include "register/kotiedosto.h"
#include "register/tilitaydennys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "frmSelaustila";
// The card is drawn at 15 twips a pixel.
constexpr int twipsPikselissa = 15;

int px(int twips)
{
    return twips / twipsPikselissa;
}

QString kentanNimi(const QString& nimi, int kentta)
{
    if (kentta > 0 && nimi.endsWith(QLatin1String("mk"), Qt::CaseInsensitive))
        return nimi.left(nimi.size() - 2) + fe_Rahayksikko();
    return nimi;
}

}  // namespace

void frmSelaustila::ladattaessa()
{
    lisaaKortistoalueelle(this);
    Form_Load();
}

void frmSelaustila::purettaessa()
{
    puraKortistoikkuna(this);
}

frmSelaustila::frmSelaustila()
{
    setObjectName(QStringLiteral("frmSelaustila"));
    setWindowTitle(QStringLiteral("Selaustila"));
    vieritys_ = ui::control<QScrollArea>(this, QStringLiteral("scrKortti"));
    vieritys_->setFrameShape(QFrame::NoFrame);
    // Only a frame that scrolls: the keyboard belongs to the card's boxes, which scroll into sight.
    vieritys_->setFocusPolicy(Qt::NoFocus);
    kortti_ = new QWidget;
    vieritys_->setWidget(kortti_);
    vieritys_->viewport()->installEventFilter(this);
    datKortisto_ = ui::control<ui::DataControl>(kortti_, QStringLiteral("datKortisto"));
    cmdLisaa_ = ui::control<QPushButton>(kortti_, QStringLiteral("cmdLisaa"), QStringLiteral("&Lisää"));
    cmdPeruuta_ = ui::control<QPushButton>(kortti_, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    cmdPaivita_ = ui::control<QPushButton>(kortti_, QStringLiteral("cmdPaivita"), QStringLiteral("Päi&vitä"));
    cmdPoista_ = ui::control<QPushButton>(kortti_, QStringLiteral("cmdPoista"), QStringLiteral("P&oista"));
    const int napinLeveys = 1200;
    cmdLisaa_->setGeometry(px(120), px(420), px(napinLeveys), px(375));
    cmdPeruuta_->setGeometry(cmdLisaa_->geometry());
    cmdPaivita_->setGeometry(px(120 + napinLeveys + 60), px(420), px(napinLeveys), px(375));
    cmdPoista_->setGeometry(px(120 + 2 * (napinLeveys + 60)), px(420), px(napinLeveys), px(375));
    cmdPoista_->setEnabled(false);
    ui::onClicked(cmdPoista_, this, [] { MuokkaaPoista(); });
    ui::onClicked(cmdLisaa_, this, [this] {
        cmdLisaa_Click();
        // The button hides itself: what the user types next belongs in the new card's first box.
        if (QWidget* ensimmainen = laatikko(0)) ensimmainen->setFocus();
    });
    ui::onClicked(cmdPaivita_, this, &frmSelaustila::cmdPaivita_Click);
    ui::onClicked(cmdPeruuta_, this, &frmSelaustila::cmdPeruuta_Click);
    connect(datKortisto_, &ui::DataControl::repositioned, this, &frmSelaustila::datKortisto_Reposition);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(vieritys_);
}

void frmSelaustila::Form_Load()
{
    trapped(0, ikkuna, "Form_Load", [&] {
        se_DebugOtsikko(this);
        sido();
    });
}

void frmSelaustila::sido()
{
    datKortisto_->setCaption(gKortistoSana + QStringLiteral("kortisto"));
    rakennaKentat();
    datKortisto_->setRecordset(gKortistoRs);
    selaa();
    cmdPoista_->setEnabled(gKortistoRs && gKortistoRs->recordCount() > 0);
    asettele();
    updateGeometry();  // the widths the new fields need
}

void frmSelaustila::poistonJalkeen(bool rivejaJaljella)
{
    cmdPaivita_->setEnabled(false);
    cmdPoista_->setEnabled(rivejaJaljella);
}

void MuokkaaPoista()
{
    trapped(0, "KoMuokkaa", "MuokkaaPoista", [] {
        if (ui::MsgBox(QStringLiteral("Poistan tämän rivin/kortin."), ui::vbOKCancel) != ui::vbOK) return;
        ui::BusyCursor odota;
        if (gKortistoRs->editMode() != jet::EditMode::None) gKortistoRs->cancelUpdate();
        bool jaljella = true;
        try {
            jaljella = poistaNykyinenRivi(*gKortistoRs);
            ui::DataControl::announce(*gKortistoRs);
        } catch (const vb::Error& virhe) {
            if (virhe.number() != 3021) throw;  // no current row: nothing to delete
        }
        if (frmSelaustila* kortti = frmSelaustila::ladattu())
            kortti->poistonJalkeen(jaljella && gKortistoRs->recordCount() > 0);
    });
}

void frmSelaustila::rakennaKentat()
{
    qDeleteAll(Label1_);
    qDeleteAll(Text1_);
    qDeleteAll(Text2_);
    Label1_.clear();
    Text1_.clear();
    Text2_.clear();
    muistio_.clear();
    if (!gKortistoRs) return;
    for (int i = 0; i < gKortistoRs->fieldCount(); ++i) {
        const jet::FieldDef& kentta = gKortistoRs->field(i);
        const bool onMuistio = kentta.type == jet::DaoType::Memo && i > 0;
        Label1_ << ui::arrayControl<QLabel>(kortti_, QStringLiteral("Label1"), i, kentanNimi(kentta.name, i));
        auto* yksirivinen = ui::arrayControl<QLineEdit>(kortti_, QStringLiteral("Text1"), i);
        auto* monirivinen = ui::arrayControl<QPlainTextEdit>(kortti_, QStringLiteral("Text2"), i);
        for (QWidget* laatikko : {static_cast<QWidget*>(yksirivinen), static_cast<QWidget*>(monirivinen)})
            laatikko->installEventFilter(this);
        Text1_ << yksirivinen;
        Text2_ << monirivinen;
        muistio_ << onMuistio;
        datKortisto_->bind(onMuistio ? static_cast<QWidget*>(monirivinen) : yksirivinen, i);
        Label1_.last()->show();
        monirivinen->setVisible(onMuistio);
        yksirivinen->setVisible(!onMuistio);
    }
}

void frmSelaustila::asettele()
{
    using namespace korttiasettelu;
    const int korkeus = vieritys_->viewport()->height() * twipsPikselissa;
    // Labels as large as their names need, however the desktop's font measures them.
    QSize nimenKoko(px(nimiLeveys), px(nimiKorkeus));
    for (const QLabel* nimi : std::as_const(Label1_)) nimenKoko = nimenKoko.expandedTo(nimi->sizeHint());
    const int nimenLeveys = nimenKoko.width();
    const QList<KentanPaikka> paikat = asteleKortti(korkeus, muistio_, nimenLeveys * twipsPikselissa);
    int ala = vieritys_->viewport()->height();
    for (int i = 0; i < paikat.size(); ++i) {
        const KentanPaikka& p = paikat[i];
        Label1_[i]->setGeometry(px(p.nimiVasen), px(p.nimiYla), nimenLeveys, nimenKoko.height());
        Text1_[i]->setGeometry(px(p.laatikkoVasen), px(p.teksti1Yla), px(laatikkoLeveys), px(laatikkoKorkeus));
        Text2_[i]->setGeometry(px(p.laatikkoVasen), px(p.teksti2Yla), px(laatikkoLeveys),
                               px(muistio_[i] ? muistionKorkeus : laatikkoKorkeus));
        ala = qMax(ala, laatikko(i)->geometry().bottom() + px(120));
    }
    kortti_->resize(qMax(vieritys_->viewport()->width(), kentatLeveydelta(Text1_.size())), ala);
    datKortisto_->setGeometry(0, 0, vieritys_->viewport()->width(), px(345));
}

QSize frmSelaustila::sizeHint() const
{
    return {sarakkeenLeveys() - kentatLeveydelta(1) + kentatLeveydelta(Text1_.size()), QWidget::sizeHint().height()};
}

int frmSelaustila::sarakkeenLeveys() const
{
    return kentatLeveydelta(1) + vieritys_->verticalScrollBar()->sizeHint().width();
}

// The card's width from its left edge past the boxes of the first fields, as they are laid out,
// with a margin as wide as the left one.
int frmSelaustila::kentatLeveydelta(qsizetype kentat) const
{
    int oikea = 0;
    for (qsizetype i = 0; i < qMin(kentat, Text1_.size()); ++i) oikea = qMax(oikea, laatikko(int(i))->geometry().right());
    return oikea > 0 ? oikea + px(korttiasettelu::nimiVasen) : 0;
}

void frmSelaustila::naytaKentta(int kentta)
{
    const QRect alue = Label1_[kentta]->geometry().united(laatikko(kentta)->geometry());
    const int reunus = px(korttiasettelu::nimiVasen);
    vieritys_->ensureVisible(alue.center().x(), alue.center().y(), alue.width() / 2 + reunus,
                             alue.height() / 2 + reunus);
}

bool frmSelaustila::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (kohde == vieritys_->viewport() && tapahtuma->type() == QEvent::Resize) {
        asettele();
        return false;
    }
    const int kentta = static_cast<int>(qMax(Text1_.indexOf(kohde), Text2_.indexOf(kohde)));
    if (kentta < 0) return QWidget::eventFilter(kohde, tapahtuma);
    // Once the scroll area has brought the box into view, its label comes with it.
    if (tapahtuma->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, [this, kentta] {
            if (kentta < Label1_.size()) naytaKentta(kentta);
        });
    // A box left for "Peruuta" holds a value about to be thrown away: no question about it.
    if (tapahtuma->type() == QEvent::FocusOut && Text1_.indexOf(kohde) >= 0
        && QApplication::focusWidget() != cmdPeruuta_)
        Text1_LostFocus(kentta);
    if (tapahtuma->type() == QEvent::KeyPress) return painettu(kentta, *static_cast<QKeyEvent*>(tapahtuma));
    return QWidget::eventFilter(kohde, tapahtuma);
}

// Enter, Down and Up move through the card's boxes, memos among them, as Tab and Shift+Tab do. In
// a memo Enter is not let through: the line break it would type there is a value nobody meant;
// Ctrl+Enter types one.
bool frmSelaustila::painettu(int kentta, const QKeyEvent& painallus)
{
    const int nappain = painallus.key();
    const bool enter = nappain == Qt::Key_Return || nappain == Qt::Key_Enter;
    auto* muistio = qobject_cast<QPlainTextEdit*>(laatikko(kentta));
    if (enter && muistio && (painallus.modifiers() & Qt::ControlModifier)) {
        Text_KeyDown(kentta);
        muistio->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    if (nappain == Qt::Key_Down || nappain == Qt::Key_Up || enter) {
        // The key reaches a line box; the focus moves once it has.
        const bool eteenpain = nappain != Qt::Key_Up;
        QTimer::singleShot(0, this, [this, eteenpain] { focusNextPrevChild(eteenpain); });
        return enter && muistio;
    }
    // Only a change the user makes starts an edit: Tab or a copy leaves the card as it was.
    if (ui::typesIntoBox(painallus)) Text_KeyDown(kentta);
    return false;
}

QWidget* frmSelaustila::laatikko(int kentta) const
{
    return muistio_.value(kentta) ? Text2_.value(kentta) : Text1_.value(kentta);
}

QString frmSelaustila::laatikonTeksti(int kentta) const
{
    const QWidget* l = laatikko(kentta);
    if (const auto* rivi = qobject_cast<const QLineEdit*>(l)) return rivi->text();
    if (const auto* teksti = qobject_cast<const QPlainTextEdit*>(l)) return teksti->toPlainText();
    return {};
}

void frmSelaustila::asetaLaatikonTeksti(int kentta, const QString& teksti)
{
    QWidget* l = laatikko(kentta);
    if (auto* rivi = qobject_cast<QLineEdit*>(l))
        rivi->setText(teksti);
    else if (auto* moni = qobject_cast<QPlainTextEdit*>(l))
        moni->setPlainText(teksti);
}

QString frmSelaustila::tallennettu(int kentta) const
{
    const bool kortilla = !datKortisto_->atMarker() && gKortistoRs->editMode() != jet::EditMode::Add;
    if (!kortilla) return {};
    try {
        return gKortistoRs->value(kentta).toString();
    } catch (const vb::Error& poistettu) {
        // A card another workstation deleted has nothing stored.
        if (poistettu.number() != jet::errRecordDeleted) throw;
        return {};
    }
}

void frmSelaustila::Text1_LostFocus(int kentta)
{
    if (tarkistetaan_) return;
    tarkistetaan_ = true;
    trapped(0, ikkuna, "Text1_LostFocus", [&] {
        const QString nimi = Label1_[kentta]->text();
        const QString teksti = laatikonTeksti(kentta);
        // The value as stored was accepted before it was: only a changed one is asked about.
        const bool hyvaksytty = teksti == tallennettu(kentta)
            || (nimi == QLatin1String("Tili") ? hyvaksytaankoTili(teksti)
                : nimi == QLatin1String("IBAN") ? hyvaksytaankoIban(teksti)
                                                : true);
        if (!hyvaksytty) {
            ui::focusToReplace(static_cast<QLineEdit*>(Text1_[kentta]));
            return;
        }
        if (gKortistoTaulu != QStringLiteral("Myyjät") || Text1_.size() <= myyjakentta::bic) return;
        Pankkitiedot tiedot{laatikonTeksti(myyjakentta::pankki), laatikonTeksti(myyjakentta::tili),
                            laatikonTeksti(myyjakentta::iban), laatikonTeksti(myyjakentta::bic)};
        taydennaKortilla(kentta, tiedot);
        const QList<QPair<int, QString>> taytetyt{{myyjakentta::pankki, tiedot.pankki},
                                                  {myyjakentta::tili, tiedot.tili},
                                                  {myyjakentta::iban, tiedot.iban},
                                                  {myyjakentta::bic, tiedot.bic}};
        for (const auto& [kohta, arvo] : taytetyt)
            if (laatikonTeksti(kohta) != arvo) asetaLaatikonTeksti(kohta, arvo);
    });
    tarkistetaan_ = false;
}

void frmSelaustila::Text_KeyDown(int kentta)
{
    trapped(0, ikkuna, "Text1_KeyDown", [&] {
        muokattava_ = kentta;
        if (datKortisto_->atMarker() && gKortistoRs->editMode() == jet::EditMode::None)
            cmdLisaa_Click();
        else if (gKortistoRs->editMode() != jet::EditMode::Add)
            muokkaa();
    });
}

void frmSelaustila::cmdLisaa_Click()
{
    trapped(0, ikkuna, "cmdLisaa_Click", [&] {
        if (gKortistoRs->editMode() != jet::EditMode::None) gKortistoRs->cancelUpdate();
        gKortistoRs->addNew();
        datKortisto_->loadBoxes();
        muokkaa();
        cmdPoista_->setEnabled(false);
    });
}

void frmSelaustila::cmdPaivita_Click()
{
    trapped(0, ikkuna, "cmdPaivita_Click", [&] {
        if (datKortisto_->atMarker() && gKortistoRs->editMode() == jet::EditMode::None) {
            cmdLisaa_Click();
            return;
        }
        muunnaLuvut();
        const bool lisays = gKortistoRs->editMode() == jet::EditMode::Add;
        const int numero = gKortistoRs->fieldIndex(QStringLiteral("numero"));
        // A card another workstation changed or deleted meanwhile is not stored: the typing stays.
        const bool tallennettu = runOrTellRefusal(
            [&] {
                datKortisto_->saveBoxes([&] {
                    if (lisays && numero >= 0 && laatikonTeksti(numero).trimmed().isEmpty())
                        tallennaVapaaMyyjanumero(*gKortistoRs, gKortistoTaulu, gKortistoRs->field(numero).name);
                    else
                        gKortistoRs->update();
                });
            },
            muutostaEiTallennettu);
        if (!tallennettu) {
            // The typing waits in its box for the user to store it again or drop it.
            if (QWidget* kirjoitettu = laatikko(muokattava_)) kirjoitettu->setFocus();
            return;
        }
        if (lisays) gKortistoRs->setBookmark(gKortistoRs->lastModified());
        selaa();
        cmdPoista_->setEnabled(true);
        ui::DataControl::announce(*gKortistoRs);
    });
}

void frmSelaustila::cmdPeruuta_Click()
{
    trapped(0, ikkuna, "cmdPeruuta_Click", [&] {
        if (gKortistoRs->editMode() != jet::EditMode::None) gKortistoRs->cancelUpdate();
        datKortisto_->loadBoxes();
        // The typing is dropped; a card another workstation deleted is left for the next one.
        datKortisto_->leaveGoneRecord();
        cmdPeruuta_->hide();
        cmdLisaa_->show();
        cmdPaivita_->setEnabled(false);
    });
}

void frmSelaustila::datKortisto_Reposition()
{
    trapped(0, ikkuna, "datKortisto_Reposition", [&] {
        if (!datKortisto_->atMarker()) return;
        cmdPaivita_->setEnabled(true);
        cmdPoista_->setEnabled(false);
    });
}

void frmSelaustila::selaa()
{
    cmdPaivita_->setEnabled(false);
    cmdPeruuta_->hide();
    cmdLisaa_->show();
}

void frmSelaustila::muokkaa()
{
    cmdPaivita_->setEnabled(true);
    cmdPeruuta_->show();
    cmdLisaa_->hide();
}

// Number fields take the number the box begins with; text fields stay as typed.
void frmSelaustila::muunnaLuvut()
{
    for (int i = 1; i < Text1_.size(); ++i) {
        const QString teksti = laatikonTeksti(i);
        if (teksti.isEmpty()) continue;
        const jet::DaoType tyyppi = gKortistoRs->field(i).type;
        if (tyyppi == jet::DaoType::Integer || tyyppi == jet::DaoType::Long)
            asetaLaatikonTeksti(i, vb::invariantNumberText(vb::Val(teksti)));
        else if (tyyppi == jet::DaoType::Single || tyyppi == jet::DaoType::Double)
            asetaLaatikonTeksti(i, vb::invariantNumberText(fe_yleisval(teksti)));
    }
}

void frmSelaustila::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
