#pragma once
// Routines of the family's shared e-invoice module that this program does not call: the start
// tag of a Finvoice 1.3 message, the search of sent material for the message that the bank's
// error feedback names, the Finvoice VAT category codes and small text routines, the reading of
// receiver-info notices into registers and the check of their payment-method field.
//
// The searches work on the loaded search window (frmVirhepalautehaku) and keep their stop flag
// and folder list as module state. A folder is entered only as what it is, never through a
// link, so a link loop cannot make a search endless; dot entries count as hidden.
#include <QString>
#include <QVariant>

#include <memory>

namespace jet {
class Recordset;
}

namespace dormant {

// Set by a search that found the message; the caller clears it before a search.
bool& finv_Lopeta();

// Searches a folder and all its subfolders for the sent material file holding the message id;
// a trailing separator is added to the caller's folder.
void finv_EtsiHakestonTstoistaMessageId(QString& kansio, const QString& messageId);
// Searches the entries of one folder: files directly, folders each with the tree search.
void finv_EtsiKansiostaMessageId(const QString& kansio, const QString& messageId);
// Adds the subfolders of the unexamined folders of the list, level by level.
void finv_AlikansiotTaulukonJatkeeksi();
// The twelve key fields of the message in the search window's material file into txtTietue.
void finv_VirhepalauteEtsiPulmallinenTietue();

// The table VatCodet of the run's work file "~finvto2.tmp", made anew with its nine codes; the
// recordset keeps its database open. Nothing after a reported error.
std::shared_ptr<jet::Recordset> finv_RsVatCodet();
// The Finnish text of a VAT category code, letters of either case; empty for an unknown code.
QString finv_VerottomuusTekstiKoodista(const QString& koodi);
// The text after its "finv.<code> " markers.
QString finv_IlmanVatCodea(const QVariant& teksti);
// Rewrites the file without the lines that are one empty element each (<X …></X>), except an
// empty ToIntermediator. The new content is written beside the file under a name of the run's own
// and put in its place: a run stripping another file of the folder at the same time never meets it.
void finv_PoistaTyhjatTagit(const QString& tiedosto);
// The text padded with dots to the minimum length.
QString finv_minpituus(const QString& teksti, const QString& minimi);

// The start tag of the root element of a Finvoice 1.3 message, on one line without a line end.
QString finv_FinvoiceAlkutagi13();

// Receiver-info notices (finvoiceyhteiset_receiverinfo.h has the run they share).
// Whether some line of the text file holds the end tag of a receiver-info notice; false after a
// reported failure.
bool finv_OnkoVastaanottoilmoitus(const QString& tiedosto);
// Appends the six-line entry of a notice's problem to the problem log.
void finv_PulmaReceiverInfo(const QString& ilmoitus, const QString& loki, const QString& pulma, const QString& tilanne);
// Reads a folder of notices into the customer registers of the companies under the data root.
void finv_LueReceiverInfoQJ();
// Reads a folder of notices into the payer registers of the housing companies under the data
// root, each notice into the follow-up period that the user chooses for it.
void finv_LueReceiverInfoQE();

// The payment method of a customer or payer ("e-lasku", "suoramaksu" or empty) from a typed
// value; one that cannot be told is asked in the question window, whose answer is returned as it
// is. Empty after a reported error.
QString finv_MuunnaElaskuSuoramaksuKentanTiedoksi(const QString& arvo);
// Every row of the customer table Asiakkaat (QJ) or the payer table Maksajat (QE) of the database
// whose eLaskuVaiSuoramaksu holds something else than a payment method gets the converted value.
// A reported error keeps the rows changed before it.
void finv_TarkistaElaskuSuoramaksuKenttaQJ(const QString& tietokanta);
void finv_TarkistaElaskuSuoramaksuKenttaQE(const QString& tietokanta);

}  // namespace dormant
