#include "core/tietokanta.h"
#include "core/tietokanta_kopio.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/vaihto.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <span>

namespace {

const char* const moduuli = "Tietokanta";

struct Kentta {
    const char* nimi;
    const char* tyyppi;
};

const Kentta ostolaskut[] = {
    {"Reskontratunniste", "TEXT (255)"},
    {"Laskuntunniste", "TEXT (255)"},
    {"Tila", "TEXT (255)"},
    {"Myyjän nimi", "TEXT (255)"},
    {"Myyjän nro", "TEXT (255)"},
    {"Myyjän pankki", "TEXT (255)"},
    {"Myyjän tili", "TEXT (255)"},
    {"Tavaran selostus", "TEXT (255)"},
    {"Laskunnumero", "TEXT (255)"},
    {"Viitenumero", "TEXT (255)"},
    {"Laskun pvm", "DATETIME"},
    {"Laskun summa valuutassa", "DOUBLE"},
    {"Laskun valuutta", "TEXT (255)"},
    {"Summa", "DOUBLE"},
    {"Eräpäivä", "DATETIME"},
    {"Kassasumma", "DOUBLE"},
    {"Kassapäivä", "DATETIME"},
    {"Monesko suoritus", "TEXT (255)"},
    {"Suorituspäivä", "DATETIME"},
    {"Alennus", "DOUBLE"},
    {"Ylikorko", "DOUBLE"},
    {"Suoritus", "DOUBLE"},
    {"Maksutili", "TEXT (255)"},
    {"Avoinna valuuttaa", "DOUBLE"},
    {"Avoinna", "DOUBLE"},
    {"Maksuehdotus", "TEXT (255)"},
    {"Maksueränumero", "TEXT (255)"},
    {"Suorituksen tositenumero", "TEXT (255)"},
    {"Viivästyskorko", "TEXT (255)"},
    {"Tositenumero", "TEXT (255)"},
    {"Viestin tyyppi", "TEXT (255)"},
    {"Viesti", "MEMO"},
    {"IBAN", "TEXT (255)"},
    {"BIC", "TEXT (255)"},
    {"Osoite1", "TEXT (255)"},
    {"Osoite2", "TEXT (255)"},
    {"Maakoodi", "TEXT (255)"},
    {"endToEndViesti", "TEXT (255)"},
    {"muistio", "TEXT (255)"},
};

const Kentta maksuerat[] = {
    {"Numero", "TEXT (255)"},
    {"Päivämäärä", "TEXT (255)"},
    {"Laskuja kpl", "TEXT (255)"},
    {"Laskujen summa", "DOUBLE"},
};

// The two posting tables differ only in the name of their first field.
const Kentta tiliointirivit[] = {
    {"Laskuntunniste", "TEXT (255)"}, {"Ostor kp", "TEXT (255)"}, {"Kirjanp kp", "TEXT (255)"},
    {"Selite", "TEXT (255)"},         {"Selite2", "TEXT (255)"},  {"Debet", "TEXT (255)"},
    {"Kredit", "TEXT (255)"},         {"Summa", "DOUBLE"},
};

const Kentta tiliointipohjat[] = {
    {"Tunniste", "TEXT (255)"}, {"Ostor kp", "TEXT (255)"}, {"Kirjanp kp", "TEXT (255)"}, {"Selite", "TEXT (255)"},
    {"Selite2", "TEXT (255)"},  {"Debet", "TEXT (255)"},    {"Kredit", "TEXT (255)"},     {"Summa", "DOUBLE"},
};

struct Taulu {
    const char* nimi;
    std::span<const Kentta> kentat;
};

const Taulu kirjanpitotaulut[] = {
    {"Ostolaskut", ostolaskut},
    {"Maksuerät", maksuerat},
    {"Tiliöintirivit", tiliointirivit},
    {"Tiliöintipohjat", tiliointipohjat},
};

const Taulu tiliointitaulut[] = {kirjanpitotaulut[2], kirjanpitotaulut[3]};

struct Hakuindeksi {
    const char* nimi;
    const char* taulu;
    const char* kentta;
};

// The due date sorts the open items; the state selects them; the identifiers join an invoice to
// its postings and find a row; the invoice number finds the earlier copies of an imported invoice.
const Hakuindeksi hakuindeksit[] = {
    {"OstolaskutEräpäivä", "Ostolaskut", "Eräpäivä"},
    {"OstolaskutTila", "Ostolaskut", "Tila"},
    {"OstolaskutLaskuntunniste", "Ostolaskut", "Laskuntunniste"},
    {"OstolaskutReskontratunniste", "Ostolaskut", "Reskontratunniste"},
    {"OstolaskutLaskunnumero", "Ostolaskut", "Laskunnumero"},
    {"TiliöintirivitLaskuntunniste", "Tiliöintirivit", "Laskuntunniste"},
};

QString luontilause(const Taulu& taulu)
{
    QStringList sarakkeet;
    for (const Kentta& kentta : taulu.kentat)
        sarakkeet << jet::quoteIdentifier(QString::fromUtf8(kentta.nimi)) + QLatin1Char(' ')
                + QLatin1String(kentta.tyyppi);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(jet::quoteIdentifier(QString::fromUtf8(taulu.nimi)), sarakkeet.join(QLatin1String(", ")));
}

jet::Database avaa(const QString& tietokanta, jet::OpenMode tapa = jet::OpenMode::Shared)
{
    return jet::Database::open(os::nativePath(tietokanta), tapa);
}

// ---- the posting tables ----------------------------------------------------------------------

bool onKentta(const QList<jet::FieldDef>& kentat, const QString& nimi)
{
    return std::any_of(kentat.begin(), kentat.end(), [&](const jet::FieldDef& kentta) {
        return kentta.name.compare(nimi, Qt::CaseInsensitive) == 0;
    });
}

bool onAjantasalla(const jet::Database& kanta, const Taulu& taulu)
{
    const std::optional<jet::SchemaInfo::Table> tallennettu = kanta.findTable(QString::fromUtf8(taulu.nimi));
    return tallennettu && tallennettu->fields.size() == qsizetype(taulu.kentat.size());
}

bool tiliointitaulutAjantasalla(const QString& tietokanta)
{
    const jet::Database kanta = avaa(tietokanta, jet::OpenMode::ReadOnly);
    return std::all_of(std::begin(tiliointitaulut), std::end(tiliointitaulut),
                       [&](const Taulu& taulu) { return onAjantasalla(kanta, taulu); });
}

bool hakuindeksitPaikallaan(const jet::Database& kanta)
{
    return std::all_of(std::begin(hakuindeksit), std::end(hakuindeksit),
                       [&](const Hakuindeksi& indeksi) { return kanta.hasIndex(QString::fromUtf8(indeksi.nimi)); });
}

// An index only speeds reading: a ledger another program holds, or one of an older layout
// without the field, is entered as it is, and the next entry tries again.
void lisaaPuuttuvatHakuindeksit(const QString& tietokanta)
{
    try {
        if (hakuindeksitPaikallaan(avaa(tietokanta, jet::OpenMode::ReadOnly))) return;
        jet::Database kanta = avaa(tietokanta);
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
        luoHakuindeksit(kanta);
        tapahtuma.commit();
    } catch (const vb::Error&) {}
}

QString varakopionNimi(const QString& tietokanta)
{
    return tietokanta.left(tietokanta.size() - 4) + QStringLiteral("_kvo_")
        + vb::Now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".var");
}

