/*
 * Turns a bank statement file of fixed-width records into a paged HTML document and opens it.
 * tiliotteenRivit reads the lines and settles their letters, se_TiliotteenHtmlTuloste sends each
 * record by its first three characters to Tiliotesivut, and that class builds table rows and
 * counts their printed lines to know when a sheet is full. A sheet is begun by aloita, filled
 * through lisaa and closed by sulje, which moves it to the finished part. valmis comes last and
 * gives the whole text, which latin9 turns into the bytes of the file.
 */
#include "dormant/zorivuduru2_tiliote.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "platform/os/codepage.h"
#include "platform/os/savefile.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <QDir>

namespace dormant {

namespace {

constexpr int kEnimmaisrivit = 10000;
// tayta pads the last sheet of a statement up to this many lines; a fuller sheet gets no padding.
constexpr int kSivunRivit = 47;
constexpr int kPieninYlivuoto = 49;  // a block that takes k here goes to the next sheet
const QString kCrLf = QStringLiteral("\r\n");
const QString kTyhjaSolu = QStringLiteral("<td></td>");

const char* const kNaytto =
    "img {padding-bottom: 2pt; width: 117px; height: 27px;} td, th {vertical-align: top;} "
    "b {font-weight: bold;} pre {margin: 0} .xb {text-align: right; font-weight: bold;} "
    ".xr {text-align: right;} .xc {text-align: center;} "
    ".big {font: 15pt/17pt Calibri, Times New Roman; font-weight: bold;} "
    ".hb {font: 9pt/11pt Calibri, Times New Roman; font-weight: bold;} "
    ".hbr {text-align: right; font: 9pt/11pt Calibri, Times New Roman; font-weight: bold;} "
    ".hn {font: 9pt/11pt Calibri, Times New Roman;} "
    ".hnr {text-align: right; font: 9pt/11pt Calibri, Times New Roman;} .fr {float: right;} "
    ".frr {float: right; text-align: right;} .pg_header {width: 100%; height: 34mm;} "
    ".pg_main {width: 100%; height: 210mm; font: 8pt/10pt Courier New, Monospace;} "
    ".pg_main_t {width: 100%; height: 210mm; font: 10pt/11pt Courier New, Monospace;} "
    ".pg_footer {width: 100%; height: 8mm; padding-top: 2mm;} .footnote {font-size: 7pt;} "
    ".info {padding-top: 2mm; padding-bottom: 2mm; padding-left: 2px;} "
    ".info_l {padding-top: 2mm; padding-bottom: 2mm; padding-left: 6mm;  height: 160mm;} "
    ".info_d {padding-top: 2mm; padding-bottom: 2mm; padding-left: 6mm;} "
    "body { font: 10pt/12pt Calibri, Times New Roman; color: #000; background: #999; margin: 2mm; padding: 0;} "
    "/* print page A4 imitation with about 20mm print margins (A4: 210x297mm, Letter: 216x279mm) */ "
    ".mypg, .mypg_last {background: #fff; width: 168mm; height: 254mm; border-right: 2pt solid #000; "
    "border-bottom: 2pt solid #000; padding: 20mm;} .no_prnt { height: 2mm; margin: 0;}";
// Comes after the screen rules and for print only, so it takes their place on paper. Each sheet
// but the last breaks the page after it; a break there would add an empty page.
const char* const kPaperi =
    "/* real print */ body {background: #fff; padding: 0; margin: 0} "
    ".mypg {border: 0; padding: 1pt; margin: auto; page-break-after: always;} "
    ".mypg_last {border: 0; padding: 1pt; margin: auto;} .no_prnt {display: none;}";

// A statement text as HTML text: the statement is outside input. Control characters, which no
// page may hold as they are, become numeric references like the characters the code page lacks.
QString h(const QString& teksti)
{
    // toHtmlEscaped leaves the apostrophe alone, so it is replaced here, and only afterwards,
    // since the "&" of "&#39;" would otherwise be escaped again.
    const QString html = teksti.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
    QString tulos;
    for (const QChar merkki : html) {
        if (merkki.category() == QChar::Other_Control)
            tulos += QStringLiteral("&#%1;").arg(merkki.unicode());
        else
            tulos += merkki;
    }
    return tulos;
}

QString kentta(const QString& tietue, int alku, int pituus)
{
    // Positions count from 1: kentta(t, 66, 6) takes the characters at indexes 65-70. A record too
    // short gives a shorter or empty field and no error.
    return tietue.mid(alku - 1, pituus);
}

QString paiva(const QString& yymmdd)
{
    // "240131" gives "31.01.2024"; the century is fixed as 20.
    return yymmdd.mid(4, 2) + u'.' + yymmdd.mid(2, 2) + QStringLiteral(".20") + yymmdd.left(2);
}

QString lyhytPaiva(const QString& yymmdd)
{
    // Six blanks give "  .  ." and six zeros "00.00.", the two texts t10 tests for.
    return yymmdd.mid(4, 2) + u'.' + yymmdd.mid(2, 2) + u'.';
}

QString summa(const QString& etumerkki, const QString& sentit)
{
    // The amount comes in cents with its sign apart: "-" and "000000000000012345" give "123,45-",
    // the sign last.
    return vb::Trim(vb::Format(vb::Val(sentit) / 100, QStringLiteral("### ### ### ##0.00"))).replace(u'.', u',')
        + etumerkki;
}

QString luku(const QString& numerot)
{
    return QString::number(qint64(vb::Val(numerot)));
}

QString rivi(const QStringList& solut)
{
    return QStringLiteral("<tr>") + solut.join(QString()) + QStringLiteral("</tr>");
}

QString solu(const QString& sisalto, const QString& luokka = {})
{
    return (luokka.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td class=\"%1\">").arg(luokka)) + sisalto
        + QStringLiteral("</td>");
}

// The characters ISO-8859-15 has, the others as numeric references.
QByteArray latin9(const QString& teksti)
{
    QString tulos;
    for (const char32_t merkki : teksti.toUcs4()) {
        if (os::hasCharacter(merkki, os::CodePage::Iso8859_15))
            tulos += QString::fromUcs4(&merkki, 1);
        else
            tulos += QStringLiteral("&#%1;").arg(quint32(merkki));
    }
    return os::encode(tulos, os::CodePage::Iso8859_15);
}

QStringList tiliotteenRivit(const QString& tiedosto)
{
    QStringList rivit = tulosteapu::lueAnsiRivit(tiedosto);
    if (rivit.size() > kEnimmaisrivit)
        throw vb::Error(7, QStringLiteral("Tiliotetiedostossa %1 on yli %2 riviä.").arg(tiedosto).arg(kEnimmaisrivit));
    // A file that begins with the byte-order mark of UTF-8 is UTF-8 text: its records begin after
    // the mark, and their letters are read from their bytes as UTF-8.
    if (!rivit.isEmpty() && rivit.first().startsWith(QStringLiteral("\u00EF\u00BB\u00BF"))) {
        rivit.first().remove(0, 3);
        for (QString& r : rivit) r = QString::fromUtf8(os::encode(r, os::CodePage::Windows1252));
    }
    for (QString& r : rivit) {
        if (r.startsWith(QStringLiteral("ÿþ"))) r.remove(0, 2);
        // Comes after the UTF-8 step: letters put in earlier would become single bytes there,
        // which UTF-8 cannot read.
        r = fe_7bitToAnsi(r);
    }
    return rivit;
}

// Sheet 1 opens with the header of the file's first line, so that the rows of a file that has no
// header record still have a sheet to go on.
class Tiliotesivut {
public:
    explicit Tiliotesivut(const QString& ensimmainen) : otsikko_(ensimmainen) { aloita(1); }

