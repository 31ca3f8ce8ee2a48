#include "register/komuokkaa.h"

#include "common/euro.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/os/files.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

namespace {

const QString sahkoposti = QStringLiteral("Sähköposti");

// Whether the current row is still stored: another workstation may have deleted it.
bool tallessa(const jet::Recordset& rs)
{
    try {
        rs.value(0);
        return true;
    } catch (const vb::Error& virhe) {
        if (virhe.number() != jet::errRecordDeleted) throw;
        return false;
    }
}

}  // namespace

void korvaaKentassa(const jet::FieldDef& kentta, const QString& vanha, const QString& uusi)
{
    const QString kanta = os::nativePath(gKortistoKanta);
    switch (kentta.type) {
    case jet::DaoType::Integer:
    case jet::DaoType::Long: se_RsMuutaInteger(kanta, gKortistoTaulu, kentta.name, vanha, uusi); break;
    case jet::DaoType::Double: se_RsMuutaDouble(kanta, gKortistoTaulu, kentta.name, vanha, uusi); break;
    case jet::DaoType::Date: se_RsMuutaDate(kanta, gKortistoTaulu, kentta.name, vanha, uusi); break;
    case jet::DaoType::Text:
    case jet::DaoType::Memo: se_RsMuutaString(kanta, gKortistoTaulu, kentta.name, vanha, uusi); break;
    default: break;
    }
}

bool poistaNykyinenRivi(jet::Recordset& rs)
{
    if (rs.recordCount() > 0 && rs.hasCurrentRecord()) {
        try {
            rs.remove();
        } catch (const vb::Error& virhe) {
            // Another workstation deleted the row first: it is gone, as asked.
            if (virhe.number() != jet::errRecordDeleted) throw;
        }
    }
    if (rs.recordCount() == 0) return false;
    do
        rs.moveNext();
    while (!rs.eof() && !tallessa(rs));
    if (!rs.eof()) return true;
    rs.moveLast();
    while (!rs.bof() && !tallessa(rs)) rs.movePrevious();
    return !rs.bof();
}

Sahkopostit sahkopostiosoitteet(const jet::Recordset& rs)
{
    const auto rivit = rs.clone();
    const int kentta = rivit->fieldIndex(sahkoposti);
    if (kentta < 0) throw vb::Error(3265, sahkoposti);
    Sahkopostit osoitteet;
    if (rivit->recordCount() == 0) return osoitteet;
    QStringList lista;
    for (rivit->moveFirst(); !rivit->eof(); rivit->moveNext()) {
        const QVariant arvo = rivit->value(kentta);
        const QString teksti = arvo.isNull() ? QString() : arvo.toString();
        if (teksti.trimmed().isEmpty() || !teksti.contains(QLatin1Char('@'))) continue;
        lista << fe_IlmanRivinvaihtoja(teksti);
    }
    return {lista.join(QLatin1Char(',')), static_cast<int>(lista.size())};
}

void KopioiSahkopostiosoitteetLeikepoydalle(const jet::Recordset& rs)
{
    trapped(0, "KoAsTuote", "KopioiSahkopostiosoitteetLeikepoydalle", [&] {
        ui::clipboard().clear();
        ui::BusyCursor odota;
        if (rs.fieldIndex(sahkoposti) < 0) {
            ui::MsgBox(QStringLiteral("Sähköpostia varten tulee olla Sähköposti -niminen kenttä tietokannassa"),
                       ui::vbCritical, QStringLiteral("Toimii vain asiakaskortisto tilassa, ei kopioitu"));
            return;
        }
        const Sahkopostit osoitteet = sahkopostiosoitteet(rs);
        if (osoitteet.maara == 0) {
            ui::MsgBox(QStringLiteral("Tarkista, että Sähköposti -kentässä on sähköpostiosoitteita"), ui::vbOKOnly,
                       QStringLiteral("EI SÄHKÖPOSTIOSOITTEITA"));
            return;
        }
        ui::clipboard().setText(osoitteet.lista);
        ui::MsgBox(QStringLiteral("Sähköpostiosoitteet %1 kpl kopioitu leikepöydälle").arg(osoitteet.maara));
    });
}

void aakkostaKortisto(const QString& kentta, const QString& jarjestyssana)
{
    const QString kanta = os::nativePath(gKortistoKanta);
    if (aakkostaTaulu(kanta, gKortistoTaulu, kentta, jarjestyssana) != Aakkostus::KopioEpaonnistui) return;
    ui::MsgBox(QStringLiteral(
        "Aakkostaminen ei onnistunut edellä mainitun pulman vuoksi. Ratkaise pulma ja kokeile uudelleen."));
}

QString jarjestyssana(const QString& valinta)
{
    if (valinta == QLatin1String("optNumeerinen")) return QStringLiteral("NUMEERINEN");
    if (valinta == QLatin1String("optLaskeva")) return QStringLiteral("DESC");
    if (valinta == QLatin1String("optPaikkaNouseva")) return QStringLiteral("PAIKKANOUSEVA");
    if (valinta == QLatin1String("optPaikkaLaskeva")) return QStringLiteral("PAIKKALASKEVA");
    return QStringLiteral("ASC");
}
