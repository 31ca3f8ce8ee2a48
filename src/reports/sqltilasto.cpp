/*
 * Reads stored queries and their titles from files in the company folder, fills placeholders in
 * SQL text, and describes a database's tables as text the user can copy from. Placeholder filling
 * walks the SQL with a small scanner that knows whether it stands in a literal, so a value is
 * quoted to suit its place. The system's own values go through the same replacement, one
 * placeholder after another. The field lists are built wholly in memory, then written to a work
 * file and shown. File names come from the globals for the data root and the company folder, which
 * must be set before these functions are called.
 */
#include "reports/sqltilasto.h"

#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/numbers.h"

#include <QFileInfo>

#include <cmath>

namespace sqltilasto {

namespace {

// Limits applied when the size is read, not when it is saved.
constexpr int pieninFonttikoko = 8;
constexpr int suurinFonttikoko = 40;

QString fonttitiedosto()
{
    return gJuurenPolku + QStringLiteral("sqlfont.oma");
}

// Reads one key from a file of the current company. The name is joined straight to the folder, so
// the folder's path must carry its own closing separator.
QString avaimenArvo(const QString& tiedosto, const char* avain)
{
    return fe_LueIni(gYrityksenHakemisto + tiedosto, QString(), QString::fromUtf8(avain));
}

// Where a literal of the SQL text begins or ends, and whether the scan stands inside a name in
// brackets, whose quotes are no literal's.
struct Lainaus {
    QChar merkki;  // null outside a literal
    bool hakasulkeissa = false;

