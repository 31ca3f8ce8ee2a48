/*
 * Checks the dialogs that add a seller to the register, or update one, from the invoice being
 * entered. Laskulomake is the invoice form: a dialog takes its first values from the form's named
 * boxes, and a successful OK writes the register file and then some of the values back to the
 * form. show() runs the dialog and the user's part in it, after which the tests compare the stored
 * row, read with seller(), and the form. Boxes go by field number: 0 is the name, 10 the number,
 * 12 the account, 16 the posting template, 35 the IBAN and 36 the BIC.
 */
#include "register/frmlisaamyyja.h"
#include "register/frmpaivitamyyja.h"

#include "platform/ui/window_helpers.h"
#include "register/koastuote.h"
#include "register/kortisto_fixture.h"
#include "support/workstations.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

using Rivi = QList<QPair<QString, QString>>;

// Invoice entry as the seller dialogs meet it: its named boxes and its template list. Every
// value the number box takes is recorded with the flag that stood while it was written.
class Laskulomake : public QWidget {
public:
    Laskulomake()
    {
        // The boxes are found by these object names, so the names must stay exactly as they are.
        for (const char* nimi :
             {"txtMyyjanNimi", "txtMyyjanNumero", "txtPankki", "txtTili", "txtIBAN", "txtBIC", "txtSelostus"})
            ui::control<QLineEdit>(this, QString::fromUtf8(nimi));
        auto* pohjat = ui::control<QListWidget>(this, QStringLiteral("lstTilpohja"));
        pohjat->addItems({"OSTOT", "VUOKRA", "SÄHKÖ"});
        // A current entry is needed by tilipohja(). It is also why a new seller gets "OSTOT" as
        // its template.
        pohjat->setCurrentRow(0);
        // The flag is read at the moment of the change, because it is down again once the dialog
        // has finished. textChanged comes only when the text really changes, so writing the same
        // number again leaves no record.
        connect(laatikko("txtMyyjanNumero"), &QLineEdit::textChanged, this,
                [this](const QString& numero) { numerot << qMakePair(numero, gMyyjanumeroAsetetaan); });
    }
    QLineEdit* laatikko(const char* nimi) const { return findChild<QLineEdit*>(nimi); }
    QString teksti(const char* nimi) const { return laatikko(nimi)->text(); }
    void aseta(const QList<QPair<const char*, QString>>& arvot)
    {
        for (const auto& [nimi, arvo] : arvot) laatikko(nimi)->setText(arvo);
        // Setting the number above was recorded too. It is dropped here, so that only what the
        // dialog writes is left.
        numerot.clear();
    }
    QString tilipohja() const { return findChild<QListWidget*>("lstTilpohja")->currentItem()->text(); }

    // The number written, and whether gMyyjanumeroAsetetaan was set at that moment.
    QList<QPair<QString, bool>> numerot;
};

class MyyjaDialogit : public KortistoTesti {
protected:
    void SetUp() override
    {
        KortistoTesti::SetUp();
        // Each test starts from a new register file, which is why the first number proposed is
        // 1001.
        luoKortistotiedosto(Myyjakortisto());
    }

