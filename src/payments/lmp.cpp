#include "payments/lmp.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "ledger/ostolaskut.h"
#include "payments/kotimaanviesti.h"
#include "payments/maksulista.h"
#include "payments/maksutiedosto.h"
#include "payments/pankki.h"
#include "platform/jet/database.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/writing.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "register/koastuote.h"

#include <QFileInfo>
#include <QHash>
#include <QStringBuilder>
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

constexpr qsizetype tietueenPituus = 300;
const QString lf = QStringLiteral("\n");

// Builds the table; gives its rows, none after a reported failure, when no file may be written
// from what the table holds.
std::optional<TaulunRivit> lmpTaulu(const jet::Recordset* avoimet, const QString& vertailupaiva,
                                    const Rivinvalinta& mukaan = {})
{
    return trapped(1136, "LMP", "Lmp", std::optional<TaulunRivit>(), [&] {
        TaulunRivit rivit;
        rivit.varaaTilaa(avoimet);
        teeMaksulista(
            avoimet, vertailupaiva, Maksulistalaji::Lmp,
            [&](const MerkittyLasku& lasku) {
                rivit.lisaa(lasku);
                return true;
            },
            mukaan, &rivit.kirjoitetut);
        return std::optional<TaulunRivit>(std::move(rivit));
    });
}

QString tyhjaa(int n)
{
    return QString(n, u' ');
}