    // Takes the character at i and gives how many characters it covers (a doubled quote inside
    // a literal is one character of the literal).
    qsizetype kulje(const QString& sql, qsizetype i)
    {
        // The three states exclude each other: in a literal, in a bracketed name, or in plain SQL.
        // Only plain SQL can open a literal or a bracket.
        const QChar c = sql.at(i);
        if (!merkki.isNull()) {
            // The other kind of quote is ordinary text here: in 'a"b' the double quote closes
            // nothing.
            if (c != merkki) return 1;
            // In 'a''b' the pair in the middle is taken as one step of two, so the literal stays
            // open until the last quote.
            if (i + 1 < sql.size() && sql.at(i + 1) == merkki) return 2;
            merkki = QChar();
        } else if (hakasulkeissa) {
            hakasulkeissa = c != u']';
        } else if (c == u'\'' || c == u'"') {
            merkki = c;
        } else {
            hakasulkeissa = c == u'[';
        }
        return 1;
    }
};

// Builds a sample SELECT for one table. The prefix is empty or "[table]." and goes before each
// field name, so the same code serves both sections of the list.
QString taulunMalli(const QString& taulu, const QList<jet::FieldDef>& kentat, const QString& etuliite)
{
    QString teksti = taulu + QStringLiteral(":\r\nSELECT\r\n");
    for (const jet::FieldDef& kentta : kentat) teksti += etuliite + u'[' + kentta.name + QStringLiteral("],\r\n");
    teksti += QStringLiteral("FROM [") + taulu + QStringLiteral("]\r\nWHERE\r\n")
        + QStringLiteral("CDate([***]) BETWEEN DateValue('%1') AND DateValue('%2') AND\r\n");
    // Only the first Double field gives a sample condition; a table without one gets none.
    for (const jet::FieldDef& kentta : kentat) {
        if (kentta.type != jet::DaoType::Double) continue;
        teksti += etuliite + u'[' + kentta.name + QStringLiteral("] <> 0\r\n");
        break;
    }
    return teksti + QStringLiteral("\r\n");
}

QString tietotyyppi(const jet::FieldDef& kentta)
{
    switch (kentta.type) {
    case jet::DaoType::Boolean: return QStringLiteral("BOOLEAN");
    case jet::DaoType::Integer: return QStringLiteral("INTEGER");
    case jet::DaoType::Long: return QStringLiteral("LONG");
    case jet::DaoType::Single: return QStringLiteral("SINGLE");
    case jet::DaoType::Double: return QStringLiteral("DOUBLE");
    case jet::DaoType::Date: return QStringLiteral("DATETIME");
    // Text is the one type shown with its length, for example TEXT (50).
    case jet::DaoType::Text: return QStringLiteral("TEXT (%1)").arg(kentta.size);
    case jet::DaoType::Memo: return QStringLiteral("MEMO");
    // Other types give an empty text, so their line in the list ends after the field's name.
    default: return {};
    }
}

}  // namespace

QString kyselynTiedosto(int n)
{
    return gYrityksenHakemisto + QStringLiteral("sqlkysely%1.oma").arg(n);
}

QString kyselynOtsikko(int n)
{
    return avaimenArvo(QStringLiteral("sqlkysely%1.oma").arg(n), "txtOtsikko");
}

QString luettelonRivi(int n, const QString& otsikko)
{
    return QStringLiteral(" %1 - ").arg(n) + otsikko;
}

// The file's existence is tested apart from its title: a stored query 3 without a title gives " 3
// - ", while a query never stored gives the undefined text.
QString luettelonRivi(int n)
{
    const bool tallennettu = QFileInfo::exists(os::nativePath(kyselynTiedosto(n)));
    return luettelonRivi(n, tallennettu ? kyselynOtsikko(n) : QStringLiteral("(määrittämättä)"));
}

QString omanTulosteenNimi(int n, int k)
{
    return avaimenArvo(QStringLiteral("SQL%1tuloste%2.oma").arg(n).arg(k), "txtMenuNimi");
}

QString omanLomakkeenNimi(int n, int k)
{
    return avaimenArvo(QStringLiteral("omalomake-sql%1-%2.oma").arg(n).arg(k), "txtOtsikko");
}

QString korvaaMuuttuja(const QString& sql, const QString& muuttuja, const QString& arvo)
{
    // An empty placeholder would match at every position and move the scan on by nothing, so the
    // loop would never end.
    if (muuttuja.isEmpty() || !sql.contains(muuttuja)) return sql;
    QString tulos;
    Lainaus lainaus;
    for (qsizetype i = 0; i < sql.size();) {
        // The placeholder is looked for before the scanner sees the character, so the scanner's
        // state is that of the surrounding SQL. With the value a'b, '%1' becomes 'a''b', while a
        // bare %1 becomes a'b. The value goes only to the result and never through the scanner, so
        // its quotes cannot open or close a literal.
        if (QStringView(sql).sliced(i).startsWith(muuttuja)) {
            const QChar merkki = lainaus.merkki;
            tulos += merkki.isNull() ? arvo : QString(arvo).replace(merkki, QString(2, merkki));
            i += muuttuja.size();
            continue;
        }
        // Copies exactly what the scanner consumed, keeping both halves of a doubled quote.
        const qsizetype pituus = lainaus.kulje(sql, i);
        tulos += sql.mid(i, pituus);
        i += pituus;
    }
    return tulos;
}

// Each pass works on the result of the one before, so a value put in for a lower number is itself
// searched for the higher ones.
QString korvaaKiinteatMuuttujat(const QString& sql)
{
    QString tulos = sql;
    for (int j = 0; j <= 6; ++j) {
        const QString muuttuja = QStringLiteral("%9") + QString::number(j);
        if (!tulos.contains(muuttuja)) continue;
        QString arvo;
        switch (j) {
        case 0: arvo = gYrityksenHakemisto; break;
        case 1: arvo = avaimenArvo(QStringLiteral("perus.oma"), "ASIAKKAAT"); break;
        case 2: arvo = avaimenArvo(QStringLiteral("perus.oma"), "TUOTTEET"); break;
        // The message comes once a call, however many times the placeholder stands in the text.
        case 3:
            ui::MsgBox(QStringLiteral("SQL-lauseessa muuttuja %93, joka viittaa Kelvio Kirjanpidon "
                                      "tilikausitietokannan avoinna olevaan päiväkirjaan."));
            break;
        case 4: arvo = QStringLiteral("[pmk_summa_]"); break;
        case 5: arvo = QStringLiteral("[pmk_rivit_]"); break;
        default: arvo = QStringLiteral("0"); break;
        }
        tulos = korvaaMuuttuja(tulos, muuttuja, arvo);
    }
    return tulos;
}

int fonttikoko()
{
    const double koko = vb::Val(fe_LueEnsimmainenRivi(fonttitiedosto()));
    // The negated comparison also catches a value that is not a number, which a plain "less than"
    // would let through.
    if (!(koko >= pieninFonttikoko)) return pieninFonttikoko;
    // Rounded to the nearest whole size before the cut: 12.4 gives 12 and 55 gives 40.
    return int(std::min<double>(std::round(koko), suurinFonttikoko));
}

// Saves the size as given; a saved 60 is read back as 40.
void tallennaFonttikoko(int koko)
{
    se_KirjoitaTiedosto(fonttitiedosto(), QString::number(koko));
}

// Collects the positions of the Double fields, asks for their totals in one call and puts each
// total back in its field's place. For Text, Double, Long, Double the positions are 1 and 3, and
// the result is nullopt, sum, nullopt, sum.
QList<std::optional<double>> doubleSummat(const jet::Recordset& rs)
{
    QList<std::optional<double>> summat;
    QList<int> doublet;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const bool onDouble = rs.field(i).type == jet::DaoType::Double;
        summat << (onDouble ? std::optional<double>(0) : std::nullopt);
        if (onDouble) doublet << i;
    }
    // Without Double fields there is nothing to add up, and the rows are not read.
    if (doublet.isEmpty()) return summat;
    const std::vector<double> kertyma = rs.totals(doublet);
    for (qsizetype i = 0; i < doublet.size(); ++i) summat[doublet[i]] = kertyma[std::size_t(i)];
    return summat;
}

