// The seller statistics' menu entries: the period dialog of the invoice lists, and the column
// captions of the balances on screen.
#include "common/frmruudulle.h"
#include "common/euro.h"
#include "common/ruudulle.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/recordset.h"
#include "platform/ui/window_helpers.h"
#include "reports/frmmyyjatilastonjakso.h"
#include "reports/myyjatilastot.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace {

// Runs the period dialog and prints the invoice list from its answers. The caption and the title
// field both start as the given title, but the title is read back after the dialog, so the user's
// wording is what gets printed.
void laskulista(bool avoimet, const QString& otsikko)
{
    frmMyyjatilastonJakso* kysely = frmMyyjatilastonJakso::lataa();
    ui::setCaption(kysely, otsikko);
    kysely->txtOtsikko()->setText(otsikko);
    kysely->exec();
    // The result of exec() is not used: a cancel is known from this global flag, and nothing is
    // then fetched or printed.
    if (gPeruttu) return;
    myyjatilastot::tulostaLaskut({avoimet, kysely->txtAlku()->text(), kysely->txtLoppu()->text(),
                                  kysely->txtOtsikko()->text(), kysely->optAakkosjarjestys()->isChecked()});
}

}  // namespace

void MyyjienKaikkiLaskut()
{
    trapped(1113, myyjatilastot::moduuli, "MyyjienKaikkiLaskut",
            [] { laskulista(false, QStringLiteral("Myyjien kaikki laskut")); });
}

void MyyjienAvoimetLaskut()
{
    trapped(1111, myyjatilastot::moduuli, "MyyjienAvoimetLaskut",
            [] { laskulista(true, QStringLiteral("Myyjien avoimet laskut")); });
}

void MyyjienAvoimetSaldot(const QString& tapa)
{
    trapped(1112, myyjatilastot::moduuli, "MyyjienAvoimetSaldot", [&] {
        const auto saldot = myyjatilastot::avoimetSaldot();
        // The comparison is exact, so a different spelling or an empty mode leads to the screen.
        if (tapa == u"paperi") {
            se_RsPaperilleVakio(*saldot, QStringLiteral("Myyjien avoimet saldot"), QString(), QString(),
                                QStringLiteral("Myyjänumero;Myyjä;Laskutettu;Avoinna"), QStringLiteral("3;5;3;3"),
                                QString(), QString(), 0, QString());
            return;
        }
        se_RsRuudulle(saldot);
        const frmRuudulle* ikkuna = frmRuudulle::ladattu();
        // Without a loaded window there are no captions to set.
        if (!ikkuna) return;
        const QString otsikot[] = {QStringLiteral("Myyjän nimi"), QStringLiteral("Laskutettu"),
                                   QStringLiteral("Avoinna")};
        // Column 0, the seller number, keeps its heading. The captions go to columns 1 to 3, which
        // the query computes with Max and Sum without naming them, so their order must follow the
        // SELECT list.
        for (int i = 0; i < 3; ++i) ikkuna->grdRuudulle()->model()->setHeaderData(i + 1, Qt::Horizontal, otsikot[i]);
    });
}
