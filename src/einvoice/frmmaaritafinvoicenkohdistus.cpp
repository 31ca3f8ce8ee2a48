#include "einvoice/frmmaaritafinvoicenkohdistus.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/view_writes.h"
#include "einvoice/finvoicekohdistus.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString finvkohdOma()
{
    return gYrityksenHakemisto + QStringLiteral("finvkohd.oma");
}

QLabel* selite(QWidget* vanhempi, const QString& nimi, const QString& teksti)
{
    auto* l = ui::control<QLabel>(vanhempi, nimi, teksti);
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmMaaritaFinvoicenKohdistus::frmMaaritaFinvoicenKohdistus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMaaritaFinvoicenKohdistus"));
    ui::setCaption(this, QStringLiteral("Määritä yrityksen tunnisteet Finvoicen sisäänlukua varten"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(
        selite(this, QStringLiteral("Label1"),
               QStringLiteral("Finvoice-verkkolaskun sisäänluku useaan yritykseen kerrallaan etsii oikean yrityksen "
                              "vertaamalla Finvoice-aineistossa olevan BuyerPartyIdentifier-kentän sisältöä "
                              "seuraavasti:")));
    asettelu->addWidget(
        selite(this, QStringLiteral("Label2"),
               QStringLiteral("Ensin Y-tunnukseen <BuyerPartyIdentifier>. Korjaa tarvittaessa Y-tunnus kohdassa "
                              "Määritä|Perustiedot|Nimitiedot|Y-tunnus. Tällä hetkellä Y-tunnus on ")));
    auto* pnlYtunnus = ui::control<QLabel>(this, QStringLiteral("pnlYtunnus"));
    pnlYtunnus->setFrameShape(QFrame::Panel);
    pnlYtunnus->setFrameShadow(QFrame::Sunken);
    asettelu->addWidget(pnlYtunnus);
    asettelu->addWidget(selite(
        this, QStringLiteral("Label3"),
        QStringLiteral("Jos yritystä ei löydy, toiseksi OVT-tunnukseen <BuyerOrganisationUnitNumber>: OVT-tunnus")));
    auto* txtOVTtunnus = ui::control<QLineEdit>(this, QStringLiteral("txtOVTtunnus"));
    asettelu->addWidget(txtOVTtunnus);
    asettelu->addWidget(
        selite(this, QStringLiteral("Label4"),
               QStringLiteral("Kolmanneksi muun ostajayrityksellä aina samana pysyvään tietoon (esim. ToIdentifier "
                              "kentässä oleva tunniste)")));
    QTableView* grdVakiotunniste = ruudukko(QStringLiteral("grdVakiotunniste"), QStringLiteral("Vakiotunnisteet"),
                                            {QStringLiteral("Vakiotunniste")});
    asettelu->addWidget(grdVakiotunniste);
    asettelu->addWidget(
        selite(this, QStringLiteral("Label5"),
               QStringLiteral("Neljänneksi myyjän ostajasta käyttämään tunnisteeseen, esim. asiakasnumeroon. "
                              "(SellerPartyIdentifier-kohtaan syötät myyjän Y-tunnuksen tai muun Finvoice-aineistossa "
                              "esiintyvän tiedon):")));
    asettelu->addWidget(ruudukko(QStringLiteral("grdMyyjakohtainenTunniste"),
                                 QStringLiteral("Myyjäkohtaiset tunnisteet"),
                                 {QStringLiteral("SellerPartyIdentifier"), QStringLiteral("Tunniste")}));
    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    ui::onClicked(cmdOK, this, &frmMaaritaFinvoicenKohdistus::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({cmdOK}));
    resize(620, 640);

    trapped(9390, "frmMaaritaFinvoicenKohdistus", "Form_Load", [&] {
        se_DebugOtsikko(this);
        se_LueLomakkeenOletukset(finvkohdOma(), this);
        pnlYtunnus->setText(gPT(QStringLiteral("txtLYtunnus")));
    });
}

QTableView* frmMaaritaFinvoicenKohdistus::ruudukko(const QString& nimi, const QString& taulu, const QStringList& kentat)
{
    auto* grid = ui::control<QTableView>(this, nimi);
    auto* malli = new ui::RecordsetModel(grid);
    grid->setModel(malli);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);
    connect(malli, &ui::RecordsetModel::storeFailed, this, [](int, const QString& kuvaus) { ui::MsgBox(kuvaus); });
    trapped(9390, "frmMaaritaFinvoicenKohdistus", "Form_Load", [&] {
        luoKohdistustietokanta(gYrityksenHakemisto);
        jet::Database kanta = jet::Database::open(finkohdbOma(gYrityksenHakemisto));
        QList<ui::GridColumn> sarakkeet;
        for (const QString& kentta : kentat) sarakkeet << ui::GridColumn{kentta, {}, 2600};
        malli->setRecordset(kanta.openRecordset(QStringLiteral("SELECT * FROM ") + kanta.quotedTable(taulu),
                                                jet::RecordsetType::Dynaset),
                            sarakkeet);
        malli->setNewRowLine(true);
        ui::applyColumnWidths(*grid, *malli);
    });
    return grid;
}

bool frmMaaritaFinvoicenKohdistus::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    auto* grid = qobject_cast<QTableView*>(kohde);
    if (grid && tapahtuma->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(tapahtuma)->key() == Qt::Key_Delete) {
        poistaValitut(grid);
        return true;
    }
    return QDialog::eventFilter(kohde, tapahtuma);
}

// Deletes the grid's selected records, or its current one when none is selected.
void frmMaaritaFinvoicenKohdistus::poistaValitut(QTableView* grid)
{
    trapped(0, "frmMaaritaFinvoicenKohdistus", "poistaValitut", [&] {
        auto* malli = static_cast<ui::RecordsetModel*>(grid->model());
        QList<int> rivit;
        for (const QModelIndex& i : grid->selectionModel()->selectedIndexes()) rivit << i.row();
        if (rivit.isEmpty() && grid->currentIndex().isValid()) rivit << grid->currentIndex().row();
        std::sort(rivit.begin(), rivit.end());
        rivit.erase(std::unique(rivit.begin(), rivit.end()), rivit.end());
        jet::Recordset& rs = *malli->recordset();
        QList<jet::Bookmark> poistettavat;
        for (const int rivi : rivit) {
            if (malli->isNewRowLine(rivi)) continue;
            rs.setAbsolutePosition(rivi);
            poistettavat << rs.bookmark();
        }
        runOrTellRefusal([&] { deleteRecordsOrNone(rs, poistettavat); }, rivejaEiPoistettu);
        malli->reload();
    });
}

void frmMaaritaFinvoicenKohdistus::cmdOK_Click()
{
    trapped(9389, "frmMaaritaFinvoicenKohdistus", "cmdOK_Click",
            [&] { se_TallennaLomakkeenOletukset(finvkohdOma(), this); });
    accept();
}

void frmMaaritaFinvoicenKohdistus::nayta(QWidget* parent)
{
    frmMaaritaFinvoicenKohdistus dialogi(parent);
    dialogi.exec();
}
