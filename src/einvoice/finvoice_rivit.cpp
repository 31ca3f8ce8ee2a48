// Lines and element values of e-invoice files.
#include "einvoice/finvoice_internal.h"

#include "payments/sepa.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"

#include <QFile>

#include <algorithm>

namespace {

// Where the piece of the line that begins at `alku` ends: before the next "<" that follows other
// text, except before "</"; at the line's end when there is none.
qsizetype osanLoppu(QStringView rivi, qsizetype alku)
{
    for (qsizetype i = rivi.indexOf(u'<', alku + 1); i >= 0; i = rivi.indexOf(u'<', i + 1)) {
        if (i + 1 < rivi.size() && rivi[i + 1] == u'/') continue;
        if (!rivi.sliced(alku, i - alku).trimmed().isEmpty()) return i;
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

}  // namespace

FinvoiceRivit::FinvoiceRivit(const QString& tiedosto)
{
    const QString polku = os::nativePath(tiedosto);
    QFile file;
    os::openRegularFileOrRaise(file, polku);
    tavut_ = file.readAll();
    teksti_ = os::decode(tavut_, os::CodePage::Windows1252);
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

bool FinvoiceRivit::seuraava(QStringView& rivi)
{
    if (osanAlku_ < 0) {
        if (kohta_ >= teksti_.size()) return false;
        osanAlku_ = kohta_;
        osienLoppu_ = std::min(cr_.seuraava(teksti_, kohta_), lf_.seuraava(teksti_, kohta_));
        kohta_ = osienLoppu_;
        if (kohta_ < teksti_.size() && teksti_[kohta_] == u'\r') ++kohta_;
        if (kohta_ < teksti_.size() && teksti_[kohta_] == u'\n') ++kohta_;
    }
    const qsizetype loppu = osanLoppu(QStringView(teksti_).first(osienLoppu_), osanAlku_);
    rivinAlku_ = osanAlku_;
    rivinPituus_ = loppu - osanAlku_;
    osanAlku_ = loppu < osienLoppu_ ? loppu : -1;
    rivi = QStringView(teksti_).sliced(rivinAlku_, rivinPituus_);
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

finvoice::Tagi::Tagi(const QString& nimi)
    : nimi(nimi),
      alku(u'<' + nimi.toLower()),
      loppu(QStringLiteral("</") + nimi.toLower()),
      tyhja(alku + QStringLiteral("/>"))
{}

qsizetype FinvoiceRivit::Merkki::seuraava(const QString& teksti, qsizetype alku)
{
    if (kohta < alku) {
        kohta = teksti.indexOf(merkki, alku);
        if (kohta < 0) kohta = teksti.size();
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
