// Lines and element values of e-invoice files.
#include "einvoice/finvoice_internal.h"

#include "payments/sepa.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"

#include <QFile>

#include <algorithm>

namespace {

// Where the text from `alku` holds a line end; the end of the text when none.
qsizetype rivinLoppu(const QString& teksti, qsizetype alku)
{
    for (qsizetype i = alku; i < teksti.size(); ++i)
        if (teksti[i] == u'\r' || teksti[i] == u'\n') return i;
    return teksti.size();
}

// The line cut before each "<" that follows other text, except before "</".
QStringList katkaistu(const QString& rivi)
{
    QStringList osat;
    qsizetype alku = 0;
    for (qsizetype i = 1; i < rivi.size(); ++i) {
        if (rivi[i] != u'<' || (i + 1 < rivi.size() && rivi[i + 1] == u'/')) continue;
        if (QStringView(rivi).mid(alku, i - alku).trimmed().isEmpty()) continue;
        osat << rivi.mid(alku, i - alku);
        alku = i;
    }
    osat << rivi.mid(alku);
    return osat;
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
    QFile file(polku);
    if (!file.open(QIODevice::ReadOnly)) os::raiseReadError(polku);
    teksti_ = os::decode(file.readAll(), os::CodePage::Windows1252);
}

bool FinvoiceRivit::seuraava(QString& rivi)
{
    while (odottavat_.isEmpty()) {
        if (kohta_ >= teksti_.size()) return false;
        const qsizetype loppu = rivinLoppu(teksti_, kohta_);
        odottavat_ = katkaistu(teksti_.mid(kohta_, loppu - kohta_));
        kohta_ = loppu;
        if (kohta_ < teksti_.size() && teksti_[kohta_] == u'\r') ++kohta_;
        if (kohta_ < teksti_.size() && teksti_[kohta_] == u'\n') ++kohta_;
        // A line's pieces go out first to last.
        std::reverse(odottavat_.begin(), odottavat_.end());
    }
    rivi = odottavat_.takeLast();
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

bool finvoice::onkoArvolla(QStringView rivi, const Tagi& tagi, Qt::CaseSensitivity kirjainkoko)
{
    if (rivi.contains(tagi.tyhja, kirjainkoko)) return false;
    return rivi.contains(tagi.alku, kirjainkoko) && rivi.contains(tagi.loppu, kirjainkoko);
}

bool finv_OnkoTagiArvolla(const QString& rivi, const QString& nimi)
{
    return finvoice::onkoArvolla(rivi, finvoice::Tagi(nimi), Qt::CaseInsensitive);
}

QString finv_TaginArvo(const QString& rivi, const QString& nimi)
{
    return fe_taginArvo(rivi, nimi);
}
