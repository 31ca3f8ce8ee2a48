/*
 * Lets the user choose the field a data control's records are sorted by, then gives the control a
 * recordset opened in that order. The fields travel to the dialog as two lists with matching
 * positions, one of shown names and one of real names, and the choice comes back in the dialog's
 * tag as an ORDER BY clause. A type mismatch on a field whose shown name speaks of a date ends in
 * a message; other errors go on to the caller.
 */
#include "common/euro.h"

#include "common/frmjarjestysvalinta.h"
#include "core/numerot.h"
#include "platform/jet/recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

namespace {

constexpr int tyyppiristiriita = 3464;

// A field "… mk" is shown in the company's currency.
QString naytettavaNimi(const QString& kentta)
{
    if (!kentta.toLower().endsWith(QLatin1String(" mk"))) return kentta;
    return kentta.left(kentta.size() - 2) + fe_Rahayksikko();
}

}  // namespace

void se_aakkostaRs(ui::DataControl& data)
{
    // Declared outside the try so that the catch block can still name the chosen field.
    QString naytetty;
    try {
        const std::shared_ptr<jet::Recordset> rs = data.recordset();
        if (!rs) return;
        QStringList naytettavat, kentat;
        int valittu = -1;
        const QString nykyinen = rs->sort();
        for (const jet::FieldDef& kentta : rs->fields()) {
            // Stays -1 when the present sort is not exactly one quoted field name.
            if (nykyinen.compare(jet::quoteIdentifier(kentta.name), Qt::CaseInsensitive) == 0) valittu = kentat.size();
            kentat << kentta.name;
            naytettavat << naytettavaNimi(kentta.name);
        }
        frmJarjestysvalinta valinta(naytettavat, kentat, valittu);
        valinta.exec();
        if (valinta.tag().isEmpty()) return;
        const QString jarjestys = valinta.tag().mid(QStringLiteral("ORDER BY ").size());
        // A tag "ORDER BY [Summa]" leaves "[Summa]", and cutting one character from each end gives
        // the name to look up.
        naytetty = naytettavat.value(kentat.indexOf(jarjestys.mid(1, jarjestys.size() - 2)));
        rs->setSort(jarjestys);
        std::shared_ptr<jet::Recordset> jarjestetty = rs->openRecordset();
        jarjestetty->setSort(jarjestys);
        ui::DataControl::storeTypedChanges(*rs);
        data.setRecordset(jarjestetty);
        ui::DataControl::announce(*jarjestetty);
    } catch (const vb::Error& virhe) {
        const QString pieni = naytetty.toLower();
        if (virhe.number() != tyyppiristiriita
            || !(pieni.contains(QStringLiteral("päivä")) || pieni.contains(QStringLiteral("pvm"))))
            throw;
        ui::MsgBox(QStringLiteral("En voi järjestää kentän '") + naytetty
                   + QStringLiteral(
                       "' mukaan, koska se puuttuu jostakin tapahtumasta (esim. ENSU tai postiennakko). Ennen kuin "
                       "yrität järjestää uudellee, poistu myyntireskontrasta ja palaa siihen uudelleen."));
    }
}