void poistaTauluJosOn(jet::Database& kanta, const QString& taulu)
{
    if (kanta.hasTable(taulu)) kanta.execute(QStringLiteral("DROP TABLE ") + kanta.quotedTable(taulu));
}

qint64 rivimaara(jet::Database& kanta, const QString& taulu)
{
    return kanta.openRecordset(QStringLiteral("SELECT Count(*) FROM ") + kanta.quotedTable(taulu))
        ->value(0)
        .toLongLong();
}

// The old rows go through a scratch copy, so that the new table has the fields in their order;
// the transaction around it means the table is either the old one or the new one with every row.
void rakennaJarjestykseen(jet::Database& kanta, const Taulu& taulu, const QString& nimi)
{
    const QString siirto = QStringLiteral("zzSelite2siirto");
    poistaTauluJosOn(kanta, siirto);
    kanta.execute(
        QStringLiteral("SELECT * INTO %1 FROM %2").arg(jet::quoteIdentifier(siirto), kanta.quotedTable(nimi)));
    kanta.execute(QStringLiteral("DROP TABLE ") + kanta.quotedTable(nimi));
    kanta.execute(luontilause(taulu));
    kanta.execute(
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(kanta.quotedTable(nimi), kanta.quotedTable(siirto)));
    if (rivimaara(kanta, nimi) != rivimaara(kanta, siirto)) jet::raise(jet::errReserved, nimi);
    kanta.execute(QStringLiteral("DROP TABLE ") + kanta.quotedTable(siirto));
}

