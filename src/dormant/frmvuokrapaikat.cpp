/*
 * Fills a window with twelve lists of the same rental places, in two rows of six.
 */
#include "dormant/frmvuokrapaikat.h"

#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>

namespace dormant {

frmVuokrapaikat::frmVuokrapaikat(const QStringList& paikat, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVuokrapaikat"));
    ui::setCaption(this, QStringLiteral("Vuokrapaikat"));
    auto* asettelu = new QGridLayout(this);
    constexpr int listoja = 12;
    for (int i = 0; i < listoja; ++i) {
        auto* lista = ui::arrayControl<QComboBox>(this, QStringLiteral("lstVuokrapaikat"), i);
        // The empty entry comes first, so a new list starts with no place chosen.
        lista->addItem(QString());
        lista->addItems(paikat);
        // List 7 goes to row 1, column 1.
        asettelu->addWidget(lista, i / 6, i % 6);
    }
}

}  // namespace dormant