    // Shows the dialog modally over invoice entry and does the user's part in it; false when
    // the dialog did not show.
    template <class D>
    bool show(const std::function<void(QDialog*)>& user)
    {
        bool naytetty = false;
        // nayta() does not return while the dialog is open, so the user's part is queued first and
        // runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            naytetty = true;
            user(dialog);
            // A dialog that the user's part left open is cancelled here, otherwise nayta() would
            // never return.
            if (dialog->isVisible()) dialog->done(QDialog::Rejected);
        });
        D::nayta(&lasku);
        // If no dialog came up, the queued call is still waiting. It has to run now, while the
        // local variables it refers to exist; it finds no modal window and the result stays false.
        QCoreApplication::processEvents();
        return naytetty;
    }
    static QLineEdit* box(QDialog* dialog, int kentta)
    {
        return dialog->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(kentta));
    }
    static void leave(QDialog* dialog, int kentta)
    {
        // Sent straight to the box, so the test does not depend on which window has the focus.
        QFocusEvent pois(QEvent::FocusOut);
        QApplication::sendEvent(box(dialog, kentta), &pois);
    }
    static void ok(QDialog* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton); }

    void addSellers(const QList<Rivi>& rivit)
    {
        jet::Database kanta = jet::Database::open(Myyjakortisto());
        addRows(kanta, "Myyjät", rivit);
    }
    // The stored row of the number, field by field; empty when there is none.
    QMap<QString, QString> seller(const QString& numero) const
    {
        QMap<QString, QString> rivi;
        jet::Database kanta = jet::Database::open(Myyjakortisto());
        const auto rs =
            kanta.openRecordset("SELECT * FROM Myyjät WHERE Numero = ?", jet::RecordsetType::Snapshot, {numero});
        // Without a row the loop does not run and the map stays empty, which the tests use to show
        // that a number is not stored. Only the first row found is read.
        for (int i = 0; rs->hasCurrentRecord() && i < rs->fieldCount(); ++i)
            rivi[rs->field(i).name] = rs->value(i).toString();
        return rivi;
    }

    Laskulomake lasku;
};

TEST(MyyjaDialoginPaikat, FieldSeventeenOpensTheSecondColumn)
{
    // Fields 0 to 16 make the first column and 17 to 36 the second, with 330 from one row to the
    // next: field 36 is row 19 of its column, at 750 + 19 * 330 = 7020. The second column is not
    // just the first moved sideways: its names lie 4710 further right, its boxes 4645.
    const QList<KentanLaatikko> paikat = myyjaDialoginPaikat({{210, 750, 1515, 240}, {1890, 690, 2730, 300}}, 37);
    ASSERT_EQ(paikat.size(), 37);
    const struct {
        int kentta;
        QRect nimi, laatikko;
    } odotetut[] = {
        {0, {210, 750, 1515, 240}, {1890, 690, 2730, 300}},
        {1, {210, 1080, 1515, 240}, {1890, 1020, 2730, 300}},
        {16, {210, 750 + 16 * 330, 1515, 240}, {1890, 690 + 16 * 330, 2730, 300}},
        {17, {4920, 750, 1515, 240}, {6535, 690, 2730, 300}},
        {36, {4920, 750 + 19 * 330, 1515, 240}, {6535, 690 + 19 * 330, 2730, 300}},
    };
    for (const auto& o : odotetut) {
        EXPECT_EQ(paikat[o.kentta].nimi, o.nimi) << o.kentta;
        EXPECT_EQ(paikat[o.kentta].laatikko, o.laatikko) << o.kentta;
    }
}

TEST_F(MyyjaDialogit, AddingProposesTheFirstNumberAndSavesAnEditedOne)
{
    lasku.aseta({{"txtMyyjanNimi", "Oy Esimerkki Ab"}, {"txtSelostus", "Tarvikkeet"}, {"txtPankki", "Pankki"}});
    ASSERT_TRUE(show<frmLisaaMyyja>([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Myyjän lisääminen");
        EXPECT_EQ(dialog->findChild<QLabel*>("Label1_17")->text(), "Oletusmaksuehto");
        EXPECT_EQ(dialog->findChild<QLabel*>("Label1_36")->text(), "BIC");
        EXPECT_EQ(box(dialog, 0)->text(), "Oy Esimerkki Ab");
        EXPECT_EQ(box(dialog, 10)->text(), "1001");
        EXPECT_EQ(box(dialog, 16)->text(), "OSTOT");
        // The user replaces the proposed number, so the seller must be stored under the typed one.
        box(dialog, 10)->setText("2500");
        ok(dialog);
    }));
    EXPECT_EQ(seller("2500").value("Nimi"), "Oy Esimerkki Ab");
    EXPECT_EQ(seller("2500").value("Oletusselostus"), "Tarvikkeet");
    EXPECT_TRUE(seller("1001").isEmpty());
    // The form gets the final number in a single write, with the flag set so that the form can
    // tell it from typing. Afterwards the flag is down again.
    EXPECT_EQ(lasku.numerot, (QList<QPair<QString, bool>>{{"2500", true}}));
    EXPECT_FALSE(gMyyjanumeroAsetetaan);
}

