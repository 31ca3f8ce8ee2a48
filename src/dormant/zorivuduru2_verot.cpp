/*
 * Writes "code:amount" lines for tax returns, decides whether the reverse charge of construction
 * services applies to a date or period, and finds the reference number stored for a year. Both
 * line writers read the value with fe_yleisval and end in kirjoitaRivi, so the number format, line
 * end and encoding are settled in one place. Errors take different ways out: the line writers let
 * them reach the caller, the two tests report them and answer false, and the reference routines
 * run inside trapped.
 */
#include "dormant/zorivuduru2_verot.h"

#include "core/errortrap.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "core/virheraportti.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <cmath>

namespace {

constexpr const char* moduuli = "ZoriVudUru2";

// The sign is written by hand and the amount formatted without it, so -12.5 under code 301 becomes
// "301:-12,50".
void kirjoitaRivi(QIODevice& tiedosto, const QString& koodi, double arvo)
{
    const QString rivi = koodi + (arvo < 0 ? QStringLiteral(":-") : QStringLiteral(":"))
        + vb::Format(std::fabs(arvo), QStringLiteral("0.00")) + QStringLiteral("\r\n");
    const QByteArray tavut = os::encode(rivi, os::CodePage::Windows1252);
    // A write that fails or takes fewer bytes than the line has becomes run-time error 61 (disk
    // full), so a cut line does not pass unnoticed.
    if (tiedosto.write(tavut) != tavut.size()) vb::raise(61);
}

// The two reverse-charge tests report as the other routines do, but leave the mouse pointer.
template <class F>
bool jatetaanOsoitin(int paikka, const char* rutiini, F&& testi)
{
    // False is also the answer after a failure, so a caller cannot tell an unreadable date from an
    // early one except by the report.
    try {
        return testi();
    } catch (...) {
        vb::captureCurrentException();
        se_VirheRaportti(paikka, QStringLiteral("euro"), QString::fromUtf8(rutiini), std::nullopt);
        return false;
    }
}

jet::Database luoViitetietokanta(const QString& polku)
{
    jet::Database kanta = jet::Database::create(polku);
    kanta.execute(QStringLiteral("CREATE TABLE [Viitteet] (") + QStringLiteral("Vuosi TEXT(255),")
                  + QStringLiteral("Viitenumero TEXT(255))"));
    return kanta;
}

jet::Database viitetietokanta(const QString& polku)
{
    return fe_OnkoTiedosto(polku) ? jet::Database::open(polku) : luoViitetietokanta(polku);
}

QString kysyViite(const QString& polku)
{
    const QString kysymys = QStringLiteral("Syötä oma-aloitteisten verojen viitenumero");
    return ui::InputBox(polku.contains(QLatin1String("viiteta")) ? kysymys : kysymys + u' ');
}

QString viiteVuodelle(jet::Database& kanta, qint16 vuosi, const QString& polku)
{
    // Vuosi is a text field, and four-digit years sort as text in the same order as numbers, so
    // the first row is the latest year. The question below is reached only when the table has no
    // rows at all.
    const auto kaikki = kanta.openRecordset(QStringLiteral("SELECT * FROM Viitteet ORDER BY Vuosi DESC"),
                                            jet::RecordsetType::Snapshot);
    if (kaikki->eof()) {
        const QString vastaus = kysyViite(polku);
        // A cancelled question stores nothing, so that the year is asked again next time.
        if (!vastaus.isEmpty())
            kanta.execute(QStringLiteral("INSERT INTO Viitteet (Vuosi, Viitenumero) VALUES (?, ?)"),
                          {QString::number(vuosi), vastaus});
        return vastaus;
    }
    const auto vuoden = kanta.openRecordset(QStringLiteral("SELECT Viitenumero FROM Viitteet WHERE Vuosi = ?"),
                                            jet::RecordsetType::Snapshot, {QString::number(vuosi)});
    // With rows for 2012 and 2014, a call for 2013 gets the 2014 number: the first row of the
    // descending list stands in, even when it is later than the year asked for.
    const QVariant viite = vuoden->eof() ? kaikki->value(QStringLiteral("Viitenumero")) : vuoden->value(0);
    return viite.isNull() ? QString() : viite.toString();
}

}  // namespace

namespace dormant {

void se_KirjoitaIlmoitusKentta(QIODevice& tiedosto, const QString& koodi, const QVariant& arvo, const QString& laji)
{
    if (arvo.isNull()) return;
    const double luku = fe_yleisval(arvo.toString());
    // The limit is on the size of the number whatever its sign: 0.004 and -0.004 are left out for
    // "ALV" and "TAS", while other kinds still get a line for zero.
    const bool alleSentin = std::fabs(luku) < 0.01;
    if ((laji == u"ALV" || laji == u"TAS") && alleSentin) return;
    // Tested after the cent limit, so a tiny negative value is dropped silently and only one of a
    // cent or more brings the message.
    if (laji == u"TAS" && luku < 0) {
        ui::MsgBox(QStringLiteral("Kenttään ") + koodi + QStringLiteral(" tulisi negatiivinen luku (") + arvo.toString()
                   + QStringLiteral("), joten jätän sen tiedon pois. Tarkista, onko aineistosi oikein, ennen kuin "
                                    "lähetät sitä eteenpäin."));
        return;
    }
    kirjoitaRivi(tiedosto, koodi, luku);
}

void se_KirjoitaIlmoitusKenttaAina(QIODevice& tiedosto, const QString& koodi, const QVariant& arvo, const QVariant&)
{
    // Must come before toString, which would turn the null into an empty text and hide it. Error
    // 94 is the run-time's invalid use of Null.
    if (arvo.isNull()) vb::raise(94);
    kirjoitaRivi(tiedosto, koodi, fe_yleisval(arvo.toString()));
}

bool OnkoRakPalvKaannAlvErapaiva(const QString& erapaiva)
{
    return jatetaanOsoitin(9050, "OnkoRakPalvKaannAlvErapaiva", [&] {
        const QDate paiva = vb::CDate(erapaiva).date();
        // 31.5.2011 gives false and 1.6.2011 gives true.
        return paiva.year() > 2011 || (paiva.year() == 2011 && paiva.month() >= 6);
    });
}

bool OnkoRakPalvKaannAlvKohdekausi(const QString& vuosi, const QString& kausi, const QString& laji)
{
    return jatetaanOsoitin(9051, "OnkoRakPalvKaannAlvKohdekausi", [&] {
        const double v = vb::Val(vuosi);
        // After 2011 neither the period nor its kind matters. Within 2011, month 4 and quarter 2
        // are the first to count, a "V" period counts whatever kausi holds, and an unknown kind
        // gives false.
        if (v > 2011) return true;
        if (v != 2011) return false;
        const double k = vb::Val(kausi);
        return (laji == u"K" && k >= 4) || (laji == u"Q" && k >= 2) || laji == u"V";
    });
}

QString fe_ViitenumeroVuodelle(qint16 vuosi, const QString& tietokanta)
{
    // An empty result can mean a cancelled question, a stored null or a trapped error.
    return trapped(3698, moduuli, "fe_ViitenumeroVuodelle", QString(), [&] {
        jet::Database kanta = viitetietokanta(tietokanta);
        const QString viite = viiteVuodelle(kanta, vuosi, tietokanta);
        kanta.close();
        return viite;
    });
}

void se_LuoViitetietokanta(const QString& tietokanta)
{
    trapped(3699, moduuli, "se_LuoViitetietokanta", [&] { luoViitetietokanta(tietokanta).close(); });
}

}  // namespace dormant
