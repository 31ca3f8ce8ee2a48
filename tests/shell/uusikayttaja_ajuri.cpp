// A new user's first visit, played inside the real program: preloaded into it (LD_PRELOAD), this
// library waits for each window a user would see and presses what the user would press: create
// a company, go on from the register step, leave, enter again and quit; before that it opens a
// standard dialog of Qt's and records what it reads there. It changes nothing in the
// program and needs none of its code; it finds the windows by their names.
//
// AJURI_LOKI names the log it writes: each message box and window shown, the focus the user
// found, each step taken, each warning Qt printed, and "aikakatkaisu" with the step that never
// came. AJURI_KUVAT, when set, names a folder for a picture of the screen at each step.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kTikkiMs = 100;
constexpr int kVaiheenOdotusMs = 60000;  // a step whose window never comes, however slow the machine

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

// An access key holds its push button down for the user to see and clicks it a moment later (a file
// dialog's view buttons stay down while chosen).
bool nappiAlhaalla()
{
    const QWidgetList ikkunat = QApplication::topLevelWidgets();
    return std::ranges::any_of(ikkunat, [](const QWidget* ikkuna) {
        const auto napit = ikkuna->findChildren<QPushButton*>();
        return std::ranges::any_of(napit, [](const QPushButton* nappi) { return nappi->isDown(); });
    });
}

QWidget* modaali(const QString& objektinNimi)
{
    QWidget* ikkuna = QApplication::activeModalWidget();
    return ikkuna && ikkuna->objectName() == objektinNimi ? ikkuna : nullptr;
}

// A key is an event of its own: what the program leaves to the event loop after it (a grid stores
// the cell a moment after Enter) is done before the user's next action.
void nappaile(int nappain)
{
    QWidget* kohde = QApplication::focusWidget();
    kirjaa(QStringLiteral("näppäin\t%1\t%2").arg(nappain, 0, 16).arg(nimi(kohde)));
    if (kohde) QTest::keyClick(kohde, static_cast<Qt::Key>(nappain));
    QCoreApplication::sendPostedEvents();
}

void nappaileMuuntimin(int nappain, Qt::KeyboardModifiers muuntimet)
{
    QWidget* kohde = QApplication::focusWidget();
    kirjaa(QStringLiteral("näppäin\t%1+%2\t%3").arg(int(muuntimet), 0, 16).arg(nappain, 0, 16).arg(nimi(kohde)));
    if (!kohde) return;
    // An access key reaches only the active window, which a busy machine may not have made active yet.
    if (!QTest::qWaitForWindowActive(kohde->window())) kirjaa(QStringLiteral("ei aktiivinen\t") + nimi(kohde));
    QTest::keyClick(kohde, static_cast<Qt::Key>(nappain), muuntimet);
}

// Types the text key by key into whatever has the focus, as the keyboard does.
void kirjoita(const QString& teksti)
{
    for (const QChar merkki : teksti) QTest::keyClicks(QApplication::focusWidget(), QString(merkki));
}

// The item of this name in the menu or in one of its submenus.
QAction* valikonKohta(const QMenu& valikko, const QString& kohta)
{
    for (QAction* toiminto : valikko.actions()) {
        if (toiminto->objectName() == kohta) return toiminto;
        if (toiminto->menu())
            if (QAction* alempi = valikonKohta(*toiminto->menu(), kohta)) return alempi;
    }
    return nullptr;
}

