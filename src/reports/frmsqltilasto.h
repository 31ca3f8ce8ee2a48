#pragma once
// "Raportointi - SQLTilasto": the query tool. The user writes, stores and runs SELECT queries on
// the database under work (gKasiteltavaTietokanta) and looks at the result in a grid, with the
// sums of its Double columns in panels under them. A run reads through a connection of its own
// that cannot write: the tool runs one row-returning statement as the user wrote it, nothing else.
//
// Two views: the maintenance view shows the SQL text and the definition's controls; the end-user
// view only the list, the questions and the result.
#include "platform/jet/database.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

namespace jet {
class Recordset;
}
namespace ui {
class RecordsetModel;
}

class frmSQLtilasto : public QDialog {
    Q_OBJECT
public:
    static constexpr int omiaTulosteita = 20;

    // The window on the database under work, query 0 loaded and not run.
    frmSQLtilasto();
    ~frmSQLtilasto() override;

    // The open-items window's entries: the ledger becomes the database under work and the window
    // is shown modally, for writing queries or, with a number, running that stored query.
    static void avaa(std::optional<int> kysely = std::nullopt);

    // The caller's command: a query number, "ohita kysymykset" (the stored answers without asking)
    // or "ohita prosentit" (placeholders left as they are); the query then runs in the end-user view.
    void lblAction(const QString& komento);
    // The user's choice of list entry n.
    void cboKysely_Click(int n);
    void cmdSuorita_Click();

    void LueSQLLomake();
    void TallennaSQLLomake();
    void LueSQLSarat();
    void TallennaSQLSarat();
    void UudistaKyselyMenut();
    void SQLLoppukayttajatilaan();
    void SQLYllapitotilaan();
    void PaivitaSarakkeidenSummatLuukkuihin();
    void PaivitaSarakkeidenSummaluukkujenSijainti();
    void LueOmaLomakeValikot();

    // The number of the query of the current list entry.
    int kyselynNumero() const;
    QString kyselynOtsikko() const;
    // The questions and their current answers, for the outputs.
    QString kysymys(int i) const;
    QString vastaus(int i) const;
    // The result the grid shows, and the grid.
    const std::shared_ptr<jet::Recordset>& tulos() const { return tulos_; }
    QTableView* grid() const { return grid_; }
    QMenu* valikko(const QString& nimi) const;

    void done(int tulos) override;

protected:
    void resizeEvent(QResizeEvent* tapahtuma) override;

private:
    QMenuBar* rakennaValikot();
    QWidget* rakennaYlaosa();
    QWidget* rakennaMaaritykset();
    QWidget* rakennaVastaukset();
    void AlustaFonttiKoko();
    void lstFonttiKoko_Click();
    void chkKorvaa_Click(bool rastitettu);
    void korjaaLainausmerkit();
    void mnuNaytaMaaritykset_Click();
    bool yllapitotilassa() const;
    void naytaOletustaulu();
    void naytaTulos(std::shared_ptr<jet::Recordset> rs, bool muotoile);
    // The run; its failures are shown with the step they happened at.
    void suorita();
    bool kysyVastaukset(QString& teksti);
    void naytaAjonVirhe(const QString& teksti, const QString& vaihe);
    QList<QLineEdit*> kysymysruudut() const;
    // A menu item that hands a copy of the result to the output; nothing without a result.
    void tulokselle(QMenu* valikko, const char* nimi, const char* otsikko,
                    std::function<void(jet::Recordset&)> toiminto);
    // A copy of the result on the record of the grid's current row, the result moved there too.
    std::shared_ptr<jet::Recordset> kopioNykyisella() const;
    void mnuLista_Click(int i);
    void mnuOmaTuloste_Click(int k);
    void mnuArkkitarrat_Click();
    void mnuOmaLomakeSQL1_Click(int k);

    jet::Database kanta_;
    std::shared_ptr<jet::Recordset> tulos_;
    ui::RecordsetModel* dat_;
    QString komento_;
    bool ladataan_ = false;
    bool luetteloKiireinen_ = false;

    QComboBox* cboKysely_;
    QLineEdit* txtOtsikko_;
    QList<QLabel*> lblKysymys_;
    QList<QLineEdit*> txtKysymys_;
    QList<QLineEdit*> txtVastaus_;
    QPushButton* cmdSuorita_;
    QWidget* maaritykset_;
    QPlainTextEdit* txtKysely_;
    QCheckBox* chkKorvaa_;
    QRadioButton* optSailyta_;
    QRadioButton* optSijoita_;
    QRadioButton* optTallenna_;
    QLabel* lblFonttiKoko_;
    QListWidget* lstFonttiKoko_;
    QAction* mnuNaytaMaaritykset_;
    QTableView* grid_;
    QList<QLabel*> pnlSaranSumma_;
    // The fields whose panels the current result shows.
    QList<int> summasarakkeet_;
    // The register's recordset, while an own printout takes its field list from a copy of the result.
    std::optional<std::shared_ptr<jet::Recordset>> kortistoEnnen_;
};
