// The files of the family's DOS programs: seller cards (".kt2" read into the open register, ".kto"
// written from it) and open invoices read into the ledger.
#include "register/kotiedosto.h"

#include "common/iban.h"
#include "common/paivamaarat.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

#include <QFile>

namespace {

const char* const moduuli = "KoTiedosto";

constexpr int kt2Rivit = 12;
constexpr int errLoppuiKesken = 62;

// The fields lines 1 to 10 of a ".kt2" card fill; lines 11 and 12 are read and passed over.
const QStringList& kt2Kentat()
{
    static const QStringList kentat{QStringLiteral("Nimi"),   QStringLiteral("Lisänimi"), QStringLiteral("Osoite"),
                                    QStringLiteral("Paikka"), QStringLiteral("Puhelin"),  QStringLiteral("Fax"),
                                    QStringLiteral("Numero"), QStringLiteral("Pankki"),   QStringLiteral("Tili"),
                                    QStringLiteral("Asno")};
    return kentat;
}

// The fields of a ".kto" card, one a line.
const QStringList& ktoKentat()
{
    static const QStringList kentat{QStringLiteral("Nimi"),   QStringLiteral("Lisänimi"), QStringLiteral("Osoite"),
                                    QStringLiteral("Paikka"), QStringLiteral("Puhelin"),  QStringLiteral("Numero")};
    return kentat;
}

constexpr qsizetype ktoRivinTavut = dosRivinPituus + 2;

// A value as a card line at the end of the file's bytes: its text in the OEM code page, cut or
// padded with blanks to the buffer, and the line end.
void lisaaKtoRivi(QByteArray& tavut, const QVariant& arvo)
{
    const QByteArray teksti = os::encode(tulosteapu::arvoTekstina(arvo), os::CodePage::Dos850);
    const qsizetype pituus = std::min<qsizetype>(teksti.size(), dosRivinPituus);
    tavut.append(teksti.constData(), pituus).append(dosRivinPituus - pituus, ' ').append("\r\n", 2);
}

// The line cut to the buffer, in the characters the ANSI code page has.
QString ansiMerkein(const QString& oemRivi, int pituus)
{
    return os::decode(os::encode(oemRivi.left(pituus), os::CodePage::Windows1252), os::CodePage::Windows1252);
}

constexpr int avoimenRivit = 24;

// One DOS open invoice, lines `alku` + 0..23, as a new open row of the ledger.
void lisaaAvoin(jet::Database& kanta, jet::Recordset& ostot, const QStringList& rivit, qsizetype alku,
                bool tositeJaPankki)
{
    const auto teksti = [&](int rivi) { return ansiArvoksi(rivit[alku + rivi - 1]); };
    const auto aseta = [&](const char* kentta, const QVariant& arvo) {
        ostot.setValue(QString::fromUtf8(kentta), arvo);
    };
    const double summa = fe_yleisval(teksti(11));
    ostot.addNew();
    aseta("Tila", QStringLiteral("1"));
    aseta("Laskuntunniste", VapaaLaskuntunniste(kanta));
    aseta("Reskontratunniste", VapaaReskontratunniste(kanta));
    aseta("Myyjän nimi", teksti(1));
    aseta("Myyjän nro", teksti(2));
    aseta("Myyjän pankki", teksti(3));
    aseta("Myyjän tili", teksti(4));
    aseta("Tavaran selostus", teksti(7));
    aseta("Laskunnumero", teksti(8));
    aseta("Viitenumero", teksti(9));
    aseta("Laskun pvm", fe_PvmVuosisataKorjattuna(teksti(10)));
    aseta("Summa", summa);
    aseta("Eräpäivä", fe_PvmVuosisataKorjattuna(teksti(12)));
    aseta("Kassasumma", fe_KaksDes(summa * (100 - fe_yleisval(teksti(13))) / 100));
    aseta("Kassapäivä", fe_PvmVuosisataKorjattuna(teksti(14)));
    aseta("Avoinna", fe_yleisval(teksti(23)));
    if (tositeJaPankki) {
        aseta("Tositenumero", teksti(16));
        aseta("IBAN", fe_IBAN(teksti(4), 1));
        aseta("BIC", fe_BIC(teksti(4), 0));
    }
    ostot.update();
}

void lisaaKortit(jet::Recordset& rs, const QStringList& rivit)
{
    const QStringList& kentat = kt2Kentat();
    for (qsizetype alku = 0; alku < rivit.size(); alku += kt2Rivit) {
        if (rivit.size() - alku < kt2Rivit) vb::raise(errLoppuiKesken);
        rs.addNew();
        for (qsizetype rivi = 0; rivi < kentat.size(); ++rivi)
            rs.setValue(kentat[rivi], ansiArvoksi(rivit[alku + rivi]));
        rs.update();
    }
}

// The card fields of the records; an empty list fails as moving to its first record does, a
// missing field as reading it does.
QList<int> korttienKentat(const jet::Recordset& rs)
{
    if (rs.recordCount() == 0) jet::raise(jet::errNoCurrentRecord);
    QList<int> kentat;
    for (const QString& kentta : ktoKentat()) {
        kentat << rs.fieldIndex(kentta);
        if (kentat.last() < 0) jet::raise(jet::errItemNotFound);
    }
    return kentat;
}

// Every record's card, the fields read in one go rather than record by record, handed on in pieces
// of some hundred cards: a register's file is tens of megabytes, padded as every line is.
void kirjoitaKortit(const jet::Recordset& rs, const QList<int>& kentat, const os::PieceWriter& kirjoita)
{
    constexpr qsizetype osanKortit = 256;
    const qsizetype osanTavut = osanKortit * kentat.size() * ktoRivinTavut;
    QByteArray osa;
    osa.reserve(osanTavut);
    rs.forEachRecord(kentat, [&](const QVariantList& arvot) {
        for (const QVariant& arvo : arvot) lisaaKtoRivi(osa, arvo);
        if (osa.size() < osanTavut) return;
        kirjoita(osa);
        osa.resize(0);
    });
    kirjoita(osa);
}

}  // namespace

