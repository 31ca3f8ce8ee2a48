#pragma once
// The access keys of a window (the letter after "&" in a caption): each letter may lead to one
// control only, or Alt with it picks whichever Qt finds first.
#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace access_keys {

// The key a caption gives, lower-cased; empty without one ("&&" is a plain "&").
inline QString of(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// The keys of the menus the bar shows.
inline QStringList menuKeys(const QMenuBar& bar)
{
    QStringList keys;
    for (const QAction* menu : bar.actions())
        if (const QString key = of(menu->text()); menu->isVisible() && !key.isEmpty())
            keys << key + QStringLiteral(": ") + menu->objectName();
    return keys;
}

// Every key of the window's buttons, labelled boxes, tabs and menu-bar menus with what it leads
// to ("key: name"); a key taken twice shows twice.
inline QStringList taken(const QWidget& window)
{
    QStringList keys;
    const auto add = [&keys](const QString& caption, const QString& owner) {
        if (const QString key = of(caption); !key.isEmpty()) keys << key + QStringLiteral(": ") + owner;
    };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) add(button->text(), button->objectName());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy()) add(label->text(), label->objectName());
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i), tabs->parentWidget()->objectName());
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) keys << menuKeys(*bar);
    return keys;
}

// The keys taken more than once, each with everything it leads to.
inline QStringList clashes(const QStringList& keys)
{
    QMap<QString, QStringList> owners;
    for (const QString& key : keys) owners[key.left(1)] << key.mid(3);
    QStringList clashing;
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner)
        if (owner->size() > 1) clashing << owner.key() + QStringLiteral(": ") + owner->join(QStringLiteral(", "));
    return clashing;
}

inline QStringList clashes(const QWidget& window)
{
    return clashes(taken(window));
}

}  // namespace access_keys
