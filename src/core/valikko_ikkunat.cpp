#include "core/valikko_ikkunat.h"

#include "core/errortrap.h"
#include "platform/ui/handler_trap.h"

#include <QMenuBar>
#include <QVariant>
#include <QWidget>

namespace valikot {
namespace {

// The window a menu item or control belongs to. A menu is a window of its own while it is open;
// the window it belongs to is the one its menu bar or parent menu is in.
QString ikkunanNimi(const QObject* lahettaja)
{
    const QWidget* widget = nullptr;
    for (const QObject* o = lahettaja; o && !widget; o = o->parent()) widget = qobject_cast<const QWidget*>(o);
    while (widget && qobject_cast<const QMenu*>(widget->window())) widget = widget->window()->parentWidget();
    return widget ? widget->window()->objectName() : QString();
}

QAction* uusiKohta(QMenu* valikko, const QString& nimi, const QString& otsikko)
{
    QAction* action = valikko->addAction(otsikko);
    action->setObjectName(nimi);
    return action;
}

// Qt's menu bar answers the access key of a menu it hides, and a key that two controls of a window
// answer only moves the focus between them: a button of the window with the same letter would no
// longer be pressed. So a hidden menu's title carries no access key until the menu shows again.
void piilossaIlmanPikanappainta(QAction* valikko)
{
    static const char* const nakyvaOtsikko = "nakyvaOtsikko";
    QObject::connect(valikko, &QAction::visibleChanged, valikko, [valikko] {
        const QVariant otsikko = valikko->property(nakyvaOtsikko);
        if (!valikko->isVisible() && !otsikko.isValid()) {
            valikko->setProperty(nakyvaOtsikko, valikko->text());
            valikko->setText(QString(valikko->text()).remove(u'&'));
        } else if (valikko->isVisible() && otsikko.isValid()) {
            valikko->setProperty(nakyvaOtsikko, QVariant());
            valikko->setText(otsikko.toString());
        }
    });
}

}  // namespace

QMenu* valikko(QMenuBar* palkki, const QString& nimi, const QString& otsikko)
{
    QMenu* menu = palkki->addMenu(otsikko);
    menu->setObjectName(nimi);
    menu->menuAction()->setObjectName(nimi);
    piilossaIlmanPikanappainta(menu->menuAction());
    return menu;
}

QMenu* alivalikko(QMenu* valikko, const QString& nimi, const QString& otsikko)
{
    QMenu* menu = valikko->addMenu(otsikko);
    menu->setObjectName(nimi);
    menu->menuAction()->setObjectName(nimi);
    return menu;
}

QAction* kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto)
{
    QAction* action = uusiKohta(valikko, nimi, otsikko);
    QObject::connect(action, &QAction::triggered, valikko, [valikko, nimi, toiminto = std::move(toiminto)] {
        ui::runTrapped(valikko, nimi + QStringLiteral("_Click"), toiminto);
    });
    return action;
}

QAction* tulossa(QMenu* valikko, const QString& nimi, const QString& otsikko)
{
    QAction* action = uusiKohta(valikko, nimi, otsikko);
    action->setEnabled(false);
    return action;
}

void raportoiKasittelyssa(const QObject* lahettaja, const QString& rutiini)
{
    const QByteArray moduuli = ikkunanNimi(lahettaja).toUtf8();
    const QByteArray nimi = rutiini.toUtf8();
    reportTrapped(0, moduuli.constData(), nimi.constData(), nullptr);
}

}  // namespace valikot
