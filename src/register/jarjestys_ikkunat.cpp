#include "register/jarjestys_ikkunat.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/database.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "register/frmrajattu.h"
#include "register/komuokkaa.h"
#include "register/kotiedosto.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

Jarjestysvalitsin::Jarjestysvalitsin(const QString& nimi, const QString& otsikko,
                                     const QList<QPair<QString, QString>>& jarjestykset, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    ui::BusyCursor odota;
    lstKentat_ = ui::control<QComboBox>(this, QStringLiteral("lstKentat"));
    if (gKortistoRs)
        for (const jet::FieldDef& kentta : gKortistoRs->fields()) lstKentat_->addItem(kentta.name);
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraJarjestys"), QStringLiteral("Järjestys"));
    auto* vaihtoehdot = new QVBoxLayout(kehys);
    for (const auto& [valinta, teksti] : jarjestykset) {
        jarjestykset_ << ui::control<QRadioButton>(kehys, valinta, teksti);
        vaihtoehdot->addWidget(jarjestykset_.last());
    }
    jarjestykset_.first()->setChecked(true);

    auto* lomake = new QFormLayout;
    ui::addLabelledRow(lomake, QStringLiteral("lblKentat"), QStringLiteral("Kenttä, jonka mukaan järjestän"),
                       lstKentat_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons<QDialog>(this, &QDialog::accept);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(lomake);
    asettelu->addWidget(kehys);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    se_DebugOtsikko(this);
}

int Jarjestysvalitsin::kentta() const
{
    return lstKentat_->currentIndex();
}

QString Jarjestysvalitsin::jarjestys() const
{
    for (const QRadioButton* valinta : jarjestykset_)
        if (valinta->isChecked()) return valinta->objectName();
    return {};
}

namespace {

const QPair<QString, QString> nouseva{QStringLiteral("optNouseva"), QStringLiteral("&Nouseva (0..9, A..Ö)")};
const QPair<QString, QString> laskeva{QStringLiteral("optLaskeva"), QStringLiteral("&Laskeva (9..0, Ö..A)")};

// The register's table opened again as the open register recordset, with its windows.
void avaaKortistoUudelleen()
{
    jet::Database kanta = jet::Database::open(os::nativePath(gKortistoKanta));
    gKortistoRs = kanta.openRecordset(gKortistoTaulu, jet::RecordsetType::Dynaset);
    if (gKortistoRs->recordCount() > 0) {
        gKortistoRs->moveLast();
        gKortistoRs->moveFirst();
    }
    NaytaLapsiIkkunat();
}

}  // namespace

void naytaJarjesta()
{
    Jarjestysvalitsin valitsin(QStringLiteral("frmJarjesta"), QStringLiteral("Järjestä"), {nouseva, laskeva},
                               QApplication::activeWindow());
    if (valitsin.exec() != QDialog::Accepted || valitsin.kentta() < 0) return;
    trapped(0, "frmJarjesta", "cmdOK_Click", [&] {
        ui::BusyCursor odota;
        const QString jarjestys = jet::quoteIdentifier(gKortistoRs->field(valitsin.kentta()).name)
            + (valitsin.jarjestys() == nouseva.first ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        if (gJarjestaRajatut) {
            if (frmRajattu* rajattu = frmRajattu::ladattu()) rajattu->jarjesta(jarjestys);
            return;
        }
        jet::Database kanta = jet::Database::open(os::nativePath(gKortistoKanta));
        gKortistoRs = kanta.openRecordset(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(kanta.quotedTable(gKortistoTaulu), jarjestys),
            jet::RecordsetType::Dynaset);
        sidoKortistonIkkunat();
    });
}

void AakkostaPysyvasti()
{
    trapped(0, "KoMuokkaa", "AakkostaPysyvasti", [] {
        Jarjestysvalitsin valitsin(
            QStringLiteral("frmAakkosta"), QStringLiteral("Aakkosta pysyvästi"),
            {nouseva,
             laskeva,
             {QStringLiteral("optNumeerinen"), QStringLiteral("Numeerisesti (1,2,3,10,21...)")},
             {QStringLiteral("optPaikkaNouseva"), QStringLiteral("&Postitoimipaikan mukaan (nouseva)")},
             {QStringLiteral("optPaikkaLaskeva"), QStringLiteral("Postitoimipaikan &mukaan (laskeva)")}},
            QApplication::activeWindow());
        gPeruttu = valitsin.exec() != QDialog::Accepted || valitsin.kentta() < 0;
        if (gPeruttu) return;
        const QString kentta = gKortistoRs->field(valitsin.kentta()).name;
        KoPoistaLapsiIkkunat();
        gKortistoRs->close();
        gKortistoRs.reset();
        QCoreApplication::processEvents();
        aakkostaKortisto(kentta, jarjestyssana(valitsin.jarjestys()));
        avaaKortistoUudelleen();
    });
}