void valitseValikosta(QWidget& ikkuna, const QString& kohta)
{
    auto* kehys = qobject_cast<QMainWindow*>(ikkuna.window());
    const QMenuBar* palkki = kehys ? kehys->menuBar() : ikkuna.window()->findChild<QMenuBar*>();
    for (QAction* valikko : palkki->actions())
        if (valikko->isVisible() && valikko->menu())
            if (QAction* toiminto = valikonKohta(*valikko->menu(), kohta)) {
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

// Types into the named box of the window as the user would: the old text selected and replaced.
void kirjoitaKenttaan(QWidget& ikkuna, const QString& kentta, const QString& teksti)
{
    auto* laatikko = ikkuna.findChild<QLineEdit*>(kentta);
    if (!laatikko) {
        kirjaa(QStringLiteral("puuttuu\t") + kentta);
        return;
    }
    laatikko->setFocus();
    laatikko->selectAll();
    QTest::keyClick(laatikko, Qt::Key_Delete);
    QTest::keyClicks(laatikko, teksti);
}

void paina(QWidget& ikkuna, const QString& painike)
{
    if (auto* nappi = ikkuna.findChild<QAbstractButton*>(painike)) {
        nappi->click();
    } else {
        kirjaa(QStringLiteral("puuttuu\t") + painike);
    }
}

void valitse(QWidget& ikkuna, const QString& valinta, bool paalle)
{
    if (auto* nappi = ikkuna.findChild<QAbstractButton*>(valinta)) nappi->setChecked(paalle);
}

// A message box in front whose text begins so.
QMessageBox* viesti(const QString& alku)
{
    auto* laatikko = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return laatikko && laatikko->text().startsWith(alku) ? laatikko : nullptr;
}

// Payment files in the new company: the paying account typed into the basic data, a payee pasted
// from the clipboard and marked for payment, then an LMP and a SEPA file, each first tried with the
// empty name that a new company's account gives. The LMP payment is not recorded, so that the SEPA
// file pays it again.
std::vector<Vaihe> maksutiedostot(const std::function<QWidget*()>& avoimet)
{
    const QString koti = QDir::homePath();
    const auto kysymys = [](const QString& alku) { return [alku] { return static_cast<QWidget*>(viesti(alku)); }; };
    return {
        {QStringLiteral("perustiedot"), avoimet,
         [](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuPerustiedot")); }},
        {QStringLiteral("maksutili perustietoihin"), [] { return modaali(QStringLiteral("frmPerustiedot")); },
         [](QWidget& w) {
             kirjoitaKenttaan(w, QStringLiteral("txtLYtunnus"), QStringLiteral("1234567-8"));
             // The bank tab, its first row typed along with Tab.
             w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
             w.findChild<QWidget*>(QStringLiteral("txtKpTili_0"))->setFocus();
             for (const char* arvo : {"1910", "Nordea", "123456-785", "NDEAFIHH", "FI2112345600000785"}) {
                 kirjaa(QStringLiteral("pankkirivi\t") + nimi(QApplication::focusWidget()));
                 kirjoita(QString::fromLatin1(arvo));
                 nappaile(Qt::Key_Tab);
             }
             paina(w, QStringLiteral("cmdOK"));
         }},
        {QStringLiteral("maksu leikepöydältä"), avoimet,
         [](QWidget& w) {
             QApplication::clipboard()->setText(QStringLiteral("Saaja Oy\tFI5542345670000081\t13\t100,00\r\n"));
             valitseValikosta(w, QStringLiteral("mnuLiitaLeikepoydalta"));
         }},
        {QStringLiteral("maksuun merkintä"), avoimet,
         [](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuMerkitseKaikki")); }},
        {QStringLiteral("lmp-tiedostoksi"), avoimet,
         [](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuMaksulistaLmp")); }},
        {QStringLiteral("lmp:n maksutili"), [] { return modaali(QStringLiteral("frmMaksutili")); },
         [](QWidget& w) { paina(w, QStringLiteral("cmdOK")); }},
        {QStringLiteral("lmp tyhjällä nimellä"), [] { return modaali(QStringLiteral("frmLMP")); },
         [](QWidget& w) {
             valitse(w, QStringLiteral("chkNotepadiin"), false);
             kirjoitaKenttaan(w, QStringLiteral("txtLmpTiedostonNimi"), QString());
             paina(w, QStringLiteral("cmdOK"));
         }},
        {QStringLiteral("lmp nimellä"), [] { return modaali(QStringLiteral("frmLMP")); },
         [koti](QWidget& w) {
             kirjoitaKenttaan(w, QStringLiteral("txtLmpTiedostonNimi"), koti + QStringLiteral("/maksut.lmp"));
             paina(w, QStringLiteral("cmdOK"));
         }},
        {QStringLiteral("lmp:n maksut tallentamatta"), kysymys(QStringLiteral("Tallennetaanko maksut?")),
         [](QWidget& w) { static_cast<QMessageBox&>(w).button(QMessageBox::No)->click(); }},
        {QStringLiteral("sepa-tiedostoksi"), avoimet,
         [](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuMaksulistaSepa")); }},
        {QStringLiteral("sepan maksutili"), [] { return modaali(QStringLiteral("frmMaksutili")); },
         [](QWidget& w) { paina(w, QStringLiteral("cmdOK")); }},
        {QStringLiteral("sepa tyhjällä nimellä"), [] { return modaali(QStringLiteral("frmSEPAtilisiirto")); },
         [](QWidget& w) {
             valitse(w, QStringLiteral("optEiMissaan"), true);
             valitse(w, QStringLiteral("chkTulostaPaperille"), false);
             valitse(w, QStringLiteral("chkAlaKaytaXMLValidaattoria"), true);
             kirjoitaKenttaan(w, QStringLiteral("txtTiedostonNimi"), QString());
             paina(w, QStringLiteral("cmdOK"));
         }},
        {QStringLiteral("sepa nimellä"), [] { return modaali(QStringLiteral("frmSEPAtilisiirto")); },
         [koti](QWidget& w) {
             kirjoitaKenttaan(w, QStringLiteral("txtTiedostonNimi"), koti + QStringLiteral("/maksut.xml"));
             paina(w, QStringLiteral("cmdOK"));
         }},
    };
}

// ---- a seller edited in the row view, then on the card ----

// The tip closed, a seller typed on the row view's new line and its address after it; the card
// then shows what the row view stored, and the user adds the town there.
std::vector<Vaihe> myyjanMuokkaus()
{
    return {
        {QStringLiteral("vinkki"), [] { return vapaaIkkuna(QStringLiteral("frmMykortvinkki")); },
         [](QWidget& w) { w.findChild<QAbstractButton*>(QStringLiteral("cmdSulje"))->click(); }},
        {QStringLiteral("rivitila"), [] { return vapaaIkkuna(QStringLiteral("grdRivitila")); },
         [](QWidget& w) {
             auto& ruudukko = static_cast<QAbstractItemView&>(w);
             ruudukko.setFocus();
             ruudukko.setCurrentIndex(ruudukko.model()->index(0, 0));
             kirjoita(QStringLiteral("Tukku Oy"));
             nappaile(Qt::Key_Return);
             // The address cell of the new row, clicked.
             ruudukko.setFocus();
             ruudukko.setCurrentIndex(ruudukko.model()->index(0, 2));
             kirjoita(QStringLiteral("Katu 1"));
             nappaile(Qt::Key_Return);
         }},
        {QStringLiteral("selaustila"), [] { return vapaaIkkuna(QStringLiteral("frmSelaustila")); },
         [](QWidget& w) {
             const auto laatikko = [&w](int kentta) {
                 return w.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(kentta));
             };
             kirjaa(QStringLiteral("kortti\t") + laatikko(0)->text() + u'|' + laatikko(2)->text());
             laatikko(3)->setFocus();
             kirjoita(QStringLiteral("Helsinki"));
             w.findChild<QAbstractButton*>(QStringLiteral("cmdPaivita"))->click();
         }},
        {QStringLiteral("kortin lisäys"), [] { return vapaaIkkuna(QStringLiteral("frmSelaustila")); },
         [](QWidget& w) {
             QTest::mouseClick(w.findChild<QAbstractButton*>(QStringLiteral("cmdLisaa")), Qt::LeftButton);
             kirjaa(QStringLiteral("lisäys\t") + nimi(QApplication::focusWidget()));
             kirjoita(QStringLiteral("Toinen Oy"));
             nappaileMuuntimin(Qt::Key_V, Qt::AltModifier);  // "Päi&vitä"
         }},
    };
}

// ---- an invoice entered by keyboard only ----

// Tab goes on box by box; into a box the user has a value for, the value is typed first.
void taytaLaatikot(QMap<QString, QString> arvot, int painalluksia)
{
    for (int i = 0; i < painalluksia && !arvot.isEmpty(); ++i) {
        const QString laatikko = nimi(QApplication::focusWidget());
        kirjaa(QStringLiteral("laatikko\t") + laatikko);
        if (arvot.contains(laatikko)) kirjoita(arvot.take(laatikko));
        nappaile(Qt::Key_Tab);
    }
}

// The posting grid's rows and the current cell, as the user sees them.
void kirjaaTilioinnit()
{
    auto* ruudukko = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    if (!ruudukko) return;
    const QAbstractItemModel* malli = ruudukko->model();
    for (int r = 0; r < malli->rowCount(); ++r) {
        QStringList solut;
        for (int c = 0; c < malli->columnCount(); ++c) solut << malli->index(r, c).data().toString();
        kirjaa(QStringLiteral("tiliöinti\t") + solut.join(u'|'));
    }
    kirjaa(QStringLiteral("solu\t%1,%2").arg(ruudukko->currentIndex().row()).arg(ruudukko->currentIndex().column()));
}

std::vector<Vaihe> laskuNappaimin()
{
    return {
        {QStringLiteral("uusi lasku"), [] { return vapaaIkkuna(QStringLiteral("frmAvoimet")); },
         [](QWidget&) { nappaileMuuntimin(Qt::Key_L, Qt::AltModifier); }},
        {QStringLiteral("laskun tiedot"), [] { return vapaaIkkuna(QStringLiteral("frmLisaaOstolasku")); },
         [](QWidget&) {
             kirjoita(QStringLiteral("Tukku"));
             nappaile(Qt::Key_Return);
             taytaLaatikot({{QStringLiteral("txtViitenumero"), QStringLiteral("13")},
                            {QStringLiteral("txtLaskunPvm"), QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))},
                            {QStringLiteral("txtErapaiva"), QStringLiteral("+14")},
                            {QStringLiteral("txtSumma"), QStringLiteral("1240")}},
                           30);
             nappaileMuuntimin(Qt::Key_Tab, Qt::ControlModifier);
             kirjaa(QStringLiteral("tiliöintiin\t") + nimi(QApplication::focusWidget()));
             nappaile(Qt::Key_Tab);
             kirjaa(QStringLiteral("tiliöintiin\t") + nimi(QApplication::focusWidget()));
             // The grid stands on the seller's row with the payables above it: the cost account and
             // the net amount typed over the proposed total, then the VAT on a row of its own.
             kirjaaTilioinnit();
             nappaile(Qt::Key_Tab);
             nappaile(Qt::Key_Tab);
             kirjoita(QStringLiteral("4000"));
             nappaile(Qt::Key_Tab);
             nappaile(Qt::Key_Tab);
             kirjoita(QStringLiteral("1000"));
             for (int i = 0; i < 5; ++i) nappaile(Qt::Key_Tab);
             kirjoita(QStringLiteral("2939"));
             nappaile(Qt::Key_Tab);
             nappaile(Qt::Key_Tab);
             kirjoita(QStringLiteral("240"));
             nappaile(Qt::Key_Return);
             kirjaaTilioinnit();
             nappaileMuuntimin(Qt::Key_S, Qt::AltModifier);  // "Tallenna + jatka lisäten &seur.kk"
         }},
        // The next month's invoice: its amount typed where the focus went, then a look at the
        // postings and back to the invoice by keyboard before it is saved.
        {QStringLiteral("seuraava lasku"), [] { return vapaaIkkuna(QStringLiteral("frmLisaaOstolasku")); },
         [](QWidget& w) {
             auto* valilehdet = w.findChild<QTabWidget*>(QStringLiteral("tabLasku"));
             const auto kirjaaPaikka = [valilehdet] {
                 kirjaa(QStringLiteral("seuraava\t%1\t%2")
                            .arg(valilehdet->currentIndex())
                            .arg(nimi(QApplication::focusWidget())));
             };
             kirjaaPaikka();
             kirjoita(QStringLiteral("500"));
             kirjaa(QStringLiteral("summa\t") + w.findChild<QLineEdit*>(QStringLiteral("txtSumma"))->text());
             nappaileMuuntimin(Qt::Key_Tab, Qt::ControlModifier);
             kirjaaPaikka();
             nappaileMuuntimin(Qt::Key_PageUp, Qt::ControlModifier);
             kirjaaPaikka();
             nappaileMuuntimin(Qt::Key_N, Qt::AltModifier);  // "Talle&nna, poistu"
         }},
    };
}

// Puts the steps before the step of that name.
void lisaaEnnen(std::vector<Vaihe>& vaiheet, const QString& nimi, const std::vector<Vaihe>& lisattavat)
{
    const auto kohta =
        std::find_if(vaiheet.begin(), vaiheet.end(), [&](const Vaihe& vaihe) { return vaihe.nimi == nimi; });
    vaiheet.insert(kohta, lisattavat.begin(), lisattavat.end());
}

std::vector<Vaihe> uudenKayttajanKaynti()
{
    const auto luettelo = [] { return vapaaIkkuna(QStringLiteral("frmYritykset")); };
    const auto avoimet = [] { return vapaaIkkuna(QStringLiteral("frmAvoimet")); };
    std::vector<Vaihe> vaiheet{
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
    lisaaEnnen(vaiheet, QStringLiteral("jatka perustamista"), myyjanMuokkaus());
    lisaaEnnen(vaiheet, QStringLiteral("avoimet, yrityksen vaihto"), maksutiedostot(avoimet));
    lisaaEnnen(vaiheet, QStringLiteral("avoimet, yrityksen vaihto"), laskuNappaimin());
    return vaiheet;
}

// The visible buttons and labels of a window, one after the other.
QString nakyvatTekstit(const QWidget& ikkuna)
{
    QStringList osat;
    for (const QWidget* osa : ikkuna.findChildren<QWidget*>()) {
        if (!osa->isVisible()) continue;
        QString teksti;
        if (const auto* nappi = qobject_cast<const QAbstractButton*>(osa)) teksti = nappi->text();
        if (const auto* nimi = qobject_cast<const QLabel*>(osa)) teksti = nimi->text();
        if (!teksti.isEmpty()) osat << yhdelleRiville(teksti);
    }
    return osat.join(QStringLiteral(" | "));
}

// Before anything else, the user looks into the notes window of the list and its open dialog,
// one of Qt's own, and reads what it says.
std::vector<Vaihe> vakiodialoginKaynti()
{
    const auto muistio = [] { return vapaaIkkuna(QStringLiteral("frmKelvioMuistio")); };
    return {
        {QStringLiteral("muistio"), [] { return vapaaIkkuna(QStringLiteral("frmYritykset")); },
         [](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuKelvioMuistio")); }},
        {QStringLiteral("muistion avaus"), muistio, [](QWidget& w) { valitseValikosta(w, QStringLiteral("mnuAvaa")); }},
        {QStringLiteral("tiedostodialogi"),
         [] { return static_cast<QWidget*>(qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); },
         [](QWidget& w) {
             kirjaa(QStringLiteral("vakiodialogi\t%1\t%2").arg(w.windowTitle(), nakyvatTekstit(w)));
             static_cast<QDialog&>(w).reject();
         }},
        {QStringLiteral("muistio kiinni"), muistio, [](QWidget& w) { w.close(); }},
    };
}

template <class T>
std::vector<T> perakkain(std::vector<T> alku, const std::vector<T>& loppu)
{
    alku.insert(alku.end(), loppu.begin(), loppu.end());
    return alku;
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
    Ajuri() : vaiheet_(perakkain(vakiodialoginKaynti(), uudenKayttajanKaynti()))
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
        if (kello_.elapsed() > kVaiheenOdotusMs) {
            kirjaa(QStringLiteral("aikakatkaisu\t")
                   + (seuraava_ < vaiheet_.size() ? vaiheet_[seuraava_].nimi : QString()));
            kuvaa(QStringLiteral("aikakatkaisu"));
            std::_Exit(3);
        }
        // The next step waits for a pressed button's click, or it could close the window before the button acted.
        if (nappiAlhaalla()) return;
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
        kello_.restart();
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

QtMessageHandler edellinenKasittelija = nullptr;

// Every warning of Qt's the program prints goes to the log too. The offscreen platform's word that
// it lacks a feature of a window system is left out: no real display prints it.
void kirjaaVaroitus(QtMsgType tyyppi, const QMessageLogContext& yhteys, const QString& viesti)
{
    if ((tyyppi == QtWarningMsg || tyyppi == QtCriticalMsg)
        && !viesti.startsWith(QLatin1String("This plugin does not support")))
        kirjaa(QStringLiteral("varoitus\t") + yhdelleRiville(viesti));
    edellinenKasittelija(tyyppi, yhteys, viesti);
}

void kaynnista()
{
    edellinenKasittelija = qInstallMessageHandler(kirjaaVaroitus);
    // Started once the application's event loop runs, from the posted-event queue.
    QMetaObject::invokeMethod(
        qApp, [] { new Ajuri; }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(kaynnista)
