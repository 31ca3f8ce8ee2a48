#include "register/rivitila.h"

#include "common/csvyhdistys.h"
#include "common/iban.h"
#include "common/leikepoyta.h"
#include "common/tekstit.h"
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "register/koastuote.h"
#include "reports/myyjatilastot.h"
#include "core/globals.h"

namespace {

const QString myyjat = QStringLiteral("Myyjät");

QString tekstina(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : arvo.toString();
}

bool tiliJaIbanEriavat(const jet::Recordset& rs)
{
    const QString tili = tekstina(rs.value(QStringLiteral("Tili")));
    if (tili.trimmed().isEmpty()) return false;
    return fe_IlmanValilyonteja(tekstina(rs.value(QStringLiteral("IBAN"))))
           != fe_IlmanValilyonteja(fe_IBAN(tili, 1));
}

// An empty table of the register's sellers' layout in a new temporary database of the company.
jet::Database tyhjaMyyjaTaulu(const QString& rekisteri)
{
    const QString polku = os::nativePath(gYrityksenHakemisto + QStringLiteral("~veriba3.tmp"));
    jet::removeDatabaseFile(polku);
    jet::Database kanta = jet::Database::create(polku);
    kanta.execute(QStringLiteral("SELECT Myyjät.* INTO Myyjät FROM Myyjät IN ") + jet::quoteText(rekisteri));
    kanta.execute(QStringLiteral("DELETE * FROM Myyjät"));
    return kanta;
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
    se_RsLisaaEteen(*kopio);
    rs.moveLast();
    rs.moveFirst();
    rs.setBookmark(paikka);
    numeroiRivi(rs);
}

void kopioiRivi(const jet::Recordset& lahde, jet::Recordset& kohde)
{
    kohde.addNew();
    for (int i = 0; i < lahde.fieldCount() && i < kohde.fieldCount(); ++i) kohde.setValue(i, lahde.value(i));
    kohde.update();
}

void kopioiRajattuun(const jet::Recordset& rs)
{
    jet::Database kanta = jet::Database::open(os::nativePath(gKortistoKanta));
    kopioiRivi(rs, *kanta.openRecordset(QStringLiteral("zzRajattu"), jet::RecordsetType::Table));
}

void poistaRivit(jet::Recordset& rs, const QList<jet::Bookmark>& rivit)
{
    for (const jet::Bookmark rivi : rivit) {
        rs.setBookmark(rivi);
        rs.remove();
    }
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
    jet::Transaction tapahtuma(*kopio);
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
    const QString rekisteri = os::nativePath(Myyjakortisto());
    jet::Database lista = tyhjaMyyjaTaulu(rekisteri);
    const auto listatut = lista.openRecordset(myyjat, jet::RecordsetType::Table);
    {
        jet::Database kanta = jet::Database::open(rekisteri, jet::OpenMode::ReadOnly);
        const auto rs = kanta.openRecordset(myyjat, jet::RecordsetType::Snapshot);
        jet::Transaction tapahtuma(lista);
        for (; !rs->eof(); rs->moveNext())
            if (tiliJaIbanEriavat(*rs)) kopioiRivi(*rs, *listatut);
        tapahtuma.commit();
    }
    if (listatut->recordCount() == 0) return;
    ui::MsgBox(QStringLiteral("Löytyi rivejä, joissa suomalainen tili ja IBAN eivät täsmää keskenään.\nNäytän ne Muistiossa"));
    listatut->moveFirst();
    se_RsRuudulleMuistioonTab(*listatut, gYrityksenHakemisto + QStringLiteral("~veriba4.tmp"));
}