// The text as the file's code page has it, one character a byte, so that lengths count bytes.
QString yksitavuinen(const QString& teksti)
{
    const bool ascii = std::all_of(teksti.begin(), teksti.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? teksti : os::decode(os::encode(teksti, os::CodePage::Windows1252), os::CodePage::Windows1252);
}

QString vvkkpp(const QDate& paiva)
{
    return paiva.toString(QStringLiteral("yyMMdd"));
}

QString koneTili(const QString& tili)
{
    return va(KonekielinenTili(tili), 14);
}

QString teksti(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : yksitavuinen(arvo.toString());
}

// The fields of Maksulista the writer reads, in the order it reads them.
enum Kentta {
    Myyja,
    MyyjanNro,
    Laskunnumero,
    LaskunPvm,
    Tavara,
    Viitenumero,
    Tilinumero,
    Summa,
    Maksetaan,
    Maksupaiva,
    ViestinTyyppi,
    Viesti,
    kenttienMaara
};

// The places of the writer's fields among the table's columns.
std::array<qsizetype, kenttienMaara> kenttienPaikat()
{
    static const std::array<const char*, kenttienMaara> nimet{
        "Myyjä",      "Myyjän nro", "Laskunnumero", "Laskun pvm", "Tavara",         "Viitenumero",
        "Tilinumero", "Summa",      "Maksetaan",    "Maksupäivä", "Viestin tyyppi", "Viesti"};
    const QStringList sarakkeet = maksulistanSarakkeet(Maksulistalaji::Lmp);
    std::array<qsizetype, kenttienMaara> paikat{};
    for (std::size_t i = 0; i < nimet.size(); ++i) paikat[i] = sarakkeet.indexOf(QString::fromUtf8(nimet[i]));
    return paikat;
}

qsizetype paikka(Kentta kentta)
{
    static const std::array<qsizetype, kenttienMaara> paikat = kenttienPaikat();
    return paikat[kentta];
}

// One row of Maksulista as the build wrote it, its fields read where they are when its records are
// made: a copy of every row's fields first would cost as much as the rest of the writing.
class Maksu {
public:
    Maksu(const jet::StoredRow& rivi, const QString* reskontratunniste)
        : rivi_(rivi), maksupaiva_(arvo(Maksupaiva).toDateTime().date()), reskontratunniste_(reskontratunniste)
    {}

    QVariant arvo(Kentta kentta) const { return rivi_.value(int(paikka(kentta))); }
    // The text of a field as one byte a character.
    QString teksti(Kentta kentta) const { return ::teksti(arvo(kentta)); }
    double maksetaan() const { return fe_NullNollaksi(arvo(Maksetaan)); }
    const QDate& maksupaiva() const { return maksupaiva_; }
    // The ledger row the payment pays; none for a table built without the open items' ids.
    QString reskontratunniste() const { return reskontratunniste_ ? *reskontratunniste_ : QString(); }

private:
    jet::StoredRow rivi_;
    QDate maksupaiva_;
    const QString* reskontratunniste_;
};

// The rows of the table, as the build wrote them, by payment date, those of one date in table
// order.
std::vector<Maksu> maksutPaivittain(const TaulunRivit& rivit)
{
    std::vector<Maksu> maksut;
    maksut.reserve(std::size_t(rivit.kirjoitetut.size()));
    for (int n = 0; n < rivit.kirjoitetut.size(); ++n) {
        const bool tunnistettu = n < rivit.tunnisteet.size();
        maksut.emplace_back(rivit.kirjoitetut.row(n), tunnistettu ? &rivit.tunnisteet[n] : nullptr);
    }
    std::stable_sort(maksut.begin(), maksut.end(),
                     [](const Maksu& a, const Maksu& b) { return a.maksupaiva() < b.maksupaiva(); });
    return maksut;
}

// What every record of a batch carries.
struct Era {
    QString maksajanTili;  // machine form in 14
    QString palvelutunnus;
    QString nimiTarkenne;
    QString maksajanTunnus;
};

// Bank group: two digits for the groups 3 and 7, else one digit and a blank.
QString pankkiryhma(const QString& konetili)
{
    return konetili.startsWith(u'3') || konetili.startsWith(u'7') ? konetili.left(2) : va(konetili.left(1), 2);
}

QString eratietue(const Era& era, const QDate& maksupaiva)
{
    return QStringLiteral("LM0200") + era.maksajanTili + era.palvelutunnus
        + vb::Now().toString(QStringLiteral("yyMMddHHmm")) + pankkiryhma(era.maksajanTili) + vvkkpp(maksupaiva)
        + era.nimiTarkenne + tyhjaa(52) + (gRahayksikko == u"mk" ? u'0' : u'1') + tyhjaa(88) + u'0' + era.maksajanTunnus
        + tyhjaa(66);
}

QString summatietue(const Era& era, int maara, qint64 sentit)
{
    return QStringLiteral("LM0290") + era.maksajanTili + era.palvelutunnus + vvkkpp(vb::Date())
        + QStringLiteral("%1").arg(maara, 6, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(sentit, 13, 10, QLatin1Char('0')) + QStringLiteral("000000")
        + QStringLiteral("0000000000000") + tyhjaa(227);
}

QString jatkotietue(const QString& saajanTili, const QString& osa)
{
    return QStringLiteral("LM0219") + tyhjaa(84) + saajanTili + va(osa, 175) + tyhjaa(21);
}

// The 70-character message field of a payment by its type, the message on one line; an unknown
// type is told and blank.
QString viestikentta(QChar tyyppi, const Maksu& m, const QString& viesti, const std::function<QString()>& asno)
{
    switch (tyyppi.unicode()) {
    case u'1': return no(m.teksti(Viitenumero), 20) + tyhjaa(50);
    case u'2': return laskunTiedot(asno(), m.teksti(Laskunnumero), m.arvo(LaskunPvm));
    case u'3': return va(viesti, 60) + tyhjaa(10);
    case u'5':
    case u'6': return va(viesti, 70);
    case u'7': return no(m.teksti(Viitenumero), 20) + tyhjaa(15) + va(viesti, 35);
    default:
        ui::MsgBox(QStringLiteral("Laskussa ") + m.teksti(Laskunnumero) + QStringLiteral(" on tuntematon viestin tyyppi ")
                   + m.teksti(ViestinTyyppi));
        return tyhjaa(70);
    }
}

// The parts of a long message that continue in LM0219 records.
QStringList jatkot(QChar tyyppi, const QString& viesti)
{
    QStringList osat;
    if (tyyppi == u'6') {
        if (viesti.size() > 70) osat += viesti.mid(70, 175);
        if (viesti.size() > 245) osat += viesti.mid(245, 175);
    } else if (tyyppi == u'7' && viesti.size() > 35) {
        osat += viesti.mid(35, 175);
    }
    return osat;
}

// The amount in cents as its 12-digit field rounds it.
QString sentteina(double summa)
{
    const double sentit = summa * 100;
    const std::optional<qint64> pyoristetty = sentit >= 0 ? pyoristettyna(sentit, 0) : std::nullopt;
    if (!pyoristetty) return vb::Format(sentit, QStringLiteral("000000000000"));
    return QString::number(*pyoristetty).rightJustified(12, u'0');
}

// The record with every control character (a line break or a tab that a name brought along) made
// a blank; the stored texts keep theirs.
QString tietueeseenKelpaava(QString tietue)
{
    // The control characters are those of C0, DEL and C1, read without writing: a record with
    // none is not copied.
    const auto ohjausmerkki = [](QChar merkki) {
        const char16_t c = merkki.unicode();
        return c < 0x20 || (c >= 0x7F && c <= 0x9F);
    };
    if (std::none_of(tietue.cbegin(), tietue.cend(), ohjausmerkki)) return tietue;
    std::replace_if(tietue.begin(), tietue.end(), ohjausmerkki, QChar(u' '));
    return tietue;
}

// The run's output: gathered whole and put in place only by valmis(), so that a run that stops
// leaves the target as it was.
class Lm02Tiedosto {
public:
    // Room for the records of the payments at once: a payment takes one record, or a few with a
    // long message, and each batch two more.
    explicit Lm02Tiedosto(std::size_t maksuja) { tavut_.reserve(qsizetype(maksuja * 2 + 4) * (tietueenPituus + 2)); }

    void kirjoita(const QString& tietue)
    {
        const QByteArray tavut = os::encode(tietueeseenKelpaava(tietue), os::CodePage::Windows1252);
        // A field wider than its place (an amount beyond its digits) would shift every later field,
        // and a line break inside a record would split it in two.
        if (tavut.size() != tietueenPituus || tavut.contains('\r') || tavut.contains('\n')) vb::raise(6);
        // Copied into the room made for it, the room grown only when it runs out.
        const qsizetype alku = tavut_.size();
        tavut_.resize(alku + tietueenPituus + 2);
        char* paikka = std::copy(tavut.cbegin(), tavut.cend(), tavut_.data() + alku);
        paikka[0] = '\r';
        paikka[1] = '\n';
    }

    // Puts the records in the target's place or, appending, after the target as it is now; false
    // when the target was taken meanwhile and the user let the file go.
    bool valmis(const QString& tiedosto, const Kohdetiedosto& kohde) const
    {
        const QString polku = os::nativePath(tiedosto);
        return sijoitaMaksutiedosto(tiedosto, lmpTiedostonOtsikko(), kohde, [&](const Kohdetiedosto& nyt) {
            if (nyt.tapa != MaksutiedostonKohde::Jatketaan)
                return os::writeWholeUnlessChanged(polku, tavut_, nyt.nahty);
            os::appendToFile(polku, tavut_);
            return true;
        });
    }

private:
    QByteArray tavut_;
};

const QString summanKeskeytys = QStringLiteral(
    "Maksettavien joukossa on lasku, josta maksettava summa on negatiivinen tai nolla. "
    "Jos kyseessä on hyvityslasku, kuittaa veloituslasku ja hyvityslasku ensin päittäin "
    "ruksaamalla vain ne ja valitsemalla Maksu|Tulosta maksulista|Ruudulle. "
    "Tee sitten LMP-tiedosto uudelleen siten, että merkitset vain "
    "positiivisia summia.\n\nKeskeytän tämän LMP-tiedoston tekemisen.");

void kerroSaajanTilinVirheet(const Maksu& m, const QString& virheet)
{
    ui::MsgBox(QStringLiteral("Ostolaskua ") + m.teksti(Myyja) + u' ' + vb::Format(m.arvo(Summa)) + lf
               + QStringLiteral("ei oteta mukaan LM02-tiedostoon, koska") + lf + QStringLiteral("tilinumerossa \"")
               + m.teksti(Tilinumero) + QStringLiteral("\"") + lf + QStringLiteral("on seuraavat virheet:") + lf
               + virheet);
}

// Writes the batches; the run's end and what it wrote.
class Lm02Kirjoitus {
public:
    Lm02Kirjoitus(Lm02Tiedosto& tiedosto, const LmpErantiedot& erantiedot)
        : tiedosto_(tiedosto), erantiedot_(erantiedot)
    {}

    LmpTulos kirjoita(const std::vector<Maksu>& maksut)
    {
        for (auto alku = maksut.begin(); alku != maksut.end();) {
            const auto loppu =
                std::find_if(alku, maksut.end(), [&](const Maksu& m) { return m.maksupaiva() != alku->maksupaiva(); });
            if (const std::optional<LmpLoppu> kesken = era(alku, loppu)) return {*kesken, 0, {}};
            alku = loppu;
        }
        tulos_.yhteissumma = static_cast<double>(sentit_) / 100;
        return tulos_;
    }

private:
    using Rivi = std::vector<Maksu>::const_iterator;

    std::optional<LmpLoppu> era(Rivi alku, Rivi loppu)
    {
        const QString maksajanTili = maksutilinAsetus(QStringLiteral("txtTilinumero"));
        const QString virheet = TilinumeroOK(maksajanTili);
        if (!virheet.isEmpty()) {
            ui::restorePointer();
            ui::MsgBox(QStringLiteral("Yrityksen tilinumerossa on seuraavat virheet:") + lf + virheet);
            return LmpLoppu::MaksajanTiliVirheellinen;
        }
        const Era tiedot{koneTili(maksajanTili), no(yksitavuinen(erantiedot_.palvelutunnus), 9),
                         va(yksitavuinen(erantiedot_.nimiTarkenne), 35),
                         va(yksitavuinen(erantiedot_.maksajanTunnus), 10)};
        tiedosto_.kirjoita(eratietue(tiedot, alku->maksupaiva()));
        int maara = 0;
        qint64 sentit = 0;
        for (Rivi m = alku; m != loppu; ++m) {
            const double maksetaan = m->maksetaan();
            if (maksetaan <= 0) {
                ui::restorePointer();
                ui::MsgBox(summanKeskeytys);
                return LmpLoppu::NollaTaiNegatiivinen;
            }
            const Tili& saajanTili = tili(m->teksti(Tilinumero));
            if (!saajanTili.virheet.isEmpty()) {
                kerroSaajanTilinVirheet(*m, saajanTili.virheet);
                continue;
            }
            const QString maksunSentit = sentteina(maksetaan);
            maksu(tiedot, *m, saajanTili.kone, maksunSentit);
            ++maara;
            sentit += maksunSentit.toLongLong();
            if (const QString tunniste = m->reskontratunniste(); !tunniste.isEmpty()) tulos_.maksetut += tunniste;
        }
        tiedosto_.kirjoita(summatietue(tiedot, maara, sentit));
        sentit_ += sentit;
        return std::nullopt;
    }

    void maksu(const Era& tiedot, const Maksu& m, const QString& saajanTili, const QString& sentit)
    {
        const QChar tyyppi = viestinTyyppi(m.teksti(ViestinTyyppi));
        const QString tavara = m.teksti(Tavara);
        const QString rahaksi = tavara.startsWith(QLatin1String("rah:")) ? va(tavara.mid(4), 20) : tyhjaa(20);
        const QString viesti = yhdellaRivilla(m.teksti(Viesti));
        const QString kentta =
            viestikentta(tyyppi, m, viesti, [&] { return yksitavuinen(asiakasnumero(m.teksti(MyyjanNro))); });
        // Gathered in one go: a payment's record has a dozen parts and a run thousands of records.
        const QString tietue = QStringLiteral("LM0210") % tiedot.maksajanTili % va(m.teksti(Myyja), 30) % rahaksi
            % tyhjaa(20) % saajanTili % QStringLiteral(" 89") % tyyppi % kentta % tyhjaa(8) % sentit % QChar(u'0')
            % tyhjaa(101);
        tiedosto_.kirjoita(tietue);
        for (const QString& osa : jatkot(tyyppi, viesti)) tiedosto_.kirjoita(jatkotietue(saajanTili, osa));
    }

    // A payee account's errors and machine form, found once for each account of the run.
    struct Tili {
        QString virheet;
        QString kone;
    };
    const Tili& tili(const QString& tilinumero)
    {
        auto loytynyt = tilit_.find(tilinumero);
        if (loytynyt == tilit_.end())
            loytynyt = tilit_.insert(tilinumero, {TilinumeroOK(tilinumero), koneTili(tilinumero)});
        return *loytynyt;
    }

    QString asiakasnumero(const QString& myyjanNumero)
    {
        if (!rekisteri_) rekisteri_ = Myyjakortisto();
        return asiakasnumerot_.hae(*rekisteri_, myyjanNumero);
    }

    Lm02Tiedosto& tiedosto_;
    const LmpErantiedot& erantiedot_;
    LmpTulos tulos_;
    qint64 sentit_ = 0;
    std::optional<QString> rekisteri_;
    Asiakasnumerot asiakasnumerot_;
    QHash<QString, Tili> tilit_;
};

}  // namespace

void Lmp(const QString& vertailupaiva)
{
    lmpTaulu(gAvoimetRs.get(), vertailupaiva);
}

void Lmp(const jet::Recordset& avoimet, const QString& vertailupaiva)
{
    lmpTaulu(&avoimet, vertailupaiva);
}

LmpTulos KirjoitaLmpTiedosto(const QString& vertailupaiva, const QString& tiedosto, bool jatketaan,
                             const LmpErantiedot& erantiedot, const std::optional<Kohdetiedosto>& kohde)
{
    const QFileInfo nyt(os::nativePath(tiedosto));
    if (nyt.exists() && !nyt.isWritable()) os::raiseWriteError(nyt.filePath());
    const Kohdetiedosto katsottu = kohde ? *kohde : kohdeAlussa(tiedosto, jatketaan);
    std::optional<TaulunRivit> rivit = lmpTaulu(gAvoimetRs.get(), vertailupaiva);
    if (!rivit) return {LmpLoppu::EiTaulua};
    std::shared_ptr<Maksuvaraus> varaus = varaaTaulunRivit(*rivit, [&](const Rivinvalinta& mukaan, TaulunRivit& uudet) {
        std::optional<TaulunRivit> rakennettu = lmpTaulu(gAvoimetRs.get(), vertailupaiva, mukaan);
        if (rakennettu) uudet = std::move(*rakennettu);
        return rakennettu.has_value();
    });
    if (!varaus) return {LmpLoppu::EiTaulua};
    Lm02Tiedosto ulos(std::size_t(rivit->kirjoitetut.size()));
    LmpTulos tulos = Lm02Kirjoitus(ulos, erantiedot).kirjoita(maksutPaivittain(*rivit));
    if (tulos.loppu == LmpLoppu::Valmis && !ulos.valmis(tiedosto, katsottu)) return {LmpLoppu::EiTallennettu};
    tulos.luetut = std::move(rivit->luetut);
    tulos.varaus = std::move(varaus);
    return tulos;
}

QString lmpTiedostonOtsikko()
{
    return QStringLiteral("LMP-tiedoston tallentaminen");
}

void LmpTiedostonJalkeen(const LmpTulos& tulos, const QString& vertailupaiva, const QString& tiedosto,
                         bool naytaTiedosto)
{
    ui::MsgBox(QStringLiteral("Maksettavien yhteissumma = ") + vb::Format(tulos.yhteissumma, QStringLiteral("0.00"))
               + u' ' + fe_RahayksikkoPartitiivi());
    kysyJaTallennaMaksut(vertailupaiva, tulos.maksetut, tulos.luetut, tulos.varaus.get());
    if (naytaTiedosto) se_NaytaTiedostoOhjelmalla(tiedosto, true);
}

LmpKytkennat& lmpKytkennat()
{
    static platform::Resettable<LmpKytkennat> kytkennat;
    return *kytkennat;
}
