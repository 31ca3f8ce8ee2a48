// The payment-method field of a customer or payer register brought into line.
#include "dormant/finvoiceyhteiset.h"

#include "core/errortrap.h"
#include "dormant/frmmaksutapakysymys.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/vb/strings.h"

#include <QApplication>

namespace dormant {
namespace {

const char* const moduuli = "FinvoiceYhteiset";
const QString elasku = QStringLiteral("e-lasku");
const QString suoramaksu = QStringLiteral("suoramaksu");
const QString maksutapakentta = QStringLiteral("eLaskuVaiSuoramaksu");

// An empty value counts as valid, so rows without a payment method are left alone. The match is
// exact: "E-lasku" fails here and has to go through the conversion first.
bool onKelvollinen(const QString& maksutapa)
{
    return maksutapa.isEmpty() || maksutapa == elasku || maksutapa == suoramaksu;
}

QString kysy(const QString& arvo)
{
    // The modal dialog holds up the caller until it closes, so a pass over a table waits at each
    // value that needs an answer.
    frmMaksutapakysymys kysymys(arvo, QApplication::activeWindow());
    kysymys.exec();
    return kysymys.vastaus();
}

void tarkistaTaulu(const QString& tietokanta, const QString& taulu)
{
    jet::Database kanta = jet::Database::open(os::nativePath(tietokanta));
    const std::shared_ptr<jet::Recordset> rivit = kanta.openRecordset(taulu);
    for (; !rivit->eof(); rivit->moveNext()) {
        const QString arvo = rivit->value(maksutapakentta).toString();
        if (onKelvollinen(arvo)) continue;
        // Converted before edit(), so the row is not held in edit state while a dialog may be
        // waiting for the user.
        const QString korjattu = finv_MuunnaElaskuSuoramaksuKentanTiedoksi(arvo);
        rivit->edit();
        rivit->setValue(maksutapakentta, korjattu);
        rivit->update();
    }
}

}  // namespace

QString finv_MuunnaElaskuSuoramaksuKentanTiedoksi(const QString& arvo)
{
    return trapped(8457, moduuli, "finv_MuunnaElaskuSuoramaksuKentanTiedoksi", QString(), [&] {
        QString maksutapa = vb::LCase(vb::Trim(arvo));
        // "Elasku" arrives here as "elasku" and becomes "e-lasku", while "e-lasku" keeps its
        // single hyphen. A lone "e" becomes "e-", which is not valid and leads to the question.
        if (maksutapa.startsWith(u'e') && maksutapa.mid(1, 1) != QLatin1String("-")) maksutapa.insert(1, u'-');
        // The question shows the value as it was stored, not the trimmed and hyphenated form.
        return onKelvollinen(maksutapa) ? maksutapa : kysy(arvo);
    });
}

void finv_TarkistaElaskuSuoramaksuKenttaQJ(const QString& tietokanta)
{
    // The trap surrounds the whole pass: an error raised while updating a row ends the loop, with
    // earlier rows already updated.
    trapped(8459, moduuli, "finv_TarkistaElaskuSuoramaksuKenttaQJ",
            [&] { tarkistaTaulu(tietokanta, QStringLiteral("Asiakkaat")); });
}

void finv_TarkistaElaskuSuoramaksuKenttaQE(const QString& tietokanta)
{
    trapped(8458, moduuli, "finv_TarkistaElaskuSuoramaksuKenttaQE",
            [&] { tarkistaTaulu(tietokanta, QStringLiteral("Maksajat")); });
}

}  // namespace dormant
