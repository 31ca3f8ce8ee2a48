// The search of sent e-invoice material for the message the bank's error feedback names, over a
// tree of 2,000 folders and 20,000 material files of about 5 KB with the id in the last file in
// listing order, with the search window shown offscreen; side by side with a plain recursive
// scan that reads each file once looking for the id; both must find it first. Prints the medians of
// alternating runs against the target of at most 3 times the plain scan.
#include "bench.h"
#include "core/globals.h"
#include "dormant/finvoiceyhteiset.h"
#include "dormant/frmvirhepalautehaku.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kKansioita = 2000;
constexpr int kTiedostojaKansiossa = 10;

QByteArray aineisto(const QByteArray& id)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<SOAP-ENV:Envelope>\r\n<SOAP-ENV:Header>\r\n"
                   "<eb:MessageHeader>\r\n<eb:MessageData>\r\n<eb:MessageId>" + id + "</eb:MessageId>\r\n"
                   "<eb:Timestamp>2024-03-01T10:00:00</eb:Timestamp>\r\n</eb:MessageData>\r\n</eb:MessageHeader>\r\n"
                   "</SOAP-ENV:Header>\r\n</SOAP-ENV:Envelope>\r\n<Finvoice Version=\"1.3\">\r\n<MessageTransmissionDetails>\r\n"
                   "<MessageTypeText>INVOICE</MessageTypeText>\r\n<MessageActionCode>ADD</MessageActionCode>\r\n"
                   "<MessageDate>20240301</MessageDate>\r\n</MessageTransmissionDetails>\r\n";
    while (x.size() < 5000)
        x += "<InvoiceRow>\r\n<ArticleName>Tuote</ArticleName>\r\n<DeliveredQuantity>1</DeliveredQuantity>\r\n"
             "<UnitPriceAmount>10,00</UnitPriceAmount>\r\n</InvoiceRow>\r\n";
    return x + "</Finvoice>\r\n";
}

void kirjoita(const QString& polku, const QByteArray& sisalto)
{
    QFile f(polku);
    f.open(QIODevice::WriteOnly);
    f.write(sisalto);
}

// 2,000 folders in two levels, ten files each; the sought id in the last file of the last folder.
QString puu(const QString& juuri)
{
    QString viimeinen;
    for (int k = 0; k < kKansioita; ++k) {
        const QString kansio = juuri + QStringLiteral("/k%1/a%2").arg(k / 50, 3, 10, QLatin1Char('0')).arg(k, 4, 10, QLatin1Char('0'));
        QDir().mkpath(kansio);
        for (int t = 0; t < kTiedostojaKansiossa; ++t) {
            viimeinen = kansio + QStringLiteral("/lasku%1.xml").arg(t, 2, 10, QLatin1Char('0'));
            kirjoita(viimeinen, aineisto("RP_" + QByteArray::number(k * kTiedostojaKansiossa + t)));
        }
    }
    kirjoita(viimeinen, aineisto("ETSITTY/1"));
    return viimeinen;
}

QString perus(const QString& juuri, const QByteArray& id)
{
    QDirIterator kaikki(juuri, QDir::Files, QDirIterator::Subdirectories);
    while (kaikki.hasNext()) {
        const QString polku = kaikki.next();
        QFile f(polku);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(id)) return polku;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    QTemporaryDir juuri;
    gJuurenPolku = juuri.path() + u'/';
    const QString puunJuuri = juuri.filePath(QStringLiteral("aineisto"));
    const QString etsitty = puu(puunJuuri);

    frmVirhepalautehaku* ikkuna = frmVirhepalautehaku::lataa();
    ikkuna->show();
    ikkuna->txtKansio->setText(puunJuuri);
    ikkuna->txtMessageId->setText(QStringLiteral("ETSITTY/1"));
    ikkuna->cmdEtsi_Click();
    if (QDir::cleanPath(ikkuna->txtAineistotiedosto->text().replace(u'\\', u'/')) != etsitty
        || perus(puunJuuri, "ETSITTY/1") != etsitty) {
        std::printf("MISMATCH: the search found %s\n", qPrintable(ikkuna->txtAineistotiedosto->text()));
        return 1;
    }
    bench::printVerdictHeader(50);
    bench::printVerdict(qPrintable(QStringLiteral("error-feedback search, %1 files in %2 folders")
                                       .arg(kKansioita * kTiedostojaKansiossa)
                                       .arg(kKansioita)),
                        bench::alternatingRuns(5, [&] { ikkuna->cmdEtsi_Click(); },
                                               [&] { perus(puunJuuri, "ETSITTY/1"); }),
                        3, 50);
    bench::printReportedFailures(kehotteet);
    return 0;
}
