// Lines and element values of e-invoice files.
#include "einvoice/finvoice_internal.h"

#include "common/tekstit.h"
#include "payments/sepa.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"

#include <QFile>

#include <algorithm>

namespace {

// A CDATA section (the first) or a comment: text in which no element begins or ends.
struct Osio {
    QLatin1StringView alku;
    QLatin1StringView loppu;
};
constexpr Osio osiot[] = {{QLatin1StringView("<![CDATA["), QLatin1StringView("]]>")},
                          {QLatin1StringView("<!--"), QLatin1StringView("-->")}};

const Osio* osioKohdassa(QStringView rivi, qsizetype i)
{
    // Both begin "<!": the tags of a line part from them at their second character.
    if (i + 1 >= rivi.size() || rivi[i + 1] != u'!') return nullptr;
    for (const Osio& osio : osiot)
        if (rivi.sliced(i).startsWith(osio.alku)) return &osio;
    return nullptr;
}

// Where the text goes on after the section that ends with `loppu`, from `alku` on; the line's end,
// with the section left open, when it does not end on the line.
qsizetype osionJalkeen(QStringView rivi, qsizetype alku, QLatin1StringView& loppu)
{
    const qsizetype kohta = rivi.indexOf(loppu, alku);
    if (kohta < 0) return rivi.size();
    const qsizetype jalkeen = kohta + loppu.size();
    loppu = {};
    return jalkeen;
}

// Where the piece of the line that begins at `alku` ends: before the next "<" that follows other
// text, except before "</" and before or inside a section; at the line's end when there is none.
// `avoin` carries a section left open from one piece, and line, to the next.
qsizetype osanLoppu(QStringView rivi, qsizetype alku, QLatin1StringView& avoin)
{
    qsizetype i = avoin.isEmpty() ? rivi.indexOf(u'<', alku) : osionJalkeen(rivi, alku, avoin);
    for (; i >= 0 && i < rivi.size(); i = rivi.indexOf(u'<', i)) {
        if (const Osio* osio = osioKohdassa(rivi, i)) {
            avoin = osio->loppu;
            i = osionJalkeen(rivi, i + osio->alku.size(), avoin);
            continue;
        }
        const bool loppuTagi = i + 1 < rivi.size() && rivi[i + 1] == u'/';
        if (i > alku && !loppuTagi && !rivi.sliced(alku, i - alku).trimmed().isEmpty()) return i;
        ++i;
    }
    return rivi.size();
}

std::optional<char32_t> viittauksenMerkki(QStringView nimi)
{
    if (nimi == u"amp") return U'&';
    if (nimi == u"lt") return U'<';
    if (nimi == u"gt") return U'>';
    if (nimi == u"quot") return U'"';
    if (nimi == u"apos") return U'\'';
    if (!nimi.startsWith(u'#')) return std::nullopt;
    const bool heksa = nimi.size() > 1 && (nimi[1] == u'x' || nimi[1] == u'X');
    bool ok = false;
    const uint koodi = nimi.mid(heksa ? 2 : 1).toUInt(&ok, heksa ? 16 : 10);
    if (!ok || koodi == 0 || koodi > 0x10FFFF || (koodi >= 0xD800 && koodi <= 0xDFFF)) return std::nullopt;
    return char32_t(koodi);
}

// Where the tag that begins at `alku` ends, after its ">"; attribute values are quoted and may
// hold one. -1 when the tag does not end on the line.
qsizetype taginJalkeen(QStringView rivi, qsizetype alku)
{
    QChar lainaus;
    for (qsizetype i = alku + 1; i < rivi.size(); ++i) {
        const QChar c = rivi[i];
        if (!lainaus.isNull()) {
            if (c == lainaus) lainaus = QChar();
        } else if (c == u'"' || c == u'\'') {
            lainaus = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return -1;
}

}  // namespace

FinvoiceRivit::FinvoiceRivit(const QString& tiedosto)
{
    const QString polku = os::nativePath(tiedosto);
    QFile file;
    os::openRegularFileOrRaise(file, polku);
    tavut_ = file.readAll();
}

bool FinvoiceRivit::onUtf16() const
{
    return tavut_.startsWith("\xFF\xFE") || tavut_.startsWith("\xFE\xFF") || tavut_.startsWith(QByteArrayView("<\0", 2))
        || tavut_.startsWith(QByteArrayView("\0<", 2));
}

bool FinvoiceRivit::seuraava(QString& rivi)
{
    QStringView nakyma;
    if (!seuraava(nakyma)) return false;
    rivi = nakyma.toString();
    return true;
}

// A file's line is read as text one at a time, not the whole file at once: a bank's delivery is
// megabytes, and its text twice as many.
bool FinvoiceRivit::seuraava(QStringView& rivi)
{
    if (osanAlku_ < 0) {
        if (kohta_ >= tavut_.size()) return false;
        osanAlku_ = kohta_;
        osienLoppu_ = std::min(cr_.seuraava(tavut_, kohta_), lf_.seuraava(tavut_, kohta_));
        tekstinAlku_ = kohta_;
        os::decodeInto(rivinTeksti_, QByteArrayView(tavut_).sliced(kohta_, osienLoppu_ - kohta_),
                       os::CodePage::Windows1252);
        kohta_ = osienLoppu_;
        if (kohta_ < tavut_.size() && tavut_.at(kohta_) == '\r') ++kohta_;
        if (kohta_ < tavut_.size() && tavut_.at(kohta_) == '\n') ++kohta_;
    }
    osioAlussa_ = avoinOsio_;
    const qsizetype loppu = tekstinAlku_ + osanLoppu(rivinTeksti_, osanAlku_ - tekstinAlku_, avoinOsio_);
    rivinAlku_ = osanAlku_;
    rivinPituus_ = loppu - osanAlku_;
    osanAlku_ = loppu < osienLoppu_ ? loppu : -1;
    rivi = QStringView(rivinTeksti_).sliced(rivinAlku_ - tekstinAlku_, rivinPituus_);
    return true;
}

QString finvEntiteetitMerkeiksi(const QString& teksti)
{
    if (!teksti.contains(u'&')) return teksti;
    QString tulos;
    tulos.reserve(teksti.size());
    qsizetype i = 0;
    while (i < teksti.size()) {
        const qsizetype puolipiste = teksti[i] == u'&' ? teksti.indexOf(u';', i + 1) : -1;
        const std::optional<char32_t> merkki =
            puolipiste > 0 ? viittauksenMerkki(QStringView(teksti).mid(i + 1, puolipiste - i - 1)) : std::nullopt;
        if (!merkki) {
            tulos += teksti[i++];
            continue;
        }
        tulos += QString::fromUcs4(&*merkki, 1);
        i = puolipiste + 1;
    }
    return tulos;
}

qsizetype finvAlkutagi(QStringView rivi, QStringView nimi, qsizetype alku)
{
    for (qsizetype i = rivi.indexOf(u'<', alku); i >= 0; i = rivi.indexOf(u'<', i + 1)) {
        if (const Osio* osio = osioKohdassa(rivi, i)) {
            QLatin1StringView loppu = osio->loppu;
            i = osionJalkeen(rivi, i + osio->alku.size(), loppu) - 1;
            continue;
        }
        const QStringView tagi = rivi.sliced(i + 1);
        if (tagi.isEmpty() || !(tagi[0].isLetter() || tagi[0] == u'_' || tagi[0] == u':')) continue;
        if (tagi.startsWith(nimi, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

std::optional<QString> finvElementinArvo(QStringView rivi, qsizetype alku, bool korjaa)
{
    qsizetype i = taginJalkeen(rivi, alku);
    if (i < 0) return std::nullopt;
    if (rivi[i - 2] == u'/') return QString();  // the empty form
    const auto teksti = [korjaa](QStringView osa) {
        return korjaa ? fe_UTF8Ansiksi(osa.toString()) : osa.toString();
    };
    QString arvo;
    for (;;) {
        const qsizetype tagi = rivi.indexOf(u'<', i);
        if (tagi < 0) return std::nullopt;
        arvo += finvEntiteetitMerkeiksi(teksti(rivi.sliced(i, tagi - i)));
        const QStringView loput = rivi.sliced(tagi);
        if (loput.startsWith(u"</")) return arvo;
        if (const Osio* osio = osioKohdassa(rivi, tagi)) {
            QLatin1StringView loppu = osio->loppu;
            const qsizetype sisalto = tagi + osio->alku.size();
            i = osionJalkeen(rivi, sisalto, loppu);
            if (!loppu.isEmpty()) return std::nullopt;
            if (osio == &osiot[0]) arvo += teksti(rivi.sliced(sisalto, i - osio->loppu.size() - sisalto));
        } else if (loput.startsWith(u"<?")) {
            const qsizetype loppu = rivi.indexOf(u"?>", tagi + 2);
            if (loppu < 0) return std::nullopt;
            i = loppu + 2;
        } else {
            return std::nullopt;  // an element inside the value
        }
    }
}

QString finvoice::ilmanOsioita(const QString& rivi, QLatin1StringView avoinAlussa)
{
    if (avoinAlussa.isEmpty() && !rivi.contains(u"<!")) return rivi;
    QString tulos = rivi;
    QLatin1StringView avoin = avoinAlussa;
    qsizetype alku = 0;  // where the section begins
    qsizetype sisalto = 0;  // where its end is looked for
    for (;;) {
        if (!avoin.isEmpty()) {
            const qsizetype loppu = osionJalkeen(rivi, sisalto, avoin);
            std::fill(tulos.begin() + alku, tulos.begin() + loppu, u' ');
            alku = loppu;
        }
        alku = rivi.indexOf(u"<!", alku);
        if (alku < 0) return tulos;
        if (const Osio* osio = osioKohdassa(rivi, alku)) {
            avoin = osio->loppu;
            sisalto = alku + osio->alku.size();
        } else {
            alku += 2;
        }
    }
}

finvoice::Tagi::Tagi(const QString& nimi)
    : nimi(nimi),
      alku(u'<' + nimi.toLower()),
      loppu(QStringLiteral("</") + nimi.toLower()),
      tyhja(alku + QStringLiteral("/>"))
{}

qsizetype FinvoiceRivit::Merkki::seuraava(const QByteArray& tavut, qsizetype alku)
{
    if (kohta < alku) {
        kohta = tavut.indexOf(merkki, alku);
        if (kohta < 0) kohta = tavut.size();
    }
    return kohta;
}

bool finv_OnkoTagiArvolla(const QString& rivi, const QString& nimi)
{
    return finvoice::onkoArvolla(finvoice::Tagi(nimi),
                                 [&](const QString& muoto) { return rivi.contains(muoto, Qt::CaseInsensitive); });
}

QString finv_TaginArvo(const QString& rivi, const QString& nimi)
{
    return fe_taginArvo(rivi, nimi);
}
