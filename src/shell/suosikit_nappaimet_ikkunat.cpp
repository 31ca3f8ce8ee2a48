// The key-sending notation and the delivery of its strokes as key events.
#include "shell/suosikit.h"

#include "core/errortrap.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>

// The step of Qt's own key delivery that offers a key to the shortcuts (menu access letters
// among them) before the focused widget gets it. It is exported for QtTest's inline key
// simulation, so it stays with Qt 6's public binary interface.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

struct NimettyNappain {
    int nappain;
    QString teksti;
};

const QHash<QString, NimettyNappain>& nimetytNappaimet()
{
    static const QHash<QString, NimettyNappain> nimet = [] {
        QHash<QString, NimettyNappain> n{
            {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("BS"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("BKSP"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("BREAK"), {Qt::Key_Pause, {}}},
            {QStringLiteral("CAPSLOCK"), {Qt::Key_CapsLock, {}}},
            {QStringLiteral("DELETE"), {Qt::Key_Delete, {}}},
            {QStringLiteral("DEL"), {Qt::Key_Delete, {}}},
            {QStringLiteral("DOWN"), {Qt::Key_Down, {}}},
            {QStringLiteral("END"), {Qt::Key_End, {}}},
            {QStringLiteral("ENTER"), {Qt::Key_Return, QStringLiteral("\r")}},
            {QStringLiteral("ESC"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
            {QStringLiteral("HELP"), {Qt::Key_Help, {}}},
            {QStringLiteral("HOME"), {Qt::Key_Home, {}}},
            {QStringLiteral("INSERT"), {Qt::Key_Insert, {}}},
            {QStringLiteral("INS"), {Qt::Key_Insert, {}}},
            {QStringLiteral("LEFT"), {Qt::Key_Left, {}}},
            {QStringLiteral("NUMLOCK"), {Qt::Key_NumLock, {}}},
            {QStringLiteral("PGDN"), {Qt::Key_PageDown, {}}},
            {QStringLiteral("PGUP"), {Qt::Key_PageUp, {}}},
            {QStringLiteral("PRTSC"), {Qt::Key_Print, {}}},
            {QStringLiteral("RIGHT"), {Qt::Key_Right, {}}},
            {QStringLiteral("SCROLLLOCK"), {Qt::Key_ScrollLock, {}}},
            {QStringLiteral("TAB"), {Qt::Key_Tab, QStringLiteral("\t")}},
            {QStringLiteral("UP"), {Qt::Key_Up, {}}},
            {QStringLiteral("ADD"), {Qt::Key_Plus, QStringLiteral("+")}},
            {QStringLiteral("SUBTRACT"), {Qt::Key_Minus, QStringLiteral("-")}},
            {QStringLiteral("MULTIPLY"), {Qt::Key_Asterisk, QStringLiteral("*")}},
            {QStringLiteral("DIVIDE"), {Qt::Key_Slash, QStringLiteral("/")}},
        };
        for (int f = 1; f <= 16; ++f) n.insert(QStringLiteral("F%1").arg(f), {Qt::Key_F1 + f - 1, {}});
        return n;
    }();
    return nimet;
}

Qt::KeyboardModifier muunnin(QChar merkki)
{
    switch (merkki.unicode()) {
    case u'+': return Qt::ShiftModifier;
    case u'^': return Qt::ControlModifier;
    case u'%': return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

// A key held with Ctrl or Alt types nothing; a shifted Tab is Qt's Backtab.
Nappainpainallus painallus(int nappain, QString teksti, Qt::KeyboardModifiers muuntimet)
{
    if (muuntimet & (Qt::ControlModifier | Qt::AltModifier)) teksti.clear();
    if (nappain == Qt::Key_Tab && (muuntimet & Qt::ShiftModifier)) nappain = Qt::Key_Backtab;
    return {nappain, muuntimet, teksti};
}

Nappainpainallus merkinPainallus(QChar merkki, Qt::KeyboardModifiers muuntimet)
{
    QString teksti(merkki);
    if (muuntimet & Qt::ShiftModifier) teksti = teksti.toUpper();
    return painallus(merkki.toUpper().unicode(), teksti, muuntimet);
}

class Jasennin {
public:
    explicit Jasennin(const QString& merkinta) : m_(merkinta) {}

    QList<Nappainpainallus> painallukset()
    {
        while (i_ < m_.size()) seuraava();
        if (ryhmassa_) vb::raise(5);
        return tulos_;
    }

private:
    void seuraava()
    {
        const QChar merkki = m_.at(i_++);
        if (muunnin(merkki) != Qt::NoModifier) {
            odottavat_ |= muunnin(merkki);
            return;
        }
        switch (merkki.unicode()) {
        case u'(': aloitaRyhma(); return;
        case u')': lopetaRyhma(); return;
        case u'{': nimetty(); return;
        case u'}': vb::raise(5);
        case u'~': lisaa(Qt::Key_Return, QStringLiteral("\r"), 1); return;
        default: lisaaMerkki(merkki, 1); return;
        }
    }

    void aloitaRyhma()
    {
        if (ryhmassa_) vb::raise(5);
        ryhmassa_ = true;
        ryhmanMuuntimet_ = odottavat_;
        odottavat_ = {};
    }

    void lopetaRyhma()
    {
        if (!ryhmassa_) vb::raise(5);
        ryhmassa_ = false;
        ryhmanMuuntimet_ = {};
    }

    // "{" name [blank count] "}"; the name may itself be "}" as in "{}}".
    void nimetty()
    {
        const qsizetype loppu = m_.indexOf(u'}', i_ + 1);
        if (loppu < 0) vb::raise(5);
        QString sisalto = m_.mid(i_, loppu - i_);
        i_ = loppu + 1;
        int kertaa = 1;
        const qsizetype tyhja = sisalto.lastIndexOf(u' ');
        if (tyhja > 0) {
            bool luku = false;
            kertaa = sisalto.mid(tyhja + 1).toInt(&luku);
            if (!luku || kertaa < 0) vb::raise(5);
            sisalto.truncate(tyhja);
        }
        if (sisalto.size() == 1) {
            lisaaMerkki(sisalto.at(0), kertaa);
            return;
        }
        const auto nimi = nimetytNappaimet().constFind(sisalto.toUpper());
        if (nimi == nimetytNappaimet().constEnd()) vb::raise(5);
        lisaa(nimi->nappain, nimi->teksti, kertaa);
    }

    Qt::KeyboardModifiers kaytettavat()
    {
        const Qt::KeyboardModifiers muuntimet = odottavat_ | ryhmanMuuntimet_;
        odottavat_ = {};
        return muuntimet;
    }

    void lisaa(int nappain, const QString& teksti, int kertaa)
    {
        const Nappainpainallus p = painallus(nappain, teksti, kaytettavat());
        for (int n = 0; n < kertaa; ++n) tulos_ << p;
    }

    void lisaaMerkki(QChar merkki, int kertaa)
    {
        const Nappainpainallus p = merkinPainallus(merkki, kaytettavat());
        for (int n = 0; n < kertaa; ++n) tulos_ << p;
    }

    const QString& m_;
    qsizetype i_ = 0;
    Qt::KeyboardModifiers odottavat_;
    Qt::KeyboardModifiers ryhmanMuuntimet_;
    bool ryhmassa_ = false;
    QList<Nappainpainallus> tulos_;
};

// As the window system delivers keys: to an open menu first, else to the focused control.
QWidget* vastaanottaja()
{
    if (QWidget* valikko = QApplication::activePopupWidget())
        return valikko->focusWidget() ? valikko->focusWidget() : valikko;
    if (QWidget* kohde = QApplication::focusWidget()) return kohde;
    if (QWidget* modaali = QApplication::activeModalWidget()) return modaali;
    return QApplication::activeWindow();
}

void toimita(const Nappainpainallus& p)
{
    QPointer<QWidget> kohde = vastaanottaja();
    if (!kohde) return;
    if (qt_sendShortcutOverrideEvent(kohde, 0, p.nappain, p.muuntimet, p.teksti, false, 1)) return;
    QKeyEvent painettu(QEvent::KeyPress, p.nappain, p.muuntimet, p.teksti);
    QApplication::sendEvent(kohde, &painettu);
    if (!kohde) return;
    QKeyEvent vapautettu(QEvent::KeyRelease, p.nappain, p.muuntimet, p.teksti);
    QApplication::sendEvent(kohde, &vapautettu);
}

// The strokes wait in one queue, like typed keys, and each goes out from the event loop. A
// stroke that opens a modal window therefore leaves the rest to that window, as typing would.
class Nappainjono {
public:
    void lisaa(const QList<Nappainpainallus>& painallukset)
    {
        const bool kaynnissa = !jono_.empty();
        jono_.insert(jono_.end(), painallukset.begin(), painallukset.end());
        if (!kaynnissa && !jono_.empty()) ajasta();
    }

    void odota()
    {
        while (!jono_.empty()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

private:
    void ajasta()
    {
        QTimer::singleShot(0, qApp, [this] { toimitaSeuraava(); });
    }

    void toimitaSeuraava()
    {
        if (jono_.empty()) return;
        const Nappainpainallus p = jono_.front();
        jono_.pop_front();
        if (!jono_.empty()) ajasta();
        toimita(p);
    }

    std::deque<Nappainpainallus> jono_;
};

Nappainjono& nappainjono()
{
    static Nappainjono jono;
    return jono;
}

}  // namespace

QList<Nappainpainallus> nappainpainallukset(const QString& merkinta)
{
    return Jasennin(merkinta).painallukset();
}

void lahetaNappaimet(const QString& merkinta, bool odota)
{
    nappainjono().lisaa(nappainpainallukset(merkinta));
    if (odota) nappainjono().odota();
}

void LahetaNappaimia(const QString& nappaimet, bool odota)
{
    // Synthetic key events leave the keyboard's lock states alone, so there is nothing to restore.
    trapped(0, "frmLasku", "LahetaNappaimia", [&] { lahetaNappaimet(nappaimet, odota); });
}
