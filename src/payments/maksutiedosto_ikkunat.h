#pragma once
// What the two payment-file windows (LM02 and SEPA credit transfer) share on screen: a fixed-size
// modal dialog, the reference date with its three payment-date rules, and the checks of the date
// that their OK runs begin with.
#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QRadioButton;

class Maksutiedostoikkuna : public QDialog {
    Q_OBJECT
public:
    // The digits of the company's business id, cut to nine and zero-filled to nine.
    static QString MuodostaMaksajanLiiketunnus();

protected:
    Maksutiedostoikkuna(const char* nimi, const QString& otsikko);

    // The reference date's group: the box and the three payment-date rules, the last chosen.
    QWidget* vertailupaiva();
    void vertailupaivaksiTanaan();
    // The reference date after its ddmmyy form is expanded and the checks of maksutiedosto.h
    // passed, gMaksupaivaTapa set from the chosen rule; nothing when refused, the focus back in the
    // box.
    std::optional<QString> hyvaksyttyVertailupaiva(const QString& otsikko);

    // Whether the file-name box holds a name; a blank one is refused with a message naming the
    // kind of file ("LMP"), the focus back in the box.
    static bool tiedostonNimiAnnettu(QLineEdit* nimi, const QString& laji);

    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

    // A text box of at most the given length.
    static QLineEdit* tekstikentta(QWidget* vanhempi, const QString& nimi, int enintaan = 32767);

private:
    QLineEdit* txtErapaiva_ = nullptr;
    QRadioButton* optMpVertailupaivana_ = nullptr;
    QRadioButton* optMpErapaivana_ = nullptr;
    QRadioButton* optMpKassa_ = nullptr;
};
