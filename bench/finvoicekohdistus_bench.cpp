// Importing all invoices of a delivery with routing: a generated delivery of 1,000 invoices
// addressed to 50 company folders of the data root, each company reached at one stage of the
// routing (business id, OVT id, constant identifier, seller's identifier), the companies of the
// last stages last in the folder order so that their lookups pass every company before them.
// Against the same 1,000 imports on the already known company folders (target: routing adds at
// most 50%, a ratio of at most 1.5, in the medians of alternating runs). Every run imports into
// fresh ledgers and registers.
#include "bench.h"
#include "finvoice_data.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "einvoice/finvoice.h"
#include "einvoice/finvoicekatselu.h"
#include "einvoice/finvoicekohdistus.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"
#include "register/koastuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int yrityksia = 50;
constexpr int laskuja = 1000;
constexpr int ajoja = 5;

// The routing stage that reaches the company: the companies of the later stages come later in
// the folder order.
int vaihe(int yritys)
{
    return 1 + yritys * 4 / yrityksia;
}

QString kansio(int yritys)
{
    return QStringLiteral("yritys%1").arg(yritys, 2, 10, QLatin1Char('0'));
}
QString ytunnus(int yritys)
{
    return QStringLiteral("%1-%2").arg(2000000 + yritys).arg(yritys % 10);
}
QString ovt(int yritys)
{
    return QStringLiteral("0037%1").arg(30000000 + yritys);
}
QString vakiotunniste(int yritys)
{
    return QStringLiteral("VAKIO%1").arg(100 + yritys);
}
QString asiakastunnus(int yritys)
{
    return QStringLiteral("ASIAKAS%1").arg(100 + yritys);
}
// Each company's own supplier sends its invoices.
QString myyjanTunnus(int yritys)
{
    return QStringLiteral("%1-%2").arg(4000000 + yritys).arg(yritys % 10);
}

// The buyer identifier that the invoices of the company carry: the one of its stage.
QString ostajanTunniste(int yritys)
{
    switch (vaihe(yritys)) {
    case 1: return ytunnus(yritys);
    case 2: return ovt(yritys);
    case 3: return vakiotunniste(yritys);
    default: return asiakastunnus(yritys);
    }
}

QByteArray toimitus()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n";
    for (int n = 0; n < laskuja; ++n) {
        const int y = n % yrityksia;
        QStringList l = laskunAlku(myyjanTunnus(y), QStringLiteral("Myyjä %1 Oy").arg(y));
        l << QStringLiteral("<BuyerPartyDetails>")
          << QStringLiteral("<BuyerPartyIdentifier>%1</BuyerPartyIdentifier>").arg(ostajanTunniste(y))
          << QStringLiteral("<BuyerOrganisationName>Yritys %1 Oy</BuyerOrganisationName>").arg(y)
          << QStringLiteral("</BuyerPartyDetails>") << QStringLiteral("<InvoiceDetails>") << laskunTiedot(n)
          << QStringLiteral("</InvoiceDetails>") << laskunRivitJaLoppu(n);
        xml += l.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    }
    return xml;
}

// A company folder with its settings, empty ledger and register, and its routing identifiers:
// every company keeps an identifier of each kind, so that every lookup has rows to compare.
void luoYritys(int y)
{
    const QString hakemisto = gJuurenPolku + kansio(y) + u'/';
    QDir().mkpath(hakemisto);
    kirjoita(hakemisto + QStringLiteral("perus.oma"),
             QStringLiteral("txtNimi = Yritys %1 Oy\r\ntxtLYtunnus = %2\r\ntxtOstovelatTili = 2430\r\n")
                 .arg(y)
                 .arg(ytunnus(y))
                 .toUtf8());
    kirjoita(hakemisto + QStringLiteral("finvkohd.oma"), ("txtOVTtunnus = " + ovt(y) + "\r\n").toUtf8());
    LuoTietokanta(hakemisto + kansio(y) + QStringLiteral(".kvo"));
    luoKortistotiedosto(hakemisto + QStringLiteral("myyja.qmk"));
    luoKohdistustietokanta(hakemisto);
    jet::Database kanta = jet::Database::open(finkohdbOma(hakemisto));
    kanta.execute(QStringLiteral("INSERT INTO Vakiotunnisteet VALUES (?)"), {vakiotunniste(y)});
    kanta.execute(QStringLiteral("INSERT INTO [Myyjäkohtaiset tunnisteet] VALUES (?, ?)"),
                  {myyjanTunnus(y), asiakastunnus(y)});
}

