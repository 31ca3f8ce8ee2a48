#include "dormant/lomakesolut.h"

#include "platform/vb/format.h"

#include <QLineEdit>
#include <QTableView>

namespace dormant {

QLineEdit* avoinEditori(const QTableView& nakyma)
{
    // A closed editor is hidden at once and deleted later.
    for (QLineEdit* editori : nakyma.viewport()->findChildren<QLineEdit*>())
        if (!editori->isHidden()) return editori;
    return nullptr;
}

namespace {

QLineEdit* sarakkeenEditori(const QTableView& nakyma, int sarake)
{
    return nakyma.currentIndex().column() == sarake ? avoinEditori(nakyma) : nullptr;
}

}  // namespace

QString solunTeksti(const QTableView& nakyma, int sarake)
{
    if (const QLineEdit* editori = sarakkeenEditori(nakyma, sarake)) return editori->text();
    return nakyma.model()->index(nakyma.currentIndex().row(), sarake).data(Qt::EditRole).toString();
}

void asetaSolu(QTableView& nakyma, int sarake, const QVariant& arvo)
{
    if (QLineEdit* editori = sarakkeenEditori(nakyma, sarake)) {
        // Stands as typed, so that the row shown anew does not put the stored value back.
        editori->setText(vb::Format(arvo));
        editori->setModified(true);
        return;
    }
    nakyma.model()->setData(nakyma.model()->index(nakyma.currentIndex().row(), sarake), arvo);
}

void asetaSolunTeksti(QTableView& nakyma, const QString& teksti)
{
    asetaSolu(nakyma, nakyma.currentIndex().column(), teksti);
}

}  // namespace dormant
