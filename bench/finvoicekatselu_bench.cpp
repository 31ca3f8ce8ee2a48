// The e-invoice viewer on a generated bank delivery of 1,000 messages (about 7 MB):
// - filling the list, against QXmlStreamReader reading the same five fields in one run; the lines
//   are counted first (target: at most 3x);
// - cutting every invoice out, against one plain pass that reads the file once and puts each
//   message's bytes in a file of its own as the viewer does: written beside its target under a
//   partial name, one wait for the disk for all of them, then renamed into place (target: at most
//   2x); every file of both is compared first;
// - showing one invoice: cut out, page made, page opened by a recording browser (target: under
//   300 ms, a first screen).
// Each line gives the medians of alternating runs, wall and CPU time.
#include "bench.h"
#include "einvoice/esitystiedostot.h"
#include "einvoice/finvoicekatselu.h"
#include "platform/os/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int viestienMaara = 1000;
constexpr int rivienMaara = 22;

QByteArray viesti(int n)
{
    const QByteArray numero = QByteArray::number(n);
    QByteArray rivit;
    for (int r = 1; r <= rivienMaara; ++r) {
        const QByteArray rn = QByteArray::number(r);
        rivit += "  <InvoiceRow>\r\n    <ArticleIdentifier>T" + rn + "</ArticleIdentifier>\r\n    <ArticleName>Tuote " + rn
                 + "</ArticleName>\r\n    <DeliveredQuantity QuantityUnitCode=\"kpl\">1,00</DeliveredQuantity>\r\n"
                   "    <RowVatRatePercent>24</RowVatRatePercent>\r\n"
                   "    <RowVatAmount AmountCurrencyIdentifier=\"EUR\">2,40</RowVatAmount>\r\n"
                   "    <RowAmount AmountCurrencyIdentifier=\"EUR\">12,40</RowAmount>\r\n  </InvoiceRow>\r\n";
    }
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<Finvoice Version=\"2.01\">\r\n"
           "  <SellerPartyDetails>\r\n    <SellerPartyIdentifier>1234567-8</SellerPartyIdentifier>\r\n"
           "    <SellerOrganisationName>Myyjä " + numero + " Oy</SellerOrganisationName>\r\n"
           "    <SellerOrganisationName>Säljare Ab</SellerOrganisationName>\r\n  </SellerPartyDetails>\r\n"
           "  <BuyerPartyDetails>\r\n    <BuyerPartyIdentifier>7654321-2</BuyerPartyIdentifier>\r\n"
           "    <BuyerOrganisationName>Ostaja Oy</BuyerOrganisationName>\r\n  </BuyerPartyDetails>\r\n"
           "  <InvoiceDetails>\r\n    <InvoiceNumber>" + numero + "</InvoiceNumber>\r\n"
           "    <InvoiceDate Format=\"CCYYMMDD\">20240110</InvoiceDate>\r\n"
           "    <InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">272,80</InvoiceTotalVatIncludedAmount>\r\n"
           "  </InvoiceDetails>\r\n"
           + rivit + "</Finvoice>\r\n";
}

// The same five fields read by QXmlStreamReader, message by message.
int virtaluku(const QByteArray& tavut)
{
    int rivit = 0;
    qsizetype alku = tavut.indexOf("<?xml");
    while (alku >= 0) {
        const qsizetype seuraava = tavut.indexOf("<?xml", alku + 5);
        QXmlStreamReader lukija(tavut.mid(alku, seuraava < 0 ? -1 : seuraava - alku));
        QString rivi;
        while (!lukija.atEnd()) {
            if (lukija.readNext() != QXmlStreamReader::StartElement) continue;
            const auto nimi = lukija.name();
            if (nimi == u"SellerOrganisationName" || nimi == u"BuyerOrganisationName" || nimi == u"InvoiceNumber"
                || nimi == u"InvoiceDate" || nimi == u"InvoiceTotalVatIncludedAmount")
                rivi += lukija.readElementText() + QStringLiteral(" > ");
        }
        rivit += rivi.isEmpty() ? 0 : 1;
        alku = seuraava;
    }
    return rivit;
}

