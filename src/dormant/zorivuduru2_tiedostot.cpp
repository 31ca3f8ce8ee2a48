/*
 * Carries out folder and file chores on paths written with drive letters and backslashes. Two
 * things outlive a call: the queue of names that fe_dirKaikkiAttribuutit hands out one at a time,
 * and the business ID that fe_YtunnuksenYhteishakemisto falls back on. The two routines that count
 * lines share one reader, tiedostonRivit, so they agree on what a line is. The dialogs and the
 * folder copy run inside trapped, while the line counters let their errors go to the caller.
 */
#include "dormant/zorivuduru2_tiedostot.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <deque>

namespace dormant {
namespace {

const char* const moduuli = "ZoriVudUru2";
const QString kelvio = QStringLiteral("c:\\kelvio");

// The names fe_dirKaikkiAttribuutit has still to give.
std::deque<QString>& jaljellaOlevat()
{
    static platform::Resettable<std::deque<QString>> nimet;
    return *nimet;
}

// Files and folders that match the pattern, by name regardless of case. Dot entries (".",
// ".." and the hidden names) are not listed.
QStringList loydetyt(const QString& peite)
{
    const QString kansio = fe_PaljasHakemisto(peite);
    const QString maski = fe_PaljasTiedosto(peite);
    const QDir hakemisto(os::nativePath(kansio.isEmpty() ? QStringLiteral(".") : kansio));
    QStringList nimet;
    for (const QString& nimi : hakemisto.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (os::matchesMask(nimi, maski)) nimet << nimi;
    return nimet;
}

QStringList tiedostonRivit(const QString& tiedosto)
{
    const QString polku = os::nativePath(tiedosto);
    QFile lahde;
    os::openRegularFileOrRaise(lahde, polku);
    // CR LF stands first among the alternatives, so the pair is one line end and not two.
    static const QRegularExpression rivinLoppu(QStringLiteral("\r\n|\r|\n"));
    QStringList rivit = os::decode(lahde.readAll(), os::CodePage::Windows1252).split(rivinLoppu);
    // Splitting gives at least one item, so last() has something to read. The empty item after a
    // closing line end is no line: "a\r\nb\r\n" gives two lines, and an empty file none.
    if (rivit.last().isEmpty()) rivit.removeLast();
    return rivit;
}

QString vainNumerot(const QString& teksti)
{
    QString numerot;
    for (const QChar merkki : teksti)
        if (merkki >= u'0' && merkki <= u'9') numerot += merkki;
    return numerot;
}

// The business ID the previous call found, for program codes that have no file of their own.
QString& edellinenYtunnus()
{
    static platform::Resettable<QString> tunnus;
    return *tunnus;
}

}  // namespace

void se_ValitseHakemisto(ui::Control tekstikentta, const QString& alkukansio, const QString& otsikko,
                         QString& suodatinNimi, QString& suodatin)
{
    trapped(9569, moduuli, "se_ValitseHakemisto", [&] {
        // Both are overwritten before the dialog opens, so they change even when the user cancels.
        suodatinNimi = QStringLiteral("Kaikki tiedostot");
        suodatin = QStringLiteral("*");
        const QString nykyinen = tekstikentta.text();
        const QString valittu = ui::prompts().chooseFolder(otsikko, nykyinen.isEmpty() ? alkukansio : nykyinen);
        if (!valittu.isEmpty()) tekstikentta.setText(loppuerottimella(valittu));
    });
}

void se_valitsetiedosto(ui::Control tekstikentta, const QString& alkukansio, const QString& otsikko,
                        const QString& suodatinNimi, const QString& paate)
{
    trapped(231005, moduuli, "se_valitsetiedosto", [&] {
        ui::FileDialog dialogi;
        dialogi.title = otsikko;
        dialogi.folder = alkukansio;
        dialogi.fileName = tekstikentta.text();
        // A paate with "|" in it is taken as a finished filter. Otherwise one is built: "Tekstit"
        // and "txt" give "Tekstit (*.txt)|*.txt||".
        dialogi.filter = paate.contains(u'|') ? paate
                                              : suodatinNimi + QStringLiteral(" (*.") + paate + QStringLiteral(")|*.")
                + paate + QStringLiteral("||");
        const QString valittu = ui::prompts().openFile(dialogi);
        if (!valittu.isEmpty()) tekstikentta.setText(valittu);
    });
}

void se_KopioiHakemistoQek(const QString& lahde, const QString& kohde)
{
    const QByteArray rutiini = (lahde + QStringLiteral("->") + kohde).toUtf8();
    trapped(2004, "euro:se_KopioiHakemistoQek", rutiini.constData(), [&] {
        // Compared with the last three characters of the name in lower case, so "TILIT.LDB" is
        // skipped, and so is a name without a dot that ends in "qek".
        static const QStringList ohitettavat{QStringLiteral("qek"), QStringLiteral("qe_"), QStringLiteral("ldb"),
                                             QStringLiteral("qnp")};
        const QDir mista(os::nativePath(lahde));
        const QDir minne(os::nativePath(kohde));
        for (const QString& nimi : os::plainFiles(lahde)) {
            if (ohitettavat.contains(nimi.right(3).toLower())) continue;
            se_KopioiTiedosto(mista.filePath(nimi), minne.filePath(nimi));
        }
    });
}

QString fe_dirKaikkiAttribuutit(const QString& peite)
{
    std::deque<QString>& lista = jaljellaOlevat();
    if (peite.isEmpty()) {
        if (lista.empty()) return {};
        const QString nimi = lista.front();
        lista.pop_front();
        return nimi;
    }
    QString tulos;
    const QByteArray rutiini = (QStringLiteral("peite:") + peite).toUtf8();
    trapped(2026, "euro:fe_dirKaikkiAttribuutit", rutiini.constData(), [&] {
        // Cleared before the search, so a pattern that finds nothing or fails leaves no names of
        // an earlier listing behind. A new pattern therefore ends a listing still being read.
        lista.clear();
        const QStringList nimet = loydetyt(peite);
        if (nimet.isEmpty()) return;
        tulos = nimet.first();
        // With a, b and c found, a is the answer now, and b and c wait for calls with an empty
        // pattern.
        for (qsizetype i = 1; i < nimet.size(); ++i) lista.push_back(nimet[i]);
    });
    return tulos;
}

QString fe_YtunnuksenYhteishakemisto()
{
    // The ID is read again on each call for these two codes; under any other code the one found
    // last stays in use.
    if (gQYProjekti == QLatin1String("QN"))
        edellinenYtunnus() = fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("perus.oma"), {}, QStringLiteral("txtTieto(3)"));
    else if (gQYProjekti == QLatin1String("QB"))
        edellinenYtunnus() = fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("pmaksaja.oma"), {}, QStringLiteral("LY-TUNNUS"));
    const QString kansio = QStringLiteral("c:\\kelvioyh\\") + vainNumerot(edellinenYtunnus());
    if (!fe_VoikoSiirtyaHakemistoon(kansio)) se_LuoKokoPolku(kansio);
    return kansio + QLatin1Char('\\');
}

