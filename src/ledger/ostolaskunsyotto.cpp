#include "ledger/ostolaskunsyotto.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"

#include <QDateTime>

namespace ostolaskunsyotto {

namespace {

// The ledger fields loaded as they are, and their boxes.
const QList<QPair<QString, QString>>& tekstikentat()
{
    static const QList<QPair<QString, QString>> kentat{
        {QStringLiteral("Myyjän nimi"), QStringLiteral("txtMyyjanNimi")},
        {QStringLiteral("Myyjän nro"), QStringLiteral("txtMyyjanNumero")},
        {QStringLiteral("Myyjän pankki"), QStringLiteral("txtPankki")},
        {QStringLiteral("Myyjän tili"), QStringLiteral("txtTili")},
        {QStringLiteral("Tavaran selostus"), QStringLiteral("txtSelostus")},
        {QStringLiteral("Laskunnumero"), QStringLiteral("txtLaskunNumero")},
        {QStringLiteral("Viitenumero"), QStringLiteral("txtViitenumero")},
        {QStringLiteral("Laskun pvm"), QStringLiteral("txtLaskunPvm")},
        {QStringLiteral("Laskun valuutta"), QStringLiteral("txtValuutta")},
        {QStringLiteral("Tositenumero"), QStringLiteral("txtTositenumero")},
        {QStringLiteral("Eräpäivä"), QStringLiteral("txtErapaiva")},
        {QStringLiteral("Kassapäivä"), QStringLiteral("txtKassaErapaiva")},
        {QStringLiteral("Viesti"), QStringLiteral("txtViesti")},
        {QStringLiteral("IBAN"), QStringLiteral("txtIBAN")},
        {QStringLiteral("BIC"), QStringLiteral("txtBIC")},
        {QStringLiteral("Osoite1"), QStringLiteral("txtOsoite1")},
        {QStringLiteral("Osoite2"), QStringLiteral("txtOsoite2")},
        {QStringLiteral("Maakoodi"), QStringLiteral("txtMaakoodi")},
        {QStringLiteral("endToEndViesti"), QStringLiteral("txtEndToEndViesti")},
    };
    return kentat;
}

// A field as a box shows it: dates as short dates, Null as nothing.
QString kentanTeksti(const QVariant& arvo)
{
    if (arvo.isNull()) return {};
    if (arvo.typeId() == QMetaType::QDateTime) return arvo.toDateTime().date().toString(QStringLiteral("d.M.yyyy"));
    if (arvo.typeId() == QMetaType::QDate) return arvo.toDate().toString(QStringLiteral("d.M.yyyy"));
    return arvo.toString();
}

QString summanTeksti(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : summaTekstina(arvo.toDouble());
}

// The cash sum, and the discount and its percentage of the sum that it stands for; an invoice
// of sum 0 has a discount of 0 %.
void kassaAlennus(Korjattava& lasku, const QVariant& summa, const QVariant& kassasumma)
{
    if (kassasumma.isNull()) return;
    const double s = fe_NullNollaksi(summa);
    const double alennus = KaksDes(s - kassasumma.toDouble());
    const double prosentti = s == 0 ? 0 : KaksDes(100 * alennus / s);
    lasku.tekstit.insert(QStringLiteral("txtKassaSumma"), summanTeksti(kassasumma));
    lasku.tekstit.insert(QStringLiteral("txtKassaAle"), summaTekstina(alennus));
    lasku.tekstit.insert(QStringLiteral("txtKalePros"), summaTekstina(prosentti));
}

QList<Tiliointirivi> tiliointirivit(jet::Database& kanta, const QString& laskuntunniste)
{
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT [Ostor kp], [Kirjanp kp], Selite, Selite2, Debet, Kredit, Summa "
                                                       "FROM Tiliöintirivit WHERE Laskuntunniste = ?"),
                                        jet::RecordsetType::Snapshot, {laskuntunniste});
    QList<Tiliointirivi> rivit;
    for (; !rs->eof(); rs->moveNext()) {
        Tiliointirivi rivi;
        for (int i = 0; i < rs->fieldCount(); ++i) rivi << rs->value(i);
        rivit << rivi;
    }
    return rivit;
}

}  // namespace

const QStringList& viestityypit()
{
    static const QStringList tyypit{QStringLiteral("1 = viite"), QStringLiteral("2 = laskun tiedot (asno, lsno, pvm)"),
                                    QStringLiteral("3 = 60 merkin pituinen vapaa viesti"),
                                    QStringLiteral("5 = 70 merkin pituinen vapaa viesti"),
                                    QStringLiteral("6 = pitkä viesti, max 420 merkkiä")};
    return tyypit;
}

int viestityypinIndeksi(const QString& viestinTyyppi)
{
    const QStringList& tyypit = viestityypit();
    for (int i = 0; i < tyypit.size(); ++i)
        if (viestinTyyppi.left(1) == tyypit[i].left(1)) return i;
    return 0;
}

bool viestiKaytossa(int indeksi)
{
    return indeksi >= 2;
}

QString viestityyppiPolku()
{
    return gYrityksenHakemisto + viestityyppiTiedosto;
}

QString valuuttapaikkaPolku()
{
    return gYrityksenHakemisto + valuuttapaikkaTiedosto;
}

QString oletusviestityyppi()
{
    return fe_LueAsetus(viestityyppiPolku(), QString(), QStringLiteral("lstViestinTyyppi"));
}

bool valuuttaEnnenSummaa()
{
    return fe_LueAsetus(valuuttapaikkaPolku(), QString(), QStringLiteral("optEnnenSummaa")) == QLatin1String("True");
}

QString summaTekstina(double summa)
{
    return tulosteapu::summaTekstina(summa).trimmed();
}

Korjattava lueKorjattava(jet::Database& kanta, const QString& reskontratunniste)
{
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT * FROM Ostolaskut WHERE Reskontratunniste = ?"),
                                        jet::RecordsetType::Snapshot, {reskontratunniste});
    if (rs->eof()) jet::raise(jet::errNoCurrentRecord);
    Korjattava lasku;
    lasku.reskontratunniste = reskontratunniste;
    lasku.laskuntunniste = kentanTeksti(rs->value(QStringLiteral("Laskuntunniste")));
    for (const auto& [kentta, laatikko] : tekstikentat()) lasku.tekstit.insert(laatikko, kentanTeksti(rs->value(kentta)));
    const QVariant summa = rs->value(QStringLiteral("Summa"));
    lasku.tekstit.insert(QStringLiteral("txtSummaValuutassa"), summanTeksti(rs->value(QStringLiteral("Laskun summa valuutassa"))));
    lasku.tekstit.insert(QStringLiteral("txtSumma"), summanTeksti(summa));
    kassaAlennus(lasku, summa, rs->value(QStringLiteral("Kassasumma")));
    lasku.viestityyppi = viestityypinIndeksi(kentanTeksti(rs->value(QStringLiteral("Viestin tyyppi"))));
    lasku.tiliointirivit = tiliointirivit(kanta, lasku.laskuntunniste);
    return lasku;
}

}  // namespace ostolaskunsyotto
