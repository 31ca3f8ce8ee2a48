// The VAT-rate accounts of the basic settings: the grid over the frame's recordset and its
// buttons. Every change goes to the database at once.
#include "shell/frmperustiedot.h"

#include "core/errortrap.h"
#include "platform/ui/view_writes.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

namespace {

const char* const moduuli = "frmPerustiedot";
const QString prosentti = QStringLiteral("Prosentti");
const QString kassaAleTili = QStringLiteral("KassaAleTili");
const QString ylikorkoTili = QStringLiteral("YlikorkoTili");

// One old VAT rate: the rate as the text that goes into the search condition and the question, and
// the title of that question's box.
struct VanhaKanta {
    const char* kanta;
    const char* otsikko;
};

// The order here is the order in which cmdLisaaALV255_Click asks about the rates.
const VanhaKanta vanhatKannat[] = {
    {"23", "POISTETAANKO 23% ALV-KANTA"},
    {"13", "POISTETAANKO VANHA 13% ALV-KANTA"},
    {"9", "POISTETAANKO VANHA 9% ALV-KANTA"},
};

// The rate is pasted in as it stands, so it must be a number written with a decimal point: "25.5"
// gives "Prosentti = 25.5".
QString ehto(const QString& kanta)
{
    return prosentti + QStringLiteral(" = ") + kanta;
}

}  // namespace

// Without a recordset this raises error 91, VB's "object variable not set", so the button handlers
// call it inside trapped.
jet::Recordset& frmPerustiedot::alvTilit() const
{
    if (!alvRs_) vb::raise(91);
    return *alvRs_;
}

QString frmPerustiedot::alvSolu(const QString& kentta) const
{
    return vb::Format(alvTilit().value(kentta));
}

// Binds the grid to the recordset the first time, and afterwards runs it again and stands on
// its first row, as refreshing a data control does.
void frmPerustiedot::paivitaAlvTilit()
{
    if (!alvRs_) return;
    // Already bound: only the rows are read again. Returning here also keeps the selection signal
    // below from being connected a second time.
    if (datAlvTilit_->recordset() == alvRs_) {
        datAlvTilit_->refresh();
        return;
    }
    datAlvTilit_->setRecordset(alvRs_, {{prosentti}, {kassaAleTili}, {ylikorkoTili}});
    // setModel gives the grid a new selection model, so the connection below must come after it.
    grdAlvTilit_->setModel(datAlvTilit_);
    grdAlvTilit_->horizontalHeader()->setStretchLastSection(true);
    // The grid's current row is the recordset's current record, as under a data control.
    connect(grdAlvTilit_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& nykyinen) {
                // Rows and positions both count from 0. A row at or past recordCount has no
                // record, so the recordset then stays where it was.
                if (nykyinen.isValid() && nykyinen.row() < alvRs_->recordCount())
                    alvRs_->setAbsolutePosition(nykyinen.row());
            });
}

void frmPerustiedot::cmdLisaaAlvRivi_Click()
{
    trapped(111105, moduuli, "cmdLisaaAlvRivi_Click", [&] {
        jet::Recordset& rs = alvTilit();
        if (rs.recordCount() == 0) return;
        rs.findFirst(ehto(QStringLiteral("25.5")));
        // Taken before addNew, while the search result still stands. Without a 25.5 row the new
        // row gets that rate; otherwise the row is added with no rate set here.
        const bool kantaPuuttuu = rs.noMatch();
        rs.addNew();
        if (kantaPuuttuu) rs.setValue(prosentti, 25.5);
        rs.update();
        paivitaAlvTilit();
    });
}

void frmPerustiedot::cmpPoistaALV_Click()
{
    trapped(111106, moduuli, "cmpPoistaALV_Click", [&] {
        jet::Recordset& rs = alvTilit();
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Ei tietoja poistettavaksi."), ui::vbExclamation);
            return;
        }
        // A recordset with rows can still stand on none of them, and the question below reads its
        // values from the current record.
        if (!rs.hasCurrentRecord()) {
            ui::MsgBox(QStringLiteral("Ei riviä poistettavaksi."), ui::vbExclamation);
            return;
        }
        const QString kanta = alvSolu(prosentti);
        const QString kysymys = QStringLiteral("Poistetaanko aktiivinen rivi\r\nprosentti:") + kanta
            + QStringLiteral("\r\nKassa-aletili:") + alvSolu(kassaAleTili) + QStringLiteral("\r\nYlikorkotili:")
            + alvSolu(ylikorkoTili);
        if (ui::MsgBox(kysymys, ui::vbYesNo, QStringLiteral("POISTETAAN RIVI '") + kanta + u'\'') == ui::vbYes)
            poistaAlvRivi();
    });
}

