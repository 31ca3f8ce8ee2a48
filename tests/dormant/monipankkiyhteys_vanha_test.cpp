/*
 * Runs fe_MonipankkiNoutoVanha against a fake bank program and checks what the user sees, what the
 * program is given and what the call returns. Each test first hands modal::answer a function that
 * fills in the dialog, since the call that follows stays in that dialog until it is answered.
 * Afterwards the test reads the argument string the fake program left beside itself, the recorded
 * messages and the global gEiAineistoja. The fixture lays down the companies, the program and its
 * saved location, and a small file next to the program picks how it behaves.
 */
#include "dormant/monipankkiyhteys_vanha.h"

#include "dormant/frmmonipankkinoutotaloyhtiot.h"
#include "payments/frmmonipankinodotusviesti.h"
#include "payments/monipankki_fixture.h"
#include "payments/monipankkiyhteys.h"
#include "platform/os/environment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using namespace dormant;

namespace {

// Notes whether the wait window was open when a message was shown.
struct OdotuksenAikana : ui::ScriptedPrompts {
    int message(const ui::Message& viesti) override
    {
        // Once set, the flag stays set, so a later message shown with the window closed cannot
        // hide an earlier one shown with it open.
        odotusAuki = odotusAuki || frmMonipankinOdotusviesti::ladattu() != nullptr;
        return ScriptedPrompts::message(viesti);
    }
    bool odotusAuki = false;
};

// Four companies in the data root, two of them without a business id the fetch could name, and
// the fake multi-bank program at the saved location.
class NoutoVanha : public MonipankkiTesti {
protected:
    void SetUp() override
    {
        // The base set-up goes first because all the steps below write under folders it prepares.
        MonipankkiTesti::SetUp();
        yhtio("a alfa", "txtLYtunnus = 1234567-8\r\ntxtNimi = As Oy Alfa\r\n");
        yhtio("b ilman", "txtNimi = Ilman tunnusta\r\n");
        yhtio("c beeta", "txtLYtunnus = FI-2345678-9\r\ntxtNimi = As Oy Beeta\r\n");
        // A semicolon parts the fields of the parameter string, so this id would shift every field
        // after it. The company gets no row in the list, just as the one without an id gets none.
        yhtio("d outo", "txtLYtunnus = 12;34\r\ntxtNimi = Outo\r\n");
        ohjelma = asennaVertainen(rootPath(QStringLiteral("Kelvio/zezadizuva")));
        // The condition looks at ohjelma whenever it is asked, so the path is set on the line
        // before. It turns true when the fake program has written down its arguments.
        kello.emplace([this] { return QFile::exists(ohjelma + QStringLiteral(".args")); });
        writeBytes(kayttajanTiedosto(monipankki::sijaintitiedosto), "txtPolkuNimi = " + ohjelma.toUtf8() + "\r\n");
        // The flag is a global, so a value left by an earlier test would otherwise decide the
        // checks here.
        gEiAineistoja = false;
    }

    void yhtio(const QString& kansio, const QByteArray& perus)
    {
        // The folder has to exist before the write, as opening a file for writing does not create
        // its folders.
        QDir().mkpath(rootPath(kansio));
        writeBytes(rootPath(kansio + QStringLiteral("/perus.oma")), perus);
    }

    void toimii(const QString& tapa) { writeBytes(ohjelma + QStringLiteral(".tapa"), tapa.toUtf8()); }

    // When the program was never started, value(0) gives an empty string and the split one empty
    // field, so callers check the size or use value() before relying on an index.
    QStringList kentat() const { return argumentit(ohjelma).value(0).split(u';'); }

    // Selects the list rows of the texts.
    static void valitse(QDialog& d, const char* lista, const QStringList& tekstit)
    {
        auto* l = osa<QListWidget>(d, lista);
        // Clearing first means that an empty list of texts leaves nothing selected, which the "no
        // company" and "no bank" cases use. Each text must equal a whole row, because the first
        // match is used unchecked.
        l->clearSelection();
        for (const QString& teksti : tekstit) l->findItems(teksti, Qt::MatchExactly).value(0)->setSelected(true);
    }

    static void napsauta(QDialog& d, const char* nimi) { QTest::mouseClick(osa<QPushButton>(d, nimi), Qt::LeftButton); }

