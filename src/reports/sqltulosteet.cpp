/*
 * Turns a query's result into three things: a text of column sums, a set of e-mail addresses for
 * the clipboard, and a quick printed list. The helpers work out texts, widths and formats from the
 * recordset or the grid's figures, while the two error-trapped functions talk to the user, the
 * clipboard and the printer. For the printed list the order matters: the page is turned and its
 * unit set before the usable width is read, because the column widths are shares of it. A guard
 * object turns the page back at the end.
 */
#include "reports/sqltulosteet.h"

#include "common/euro.h"
#include "common/zorivuduru2.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "platform/vb/format.h"

#include <cmath>
#include <vector>

namespace sqltulosteet {

namespace {

const char* const lomake = "frmSQLtilasto";

// A value as the number its text starts with.
double luvuksi(const QVariant& arvo)
{
    // Null has no text to parse, so it adds nothing to a sum.
    if (arvo.isNull()) return 0;
    // Text is parsed as it stands; other types are first formatted to text, so every value passes
    // through the same parser.
    return fe_yleisval(arvo.typeId() == QMetaType::QString ? arvo.toString() : vb::Format(arvo));
}

// The names are the outer loop, so a "sähköposti" field wins even when an "email" field stands
// before it. Letter case does not matter.
std::optional<int> osoitekentta(const jet::Recordset& rs)
{
    for (const char* nimi : {"sähköposti", "email"}) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.field(i).name.toLower() == QString::fromUtf8(nimi)) return i;
    }
    return std::nullopt;
}

// Sets the printer back to portrait when the list turned it.
class PystyynLopuksi {
public:
    explicit PystyynLopuksi(bool kaannetty) : kaannetty_(kaannetty) {}
    ~PystyynLopuksi()
    {
        // Runs on every way out of the scope, and leaves the printer alone when the list did not
        // turn it.
        if (kaannetty_) print::current().setOrientation(print::vbPRORPortrait);
    }
    PystyynLopuksi(const PystyynLopuksi&) = delete;
    PystyynLopuksi& operator=(const PystyynLopuksi&) = delete;

private:
    bool kaannetty_;
};

}  // namespace

QString sarakkeidenSummat(const jet::Recordset& rs)
{
    const int kenttia = rs.fieldCount();
    const int riveja = rs.recordCount();
    // Stops here before the averages, which divide by the row count.
    if (riveja == 0) jet::raise(jet::errNoCurrentRecord);
    QList<int> kentat;
    for (int i = 0; i < kenttia; ++i) kentat << i;
    // Every field is added up, whatever its type, with luvuksi turning each value into a number.
    const std::vector<double> summat = rs.totals(kentat, luvuksi);
    QString teksti;
    for (int i = 0; i < kenttia; ++i) {
        const double summa = summat[std::size_t(i)];
        teksti += QStringLiteral(" %1 - ").arg(i + 1) + rs.field(i).name + QStringLiteral(": ")
            + fe_RahamaaraLuvusta(summa);
        // A sum of 30 over 4 rows gives an average of 7.5. Rows without a value count in the
        // divisor too.
        if (summa != 0)
            teksti += QStringLiteral(" (Keskiarvo: ") + fe_RahamaaraLuvusta(summa / riveja) + QStringLiteral(")");
        teksti += QStringLiteral("\r\n");
    }
    return teksti + QStringLiteral("\r\nRivejä yhteensä %1 kpl").arg(riveja);
}

std::optional<Osoitteet> sahkopostiosoitteet(const jet::Recordset& rs, bool pilkuin)
{
    const std::optional<int> kentta = osoitekentta(rs);
    if (!kentta) return std::nullopt;
    Osoitteet osoitteet;
    const QString erotin = pilkuin ? QStringLiteral(",") : QStringLiteral("\r\n");
    // Only the address column is asked for, so it is the first and only value of each row.
    rs.forEachRecord({*kentta}, [&](const QVariantList& arvot) {
        // Counted before the "@" test, so the message can tell of 3 addresses in 5 rows.
        ++osoitteet.riveja;
        const QString osoite = arvot[0].toString();
        if (!osoite.contains(u'@')) return;
        osoitteet.teksti += osoite + erotin;
        ++osoitteet.osoitteita;
    });
    // Only the comma form loses its last separator; in the line form the last address keeps its
    // line end.
    if (pilkuin && osoitteet.teksti.endsWith(u',')) osoitteet.teksti.chop(1);
    return osoitteet;
}

