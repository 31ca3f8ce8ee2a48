#include "backup/euroyht2.h"

#include "backup/euromuunnos.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/errors.h"
#include "platform/jet/maintenance.h"
#include "platform/os/codepage.h"
#include "platform/os/copybatch.h"
#include "platform/os/files.h"
#include "platform/os/folder_identity.h"
#include "platform/os/lockedfile.h"
#include "platform/os/nameform.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

// The warning names at most this many of the files that were not copied.
constexpr int nimettavatEnintaan = 20;
const QString keskenMerkki = QStringLiteral(".varmuuskopio.kesken");

// The mark of a copy that has ended goes; one that cannot go leaves the copy told as unfinished,
// which is the safe side.
void poistaKeskenMerkki(const QString& merkki)
{
    try {
        os::removeOwnFile(QFileInfo(merkki).path(), os::NameForm().text(keskenMerkki), keskenMerkki);
    } catch (const vb::Error&) {
    }
}

QString listanNimi(Listamuoto muoto)
{
    return muoto == Listamuoto::Bat ? QStringLiteral("loput.bat") : QStringLiteral("loput.sh");
}

QString nakyvaPolku(const QString& polku)
{
    return QDir::toNativeSeparators(os::nativePath(polku));
}

QStringList listanOtsake(Listamuoto muoto)
{
    const QString alku = muoto == Listamuoto::Bat ? QStringLiteral("REM ") : QStringLiteral("# ");
    return {alku + QStringLiteral("Varmuuskopiointi ei voinut kopioida seuraavia tiedostoja, koska"),
            alku + QStringLiteral("ne olivat käytössä. Voit kopioida ko. tiedostot Kelvio-ohjelman"),
            alku + QStringLiteral("sammuttamisen jälkeen suorittamalla tiedoston"), alku + jaljellelista(muoto)};
}

