#pragma once
// The backup dialog's rules without the window: the dated target folders it offers, the check
// and repair of the typed base folder, the refusal of a target that would copy the data into
// itself, and one run of the chosen method.
#include <QDate>
#include <QString>

enum class Varmuustapa { Kopioimalla, Suorittamalla, Levykkeelle };
enum class Varmuuslaajuus { TamaTietokanta, TamaYritys, KaikkiYritykset, KaikkiOhjelmat };
// The subfolder under the base folder: none, the day number, the month, the date, month and day.
enum class Alikansio { Suoraan, PP, KK, VVVVKKPP, KKPP };

// What the dialog holds for a run.
struct Varmuusvalinnat {
    Varmuustapa tapa = Varmuustapa::Kopioimalla;
    QString polku;  // the base folder as typed
    Varmuuslaajuus laajuus = Varmuuslaajuus::TamaYritys;
    QString kohde;  // the target folder the chosen subfolder option shows
    bool tallennaPaalleKysymatta = false;
    QString ohjelma;
    QString argumentit;
};

// The target folder of a subfolder option for the base folder, the scope and the day: below the
// dated part the data root's folder name and, unless all companies are copied, the company's.
QString hakePolku(Alikansio alikansio, const QString& polku, Varmuuslaajuus laajuus, const QDate& paiva);
// The separator and the data root's folder name; the program code for a data root at the root of
// a file system, which has no name.
QString juurenKansionNimi();
// The separator and the last folder name of a folder path.
QString kansionNimi(const QString& kansio);
// A folder of the drive root (the user-local folder): the defaults of the base folders.
QString levyjuurenKansio(const QString& nimi);
// The folder the scope copies: the data root for all companies, else the company folder.
QString varmuuskopionLahde(Varmuuslaajuus laajuus);

// The caption of the diskette method, which only a remembered choice selects.
QString levykkeelleOtsikko();

// The refusal of a target equal to or inside what is copied.
void kerroKopioinnistaItsensaPaalle();

// The check of the typed base folder. The Windows rules repair drive colons; elsewhere a full
// path begins with "/".
enum class Polkusaannot { Windows, Linux };
Polkusaannot tamanJarjestelmanPolkusaannot();

// Tidies the path in place with the user's consent and warns about what it cannot repair:
// "muutettu" when the text changed, else "korjaa" after a warning, else empty. In any mode but 2
// a ticked "do not check" skips the check.
QString m_TarkistaHakemisto(QString& polku, bool alaTarkista, short tapa,
                            Polkusaannot saannot = tamanJarjestelmanPolkusaannot());
// The repairs of the check alone, without its warnings and result.
void m_KorjaaHakemisto(QString& polku, Polkusaannot saannot = tamanJarjestelmanPolkusaannot());
// Whether the run may go on: a copy needs a base folder, not the diskette drive, and a target
// outside what it copies. Says why not.
bool SaakoKopioidaEtteiMeneItsensaPaalle(const Varmuusvalinnat& valinnat);

// One run of the chosen method. When the run was offered on leaving a company, the company's
// time-stamp database is closed around it and its row opened again after it.
void AjaVarmuuskopiointi(const Varmuusvalinnat& valinnat, bool lopetettaessa);
void AjaKopioimallaHakemistoon(const Varmuusvalinnat& valinnat);