bool kentatKuuluvatTauluun(const QList<jet::FieldDef>& kentat, const Taulu& taulu)
{
    return std::all_of(kentat.begin(), kentat.end(), [&](const jet::FieldDef& kentta) {
        return std::any_of(taulu.kentat.begin(), taulu.kentat.end(), [&](const Kentta& oma) {
            return kentta.name.compare(QString::fromUtf8(oma.nimi), Qt::CaseInsensitive) == 0;
        });
    });
}

// A table of the older layout lacks Selite2. One that also holds fields of its own keeps them
// and gets Selite2 at its end, so that nothing stored is lost.
void paivitaTiliointitaulu(jet::Database& kanta, const Taulu& taulu)
{
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    const std::optional<jet::SchemaInfo::Table> tallennettu = kanta.findTable(QString::fromUtf8(taulu.nimi));
    if (!tallennettu) {
        kanta.execute(luontilause(taulu));
    } else {
        const QList<jet::FieldDef>& kentat = tallennettu->fields;
        if (!onKentta(kentat, QStringLiteral("Selite2"))) {
            if (kentatKuuluvatTauluun(kentat, taulu))
                rakennaJarjestykseen(kanta, taulu, tallennettu->name);
            else
                kanta.appendField(tallennettu->name, jet::FieldDef{QStringLiteral("Selite2"), jet::DaoType::Text, 255});
        }
    }
    tapahtuma.commit();
}

// Another program may hold the ledger for a moment; the window stays responsive meanwhile.
template <class F>
void lukittunaUudelleen(F&& tyo)
{
    constexpr int yrityksia = 5;
    for (int kerta = 1;; ++kerta) {
        try {
            tyo();
            return;
        } catch (const vb::Error& virhe) {
            if (kerta == yrityksia || virhe.number() != jet::errCouldNotLock) throw;
        }
        QCoreApplication::processEvents();
    }
}

// ---- refilling in order ----------------------------------------------------------------------

bool onNumero(const QVariant& arvo)
{
    if (arvo.isNull() || arvo.typeId() != QMetaType::QString) return true;
    QString teksti = arvo.toString();
    teksti.remove(QLatin1Char(' '));
    teksti.replace(QLatin1Char(','), QLatin1Char('.'));
    bool luku = false;
    teksti.toDouble(&luku);
    return luku || teksti.isEmpty();
}