TEST_F(MyyjaDialogit, AddingTakesTheProposedNumberAgainWhenAnotherWorkstationUsedIt)
{
    lasku.aseta({{"txtMyyjanNimi", "Toinen Oy"}});
    ASSERT_TRUE(show<frmLisaaMyyja>([&](QDialog* dialog) {
        EXPECT_EQ(box(dialog, 10)->text(), "1001");
        // The other seller is saved after the dialog has proposed 1001 and before OK, so the
        // proposal is out of date. The user did not change it, and OK takes the next number, 1002.
        addSellers({{{"Numero", "1001"}, {"Nimi", "Ensimmäinen Oy"}}});
        ok(dialog);
    }));
    EXPECT_EQ(seller("1002").value("Nimi"), "Toinen Oy");
    EXPECT_EQ(seller("1001").value("Nimi"), "Ensimmäinen Oy");
    EXPECT_EQ(lasku.teksti("txtMyyjanNumero"), "1002");
}

TEST_F(MyyjaDialogit, AddingDerivesTheAccountOfAFinnishIbanOnly)
{
    const struct {
        // Without "FI21" the digits are 12345600000785: the first six, a hyphen, and the rest
        // without leading zeros give 123456-785. The German IBAN has no such form, so its account
        // stays empty.
        QString iban, tili;
    } tapaukset[] = {{"FI21 1234 5600 0007 85", "123456-785"}, {"DE89 3704 0044 0532 0130 00", ""}};
    for (const auto& t : tapaukset) {
        lasku.aseta({{"txtMyyjanNimi", "Myyjä"}, {"txtIBAN", t.iban}, {"txtTili", ""}});
        QString numero;
        ASSERT_TRUE(show<frmLisaaMyyja>([&](QDialog* dialog) {
            // Each pass adds a seller and so gets a new number; it is read from the dialog instead
            // of being assumed.
            numero = box(dialog, 10)->text();
            ok(dialog);
        }));
        EXPECT_EQ(seller(numero).value("Tili"), t.tili) << t.iban.toStdString();
        EXPECT_EQ(seller(numero).value("IBAN"), t.iban);
        EXPECT_EQ(lasku.teksti("txtTili"), t.tili);
    }
}

TEST_F(MyyjaDialogit, LeavingTheAccountFillsOnlyEmptyIbanAndBic)
{
    ASSERT_TRUE(show<frmLisaaMyyja>([&](QDialog* dialog) {
        // Bank, IBAN and BIC are empty at this point, so leaving the account fills them.
        box(dialog, 12)->setText("123456-785");
        leave(dialog, 12);
        EXPECT_EQ(box(dialog, 35)->text(), "FI21 1234 5600 0007 85");
        EXPECT_EQ(box(dialog, 36)->text(), "NDEAFIHH");
        EXPECT_FALSE(box(dialog, 11)->text().isEmpty());

        // With just one of IBAN and BIC typed in, nothing is filled. The account is still in its
        // box, so there would be something to derive the others from.
        for (int typed : {35, 36}) {
            for (int kentta : {11, 35, 36}) box(dialog, kentta)->clear();
            box(dialog, typed)->setText("X");
            leave(dialog, 12);
            // The joined text is "X" only if the typed box kept its value and the other stayed
            // empty.
            EXPECT_EQ(box(dialog, 35)->text() + box(dialog, 36)->text(), "X") << typed;
            EXPECT_EQ(box(dialog, 11)->text(), "") << typed;
        }

        // The other direction: leaving the IBAN fills the account and the BIC.
        for (int kentta : {11, 12, 36}) box(dialog, kentta)->clear();
        box(dialog, 35)->setText("FI21 1234 5600 0007 85");
        leave(dialog, 35);
        EXPECT_EQ(box(dialog, 12)->text(), "123456-785");
        EXPECT_EQ(box(dialog, 36)->text(), "NDEAFIHH");
    }));
    // The user's part never pressed OK, so show() cancelled the dialog.
    EXPECT_TRUE(seller("1001").isEmpty()) << "Peruuta saves nothing";
}