    void t00(const QString& t)
    {
        // With no lines counted, the open sheet holds only its header, and aloita overwrites it.
        // So a file that begins with T00 gets no empty sheet in front.
        if (k_ > 0) {
            tayta();
            sulje(false);
        }
        otsikko_ = t;
        aloita(1);
        sivu_ += rivi({kTyhjaSolu, kTyhjaSolu, solu(h(paiva(kentta(t, 66, 6))) + QStringLiteral(" Saldo"), "hb"),
                       kTyhjaSolu, solu(h(summa(kentta(t, 72, 1), kentta(t, 73, 18))), "xb")});
        k_ = 1;
    }

    // A transaction and the T11 records right after it, from index i; the index of its last line.
    qsizetype t10(const QStringList& rivit, qsizetype i)
    {
        // t stays on the T10 record while i moves on over the T11 records.
        const QString& t = rivit[i];
        QString lohko;
        // c counts the printed lines of the block: 1 for a date heading, 2 for the two lines
        // parted by the line break, 1 for a reference, 1 for each message piece and 1 more at the
        // end. A heading, a reference and three pieces make 1+2+1+3+1 = 8.
        int c = 0;
        if (kentta(t, 31, 6) != kirjauspaiva_) {
            kirjauspaiva_ = kentta(t, 31, 6);
            lohko += rivi({solu(QStringLiteral("Kirjauspäivä ") + h(lyhytPaiva(kirjauspaiva_)), "hb"), kTyhjaSolu,
                           kTyhjaSolu, kTyhjaSolu, kTyhjaSolu});
            ++c;
        }
        const QString arvopaiva = lyhytPaiva(kentta(t, 37, 6));
        // A value date of zeros is not printed, and the amount then loses its right-aligned class.
        const bool arvopaivaton = arvopaiva == u"00.00.";
        QString maksupaiva = lyhytPaiva(kentta(t, 43, 6));
        // A blank payment date is filled from the value date.
        if (maksupaiva == u"  .  .") maksupaiva = arvopaiva;
        QString kuvaus = QStringLiteral("<span class=\"fr\">/") + h(kentta(t, 144, 1)) + QStringLiteral("</span>")
            + h(kentta(t, 109, 35)) + QStringLiteral("<br>") + h(kentta(t, 50, 3)) + u' ' + h(kentta(t, 53, 35));
        c += 2;
        const QString viite = kentta(t, 160, 20);
        if (viite != QString(20, u'0')) {
            kuvaus += QStringLiteral("<pre>") + h(fe_etunollatpois(vb::Trim(viite))) + QStringLiteral("</pre>");
            ++c;
        }
        kuvaus += QStringLiteral("<pre>");
        // Takes the T11 records that follow directly and moves i over them; the caller's loop then
        // goes on after them.
        for (; i + 1 < rivit.size() && rivit[i + 1].startsWith(QStringLiteral("T11")); ++i) {
            const QString lisa = rivit[i + 1].mid(8);
            // The text after the first eight characters is cut in pieces of 35: 80 characters give
            // 35, 35 and 10. At exactly 70 a third, empty piece arises, which the test below
            // drops.
            for (qsizetype pala = 0; pala <= lisa.size() / 35; ++pala) {
                const QString teksti = lisa.mid(pala * 35, 35);
                if (vb::Trim(teksti).isEmpty() || teksti == u"NOTPROVIDED") continue;
                kuvaus += h(teksti) + kCrLf;
                ++c;
            }
        }
        kuvaus += QStringLiteral("</pre>");
        ++c;
        lohko += rivi({solu(QStringLiteral("<span class=\"fr\">") + h(kentta(t, 108, 1) + kentta(t, 107, 1))
                            + QStringLiteral("</span>") + h(kentta(t, 13, 18)) + QStringLiteral("<br>&nbsp;")),
                       solu(h(maksupaiva) + QStringLiteral("<br>") + (arvopaivaton ? QString() : h(arvopaiva))),
                       solu(kuvaus), solu(h(luku(kentta(t, 7, 6))), "xr"),
                       solu(h(summa(kentta(t, 88, 1), kentta(t, 89, 18))), arvopaivaton ? QString() : "xr")});
        lisaa(lohko, c);
        // lisaa leaves 49 or more only when this block alone is that long. It then keeps its sheet
        // to itself, and a new sheet is opened for what follows.
        if (k_ > kPieninYlivuoto - 1) {
            sulje(false);
            aloita(numero_ + 1);
            k_ = 0;
        }
        return i;
    }

