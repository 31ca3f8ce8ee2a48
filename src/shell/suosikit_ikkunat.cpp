#include "shell/suosikit.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"
#include "shell/ohje.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {

const QString tiedostonNimi = QStringLiteral("suosikit.oma");
const QString erotinrivi = QStringLiteral("-");

QString juurenTiedosto()
{
    return gJuurenPolku + tiedostonNimi;
}

// One file serves every company until a company gets its own copy.
QString suosikkitiedosto()
{
    const QString yrityksen = gYrityksenHakemisto + tiedostonNimi;
    if (!gYrityksenHakemisto.isEmpty() && fe_OnkoTiedosto(yrityksen)) return yrityksen;
    return juurenTiedosto();
}

QStringList oletusrivit()
{
    return {
        QStringLiteral("; rakenna oma suosikkivalikkosi"),
        QStringLiteral(";   ") + ohjeAsetus(ohjeavain::suosikkiohje),
        QStringLiteral("; & alleviivaa kirjaimen pikavalinnaksi, esim T&ulosta=%U"),
        QStringLiteral("; - pelkästään tekee valikkoon jakoviivan komentojen ryhmittelemiseksi"),
        QStringLiteral("; = erottaa valikkotekstin ja lähetettävän näppäinkäskyn"),
        QStringLiteral("; puolipiste rivin alussa tarkoittaa kommenttiriviä tai piilotettua komentoa"),
        QStringLiteral("; % tarkoittaa Alt näppäintä, esim %U = Alt U, joka avaa tulosta valikon"),
        QStringLiteral("; {DOWN} = nuoli alas"),
        QStringLiteral("; {DOWN 7} = nuoli alas 7 kertaa"),
        QStringLiteral("; {RIGHT} = NuoliOikealle (esim. alivalikon alivalikon avaaminen)"),
        QStringLiteral("; {ENTER} = Enter"),
        QStringLiteral(
            "; harmaan valikon valinnan saa, jos = (yhtä suuri kuin merkki) puuttuu (esim. otsikko- tai ohjeteksti)"),
        QStringLiteral(";"),
        QStringLiteral("; Perustilanteessa suosikit-valikko on kaikille yrityksille yhteinen"),
        QStringLiteral("; Kopioimalla suosikit.oma ohjelmakansiosta (esim ") + juurenTiedosto()
            + QStringLiteral(") yrityksen kansioon (esim ") + gYrityksenHakemisto + tiedostonNimi
            + QStringLiteral(") saat yrityskohtaisen suosikit valikon"),
        QStringLiteral(";"),
        QStringLiteral("Merkitse kaikki maksettaviksi=%S{RIGHT}{ENTER}{ESC}"),
        QStringLiteral("Poista merkinnät=%Spk"),
        erotinrivi,
    };
}

void kirjoitaOletustiedosto()
{
    writeSettingsLines(juurenTiedosto(), oletusrivit());
}

void kirjoitaOletusJosPuuttuu()
{
    if (!fe_OnkoTiedosto(suosikkitiedosto())) kirjoitaOletustiedosto();
}

// The file is written in the Windows code page; a copy saved by an editor of this desktop is
// UTF-8, which is recognised by decoding without a fault.
QStringList luetutRivit(const QString& polku)
{
    QFile tiedosto;
    if (!os::openRegularFile(tiedosto, os::nativePath(polku))) vb::raise(53);
    const QByteArray tavut = tiedosto.readAll();
    QString teksti = QString::fromUtf8(tavut);
    if (teksti.contains(QChar::ReplacementCharacter)) teksti = os::decode(tavut, os::CodePage::Windows1252);
    static const QRegularExpression rivinvaihto(QStringLiteral("\r\n|\r|\n"));
    return teksti.split(rivinvaihto);
}

struct Suosikkirivi {
    QString otsikko;
    QString nappaimet;
};

Suosikkirivi jasenna(const QString& rivi)
{
    const QStringList osat = rivi.split(u'=');
    return {osat.value(0).trimmed(), osat.value(1).trimmed()};
}

bool jatkuu(const QString& nappaimet)
{
    return nappaimet.endsWith(u';') || nappaimet.endsWith(u'_');
}

QAction* valikonKohta(QWidget* lomake, const QString& nimi)
{
    auto* kohta = lomake->findChild<QAction*>(nimi);
    if (!kohta) vb::raise(730, QStringLiteral("Kontrollia ") + nimi + QStringLiteral(" ei ole."));
    return kohta;
}

QString kohdanNimi(int numero)
{
    return QStringLiteral("mnuSuosikki_") + QString::number(numero);
}

class Valikonrakentaja {
public:
    explicit Valikonrakentaja(QWidget* lomake)
        : lomake_(lomake),
          valikko_(lomake->findChild<QMenu*>(QStringLiteral("mnuSuosikit"))),
          muokkaa_(valikonKohta(lomake, QStringLiteral("mnuMuokkaaSuosikkeja")))
    {
        if (!valikko_) vb::raise(730, QStringLiteral("Kontrollia mnuSuosikit ei ole."));
    }

    void rakenna()
    {
        const QString tiedosto = suosikkitiedosto();
        valikonKohta(lomake_, kohdanNimi(0))->setVisible(false);
        if (!fe_OnkoTiedosto(tiedosto)) return;
        valikko_->menuAction()->setVisible(true);
        for (const QString& raaka : luetutRivit(tiedosto)) {
            const QString rivi = raaka.trimmed();
            if (rivi.isEmpty() || rivi.startsWith(u';')) continue;
            if (edellinen_ && jatkuu(edellinen_->data().toString()))
                liitaEdelliseen(rivi);
            else
                lisaaKohta(jasenna(rivi));
        }
    }

private:
    void liitaEdelliseen(const QString& rivi)
    {
        QString nappaimet = edellinen_->data().toString();
        nappaimet.chop(1);
        edellinen_->setData(nappaimet.trimmed() + rivi);
    }

    void lisaaKohta(const Suosikkirivi& rivi)
    {
        const int numero = ++lukumaara_;
        auto* kohta = new QAction(rivi.otsikko, valikko_);
        kohta->setObjectName(kohdanNimi(numero));
        kohta->setData(rivi.nappaimet);
        kohta->setSeparator(rivi.otsikko == erotinrivi);
        kohta->setEnabled(!rivi.nappaimet.isEmpty() || rivi.otsikko == erotinrivi);
        QObject::connect(kohta, &QAction::triggered, valikko_, [lomake = QPointer<QWidget>(lomake_), numero] {
            if (lomake) se_suosikit(lomake, static_cast<short>(numero));
        });
        valikko_->insertAction(muokkaa_, kohta);
        edellinen_ = kohta;
    }

    QWidget* lomake_;
    QMenu* valikko_;
    QAction* muokkaa_;
    QAction* edellinen_ = nullptr;
    int lukumaara_ = 0;
};

}  // namespace

void se_suosikit(QWidget* lomake, short toiminto)
{
    trapped(111401, "suosikit", "se_suosikit", [&] {
        if (toiminto == -2) {
            kirjoitaOletusJosPuuttuu();
        } else if (toiminto == 0) {
            Valikonrakentaja(lomake).rakenna();
        } else if (toiminto == -1) {
            kirjoitaOletusJosPuuttuu();
            se_NaytaTiedosto(suosikkitiedosto());
        } else if (toiminto > 0) {
            lahetaNappaimet(valikonKohta(lomake, kohdanNimi(toiminto))->data().toString(), true);
        }
    });
}
