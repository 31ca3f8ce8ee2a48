/*
 * Carries report text to and from files, sums recordset columns and runs table changes as one
 * unit. A whole-file write goes through avaaKirjoitettavaksi, a write and then valmis; the target
 * keeps its old content until that last call. Reading opens the file, decodes all of it and leaves
 * the line rule to rivit. File failures leave as thrown run-time errors, so callers run these
 * routines under a trap.
 */
#include "common/tulosteapu.h"

#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QFile>
#include <QRegularExpression>

namespace tulosteapu {

namespace {

QString paikallinen(const QString& polku)
{
    const QString tulos = os::nativePath(polku);
    // An empty native path becomes error 76 here, before either opener touches the file.
    if (tulos.isEmpty()) vb::raise(76);
    return tulos;
}

}  // namespace

// Only a regular file: a named pipe would keep the reader waiting for a writer.
void avaaLuettavaksi(QFile& tiedosto, const QString& polku)
{
    tiedosto.setFileName(paikallinen(polku));
    os::openRegularFileOrRaise(tiedosto, tiedosto.fileName());
}

void avaaKirjoitettavaksi(os::SaveFile& tiedosto, const QString& polku)
{
    tiedosto.setFileName(paikallinen(polku));
    if (!os::openForWriting(tiedosto)) os::raiseWriteError(tiedosto.fileName());
}

void valmis(os::SaveFile& tiedosto)
{
    if (!tiedosto.commit()) os::raiseWriteError(tiedosto.fileName());
}

void kirjoitaAnsi(const QString& polku, const QString& teksti)
{
    os::SaveFile tiedosto;
    avaaKirjoitettavaksi(tiedosto, polku);
    tiedosto.write(os::encode(teksti, os::CodePage::Windows1252));
    valmis(tiedosto);
}

void kirjoitaAvoimeen(QFileDevice& tiedosto, const QString& teksti, os::CodePage merkisto)
{
    const QByteArray tavut = os::encode(teksti, merkisto);
    // The write counts bytes, so the result is compared with the encoded length and not with the
    // number of characters.
    if (tiedosto.write(tavut) != tavut.size()) vb::raise(75);
}

QStringList lueAnsiRivit(const QString& polku)
{
    QFile tiedosto;
    avaaLuettavaksi(tiedosto, polku);
    return rivit(os::decode(tiedosto.readAll(), os::CodePage::Windows1252));
}

QStringList rivit(const QString& teksti)
{
    // CR LF stands first in the pattern so that the pair is one line end; with the single
    // characters first, "a\r\nb" would give an empty line between a and b.
    static const QRegularExpression rivinvaihto(QStringLiteral("\r\n|\r|\n"));
    QStringList tulos = teksti.split(rivinvaihto);
    // The split gives at least one element, so last() is allowed even for an empty text, which
    // ends as an empty list. Only one empty element is dropped: "a\n\n" gives "a" and "".
    if (tulos.last().isEmpty()) tulos.removeLast();
    return tulos;
}

QString arvoTekstina(const QVariant& arvo)
{
    return vb::Format(arvo);
}

QString yksirivisena(const QVariant& arvo)
{
    QString teksti = arvoTekstina(arvo);
    for (QChar& merkki : teksti)
        if (merkki == u'\r' || merkki == u'\n') merkki = u' ';
    return teksti;
}

bool onDouble(const jet::Recordset& rs, int kentta)
{
    return rs.field(kentta).type == jet::DaoType::Double;
}

QList<double> doubleSummat(const jet::Recordset& rs)
{
    QList<int> doublet;
    for (int kentta = 0; kentta < rs.fieldCount(); ++kentta)
        if (onDouble(rs, kentta)) doublet.append(kentta);
    const std::vector<double> kertyma = rs.totals(doublet);
    QList<double> summat(rs.fieldCount(), 0.0);
    // kertyma follows the order of doublet, so each sum is put back at its field's own index: with
    // Double fields 1 and 2 of three, the result is 0, sum, sum.
    for (qsizetype i = 0; i < doublet.size(); ++i) summat[doublet[i]] = kertyma[std::size_t(i)];
    return summat;
}

QString summaTekstina(double summa)
{
    return vb::Format(summa, QStringLiteral("### ### ##0.00"));
}

bool tyhja(const jet::Recordset& rs, const QString& otsikko, bool ilmoita, const QString& viesti)
{
    if (rs.recordCount() > 0) return false;
    if (ilmoita) ui::MsgBox(viesti, ui::vbInformation, otsikko);
    return true;
}

void kaikkiTaiEiMitaan(jet::Recordset& rs, QString& vaihe, const std::function<void()>& muutokset)
{
    // The write lock comes before the changes read anything, so that they wait their turn while
    // another workstation writes.
    jet::Transaction tapahtuma(rs, jet::Transaction::Mode::Immediate);
    try {
        muutokset();
        // The commit is inside the try, so a failed commit is undone and reported like a failed
        // change.
        tapahtuma.commit();
    } catch (...) {
        vaihe += QStringLiteral(" Muutokset peruttiin, taulu on ennallaan.");
        // A change that failed in the middle of an edit leaves that edit open; it is dropped
        // before the rollback, and the requery waits until the table is restored.
        if (rs.editMode() != jet::EditMode::None) rs.cancelUpdate();
        tapahtuma.rollback();
        rs.requery();  // the rows added in the transaction are gone from the table
        throw;
    }
}

}  // namespace tulosteapu