    void t40(const QString& t)
    {
        // One table row, but counted as two lines because each filled cell breaks once.
        lisaa(rivi({kTyhjaSolu, kTyhjaSolu,
                    solu(h(paiva(kentta(t, 7, 6))) + QStringLiteral(" Saldo<br>Käyttövara"), "hb"), kTyhjaSolu,
                    solu(h(summa(kentta(t, 13, 1), kentta(t, 14, 18))) + QStringLiteral("<br>")
                             + h(summa(kentta(t, 32, 1), kentta(t, 33, 18))),
                         "xb")}),
              2);
    }

    void t50(const QString& t)
    {
        static const QStringList kaudet{QStringLiteral("yhteensä"), QStringLiteral("/kausi"), QStringLiteral("/kk"),
                                        QStringLiteral("/vv")};
        // A blank gives 0. Outside 1-4 the label stays empty, while the two sums are still
        // printed.
        const int koodi = int(vb::Val(kentta(t, 7, 1)));
        QString selite;
        if (koodi >= 1 && koodi <= 4) {
            const QString kausi = kaudet[koodi - 1];
            const QString vali = koodi == 1 ? QStringLiteral(" ") : QString();
            selite = QStringLiteral("Panot") + vali + kausi + QStringLiteral("&nbsp;&nbsp;&nbsp;")
                + h(luku(kentta(t, 14, 8))) + QStringLiteral(" kpl<br>Otot") + vali + kausi
                + QStringLiteral("&nbsp;&nbsp;&nbsp;") + h(luku(kentta(t, 41, 8))) + QStringLiteral(" kpl");
        }
        lisaa(rivi({kTyhjaSolu, kTyhjaSolu, solu(selite, "hb"), kTyhjaSolu,
                    solu(h(summa(kentta(t, 22, 1), kentta(t, 23, 18))) + QStringLiteral("<br>")
                             + h(summa(kentta(t, 49, 1), kentta(t, 50, 18))),
                         "xb")}),
              2);
    }

