#pragma once
// The sort dialogs "Järjestä" and "Aakkosta pysyvästi": a field of the open register and one of
// the orders in the frame "Järjestys", the first chosen.
#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QRadioButton;

class Jarjestysvalitsin : public QDialog {
    Q_OBJECT
public:
    // The orders as (object name, caption) pairs, in their order on screen.
    Jarjestysvalitsin(const QString& nimi, const QString& otsikko, const QList<QPair<QString, QString>>& jarjestykset,
                      QWidget* parent);
    int kentta() const;
    // The object name of the chosen order.
    QString jarjestys() const;

private:
    QComboBox* lstKentat_;
    QList<QRadioButton*> jarjestykset_;
};

// "Järjestä": the subset (gJarjestaRajatut) or the open register shown sorted for the time being.
void naytaJarjesta();
// "Aakkosta pysyvästi": the register table rewritten in the chosen order.
void AakkostaPysyvasti();
