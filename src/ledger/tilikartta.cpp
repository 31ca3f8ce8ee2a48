#include "ledger/tilikartta.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"

#include <algorithm>

const QString tilikarttakysely = QStringLiteral("SELECT * FROM Tilikartta ORDER BY '' & [Tilinumero]");

const Tilipuoli debetiksi{QStringLiteral("debet"), 4};
const Tilipuoli kreditiksi{QStringLiteral("kredit"), 5};

namespace {

constexpr qint16 sarakeleveys = 6;

// The first value of a one-column statement, Null when it gives no row.
QVariant ensimmainen(jet::Database& kanta, const QString& kysely, const QString& arvo)
{
    const auto rs = kanta.openRecordset(kysely, jet::RecordsetType::Snapshot, {arvo});
    return rs->eof() ? QVariant() : rs->value(0);
}

// Where the search starts, within the list.
int alku(int kohta, int rivimaara)
{
    return std::clamp(kohta, 0, rivimaara - 1);
}

}  // namespace

QString tilikartanPolku()
{
    return gPT(QStringLiteral("txtTilikartta"));
}

bool onSaldosarake(const QString& kentta)
{
    return kentta.endsWith(QLatin1String("debet")) || kentta.endsWith(QLatin1String("redit"));
}

bool onSaldoja(const jet::Recordset& rs)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (onSaldosarake(rs.field(i).name) && fe_NullNollaksi(rs.value(i)) != 0) return true;
    return false;
}

void nollaaSaldot(jet::Recordset& rs)
{
    rs.edit();
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (onSaldosarake(rs.field(i).name)) rs.setValue(i, 0);
    rs.update();
}

bool TilinAlv::jaetaan() const
{
    return (laji == QLatin1String("AMN") || laji == QLatin1String("AON")) && prosentti.has_value();
}

TilinAlv tilinAlv(jet::Database& kartta, const QString& tili)
{
    TilinAlv alv;
    const QString tunnus = tulosteapu::arvoTekstina(
        ensimmainen(kartta, QStringLiteral("SELECT ALVtunnus FROM Tilikartta WHERE Tilinumero = ?"), tili));
    alv.laji = tunnus.left(3).toUpper();
    alv.koodi = tunnus.mid(3);
    if (alv.laji != QLatin1String("AMN") && alv.laji != QLatin1String("AON")) return alv;
    const QVariant prosentti =
        ensimmainen(kartta, QStringLiteral("SELECT prosentti FROM ALVkannat WHERE Koodi = ?"), alv.koodi);
    if (!prosentti.isNull()) alv.prosentti = prosentti.toDouble();
    const QString alvTunnus =
        (alv.laji == QLatin1String("AMN") ? QStringLiteral("MA") : QStringLiteral("OA")) + alv.koodi;
    alv.alvTili = tulosteapu::arvoTekstina(ensimmainen(
        kartta, QStringLiteral("SELECT Tilinumero FROM Tilikartta WHERE ALVtunnus = ? ORDER BY '' & [Tilinumero]"),
        alvTunnus));
    return alv;
}

TilinAlv tilinAlv(const QString& karttaPolku, const QString& tili)
{
    if (!fe_OnkoTiedosto(karttaPolku)) return {};
    jet::Database kartta = jet::Database::open(os::nativePath(karttaPolku), jet::OpenMode::ReadOnly);
    return tilinAlv(kartta, tili);
}

QString tilikartanRivi(const jet::Recordset& rs)
{
    return va(tulosteapu::arvoTekstina(rs.value(QStringLiteral("Tilinumero"))), sarakeleveys) + u' '
        + va(tulosteapu::arvoTekstina(rs.value(QStringLiteral("ALVtunnus"))), sarakeleveys) + u' '
        + tulosteapu::arvoTekstina(rs.value(QStringLiteral("Tilinnimi")));
}

QString rivinTili(const QString& rivi)
{
    return rivi.section(u' ', 0, 0);
}

int etsiTilikartasta(const QStringList& rivit, const QString& teksti, bool eteenpain)
{
    const int maara = int(rivit.size());
    const QString haettava = teksti.toLower();
    const auto osuu = [&](int i) { return rivit[i].toLower().contains(haettava); };
    int& kohta = gTilikartanHakukohta;
    if (maara == 0) {
        kohta = 0;
        return -1;
    }
    int loytyi = -1;
    if (eteenpain) {
        if (kohta > maara - 1) kohta = 0;
        for (int i = alku(kohta, maara); i < maara && loytyi < 0; ++i)
            if (osuu(i)) loytyi = i;
        for (int i = 0; i < maara && loytyi < 0; ++i)
            if (osuu(i)) loytyi = i;
        kohta = loytyi >= 0 ? loytyi + 1 : 0;
    } else {
        if (kohta < 0) kohta = maara - 1;
        for (int i = alku(kohta, maara); i >= 0 && loytyi < 0; --i)
            if (osuu(i)) loytyi = i;
        for (int i = maara - 1; i >= 0 && loytyi < 0; --i)
            if (osuu(i)) loytyi = i;
        kohta = loytyi >= 0 ? loytyi - 1 : 0;
    }
    return loytyi;
}

void kirjaaTiliKohteeseen(Tiliointikohde& kohde, const Tilipuoli& puoli, const QString& tili)
{
    if (kohde.ollaanLisaysrivilla()) {
        kohde.lisaaRivi(puoli.kentta, tili);
        return;
    }
    kohde.tallennaMuokkaus();
    if (!kohde.asetaNykyiseen(puoli.kentta, tili)) kohde.lisaaRivi(puoli.kentta, tili);
}
