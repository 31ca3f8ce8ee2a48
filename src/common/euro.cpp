// The recordset printer and the page pieces the other paper printers share.
#include "common/euro.h"

#include "common/euro_internal.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "core/virheraportti.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

namespace paperi {

namespace {

const QString dq = QStringLiteral("dq");
const QString erotin = QStringLiteral(";");

// Thrown by vaadi(): a step has failed and told of it already.
struct Keskeytys {};

// The plain text of a value that is not a text: numbers with a point, no leading blank.
QString pelkkaTeksti(const QVariant& arvo)
{
    switch (arvo.typeId()) {
    case QMetaType::QString: return arvo.toString();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar: return vb::invariantNumberText(arvo.toDouble());
    default: return vb::Format(arvo);
    }
}

QString lukumuodonMaski(const QString& muoto, Solusaannot saannot)
{
    if (muoto == QStringLiteral("y") || muoto == QStringLiteral("0.0")) return QStringLiteral("##############0.0");
    if (muoto == QStringLiteral("r") || muoto == QStringLiteral("0.00")) return QStringLiteral("##############0.00");
    if (muoto == QStringLiteral("0")) return QStringLiteral("##############0");
    if (muoto == QStringLiteral("0.00##") && saannot == Solusaannot::Perus)
        return QStringLiteral("##############0.00##");
    return {};
}

void tulostaOikeaanReunaan(const QString& teksti, double reuna)
{
    tulostin().setCurrentX(reuna - tulostin().textWidth(teksti));
    tulostin().printText(teksti);
}

bool otsikkoOikealle(const QString& muoto)
{
    static const QStringList oikealle = {QStringLiteral("o"),    QStringLiteral("y"), QStringLiteral("r"),
                                         QStringLiteral("0.00"), QStringLiteral("."), QStringLiteral("0.0"),
                                         QStringLiteral("0")};
    return oikealle.contains(muoto);
}

}  // namespace

print::Printer& tulostin()
{
    return print::current();
}

double rivivali()
{
    return rivikerroin * tulostin().textHeight(dq);
}

bool sivuTaynna(int rivit)
{
    const print::Printer& p = tulostin();
    return p.currentY() > p.scaleHeight() - alareuna - rivit * p.textHeight(dq);
}

double sarakkeenLeveys(const QString& leveydet, int n)
{
    return fe_yleisval(fe_Kentta(leveydet, n, erotin));
}

QString sarakkeenMuoto(const QString& muodot, int n)
{
    return fe_Kentta(muodot, n, erotin).toLower();
}

QString sarakkeenOtsikko(jet::Recordset& rs, const QString& otsikot, int n, bool sellaisinaan)
{
    const QString otsikko = fe_Kentta(otsikot, n, erotin);
    if (sellaisinaan) return otsikko;
    if (otsikko == QStringLiteral("*")) return {};
    return otsikko.isEmpty() ? rs.field(n - 1).name : otsikko;
}

QString leveydetTaiOletus(jet::Recordset& rs, const QString& leveydet)
{
    if (!leveydet.isEmpty()) return leveydet;
    const int n = rs.fieldCount();
    const double leveys = (tulostin().scaleWidth() - vasenReuna - n * sarakevali) / n;
    return QStringList(n, vb::Format(leveys, QStringLiteral("0.00"))).join(erotin);
}

QString muodotTaiOletus(jet::Recordset& rs, const QString& muodot)
{
    if (!muodot.isEmpty()) return muodot;
    QStringList oletus;
    for (int i = 0; i < rs.fieldCount(); ++i)
        oletus.append(rs.field(i).type == jet::DaoType::Double ? QStringLiteral("0.00") : QStringLiteral("v"));
    return oletus.join(erotin);
}

bool summaava(const QString& muoto, Solusaannot saannot)
{
    return muoto == QStringLiteral("0") || muoto == QStringLiteral("0.0") || muoto == QStringLiteral("0.00")
        || muoto == QStringLiteral(".") || (muoto == QStringLiteral("0.00##") && saannot == Solusaannot::Perus);
}

Solu solu(const QVariant& arvo, const QString& muoto, Solusaannot saannot)
{
    if (!arvo.isValid() || arvo.isNull()) return {};
    if (muoto == QStringLiteral("p")) return {vb::Format(arvo), false, std::nullopt};
    if (muoto == QStringLiteral(".")) return {vb::Format(arvo), true, arvo.toDouble()};
    const QString maski = lukumuodonMaski(muoto, saannot);
    if (!maski.isEmpty()) {
        const QString teksti = vb::Format(arvo, maski);
        return {teksti, true, summaava(muoto, saannot) ? std::optional<double>(fe_yleisval(teksti)) : std::nullopt};
    }
    const QString teksti = saannot == Solusaannot::Perus ? pelkkaTeksti(arvo) : vb::Format(arvo);
    return {teksti, muoto == QStringLiteral("o"), std::nullopt};
}

QString summaTeksti(double summa, const QString& muoto)
{
    if (muoto == QStringLiteral(".")) return vb::invariantNumberText(summa);
    if (muoto == QStringLiteral("0")) return vb::Format(summa, QStringLiteral("###########0"));
    if (muoto == QStringLiteral("0.0")) return vb::Format(summa, QStringLiteral("###########0.0"));
    return vb::Format(summa, QStringLiteral("###########0.00"));
}

double solunX(const QString& teksti, bool oikealle, double sarakkeenX, double leveys)
{
    const double tekstinLeveys = tulostin().textWidth(teksti);
    return oikealle && tekstinLeveys <= leveys ? sarakkeenX + leveys - tekstinLeveys : sarakkeenX;
}

void tulostaTietue(jet::Recordset& rs, const QString& leveydet, const QString& muodot, const Rivisaannot& saannot,
                   QList<double>& summat, const std::function<void(int, const QString&)>& tulostettu)
{
    const int kentat = rs.fieldCount();
    const bool erotus = saannot.erotusLihavoiden && vb::Format(rs.value(0)) == QStringLiteral("EROTUS");
    double x = vasenReuna;
    for (int n = 1; n <= kentat; ++n) {
        const double leveys = sarakkeenLeveys(leveydet, n);
        if (leveys <= 0) continue;
        const Solu s = solu(rs.value(n - 1), sarakkeenMuoto(muodot, n), saannot.solut);
        if (s.summaan) summat[n - 1] += *s.summaan;
        tulostin().setCurrentX(solunX(s.teksti, s.oikealle, x, leveys));
        const bool lihavoiden = erotus && n == kentat;
        if (lihavoiden) tulostin().setFontBold(true);
        const bool tulostui = saannot.valuutanVaihto ? se_se_TulostaSaraanMahtuen(s.teksti, leveys)
                                                     : se_TulostaSaraanMahtuen(s.teksti, leveys);
        if (lihavoiden) tulostin().setFontBold(false);
        vaadi(tulostui);
        if (tulostettu) tulostettu(n, s.teksti);
        x += leveys + sarakevali;
    }
}

void tulostaSummarivi(int sarakkeita, const QString& leveydet, const QString& muodot, Solusaannot saannot,
                      const QList<double>& summat, bool leikaten)
{
    double x = vasenReuna;
    for (int n = 1; n <= sarakkeita; ++n) {
        const double leveys = sarakkeenLeveys(leveydet, n);
        if (leveys <= 0) continue;
        const QString muoto = sarakkeenMuoto(muodot, n);
        if (summaava(muoto, saannot)) {
            const QString teksti = summaTeksti(summat.value(n - 1), muoto);
            if (leikaten) {
                tulostin().setCurrentX(solunX(teksti, true, x, leveys));
                vaadi(se_se_TulostaSaraanMahtuen(teksti, leveys));
            } else {
                tulostaOikeaanReunaan(teksti, x + leveys);
            }
        }
        x += leveys + sarakevali;
    }
}

void tulostaOtsikkolohko(const QString& otsikko, bool yrityksenNimi, const QString& otsikko2, const QString& otsikko3)
{
    print::Printer& p = tulostin();
    const double koko = p.fontSize();
    const bool lihava = p.fontBold();
    p.setCurrentY(1);
    p.setCurrentX(vasenReuna);
    p.setFontSize(14);
    p.setFontBold(true);
    p.printLine(otsikko);
    p.setFontSize(koko);
    p.setFontBold(lihava);
    p.printLine();
    if (yrityksenNimi) vaadi(se_Print(gYrityksenNimi));
    p.printLine();
    if (!otsikko2.isEmpty()) vaadi(se_Print(otsikko2));
    if (!otsikko3.isEmpty()) vaadi(se_Print(otsikko3));
}

void tulostaSarakeotsikot(jet::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot,
                          bool sellaisinaan)
{
    print::Printer& p = tulostin();
    p.setCurrentY(p.currentY() - rivivali() + 0.1);
    vaadi(PaperilleViiva(vasenReuna));
    double x = vasenReuna;
    for (int n = 1; n <= rs.fieldCount(); ++n) {
        const double leveys = sarakkeenLeveys(leveydet, n);
        if (leveys <= 0) continue;
        const QString otsikko = sarakkeenOtsikko(rs, otsikot, n, sellaisinaan);
        p.setCurrentX(solunX(otsikko, otsikkoOikealle(sarakkeenMuoto(muodot, n)), x, leveys));
        vaadi(se_se_TulostaSaraanMahtuen(otsikko, leveys));
        x += leveys + sarakevali;
    }
    vaadi(PaperilleViiva(vasenReuna));
}

void asetaFontti(qint16 fonttikoko, const QString& fonttinimi)
{
    tulostin().setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    tulostin().setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

void aloitaSivut(qint16 fonttikoko, const QString& fonttinimi)
{
    tulostin().setScaleMode(print::vbCentimeters);
    tulostin().setFontTransparent(false);
    asetaFontti(fonttikoko, fonttinimi);
}

void vaihdaSivu(const std::function<void()>& sivunAlku)
{
    se_RsPaperilleFooter();
    vaadi(!tyoPeruttu());
    tulostin().newPage();
    sivunAlku();
    vaadi(!tyoPeruttu());
}

void ennenLoppua(int rivit, const std::function<void()>& sivunAlku)
{
    if (sivuTaynna(rivit)) {
        vaihdaSivu(sivunAlku);
        return;
    }
    tulostin().setCurrentY(tulostin().currentY() - rivivali());
    vaadi(PaperilleViiva(vasenReuna));
}

void tulostaLeikaten(const QVariant& arvo, double leveys)
{
    if (!arvo.isValid() || arvo.isNull()) return;
    QString teksti = vb::Format(arvo);
    while (!teksti.isEmpty() && tulostin().textWidth(teksti) > leveys) teksti.chop(1);
    tulostin().printText(teksti);
}

QString soluPaikka(const QVariant& arvo, double leveys)
{
    return QStringLiteral("arvo=") + vb::Format(arvo) + QStringLiteral(",leveys=") + vb::CStr(leveys);
}

bool tyoPeruttu()
{
    return tulostin().cancelled();
}

void vaadi(bool onnistui)
{
    if (!onnistui) throw Keskeytys{};
}

bool tulostaen(int paikka, const QString& moduuli, const QString& rutiini, bool tulostinvirheHiljaa,
               const std::function<void()>& runko)
{
    try {
        runko();
        return !tyoPeruttu();
    } catch (const Keskeytys&) {
        return false;
    } catch (...) {
        vb::captureCurrentException();
        tulostin().killDoc();
        ui::restorePointer();
        if (!(tulostinvirheHiljaa && vb::Err().Number == print::PrinterError))
            se_VirheRaportti(paikka, moduuli, rutiini);
        return false;
    }
}

}  // namespace paperi

using namespace paperi;

namespace {

const QString euro = QStringLiteral("euro");

}  // namespace

bool se_Print(const QString& teksti)
{
    return tulostaen(2034, euro, QStringLiteral("se_Print"), false, [&] {
        print::Printer& p = print::current();
        p.setCurrentX(vasenReuna);
        p.printText(teksti);
        // The width of "dq", not its height: the printouts have always been spaced so.
        p.setCurrentY(p.currentY() + rivikerroin * p.textWidth(QStringLiteral("dq")));
    });
}

bool PaperilleViiva(double x, std::optional<double> pituus)
{
    return tulostaen(2033, euro, QStringLiteral("PaperilleViiva"), false, [&] {
        print::Printer& p = print::current();
        const double y = p.currentY() + rivivali();
        p.line(x, y, pituus ? x + *pituus : p.scaleWidth(), y);
        p.setCurrentY(y + 0.2 * p.textHeight(QStringLiteral("dq")));
    });
}

bool se_se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys)
{
    return tulostaen(2035, QStringLiteral("euro:se_se_TulostaSaraanMahtuen"), soluPaikka(arvo, leveys), false, [&] {
        QVariant tulostettava = arvo;
        if (gRahayksikko != QStringLiteral("mk") && arvo.isValid() && !arvo.isNull()) {
            const QString teksti = vb::Format(arvo);
            const qsizetype markat = teksti.indexOf(QStringLiteral(" mk"));
            if (markat >= 0) tulostettava = teksti.left(markat) + QStringLiteral(" €");
        }
        tulostaLeikaten(tulostettava, leveys);
    });
}