bool vainNumeroita(jet::Database& kanta, const QString& taulu, const QString& kentta)
{
    const auto rs = kanta.openRecordset(
        QStringLiteral("SELECT %1 FROM %2").arg(kanta.quotedField(taulu, kentta), kanta.quotedTable(taulu)),
        jet::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        if (!onNumero(rs->value(0))) return false;
    return true;
}

QString jarjestysLause(jet::Database& kanta, const QString& taulu, const QString& kentta, const QString& kentta2,
                       const QString& jarjestys)
{
    const QString koodi = jarjestys.toUpper();
    if (koodi == QLatin1String("ASC") || koodi == QLatin1String("DESC"))
        return QStringLiteral("ORDER BY %1 %2").arg(kanta.quotedField(taulu, kentta), koodi);
    if (koodi == QLatin1String("NUMEERINEN"))
        return QStringLiteral("ORDER BY VAL('' & %1) ASC").arg(kanta.quotedField(taulu, kentta));
    if (koodi == QLatin1String("PAIKKANOUSEVA") || koodi == QLatin1String("PAIKKALASKEVA")) {
        const QString toinen = kentta2.isEmpty() ? QStringLiteral("Nimi") : kentta2;
        return QStringLiteral("ORDER BY Trim(Mid(%1,6)) %2, %3 ASC")
            .arg(kanta.quotedField(taulu, QStringLiteral("Paikka")),
                 koodi == QLatin1String("PAIKKANOUSEVA") ? QStringLiteral("ASC") : QStringLiteral("DESC"),
                 kanta.quotedField(taulu, toinen));
    }
    vb::raise(5, QStringLiteral("Tuntematon järjestys ") + jarjestys);
}

// The name of the table's counter field, whose numbers are the rows' order; none when it has none.
std::optional<QString> laskurikentta(const jet::Database& kanta, const QString& taulu)
{
    for (const jet::FieldDef& kentta : kanta.fields(taulu))
        if (kentta.counter) return kentta.name;
    return std::nullopt;
}

// A numeric order of a field that holds other values too falls back to the text order.
QString toteutuvaJarjestys(jet::Database& kanta, const QString& taulu, const QString& kentta, const QString& jarjestys)
{
    if (jarjestys.toUpper() != QLatin1String("NUMEERINEN") || vainNumeroita(kanta, taulu, kentta)) return jarjestys;
    return QStringLiteral("ASC");
}

void kerroEiNumeerinen(const QString& kentta)
{
    ui::MsgBox(QStringLiteral("kentässä ") + kentta + QStringLiteral(" muitakin kuin numeerisia arvoja"), ui::vbOKOnly,
               QStringLiteral("NUMEERINEN AAKKOSTUS EI ONNISTU !"));
}

QString numeerinenTaiTekstina(jet::Database& kanta, const QString& taulu, const QString& kentta, const QString& kentta2,
                              const QString& jarjestys)
{
    const QString toteutuva = toteutuvaJarjestys(kanta, taulu, kentta, jarjestys);
    if (toteutuva == jarjestys) return jarjestysLause(kanta, taulu, kentta, kentta2, jarjestys);
    kerroEiNumeerinen(kentta);
    return jarjestysLause(kanta, taulu, kentta, {}, toteutuva);
}

// Empties the target, refills it from the source in the order and drops the source; `lause`
// follows the statement under way.
void taytaJarjestyksessa(jet::Database& kanta, const QString& kohdetaulu, const QString& lahdetaulu,
                         const QString& jarjestyksessa, QString& lause)
{
    if (kanta.hasTable(kohdetaulu)) {
        lause = QStringLiteral("DELETE * FROM ") + kanta.quotedTable(kohdetaulu);
        kanta.execute(lause);
    }
    lause = QStringLiteral("INSERT INTO %1 SELECT * FROM %2 %3")
                .arg(kanta.quotedTable(kohdetaulu), kanta.quotedTable(lahdetaulu), jarjestyksessa);
    kanta.execute(lause);
    lause = QStringLiteral("DROP TABLE ") + kanta.quotedTable(lahdetaulu);
    kanta.execute(lause);
}

// The fields of a copy: the values, not the numbering or the rules of the source.
QList<jet::FieldDef> kopionKentat(QList<jet::FieldDef> kentat)
{
    for (jet::FieldDef& kentta : kentat) {
        kentta.counter = false;
        kentta.required = false;
        if (kentta.type == jet::DaoType::Text) kentta.size = 255;
    }
    return kentat;
}

}  // namespace

QString valitseKvoTiedosto(const QString& otsikko, const QString& kansio, const QString& suodatin)
{
    ui::FileDialog valinta;
    valinta.title = otsikko;
    valinta.folder = kansio;
    valinta.filter = suodatin;
    valinta.defaultExtension = QStringLiteral("kvo");
    return ui::prompts().openFile(valinta);
}

