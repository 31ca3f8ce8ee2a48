// The e-invoice viewer's reading, cutting out and printing of a bank's delivery.
#include "einvoice/finvoicekatselu.h"

#include "common/euro.h"
#include "common/rivinvaihdot.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "einvoice/esitystiedostot.h"
#include "einvoice/finvoice.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/copybatch.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

const QString erotin = QStringLiteral(" > ");

// A character folded for a comparison in any letter case; an ASCII one without the table.
char16_t taitettu(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return char16_t(c + (u'a' - u'A'));
    return c < 0x80 ? c : QChar::toCaseFolded(c);
}

// Whether the line holds the tag text in any letter case. The text begins with "<", so it is
// looked for only where the line has one, and compared character by character so that the many
// other tags of a line part at their first differing character.
bool sisaltaa(QStringView rivi, QLatin1String tagi)
{
    for (qsizetype i = rivi.indexOf(u'<'); i >= 0 && rivi.size() - i >= tagi.size(); i = rivi.indexOf(u'<', i + 1)) {
        qsizetype k = 1;
        while (k < tagi.size() && taitettu(rivi[i + k].unicode()) == taitettu(char16_t(tagi[k].unicode()))) ++k;
        if (k == tagi.size()) return true;
    }
    return false;
}

bool onViestinAlku(QStringView rivi)
{
    return sisaltaa(rivi, QLatin1String("<Finvoice"));
}

bool onViestinLoppu(QStringView rivi)
{
    return sisaltaa(rivi, QLatin1String("</Finvoice"));
}

// The text between the line's first ">" and the next "<".
QString elementinTeksti(const QString& rivi)
{
    const qsizetype alku = rivi.indexOf(u'>');
    if (alku < 0) return {};
    const qsizetype loppu = rivi.indexOf(u'<', alku + 1);
    return rivi.mid(alku + 1, loppu < 0 ? -1 : loppu - alku - 1);
}

// The delivery to list. One whose line feeds come without carriage returns is repaired into its
// "_rivitetty" copy, which is then put over it whole, so the delivery is never missing or half
// written. A delivery that may not be written over is listed from the copy, and as it is when
// not even the copy could be written: its lines and messages read the same either way.
QString rivitettyAineisto(const QString& aineisto)
{
    if (!finv_RivinvaihdotEpakunnossa(aineisto)) return aineisto;
    const QString rivitetty = rivitetynKopionNimi(aineisto);
    if (!finv_RivinvaihdotKuntoon(aineisto, rivitetty)) return aineisto;
    try {
        os::copyFile(os::nativePath(rivitetty), os::nativePath(aineisto), true);
    } catch (const vb::Error&) {
        return rivitetty;
    }
    return aineisto;
}

// One list line being built from the lines of a message.
class Listarivi {
public:
    explicit Listarivi(bool epi)
        : summa_(epi ? QLatin1String("<EpiInstructedAmount") : QLatin1String("<InvoiceTotalVatIncludedAmount"))
    {}

    // The finished line when the line ends one, else nothing. A message is counted at each line
    // that begins one, as the cut-out counts them.
    std::optional<QString> lue(const QString& rivi)
    {
        const bool alku = onViestinAlku(rivi);
        if (alku || onViestinLoppu(rivi)) {
            std::optional<QString> tulos = valmis();
            if (alku) ++viesteja_;
            return tulos;
        }
        if (sisaltaa(rivi, QLatin1String("<SellerOrganisationName>"))) {
            if (!teksti_.isEmpty()) teksti_ += QStringLiteral(", ");
            lisaa(fe_KorjaaUTF8(elementinTeksti(rivi)));
            ostajaOtettu_ = false;
        } else if (sisaltaa(rivi, QLatin1String("<BuyerOrganisationName>"))) {
            if (!ostajaOtettu_) lisaa(erotin + fe_KorjaaUTF8(elementinTeksti(rivi)));
            ostajaOtettu_ = true;
        } else if (sisaltaa(rivi, QLatin1String("<InvoiceDate")) || sisaltaa(rivi, QLatin1String("<InvoiceNumber"))
                   || sisaltaa(rivi, summa_)) {
            lisaa(erotin + elementinTeksti(rivi));
        }
        return std::nullopt;
    }

    // Fields read before the first message stand for none: they make no line.
    std::optional<QString> valmis()
    {
        QString teksti = std::exchange(teksti_, QString());
        if (teksti.isEmpty() || viesti_ == 0) return std::nullopt;
        viestit_ << viesti_;
        return teksti;
    }

