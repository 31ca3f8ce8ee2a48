#pragma once
// "Järjestä kaikkien reskontratapahtumien ikkuna": the field of Ostolaskut and the direction that
// order the all-rows window. Each opening starts from the first field and "numerically, smallest
// first".
#include "ledger/ostolaskut.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QRadioButton;

class frmJarjestaKaikki : public QDialog {
    Q_OBJECT
public:
    struct Valinta {
        QString kentta;
        ostolaskut::Jarjestys jarjestys;
    };

    explicit frmJarjestaKaikki(QWidget* parent = nullptr);
    // Shows the dialog modally: the choice with "&OK" (gPeruttu cleared), nothing with "&Peruuta"
    // or the close box (gPeruttu raised).
    static std::optional<Valinta> kysy(QWidget* parent);

private:
    void Form_Load();
    void cmdOK_Click();
    Valinta valinta() const;

    QComboBox* lstKentta_;
    QRadioButton* optAsc_;
    QRadioButton* optDesc_;
    QRadioButton* optAscNumero_;
    QRadioButton* optDescNumero_;
};
