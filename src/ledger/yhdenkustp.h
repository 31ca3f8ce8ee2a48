#pragma once
// The report of one cost centre: the postings of the ledger whose cost-centre column ("Ostor kp"
// or "Kirjanp kp") holds the chosen centre, over a period of invoice dates, on screen or paper.
#include <QString>
#include <QStringList>

#include <memory>

namespace jet {
class Recordset;
}

struct YksKustpValinnat {
    QString alkaen;  // the dates as typed
    QString paattyen;
    QString kustannuspaikka;  // empty: the postings without a cost centre
    bool myyjanNimi = true;
    bool selite = true;
};

// The values of the column in the posting rows, once each, in order; an empty value is an entry.
QStringList fe_Kustannuspaikat(const QString& kentta);
// The postings of the period and centre; history rows of part-paid invoices are left out. A date
// that cannot be read fails the query.
std::shared_ptr<jet::Recordset> fe_YhdenKustpRivit(const QString& kentta, const YksKustpValinnat& valinnat);
// Asks for the period, the centre and the columns, and shows or prints the report.
void YksKustp(const QString& kentta);