    // The message of each finished line.
    const QList<int>& viestit() const { return viestit_; }

private:
    // The line stands for the message its first field was read in.
    void lisaa(const QString& osa)
    {
        if (teksti_.isEmpty()) viesti_ = viesteja_;
        teksti_ += osa;
    }

    QLatin1String summa_;
    QString teksti_;
    bool ostajaOtettu_ = false;
    int viesteja_ = 0;
    int viesti_ = 0;
    QList<int> viestit_;
};

QString kentta(const QStringList& kentat, int i)
{
    return i < kentat.size() ? kentat[i].trimmed() : QString();
}

const QStringList& omatOtsakerivit()
{
    static const QStringList rivit{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
                                   QStringLiteral("<!-- Kelvio Finvoice-katselijan irroittama  -->"),
                                   QStringLiteral("<!DOCTYPE Finvoice SYSTEM \"Finvoice.dtd\">"),
                                   QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>")};
    return rivit;
}

bool onOtsakerivi(QStringView rivi)
{
    const QStringView t = rivi.trimmed();
    return t.isEmpty() || t.startsWith(u"<?") || t.startsWith(u"<!");
}

// The header lines just before a message (at most the ten lines kept, as the delivery's bytes),
// blank ones left out.
QStringList viestinOtsakkeet(const QList<QByteArrayView>& edelliset)
{
    QStringList otsakkeet;
    for (qsizetype i = edelliset.size() - 1; i >= 0; --i) {
        const QString rivi = os::decode(edelliset[i].toByteArray(), os::CodePage::Windows1252);
        if (!onOtsakerivi(rivi)) break;
        if (!rivi.trimmed().isEmpty()) otsakkeet.prepend(rivi);
    }
    return otsakkeet;
}

QStringList otsakkeet(const QList<QByteArrayView>& edelliset, int tapa)
{
    QStringList rivit;
    if (tapa != otsaketapa::aina) rivit = viestinOtsakkeet(edelliset);
    if (tapa == otsaketapa::aina || (tapa != otsaketapa::viestin && rivit.isEmpty())) rivit += omatOtsakerivit();
    return rivit;
}

// The path of a cut-out file, which has to stay inside the folder (a clean native path).
QString erotettavanPolku(const QString& kansio, const QString& nimi)
{
    const QString polku = QDir::cleanPath(kansio + QLatin1Char('/') + nimi);
    if (nimi.isEmpty() || QFileInfo(polku).path() != kansio) vb::raise(75, nimi);
    return polku;
}

// A cut-out message's header lines in the file's code page, each ended by CR LF.
QByteArray otsakerivit(const QList<QByteArrayView>& edelliset, int tapa)
{
    QByteArray tavut;
    for (const QString& rivi : otsakkeet(edelliset, tapa))
        tavut += os::encode(rivi, os::CodePage::Windows1252) + "\r\n";
    return tavut;
}

// The bytes of a cut-out message: its header lines, then its lines as the delivery's bytes, each
// ended by CR LF. Lines that follow each other in the delivery with CR LF between are taken as
// one run of its bytes, so a pretty-printed message is copied in a piece.
class Viestintavut {
public:
    void aloita(const QByteArray& otsakerivit)
    {
        tavut_.resize(0);  // keeps the room the messages before took
        tavut_ += otsakerivit;
        ajossa_ = false;
    }

    void lisaa(QByteArrayView rivi)
    {
        if (ajossa_ && rivi.data() - ajo_.end() == 2 && QByteArrayView(ajo_.end(), 2) == "\r\n") {
            ajo_ = QByteArrayView(ajo_.begin(), rivi.end());
            return;
        }
        paataAjo();
        ajo_ = rivi;
        ajossa_ = true;
    }

    const QByteArray& valmiit()
    {
        paataAjo();
        return tavut_;
    }

private:
    void paataAjo()
    {
        if (!ajossa_) return;
        tavut_ += ajo_;
        tavut_ += "\r\n";
        ajossa_ = false;
    }

    QByteArray tavut_;
    QByteArrayView ajo_;
    bool ajossa_ = false;
};

void valmisteleHakemisto(const QString& hakemisto)
{
    LuoDTD(hakemisto, 0);
    LuoXSL(hakemisto, 0);
    LuoCSS(hakemisto, 0);
}

}  // namespace

