// A new user's first visit, played inside the real program: preloaded into it (LD_PRELOAD), this
// library waits for each window a user would see and presses what the user would press: create
// a company, go on from the register step, leave, enter again and quit. It changes nothing in the
// program and needs none of its code; it finds the windows by their names.
//
// AJURI_LOKI names the log it writes: each message box and window shown, the focus the user
// found, each step taken, and "aikakatkaisu" with the step that never came. AJURI_KUVAT, when
// set, names a folder for a picture of the screen at each step.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kTikkiMs = 100;
constexpr int kKokoAjoMs = 60000;

struct Vaihe {
    QString nimi;
    std::function<QWidget*()> odota;  // the window the step acts on, once it is there
    std::function<void(QWidget&)> tee;
};

void kirjaa(const QString& rivi)
{
    QFile loki(qEnvironmentVariable("AJURI_LOKI"));
    if (!loki.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&loki) << rivi << '\n';
}

QString yhdelleRiville(QString teksti)
{
    return teksti.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(u'\n', QStringLiteral(" / "));
}

void kuvaa(const QString& nimi)
{
    const QString kansio = qEnvironmentVariable("AJURI_KUVAT");
    if (kansio.isEmpty()) return;
    static int numero = 0;
    int osa = 0;
    for (QWidget* ikkuna : QApplication::topLevelWidgets())
        if (ikkuna->isVisible() && !ikkuna->objectName().startsWith(QLatin1String("qt_")))
            ikkuna->grab().save(QDir(kansio).filePath(
                QStringLiteral("%1_%2_%3.png").arg(numero, 2, 10, QLatin1Char('0')).arg(nimi).arg(osa++)));
    ++numero;
}

QString nimi(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("<ei mitään>");
}

// A window with this name, anywhere among the open windows, shown and not behind a modal one.
QWidget* vapaaIkkuna(const QString& objektinNimi)
{
    if (QApplication::activeModalWidget()) return nullptr;
    for (QWidget* ikkuna : QApplication::topLevelWidgets()) {
        if (!ikkuna->isVisible()) continue;
        if (ikkuna->objectName() == objektinNimi) return ikkuna;
        if (auto* lapsi = ikkuna->findChild<QWidget*>(objektinNimi); lapsi && lapsi->isVisible()) return lapsi;
    }
    return nullptr;
}

QWidget* modaali(const QString& objektinNimi)
{
    QWidget* ikkuna = QApplication::activeModalWidget();
    return ikkuna && ikkuna->objectName() == objektinNimi ? ikkuna : nullptr;
}

void nappaile(int nappain)
{
    QWidget* kohde = QApplication::focusWidget();
    kirjaa(QStringLiteral("näppäin\t%1\t%2").arg(nappain, 0, 16).arg(nimi(kohde)));
    if (kohde) QTest::keyClick(kohde, static_cast<Qt::Key>(nappain));
}

void valitseValikosta(QWidget& ikkuna, const QString& kohta)
{
    auto* kehys = qobject_cast<QMainWindow*>(ikkuna.window());
    for (QAction* valikko : kehys->menuBar()->actions())
        if (valikko->isVisible() && valikko->menu())
            for (QAction* toiminto : valikko->menu()->actions())
                if (toiminto->objectName() == kohta) {
                    kirjaa(QStringLiteral("valikko\t") + kohta);
                    toiminto->trigger();
                    return;
                }
    kirjaa(QStringLiteral("puuttuu\t") + kohta);
}

void otsikko(const QWidget& ikkuna)
{
    kirjaa(QStringLiteral("otsikko\t") + ikkuna.windowTitle());
}