// A data root of its own for each run.
class Juuri {
public:
    Juuri()
    {
        gJuurenPolku = kansio_.path() + u'/';
        for (int y = 0; y < yrityksia; ++y) luoYritys(y);
        DbTuodutAlusta();
    }
    ~Juuri() { DbTuodutSulje(); }
    Juuri(const Juuri&) = delete;
    Juuri& operator=(const Juuri&) = delete;

private:
    QTemporaryDir kansio_;
};

// The delivery's list lines and its invoices cut out, as the viewer has them before importing.
struct Erotetut {
    QString hakemisto;
    QStringList rivit;
    QStringList nimet;
};
Erotetut erotetut;
ui::ScriptedPrompts* kysymykset = nullptr;

FinvoiceAsetukset valinnat()
{
    FinvoiceAsetukset asetukset;
    asetukset.lisaaMyyjaAutomaattisesti = true;
    return asetukset;
}

void tuoKaikkiKohdistaen()
{
    FinvoiceAsetukset asetukset = valinnat();
    const Yritykset yritykset(gJuurenPolku);
    for (int i = 0; i < laskuja; ++i)
        kohdistaJaTuo(yritykset, erotetut.hakemisto + erotetut.nimet[i], erotetut.rivit[i], true, asetukset);
}

void tuoTunnettuihin()
{
    FinvoiceAsetukset asetukset = valinnat();
    for (int i = 0; i < laskuja; ++i)
        tuoYritykseen(erotetut.hakemisto + erotetut.nimet[i], gJuurenPolku + kansio(i % yrityksia) + u'/', asetukset);
}

// A data root of fresh companies before each run, untimed.
std::unique_ptr<Juuri> juuri;

void tuoreJuuri()
{
    juuri.reset();
    juuri = std::make_unique<Juuri>();
    kysymykset->messages.clear();
}

int laskujaKirjanpidoissa()
{
    int yhteensa = 0;
    for (int y = 0; y < yrityksia; ++y) {
        jet::Database kanta = jet::Database::open(gJuurenPolku + kansio(y) + u'/' + kansio(y) + QStringLiteral(".kvo"));
        yhteensa += kanta.openRecordset(QStringLiteral("SELECT Count(*) FROM Ostolaskut"))->value(0).toInt();
    }
    return yhteensa;
}

// One routed import before the timed runs: every invoice in a ledger, each stage reached.
bool tarkistaKohdistus()
{
    const Juuri juuri;
    tuoKaikkiKohdistaen();
    const int tuotuja = laskujaKirjanpidoissa();
    std::printf("check: %d of %d invoices in the ledgers; titles:", tuotuja, laskuja);
    for (int v = 1; v <= 3; ++v) {
        const QString otsikko = QStringLiteral("Vaihe %1").arg(v);
        std::printf(" %s %lld", qPrintable(otsikko),
                    static_cast<long long>(std::count_if(kysymykset->messages.cbegin(), kysymykset->messages.cend(),
                                                         [&](const ui::Message& m) { return m.title == otsikko; })));
    }
    std::printf("\n");
    kysymykset->messages.clear();
    return tuotuja == laskuja && kysymykset->problems.isEmpty();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication sovellus(argc, argv);
    ui::ScriptedPrompts vastaukset;
    kysymykset = &vastaukset;
    QTemporaryDir tyo;
    const QString aineisto = tyo.filePath(QStringLiteral("toimitus.xml"));
    kirjoita(aineisto, toimitus());
    erotetut.hakemisto = tyo.filePath(QStringLiteral("erotetut")) + u'/';
    QList<int> viestit;
    erotetut.rivit = HaeFinvoicetListalle(aineisto, false, &viestit);
    erotetut.nimet = ErotaLuettelonLaskut(erotetut.rivit, viestit, aineisto, erotetut.hakemisto);
    if (erotetut.nimet.size() != laskuja || !tarkistaKohdistus()) {
        for (const ui::ProblemReport& p : vastaukset.problems)
            std::printf("FAILURE REPORTED: %s\n", qPrintable(p.message.simplified()));
        return 1;
    }

    bench::printVerdictHeader();
    bench::printVerdict(qPrintable(QStringLiteral("routed against known targets, %1 invoices into %2 companies")
                                       .arg(laskuja)
                                       .arg(yrityksia)),
                        bench::alternatingRuns(ajoja, tuoKaikkiKohdistaen, tuoTunnettuihin, tuoreJuuri), 1.5);
    juuri.reset();
    return 0;
}