QStringList HaeFinvoicetListalle(const QString& aineisto, bool epiInstructedAmount, QList<int>* viestit)
{
    FinvoiceRivit lukija(rivitettyAineisto(aineisto));
    Listarivi rakenne(epiInstructedAmount);
    QStringList lista;
    QString rivi;
    while (lukija.seuraava(rivi))
        if (const std::optional<QString> valmis = rakenne.lue(rivi)) lista << *valmis;
    if (viestit) *viestit = rakenne.viestit();
    return lista;
}

QString laillinentiedostonimi(const QString& nimi)
{
    QString tulos;
    for (const QChar c : nimi) tulos += c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' ? c : QChar(u'_');
    while (tulos.startsWith(u'.')) tulos.remove(0, 1);
    return tulos.left(100);
}

QString fvtdnimi(const QString& rivi)
{
    const QStringList kentat = rivi.split(erotin);
    QString nimi = kentta(kentat, 2) + u'-' + kentta(kentat, 1) + u'-' + kentta(kentat, 0);
    static const QList<std::pair<QString, QChar>> korvaukset{{QStringLiteral("/\\ >"), u'_'},
                                                             {QStringLiteral("]["), u'A'},
                                                             {QStringLiteral("}{"), u'a'},
                                                             {QStringLiteral("|"), u'o'},
                                                             {QStringLiteral("?"), u'-'}};
    for (QChar& c : nimi)
        for (const auto& [merkit, korvaava] : korvaukset)
            if (merkit.contains(c)) c = korvaava;
    return laillinentiedostonimi(nimi) + QStringLiteral(".xml");
}

QStringList yksilollisetNimet(const QStringList& nimet)
{
    QSet<QString> kaytetyt;
    QStringList tulos;
    for (const QString& nimi : nimet) {
        const QString runko = nimi.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? nimi.chopped(4) : nimi;
        const QString paate = nimi.mid(runko.size());
        QString ehdokas = nimi;
        for (int n = 2; kaytetyt.contains(ehdokas.toLower()); ++n) ehdokas = runko + u'-' + QString::number(n) + paate;
        kaytetyt.insert(ehdokas.toLower());
        tulos << ehdokas;
    }
    return tulos;
}

namespace {

// Each file is put in place whole; a link there to a file outside the data root, or a pipe, is not
// written.
void erotaViestit(const QString& aineisto, const QString& kansio, int otsakkeet_,
                  const std::function<QString(int n)>& nimi, int viimeinen, os::CopyBatch& erotetut)
{
    FinvoiceRivit lukija(aineisto);
    QList<QByteArrayView> edelliset;
    QStringView rivi;
    QString kohde;
    Viestintavut tavut;
    int n = 0;
    while (lukija.seuraava(rivi)) {
        if (onViestinAlku(rivi)) {
            // Every line that begins a message counts, as the list counts them: one left unclosed
            // ends where the next begins.
            if (!kohde.isEmpty()) kirjoitaKokonaan(erotetut, std::exchange(kohde, QString()), tavut.valmiit());
            if (++n > viimeinen) return;
            const QString tiedosto = nimi(n);
            if (!tiedosto.isEmpty()) {
                kohde = erotettavanPolku(kansio, tiedosto);
                tavut.aloita(otsakerivit(edelliset, otsakkeet_));
            }
        }
        if (!kohde.isEmpty()) {
            tavut.lisaa(lukija.tavut());
            if (onViestinLoppu(rivi)) {
                kirjoitaKokonaan(erotetut, std::exchange(kohde, QString()), tavut.valmiit());
                if (n == viimeinen) return;
            }
        }
        edelliset << lukija.tavut();
        if (edelliset.size() > 10) edelliset.removeFirst();
    }
    // A message the delivery leaves unclosed is written as far as it goes.
    if (!kohde.isEmpty()) kirjoitaKokonaan(erotetut, kohde, tavut.valmiit());
}

}  // namespace

void ErotaFinvoicet(const QString& aineisto, const QString& hakemisto, int otsakkeet_,
                    const std::function<QString(int n)>& nimi, int viimeinen)
{
    valmisteleHakemisto(hakemisto);
    // The cut-out files reach the disk together, with one wait rather than one for each file, and
    // then take their places; those cut out before a failure take theirs too.
    std::optional<vb::Error> virhe;
    os::CopyBatch erotetut([&](const QString&, const QString& kuvaus) {
        if (!virhe) virhe.emplace(75, kuvaus);
    });
    try {
        erotaViestit(aineisto, QDir::cleanPath(os::nativePath(hakemisto)), otsakkeet_, nimi, viimeinen, erotetut);
    } catch (...) {
        erotetut.put();
        throw;
    }
    erotetut.put();
    if (virhe) throw *virhe;
}

