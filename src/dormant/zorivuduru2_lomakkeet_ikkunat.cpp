/*
 * Saves form control values and window places as text lines and puts them back, and checks,
 * scrolls and fills grid cells. The form savers describe in a FormLines value which controls they
 * take and how lines are keyed, then turn the form into lines and write them; the form readers
 * pass the file's lines back through a like description. The sealed pair shares one key kept in a
 * key file, so its files open only while that key file stays as it was. Failures end in an error
 * box, a message box or the trapped wrapper, depending on the routine.
 */
#include "dormant/zorivuduru2_lomakkeet.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/sekoitus.h"
#include "core/tiedostot.h"
#include "core/virheraportti.h"
#include "dormant/ikkunanpaikka.h"
#include "dormant/lomakesolut.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/os/writing.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <sodium.h>

namespace dormant {
namespace {

const char* const moduuli = "ZoriVudUru2";
const QString lukuvirhe = QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa");
const QString tallennusvirhe = QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa");
const QString paikanLukuvirhe = QStringLiteral("Pulma ikkunan paikkaa luettaessa");

// ---- sealed lines ----

const QString sinettitunnus = QStringLiteral("S1:");

QString avainkansio()
{
    return fe_LokaaliLevyasema() + QStringLiteral("/ravarade/avaimet");
}

// sodium_init returns 1 when the library is already running, so only a negative result is a
// failure and repeated calls do no harm.
void alustaSodium()
{
    if (sodium_init() < 0) vb::raise(7, QStringLiteral("Salauskirjasto ei käynnistynyt."));
}

// The user's own key, made on first use in a folder only the user can enter, and readable by the
// user only.
QByteArray lomakeavain()
{
    alustaSodium();
    const QString kansio = os::nativePath(avainkansio());
    // The parent folder is made first when it is missing; the private folder is then ensured
    // inside it.
    const QString ylempi = QFileInfo(kansio).path();
    if (!os::isFolder(ylempi)) os::createFolder(ylempi);
    os::ensurePrivateFolder(kansio);
    const QString polku = QDir(kansio).filePath(QStringLiteral("lomakkeet.avain"));
    if (QFileInfo::exists(polku)) {
        QFile tiedosto;
        os::openRegularFileOrRaise(tiedosto, polku);
        // One byte more than a key is asked for, so that an overlong file shows: a 40-byte file
        // gives 33 bytes here and fails the size check, where a read of 32 would pass.
        const QByteArray avain = tiedosto.read(crypto_secretbox_KEYBYTES + 1);
        // A damaged key is no reason to make a new one: the files sealed with it would be lost.
        if (avain.size() != crypto_secretbox_KEYBYTES) vb::raise(5, QStringLiteral("Lomakeavain on vioittunut."));
        return avain;
    }
    QByteArray avain(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(avain.data()));
    os::writeWholeFile(polku, avain);
    QFile::setPermissions(polku, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return avain;
}

// The result is the tag and the base64 of nonce, authentication code and cipher text, in that
// order. A line of 10 UTF-8 bytes makes 24 + 16 + 10 = 50 bytes, 68 base64 characters and 71 with
// the tag. The nonce must never repeat under one key, so each line draws its own, and avaa reads
// it back from the front.
QString sinetoi(const QString& rivi, const QByteArray& avain)
{
    const QByteArray selva = rivi.toUtf8();
    QByteArray tulos(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + selva.size(), '\0');
    auto* kertakaytto = reinterpret_cast<unsigned char*>(tulos.data());
    randombytes_buf(kertakaytto, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(kertakaytto + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(selva.constData()),
                          static_cast<unsigned long long>(selva.size()), kertakaytto,
                          reinterpret_cast<const unsigned char*>(avain.constData()));
    return sinettitunnus + QString::fromLatin1(tulos.toBase64());
}

// A sealed line opened; a line that does not open under the key stays a line no control's key
// matches. A line without the tag is an older scrambled one.
QString avaa(const QString& rivi, const QByteArray& avain)
{
    if (!rivi.startsWith(sinettitunnus)) return vanhaSekoitus(rivi, gSalausAvain, false);
    const QByteArray tavut = QByteArray::fromBase64(rivi.mid(sinettitunnus.size()).toLatin1());
    // The check must come before the subtraction below, which would otherwise give a negative
    // size. Exactly 40 bytes is still valid: an empty line sealed.
    if (tavut.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return {};
    const auto* kertakaytto = reinterpret_cast<const unsigned char*>(tavut.constData());
    QByteArray selva(tavut.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    // The length counts the authentication code and the cipher text but not the nonce. A nonzero
    // result means that the key differs or the bytes have changed; nothing of the buffer is then
    // used.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(selva.data()),
                                   kertakaytto + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(tavut.size()) - crypto_secretbox_NONCEBYTES,
                                   kertakaytto, reinterpret_cast<const unsigned char*>(avain.constData()))
        != 0)
        return {};
    return QString::fromUtf8(selva);
}

// ---- the variants of the walk ----

bool onTekstikentta(const ui::Control& kontrolli)
{
    return kontrolli.kind() == ui::ControlKind::TextBox;
}

// Chooses by name alone, whatever the control's kind; that is why asetaKuukausi has a branch for
// controls that are not combo boxes.
bool onKuukausilista(const ui::Control& kontrolli)
{
    return kontrolli.name() == QLatin1String("listKuusta") || kontrolli.name() == QLatin1String("listKuuhun");
}

// An empty mitka sets no filter of its own. The two switches go off together so that the value is
// written as it stands.
FormLines sellaisenaan(std::function<bool(const ui::Control&)> mitka = {})
{
    FormLines tapa;
    tapa.takes = std::move(mitka);
    tapa.lineBreakMarks = false;
    tapa.tidySingleLines = false;
    return tapa;
}

FormLines tagienMukaan(std::function<bool(const ui::Control&)> mitka)
{
    FormLines tapa = sellaisenaan(std::move(mitka));
    tapa.key = FormLines::Key::Tag;
    return tapa;
}

// listKuusta takes the first equal month from the top, listKuuhun the last from the bottom; a
// month the list lacks leaves the selection.
void asetaKuukausi(ui::Control& kontrolli, const QString& arvo)
{
    if (kontrolli.kind() != ui::ControlKind::ComboBox) {
        restoreFormValue(kontrolli, arvo, {});
        return;
    }
    const QStringList kuukaudet = kontrolli.items();
    // With the items tammi, helmi, tammi and the value tammi, listKuusta gets index 0 and
    // listKuuhun index 2. Both searches give -1 for a month not in the list.
    const qsizetype kohta = kontrolli.name() == QLatin1String("listKuusta") ? kuukaudet.indexOf(arvo)
                                                                          : kuukaudet.lastIndexOf(arvo);
    if (kohta >= 0) kontrolli.setCurrentIndex(int(kohta));
}

// Runs a reader's body; a missing file shows nothing, any other failure the settings error box.
template <class Body>
void luettaessa(const QString& tiedosto, const QString& otsikko, bool numeroPerassa, Body&& body)
{
    if (!QFileInfo(os::nativePath(tiedosto)).isFile()) return;
    try {
        body();
    } catch (...) {
        // The exception has to be captured first: the number on the next line is read from Err.
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(numeroPerassa ? otsikko + QString::number(vb::Err().Number) : otsikko);
    }
}

template <class Body>
void virhelaatikolla(const QString& otsikko, Body&& body)
{
    try {
        body();
    } catch (...) {
        vb::captureCurrentException();
        se_NaytaVirheLaatikko(otsikko);
    }
}

// Unlike virhelaatikolla, shows the error's own description and no heading of the caller's.
template <class Body>
void viestilaatikolla(Body&& body)
{
    try {
        body();
    } catch (...) {
        vb::captureCurrentException();
        ui::MsgBox(vb::Err().Description);
    }
}

// The lines are gathered before the writer is called, so a failure while reading the controls
// leaves the file untouched.
void kirjoita(const QString& tiedosto, const ui::Window& lomake, const FormLines& tapa)
{
    writeSettingsLines(tiedosto, formLines(lomake, tapa));
}

// ---- window positions ----

QString avain(const ui::Window& ikkuna, const char* ominaisuus)
{
    return ikkuna.name() + QLatin1Char('.') + QLatin1String(ominaisuus);
}

// Without a file the window stays where it is and no box is shown; the box is for a file that
// fails to read.
void lueIkkuna(const ui::Window& ikkuna, const QString& tiedosto)
{
    if (!fe_OnkoTiedosto(tiedosto)) return;
    virhelaatikolla(paikanLukuvirhe, [&] { lueIkkunanPaikka(ikkuna, tiedosto); });
}

// ---- grids ----

enum class Laji { Kokonaisluku, Desimaaliluku, Paivamaara, Muu };

// A type not listed here becomes Muu, which fe_GridOnkoSyoteViallinen passes over without a check.
Laji kentanLaji(const jet::Recordset& tiedot, int kentta)
{
    switch (static_cast<int>(tiedot.field(kentta).type)) {
    case 3:
    case 4: return Laji::Kokonaisluku;
    case 6:
    case 7: return Laji::Desimaaliluku;
    case 8: return Laji::Paivamaara;
    default: return Laji::Muu;
    }
}

// Zero needs its own test because the last line accepts a character by its nonzero value, which
// "0" cannot have. The comma and the point are let through here for decimal fields only.
bool kelpaaLukuun(QChar merkki, Laji laji)
{
    if (merkki == u'0' || merkki == u'-') return true;
    if (laji == Laji::Desimaaliluku && (merkki == u',' || merkki == u'.')) return true;
    return fe_yleisval(QString(merkki)) != 0;
}

QString otsikko(const QTableView& nakyma, int sarake)
{
    return nakyma.model()->headerData(sarake, Qt::Horizontal).toString();
}

// One column's check; false when the column is faulty.
bool tarkistaSarake(ui::Grid grid, int sarake, Laji laji)
{
    QTableView& nakyma = *grid.view();
    const QString arvo = solunTeksti(nakyma, sarake);
    if (laji == Laji::Paivamaara) {
        if (arvo.isEmpty() || vb::IsDate(arvo)) return true;
        ui::MsgBox(QStringLiteral("Kentän ") + otsikko(nakyma, sarake) + QStringLiteral(" pitää olla päivämäärämuodossa esim. ")
                   + vb::Format(vb::Date().startOfDay(), QStringLiteral("Short Date")));
        return false;
    }
    // The first unfit character gives one message and ends the check before anything is written,
    // so the faulty text stays in the cell for the user to correct.
    for (const QChar merkki : arvo) {
        if (kelpaaLukuun(merkki, laji)) continue;
        ui::MsgBox(QStringLiteral("Kentässä ") + otsikko(nakyma, sarake)
                   + (laji == Laji::Kokonaisluku ? QStringLiteral(" saa olla vain numeroita")
                                                 : QStringLiteral(" saa olla vain numeroita ja , tai .")));
        return false;
    }
    // Reached only when every character was fit. An empty decimal cell becomes 0, while an empty
    // whole-number cell stays empty.
    if (!arvo.isEmpty())
        asetaSolu(nakyma, sarake, fe_yleisval(arvo));
    else if (laji == Laji::Desimaaliluku)
        asetaSolu(nakyma, sarake, 0.0);
    return true;
}

// A grid column and a field of tiedot need not share a number. With a RecordsetModel the column
// leads to the model's own field, and that field's name to its index in tiedot; with another model
// the column number itself is used.
int sidottuKentta(const QTableView& nakyma, const jet::Recordset& tiedot, int sarake)
{
    if (const auto* malli = qobject_cast<const ui::RecordsetModel*>(nakyma.model()))
        return tiedot.fieldIndex(malli->recordset()->field(malli->fieldOf(sarake)).name);
    return sarake;
}

// The record above the current row: the one before it, or the last on the new row; nullopt on
// the first record.
std::optional<QVariant> ylempiArvo(const QTableView& nakyma, const jet::Recordset& tiedot)
{
    const int rivi = nakyma.currentIndex().row();
    const auto* malli = qobject_cast<const ui::RecordsetModel*>(nakyma.model());
    const bool uusiRivi = malli && malli->isNewRowLine(rivi);
    // The moves are made on a clone, since tiedot is the caller's. From row 5 the clone goes to
    // position 4; on the new row it goes to the last record.
    std::shared_ptr<jet::Recordset> kopio = tiedot.clone();
    if (uusiRivi) {
        kopio->moveLast();
    } else {
        if (rivi <= 0) return std::nullopt;
        kopio->setAbsolutePosition(rivi - 1);
    }
    return kopio->value(sidottuKentta(nakyma, tiedot, nakyma.currentIndex().column()));
}

bool alkaaToistolla(const QString& teksti)
{
    return teksti.startsWith(u'.') || teksti.startsWith(u',');
}

// The cell ends in one of three ways: it is cleared when there are no records or no row above,
// keeps its typed text when the record above cannot be read, and otherwise takes that record's
// formatted value. A cell that doesn't begin with the repeat sign is left before any of this.
void kopioiYlempi(ui::Grid grid, const jet::Recordset& tiedot, const char* rutiini)
{
    QTableView& nakyma = *grid.view();
    if (!alkaaToistolla(solunTeksti(nakyma, nakyma.currentIndex().column()))) return;
    trapped(8961, moduuli, rutiini, [&] {
        if (tiedot.recordCount() == 0) {
            asetaSolunTeksti(nakyma, QString());
            return;
        }
        std::optional<QVariant> arvo;
        // The inner catch takes a vb::Error before the trap around it can, so a missing record is
        // not handled as a fault of the routine.
        try {
            arvo = ylempiArvo(nakyma, tiedot);
        } catch (const vb::Error&) {
            return;  // no record to copy from: the cell stays as typed
        }
        asetaSolunTeksti(nakyma, arvo ? vb::Format(*arvo) : QString());
    });
}

void kopioiNakyvaYlempi(ui::Grid grid, const char* rutiini)
{
    QTableView& nakyma = *grid.view();
    const QModelIndex nykyinen = nakyma.currentIndex();
    if (!alkaaToistolla(solunTeksti(nakyma, nykyinen.column()))) return;
    trapped(8961, moduuli, rutiini, [&] {
        // rowAt(0) is the row at the top edge of the view. If that is row 7, a current row 7 is
        // cleared, while a current row 9 takes the displayed text of row 8.
        const bool ylinNakyva = nykyinen.row() <= nakyma.rowAt(0);
        asetaSolunTeksti(nakyma, ylinNakyva ? QString()
                                            : nakyma.model()->index(nykyinen.row() - 1, nykyinen.column()).data().toString());
    });
}

}  // namespace

void se_LueLomakkeenArvotKuukausilistat(const QString& tiedosto, const ui::Window& lomake)
{
    luettaessa(tiedosto, lukuvirhe, false, [&] {
        FormLines tapa = sellaisenaan(onKuukausilista);
        tapa.strictKeys = true;
        tapa.apply = asetaKuukausi;
        restoreFormLines(lomake, settingsLines(tiedosto), tapa);
    });
}

void se_TallennaLomakkeenArvotKuukausilistat(const QString& tiedosto, const ui::Window& lomake)
{
    virhelaatikolla(tallennusvirhe, [&] { kirjoita(tiedosto, lomake, sellaisenaan(onKuukausilista)); });
}

void se_LueLomakkeenOletuksetSalattuna(const QString& tiedosto, const ui::Window& lomake)
{
    luettaessa(tiedosto, lukuvirhe, true, [&] {
        // The key is fetched inside the guarded body, so a damaged key file ends in the error box
        // with its number. If the key file is missing, one is made even though this only reads.
        const QByteArray avain = lomakeavain();
        QStringList rivit;
        for (const QString& rivi : settingsLines(tiedosto)) rivit << avaa(rivi, avain);
        FormLines tapa;
        tapa.strictKeys = true;
        restoreFormLines(lomake, rivit, tapa);
    });
}

void se_TallennaLomakkeenOletuksetSalattuna(const QString& tiedosto, const ui::Window& lomake)
{
    virhelaatikolla(tallennusvirhe, [&] {
        const QByteArray avain = lomakeavain();
        FormLines tapa;
        tapa.tidySingleLines = false;
        QStringList rivit;
        // Each line is sealed separately, so one that fails to open later does not take the others
        // with it. Writing starts only after all are sealed; a failure before that leaves the
        // earlier file as it was.
        for (const QString& rivi : formLines(lomake, tapa)) rivit << sinetoi(rivi, avain);
        writeSettingsLines(tiedosto, rivit);
    });
}

void se_TallennaValintaruudut(const QString& tiedosto, const ui::Window& lomake)
{
    virhelaatikolla(tallennusvirhe, [&] {
        kirjoita(tiedosto, lomake,
                 sellaisenaan([](const ui::Control& k) { return k.kind() == ui::ControlKind::CheckBox; }));
    });
}

void se_TallennaFormiVanha(const QString& tiedosto, const ui::Window& lomake)
{
    trapped(2009, "euro", "se_TallennaFormiVanha", [&] { kirjoita(tiedosto, lomake, sellaisenaan()); });
}

void se_TallennaLomakkeenTagArvot(const QString& tiedosto, const ui::Window& lomake)
{
    try {
        FormLines tapa = sellaisenaan();
        tapa.key = FormLines::Key::Tag;
        kirjoita(tiedosto, lomake, tapa);
    } catch (...) {
        reportTrapped(112, "", "Pulma lomakkeen oletustekstien tallennuksessa", nullptr);
    }
}

void se_LueLomakkeenTagTekstit(const QString& tiedosto, const ui::Window& lomake)
{
    // A missing file is passed over silently, since this test stands outside the message box
    // wrapper.
    if (!QFileInfo(os::nativePath(tiedosto)).isFile()) return;
    viestilaatikolla([&] {
        FormLines tapa = tagienMukaan(onTekstikentta);
        tapa.strictKeys = true;
        restoreFormLines(lomake, settingsLines(tiedosto), tapa);
    });
}

void se_TallennaLomakkeenTagTekstit(const QString& tiedosto, const ui::Window& lomake)
{
    viestilaatikolla([&] { kirjoita(tiedosto, lomake, tagienMukaan(onTekstikentta)); });
}

void se_LueIkkunanPaikka(const ui::Window& lomake, const QString& tiedosto)
{
    lueIkkuna(lomake, tiedosto);
}

void se_LueMdiIkkunanPaikka(const ui::Window& kehys, const QString& tiedosto)
{
    lueIkkuna(kehys, tiedosto);
}

void se_TallennaMdiIkkunanPaikka(const ui::Window& kehys, const QString& tiedosto)
{
    virhelaatikolla(QStringLiteral("Pulma ikkunan paikan tallennuksessa"), [&] {
        // The order matters. The state is noted first, because the next step sets the frame to
        // state 0 so that the placement lines hold its normal size and place. The first line,
        // which would then say 0, is replaced with the noted state; windowPlacementLines must
        // therefore keep WindowState first.
        const QString tila = avain(kehys, "WindowState") + QStringLiteral(" = ") + QString::number(kehys.placement().state);
        ui::Window normaali = kehys;
        normaali.setState(0);
        QStringList rivit = windowPlacementLines(kehys);
        rivit[0] = tila;
        writeSettingsLines(tiedosto, rivit);
    });
}

bool fe_GridOnkoSyoteViallinen(ui::Grid grid, const jet::Recordset& tiedot)
{
    bool viallinen = false;
    trapped(3630, moduuli, "fe_GridOnkoSyoteViallinen", [&] {
        // The loop goes on after a faulty column, so the user gets a message for each, and the
        // correct columns are still written back as numbers.
        for (int sarake = 0; sarake < grid.columnCount(); ++sarake) {
            const Laji laji = kentanLaji(tiedot, sidottuKentta(*grid.view(), tiedot, sarake));
            if (laji != Laji::Muu && !tarkistaSarake(grid, sarake, laji)) viallinen = true;
        }
    });
    return viallinen;
}

void se_LueGridLeveydetControl(ui::Grid grid, const QString& tiedosto)
{
    trapped(2010, "euro", "se_LueGridLeveydetControl", [&] { readGridWidths(grid, tiedosto); });
}

namespace {

// The scroll value that puts the column at the left edge as the grid stands, its hidden columns
// hidden: they take no room, and no step of a grid that scrolls a column at a time.
int vasemmaksiVieritys(const QTableView& nakyma, int sarake)
{
    const QHeaderView& otsikot = *nakyma.horizontalHeader();
    // By pixels, the scroll value is the column's offset. By items, it is the number of visible
    // columns before it in display order: with columns 0 to 3 in order and column 1 hidden, column
    // 3 gives 2.
    if (nakyma.horizontalScrollMode() != QAbstractItemView::ScrollPerItem) return otsikot.sectionPosition(sarake);
    int nakyviaEdella = 0;
    for (int paikka = 0; paikka < otsikot.visualIndex(sarake); ++paikka)
        if (!otsikot.isSectionHidden(otsikot.logicalIndex(paikka))) ++nakyviaEdella;
    return nakyviaEdella;
}

}  // namespace

void se_KelaaKentta(ui::Grid grid, int n)
{
    trapped(9303, moduuli, "se_KelaaKentta", [&] {
        QTableView* nakyma = grid.view();
        // Out-of-range numbers go to the nearest column: with 12 columns, 40 becomes 11 and -1
        // becomes 0. The inner qMax keeps the upper bound from falling to -1 in a grid without
        // columns.
        const int sarake = qBound(0, n, qMax(0, grid.columnCount() - 1));
        nakyma->horizontalScrollBar()->setValue(vasemmaksiVieritys(*nakyma, sarake));
    });
}

void se_GridPisteellaKopiointi(ui::Grid grid, const jet::Recordset& tiedot)
{
    kopioiYlempi(grid, tiedot, "se_GridPisteellaKopiointi");
}

void se_TrueGridPisteellaKopiointi(ui::Grid grid, const jet::Recordset& tiedot)
{
    kopioiYlempi(grid, tiedot, "se_TrueGridPisteellaKopiointi");
}

void se_GridPisteellaKopiointi2(ui::Grid grid)
{
    kopioiNakyvaYlempi(grid, "se_GridPisteellaKopiointi2");
}

void se_TrueGridPisteellaKopiointi2(ui::Grid grid)
{
    kopioiNakyvaYlempi(grid, "se_TrueGridPisteellaKopiointi2");
}

// Gives a folder, not the file's path. The file name is joined on without a separator, so
// gYrityksenHakemisto must end in one. The data root is returned without looking for the file
// there.
QString lomalk08polku()
{
    return trapped(9053, moduuli, "lomalk08polku", QString(), [] {
        return fe_OnkoTiedosto(gYrityksenHakemisto + QStringLiteral("lomalk08.oma")) ? gYrityksenHakemisto : gJuurenPolku;
    });
}

QString fe_Verkkolomakesovitus(QString& tiedosto)
{
    return trapped(9307, moduuli, "fe_Verkkolomakesovitus", QString(), [&] {
        // A name equal to its own bare form, letter case aside, has no folder and gets the company
        // folder in front; a name with a path stays as given. The caller's variable changes along
        // with the result.
        if (fe_PaljasTiedosto(tiedosto).toLower() == tiedosto.toLower()) tiedosto = gYrityksenHakemisto + tiedosto;
        return tiedosto;
    });
}

void se_MuokkaaSovitus(const QString& tiedosto)
{
    trapped(2017, "euro", "se_MuokkaaSovitus", [&] {
        if (!fe_OnkoTiedosto(tiedosto)) {
            const int vastaus = ui::MsgBox(QStringLiteral("Tiedostoa ") + tiedosto + QStringLiteral(" ei löydy.\nLuodaanko sellainen?"),
                                           ui::vbInformation | ui::vbYesNo, QStringLiteral("Sovituksen muokkaaminen"));
            // A No ends the routine here, so nothing is made and nothing is opened.
            if (vastaus == ui::vbNo) return;
            // Made only where nothing is: a file another workstation made while the user was asked stays.
            os::createNewFile(os::nativePath(tiedosto));
        }
        se_NaytaTiedosto(tiedosto);
    });
}

void se_ValitseSovitus(ui::Control tekstikentta, const QString& alkukansio, const QString& otsikko)
{
    trapped(2018, "euro", "se_ValitseSovitus", [&] {
        ui::FileDialog dialogi;
        dialogi.title = otsikko;
        dialogi.folder = alkukansio;
        // The text box's present content is offered as the file name; an empty answer from the
        // dialog leaves the box unchanged.
        dialogi.fileName = tekstikentta.text();
        dialogi.filter = QStringLiteral("Lomakesovitukset (*.lom)|*.lom||");
        dialogi.defaultExtension = QStringLiteral("lom");
        const QString valittu = ui::prompts().openFile(dialogi);
        if (!valittu.isEmpty()) tekstikentta.setText(valittu);
    });
}

}  // namespace dormant