QStringList oemRivit(const QString& polku)
{
    QFile tiedosto;
    tulosteapu::avaaLuettavaksi(tiedosto, polku);
    QByteArray tavut = tiedosto.readAll();
    // DOS editors and programs ended a text file with Ctrl-Z; the file ends there.
    if (const qsizetype loppu = tavut.indexOf(dosTiedostonLoppu); loppu >= 0) tavut.truncate(loppu);
    return tulosteapu::rivit(os::decode(tavut, os::CodePage::Dos850));
}

QString ansiPuskuriin(const QString& oemRivi, int pituus)
{
    return ansiMerkein(oemRivi, pituus).leftJustified(pituus);
}

// Without the buffer's padding, which would only be trimmed again.
QString ansiArvoksi(const QString& oemRivi)
{
    return vb::RTrim(ansiMerkein(oemRivi, dosRivinPituus));
}

void tallennaKeskeytyvasti(jet::Recordset& rs, const std::function<void()>& kirjoita)
{
    // Immediate: the free identifiers an import reads stay free until its rows are in.
    jet::Transaction tapahtuma(rs, jet::Transaction::Mode::Immediate);
    try {
        kirjoita();
    } catch (...) {
        if (rs.editMode() != jet::EditMode::None) rs.cancelUpdate();
        tapahtuma.commit();
        throw;
    }
    tapahtuma.commit();
}

void YhdistaDOSkortisto()
{
    trapped(0, moduuli, "YhdistaDOSkortisto", [] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Yhdistä DOS-myyjäkortisto");
        valinta.folder = gJuurenPolku;
        valinta.fileName = QStringLiteral("myyjä.kt2");
        valinta.defaultExtension = QStringLiteral("kt2");
        valinta.filter = gKortistoSana + QStringLiteral("12-kortisto (*.kt2)|*.kt2||");
        const QString tiedosto = ui::prompts().openFile(valinta);
        if (!tiedosto.isEmpty()) YhdistaDOSmyyjakortisto(tiedosto);
    });
}

void YhdistaDOSmyyjakortisto(const QString& tiedosto)
{
    trapped(0, moduuli, "YhdistaDOSmyyjakortisto", [&] {
        const ui::BusyCursor tiimalasi;
        if (!gKortistoRs) vb::raise(91);
        jet::Recordset& rs = *gKortistoRs;
        const QStringList rivit = oemRivit(tiedosto);
        tallennaKeskeytyvasti(rs, [&] { lisaaKortit(rs, rivit); });
    });
}

void YhdistaDOSavoimet()
{
    tuoDOSavoimet(true);
}

void tuoDOSavoimet(bool tositeJaPankki)
{
    trapped(148, moduuli, "YhdistaDOSavoimet", [&] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Yhdistä DOS-avoimet");
        valinta.folder = gJuurenPolku;
        valinta.fileName = QStringLiteral("avoin.ore");
        valinta.defaultExtension = QStringLiteral("ore");
        valinta.filter = QStringLiteral("DOS-avoimet (*.ore)|*.ore||");
        const QString tiedosto = ui::prompts().openFile(valinta);
        if (tiedosto.isEmpty()) return;
        const ui::BusyCursor tiimalasi;
        jet::Database kanta = jet::Database::open(os::nativePath(gOstoreskontraKanta));
        const auto ostot = kanta.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Dynaset);
        const QStringList rivit = oemRivit(tiedosto);
        tallennaKeskeytyvasti(*ostot, [&] {
            for (qsizetype alku = 0; alku < rivit.size(); alku += avoimenRivit) {
                if (rivit.size() - alku < avoimenRivit) vb::raise(errLoppuiKesken);
                lisaaAvoin(kanta, *ostot, rivit, alku, tositeJaPankki);
            }
        });
        if (const auto& nayta = core::hooks().refreshOpenItems) nayta();
    });
}

void TallennaDOSkortistoksi(const QString& lahde)
{
    trapped(0, moduuli, "TallennaDOSkortistoksi", [&] {
        ui::FileDialog valinta;
        valinta.title = QStringLiteral("Tallenna DOS-kortistoksi (Kelvio 6-tietoinen)");
        valinta.folder = gJuurenPolku;
        valinta.defaultExtension = QStringLiteral("kto");
        valinta.filter = QStringLiteral("DOS-") + gKortistoSana + QStringLiteral("kortisto (*.kto)|*.kto||");
        const QString polku = os::nativePath(ui::prompts().saveFile(valinta));
        if (polku.isEmpty()) return;
        const ui::BusyCursor tiimalasi;
        const std::shared_ptr<jet::Recordset> rivit = kortistonLahde(lahde);
        if (!rivit) vb::raise(91);
        // The user's own choice of file, reached through a link too; a pipe or a device there is
        // refused rather than waited on. A set without rows is told about and leaves the file empty;
        // a failure while the cards are written leaves the file as it was.
        QList<int> kentat;
        try {
            kentat = korttienKentat(*rivit);
        } catch (const vb::Error&) {
            os::writeWholeFile(polku, {});
            throw;
        }
        os::writeWholeFileInPieces(polku,
                                   [&](const os::PieceWriter& kirjoita) { kirjoitaKortit(*rivit, kentat, kirjoita); });
    });
}