void ErotaFinvoice(int n, const QString& tiedostonNimi, const QString& hakemisto, const QString& aineisto,
                   int otsakkeet_)
{
    ErotaFinvoicet(
        aineisto, hakemisto, otsakkeet_, [&](int i) { return i == n ? tiedostonNimi : QString(); }, n);
}

QStringList ErotaLuettelonLaskut(const QStringList& rivit, const QList<int>& viestit, const QString& aineisto,
                                 const QString& hakemisto)
{
    QStringList nimet;
    for (const QString& rivi : rivit) nimet << fvtdnimi(rivi);
    nimet = yksilollisetNimet(nimet);
    // A message that gave two lines (its closing tag inside a CDATA section) is cut out under
    // the first line's name and copied under the other's.
    QHash<int, QString> viestinNimi;
    QList<std::pair<QString, QString>> kopiot;
    for (qsizetype i = 0; i < nimet.size() && i < viestit.size(); ++i) {
        const auto ensimmainen = viestinNimi.constFind(viestit[i]);
        if (ensimmainen == viestinNimi.cend())
            viestinNimi.insert(viestit[i], nimet[i]);
        else
            kopiot.append({*ensimmainen, nimet[i]});
    }
    const int viimeinen = viestit.isEmpty() ? 0 : *std::max_element(viestit.begin(), viestit.end());
    ErotaFinvoicet(
        aineisto, hakemisto, otsaketapa::erotus, [&](int n) { return viestinNimi.value(n); }, viimeinen);
    const QDir kansio(os::nativePath(hakemisto));
    for (const auto& [lahde, kohde] : kopiot) os::copyFile(kansio.filePath(lahde), kansio.filePath(kohde), true);
    return nimet;
}

QString katselunTyohakemisto(const QString& tapa)
{
    if (tapa != QStringLiteral("1")) return gYrityksenHakemisto + QStringLiteral("finvoice/");
    QString kayttaja = os::environmentVariable(QStringLiteral("USER"));
    if (kayttaja.isEmpty()) kayttaja = os::environmentVariable(QStringLiteral("USERNAME"));
    const QString kansio = fe_TempHakemisto() + QStringLiteral("kelvio-finvoice-") + laillinentiedostonimi(kayttaja);
    os::ensurePrivateFolder(kansio);
    return kansio + u'/';
}

void TulostaFinvoiceluettelo(const QStringList& rivit, const QString& aineisto)
{
    const QString nimi = QStringLiteral("~finvtuo.tmp");
    jet::Database kanta = uusiTyokanta(nimi);
    kanta.execute(
        QStringLiteral("CREATE TABLE [Tuotavat Finvoice laskut] (Myyjä TEXT(255),Ostaja TEXT(255),"
                       "Laskunnumero TEXT(255),[Laskun pvm] DATETIME,Summa DOUBLE)"));
    {
        jet::Transaction kirjoitus(kanta);
        for (const QString& rivi : rivit) {
            const QStringList kentat = rivi.split(u'>');
            const QDate pvm = QDate::fromString(kentta(kentat, 3), QStringLiteral("yyyyMMdd"));
            const QString summa = kentta(kentat, 4);
            kanta.execute(QStringLiteral("INSERT INTO [Tuotavat Finvoice laskut] VALUES (?, ?, ?, ?, ?)"),
                          {kentta(kentat, 0), kentta(kentat, 1), kentta(kentat, 2),
                           pvm.isValid() ? QVariant(pvm.startOfDay()) : QVariant(),
                           vb::IsNumeric(summa) ? QVariant(vb::Round(vb::CDbl(summa), 2)) : QVariant()});
        }
        kirjoitus.commit();
    }
    const auto rs =
        kanta.openRecordset(QStringLiteral("SELECT * FROM [Tuotavat Finvoice laskut]"), jet::RecordsetType::Snapshot);
    se_RsPaperilleVakio(*rs, QStringLiteral("Finvoice-verkkolaskut"), QStringLiteral("Kelvio Ostoreskontra"), aineisto,
                        {}, QStringLiteral("5.7;5.7;2.2;2;2"), {}, {}, 0, {});
}
