#pragma once
// What the two field-map windows of the register imports share: one row for each field of the
// open register, its name first and the window's controls after it, under column titles, in an
// area that scrolls when the register has many fields; OK clears gPeruttu, Peruuta, Esc and the
// close box set it.
#include <QDialog>
#include <QStringList>

#include <initializer_list>

class QGridLayout;
class QScrollArea;

namespace dormant {

class Kenttakartta : public QDialog {
    Q_OBJECT
public:
    void reject() override;

protected:
    // `sarakkeet`: the titles over the controls of a row; `ohje`, when given, stands under the rows.
    Kenttakartta(const QString& nimi, const QString& otsikko, const QStringList& sarakkeet, const QString& ohje,
                 QWidget* parent);
    // Field i's row: the label lblKentta_i with its name, then the controls.
    void lisaaRivi(int i, const QString& kentta, std::initializer_list<QWidget*> kontrollit);
    // Once the rows are in: as tall as the rows need, up to what a screen comfortably shows.
    void sovitaKorkeus();
    QWidget* rivienAlue() const;

private:
    void cmdOK_Click();

    QScrollArea* vieritys_;
    QWidget* rivit_;
    QGridLayout* ruudukko_;
};

}  // namespace dormant