TEST_F(MyyjaDialogit, TheTemplateIsSelectedOnlyWhenAnEntryMatches)
{
    const struct {
        QString pohja, valittu;
    } tapaukset[] = {{"VUOKRA", "VUOKRA"}, {"vuokra", "SÄHKÖ"}, {"EI OLE", "SÄHKÖ"}};
    for (const auto& t : tapaukset) {
        // Starts from the last entry, so an unchanged selection can be told from a jump to the
        // first. The lower-case "vuokra" shows that the case of letters counts.
        lasku.findChild<QListWidget*>("lstTilpohja")->setCurrentRow(2);
        ASSERT_TRUE(show<frmLisaaMyyja>([&](QDialog* dialog) {
            box(dialog, 16)->setText(t.pohja);
            ok(dialog);
        }));
        EXPECT_EQ(lasku.tilipohja(), t.valittu) << t.pohja.toStdString();
    }
}

TEST_F(MyyjaDialogit, UpdatingWritesBackTheMainValuesAndShowsTheStoredOthers)
{
    addSellers({{{"Numero", "1005"},
                 {"Nimi", "Vanha Nimi"},
                 {"Vapaa1", "14 pv netto"},
                 {"Osoite", "Katu 1"},
                 {"IBAN", "FI00 VANHA"}}});
    lasku.aseta({{"txtMyyjanNimi", "Uusi Nimi"},
                 {"txtMyyjanNumero", "1005"},
                 {"txtPankki", "Pankki"},
                 {"txtTili", "123456-785"},
                 {"txtSelostus", "Kalusto"},
                 {"txtIBAN", "FI21 1234 5600 0007 85"},
                 {"txtBIC", "NDEAFIHH"}});
    ASSERT_TRUE(show<frmPaivitaMyyja>([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Myyjän tietojen päivittäminen");
        // Where the form has a value, it wins over the stored one, as the name here; the terms of
        // payment, which the form lacks, come from the stored row.
        EXPECT_EQ(box(dialog, 0)->text(), "Uusi Nimi");
        EXPECT_EQ(box(dialog, 17)->text(), "14 pv netto");
        EXPECT_EQ(box(dialog, 35)->text(), "FI21 1234 5600 0007 85");
        // The number identifies the row to be updated, so it cannot be changed here.
        EXPECT_FALSE(box(dialog, 10)->isEnabled());
        box(dialog, 35)->setText("FI99 MUUTETTU");
        box(dialog, 36)->setText("MUUTFIHH");
        box(dialog, 12)->setText("654321-12");
        ok(dialog);
    }));
    const QMap<QString, QString> rivi = seller("1005");
    EXPECT_EQ(rivi.value("Nimi"), "Uusi Nimi");
    EXPECT_EQ(rivi.value("Osoite"), "Katu 1");
    EXPECT_EQ(rivi.value("IBAN"), "FI99 MUUTETTU");
    // Neither the stored row nor the user gave this value: it comes from the entry selected in the
    // form's template list.
    EXPECT_EQ(rivi.value("Oletustiliöinti"), "OSTOT");
    EXPECT_EQ(lasku.teksti("txtTili"), "654321-12");
    // The IBAN and BIC changed in the dialog go to the register only. The form keeps its own,
    // while the account is written back to it.
    EXPECT_EQ(lasku.teksti("txtIBAN"), "FI21 1234 5600 0007 85");
    EXPECT_EQ(lasku.teksti("txtBIC"), "NDEAFIHH");
    // The number did not change, so the form's number box is not written at all.
    EXPECT_TRUE(lasku.numerot.isEmpty());
}