    // The whole document; the open sheet, filled, becomes the last.
    QString valmis()
    {
        // The padding goes in before sulje, which moves the sheet to runko_ and clears it. With no
        // sheet open afterwards, this has to be the last call.
        tayta();
        sulje(true);
        // The charset named here must match the encoding latin9 writes.
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                              "\"http://www.w3.org/TR/REC-html40/strict.dtd\"><html><head>"
                              "<meta http-equiv=\"Expires\" content=\"0\">"
                              "<meta http-equiv=\"Cache-Control\" content=\"no-cache\">"
                              "<meta http-equiv=\"Pragma\" content=\"no-cache\">"
                              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">"
                              "<style type=\"text/css\">")
            + QString::fromUtf8(kNaytto) + QStringLiteral("</style><style type=\"text/css\" media=\"print\">")
            + QString::fromUtf8(kPaperi) + QStringLiteral("</style></head><body>") + runko_
            + QStringLiteral("</body></html>") + kCrLf;
    }

private:
    // Puts the rows on the sheet, or whole on the next sheet when they would overfill this one.
    void lisaa(const QString& rivit, int c)
    {
        // With 45 lines on the sheet a block of 3 makes 48 and stays; one of 4 makes 49 and goes
        // to the next sheet, where the count begins at 4. The sheet left behind is closed without
        // padding.
        k_ += c;
        if (k_ >= kPieninYlivuoto) {
            sulje(false);
            aloita(numero_ + 1);
            k_ = c;
        }
        sivu_ += rivit;
    }

    void tayta()
    {
        // From 10 lines, 37 empty rows are added. k_ itself is not raised.
        for (int i = k_; i < kSivunRivit; ++i) sivu_ += rivi(QStringList(5, kTyhjaSolu));
    }

    void aloita(int numero)
    {
        // Assigns sivu_ anew, so a sheet worth keeping must go through sulje first. Every sheet of
        // a statement takes its header from the same otsikko_ record. The table body is left open
        // for sulje to end, and k_ is left for the caller to set.
        numero_ = numero;
        const QString& t = otsikko_;
        const QString tili = kentta(t, 10, 14);
        sivu_ = QStringLiteral("<div class=\"pg_header\"><table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
                               "<col width=\"40%\"><col width=\"25%\"><col width=\"35%\">")
            + rivi({solu(h(fe_BIC(tili, 1)), "big"),
                    solu(QStringLiteral("<b>TILIOTE</b><br>Päivämäärä<br>") + h(paiva(kentta(t, 39, 6)))),
                    solu(QStringLiteral("<span class=\"frr\">Sivu&nbsp;&nbsp;&nbsp;&nbsp;%1<br>Kausi<br>").arg(numero)
                         + h(paiva(kentta(t, 27, 6))) + QStringLiteral(" - ") + h(paiva(kentta(t, 33, 6)))
                         + QStringLiteral("</span><b>") + h(kentta(t, 24, 3)) + QStringLiteral(" / 20")
                         + h(kentta(t, 27, 2)) + QStringLiteral("</b>"))})
            + rivi({solu(QStringLiteral("&nbsp;<br>") + h(kentta(t, 148, 35))),
                    solu(QStringLiteral("Tilinumero<br>") + h(fe_selvatili(tili))),
                    solu(QStringLiteral("Valuutta<br>EUR"))})
            + rivi({solu(QStringLiteral("&nbsp;")), solu(QStringLiteral("IBAN<br>") + h(fe_IBAN(tili, 1))),
                    solu(QStringLiteral("<span class=\"frr\">SWIFT/BIC<br>") + h(fe_BIC(tili, 0))
                         + QStringLiteral("</span>"))})
            + QStringLiteral("</table></div><div class=\"pg_main\"><table border=\"1\" cellspacing=\"0\" "
                             "cellpadding=\"2\" width=\"100%\" height=\"100%\" rules=\"groups\">"
                             "<colgroup width=\"24%\"></colgroup><colgroup width=\"8%\"></colgroup>"
                             "<colgroup width=\"42%\"></colgroup><colgroup width=\"5%\"></colgroup>"
                             "<colgroup width=\"21%\"></colgroup><thead>")
            + rivi({solu(QStringLiteral("Arkistointitunnus<br>Saajan tilinumero"), "hb"),
                    solu(QStringLiteral("Maksup<br>Arvop"), "hb"),
                    solu(QStringLiteral("Saaja / Maksaja<br>Viesti"), "hb"), solu(QStringLiteral("Tap.<br>nro"), "hb"),
                    solu(QStringLiteral("Määrä"), "hbr")})
            + QStringLiteral("</thead><tbody>");
    }