QString fe_Kelviohakemisto(int luo)
{
    try {
        if (fe_OnkoHakemisto(kelvio)) return kelvio;
        if (luo == 0) return {};
        QString luotava = kelvio;
        fe_LuoHakemisto(luotava);
        return kelvio;
    } catch (...) {
        // Must come before the message, which reads the number and description from vb::Err().
        vb::captureCurrentException();
        ui::MsgBox(QStringLiteral("Virhe:") + QString::number(vb::Err().Number) + QLatin1Char(' ') + vb::Err().Description,
                   ui::vbExclamation, QStringLiteral("fe_Kelviohakemisto"));
        return {};
    }
}

QString fe_WindowsHakemisto()
{
    // windir goes first, then winbootdir, then "/"; the last line adds a backslash only when no
    // separator ends the path.
    QString kansio = os::environmentVariable(QStringLiteral("windir")).trimmed();
    if (kansio.isEmpty()) kansio = os::environmentVariable(QStringLiteral("winbootdir")).trimmed();
    if (kansio.isEmpty()) kansio = QStringLiteral("/");
    return kansio.endsWith(u'\\') || kansio.endsWith(u'/') ? kansio : kansio + QLatin1Char('\\');
}

QString fe_HakemistoKenoviivalla(const QString& polku)
{
    return fe_PaljasHakemisto(polku) + QLatin1Char('\\');
}

bool fe_VarmistaTiedostonHakemisto(const QString& tiedosto)
{
    QString kansio = fe_PaljasHakemisto(tiedosto);
    if (fe_OnkoHakemisto(kansio)) return true;
    return fe_LuoHakemisto(kansio);
}

void se_LisaaRiviTiedostoon(const QString& tiedosto, const QString& teksti)
{
    QFile kohde;
    // A file that cannot be opened is passed over without a message. Each call opens the file
    // anew, and kohde closes it on return.
    if (!os::openRegularFileForAppend(kohde, os::nativePath(tiedosto))) return;
    kohde.write(os::encode(teksti + QStringLiteral("\r\n"), os::CodePage::Windows1252));
}

bool fe_VoikoTiedostonAvata(const QString& tiedosto)
{
    const QString polku = os::nativePath(tiedosto);
    QFile lahde;
    return os::openRegularFile(lahde, polku);
}

int fe_TiedostonRivimaara(const QString& tiedosto)
{
    return int(tiedostonRivit(tiedosto).size());
}

int fe_TekstiEsiintyyTiedostossaKertaa(const QString& teksti, const QString& tiedosto)
{
    const QStringList rivit = tiedostonRivit(tiedosto);
    // Lines are counted, not occurrences: a line holding the text twice counts once. Upper and
    // lower case differ, and an empty text matches every line.
    return int(std::count_if(rivit.begin(), rivit.end(), [&](const QString& rivi) { return rivi.contains(teksti); }));
}

bool fe_OnkoTiedostonimiKelpaava(const QString& nimi)
{
    // The dot is among the refused characters, so a name is given without extension: "tilit"
    // passes, "tilit.txt" does not. An empty name passes, and the first refused character ends the
    // check with one message.
    const QString kielletyt = QStringLiteral(".![]") + QChar(21);
    for (const QChar merkki : nimi) {
        if (!kielletyt.contains(merkki)) continue;
        ui::MsgBox(QStringLiteral("Nimessä ei saa olla erikoismerkkejä ") + kielletyt, ui::vbExclamation,
                   QStringLiteral("Tarkista tiedostonimi"));
        return false;
    }
    return true;
}

}  // namespace dormant
