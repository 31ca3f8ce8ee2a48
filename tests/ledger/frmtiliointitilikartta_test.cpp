/*
 * Plays the user at the account picker and checks what it shows and hands back. valitse sets the
 * user's part as a callback and opens the window with nayta; the callback then works on the shown
 * dialog through the fixture's finders and clicks. Results come out through captured variables or
 * through the posting rows the picker writes to. For a chart that does not exist, a message is
 * expected instead.
 */
#include "support/modal.h"
#include "tilikartta_fixture.h"

#include "ledger/frmtiliointitilikartta.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class Tilinvalinta : public TilikarttaTesti {
protected:
    // Opens the picker for the posting rows (nullptr: only to look) and does the user's part while
    // it is shown.
    void valitse(Tiliointikohde* kohde, const std::function<void(QDialog&)>& kayttaja)
    {
        naytetty = false;
        // Set before nayta, since the dialog is worked on during that call. A failed ASSERT in the
        // callback ends the callback alone, and the test goes on after valitse.
        modal::answer([&](QDialog& ikkuna) {
            naytetty = true;
            kayttaja(ikkuna);
        });
        frmTiliointiTilikartta::nayta(nullptr, kohde);
    }

    static QListWidget* lista(QDialog& ikkuna)
    {
        return ikkuna.findChild<QListWidget*>(QStringLiteral("lstTilikartta"));
    }
    static QString valittu(QDialog& ikkuna) { return lista(ikkuna)->currentItem()->text(); }
    static QPushButton* nappi(QDialog& ikkuna, const char* nimi)
    {
        return ikkuna.findChild<QPushButton*>(QString::fromLatin1(nimi));
    }
    static void hae(QDialog& ikkuna, const char* teksti, const char* suunta)
    {
        ikkuna.findChild<QLineEdit*>(QStringLiteral("txtEtsi"))->setText(QString::fromLatin1(teksti));
        nappi(ikkuna, suunta)->click();
    }
    // The text must fit exactly one row: 100 would find the rows of both 100 and 1000. The failed
    // assertion then leaves the selection as it was, and the caller still goes on.
    static void rivi(QDialog& ikkuna, const QString& alku)
    {
        const auto loydetyt = lista(ikkuna)->findItems(alku, Qt::MatchStartsWith);
        ASSERT_EQ(loydetyt.size(), 1);
        lista(ikkuna)->setCurrentItem(loydetyt.first());
    }

    bool naytetty = false;
};

}  // namespace

TEST_F(Tilinvalinta, ListsTheChartAndSearchesFromWhereTheLastSearchEnded)
{
    tilikartta();
    QStringList loydot;
    valitse(nullptr, [&](QDialog& ikkuna) {
        EXPECT_EQ(ikkuna.windowTitle(), QStringLiteral("Tilikartta (") + kartta + u')');
        ASSERT_EQ(lista(ikkuna)->count(), perustili.size());
        // The number and the code are each filled with blanks to 7 characters, so the name starts
        // after 14 even without a code, as in 1000 and its ten blanks.
        EXPECT_EQ(lista(ikkuna)->item(3)->text(), QStringLiteral("2939   MA24   Alv-velka"));
        EXPECT_EQ(lista(ikkuna)->item(1)->text(), QStringLiteral("1000          Kassa"));
        EXPECT_EQ(valittu(ikkuna), QStringLiteral("100           Perustamismenot"));
        EXPECT_TRUE(nappi(ikkuna, "cmdDebetiksi")->isHidden());
        EXPECT_TRUE(nappi(ikkuna, "cmdKreditiksi")->isHidden());

        auto* txtEtsi = ikkuna.findChild<QLineEdit*>(QStringLiteral("txtEtsi"));
        txtEtsi->setText(QStringLiteral("alv"));
        QTest::keyClick(txtEtsi, Qt::Key_Return);  // Enter searches forwards
        loydot << valittu(ikkuna);
        hae(ikkuna, "alv", "cmdSeuraava");
        loydot << valittu(ikkuna);
    });
    ASSERT_TRUE(naytetty);
    valitse(nullptr, [&](QDialog& ikkuna) {
        hae(ikkuna, "alv", "cmdSeuraava");  // the position is the program's, not the window's
        loydot << valittu(ikkuna);
        hae(ikkuna, "ostot", "cmdEdellinen");
        loydot << valittu(ikkuna);
    });
    // Case does not matter and the search goes round: after 2940 comes 2939 again, and backwards
    // from 2939 the next ostot is the higher number 4040.
    EXPECT_EQ(loydot,
              (QStringList{"2939   MA24   Alv-velka", "2940   OA24   Alv ostoista", "2939   MA24   Alv-velka",
                           "4040   AMN10  Ostot 10"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tilinvalinta, HandsTheAccountToTheCurrentPostingRowOrANewOne)
{
    tilikartta();
    Kirjausrivit kirjaukset;
    kirjaukset.rivit = {QStringLiteral("kredit=2430")};
    kirjaukset.nykyinen = 0;
    valitse(&kirjaukset, [&](QDialog& ikkuna) {
        EXPECT_TRUE(nappi(ikkuna, "cmdDebetiksi")->isVisible());
        rivi(ikkuna, QStringLiteral("4000"));
        nappi(ikkuna, "cmdDebetiksi")->click();
        EXPECT_FALSE(ikkuna.isVisible());
    });
    EXPECT_EQ(kirjaukset.rivit, QStringList{"debet=4000"});
    EXPECT_EQ(kirjaukset.kutsut, (QStringList{"tallenna", "aseta", "netto 4"}));

    // Emptied so that the second round's calls are compared alone. The rows are kept, to show that
    // the insert row adds 2940 and leaves 4000 as it is.
    kirjaukset.kutsut.clear();
    kirjaukset.lisaysrivilla = true;
    valitse(&kirjaukset, [&](QDialog& ikkuna) {
        rivi(ikkuna, QStringLiteral("2940"));
        nappi(ikkuna, "cmdKreditiksi")->click();
    });
    EXPECT_EQ(kirjaukset.rivit, (QStringList{"debet=4000", "kredit=2940"}));
    EXPECT_EQ(kirjaukset.kutsut, (QStringList{"lisaa", "netto 5"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tilinvalinta, AMissingChartIsToldAndThePickerDoesNotOpen)
{
    asetaKartta(rootPath(QStringLiteral("puuttuu.qnp")));
    QTimer vahti;  // the picker must not be shown; if it is, close it
    QObject::connect(&vahti, &QTimer::timeout, [] {
        if (QWidget* ikkuna = QApplication::activeModalWidget()) ikkuna->close();
    });
    // An interval of 0 fires on each round of the event loop, so a dialog running its own loop
    // inside nayta is reached too and the test does not hang.
    vahti.start(0);
    frmTiliointiTilikartta::nayta(nullptr, nullptr);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{"Tilikartta ei ole olemassa. Korjaa valinnan Määritä|Perustiedot, Tiliöinti-välilehden "
                          "Tilikartta-kohta."});
}
