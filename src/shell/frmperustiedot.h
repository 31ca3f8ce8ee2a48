#pragma once
// The company's basic settings: name and address, its own bank accounts, the chart of accounts
// and the payables account, how voucher numbers run, saved in "perus.oma" of the company folder
// under the names of the controls (OK writes those the user changed); and the VAT-rate accounts,
// which the window edits straight in the frame's VAT-account recordset, so that those changes stay
// whichever button closes it.
//
// Reading a control loads the window hidden, which restores the saved values; it stays loaded
// until it is shown and closed, and the next reading loads "perus.oma" again.
#include "platform/ui/form_state.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QLineEdit;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace jet {
class Recordset;
}
namespace ui {
class RecordsetModel;
}

// Loading the window (lataa) keeps it hidden; unloading it (pura) saves nothing.
class frmPerustiedot : public QDialog, public ui::LoadedWindow<frmPerustiedot> {
    Q_OBJECT
public:
    // Shows the window modally (the menu entry "&Perustiedot...").
    static void nayta();

    // Esc runs the cancel button's steps.
    void reject() override;

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmPerustiedot>;
    explicit frmPerustiedot(QWidget* parent = nullptr);
    QWidget* rakennaNimitiedot();
    QWidget* rakennaPankkiyhteys();
    QWidget* rakennaTiliointi();
    QWidget* rakennaAlvTilit();
    QWidget* rakennaMuut();
    void Form_Load();

    void cmdOK_Click();
    void cmdPeruuta_Click();
    void cmdSelaa_Click();
    void cmdTarkasteleTilikarttaa_Click();
    void cmdLisaaAlvRivi_Click();
    void cmpPoistaALV_Click();
    void cmdLisaaALV255_Click();
    void poistaValitutRivit();

    bool tilinumerotKelpaavat();
    bool ibanitKelpaavat();
    // Asks whether the doubtful account number in the field is kept; a refusal shows the field.
    bool hyvaksytaankoSilti(QLineEdit* kentta, const QString& kysymys);
    // Shows the duplicate-rate box and the tab "Tiliöinti" when a VAT rate is on two rows.
    bool alvKannatToistuvat();
    void sulje(int tulos);

    jet::Recordset& alvTilit() const;
    QString alvSolu(const QString& kentta) const;
    void poistaAlvRivi();
    void paivitaAlvTilit();

    QTabWidget* SSTab1_;
    QLineEdit* txtTilikartta_;
    QString avattuTilikartta_;  // the chart path when the window opened
    // The settings as the window read them: OK writes only what the user changed since, so that
    // another workstation's change to the rest of the file stays.
    QHash<QString, QString> luettu_;
    QLineEdit* txtOstovelatTili_;
    QList<QLineEdit*> txtTilinumero_;
    QList<QLineEdit*> txtIBAN_;
    QTableView* grdAlvTilit_;
    ui::RecordsetModel* datAlvTilit_;
    std::shared_ptr<jet::Recordset> alvRs_;
};

// A control of the basic settings by its name, as the window holds it now.
ui::Control perustieto(const QString& nimi);