void kopioiSahkopostit(const jet::Recordset& rs, int kohta)
{
    trapped(20200511, lomake, "mnuKopioiSposti_Click", [&] {
        // Any value of kohta other than 1 gives one address per line.
        const std::optional<Osoitteet> osoitteet = sahkopostiosoitteet(rs, kohta == 1);
        if (!osoitteet) {
            ui::MsgBox(QStringLiteral("Ei kopoioitu. En löytänyt Sähköposti -kenttää. Nimeä kenttä tarvittaessa 'AS "
                                      "Sähköposti', esim 'email AS Sähköposti'"),
                       ui::vbOKOnly, QStringLiteral("EI KOPIOITU"));
            return;
        }
        // Reached only when an address field was found, so a missing field leaves the clipboard as
        // it was. A field without a single address empties it, and the message then counts 0.
        ui::clipboard().clear();
        ui::clipboard().setText(osoitteet->teksti);
        ui::MsgBox(QStringLiteral("Kopioitu leikepöydälle %1/%2 osoitetta").arg(osoitteet->osoitteita).arg(osoitteet->riveja),
                   ui::vbOKOnly, QStringLiteral("KOPIOITU LEIKEPÖYDÄLLE"));
    });
}

QString pikalistanLeveydet(const QList<double>& sarakeleveydet, double kaytettavaLeveys)
{
    double yhteensa = 0;
    for (const double leveys : sarakeleveydet) yhteensa += leveys;
    QString teksti;
    for (const double leveys : sarakeleveydet) {
        // Widths that add up to nothing would mean a division by zero; every share is then 0.
        const double osuus = yhteensa > 0 ? leveys / yhteensa * kaytettavaLeveys : 0;
        // In tenths: the share to the nearest hundredth, cut to tenths, less one tenth.
        const long long kymmenyksia = std::llround(osuus * 100) / 10 - 1;
        teksti += (kymmenyksia > 0 ? QString::number(double(kymmenyksia) / 10, 'f', 1) : QStringLiteral("0"))
            + u';';
    }
    return teksti;
}

QString pikalistanMuodot(const jet::Recordset& rs)
{
    QString teksti;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const jet::DaoType tyyppi = rs.field(i).type;
        bool desimaalit = tyyppi == jet::DaoType::Double;
        // Only the first row is looked at, and only if there is one; later rows do not change the
        // format.
        if (tyyppi == jet::DaoType::Text && rs.recordCount() > 0) {
            const QString ensimmainen = rs.valueAt(0, i).toString();
            // "12,50" has its comma third from the end and counts as decimal. Four characters at
            // least means a digit or sign must stand before the comma, so ",50" does not.
            desimaalit = ensimmainen.size() >= 4 && ensimmainen.at(ensimmainen.size() - 3) == u',';
        }
        teksti += desimaalit ? QStringLiteral("0.00;") : QStringLiteral("v;");
    }
    return teksti;
}

QString alaotsikkoehdotus(const QList<QPair<QString, QString>>& kysymykset)
{
    QStringList osat;
    for (const auto& [kysymys, vastaus] : kysymykset)
        if (!kysymys.isEmpty() && !vastaus.isEmpty()) osat << kysymys + QStringLiteral(" = ") + vastaus;
    return osat.join(QStringLiteral(", "));
}

void Pikalistaus(jet::Recordset& rs, const Pikalista& lista)
{
    trapped(3712, lomake, "mnuLista_Click", [&] {
        if (!fe_AloitaTulostus()) return;
        // Made before the page is turned, so that a cancelled prompt or an error later on also
        // ends in portrait.
        const PystyynLopuksi pystyyn(lista.vaakaan);
        if (lista.vaakaan) print::current().setOrientation(print::vbPRORLandscape);
        print::current().setScaleMode(print::vbCentimeters);
        // Read after the orientation and the unit are set, since both change the figure; 1.5 cm of
        // it is kept out of the columns.
        const QString leveydet = pikalistanLeveydet(lista.sarakeleveydet, print::current().scaleWidth() - 1.5);
        const QString muodot = pikalistanMuodot(rs);
        const std::optional<QString> alaotsikko = ui::prompts().input(
            QStringLiteral("TULOSTETAAN"), QStringLiteral("Anna tulosteelle otsikko"), alaotsikkoehdotus(lista.kysymykset));
        // Cancelling and an empty subtitle both end the run with nothing printed.
        if (!alaotsikko || alaotsikko->isEmpty()) return;
        se_RsPaperille(rs, lista.otsikko, *alaotsikko, QString(), QString(), QString(), QString(), QString(), leveydet,
                       muodot, QString(), qint16(lista.fonttikoko), QStringLiteral("Times New Roman"), false, false, true);
    });
}

}  // namespace sqltulosteet