// Each message's bytes, from its "<?xml" to the next, into a partial file beside its target under
// the name given; one wait for the file system, then each renamed into its place.
void kopioiViestitLevylle(const QString& lahde, const QString& kansio, const QStringList& nimet)
{
    QFile sisaan(lahde);
    if (!sisaan.open(QIODevice::ReadOnly)) return;
    const QByteArray tavut = sisaan.readAll();
    std::vector<std::pair<QByteArray, QByteArray>> paikoilleen;
    qsizetype alku = tavut.indexOf("<?xml");
    for (const QString& nimi : nimet) {
        if (alku < 0) break;
        const qsizetype seuraava = tavut.indexOf("<?xml", alku + 5);
        const QByteArray kohde = QFile::encodeName(kansio + u'/' + nimi);
        const QByteArray osa = QFile::encodeName(kansio + QStringLiteral("/.osa-") + nimi);
        const int kahva = ::open(osa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (kahva < 0) return;
        const qsizetype pituus = (seuraava < 0 ? tavut.size() : seuraava) - alku;
        (void)!::write(kahva, tavut.constData() + alku, std::size_t(pituus));
        ::close(kahva);
        paikoilleen.emplace_back(osa, kohde);
        alku = seuraava;
    }
    const int kahva = ::open(QFile::encodeName(kansio).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kahva < 0) return;
    (void)!::syncfs(kahva);
    ::close(kahva);
    for (const auto& [osa, kohde] : paikoilleen) (void)!::rename(osa.constData(), kohde.constData());
}

// The first of the named files whose bytes differ between the two folders; empty when none does.
QString eriTiedosto(const QString& a, const QString& b, const QStringList& nimet)
{
    for (const QString& nimi : nimet) {
        QFile x(a + u'/' + nimi);
        QFile y(b + u'/' + nimi);
        if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.readAll() != y.readAll()) return nimi;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir kansio;
    const QString aineisto = kansio.filePath(QStringLiteral("toimitus.xml"));
    QByteArray tavut;
    for (int n = 1; n <= viestienMaara; ++n) tavut += viesti(n);
    QFile tiedosto(aineisto);
    if (!tiedosto.open(QIODevice::WriteOnly) || tiedosto.write(tavut) < 0) return 1;
    tiedosto.close();
    std::printf("delivery: %d messages, %.1f MB\n", viestienMaara, double(tavut.size()) / 1e6);

    QStringList lista = HaeFinvoicetListalle(aineisto, false);
    if (lista.size() != virtaluku(tavut)) {
        std::printf("MISMATCH: the list has %lld lines, the plain reading %d\n", static_cast<long long>(lista.size()),
                    virtaluku(tavut));
        return 1;
    }
    bench::printVerdictHeader();
    bench::printVerdict("list fill, 1,000 messages",
                        bench::alternatingRuns(
                            7, [&] { lista = HaeFinvoicetListalle(aineisto, false); }, [&] { virtaluku(tavut); }),
                        3);

    QStringList nimet;
    for (const QString& rivi : lista) nimet << fvtdnimi(rivi);
    nimet = yksilollisetNimet(nimet);
    const QString erotetut = kansio.filePath(QStringLiteral("erotetut"));
    LuoXSL(erotetut, 0);
    const auto erotaKaikki = [&] {
        ErotaFinvoicet(
            aineisto, erotetut, otsaketapa::erotus, [&](int n) { return nimet.value(n - 1); }, int(nimet.size()));
    };
    const QString suorat = kansio.filePath(QStringLiteral("suorat"));
    QDir().mkpath(suorat);
    erotaKaikki();
    kopioiViestitLevylle(aineisto, suorat, nimet);
    if (const QString eri = eriTiedosto(erotetut, suorat, nimet); !eri.isEmpty()) {
        std::printf("MISMATCH: cut all, file %s\n", qPrintable(eri));
        return 1;
    }
    const bench::Verdict erotus =
        bench::alternatingRuns(5, erotaKaikki, [&] { kopioiViestitLevylle(aineisto, suorat, nimet); });
    bench::printVerdict("cut all, 1,000 messages", erotus, 2);

    os::RecordingLauncher selain;
    const QString nakyma = kansio.filePath(QStringLiteral("nakyma"));
    bench::printTimeVerdict("show one invoice", bench::medianRun(7, {[&] {
                                ErotaFinvoice(500, QStringLiteral("~tmp-kelvio.xml"), nakyma, aineisto,
                                              otsaketapa::omaJosPuuttuu);
                                os::openDocument(teeLaskusivu(nakyma + QStringLiteral("/~tmp-kelvio.xml")));
                            }}),
                            300);
    if (selain.opened.isEmpty()) std::printf("MISMATCH: no page was opened\n");
    return 0;
}
