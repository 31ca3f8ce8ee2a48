#include "register/frmrajaussql.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"
#include "register/frmrajattu.h"
#include "register/kortistovalikot_ikkunat.h"
#include "register/osakortisto.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString asetustiedosto()
{
    return gYrityksenHakemisto + QStringLiteral("sqlasiak.oma");
}

QListWidget* vetolista(QWidget* ikkuna, const QString& nimi, const QStringList& kohdat)
{
    auto* lista = ui::control<QListWidget>(ikkuna, nimi);
    lista->addItems(kohdat);
    lista->setCurrentRow(0);
    lista->setDragEnabled(true);
    lista->setDragDropMode(QAbstractItemView::DragOnly);
    return lista;
}

}  // namespace

frmRajausSQL::frmRajausSQL() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmRajausSQL"));
    ui::setCaption(this, QStringLiteral("Valitse osajoukko"));
    auto* ohje = ui::control<QLabel>(
        this, QStringLiteral("lblOhje"),
        QStringLiteral("Syötä valintaehto SQL-lauseena, esim. [Nimi] LIKE 'Sarvela*'  (vedä ja pudota "
                       "ehtoja oikealla olevista kentistä)"));
    ohje->setWordWrap(true);
    auto* ehdot = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        auto* laatikko = ui::arrayControl<QLineEdit>(this, QStringLiteral("txtSQL"), i);
        laatikko->installEventFilter(this);
        txtSQL_ << laatikko;
        auto* nappi = ui::arrayControl<QPushButton>(this, QStringLiteral("cmdOK"), i,
                                                    i == 0 ? QStringLiteral("&Suorita") : QStringLiteral("Suorita"));
        ui::onClicked(nappi, this, [this, i] { cmdOK_Click(i); });
        ehdot->addWidget(ui::control<QLabel>(this, QStringLiteral("lblRajaus%1").arg(i + 1),
                                             QStringLiteral("Rajaus %1:").arg(i + 1)),
                         i, 0);
        ehdot->addWidget(laatikko, i, 1);
        ehdot->addWidget(nappi, i, 2);
    }
    QStringList kentat;
    if (gKortistoRs)
        for (const jet::FieldDef& kentta : gKortistoRs->fields())
            kentat << QLatin1Char('[') + kentta.name + QLatin1Char(']');
    listat_ = {vetolista(this, QStringLiteral("lstKentta"), kentat),
               vetolista(this, QStringLiteral("lstOperaattori"),
                         {QStringLiteral("="), QStringLiteral("LIKE '**'"), QStringLiteral(">"), QStringLiteral(">="),
                          QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>")}),
               vetolista(this, QStringLiteral("lstConcat"),
                         {QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("AND NOT"),
                          QStringLiteral("OR NOT"), QStringLiteral("NOT")})};
    auto* listarivi = new QGridLayout;
    const QStringList otsikot{QStringLiteral("&Kenttä:"), QStringLiteral("&Ehto"), QStringLiteral("&Yhdistä")};
    for (int i = 0; i < listat_.size(); ++i) {
        auto* otsikko = ui::control<QLabel>(this, QStringLiteral("lblLista%1").arg(i + 1), otsikot[i]);
        otsikko->setBuddy(listat_[i]);
        listarivi->addWidget(otsikko, 0, i);
        listarivi->addWidget(listat_[i], 1, i);
    }

    // Narrow enough that the lists fit beside the boxes; the words are short, field names scroll.
    listat_[0]->setFixedWidth(150);
    listat_[1]->setFixedWidth(90);
    listat_[2]->setFixedWidth(80);
    listarivi->setRowStretch(1, 1);

    auto* kehys = liitaTaiAinoa(this, QStringLiteral("fraToimintatapa"), QStringLiteral("Toimintatapa"), optLiita_);
    listarivi->addWidget(kehys, 2, 0, 1, listat_.size());

    auto* cmdTallenna = ui::control<QPushButton>(this, QStringLiteral("cmdTallenna"), QStringLiteral("&Tallenna"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    cmdTallenna->setDefault(true);
    ui::onClicked(cmdTallenna, this,
                  [this] { trapped(0, "frmRajausSQL", "cmdTallenna_Click", [&] { tallennakentat(); }); });
    ui::onClicked(cmdPeruuta, this, &QDialog::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    auto* ehdotJaListat = new QHBoxLayout;
    ehdotJaListat->addLayout(ehdot, 1);
    ehdotJaListat->addLayout(listarivi);
    asettelu->addLayout(ehdotJaListat);
    asettelu->addLayout(ui::buttonRow({cmdTallenna, cmdPeruuta}));
    resize(900, sizeHint().height());
    se_DebugOtsikko(this);
    trapped(0, "frmRajausSQL", "Form_Load", [&] {
        if (QFileInfo::exists(asetustiedosto())) se_LueLomakkeenOletukset(asetustiedosto(), this);
    });
}

void frmRajausSQL::nayta()
{
    lataa()->exec();
}

void frmRajausSQL::tallennakentat()
{
    se_TallennaLomakkeenOletukset(asetustiedosto(), this);
}

void frmRajausSQL::cmdOK_Click(int rivi)
{
    trapped(0, "frmRajausSQL", "cmdOK_Click", [&] {
        tallennakentat();
        const QString ehto = txtSQL_[rivi]->text();
        const bool liita = optLiita_->isChecked();
        hide();
        accept();
        RajausSQL(ehto, liita);
        if (frmRajattu* rajattu = frmRajattu::ladattu()) rajattu->paivita();
    });
}

bool frmRajausSQL::onLista(const QObject* lahde) const
{
    for (const QListWidget* lista : listat_)
        if (lahde == lista || lahde == lista->viewport()) return true;
    return false;
}

// A list item dropped on a box replaces a box of blanks, else follows the box's text after a blank;
// drops from anything else are refused.
bool frmRajausSQL::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    auto* laatikko = qobject_cast<QLineEdit*>(kohde);
    const QEvent::Type tyyppi = tapahtuma->type();
    if (!laatikko || (tyyppi != QEvent::DragEnter && tyyppi != QEvent::DragMove && tyyppi != QEvent::Drop))
        return QDialog::eventFilter(kohde, tapahtuma);
    auto* pudotus = static_cast<QDropEvent*>(tapahtuma);
    if (!onLista(pudotus->source())) {
        pudotus->ignore();
        return true;
    }
    pudotus->acceptProposedAction();
    if (tyyppi != QEvent::Drop) return true;
    const auto* lista = qobject_cast<const QListWidget*>(pudotus->source());
    if (!lista) lista = qobject_cast<const QListWidget*>(pudotus->source()->parent());
    const QString teksti = lista && lista->currentItem() ? lista->currentItem()->text() : QString();
    laatikko->setText(laatikko->text().trimmed().isEmpty() ? teksti : laatikko->text() + QLatin1Char(' ') + teksti);
    return true;
}
