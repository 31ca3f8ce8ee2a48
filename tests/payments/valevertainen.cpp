// A stand-in for the family's separate programs in tests, following their file protocol. It does
// what the first line of "<its own path>.tapa" says and then, last, records its arguments in
// "<its own path>.args", one a line, so that the record tells a test that the run is over:
//   (none) or "valmis"  as the multi-bank program: after a short delay it creates the send marker
//                       of a send, or writes a fetch's result file (an e-invoice) and its ready
//                       marker;
//   "ei-loytynyt"       a fetch's result says that nothing was found;
//   "ilman-tulosta"     a fetch's ready marker comes without its result file;
//   "ei-mitaan"         nothing is created (the wait runs out).
// A run whose argument is no parameter string (the validator's file) is only recorded.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QThread>

namespace {

QString ensimmainenRivi(const QString& polku)
{
    QFile tiedosto(polku);
    if (!tiedosto.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(tiedosto.readLine()).trimmed();
}

// Whole at once: a file that is there is complete.
void kirjoita(const QString& polku, const QByteArray& sisalto)
{
    QDir().mkpath(QFileInfo(polku).absolutePath());
    QSaveFile tiedosto(polku);
    if (tiedosto.open(QIODevice::WriteOnly)) {
        tiedosto.write(sisalto);
        tiedosto.commit();
    }
}

QByteArray tulos(const QString& tapa)
{
    if (tapa == u"ei-loytynyt") return QStringLiteral("Ei löytynyt valitsemasi kaltaisia aineistoja\r\n").toLatin1();
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<Finvoice Version=\"1.3\">\r\n</Finvoice>\r\n";
}

// As the multi-bank program: after a short delay the marker of a send, or a fetch's result and its
// ready marker, as the way asks.
void toimi(const QStringList& argumentit, const QString& tapa)
{
    const QStringList kentat = argumentit.value(0).split(u';');
    if (argumentit.size() != 1 || kentat.size() < 7 || tapa == u"ei-mitaan") return;
    QThread::msleep(100);
    const QString kohde = kentat[5];
    if (kentat[4] == u"lähetys") {
        kirjoita(kohde, "lähetetty\r\n");
    } else if (kentat[4] == u"nouto") {
        if (tapa != u"ilman-tulosta") kirjoita(kohde, tulos(tapa));
        kirjoita(kohde + QStringLiteral(".valmis"), {});
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const QString itse = QString::fromLocal8Bit(argv[0]);
    QStringList argumentit;
    for (int i = 1; i < argc; ++i) argumentit << QString::fromLocal8Bit(argv[i]);
    toimi(argumentit, ensimmainenRivi(itse + QStringLiteral(".tapa")));
    kirjoita(itse + QStringLiteral(".args"), argumentit.join(u'\n').toUtf8());
    return 0;
}