QString lainattu(Listamuoto muoto, QString polku)
{
    polku = QDir::toNativeSeparators(polku);
    if (muoto == Listamuoto::Bat) return u'"' + polku.replace(u'%', QStringLiteral("%%")) + u'"';
    return u'\'' + polku.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QByteArray listanRivi(Listamuoto muoto, const QString& rivi)
{
    if (muoto == Listamuoto::Bat) return os::encode(rivi + QStringLiteral("\r\n"), os::CodePage::Windows1252);
    return (rivi + u'\n').toUtf8();
}

// Keeps what a step tells the user for later; a question that needs an answer is asked at once.
class Kerattavat : public ui::PromptService {
public:
    explicit Kerattavat(std::vector<std::function<void()>>& kerrottavat)
        : aiempi_(ui::prompts()), kerrottavat_(kerrottavat)
    {
        ui::setPromptService(this);
    }
    ~Kerattavat() override { ui::setPromptService(&aiempi_); }
    Kerattavat(const Kerattavat&) = delete;
    Kerattavat& operator=(const Kerattavat&) = delete;

    int message(const ui::Message& viesti) override
    {
        if (viesti.buttons() != ui::vbOKOnly) return aiempi_.message(viesti);
        kerrottavat_.push_back([viesti] { ui::prompts().message(viesti); });
        return ui::vbOK;
    }
    bool problem(const ui::ProblemReport& pulma) override
    {
        kerrottavat_.push_back([pulma] { ui::prompts().problem(pulma); });
        return true;
    }
    std::optional<QString> input(const QString& kehote, const QString& otsikko, const QString& oletus) override
    {
        return aiempi_.input(kehote, otsikko, oletus);
    }
    QString openFile(const ui::FileDialog& dialogi) override { return aiempi_.openFile(dialogi); }
    QString saveFile(const ui::FileDialog& dialogi) override { return aiempi_.saveFile(dialogi); }
    QString chooseFolder(const QString& otsikko, const QString& alku) override
    {
        return aiempi_.chooseFolder(otsikko, alku);
    }
    std::optional<ui::FontChoice> chooseFont(const ui::FontChoice& alku) override { return aiempi_.chooseFont(alku); }
    std::optional<ui::PrinterChoice> choosePrinter(const ui::PrinterChoice& alku) override
    {
        return aiempi_.choosePrinter(alku);
    }
    void setBusy(bool kiireinen) override { aiempi_.setBusy(kiireinen); }

private:
    ui::PromptService& aiempi_;
    std::vector<std::function<void()>>& kerrottavat_;
};

// A database's journal, log and shared memory: the online copy of the database holds what they
// hold, and a stale one beside the copy would be applied to it when the copy is opened.
bool onSivutiedosto(const QString& nimi)
{
    for (const char* loppu : {"-journal", "-wal", "-shm"})
        if (nimi.endsWith(QLatin1String(loppu), Qt::CaseInsensitive)) return true;
    return false;
}

// Work files that are in use only while a program runs, and not missed in a backup.
bool onTyotiedosto(const QString& nimi)
{
    const QString pieni = nimi.toLower();
    return pieni.endsWith(QLatin1String(".tmp")) || pieni.endsWith(QLatin1String(".ldb"));
}

bool onKaytossa(const vb::Error& virhe)
{
    if (virhe.number() == jet::errCouldNotLock) return true;
#ifdef Q_OS_WIN
    // Windows keeps a file that another program has open from being read at all.
    return virhe.number() == 70;
#else
    return false;
#endif
}

QString ratkaistu(const QString& kansio)
{
    return QFileInfo(kansio).canonicalFilePath();
}

struct Kavely {
    Kopiointiajo& ajo;
    // The copies wait for their places until the walk ends, and the folders' marks for their
    // removal with them.
    os::CopyBatch& era;
    QStringList& merkit;
    QString kohdejuuri;  // the outermost target, resolved: never entered
    QString juurikansio;  // the data root, resolved, which holds the run's list
    QString ylin;
    QString vainTiedosto;
    QString paate;
};

// A level of the walk: its source folder, the same resolved, and its target folder. Folders are
// compared by their resolved paths, not by how the paths given read.
struct Taso {
    QString lahde;
    QString ratkaistu;
    QString kohde;

    // A subfolder that is a real folder, no link: its resolved path is the level's and its name,
    // without a look at each folder of the path.
    Taso alle(const QString& nimi) const
    {
        QString alla;
        if (!ratkaistu.isEmpty()) alla = ratkaistu.endsWith(u'/') ? ratkaistu + nimi : ratkaistu + u'/' + nimi;
        return {lahde + u'/' + nimi, alla, kohde + u'/' + nimi};
    }
};

bool kopioidaanko(const Kavely& kavely, const Taso& taso, const QString& nimi)
{
    if (onSivutiedosto(nimi)) return false;
    if (nimi == listanNimi(tamanJarjestelmanListamuoto()) && taso.ratkaistu == kavely.juurikansio) return false;
    if (taso.lahde != kavely.ylin || kavely.vainTiedosto.isEmpty()) return true;
    if (!nimi.toLower().endsWith(kavely.paate.toLower())) return true;
    return nimi.toLower() == kavely.vainTiedosto.toLower();
}

void kopioiTiedosto(const Kavely& kavely, const QString& nimi, const QString& lahde, const QString& kohde)
{
    Kopiointiajo& ajo = kavely.ajo;
    try {
        jet::backupFile(lahde, kohde, lukonOdotus(), &kavely.era);
    } catch (const vb::Error& virhe) {
        if (onKaytossa(virhe) && onTyotiedosto(nimi)) return;
        if (onKaytossa(virhe)) {
            ajo.lisaaJaljelle(lahde, kohde);
            return;
        }
        ajo.lisaaEpaonnistunut(lahde, virhe.description());
    }
}

// The subfolders to walk (real folders, no links), their target folders made (a failure shows in
// their files). A folder of the data root reserved for a conversion is no company yet.
QStringList valmisteleAlikansiot(const Kavely& kavely, const Taso& taso, const QFileInfoList& sisalto)
{
    QStringList nimet;
    const bool juuressa = taso.ratkaistu == kavely.juurikansio;
    for (const QFileInfo& kansio : sisalto) {
        if (!kansio.isDir() || kansio.isSymLink()) continue;
        const QString ratkaistuAlla = taso.alle(kansio.fileName()).ratkaistu;
        if (!ratkaistuAlla.isEmpty() && ratkaistuAlla == kavely.kohdejuuri) continue;
        if (juuressa && onKeskenOlevaMuunnos(kansio.filePath())) continue;
        const QString kohdekansio = taso.kohde + u'/' + kansio.fileName();
        if (!fe_VoikoSiirtyaHakemistoon(kohdekansio)) {
            try {
                kavely.era.createFolder(kohdekansio);
            } catch (const vb::Error&) {
            }
        }
        nimet << kansio.fileName();
    }
    return nimet;
}

// A folder whose mark cannot be written takes no file of the copy: on a disk that has just filled,
// a small file might still fit, and the folder would hold files of two backups unmarked. The mark
// is on the disk before any copy of the walk takes its place.
bool merkitseKeskeneraiseksi(const Kavely& kavely, const QString& kohde)
{
    try {
        kavely.era.markNow(keskenerainenKopio(kohde));
        return true;
    } catch (const vb::Error& virhe) {
        kavely.ajo.lisaaEpaonnistunut(kohde, virhe.description());
        return false;
    }
}

// The level's files under its mark. A file left for the list or not copied at all leaves the older
// copy of it beside the new files: the folder stays unfinished.
void kopioiTiedostot(const Kavely& kavely, const Taso& taso, const QFileInfoList& sisalto)
{
    kavely.era.removeAbandonedCopies(taso.kohde);
    const int kopioimattaAlussa = kavely.ajo.kopioimatta();
    for (const QFileInfo& tiedosto : sisalto) {
        const QString nimi = tiedosto.fileName();
        if (tiedosto.isFile() && kopioidaanko(kavely, taso, nimi))
            kopioiTiedosto(kavely, nimi, taso.lahde + u'/' + nimi, taso.kohde + u'/' + nimi);
    }
    // The mark goes with the batch once every copy has taken its place.
    if (kavely.ajo.kopioimatta() == kopioimattaAlussa) kavely.merkit << keskenerainenKopio(taso.kohde);
}

// Every file of the level is copied before the walk goes down, so that one listing is finished
// before the next begins. The one listing gives both the level's files and its subfolders.
void kopioiTaso(const Kavely& kavely, const Taso& taso)
{
    if (!fe_VoikoSiirtyaHakemistoon(taso.kohde)) kavely.ajo.kerroLopuksi([&] { se_LuoKokoPolku(taso.kohde); });
    const QDir kansio(taso.lahde);
    if (!kansio.exists()) return;
    if (!QFileInfo(taso.lahde).isReadable()) {
        kavely.ajo.lisaaEpaonnistunut(taso.lahde, vb::errorText(70));
        return;
    }
    const QFileInfoList sisalto = kansio.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const QStringList alikansiot = valmisteleAlikansiot(kavely, taso, sisalto);
    if (merkitseKeskeneraiseksi(kavely, taso.kohde)) kopioiTiedostot(kavely, taso, sisalto);
    for (const QString& nimi : alikansiot) kopioiTaso(kavely, taso.alle(nimi));
}

}  // namespace

