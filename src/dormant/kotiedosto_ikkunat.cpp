// The field-map windows of the register imports, shown over the active window.
#include "dormant/frmdoskentat.h"
#include "dormant/frmmelviokentat.h"
#include "dormant/kotiedosto.h"

#include <QApplication>

namespace dormant {

QList<DOSkentta> naytaDOSkentat(const QStringList& kentat, int rivit)
{
    frmDOSkentat ikkuna(kentat, rivit, QApplication::activeWindow());
    ikkuna.exec();
    return ikkuna.kartta();
}

QList<int> naytaMelvioKentat(const QString& otsikko, const QStringList& kentat)
{
    frmMelvioKentat ikkuna(otsikko, kentat, QApplication::activeWindow());
    ikkuna.exec();
    return ikkuna.lahteet();
}

}  // namespace dormant