std::vector<Vaihe> uudenKayttajanKaynti()
{
    const auto luettelo = [] { return vapaaIkkuna(QStringLiteral("frmYritykset")); };
    const auto avoimet = [] { return vapaaIkkuna(QStringLiteral("frmAvoimet")); };
    return {
        {QStringLiteral("luettelo"), luettelo,
         [=](QWidget& w) {
             otsikko(w);
             nappaile(Qt::Key_Return);  // with no company listed, Enter creates one
         }},
        {QStringLiteral("uusi yritys"), [] { return modaali(QStringLiteral("frmUusiYritys")); },
         [](QWidget&) {
             kirjaa(QStringLiteral("kohdistus\t") + nimi(QApplication::focusWidget()));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Oy Testi Ab"));
             nappaile(Qt::Key_Tab);
             kirjaa(QStringLiteral("kohdistus\t") + nimi(QApplication::focusWidget()));
             nappaile(Qt::Key_Return);
         }},
        {QStringLiteral("jatka perustamista"),
         [] {
             QWidget* jatka = vapaaIkkuna(QStringLiteral("cmdJatka"));
             return jatka && jatka->isEnabled() ? jatka : nullptr;
         },
         [](QWidget& jatka) {
             otsikko(*jatka.window());
             static_cast<QAbstractButton&>(jatka).click();
         }},
        {QStringLiteral("avoimet"), avoimet,
         [=](QWidget& w) {
             otsikko(*w.window());
             valitseValikosta(w, QStringLiteral("mnuFinvoicenKohdistus"));
         }},
        {QStringLiteral("finvoicen kohdistus"), [] { return modaali(QStringLiteral("frmMaaritaFinvoicenKohdistus")); },
         [](QWidget& w) {
             otsikko(w);
             QWidget* ovt = w.findChild<QWidget*>(QStringLiteral("txtOVTtunnus"));
             ovt->setFocus();
             QTest::keyClicks(ovt, QStringLiteral("003712345678"));
             w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
         }},
        {QStringLiteral("avoimet, yrityksen vaihto"), avoimet,
         [=](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuYritysVaihdaYritys")); }},
        {QStringLiteral("luettelo uudelleen"), luettelo,
         [=](QWidget& w) {
             otsikko(w);
             valitseValikosta(w, QStringLiteral("mnuFinvoice"));
         }},
        {QStringLiteral("verkkolaskujen katselu"), [] { return vapaaIkkuna(QStringLiteral("frmFinvoiceKatselu")); },
         [=](QWidget& w) {
             otsikko(w);
             w.close();
         }},
        {QStringLiteral("luettelo, siirtyminen"), luettelo,
         [=](QWidget& w) {
             auto* ruudukko = w.findChild<QAbstractItemView*>(QStringLiteral("grdYritykset"));
             ruudukko->setFocus();
             ruudukko->setCurrentIndex(ruudukko->model()->index(0, 0));
             nappaile(Qt::Key_Return);
         }},
        {QStringLiteral("avoimet uudelleen"), avoimet,
         [=](QWidget& w) {
             otsikko(*w.window());
             valitseValikosta(w, QStringLiteral("mnuLopeta"));
         }},
    };
}

// The texts a window shows, one after the other.
QString tekstit(const QWidget& ikkuna)
{
    QStringList osat;
    for (const QLabel* teksti : ikkuna.findChildren<QLabel*>())
        if (teksti->isVisible() && !teksti->text().isEmpty()) osat << yhdelleRiville(teksti->text());
    return osat.join(QStringLiteral(" | "));
}

// The user reads every message box and problem window and takes its default answer.
bool vastaaViestiin()
{
    QWidget* ikkuna = QApplication::activeModalWidget();
    if (!ikkuna || (!qobject_cast<QMessageBox*>(ikkuna) && ikkuna->objectName() != QLatin1String("frmPulma")))
        return false;
    kirjaa(QStringLiteral("viesti\t%1\t%2\t%3").arg(ikkuna->objectName(), ikkuna->windowTitle(), tekstit(*ikkuna)));
    kuvaa(QStringLiteral("viesti"));
    for (QPushButton* painike : ikkuna->findChildren<QPushButton*>())
        if (painike->isDefault()) {
            kirjaa(QStringLiteral("vastaus\t") + painike->text());
            painike->click();
            return true;
        }
    ikkuna->close();
    return true;
}

class Ajuri : public QObject {
public:
    Ajuri() : vaiheet_(uudenKayttajanKaynti())
    {
        qApp->installEventFilter(this);
        ajastin_.setInterval(kTikkiMs);
        connect(&ajastin_, &QTimer::timeout, this, &Ajuri::tikki);
        ajastin_.start();
        kello_.start();
    }

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override
    {
        auto* ikkuna = qobject_cast<QWidget*>(kohde);
        if (tapahtuma->type() == QEvent::Show && ikkuna && ikkuna->isWindow() && !nahdyt_.contains(ikkuna)) {
            nahdyt_.insert(ikkuna);
            kirjaa(QStringLiteral("ikkuna\t%1\t%2\t%3")
                       .arg(QString::fromLatin1(ikkuna->metaObject()->className()), ikkuna->objectName(),
                            ikkuna->windowTitle()));
        }
        return false;
    }

private:
    void tikki()
    {
        if (kello_.elapsed() > kKokoAjoMs) {
            kirjaa(QStringLiteral("aikakatkaisu\t")
                   + (seuraava_ < vaiheet_.size() ? vaiheet_[seuraava_].nimi : QString()));
            kuvaa(QStringLiteral("aikakatkaisu"));
            std::_Exit(3);
        }
        if (seuraava_ >= vaiheet_.size()) {
            vastaaViestiin();
            return;
        }
        const Vaihe& vaihe = vaiheet_[seuraava_];
        QWidget* ikkuna = vaihe.odota();
        if (!ikkuna) {
            vastaaViestiin();
            return;
        }
        // The user acts on a window in front: one left behind a closed window is clicked first.
        if (!ikkuna->window()->isActiveWindow()) {
            ikkuna->window()->activateWindow();
            return;
        }
        ++seuraava_;
        kirjaa(QStringLiteral("vaihe\t") + vaihe.nimi);
        kuvaa(vaihe.nimi);
        // A step may open a modal window; run from a timer of its own, it leaves this one free
        // to answer that window (a timer does not fire again while its own handler runs).
        QTimer::singleShot(0, this, [tee = vaihe.tee, kohde = QPointer<QWidget>(ikkuna)] {
            if (kohde) tee(*kohde);
        });
    }

    std::vector<Vaihe> vaiheet_;
    std::size_t seuraava_ = 0;
    QSet<const QObject*> nahdyt_;
    QTimer ajastin_;
    QElapsedTimer kello_;
};

void kaynnista()
{
    // Started once the application's event loop runs, from the posted-event queue.
    QMetaObject::invokeMethod(
        qApp, [] { new Ajuri; }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(kaynnista)