    void sulje(bool viimeinen)
    {
        const QString tunnus =
            QStringLiteral("TITO_") + vb::Format(vb::Now(), QStringLiteral("dd.yy.mmmm")) + QStringLiteral("_%1").arg(numero_);
        // Ends the tags that aloita left open and adds the footer. The sheet's text is joined on
        // after arg has run, so percent signs in it are not taken as places.
        runko_ += QStringLiteral("<div id=\"%1\" class=\"%2\">").arg(tunnus, viimeinen ? "mypg_last" : "mypg") + sivu_
            + QStringLiteral("</tbody></table></div><div class=\"pg_footer\">Rakenteilla oleva tarkistamaton "
                             "toiminto - tiliotteessa voi olla virheitä - Tulostettu Kelvio Kirjanpito-ohjelmalla"
                             "<div class=\"footnote\"></div></div></div><div class=\"no_prnt\"></div>");
        sivu_.clear();
    }

    // The finished sheets; the open one stands in sivu_ until sulje moves it here.
    QString runko_;
    QString sivu_;
    QString otsikko_;
    QString kirjauspaiva_;
    int numero_ = 0;
    // Text lines counted on the open sheet, which decide when the next one begins.
    int k_ = 0;
};

}  // namespace

QString fe_7bitToAnsi(const QString& teksti)
{
    return trapped(6101, "frmKtl", "fe_7bitToAnsi", QString(), [&] {
        QString tulos = teksti;
        // The two strings pair by place: "}" becomes "å", "{" "ä" and "|" "ö", so "P{iv{" gives
        // "Päivä". No new letter is itself in mista, so the order of the replacements does not
        // matter.
        const QString mista = QStringLiteral("}{|][\\");
        const QString mihin = QStringLiteral("åäöÅÄÖ");
        for (int i = 0; i < mista.size(); ++i) tulos = fe_KorvaaKaikki(tulos, mista.mid(i, 1), mihin.mid(i, 1));
        return tulos;
    });
}

void se_TiliotteenHtmlTuloste(const QString& tiedosto)
{
    const QStringList rivit = tiliotteenRivit(tiedosto);
    Tiliotesivut sivut(rivit.value(0));
    // Records of other kinds, and a T11 that does not follow a T10 block, are passed over.
    for (qsizetype i = 0; i < rivit.size(); ++i) {
        const QString tyyppi = rivit[i].left(3);
        if (tyyppi == u"T00") sivut.t00(rivit[i]);
        else if (tyyppi == u"T10") i = sivut.t10(rivit, i);
        else if (tyyppi == u"T40") sivut.t40(rivit[i]);
        else if (tyyppi == u"T50") sivut.t50(rivit[i]);
    }
    const QString sivu =
        QDir(gYrityksenHakemisto).filePath(u'~' + fe_eiext(fe_PaljasTiedosto(tiedosto)) + QStringLiteral(".htm"));
    os::SaveFile kohde;
    tulosteapu::avaaKirjoitettavaksi(kohde, sivu);
    kohde.write(latin9(sivut.valmis()));
    tulosteapu::valmis(kohde);
    // Comes after the page has been written; with no hook set, the page stays on disk and is not
    // opened.
    if (const auto& avaa = core::hooks().openWebPage) avaa(sivu);
}

}  // namespace dormant