bool se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys)
{
    return tulostaen(2036, QStringLiteral("KoRsTulosta:se_TulostaSaraanMahtuen"), soluPaikka(arvo, leveys), false,
                     [&] { tulostaLeikaten(arvo, leveys); });
}

void se_ValitseTulostinNimella(const QString& laitenimi)
{
    int vaihe = 0;
    try {
        if (!laitenimi.isEmpty() || !gAlkuperainenTulostin.isEmpty()) {
            if (gAlkuperainenTulostin.isEmpty()) gAlkuperainenTulostin = print::current().deviceName();
            const QString haettu = laitenimi.isEmpty() ? gAlkuperainenTulostin : laitenimi;
            for (const QString& nimi : print::system().printerNames()) {
                if (nimi.compare(haettu, Qt::CaseInsensitive) != 0) continue;
                vaihe = 1;
                print::makeCurrent(nimi);
                vaihe = 2;
                break;
            }
        }
        print::Printer& p = print::current();
        p.setFontName(QStringLiteral("Times New Roman"));
        vaihe = 3;
        p.setFontSize(10);
        vaihe = 4;
        p.setScaleMode(print::vbCentimeters);
        vaihe = 5;
        p.setFontTransparent(false);
        vaihe = 6;
        vaihe = 7;
    } catch (...) {
        ui::MsgBox(QStringLiteral("vaihe = ") + QString::number(vaihe));
    }
}

