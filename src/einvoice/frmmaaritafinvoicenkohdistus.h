#pragma once
// The open company's identifiers by which invoices of a delivery opened with no company open are
// routed to it: its business id (shown), its OVT id ("finvkohd.oma"), and the constant and the
// seller-specific identifiers of its "finkohdb.oma", edited in place.
#include <QDialog>

class QTableView;
namespace ui {
class RecordsetModel;
}

class frmMaaritaFinvoicenKohdistus : public QDialog {
public:
    explicit frmMaaritaFinvoicenKohdistus(QWidget* parent = nullptr);
    // Shows the dialog modally for the open company.
    static void nayta(QWidget* parent);

private:
    QTableView* ruudukko(const QString& nimi, const QString& taulu, const QStringList& kentat);
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;
    void poistaValitut(QTableView* grid);
    void cmdOK_Click();
};
