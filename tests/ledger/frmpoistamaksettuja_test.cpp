/*
 * Drives the dialog that deletes purchase invoices paid on or before a typed date. The fixture
 * stores two paid invoices on either side of a year's end, and the test types dates through the
 * dialog's own field and button. It then reads the prompts raised and the invoices left in the
 * database.
 */
#include "ledger/ledger_fixture.h"

#include "ledger/frmpoistamaksettuja.h"
#include "platform/vb/datetime.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class PoistaMaksettuja : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        // The date prompt offers today as its example, so the fixed clock is what makes
        // "15.3.2024" appear in the expected text.
        vb::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(12, 0)); });
        // Paid on 31.12.2023, the last day the limit covers; the next invoice, paid one day later,
        // must survive.
        lasku({{QStringLiteral("Tila"), QStringLiteral("3")},
               {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2023, 12, 31), QTime())}});
        lasku({{QStringLiteral("Tila"), QStringLiteral("3")},
               {QStringLiteral("Suorituspäivä"), QDateTime(QDate(2024, 1, 1), QTime())}});
    }

    QStringList laskut()
    {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Laskuntunniste FROM Ostolaskut"));
    }

    void poista(frmPoistaMaksettuja& dialogi, const QString& paiva)
    {
        dialogi.findChild<QLineEdit*>(QStringLiteral("txtPvm"))->setText(paiva);
        dialogi.findChild<QPushButton*>(QStringLiteral("cmdPoista"))->click();
    }
};

}  // namespace

TEST_F(PoistaMaksettuja, AsksForADateThenConfirmsWithNoPreselected)
{
    frmPoistaMaksettuja dialogi;
    EXPECT_EQ(dialogi.windowTitle(), QStringLiteral("Poista maksettuja ostolaskuja"));
    EXPECT_EQ(dialogi.findChild<QPushButton*>(QStringLiteral("cmdPoista"))->text(), QStringLiteral("P&oista!"));
    poista(dialogi, QStringLiteral("  "));
    // There is no month 13, so this gets the format message, while the blank text before it got
    // the plain request.
    poista(dialogi, QStringLiteral("31.13.2023"));
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{"Syötä päivämäärä.", "Syötä päivämäärä muodossa p.k.vvvv eli esimerkiksi 15.3.2024"}));
    EXPECT_EQ(dialogi.result(), 0) << "the dialog stays";

    // The spaces around the date are accepted, and the question shows the date without them.
    poista(dialogi, QStringLiteral(" 31.12.2023 "));
    const ui::Message vahvistus = prompts.messages.last();
    EXPECT_EQ(vahvistus.title, QStringLiteral("Vahvista poistaminen"));
    EXPECT_EQ(vahvistus.text,
              QStringLiteral("HUOM! Jos poistat ostolaskuja, et saa niiltä osin enää tilastoja.\n\nPoistetaanko "
                             "kaikki laskut, jotka ovat tulleet maksetuiksi 31.12.2023 tai aiemmin?"));
    EXPECT_EQ(vahvistus.flags, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_EQ(laskut(), (QStringList{"1", "2"})) << "No deletes nothing";
    EXPECT_EQ(dialogi.result(), QDialog::Accepted);

    // The first dialog has already closed as accepted, so the Yes answer is tried on a new one.
    frmPoistaMaksettuja toinen;
    prompts.answer(ui::vbYes);
    poista(toinen, QStringLiteral("31.12.2023"));
    EXPECT_EQ(laskut(), QStringList{"2"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}
