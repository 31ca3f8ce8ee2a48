#pragma once
// The period questions of the ledger reports. The report sets the caption, shows the dialog
// modally and stops when gPeruttu is set; OK puts the dates and the accepted title into
// gJaksonAlku, gJaksonLoppu and gOtsikko. The title box is rebuilt from the caption and the
// dates whenever the dialog is shown and whenever a date changes; the user may edit it between.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"

class Raporttijakso : public Jaksokysely {
    Q_OBJECT
public:
    QLineEdit* txtOtsikko() const { return txtOtsikko_; }

protected:
    Raporttijakso(const QString& nimi, const QString& otsikko);

    // The period rows with their examples.
    void jaksoriveille();
    void otsikkorivi();
    // Rebuilds the title when the box changes.
    void seuraa(QLineEdit* kentta, int paikka, const char* kasittelija);
    virtual QString rakennettuOtsikko() const;
    void hyvaksytty() override;
    void showEvent(QShowEvent* tapahtuma) override;

private:
    void rakennaOtsikko(int paikka, const char* kasittelija);

    QLineEdit* txtOtsikko_;
};

class frmJakso : public Raporttijakso, public ui::LoadedWindow<frmJakso> {
    Q_OBJECT
public:
    frmJakso();
};
