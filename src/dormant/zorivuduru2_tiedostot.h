#pragma once
// File and folder routines of the family-shared modules ZoriVudUru2 and VezuVuvYhteinen: choice
// dialogs, a folder copy with a skip list, a listing that nested listings cannot disturb, the
// family's shared folders, line counts and a file-name check. Nothing in this program calls
// them. The family's drive letters stand for the os layer's drive root.
#include "platform/ui/form_state.h"

#include <QString>

namespace dormant {

// The folder dialog; the text box receives the chosen folder with a trailing separator. The
// caller's filter arguments become "Kaikki tiedostot" and "*".
void se_ValitseHakemisto(ui::Control tekstikentta, const QString& alkukansio, const QString& otsikko,
                         QString& suodatinNimi, QString& suodatin);
// The open dialog for a file that need not exist; the text box receives the chosen path.
void se_valitsetiedosto(ui::Control tekstikentta, const QString& alkukansio, const QString& otsikko,
                        const QString& suodatinNimi, const QString& paate);
// Copies the folder's plain files, not those ending in "qek", "qe_", "ldb" or "qnp".
void se_KopioiHakemistoQek(const QString& lahde, const QString& kohde);
// With a pattern the first matching name (files and folders), the rest kept for the calls with
// an empty pattern, which give them one by one and then an empty text.
QString fe_dirKaikkiAttribuutit(const QString& peite);
// "<drive>\kelvioyh\<business-ID digits>\", created when missing.
QString fe_YtunnuksenYhteishakemisto();
// "c:\kelvio" or the data drive's "kelvio" when one exists; created on "c:" when asked.
QString fe_Kelviohakemisto(int luo);
QString fe_WindowsHakemisto();
QString fe_HakemistoKenoviivalla(const QString& polku);
// Whether the file's folder exists, after creating its last level when missing.
bool fe_VarmistaTiedostonHakemisto(const QString& tiedosto);
// Appends the text and CR LF; failures are passed over.
void se_LisaaRiviTiedostoon(const QString& tiedosto, const QString& teksti);
bool fe_VoikoTiedostonAvata(const QString& tiedosto);
// Failures (a missing file) go to the caller.
int fe_TiedostonRivimaara(const QString& tiedosto);
int fe_TekstiEsiintyyTiedostossaKertaa(const QString& teksti, const QString& tiedosto);
// False, after a message, when the name holds ".", "!", "[", "]" or the character 21.
bool fe_OnkoTiedostonimiKelpaava(const QString& nimi);

}  // namespace dormant
