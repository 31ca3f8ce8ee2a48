#include "shell/zavaloitus.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/sekoitus.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

const QString eiSalasanaa = QStringLiteral("pumpulikaramellit");

namespace {

const QString uudenAsennuksenMerkki = QStringLiteral("7152984370");
const QString tiivisteenTunniste = QStringLiteral("$argon2id$");
const QString oletusavain = QStringLiteral("q7rwp2nd5hb");

void alustaSodium()
{
    if (sodium_init() < 0) vb::raise(7, QStringLiteral("Salauskirjasto ei käynnistynyt."));
}

// Digests of equal length, so the comparison neither stops at the first difference nor
// depends on the lengths of the texts.
bool samatVakioajassa(const QByteArray& a, const QByteArray& b)
{
    unsigned char tiivisteA[crypto_generichash_BYTES];
    unsigned char tiivisteB[crypto_generichash_BYTES];
    crypto_generichash(tiivisteA, sizeof tiivisteA, reinterpret_cast<const unsigned char*>(a.constData()),
                       static_cast<unsigned long long>(a.size()), nullptr, 0);
    crypto_generichash(tiivisteB, sizeof tiivisteB, reinterpret_cast<const unsigned char*>(b.constData()),
                       static_cast<unsigned long long>(b.size()), nullptr, 0);
    return sodium_memcmp(tiivisteA, tiivisteB, sizeof tiivisteA) == 0;
}

// Wipes the bytes of the plain password once they have been used.
class Selvakieli {
public:
    explicit Selvakieli(const QString& teksti) : tavut_(teksti.toUtf8()) {}
    ~Selvakieli() { sodium_memzero(tavut_.data(), static_cast<size_t>(tavut_.size())); }
    Selvakieli(const Selvakieli&) = delete;
    Selvakieli& operator=(const Selvakieli&) = delete;
    const QByteArray& tavut() const { return tavut_; }

private:
    QByteArray tavut_;
};

bool tiivisteKelpaa(const QString& rivi, const QString& ehdokas)
{
    alustaSodium();
    const Selvakieli selva(ehdokas);
    return crypto_pwhash_str_verify(rivi.toLatin1().constData(), selva.tavut().constData(),
                                    static_cast<unsigned long long>(selva.tavut().size()))
        == 0;
}

// Unscrambled here rather than through SimpleCrypt, whose trap would leave an empty password to
// compare with after a failure.
bool vanhaRiviKelpaa(const QString& rivi, const QString& ehdokas)
{
    QString tallennettu = vanhaSekoitus(rivi, gSalausAvain, false);
    const Selvakieli oikea(tallennettu);
    const Selvakieli annettu(ehdokas);
    tallennettu.fill(QChar(0));
    return samatVakioajassa(oikea.tavut(), annettu.tavut());
}

}  // namespace

void SimpleCrypt(QString& selva, QString& salattu, const QString& avain)
{
    trapped(110201, "ZavAloitus", "SimpleCrypt", [&] {
        const bool salataan = !selva.isEmpty();
        (salataan ? salattu : selva) = vanhaSekoitus(salataan ? selva : salattu, avain, salataan);
    });
}

QString fe_SalausAvain()
{
    const QString avain =
        fe_LueAsetus(gJuurenPolku + QStringLiteral("asennus.oma"), QString(), QStringLiteral("SALAUSAVAIN"));
    return avain.isEmpty() ? oletusavain : avain;
}

QString kaynnistysasetukset()
{
    return gJuurenPolku + QStringLiteral("kvtalma.oma");
}

QString lueSalasanarivi()
{
    const QString polku = os::nativePath(kaynnistysasetukset());
    QFile tiedosto;
    if (!os::openRegularFile(tiedosto, polku)) vb::raise(QFileInfo::exists(polku) ? 70 : 53);
    const QByteArray sisalto = tiedosto.readAll();
    // The file's only content is one line: nothing to read is as wrong as a missing file.
    if (sisalto.isEmpty()) vb::raise(62);
    // The line ends at its CR: an older scrambled line may hold a line feed of its own. Only a
    // file written without CRs ends its line at the line feed.
    const QString teksti = os::decode(sisalto, os::CodePage::Windows1252);
    return teksti.section(teksti.contains(u'\r') ? u'\r' : u'\n', 0, 0);
}

void kirjoitaSalasanarivi(const QString& rivi)
{
    kirjoitaYksiArvo(kaynnistysasetukset(), rivi);
}

bool onUusiAsennus(const QString& rivi)
{
    return rivi.trimmed() == uudenAsennuksenMerkki;
}

bool onTiiviste(const QString& rivi)
{
    return rivi.startsWith(tiivisteenTunniste);
}

namespace {

bool& kevytTiiviste()
{
    static platform::Resettable<bool> kevyt(false);
    return *kevyt;
}

}  // namespace

void kaytaKevyttaTiivistetta()
{
    kevytTiiviste() = true;
}

QString salasananTiiviste(const QString& salasana)
{
    alustaSodium();
    const Selvakieli selva(salasana);
    const bool kevyt = kevytTiiviste();
    char tiiviste[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(tiiviste, selva.tavut().constData(), static_cast<unsigned long long>(selva.tavut().size()),
                          kevyt ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          kevyt ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        vb::raise(7);
    return QString::fromLatin1(tiiviste);
}

bool salasanaKelpaa(const QString& rivi, const QString& ehdokas)
{
    return onTiiviste(rivi) ? tiivisteKelpaa(rivi, ehdokas) : vanhaRiviKelpaa(rivi, ehdokas);
}
