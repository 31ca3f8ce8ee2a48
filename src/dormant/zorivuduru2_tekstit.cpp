/*
 * Cleans, cuts, counts and recodes texts. The routines are mostly independent and keep nothing
 * between calls: a loose value is first made text by vb::Format, and the result is returned as a
 * new text or count. Two helpers carry the character work: vainMerkit drops what a test refuses,
 * and korvattuna swaps characters one for one without changing the length. Bodies that run in a
 * trap hand it "" as the fallback.
 */
#include "dormant/zorivuduru2_tekstit.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "payments/sepa.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

#include <QRandomGenerator>
#include <QStringList>

namespace dormant {

namespace {

constexpr const char* kModuuli = "ZoriVudUru2";

// Takes the ASCII digits only, where QChar::isDigit would also accept the digits of other scripts.
bool onNumero(QChar c)
{
    return c >= u'0' && c <= u'9';
}
// Leaves out å, ä and ö, so a caller that wants them kept as base letters has to convert them
// before filtering.
bool onPerusKirjain(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString vainMerkit(QString teksti, bool (*pidetaan)(QChar))
{
    teksti.removeIf([pidetaan](QChar c) { return !pidetaan(c); });
    return teksti;
}

// The index found in the first list is used in the second, so the second must be at least as long.
// Each character is looked up once, so a replacement is not replaced again.
QString korvattuna(QString teksti, const QString& mista, const QString& mihin)
{
    for (QChar& c : teksti) {
        const qsizetype i = mista.indexOf(c);
        if (i >= 0) c = mihin[i];
    }
    return teksti;
}

}  // namespace

QString fe_entiteeteilla(const QVariant& arvo, std::optional<qint32> maksimi, std::optional<qint32> minimi)
{
    return trapped(8701, "euroyht2", "fe_entiteeteilla", QString(), [&] {
        QString t = vb::Format(arvo);
        // Line breaks go before the hyphens, since removing one can join two hyphens. The hyphen
        // step repeats because one pass only turns "----" into "--".
        t.removeIf([](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; });
        while (t.contains(QStringLiteral("--"))) t.replace(QStringLiteral("--"), QStringLiteral("-"));
        t.remove(QStringLiteral("/*"));
        // No numeric character reference may pass: it could name any character.
        t.remove(QStringLiteral("&#"));
        // "&" has to be escaped before the others; afterwards it would also hit their entities and
        // turn "&lt;" into "&amp;lt;".
        t.replace(u'&', QStringLiteral("&amp;"));
        t.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
        t.replace(u'\'', QStringLiteral("&apos;")).replace(u'"', QStringLiteral("&quot;"));
        // The limit counts the escaped text, so the cut can fall inside an entity.
        if (maksimi && *maksimi > 0 && t.size() > *maksimi) t = vb::RTrim(t.left(*maksimi));
        const qsizetype et = t.lastIndexOf(u'&');
        // Each "&" now begins an entity, so a last one without ";" was cut and is dropped whole:
        // "a&b" with limit 4 becomes "a&am" and then "a".
        if (et >= 0 && t.indexOf(u';', et) < 0) t.truncate(et);
        // Padding comes last, so the minimum length holds even after the cuts.
        if (minimi && t.size() < *minimi) t = t.leftJustified(*minimi, u'.');
        return t;
    });
}

QString fe_Viivoja(qint32 kpl)
{
    return kpl > 0 ? QString(kpl, u'-') : QString();
}

QString fe_Katkaise(const QVariant& arvo, qint32 n)
{
    const QString teksti = vb::Format(arvo);
    // Trailing blanks go only when the text is cut; a text that fits comes back untouched. A
    // negative length gives "".
    return teksti.size() > n ? vb::RTrim(teksti.left(std::max(n, 0))) : teksti;
}

QString fe_SulkujenSisalto(const QString& teksti)
{
    if (!teksti.contains(u'(')) return {};
    // Takes what lies between the first "(" and the next parenthesis: 'a (b) c (d)' gives "b".
    return fe_Kentta(fe_Kentta(teksti, 2, QStringLiteral("(")), 1, QStringLiteral(")"));
}

QString fe_PoistaMerkki(const QString& teksti, const QString& merkki)
{
    return merkki.isEmpty() ? teksti : QString(teksti).remove(merkki);
}

QString fe_MerkitKaksitavuisiksi(const QString& teksti)
{
    QByteArray tavut;
    for (const QChar c : teksti) {
        // Low byte first, so the result has two characters for each one given: "A" becomes "A" and
        // a null character.
        tavut.append(char(c.unicode() & 0xFF));
        tavut.append(char(c.unicode() >> 8));
    }
    return os::decode(tavut, os::CodePage::Windows1252);
}

bool fe_PaattyyTekstiin(const QString& teksti, const QString& loppu)
{
    return teksti.endsWith(loppu);
}

qint32 fe_OsumiaKpl(const QString& teksti, const QString& haettava)
{
    // An empty search text would be found at the same place for ever, and the loop would not end.
    if (haettava.isEmpty()) return 0;
    qint32 kpl = 0;
    // The search goes on after the whole match, so overlaps are not counted: "aa" is found twice
    // in "aaaa".
    for (qsizetype i = teksti.indexOf(haettava); i >= 0; i = teksti.indexOf(haettava, i + haettava.size())) ++kpl;
    return kpl;
}

QString fe_AlkuEnnenNumeroa(const QVariant& arvo)
{
    const QString teksti = vb::Format(arvo);
    qsizetype i = 0;
    while (i < teksti.size() && !onNumero(teksti[i]) && !QStringLiteral(" ,./").contains(teksti[i])) ++i;
    // Stops at a digit, blank, comma, point or slash, whichever comes first; without one the whole
    // text is returned.
    return teksti.left(i);
}

QString fe_NumerotLopusta(const QVariant& arvo)
{
    const QString teksti = vb::Format(arvo);
    qsizetype alku = teksti.size();
    while (alku > 0 && onNumero(teksti[alku - 1])) --alku;
    // 'A12B045' gives "045": the digits stay text and keep their zeros.
    return teksti.mid(alku);
}

QString fe_SatunnainenMerkkijono(qint32 kpl)
{
    static const QString aakkosto =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/&%#*'-\\+");
    QString tulos;
    // The upper bound is exclusive, so the index stays inside the alphabet. A count of 0 or less
    // gives "".
    for (qint32 i = 0; i < kpl; ++i) tulos += aakkosto[QRandomGenerator::global()->bounded(int(aakkosto.size()))];
    return tulos;
}

QString fe_OemAnsiksi(const QString& teksti)
{
    return vb::RTrim(os::decode(os::encode(teksti, os::CodePage::Windows1252), os::CodePage::Windows1252));
}

QString fe_KenttienNimet(const jet::Recordset& rs)
{
    QStringList nimet;
    for (const jet::FieldDef& kentta : rs.fields()) nimet.append(kentta.name);
    return nimet.join(u';');
}

qint32 fe_MerkkejaKpl(const QString& teksti, const QString& merkki)
{
    // A search text that is not exactly one character long gives 0; fe_OsumiaKpl counts longer
    // ones.
    return merkki.size() == 1 ? qint32(teksti.count(merkki[0])) : 0;
}

QString oit(const QString& teksti, qint16 n)
{
    if (n <= 0) return {};
    // A long text keeps its start, a short one is filled from the left: 'abcdef' to 3 gives "abc",
    // 'abc' to 5 gives two blanks and "abc".
    return n >= teksti.size() ? teksti.rightJustified(n, u' ') : teksti.left(n);
}

QString fe_IlmanProsenttimerkkia(const QVariant& arvo)
{
    // Trimming first brings the "%" to the end. A blank before the sign stays, so '5 %' gives "5
    // ".
    QString teksti = vb::Trim(vb::Format(arvo));
    while (teksti.endsWith(u'%')) teksti.chop(1);
    return teksti;
}

QString fe_AsciiTaiEbcdic(const QVariant& arvo, const QString& merkisto)
{
    const QString teksti = vb::Format(arvo);
    if (merkisto == u"ASCII") return va(fe_AnsiOemiksi(teksti), qint16(teksti.size()));
    if (merkisto == u"EBCDIC") return fe_SkanditEbcdic(teksti);
    // The names are compared exactly, and any other one leaves the text as it is.
    return teksti;
}

QString fe_IsotAlkukirjaimet(const QString& teksti)
{
    // Everything after the first character is lowered before the loop raises the starts of parts:
    // 'ETELÄ-SUOMI' gives "Etelä-Suomi".
    QString tulos = teksti.left(1).toUpper() + teksti.mid(1).toLower();
    for (qsizetype i = 1; i < tulos.size(); ++i)
        if (QStringLiteral(" ./-").contains(tulos[i - 1])) tulos[i] = tulos[i].toUpper();
    return tulos;
}

QString fe_Vain09AZ(const QString& teksti)
{
    return trapped(9055, kModuuli, "fe_Vain09AZ", QString(),
                   [&] { return vainMerkit(sepa_IlmanSkandeja(teksti), onNumero); });
}

QString fe_Vain09AZaz(const QString& teksti)
{
    return trapped(9055, kModuuli, "fe_Vain09AZ", QString(), [&] {
        // The Scandinavian letters are converted before the filter, which would otherwise drop
        // them. The lambda captures nothing, as vainMerkit takes a plain function pointer.
        return vainMerkit(sepa_IlmanSkandeja(teksti), [](QChar c) { return onNumero(c) || onPerusKirjain(c); });
    });
}

QString fe_PelkinNumeroin(const QVariant& arvo)
{
    // Signs and decimal marks go as well: '-1,50' gives "150".
    return trapped(8431, "", "fe_PelkinNumeroin", QString(), [&] { return vainMerkit(vb::Format(arvo), onNumero); });
}

QString fe_SkanditEbcdic(const QVariant& arvo)
{
    // The Windows-1252 characters 208, 192, 206, 91, 123 and 124.
    return korvattuna(vb::Format(arvo), QStringLiteral("åäöÅÄÖ"), QStringLiteral("ÐÀÎ[{|"));
}

QString fe_Skandit7bitista(const QString& teksti)
{
    // Real brackets and braces are turned into letters too, so this suits only text known to be in
    // the 7-bit form: 'P{iv{' gives "Päivä".
    return korvattuna(teksti, QStringLiteral("[\\]{|}"), QStringLiteral("ÄÖÅäöå"));
}

QString fe_SallituksiKentannimeksi(const QVariant& arvo)
{
    return trapped(9304, kModuuli, "fe_SallituksiKentannimeksi", QString(), [&] {
        // Each forbidden character becomes a blank, and the result is cut to 60 characters without
        // trimming.
        const QString kielletyt = QStringLiteral("[]()'!.`=");
        return korvattuna(vb::Format(arvo), kielletyt, QString(kielletyt.size(), u' ')).left(60);
    });
}

QString fe_EtuTaiSukunimi(const QString& nimi, const QString& osa, const QString& jarjestys)
{
    const qsizetype ensimmainen = nimi.indexOf(u' ');
    const qsizetype viimeinen = nimi.lastIndexOf(u' ');
    // A name of one word cannot be divided and gives "" for both parts.
    if (ensimmainen < 0) return {};
    // The order tells where the wanted part stands, not which name comes first: "ensin" at the
    // start, empty at the end. From 'A B C', "etunimi" gives "A B" with "ensin" and "B C" with an
    // empty order; "sukunimi" gives "A" and "C". Other words give "".
    const bool ensin = jarjestys == u"ensin";
    const bool loppuun = jarjestys.isEmpty();
    if (osa == u"etunimi" && ensin) return nimi.left(viimeinen);
    if (osa == u"etunimi" && loppuun) return vb::Trim(nimi.mid(ensimmainen + 1));
    if (osa == u"sukunimi" && ensin) return vb::Trim(nimi.left(ensimmainen));
    if (osa == u"sukunimi" && loppuun) return nimi.mid(viimeinen + 1);
    return {};
}

}  // namespace dormant