    // Optional because it can be built only in SetUp, after the program's path is known.
    std::optional<NopeaKello> kello;
    QString ohjelma;
};

TEST_F(NoutoVanha, CompaniesAndBanksGoIntoTheParameterStringInListOrder)
{
    modal::answer([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("camt.054-aineiston nouto Kelvio Monipankilla"));
        auto* yhtiot = osa<QListWidget>(d, "lstTaloyhtio");
        QStringList rivit;
        for (int i = 0; i < yhtiot->count(); ++i) rivit << yhtiot->item(i)->text();
        // The prefix of FI-2345678-9 is gone in the row, and neither "Ilman tunnusta" nor "Outo"
        // is listed.
        EXPECT_EQ(rivit, (QStringList{QStringLiteral("1234567-8/As Oy Alfa"), QStringLiteral("2345678-9/As Oy Beeta"),
                                      QStringLiteral("1234567-8/")}));
        const QString ehdotus = osa<QLineEdit>(d, "txtTiedostonimi")->text();
        // The clock stands in the hour 10 of 3 June 2024, and the four free digits leave minutes
        // and seconds open. The drive root is escaped so that its characters match literally.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1/kelviomp/noudetut/~camt054_2024060310\\d{4}\\.txt$")
                                           .arg(QRegularExpression::escape(os::driveRoot())))
                        .match(ehdotus)
                        .hasMatch())
            << ehdotus.toStdString();
        // Both lists are picked in reverse, Beeta before Alfa and OP before Aktia. The fields
        // below still come out as 1234567-8+2345678-9 and Aktia+OP, so the order is that of the
        // rows, not of the picking.
        valitse(d, "lstTaloyhtio", {QStringLiteral("2345678-9/As Oy Beeta"), QStringLiteral("1234567-8/As Oy Alfa")});
        valitse(d, "lstPankki", {QStringLiteral("OP"), QStringLiteral("Aktia")});
        napsauta(d, "cmdOK");
    });
    const QString tulos = fe_MonipankkiNoutoVanha(QStringLiteral("camt.054"));
    EXPECT_FALSE(tulos.isEmpty());
    const QStringList annetut = kentat();
    // Stops the test here on a wrong count, since the lines below index the fields directly.
    ASSERT_EQ(annetut.size(), 9);
    EXPECT_EQ(annetut[0], QStringLiteral("Aktia+OP"));
    EXPECT_EQ(annetut[1], QStringLiteral("saapuneet_viitemaksut_camt.054"));
    EXPECT_EQ(annetut[2], QStringLiteral("uudet"));
    EXPECT_EQ(annetut[3], QStringLiteral("1234567-8+2345678-9"));
    EXPECT_EQ(annetut[4], QStringLiteral("nouto"));
    // The caller gets the very path the program was told to write to.
    EXPECT_EQ(annetut[5], tulos);
    EXPECT_EQ(annetut[6], QStringLiteral("QD"));
    EXPECT_FALSE(gEiAineistoja);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(NoutoVanha, TypedMasterIdsReplaceTheCompaniesAndAreCheckedFirst)
{
    modal::answer([&](QDialog& d) {
        // Two companies stay selected on purpose: the id field must hold only the typed ids.
        valitse(d, "lstTaloyhtio", {QStringLiteral("1234567-8/As Oy Alfa"), QStringLiteral("2345678-9/As Oy Beeta")});
        osa<QCheckBox>(d, "chkYtunnus")->setChecked(true);
        osa<QLineEdit>(d, "txtYtunnus")->setText(QStringLiteral("7654321-0;x"));
        napsauta(d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
        // Keyboard focus is seen only in an active window, which a test run may lack, so the focus
        // counts only when the dialog is active.
        EXPECT_TRUE(osa<QLineEdit>(d, "txtYtunnus")->hasFocus() || !d.isActiveWindow());
        osa<QLineEdit>(d, "txtYtunnus")->setText(QStringLiteral("7654321-0+1111111-1"));
        // The ids are valid by now, so this refusal comes from the path alone. The dialog stays
        // open after each refusal and the third OK is accepted.
        osa<QLineEdit>(d, "txtTiedostonimi")->setText(rootPath(QStringLiteral("a;b.txt")));
        napsauta(d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
        osa<QLineEdit>(d, "txtTiedostonimi")->setText(rootPath(QStringLiteral("tulos.txt")));
        napsauta(d, "cmdOK");
    });
    EXPECT_EQ(fe_MonipankkiNoutoVanha(QStringLiteral("TITO")), rootPath(QStringLiteral("tulos.txt")));
    EXPECT_EQ(kentat().value(3), QStringLiteral("7654321-0+1111111-1"));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Master-varmenteen y-tunnus pitää antaa"));
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Tiedostopolussa ei saa olla merkkiä ;"));
}

TEST_F(NoutoVanha, NothingFoundStillGivesTheResultFile)
{
    toimii(QStringLiteral("ei-loytynyt"));
    modal::answer([&](QDialog& d) {
        valitse(d, "lstTaloyhtio", {QStringLiteral("1234567-8/As Oy Alfa")});
        napsauta(d, "cmdOK");
    });
    // The returned path looks the same as after a successful fetch, so gEiAineistoja is what tells
    // the caller that there was nothing.
    EXPECT_FALSE(fe_MonipankkiNoutoVanha(QStringLiteral("RI")).isEmpty());
    EXPECT_TRUE(gEiAineistoja);
}

TEST_F(NoutoVanha, ACallThatCannotFetchGivesNothing)
{
    const struct {
        const char* tapaus;
        std::function<void(QDialog&)> vastaa;
        const char* tapa;
        const char* viestinAlku;  // nullptr: no message
    } tapaukset[] = {
        {"cancel", [](QDialog& d) { napsauta(d, "cmdPeruuta"); }, "valmis", nullptr},
        {"no company",
         [](QDialog& d) {
             valitse(d, "lstTaloyhtio", {});
             napsauta(d, "cmdOK");
         },
         "valmis", nullptr},
        {"no bank",
         [](QDialog& d) {
             valitse(d, "lstTaloyhtio", {QStringLiteral("1234567-8/As Oy Alfa")});
             valitse(d, "lstPankki", {});
             napsauta(d, "cmdOK");
         },
         "valmis", nullptr},
        {"time-out",
         [](QDialog& d) {
             valitse(d, "lstTaloyhtio", {QStringLiteral("1234567-8/As Oy Alfa")});
             osa<QLineEdit>(d, "txtMaksimiOdotusaika")->setText(QStringLiteral("5"));
             napsauta(d, "cmdOK");
         },
         "ei-mitaan", "Pulma:\nKelvio Monipankin taustakäynnistys ei onnistu."},
    };
    for (const auto& t : tapaukset) {
        OdotuksenAikana kysymykset;
        // A leftover argument file would make a case look as if it had started the program, and
        // would satisfy the clock's condition at once.
        QFile::remove(ohjelma + QStringLiteral(".args"));
        toimii(QString::fromLatin1(t.tapa));
        modal::answer(t.vastaa);
        EXPECT_EQ(fe_MonipankkiNoutoVanha(QStringLiteral("KTL")), QString()) << t.tapaus;
        if (!t.viestinAlku) {
            EXPECT_TRUE(kysymykset.messages.isEmpty()) << t.tapaus;
            EXPECT_TRUE(argumentit(ohjelma).isEmpty()) << t.tapaus;
            // The cases without a message end here, with the program not started.
            continue;
        }
        ASSERT_EQ(kysymykset.messages.size(), 1) << t.tapaus;
        EXPECT_TRUE(kysymykset.messages[0].text.startsWith(QString::fromUtf8(t.viestinAlku))) << t.tapaus;
        EXPECT_FALSE(kysymykset.odotusAuki) << "the wait window closes before the message";
    }
}

TEST_F(NoutoVanha, AMissingProgramIsToldBeforeAnythingRuns)
{
    // The saved location still names the program, so the path is known but nothing stands there.
    QFile::remove(ohjelma);
    modal::answer([&](QDialog& d) {
        valitse(d, "lstTaloyhtio", {QStringLiteral("1234567-8/As Oy Alfa")});
        napsauta(d, "cmdOK");
    });
    EXPECT_EQ(fe_MonipankkiNoutoVanha(QStringLiteral("HYLLASKUT")), QString());
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Pulma:\nKelvio Monipankkia ei löydy.\nTarkista Yritysluettelo-ikkunan "
                                         "Määritä|Kelvio Monipankin sijainti.")});
}

}  // namespace