Kopiointiajo::Kopiointiajo() = default;
Kopiointiajo::~Kopiointiajo() = default;

void Kopiointiajo::lisaaJaljelle(const QString& lahde, const QString& kohde)
{
    const Listamuoto muoto = tamanJarjestelmanListamuoto();
    if (jaljella_ == 0)
        for (const QString& rivi : listanOtsake(muoto)) lista_ += listanRivi(muoto, rivi);
    lista_ += listanRivi(muoto, kopiointikomento(muoto, lahde, kohde));
    listatut_ << lahde;
    ++jaljella_;
}

// Put in place whole; a link there to a file outside the data root, or a pipe, is not written,
// and the files the list would have named are told about instead.
bool Kopiointiajo::kirjoitaLista()
{
    try {
        kirjoitaKokonaan(jaljellelista(), lista_);
        return true;
    } catch (const vb::Error& virhe) {
        const QString syy = QStringLiteral(" (luetteloon ") + nakyvaPolku(jaljellelista())
            + QStringLiteral(" ei voitu kirjoittaa: ") + virhe.description() + u')';
        for (const QString& lahde : std::as_const(listatut_))
            lisaaEpaonnistunut(lahde, jet::errorMessage(jet::errCouldNotLock, nakyvaPolku(lahde)) + syy);
        jaljella_ = 0;
        return false;
    }
}

void Kopiointiajo::lisaaEpaonnistunut(const QString& tiedosto, const QString& syy)
{
    epaonnistuneet_.append({nakyvaPolku(tiedosto), syy});
}