void ValitseKvo()
{
    trapped(0, moduuli, "ValitseKvo", [&] {
        const QString kansio = gYrityksenHakemisto;
        gOstoreskontraKanta.clear();
        // Without a company folder the ledger's path would name a file at the file-system root.
        if (fe_TiedostonNimiOsa(ilmanLoppuerottimia(kansio)).isEmpty()) return;
        // A restore killed while it swapped the company's files is finished first: the ledger
        // may wait beside its place, and an empty one made there would take it. While another
        // program swaps or reads them, the company is not entered.
        try {
            viimeisteleVaihto(kansio);
        } catch (const KansioKaytossa& kaytossa) {
            kerroKansioKaytossa(kaytossa);
            return;
        }
        gOstoreskontraKanta = kansio + fe_TiedostonNimiOsa(ilmanLoppuerottimia(kansio)) + QStringLiteral(".kvo");
        if (fe_OnkoTiedosto(gOstoreskontraKanta)) return;
        if (fe_OnkoTiedosto(kansio + QStringLiteral("*.kvo"))) {
            gOstoreskontraKanta = valitseKvoTiedosto(QStringLiteral("Valitse ostoreskontratietokanta"), kansio,
                                                     QStringLiteral("Ostoreskontratietokannat (*.kvo)|*.kvo"));
            return;
        }
        LuoTietokanta(gOstoreskontraKanta);
        // A ledger that could not be created is no ledger to enter the company with.
        if (!fe_OnkoTiedosto(gOstoreskontraKanta)) gOstoreskontraKanta.clear();
    });
}

void luoTietokantatiedosto(const QString& polku, const std::function<void(jet::Database&)>& luoTaulut)
{
    jet::Database::createWhole(polku, {}, [&](jet::Database& kanta) {
        jet::Transaction tapahtuma(kanta);
        luoTaulut(kanta);
        tapahtuma.commit();
    });
}

void LuoTietokanta(const QString& tietokanta)
{
    trapped(0, moduuli, "LuoTietokanta", [&] {
        luoTietokantatiedosto(os::nativePath(tietokanta), [](jet::Database& kanta) {
            for (const Taulu& taulu : kirjanpitotaulut) kanta.execute(luontilause(taulu));
            luoHakuindeksit(kanta);
        });
    });
}

void LisaaSelite2kenttaTiliointiin()
{
    trapped(0, moduuli, "LisaaSelite2kenttaTiliointiin", [&] {
        if (!tiliointitaulutAjantasalla(gOstoreskontraKanta)) {
            const QString kopio = varakopionNimi(gOstoreskontraKanta);
            se_KopioiTiedosto(gOstoreskontraKanta, kopio);
            if (!fe_OnkoTiedosto(kopio)) return;
            jet::Database kanta = avaa(gOstoreskontraKanta);
            for (const Taulu& taulu : tiliointitaulut) lukittunaUudelleen([&] { paivitaTiliointitaulu(kanta, taulu); });
            kanta.close();
        }
        lisaaPuuttuvatHakuindeksit(gOstoreskontraKanta);
    });
}

void luoHakuindeksit(jet::Database& kanta)
{
    for (const Hakuindeksi& indeksi : hakuindeksit) {
        const QString nimi = QString::fromUtf8(indeksi.nimi);
        if (kanta.hasIndex(nimi)) continue;
        const QString taulu = QString::fromUtf8(indeksi.taulu);
        kanta.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(jet::quoteIdentifier(nimi), kanta.quotedTable(taulu),
                               kanta.quotedField(taulu, QString::fromUtf8(indeksi.kentta))));
    }
}

bool fe_OnkoTaulu(const QString& tietokanta, const QString& taulu)
{
    const QString vaihe = QStringLiteral("tietokanta: ") + tietokanta + QStringLiteral(", taulu: ") + taulu;
    return trapped(
        0, moduuli, "fe_OnkoTaulu", false,
        [&] {
            const jet::Database kanta = avaa(tietokanta, jet::OpenMode::ReadOnly);
            const QString haettu = taulu.toLower();
            const QStringList nimet = kanta.tableNames(true);
            return std::any_of(nimet.begin(), nimet.end(),
                               [&](const QString& nimi) { return nimi.toLower() == haettu; });
        },
        &vaihe);
}

