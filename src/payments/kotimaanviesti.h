#pragma once
// The domestic remittance both payment files write from a row of Maksulista: the message type
// code, a free message on one line, and the invoice-data message of type 2 with the seller's
// customer number from the seller register.
#include "platform/jet/database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

// The seller's customer number for the company (Asno) by the seller's number, read from the
// register database once per seller and run; blank when the register or the seller has none.
class Asiakasnumerot {
public:
    QString hae(const QString& myyjarekisteri, const QString& myyjanNumero);
    void sulje();

private:
    QString polku_;
    std::optional<jet::Database> rekisteri_;
    QHash<QString, QString> haetut_;
};

// The first character of the message-type text, trimmed; "1" when it is blank.
QChar viestinTyyppi(const QString& tyyppiTeksti);
// A free message: every CR LF pair becomes one blank.
QString yhdellaRivilla(const QString& viesti);
// The invoice-data message, 70 characters: the customer number in 10, the invoice number in 15,
// the invoice date yymmdd (blanks when it has none) and 39 blanks.
QString laskunTiedot(const QString& asno, const QString& laskunnumero, const QVariant& laskunPvm);