// Another workstation saves the seller's e-mail while the dialog is open: OK writes none of what
// the dialog read before back over it. The dialog shows the row as it is now with the user's
// changes over it, and the next OK stores them.
TEST_F(MyyjaDialogit, UpdatingNeverWritesBackWhatAnotherWorkstationSavedMeanwhile)
{
    expectProblemReports();
    addSellers({{{"Numero", "1005"}, {"Nimi", "Vanha"}, {"Sähköposti", "vanha@example.com"}}});
    lasku.aseta({{"txtMyyjanNimi", "Uusi"}, {"txtMyyjanNumero", "1005"}});
    ASSERT_TRUE(show<frmPaivitaMyyja>([&](QDialog* dialog) {
        StartedWorkstation other;
        other.start([kortisto = Myyjakortisto()] {
            jet::Database::open(onTestsDataRoot(kortisto))
                .execute("UPDATE Myyjät SET Sähköposti = 'uusi@example.com' WHERE Numero = '1005'");
            return true;
        });
        // The other workstation must have finished its change before OK is pressed, or there would
        // be no conflict to find.
        EXPECT_TRUE(other.endedWell());
        box(dialog, 12)->setText("654321-12");
        ok(dialog);
        EXPECT_TRUE(dialog->isVisible());
        // The refused OK wrote nothing at all: the new e-mail is there, and the name is still the
        // old one.
        EXPECT_EQ(seller("1005").value("Sähköposti"), "uusi@example.com");
        EXPECT_EQ(seller("1005").value("Nimi"), "Vanha");
        // The dialog now starts from the row as it is stored, so this OK finds no difference and
        // goes through.
        ok(dialog);
        EXPECT_FALSE(dialog->isVisible());
    }));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("3197")) << prompts.problems[0].message.toStdString();
    const QMap<QString, QString> rivi = seller("1005");
    EXPECT_EQ(rivi.value("Sähköposti"), "uusi@example.com");
    // Nobody typed this name in the dialog. It came from the form and differs from the stored one,
    // so it counts as a change and survives the reload.
    EXPECT_EQ(rivi.value("Nimi"), "Uusi");
    EXPECT_EQ(rivi.value("Tili"), "654321-12");
    EXPECT_EQ(lasku.teksti("txtTili"), "654321-12");
}

TEST_F(MyyjaDialogit, UpdatingARowThatHasGoneSaysSoAndWritesNothingBack)
{
    addSellers({{{"Numero", "1005"}, {"Nimi", "Vanha"}}});
    lasku.aseta({{"txtMyyjanNimi", "Uusi"}, {"txtMyyjanNumero", "1005"}});
    prompts.answer(ui::vbOK);
    ASSERT_TRUE(show<frmPaivitaMyyja>([&](QDialog* dialog) {
        // The row disappears after the dialog has read it, so the update finds nothing to write
        // to.
        jet::Database::open(Myyjakortisto()).execute("DELETE * FROM Myyjät");
        box(dialog, 0)->setText("Muutettu");
        ok(dialog);
        // The dialog stays open, so what the user typed is not lost.
        EXPECT_TRUE(dialog->isVisible());
    }));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{"Myyjää numerolla 1005 ei löydy kortistosta. Tietoja ei tallennettu."});
    // "Muutettu" was not stored, so it must not reach the form either.
    EXPECT_EQ(lasku.teksti("txtMyyjanNimi"), "Uusi");
    EXPECT_TRUE(seller("1005").isEmpty());
}

TEST_F(MyyjaDialogit, UpdatingIsNotShownForAnUnknownNumberNorAnUnreadableRegister)
{
    expectProblemReports();
    lasku.aseta({{"txtMyyjanNimi", "Uusi"}, {"txtMyyjanNumero", "4040"}});
    EXPECT_FALSE(show<frmPaivitaMyyja>([](QDialog*) {}));
    // An unknown number is passed over without a message. That differs from a row that disappears
    // while the dialog is open.
    EXPECT_TRUE(prompts.messageTexts().isEmpty());

    QFile::remove(Myyjakortisto());
    // With the register file gone, reading it ends in a problem report, and this is the answer to
    // it. The check of allAnswered() below shows that the report really came.
    prompts.answerProblem(true);
    EXPECT_FALSE(show<frmPaivitaMyyja>([](QDialog*) {}));
    EXPECT_EQ(lasku.teksti("txtMyyjanNimi"), "Uusi");
    EXPECT_TRUE(prompts.allAnswered());
}

}  // namespace