QString kenttaluettelonTiedosto(const QString& tietokanta)
{
    // A path ending in "mdb" gives "~sqlmdb.tmp", and one ending in "a.b" gives "~sqlab.tmp".
    // Paths with the same ending get the same file name.
    QString paate;
    for (const QChar c : tietokanta.right(3))
        if (c.isLetterOrNumber()) paate += c;
    return tyotiedosto(QStringLiteral("~sql") + paate + QStringLiteral(".tmp"));
}

QString kenttaluettelo(const QString& tietokanta)
{
    jet::Database kanta = jet::Database::open(os::nativePath(tietokanta), jet::OpenMode::ReadOnly);
    QStringList taulut = kanta.tableNames();
    // Jet's own system tables start with MSys; they are left out whatever the letter case.
    taulut.removeIf([](const QString& taulu) { return taulu.startsWith(QLatin1String("msys"), Qt::CaseInsensitive); });
    // Runs parallel to taulut: the same index gives a table and its fields, read once and used by
    // the sections below.
    QList<QList<jet::FieldDef>> kentat;
    for (const QString& taulu : taulut) kentat << kanta.fields(taulu);

    QString teksti = QStringLiteral("Tietokanta = ") + tietokanta + QStringLiteral("\r\n\r\nTaulukot:\r\n");
    for (const QString& taulu : taulut) teksti += u'[' + taulu + QStringLiteral("]\r\n");
    teksti += QStringLiteral("\r\n");
    // The templates come twice, first with bare field names, then with the table's name before
    // each field for queries that join tables.
    for (qsizetype t = 0; t < taulut.size(); ++t) teksti += taulunMalli(taulut[t], kentat[t], QString());
    teksti += QStringLiteral("\r\nTaulukko + kenttä:\r\n");
    for (qsizetype t = 0; t < taulut.size(); ++t)
        teksti += taulunMalli(taulut[t], kentat[t], u'[' + taulut[t] + QStringLiteral("]."));
    teksti += QStringLiteral("\r\nTietotyypit:\r\n");
    for (qsizetype t = 0; t < taulut.size(); ++t) {
        for (const jet::FieldDef& kentta : kentat[t])
            teksti += u'[' + taulut[t] + QStringLiteral("].[") + kentta.name + QStringLiteral("] ")
                + tietotyyppi(kentta) + QStringLiteral("\r\n");
        teksti += QStringLiteral("\r\n");
    }
    return teksti;
}

void oheisetMuistioon()
{
    const QString oletus = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    // All three paths are read before the first list is shown; the order here is the order of
    // showing.
    const QString polut[] = {avaimenArvo(QStringLiteral("perus.oma"), "ASIAKKAAT"),
                             avaimenArvo(QStringLiteral("perus.oma"), "TUOTTEET"),
                             avaimenArvo(QStringLiteral("mykort.oma"), "txtPolku")};
    for (const QString& polku : polut) KentatMuistioon(polku.isEmpty() ? oletus : polku);
}

}  // namespace sqltilasto

void KentatMuistioon(const QString& tietokanta)
{
    trapped(3717, "frmSQLtilasto", "KentatMuistioon", [&] {
        const QString tiedosto = sqltilasto::kenttaluettelonTiedosto(tietokanta);
        // The list is complete before the write begins, so a database that cannot be opened leaves
        // an earlier file untouched.
        os::writeWholeFile(os::nativePath(tiedosto),
                           os::encode(sqltilasto::kenttaluettelo(tietokanta), os::CodePage::Windows1252));
        se_NaytaTiedosto(tiedosto);
    });
}