void se_RsPaperilleFooter()
{
    tulostaen(2104, euro, QStringLiteral("se_RsPaperilleFooter"), true, [] {
        print::Printer& p = print::current();
        const double koko = p.fontSize();
        p.setFontSize(14);
        p.setFontBold(false);
        p.setFontItalic(true);
        p.setFontUnderline(false);
        p.setFontStrikethru(false);
        const double y = p.scaleHeight() - alareuna;
        p.line(vasenReuna, y, p.scaleWidth(), y);
        p.printLine();
        p.printLine();
        const QString sivu = QStringLiteral("Sivu ") + QString::number(p.page());
        p.setCurrentX((p.scaleWidth() - p.textWidth(sivu)) / 2);
        p.printLine(sivu);
        p.setFontItalic(false);
        p.setFontSize(koko);
    });
}

void se_RsPaperilleOtsikko(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                           const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                           const QString& /*varattu*/, qint16 /*fonttikoko*/, const QString& /*fonttinimi*/,
                           bool eiYritysta)
{
    tulostaen(2102, euro, QStringLiteral("se_RsPaperilleOtsikko"), true, [&] {
        const QString tulostuspaiva = gYrityksenHakemisto + QStringLiteral("tulpvm.oma");
        if (fe_LueAsetus(tulostuspaiva, QString(), QStringLiteral("chkTulostetaan")) != QStringLiteral("0")) {
            constexpr double paivanReuna = 19;
            print::Printer& p = print::current();
            tulostaOikeaanReunaan(QStringLiteral("Tulostettu ")
                                      + fe_LueAsetus(tulostuspaiva, QString(), QStringLiteral("txtTulostuspaiva")),
                                  paivanReuna);
            p.setCurrentY(p.currentY() + p.textHeight(QStringLiteral("dq")));
            tulostaOikeaanReunaan(QStringLiteral("Y-tunnus ")
                                      + fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("perus.oma"), QString(),
                                                     QStringLiteral("txtLYtunnus")),
                                  paivanReuna);
        }
        tulostaOtsikkolohko(otsikko, !eiYritysta, otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, sarakeotsikot, leveydet, muodot, false);
    });
}

