#include "common/frmtulostimenkysyminen.h"

#include "core/asetukset.h"
#include "platform/os/process.h"
#include "platform/print/recording.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace {

class TulostimenKysyminen : public TestEnv {
protected:
    QString asetukset() const { return rootPath(QStringLiteral("kysytulo.oma")); }
    QString lista() const { return rootPath(QStringLiteral("tulostimet.oma")); }
    template <class T>
    static T* osa(QWidget& ikkuna, const char* nimi)
    {
        return namedControl<T>(ikkuna, nimi);
    }

    // Members are built before the test body, so each dialog finds these two printers and this
    // launcher in place.
    print::RecordingSystem printers{QStringList{QStringLiteral("Laser"), QStringLiteral("Vaaka A3")}};
    os::RecordingLauncher kaynnistin;
};

TEST_F(TulostimenKysyminen, TheLongCaptionIsOneSentenceThatWrapsInTheWindow)
{
    frmTulostimenKysyminen ikkuna;
    auto* api = osa<QCheckBox>(ikkuna, "chkHaeTulostimetAPIlla");
    EXPECT_EQ(api->text(),
              QStringLiteral("Hae tulostimet valintalistalle APIlla (tilanteissa, jos redirected tulostimia ja "
                             "tulostimen valintaikkunan aukeaminen kestää kauan). Tämän valitseminen "
                             "ohittaa allaolevat tavat"));
    // Shown before measuring, since the layout gives the box its final size only then. A box
    // narrower than its caption on one line, yet at least two lines high, must have wrapped it.
    ikkuna.show();
    EXPECT_LT(api->width(), api->fontMetrics().horizontalAdvance(api->text()));
    EXPECT_GE(api->height(), 2 * api->fontMetrics().lineSpacing()) << "every line of the caption is shown";
    // Unchecked first, so the click must end in a checked box whatever the stored setting was.
    api->setChecked(false);
    api->click();
    EXPECT_TRUE(api->isChecked());
}

TEST_F(TulostimenKysyminen, SavesItsChoicesForThePrintStart)
{
    {
        // The block ends this dialog's life before the file is read and the second dialog is made.
        frmTulostimenKysyminen ikkuna;
        EXPECT_EQ(ikkuna.windowTitle(), QStringLiteral("Tulostimen kysyminen"));
        EXPECT_TRUE(osa<QCheckBox>(ikkuna, "chkKysyTulostin")->isChecked());
        auto* vaaka = osa<QComboBox>(ikkuna, "cboVaakaKirjoitin");
        EXPECT_EQ(vaaka->count(), 2);
        // Two printers are listed, but none is chosen for the user while nothing is stored.
        EXPECT_EQ(vaaka->currentIndex(), -1);
        osa<QCheckBox>(ikkuna, "chkKysyTulostin")->setChecked(false);
        osa<QCheckBox>(ikkuna, "chkVaakaKirjoitin")->setChecked(true);
        vaaka->setCurrentIndex(1);
        osa<QPushButton>(ikkuna, "cmdOK")->click();
        EXPECT_EQ(ikkuna.result(), QDialog::Accepted);
    }
    EXPECT_EQ(fe_LueAsetus(asetukset(), {}, QStringLiteral("chkKysyTulostin")), QStringLiteral("0"));
    EXPECT_EQ(fe_LueAsetus(asetukset(), {}, QStringLiteral("chkVaakaKirjoitin")), QStringLiteral("1"));
    // The printer is stored by its name, not by the index 1 chosen above.
    EXPECT_EQ(fe_LueAsetus(asetukset(), {}, QStringLiteral("cboVaakaKirjoitin")), QStringLiteral("Vaaka A3"));
    frmTulostimenKysyminen uudelleen;
    EXPECT_FALSE(osa<QCheckBox>(uudelleen, "chkKysyTulostin")->isChecked());
    EXPECT_EQ(osa<QComboBox>(uudelleen, "cboVaakaKirjoitin")->currentText(), QStringLiteral("Vaaka A3"));
    osa<QCheckBox>(uudelleen, "chkKysyTulostin")->setChecked(true);
    osa<QPushButton>(uudelleen, "cmdPeruuta")->click();
    // Cancel drops the change: the box was checked again, but the file still holds the 0 that OK
    // wrote.
    EXPECT_EQ(fe_LueAsetus(asetukset(), {}, QStringLiteral("chkKysyTulostin")), QStringLiteral("0"));
}

TEST_F(TulostimenKysyminen, LimitButtonsWriteOpenAndDeleteTheAllowedList)
{
    frmTulostimenKysyminen ikkuna;
    osa<QPushButton>(ikkuna, "cmdRajaaTulostimet_1")->click();
    EXPECT_EQ(readBytes(lista()), QByteArray("Laser\r\nVaaka A3\r\n"));
    // A shortened list tells the two buttons apart: cmdRajaaTulostimet_1 writes the file only when
    // there is none and so leaves this one alone, while cmdRajaaTulostimet_0 writes all the
    // printers over it.
    writeBytes(lista(), "Laser\r\n");
    osa<QPushButton>(ikkuna, "cmdRajaaTulostimet_1")->click();
    EXPECT_EQ(readBytes(lista()), QByteArray("Laser\r\n"));
    osa<QPushButton>(ikkuna, "cmdRajaaTulostimet_0")->click();
    EXPECT_EQ(readBytes(lista()), QByteArray("Laser\r\nVaaka A3\r\n"));
    // One opening for each of the three presses so far, also the one that wrote nothing.
    EXPECT_EQ(kaynnistin.opened.size(), 3);

    osa<QPushButton>(ikkuna, "cmdRajaaTulostimet_2")->click();
    EXPECT_FALSE(QFile::exists(lista()));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Poistettu tiedosto ") + lista()
                  + QStringLiteral(". Jatkossa tulostimien valintalistalla näkyy kaikki tulostimet"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("POISTETTU TULOSTIMIEN RAJOITUKSET"));
    // The file is already gone, so this press says nothing and the count stays at one.
    osa<QPushButton>(ikkuna, "cmdRajaaTulostimet_2")->click();
    EXPECT_EQ(prompts.messages.size(), 1);
}

}  // namespace
