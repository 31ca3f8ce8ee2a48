// The search of sent material for the message that the bank's error feedback names.
#include "dormant/finvoiceyhteiset.h"

#include "core/errortrap.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "dormant/frmvirhepalautehaku.h"
#include "dormant/zorivuduru2_tiedostot.h"
#include "payments/sepa.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/ui/progress_repaint.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <optional>

namespace dormant {
namespace {

const char* const moduuli = "FinvoiceYhteiset";
constexpr int nimikkeenLeveys = 31;

// The folders of the tree search and the index of the one examined last.
struct Kansiolista {
    // Each path ends with a separator, so a file or folder name can be added to it directly.
    QStringList kansiot;
    // The subfolders of the entries before this index have been added already; the entry at the
    // index is the next to examine. It equals the list's size when the collecting is done.
    qsizetype tutkittu = 0;
};

Kansiolista& kansiolista()
{
    static platform::Resettable<Kansiolista> lista;
    return *lista;
}

frmVirhepalautehaku& hakuikkuna()
{
    return *frmVirhepalautehaku::lataa();
}

ui::ProgressRepaint& paivitys()
{
    static platform::Resettable<ui::ProgressRepaint> paivitys;
    return *paivitys;
}

void naytaTutkittava(const QString& teksti)
{
    hakuikkuna().lblTutkittava->setText(teksti);
    paivitys().changed();
}

// Either kind of separator at the end is accepted: "C:\a" becomes "C:\a\", while "C:/a/" stays as
// it is.
QString erottimella(const QString& kansio)
{
    return kansio.endsWith(u'\\') || kansio.endsWith(u'/') ? kansio : kansio + QLatin1Char('\\');
}

QDir kansioSellaisenaan(const QString& kansio)
{
    return QDir(os::nativePath(kansio));
}

// Real folders only: a link to a folder is not entered, so a loop of links cannot hold a search.
QStringList alikansiot(const QString& kansio)
{
    QStringList nimet;
    const QDir hakemisto = kansioSellaisenaan(kansio);
    for (const QFileInfo& tieto : hakemisto.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (!tieto.isSymLink()) nimet << tieto.fileName();
    return nimet;
}

// The name order, letter case ignored, decides which file is found first when several would match.
QStringList tiedostot(const QString& kansio)
{
    return kansioSellaisenaan(kansio).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// A file that cannot be opened gives nullopt, an empty one an empty list, so the caller can tell a
// read failure from missing content.
std::optional<QStringList> rivit(const QString& tiedosto)
{
    QFile lahde;
    if (!os::openRegularFile(lahde, os::nativePath(tiedosto))) return std::nullopt;
    QStringList tulos;
    while (!lahde.atEnd()) {
        QByteArray rivi = lahde.readLine();
        while (rivi.endsWith('\n') || rivi.endsWith('\r')) rivi.chop(1);
        tulos << os::decode(rivi, os::CodePage::Windows1252);
    }
    return tulos;
}

// A candidate begins with "<"; an acknowledgement is passed over; the file sought has a line
// holding the id. Neither mark spans a line end, so the file's text is searched whole. Few files
// hold the id, so only those are tested for the acknowledgement's mark.
bool onEtsitty(const QString& tiedosto, const QString& messageId)
{
    QFile lahde;
    if (!os::openRegularFile(lahde, os::nativePath(tiedosto))) return false;
    char ensimmainen = 0;
    // Peeking leaves the read position at the start, so readAll below still gets the whole file.
    // An empty file fails here too.
    if (lahde.peek(&ensimmainen, 1) != 1 || ensimmainen != '<') return false;
    const QByteArray sisalto = lahde.readAll();
    return sisalto.contains(os::encode(messageId, os::CodePage::Windows1252)) && !sisalto.toLower().contains("<finvoiceack");
}

// The path has to be in the window before the key fields are fetched, because
// finv_VirhepalauteEtsiPulmallinenTietue reads it from there. The stop flag is then set whether or
// not the key fields were complete.
void naytaLoydetty(const QString& tiedosto)
{
    frmVirhepalautehaku& ikkuna = hakuikkuna();
    ikkuna.txtTietue->clear();
    ikkuna.txtAineistotiedosto->setText(tiedosto);
    finv_VirhepalauteEtsiPulmallinenTietue();
    finv_Lopeta() = true;
}

bool tutkiTiedosto(const QString& tiedosto, const QString& messageId)
{
    if (!onEtsitty(tiedosto, messageId)) return false;
    naytaLoydetty(tiedosto);
    return true;
}

// A tag to look for and the label its value is shown under. The tag is matched as plain text: one
// without ">" also matches a start tag with attributes, or a longer name that begins the same way.
struct Kentta {
    const char* tagi;
    const char* nimike;
};

// The order is part of the search: avainkentat looks for each tag from the line of the previous
// one onwards, so a tag that stands earlier in the file is not found.
const Kentta tavalliset[] = {
    {"<MessageTypeText", "Viestin tyyppi"},
    {"<MessageActionCode", "Toimintakoodi"},
    {"<MessageDate", "Päivämäärä"},
    {"<SellerOrganisationName>", "Myyjän nimi"},
    {"<InvoiceSenderAddress", "Laskun lähettäjän osoite"},
    {"<InvoiceSenderIntermediatorAddress", "Lähettäjän välittäjän osoite"},
    {"<SellerDirectDebitIdentifier", "Suoraveloituksen palvelutunnus"},
    {"<SellerInvoiceTypeText", "Laskun tyyppi"},
    {"<BuyerOrganisationName", "Ostajan nimi"},
    {"<InvoiceRecipientIntermediatorAddress", "Vastaanottajan välittäjä"},
    {"<SellerInvoiceIdentifier", "Ostajan tunnistustieto"},
    {"<BuyerDDAccountId", "Ostajan suomalainen tilinumero"},
};

// Used from the second row on when the message type is "LASKUTTAJAN ILMOITUS". The first row
// equals that of the other table, as it is searched before the type is known. Both tables need
// twelve rows for the loop in avainkentat.
const Kentta ilmoitukset[] = {
    {"<MessageTypeText", "Viestin tyyppi"},
    {"<MessageActionCode", "Toimintakoodi"},
    {"<MessageDate", "Päivämäärä"},
    {"<SellerPartyIdentifier>", "Myyjän Y-tunnus"},
    {"<SellerOrganisationName>", "Myyjän nimi"},
    {"<InvoiceSenderAddress", "Laskun lähettäjän osoite"},
    {"<InvoiceSenderIntermediatorAddress", "Lähettäjän välittäjän osoite"},
    {"<SellerAccountID IdentificationSchemeName=\"IBAN\">", "Myyjän IBAN"},
    {"<SellerBic IdentificationSchemeName=\"BIC\">", "Myyjän BIC"},
    {"<SellerDirectDebitIdentifier>", "Suoraveloituksen palvelutunnus"},
    {"<PaymentInstructionIdentifier>", "PaymentInstructionIdentifier"},
    {"<SellerServiceCode>", "Myyjän palvelukoodi"},
};

// The line holding the tag, from the line at `kohta` on; a tag found only by reading the file's
// last line counts as not found, as the end of the file came with it.
std::optional<qsizetype> tagiRivilta(const QStringList& rivit, qsizetype kohta, const char* tagi)
{
    const QString etsittava = QString::fromUtf8(tagi);
    if (rivit[kohta].contains(etsittava)) return kohta;
    // With ten lines and a start at index 3, this examines indexes 4 to 8. Index 9 counts only
    // when the search already stands on it, through the test above.
    for (qsizetype i = kohta + 1; i < rivit.size() - 1; ++i)
        if (rivit[i].contains(etsittava)) return i;
    return std::nullopt;
}

QString kenttarivi(const Kentta& kentta, QString rivi)
{
    return va(QString::fromUtf8(kentta.nimike), nimikkeenLeveys) + QStringLiteral(" = ") + finv_TiedonArvo(rivi)
        + QStringLiteral("\r\n");
}

// The key-field text of the message whose id line is at `kohta`; nullopt when the file ends
// before one of the twelve.
std::optional<QString> avainkentat(const QStringList& rivit, qsizetype kohta)
{
    QString teksti;
    bool ilmoitus = false;
    for (int rivi = 0; rivi < 12; ++rivi) {
        const Kentta& kentta = (ilmoitus ? ilmoitukset : tavalliset)[rivi];
        const std::optional<qsizetype> loydetty = tagiRivilta(rivit, kohta, kentta.tagi);
        if (!loydetty) return std::nullopt;
        // The type is read only when its tag is on a later line than the message id; with both on
        // one line the ordinary table stays in use.
        if (rivi == 0 && *loydetty != kohta) {
            QString tyyppi = rivit[*loydetty];
            ilmoitus = finv_TiedonArvo(tyyppi) == QLatin1String("LASKUTTAJAN ILMOITUS");
        }
        // The next search starts on this same line, not after it, so several tags on one line can
        // each be found.
        kohta = *loydetty;
        teksti += kenttarivi(kentta, rivit[kohta]);
    }
    return teksti;
}

QString sovelluksenNimi()
{
    return QApplication::applicationName();
}

// Calling fe_dirKaikkiAttribuutit with an empty argument fetches the next name of the listing
// begun with the pattern. The tree search started from inside the loop lists its folders with QDir
// instead.
void etsiKansiosta(const QString& kansio, const QString& messageId)
{
    const QString alku = erottimella(kansio);
    for (QString nimi = fe_dirKaikkiAttribuutit(alku + QStringLiteral("*")); !nimi.isEmpty();
         nimi = fe_dirKaikkiAttribuutit({})) {
        // The tree search returns nothing, so this flag is how a find in a subfolder ends the
        // loop.
        if (finv_Lopeta()) return;
        const QString paljas = nimi.trimmed();
        if (paljas.isEmpty() || paljas == QLatin1String(".") || paljas == QLatin1String("..")) continue;
        // Not const, because the tree search adds a separator to the string it is given.
        QString polku = alku + nimi;
        naytaTutkittava(polku.toLower());
        const QFileInfo tieto(os::nativePath(polku));
        if (tieto.isDir()) {
            if (!tieto.isSymLink()) finv_EtsiHakestonTstoistaMessageId(polku, messageId);
        } else if (tutkiTiedosto(polku, messageId)) {
            return;
        }
    }
}

}  // namespace

bool& finv_Lopeta()
{
    static platform::Resettable<bool> lopeta(false);
    return *lopeta;
}

void finv_EtsiHakestonTstoistaMessageId(QString& kansio, const QString& messageId)
{
    trapped(8454, moduuli, "finv_EtsiHakestonTstoistaMessageId", [&] {
        kansio = erottimella(kansio);
        // Starts the shared list afresh with the caller's folder alone. The call below extends it
        // with the whole tree before the first file is opened.
        kansiolista() = {{kansio}, 0};
        finv_AlikansiotTaulukonJatkeeksi();
        // Walks a copy, so a change to the shared list during the search cannot upset the loop.
        for (const QString& tutkittava : QStringList(kansiolista().kansiot)) {
            if (finv_Lopeta()) return;
            for (const QString& nimi : tiedostot(tutkittava)) {
                const QString tiedosto = tutkittava + nimi;
                naytaTutkittava(QStringLiteral("Tutkitaan tiedostoa: ") + tiedosto);
                if (tutkiTiedosto(tiedosto, messageId)) {
                    naytaTutkittava({});
                    return;
                }
            }
        }
        naytaTutkittava({});
        // Reached only when every file was examined without a match; a find or a set stop flag
        // returns earlier.
        ui::MsgBox(QStringLiteral("Ei löytynyt kansion ") + hakuikkuna().txtKansio->text() + QStringLiteral(" alta!"),
                   ui::vbOKOnly, sovelluksenNimi());
    });
    // Stands outside the trapped block so that the early returns inside it come here as well.
    paivitys().finished();
}

void finv_AlikansiotTaulukonJatkeeksi()
{
    trapped(8455, moduuli, "finv_AlikansiotTaulukonJatkeeksi", [] {
        Kansiolista& lista = kansiolista();
        // The size is read again on each round, so folders added below are examined in their turn.
        // If a holds x and y, and x holds z, the order becomes a, x, y, x\z.
        for (; lista.tutkittu < lista.kansiot.size(); ++lista.tutkittu) {
            // A copy of the path, since adding to the list may move its elements while the inner
            // loop still needs it.
            const QString kansio = lista.kansiot[lista.tutkittu];
            for (const QString& nimi : alikansiot(kansio)) {
                const QString polku = kansio + nimi + QLatin1Char('\\');
                lista.kansiot << polku;
                naytaTutkittava(QStringLiteral("Kerätään hakemistoja: ") + polku);
            }
        }
    });
    paivitys().finished();
}

// Has no error trap of its own, so an error raised in the listing goes on to the caller.
void finv_EtsiKansiostaMessageId(const QString& kansio, const QString& messageId)
{
    etsiKansiosta(kansio, messageId);
    paivitys().finished();
}

void finv_VirhepalauteEtsiPulmallinenTietue()
{
    trapped(8453, moduuli, "finv_VirhepalauteEtsiPulmallinenTietue", [] {
        frmVirhepalautehaku& ikkuna = hakuikkuna();
        ikkuna.txtTietue->clear();
        const QString tiedosto = ikkuna.txtAineistotiedosto->text();
        const QString messageId = ikkuna.txtMessageId->text();
        if (!fe_OnkoTiedosto(tiedosto)) return;
        const std::optional<QStringList> sisalto = rivit(tiedosto);
        // A missing file just leaves the field empty, but one that exists and cannot be read is
        // raised as an error.
        if (!sisalto) os::raiseReadError(os::nativePath(tiedosto));
        // The id must stand between its tags on one line. This is stricter than onEtsitty, which
        // accepts the id anywhere in the file.
        const QString tunnusrivi = QStringLiteral("<eb:MessageId>") + messageId + QStringLiteral("</eb:MessageId>");
        bool loytyi = false;
        for (qsizetype i = 0; i < sisalto->size(); ++i) {
            if (!(*sisalto)[i].contains(tunnusrivi)) continue;
            loytyi = true;
            const std::optional<QString> kentat = avainkentat(*sisalto, i);
            // Leaves the window with what an earlier occurrence of the id put there, or empty if
            // this is the first. When several are complete, the last one's fields remain.
            if (!kentat) return;
            ikkuna.txtTietue->setPlainText(*kentat);
        }
        if (!loytyi)
            ui::MsgBox(QStringLiteral("Aineistotiedostosta ") + tiedosto + QStringLiteral(" ei löydy MessageId ") + messageId,
                       ui::vbOKOnly, sovelluksenNimi());
    });
}

}  // namespace dormant
