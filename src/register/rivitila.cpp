#include "register/rivitila.h"

#include "common/csvyhdistys.h"
#include "common/euro.h"
#include "common/iban.h"
#include "common/tekstit.h"
#include "core/globals.h"
#include "platform/ui/view_writes.h"
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "register/koastuote.h"
#include "register/osakortisto.h"

namespace {

const QString myyjat = QStringLiteral("Myyjät");

QString tekstina(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : arvo.toString();
}

}  // namespace

void numeroiRivi(jet::Recordset& rs)
{
    const int kentta = rs.fieldIndex(QStringLiteral("numero"));
    if (kentta < 0 || !tekstina(rs.value(kentta)).trimmed().isEmpty()) return;
    tallennaVapaaMyyjanumero(rs, gKortistoTaulu, rs.field(kentta).name);
}

void lisaaRiviEteen(jet::Recordset& rs)
{
    const auto kopio = rs.clone();
    kopio->setBookmark(rs.bookmark());
    const jet::Bookmark paikka = rs.bookmark();
    const int riveja = rs.recordCount();
    se_RsLisaaEteen(*kopio);
    rs.moveLast();
    rs.moveFirst();
    // On the new empty row, or where the recordset stood when a failure left none.
    rs.setBookmark(kopio->recordCount() > riveja ? kopio->bookmark() : paikka);
    numeroiRivi(rs);
}

void kopioiRajattuun(const jet::Recordset& rs)
{
    jet::Database kanta = avaaRajattu();
    kopioiRivi(rs, *kanta.openRecordset(QStringLiteral("zzRajattu"), jet::RecordsetType::Table));
}

void poistaRivit(jet::Recordset& rs, const QList<jet::Bookmark>& rivit)
{
    deleteRecordsOrNone(rs, rivit);
    rs.moveNext();
    if (rs.eof() && rs.recordCount() > 0) rs.moveLast();
}

void etsiSeuraavaIlmanIbania(jet::Recordset& rs)
{
    const QString ehto = QStringLiteral("'' & IBAN = ''");
    if (!rs.hasCurrentRecord()) return;
    const jet::Bookmark alku = rs.bookmark();
    rs.findNext(ehto);
    if (!rs.noMatch()) return;
    rs.findFirst(ehto);
    if (rs.noMatch()) rs.setBookmark(alku);
}

void korvaaRivinvaihdot(jet::Recordset& rs)
{
    const auto kopio = rs.clone();
    jet::Transaction tapahtuma(*kopio, jet::Transaction::Mode::Immediate);
    if (kopio->recordCount() > 0) kopio->moveFirst();
    for (; !kopio->eof(); kopio->moveNext()) {
        // A row with nothing to replace is saved as it is: left alone.
        QList<QPair<int, QString>> muutetut;
        for (int i = 0; i < kopio->fieldCount(); ++i) {
            if (kopio->field(i).type != jet::DaoType::Text) continue;
            const QString vanha = tekstina(kopio->value(i));
            QString arvo = vanha;
            for (const char* merkki : {"\r", "\n", "\t"})
                arvo = fe_KorvaaKaikki(arvo, QString::fromLatin1(merkki), QStringLiteral(" "));
            if (arvo != vanha) muutetut.append({i, arvo});
        }
        if (muutetut.isEmpty()) continue;
        kopio->edit();
        for (const auto& [kentta, arvo] : muutetut) kopio->setValue(kentta, arvo);
        kopio->update();
    }
    tapahtuma.commit();
}

void vertaaSuomitiliaJaIbania()
{
    vertaaTiliaJaIbania(os::nativePath(Myyjakortisto()), myyjat, QStringLiteral("Tili"),
                        QStringLiteral("~veriba3.tmp"), QStringLiteral("~veriba4.tmp"));
}
