#include "common/frmtulostimenkysyminen.h"

#include "common/frmtulostin.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/print/printers.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/ui/wrapping_check_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString asetustiedosto()
{
    return gJuurenPolku + QStringLiteral("kysytulo.oma");
}

const char* const rajausKuvaukset[] = {
    "Luo lista kaikista tulostimista, poista mitä et halua näyttää valintalistalla",
    "Näytä muistiossa ne tulostimet, jotka on määritetty näkymään",
    "Poista rajoitukset, Näytä jatkossa kaikki tulostimet valintalistalla",
};

}  // namespace

frmTulostimenKysyminen::frmTulostimenKysyminen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTulostimenKysyminen"));
    ui::setCaption(this, QStringLiteral("Tulostimen kysyminen"));

    auto* asettelu = new QVBoxLayout(this);
    auto* chkKysyTulostin = ui::control<QCheckBox>(
        this, QStringLiteral("chkKysyTulostin"),
        QStringLiteral("kysy jokaisen paperitulosteen yhteydessä, mille kirjoittimelle tulostetaan"));
    chkKysyTulostin->setChecked(true);
    asettelu->addWidget(chkKysyTulostin);
    asettelu->addWidget(ui::control<QCheckBox>(this, QStringLiteral("chkVaakaKirjoitin"),
                                               QStringLiteral("Vaakatulosteelle oma kirjoitinmääritys")));
    asettelu->addWidget(ui::control<QComboBox>(this, QStringLiteral("cboVaakaKirjoitin")));
    auto* chkApi = ui::control<ui::WrappingCheckBox>(
        this, QStringLiteral("chkHaeTulostimetAPIlla"),
        QStringLiteral("Hae tulostimet valintalistalle APIlla (tilanteissa, jos redirected tulostimia ja "
                       "tulostimen valintaikkunan aukeaminen kestää kauan). Tämän valitseminen ohittaa "
                       "allaolevat tavat"));
    asettelu->addWidget(chkApi);
    auto* Label1 =
        ui::control<QLabel>(this, QStringLiteral("Label1"),
                            QStringLiteral("Rajoita tulostimien valintalistalla näkymään vain halutut tulostimet "
                                           "(esim. etäkäytössä näkyvät 'vieraat tulostimet pois')"));
    Label1->setWordWrap(true);
    asettelu->addWidget(Label1);
    for (int indeksi = 0; indeksi < 3; ++indeksi) {
        auto* painike = ui::arrayControl<QPushButton>(this, QStringLiteral("cmdRajaaTulostimet"), indeksi,
                                                      QString::fromUtf8(rajausKuvaukset[indeksi]));
        ui::onClicked(painike, this, [this, indeksi] { cmdRajaaTulostimet_Click(indeksi); });
        asettelu->addWidget(painike, 0, Qt::AlignLeft);
    }
    auto* Label2 = ui::control<QLabel>(
        this, QStringLiteral("Label2"),
        QStringLiteral("Vinkki: jos valintalistalle sallittuja tulostimia on hyvin paljon, tulostimen valintaikkuna "
                       "aukeaa hitaasti. Nopeuttaaksesi valitse yllä haku APIlla, tai kirjoita rajaustiedoston "
                       "ensimmäiseksi riviksi pika, jolloin listan nimiä ei tarkisteta. Esimerkiksi:\n"
                       "pika\nHP LaserJet 4250 (uudelleenohjattu 3)\nCanon iR-ADV C5535"));
    Label2->setWordWrap(true);
    asettelu->addWidget(Label2);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmTulostimenKysyminen::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    Form_Load();
    se_DebugOtsikko(this);
}

void frmTulostimenKysyminen::Form_Load()
{
    trapped(2181, "frmTulostimenKysyminen", "Form_Load", [this] {
        auto* cboVaakaKirjoitin = findChild<QComboBox*>(QStringLiteral("cboVaakaKirjoitin"));
        cboVaakaKirjoitin->addItems(print::system().printerNames());
        // No landscape printer until the user chooses one.
        cboVaakaKirjoitin->setCurrentIndex(-1);
        se_LueLomakkeenOletukset(asetustiedosto(), this);
    });
}

void frmTulostimenKysyminen::cmdOK_Click()
{
    trapped(2182, "frmTulostimenKysyminen", "cmdOK_Click", [this] {
        se_TallennaLomakkeenOletukset(asetustiedosto(), this);
        accept();
    });
}

void frmTulostimenKysyminen::cmdRajaaTulostimet_Click(int indeksi)
{
    trapped(2183, "frmTulostimenKysyminen", "cmdRajaaTulostimet_Click", [indeksi] {
        const QString polku = tulostinlistanPolku();
        if (indeksi == 2) {
            if (!fe_OnkoTiedosto(polku)) return;
            poistaTulostinlista();
            ui::MsgBox(QStringLiteral("Poistettu tiedosto ") + polku
                           + QStringLiteral(". Jatkossa tulostimien valintalistalla näkyy kaikki tulostimet"),
                       ui::vbOKOnly, QStringLiteral("POISTETTU TULOSTIMIEN RAJOITUKSET"));
            return;
        }
        if (indeksi == 0 || !fe_OnkoTiedosto(polku)) kirjoitaTulostinlista(tulostinlistaTeksti(false));
        avaaTulostinlista();
    });
}