// Deletes the record the recordset stands on, so the caller must have moved to it first. Both
// outcomes end with the grid refreshed.
void frmPerustiedot::poistaAlvRivi()
{
    jet::Recordset& rs = alvTilit();
    if (runOrTellRefusal([&] { rs.remove(); }, riviaEiPoistettu)) {
        // The deleted record remains the current one until the recordset moves. If it was the last
        // row, moveNext runs to the end and movePrevious steps back to the last row left.
        rs.moveNext();
        if (rs.eof()) rs.movePrevious();
    }
    paivitaAlvTilit();
}

// The new rate takes over the accounts of 24 %; a four-digit cash-discount account is the
// chart's plain account, so the 24 % row gets its sub-account with "1" appended.
void frmPerustiedot::cmdLisaaALV255_Click()
{
    trapped(111107, moduuli, "cmdLisaaALV255_Click", [&] {
        jet::Recordset& rs = alvTilit();
        QString kassaAle;
        QString ylikorko;
        // The accounts are copied into strings here because the next search moves off the 24 %
        // row. With no such row both stay empty.
        rs.findFirst(ehto(QStringLiteral("24")));
        if (!rs.noMatch()) {
            kassaAle = rs.value(kassaAleTili).toString().trimmed();
            ylikorko = rs.value(ylikorkoTili).toString().trimmed();
        }
        rs.findFirst(ehto(QStringLiteral("25.5")));
        if (rs.noMatch()) {
            // For example, "1234" on the 24 % row goes to the new 25.5 row and the 24 % row
            // becomes "12341". A five-digit "12341" fails the test: the new row gets no
            // cash-discount account and the 24 % row stays as it is.
            const bool tiliKelpaa = kassaAle.size() == 4;
            rs.addNew();
            rs.setValue(prosentti, 25.5);
            rs.setValue(kassaAleTili, tiliKelpaa ? kassaAle : QString());
            rs.setValue(ylikorkoTili, ylikorko);
            rs.update();
            if (tiliKelpaa) {
                // After the insert the recordset must be brought back to the 24 % row before edit.
                // The search finds it, since a four-digit account can only have come from that
                // row.
                rs.findFirst(ehto(QStringLiteral("24")));
                rs.edit();
                rs.setValue(kassaAleTili, kassaAle + u'1');
                rs.update();
            }
            ui::MsgBox(
                QStringLiteral("lisätty ALV-kanta 25,5%\r\n"
                               "Tarkista, että KassaAleTili ja Ylikorkotili 25,5% ja 24% kannoille ok"));
        } else {
            // With 25.5 already there no account is touched, so pressing the button again does not
            // append another "1".
            ui::MsgBox(QStringLiteral("ALV-kannoissa oli jo 25,5"), ui::vbOKOnly,
                       QStringLiteral("Ei tarvinnut lisätä"));
        }
        paivitaAlvTilit();
        for (const VanhaKanta& vanha : vanhatKannat) {
            const QString kanta = QString::fromLatin1(vanha.kanta);
            // Each rate is searched for afresh, because a deletion in the previous round refreshed
            // the recordset and moved it.
            rs.findFirst(ehto(kanta));
            if (rs.noMatch()) continue;
            if (ui::MsgBox(QStringLiteral("Poistetaanko vanha ALV-kanta ") + kanta + u'%', ui::vbYesNo | ui::vbQuestion,
                           QString::fromLatin1(vanha.otsikko))
                == ui::vbYes)
                poistaAlvRivi();
        }
    });
}

bool frmPerustiedot::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    // Delete in the grid removes the selected rows, and returning true stops the grid from
    // handling the key as well. Other events go on to QDialog.
    if (kohde == grdAlvTilit_ && tapahtuma->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(tapahtuma)->key() == Qt::Key_Delete) {
        poistaValitutRivit();
        return true;
    }
    return QDialog::eventFilter(kohde, tapahtuma);
}

void frmPerustiedot::poistaValitutRivit()
{
    trapped(111108, moduuli, "poistaValitutRivit", [&] {
        // The grid has no selection model until paivitaAlvTilit has bound it.
        if (!alvRs_ || !grdAlvTilit_->selectionModel()) return;
        QList<jet::Bookmark> rivit;
        // Bookmarks are gathered before anything is deleted, because row numbers shift: once row 1
        // is gone, the former row 2 is row 1. selectedRows gives just the rows selected across all
        // their columns.
        for (const QModelIndex& rivi : grdAlvTilit_->selectionModel()->selectedRows()) {
            alvRs_->setAbsolutePosition(rivi.row());
            rivit << alvRs_->bookmark();
        }
        if (rivit.isEmpty()) return;
        runOrTellRefusal([&] { deleteRecordsOrNone(*alvRs_, rivit); }, rivejaEiPoistettu);
        paivitaAlvTilit();
    });
}