QString fe_KentanNimi(const jet::Recordset& rs, int kentta)
{
    return rs.field(kentta).name;
}

bool fe_OnkoNykyinenTietue(jet::Recordset& rs)
{
    try {
        if (rs.recordCount() < 1) return false;
        try {
            rs.bookmark();
        } catch (const vb::Error& virhe) {
            if (virhe.number() != jet::errNoCurrentRecord) return false;
            rs.moveFirst();
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool fe_OnnistuikoKopioiRsTauluksi(jet::Recordset& rs, const QString& tietokanta, const QString& taulu)
{
    return trapped(0, moduuli, "fe_OnnistuikoKopioiRsTauluksi", false, [&] {
        kopioiRsTauluksi(rs, tietokanta, taulu);
        return true;
    });
}

void kopioiRsTauluksi(jet::Recordset& rs, const QString& tietokanta, const QString& taulu)
{
    jet::Database kanta = avaa(tietokanta);
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    poistaTauluJosOn(kanta, taulu);
    const QList<jet::FieldDef> kentat = kopionKentat(rs.fields());
    kanta.createTable(taulu, kentat);
    const auto kohde = kanta.openRecordset(taulu, jet::RecordsetType::Table);
    if (rs.recordCount() > 0) rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        kohde->addNew();
        for (int i = 0; i < kentat.size(); ++i) kohde->setValue(kentat[i].name, rs.value(i));
        kohde->update();
    }
    tapahtuma.commit();
}

void se_PalautaTauluAakkostettuna(const QString& tietokanta, const QString& kohdetaulu, const QString& lahdetaulu,
                                  const QString& kentta, const QString& kentta2, const QString& jarjestys)
{
    QString lause = QStringLiteral("se_PalautaTauluAakkostettuna");
    try {
        jet::Database kanta = avaa(tietokanta);
        const QString jarjestyksessa = numeerinenTaiTekstina(kanta, lahdetaulu, kentta, kentta2, jarjestys);
        // Emptying, refilling and dropping the source stand or fall together.
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
        taytaJarjestyksessa(kanta, kohdetaulu, lahdetaulu, jarjestyksessa, lause);
        tapahtuma.commit();
    } catch (...) {
        reportTrapped(0, moduuli, lause.toUtf8().constData(), nullptr);
    }
}

Aakkostus aakkostaTaulu(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& jarjestys)
{
    QString lause;
    QString toteutuva = jarjestys;
    std::optional<QString> laskuri;
    try {
        jet::Database kanta = avaa(tietokanta);
        // The order is read with the table to itself: a row another workstation stored before it is
        // among the rows, none can be stored until they are all in order, and nobody reads the rows
        // while they move.
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Exclusive);
        lause = QStringLiteral("se_PalautaTauluAakkostettuna");
        laskuri = laskurikentta(kanta, taulu);
        if (!laskuri) {
            toteutuva = toteutuvaJarjestys(kanta, taulu, kentta, jarjestys);
            // The rows keep their values and move into the order, so that a view another
            // workstation has open on one of them finds it again.
            kanta.putInOrder(taulu, jarjestysLause(kanta, taulu, kentta, {}, toteutuva));
            tapahtuma.commit();
        }
    } catch (...) {
        // The transaction is over: nobody waits for the file while the failure is told.
        reportTrapped(0, moduuli, lause.isEmpty() ? "fe_OnnistuikoKopioiRsTauluksi" : lause.toUtf8().constData(),
                      nullptr);
        return lause.isEmpty() ? Aakkostus::KopioEpaonnistui : Aakkostus::KirjoitusEpaonnistui;
    }
    if (laskuri) {
        ui::MsgBox(QStringLiteral("Taulun %1 laskurikenttä %2 numeroi rivit, ja rivit pysyvät sen järjestyksessä. "
                                  "Taulua ei järjestetty.")
                       .arg(taulu, *laskuri),
                   ui::vbExclamation);
        return Aakkostus::Laskuritaulu;
    }
    if (toteutuva != jarjestys) kerroEiNumeerinen(kentta);
    return Aakkostus::Valmis;
}
