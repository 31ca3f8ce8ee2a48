#include "common/rivinvaihdot.h"

#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "platform/os/savefile.h"

#include <QFile>

#include <functional>

namespace {

const char* const kModuuli = "Finvoice";
constexpr qint64 kPala = 64 * 1024;

// Hands the file's bytes to `kasittele` in order; stops early when it answers false.
void kayTavut(QFile& tiedosto, const std::function<bool(char)>& kasittele)
{
    QByteArray pala;
    while (!(pala = tiedosto.read(kPala)).isEmpty()) {
        for (const char tavu : pala)
            if (!kasittele(tavu)) return;
    }
    if (tiedosto.error() != QFileDevice::NoError) vb::raise(75);
}

// Writes lines ended by CR LF and splits the byte stream into them.
class Rivittaja {
public:
    explicit Rivittaja(os::SaveFile& kohde) : kohde_(kohde) {}

    void lisaa(char tavu)
    {
        if (tavu == '>' && rivi_.endsWith("</Finvoice")) {
            rivi_ += tavu;
            paataRivi();
        } else if (tavu == '\r' || tavu == '\n') {
            paataRivi();
        } else {
            rivi_ += tavu;
        }
    }

    void paataRivi()
    {
        rivi_ += "\r\n";
        kohde_.write(rivi_);
        rivi_.clear();
    }

private:
    os::SaveFile& kohde_;
    QByteArray rivi_;
};

}  // namespace

bool finv_RivinvaihdotEpakunnossa(const QString& tiedosto)
{
    return trapped(9051, kModuuli, "finv_RivinvaihdotEpakunnossa", false, [&] {
        QFile lahde;
        tulosteapu::avaaLuettavaksi(lahde, tiedosto);
        // A delivery is megabytes: its line feeds are looked for, not each byte in turn.
        char edellinen = 0;  // the last byte of the piece before
        QByteArray pala;
        while (!(pala = lahde.read(kPala)).isEmpty()) {
            for (qsizetype lf = pala.indexOf('\n'); lf >= 0; lf = pala.indexOf('\n', lf + 1))
                if ((lf > 0 ? pala[lf - 1] : edellinen) != '\r') return true;
            edellinen = pala.back();
        }
        if (lahde.error() != QFileDevice::NoError) vb::raise(75);
        return false;
    });
}

bool finv_RivinvaihdotKuntoon(const QString& lahde, const QString& kopio)
{
    QString vaihe = QStringLiteral("1");
    try {
        QFile sisaan;
        tulosteapu::avaaLuettavaksi(sisaan, lahde);
        vaihe = QStringLiteral("2");
        os::SaveFile ulos;
        tulosteapu::avaaKirjoitettavaksi(ulos, kopio);
        vaihe = QStringLiteral("3");
        Rivittaja rivittaja(ulos);
        vaihe = QStringLiteral("4");
        kayTavut(sisaan, [&](char tavu) {
            rivittaja.lisaa(tavu);
            return true;
        });
        rivittaja.paataRivi();
        tulosteapu::valmis(ulos);
        return true;
    } catch (...) {
        const QByteArray rutiini = ("finv_RivinvaihdotKuntoon, paikka = " + vaihe).toUtf8();
        reportTrapped(9052, kModuuli, rutiini.constData(), nullptr);
        return false;
    }
}

QString rivitetynKopionNimi(const QString& tiedosto)
{
    const qsizetype kohta = qMax<qsizetype>(0, tiedosto.size() - 4);
    return tiedosto.left(kohta) + QStringLiteral("_rivitetty") + tiedosto.mid(kohta);
}
