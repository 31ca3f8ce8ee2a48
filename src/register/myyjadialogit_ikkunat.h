#pragma once
// What the two seller dialogs of invoice entry share: invoice entry reached through its named
// controls, the label and box of every seller field placed in two columns, and the boxes' texts
// as a register row.
#include "platform/jet/database.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;

namespace jet {
class Recordset;
}

// The company's seller register file (whatever register the register windows have open) and
// its seller table.
jet::Database avaaMyyjakortisto();
QString myyjataulu();

// Invoice entry as the seller dialogs see it: the boxes they read and write by name, and the
// list of posting-template identifiers. Setting a text runs invoice entry's own change handling,
// as typing does.
class Laskunsyotto {
public:
    explicit Laskunsyotto(QWidget* lomake) : lomake_(lomake) {}

    QString teksti(const QString& nimi) const;
    void asetaTeksti(const QString& nimi, const QString& teksti) const;
    // The seller number, written with gMyyjanumeroAsetetaan raised so that invoice entry does
    // not take it for a typed one.
    void asetaMyyjanumero(const QString& numero) const;
    // The chosen entry of lstTilpohja.
    QString tilipohja() const;
    // Selects the first entry of lstTilpohja that equals the identifier; none: the selection stays.
    void valitseTilipohja(const QString& tunniste) const;

private:
    QWidget* lomake_;
};

struct KentanLaatikko {
    QRect nimi;
    QRect laatikko;
};

// The places in twips of the labels and boxes of `kenttia` fields, from those of field 0: fields
// run down a column 330 twips apart, and field 17 opens a second column level with field 0, its
// label 300 twips right of field 0's box and its box 100 twips right of its label.
QList<KentanLaatikko> myyjaDialoginPaikat(const KentanLaatikko& ensimmainen, int kenttia);

// A seller dialog: "&OK" and "&Peruuta" at the top, then a label and a single-line box for each
// field of the company register's "Myyjät", built when the dialog loads.
class MyyjaDialogi : public QDialog {
public:
    // Box positions of the seller fields.
    static constexpr int nimi = 0;
    static constexpr int numero = 10;
    static constexpr int selostus = 15;
    static constexpr int tilipohja = 16;

protected:
    MyyjaDialogi(QWidget* laskunsyotto, const QString& nimi, const QString& otsikko, const KentanLaatikko& ensimmainen);

    // The debug caption, then a label and a box for every field of the register's seller table.
    void rakennaLaatikot();
    QLineEdit* laatikko(int kentta) const { return Text1_.value(kentta); }
    QString laatikonTeksti(int kentta) const;
    void asetaLaatikko(int kentta, const QString& teksti) const;
    // Boxes 0, 11, 12, 15, 16, 35 and 36 from invoice entry.
    void taytaLaskunsyotosta() const;
    // Every field of the row being added or edited from its box.
    void kirjoitaRiviin(jet::Recordset& rs) const;
    // Name, bank, account and description back into invoice entry, then the template.
    void palautaPerustiedot() const;
    void valitseTilipohja() const;

    const Laskunsyotto& laskunsyotto() const { return laskunsyotto_; }
    virtual void cmdOK_Click() = 0;

private:
    void lisaaKentta(int kentta, const QString& otsikko, const KentanLaatikko& paikka);

    Laskunsyotto laskunsyotto_;
    KentanLaatikko ensimmainen_;
    QList<QLabel*> Label1_;
    QList<QLineEdit*> Text1_;
};