void Kopiointiajo::kerroLopuksi(const std::function<void()>& vaihe)
{
    const Kerattavat kerattavat(kerrottavat_);
    vaihe();
}

void Kopiointiajo::lopeta()
{
    for (const std::function<void()>& kerro : std::exchange(kerrottavat_, {})) kerro();
    if (jaljella_ >= 1 && kirjoitaLista()) {
        ui::restorePointer();
        se_NaytaTiedosto(jaljellelista());
    }
    if (epaonnistuneet_.isEmpty()) return;
    QString teksti = QStringLiteral("Kaikkia tiedostoja ei voitu kopioida (%1 kpl):").arg(epaonnistuneet_.size());
    for (const Epaonnistunut& tiedosto : epaonnistuneet_.mid(0, nimettavatEnintaan))
        teksti += QStringLiteral("\r\n") + tiedosto.tiedosto + QStringLiteral(": ") + tiedosto.syy;
    ui::restorePointer();
    ui::MsgBox(teksti, ui::vbExclamation, QStringLiteral("Varmuuskopiointi"));
}

void se_LuoHaketKopTstot(Kopiointiajo& ajo, const QString& lahde, const QString& kohde, const QString& ylin,
                         const QString& vainTiedosto, const QString& paate)
{
    const QString kohdekansio = os::nativePath(kohde);
    if (kohdekansio.isEmpty()) {
        // A target that is no full path would be taken from wherever the program happens to be.
        ajo.kerroLopuksi([&] { se_LuoKokoPolku(kohde); });
        return;
    }
    if (!fe_VoikoSiirtyaHakemistoon(kohdekansio)) ajo.kerroLopuksi([&] { se_LuoKokoPolku(kohdekansio); });
    os::CopyBatch era([&ajo](const QString& lahde, const QString& syy) { ajo.lisaaEpaonnistunut(lahde, syy); });
    QStringList merkit;
    const Kavely kavely{ajo,
                        era,
                        merkit,
                        ratkaistu(kohdekansio),
                        ratkaistu(os::nativePath(gJuurenPolku)),
                        os::nativePath(ylin),
                        vainTiedosto,
                        paate};
    const QString lahdekansio = os::nativePath(lahde);
    kopioiTaso(kavely, {lahdekansio, ratkaistu(lahdekansio), kohdekansio});
    // One wait for the disk for the whole copy, and one for the names it gave.
    const int kopioimattaEnnenPaikkoja = ajo.kopioimatta();
    era.put();
    if (ajo.kopioimatta() == kopioimattaEnnenPaikkoja)
        for (const QString& merkki : merkit) poistaKeskenMerkki(merkki);
    try {
        era.flushNames();
    } catch (const vb::Error& virhe) {
        ajo.lisaaEpaonnistunut(lahde, virhe.description());
    }
}

QString keskenerainenKopio(const QString& kansio)
{
    return QDir(os::nativePath(kansio)).filePath(keskenMerkki);
}

Listamuoto tamanJarjestelmanListamuoto()
{
#ifdef Q_OS_WIN
    return Listamuoto::Bat;
#else
    return Listamuoto::Sh;
#endif
}

QString jaljellelista(Listamuoto muoto)
{
    QString juuri = nakyvaPolku(gJuurenPolku);
    if (!juuri.endsWith(QDir::separator())) juuri += QDir::separator();
    return juuri + listanNimi(muoto);
}

QString kopiointikomento(Listamuoto muoto, const QString& lahde, const QString& kohde)
{
    const QString komento = muoto == Listamuoto::Bat ? QStringLiteral("COPY ") : QStringLiteral("cp -p -- ");
    return komento + lainattu(muoto, lahde) + u' ' + lainattu(muoto, kohde);
}

bool osuuAineistoon(const QString& kansio, const QString& lahde)
{
    const QString juuri = os::nativePath(gJuurenPolku);
    QStringList aineisto{juuri, os::nativePath(lahde)};
    for (const QString& yritys : QDir(juuri).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        aineisto << QDir(juuri).filePath(yritys);
    aineisto.removeAll(QString());
    return os::meetGuardedFolders(os::nativePath(kansio), aineisto) != os::FolderMeeting::Apart;
}

std::chrono::milliseconds lukonOdotus()
{
    return os::fileLockWait();
}
