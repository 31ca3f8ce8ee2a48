#include "ledger/frmruudullemaksulista.h"

#include "common/leikepoyta.h"
#include "common/ruudulle.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/recordset.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace {

const char* const kLomake = "frmRuudulleMaksulista";
constexpr double kNapitKorkeus = 500;
constexpr double kAlareuna = 400;
constexpr double kSummaluukut = 350;
constexpr double kLeveinPaneeli = 32768;

}  // namespace

frmRuudulleMaksulista::frmRuudulleMaksulista(QWidget* parent)
    : Ruutuikkuna(parent), napit_(ui::control<QWidget>(this, QStringLiteral("picNapit")))
{
    setObjectName(QStringLiteral("frmRuudulleMaksulista"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::setCaption(this, QStringLiteral("Maksulista ruudulle"));
    se_DebugOtsikko(this);
    auto* rivi = new QHBoxLayout(napit_);
    rivi->setContentsMargins(pikseleinaX(60), 0, 0, 0);
    for (QPushButton* n :
         {nappi(QStringLiteral("cmdPaperille"), QStringLiteral("&Paperille"),
                &frmRuudulleMaksulista::cmdPaperille_Click),
          nappi(QStringLiteral("cmdLeikepoydalle"), QStringLiteral("Kopioi leikepöydälle"),
                &frmRuudulleMaksulista::cmdLeikepoydalle_Click),
          nappi(QStringLiteral("cmdLmp"), QStringLiteral("Tee &LMP-tiedosto"), &frmRuudulleMaksulista::cmdLmp_Click),
          nappi(QStringLiteral("cmdSepa"), QStringLiteral("Tee &SEPA-tiedosto"), &frmRuudulleMaksulista::cmdSepa_Click),
          nappi(QStringLiteral("cmdHyvaksy"), QStringLiteral("&Hyväksy!"), &frmRuudulleMaksulista::cmdHyvaksy_Click),
          nappi(QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu"), &frmRuudulleMaksulista::cmdPoistu_Click)})
        rivi->addWidget(n);
    rivi->addStretch();
    resize(pikseleinaX(12000), pikseleinaY(6000));
    connect(grdRuudulle()->horizontalHeader(), &QHeaderView::sectionResized, this,
            &frmRuudulleMaksulista::grdRuudulle_ColResize);
    Form_Resize();
}

QPushButton* frmRuudulleMaksulista::nappi(const QString& nimi, const QString& otsikko,
                                          void (frmRuudulleMaksulista::*toiminto)())
{
    auto* painike = ui::control<QPushButton>(napit_, nimi, otsikko);
    ui::onClicked(painike, this, toiminto);
    return painike;
}

// The list's database is made anew for the next list, so the window lets go of it at once.
void frmRuudulleMaksulista::purettaessa()
{
    datRuudulle()->setRecordset(nullptr);
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(parentWidget())) lapsi->close();
}

void frmRuudulleMaksulista::asettele()
{
    const double korkeus = sisakorkeus();
    napit_->setGeometry(0, 0, width(), pikseleinaY(kNapitKorkeus));
    if (korkeus > kNapitKorkeus + kAlareuna) {
        SSPanel1()->setGeometry(0, pikseleinaY(kNapitKorkeus), pikseleinaX(qMin(sisaleveys(), kLeveinPaneeli)),
                                pikseleinaY(korkeus - kNapitKorkeus - kAlareuna));
    }
    sijoitaSummaluukut(korkeus - kSummaluukut);
}

void frmRuudulleMaksulista::resizeEvent(QResizeEvent* tapahtuma)
{
    Ruutuikkuna::resizeEvent(tapahtuma);
    Form_Resize();
}

void frmRuudulleMaksulista::Form_Resize()
{
    trapped(8203, kLomake, "Form_Resize", [&] { asettele(); });
}

void frmRuudulleMaksulista::grdRuudulle_ColResize()
{
    trapped(8204, kLomake, "grdRuudulle_ColResize", [&] { asettele(); });
}

void frmRuudulleMaksulista::cmdPaperille_Click()
{
    MaksettavatPaperille();
}

void frmRuudulleMaksulista::cmdLeikepoydalle_Click()
{
    trapped(0, kLomake, "cmdLeikepoydalle_Click",
            [&] { se_RsLeikepoydalle(*datRuudulle()->recordset()->clone(), {}, QString()); });
}

void frmRuudulleMaksulista::cmdLmp_Click()
{
    MaksuaineistoTiedostoksi(QStringLiteral("LMP"), false);
}

void frmRuudulleMaksulista::cmdSepa_Click()
{
    MaksuaineistoTiedostoksi(QStringLiteral("SEPA"), false);
}

void frmRuudulleMaksulista::cmdHyvaksy_Click()
{
    trapped(1123, kLomake, "cmdHyvaksy_Click", [&] {
        gMaksuaineisto.clear();
        TallennaListanMaksut(naytetyt_);
    });
}

void frmRuudulleMaksulista::cmdPoistu_Click()
{
    pura();
}

void MaksulistaRuudulle()
{
    trapped(1086, "Ostolaskut", "MaksulistaRuudulle", [] {
        if (!(SaaMaksaaYlikorkoineen() && OnkoMaksettavia())) return;
        if (!KysyMaksupaiva(Listatapa::Ruudulle)) return;
        frmRuudulleMaksulista::pura();
        NaytetytMaksut naytetyt;
        const auto rs = RsMaksettavat(&naytetyt);
        if (!rs) return;
        se_RsRuudulleKvoMaksulista(rs, [&] {
            frmRuudulleMaksulista* lista = frmRuudulleMaksulista::lataa();
            lista->naytaMaksut(naytetyt);
            return lista;
        });
    });
}

void SuljeRuudulleMaksulista()
{
    frmRuudulleMaksulista::pura();
}