void se_RsPaperilleOtsikkoKvo(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                              const QString& muodot, const QString& /*varattu*/, qint16 /*fonttikoko*/,
                              const QString& /*fonttinimi*/)
{
    tulostaen(2103, euro, QStringLiteral("se_RsPaperilleOtsikkoKvo"), true, [&] {
        print::Printer& p = print::current();
        const double koko = p.fontSize();
        const bool lihava = p.fontBold();
        p.setCurrentX(vasenReuna);
        p.setFontSize(12);
        p.printLine(otsikko);
        p.setFontSize(koko);
        p.setFontBold(lihava);
        if (!otsikko2.isEmpty()) vaadi(se_Print(otsikko2));
        if (!otsikko3.isEmpty()) vaadi(se_Print(otsikko3));
        tulostaSarakeotsikot(rs, sarakeotsikot, leveydet, muodot, false);
    });
}

void se_RsPaperilleVakio(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi, bool eiIlmoitusta,
                         bool vaakaan)
{
    se_RsPaperille(rs, otsikko, otsikko2, otsikko3, QString(), QString(), QString(), sarakeotsikot, leveydet, muodot,
                   varattu, fonttikoko, fonttinimi, eiIlmoitusta, vaakaan);
}

void se_RsPaperille(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                    const QString& loppurivi1, const QString& loppurivi2, const QString& loppurivi3,
                    const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                    const QString& varattu, qint16 fonttikoko, const QString& fonttinimi, bool eiIlmoitusta,
                    bool vaakaan, bool tyoAloitettu)
{
    tulostaen(2101, euro, QStringLiteral("se_RsPaperille"), true, [&] {
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        if (!tyoAloitettu && !fe_AloitaTulostus()) return;
        if (vaakaan) core::run(core::hooks().printLandscape);
        aloitaSivut(fonttikoko, fonttinimi);
        const QString leveys = leveydetTaiOletus(rs, leveydet);
        const QString muoto = muodotTaiOletus(rs, muodot);
        const auto otsikoi = [&] {
            se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveys, muoto, varattu, fonttikoko,
                                  fonttinimi);
        };
        otsikoi();
        vaadi(!tyoPeruttu());
        print::Printer& p = print::current();
        QList<double> summat(rs.fieldCount(), 0.0);
        for (rs.moveFirst(); !rs.eof();) {
            tulostaTietue(rs, leveys, muoto, Rivisaannot{}, summat);
            rs.moveNext();
            p.setCurrentY(p.currentY() + rivivali());
            if (sivuTaynna()) vaihdaSivu(otsikoi);
        }
        ennenLoppua(2, otsikoi);
        tulostaSummarivi(rs.fieldCount(), leveys, muoto, Solusaannot::Perus, summat, false);
        if (!loppurivi1.isEmpty() || !loppurivi2.isEmpty() || !loppurivi3.isEmpty()) {
            vaadi(se_Print(QString()));
            for (const QString& rivi : {loppurivi1, loppurivi2, loppurivi3})
                if (!rivi.isEmpty()) vaadi(se_Print(rivi));
        }
        se_RsPaperilleFooter();
        vaadi(!tyoPeruttu());
        p.endDoc();
    });
}
