#include "platform/vb/error.h"

#include "platform/resettable.h"

#include <exception>
#include <new>

namespace vb {

Error::Error(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{}

void ErrObject::clear()
{
    Number = 0;
    Description.clear();
}

void ErrObject::set(int number, const QString& description)
{
    Number = number;
    Description = description;
}

ErrObject& Err()
{
    static auto* current = new platform::Resettable<ErrObject>;
    return **current;
}

namespace {

struct Description {
    int number;
    const char* text;
};

// Every number the run-time and the database layer raise, with the text a Finnish user reads.
// %1 stands for the detail of the failure (a path, a table or field name, an expression).
constexpr Description descriptions[] = {
    {5, "Virheellinen proseduurikutsu tai argumentti"},
    {6, "Ylivuoto"},
    {7, "Muisti loppui"},
    {9, "Alaindeksi on alueen ulkopuolella"},
    {11, "Jako nollalla"},
    {13, "Tyypit eivät täsmää"},
    {52, "Virheellinen tiedoston nimi tai numero"},
    {53, "Tiedostoa ei löydy"},
    {54, "Virheellinen tiedoston avaustila"},
    {55, "Tiedosto on jo auki"},
    {57, "Laitteen luku- tai kirjoitusvirhe"},
    {58, "Tiedosto on jo olemassa"},
    {61, "Levy on täynnä"},
    {62, "Luku jatkui tiedoston lopun yli"},
    {68, "Laite ei ole käytettävissä"},
    {70, "Ei käyttöoikeutta"},
    {71, "Levy ei ole valmiina"},
    {75, "Polun tai tiedoston käyttövirhe"},
    {76, "Polkua ei löydy"},
    {91, "Objektimuuttujaa tai With-lohkon muuttujaa ei ole asetettu"},
    {93, "Virheellinen hakumalli '%1'."},
    {94, "Null-arvon virheellinen käyttö"},
    {380, "Virheellinen ominaisuuden arvo"},
    {438, "Objekti ei tue tätä ominaisuutta tai metodia"},
    {482, "Tulostinvirhe"},
    {3001, "Virheellinen argumentti."},
    {3010, "Taulu '%1' on jo olemassa."},
    {3020, "Tallennus tai peruutus ilman lisäystä tai muokkausta."},
    {3021, "Ei nykyistä tietuetta."},
    {3022,
     "Taulun muutokset eivät onnistuneet, koska ne olisivat tuoneet indeksiin, perusavaimeen tai "
     "relaatioon kaksoisarvoja. Muuta kaksoisarvon sisältävää kenttää tai kenttiä, poista indeksi tai "
     "määritä se sallimaan kaksoisarvot ja yritä uudelleen."},
    {3024, "Tiedostoa '%1' ei löydy."},
    {3026, "Levyllä ei ole tarpeeksi tilaa."},
    {3027, "Päivitys ei onnistu. Tietokanta tai objekti on vain luettavissa."},
    {3043, "Levy- tai verkkovirhe."},
    {3044,
     "'%1' ei ole kelvollinen polku. Tarkista, että polku on kirjoitettu oikein ja että yhteys "
     "palvelimeen, jolla tiedosto on, toimii."},
    {3045, "Tiedostoa '%1' ei voi käyttää; se on jo käytössä."},
    {3049,
     "Tietokantaa '%1' ei voi avata. Se ei ehkä ole tunnettu tietokanta, tai tiedosto voi olla "
     "vioittunut."},
    {3050, "Tiedostoa ei voitu lukita."},
    {3051,
     "Tiedostoa '%1' ei voi avata. Toinen käyttäjä on avannut sen yksinomaiseen käyttöön, tai sen "
     "tietojen katseluun tarvitaan oikeus."},
    {3061, "Liian vähän parametreja. Odotettiin 1."},
    {3065, "Valintakyselyä ei voi suorittaa."},
    {3075, "Syntaksivirhe kyselyn lausekkeessa"},
    {3078,
     "Syötetaulua tai -kyselyä '%1' ei löydy. Tarkista, että se on olemassa ja että sen nimi on "
     "kirjoitettu oikein."},
    {3079, "Kenttä '%1' voi viitata useampaan kuin yhteen SQL-lauseen FROM-osan tauluun."},
    {3085, "Lausekkeessa on määrittelemätön funktio '%1'."},
    {3096, "Lausekkeessa ei voi olla koostefunktiota (%1)."},
    {3103, "Alias '%1' aiheuttaa kehäviittauksen kyselyn SELECT-luettelossa."},
    {3122, "Kyselyn lauseke '%1' ei ole minkään koostefunktion osa."},
    {3128, "Syntaksivirhe DELETE-lauseessa"},
    {3129, "Virheellinen SQL-lause; odotettiin 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' tai 'UPDATE'"},
    {3131, "Syntaksivirhe FROM-osassa"},
    {3134, "Syntaksivirhe INSERT INTO -lauseessa"},
    {3138, "Syntaksivirhe ORDER BY -osassa"},
    {3141, "Syntaksivirhe SELECT-lauseessa"},
    {3142, "SQL-lauseen lopun jälkeen on merkkejä"},
    {3144, "Syntaksivirhe UPDATE-lauseessa"},
    {3159, "Kirjanmerkki ei ole kelvollinen."},
    {3163, "Kenttä on liian pieni annetulle tiedolle. Lisää tai liitä vähemmän tietoa."},
    {3164, "Kenttää ei voi päivittää."},
    {3167, "Tietue on poistettu."},
    {3191, "Kenttää ei voi määrittää useammin kuin kerran."},
    {3197,
     "Tietokantamoduuli pysäytti toiminnon, koska sinä ja toinen käyttäjä yritätte muuttaa samoja tietoja "
     "samanaikaisesti."},
    {3192, "Tulostaulua '%1' ei löydy."},
    {3204, "Tietokanta on jo olemassa."},
    {3219, "Virheellinen toiminto."},
    {3264, "Kenttiä ei ole määritetty, joten taulua tai indeksiä ei voi lisätä."},
    {3265, "Kohdetta ei löydy tästä kokoelmasta."},
    {3289, "Syntaksivirhe CREATE INDEX -lauseessa"},
    {3290, "Syntaksivirhe CREATE TABLE -lauseessa"},
    {3292, "Syntaksivirhe kentän määrityksessä"},
    {3293, "Syntaksivirhe ALTER TABLE -lauseessa"},
    {3295, "Syntaksivirhe DROP TABLE- tai DROP INDEX -lauseessa"},
    {3306, "Alikysely, joka antaa useamman kuin yhden kentän, tarvitsee EXISTS-sanan: '%1'."},
    {3307, "UNION-kyselyn taulujen tai kyselyjen sarakemäärät eivät täsmää."},
    {3314, "Kenttä '%1' ei voi olla tyhjä (Null), koska se on pakollinen. Anna kenttään arvo."},
    {3343, "Tunnistamaton tietokantamuoto '%1'."},
    {3346, "Kyselyn arvojen ja kohdekenttien määrä ei ole sama."},
    {3360, "Kysely on liian monimutkainen."},
    {3376, "Taulua '%1' ei ole olemassa."},
    {3420, "Objekti ei ole kelvollinen tai sitä ei ole enää asetettu."},
    {3421, "Tietotyypin muunnosvirhe."},
    {3464, "Tietotyypit eivät täsmää ehtolausekkeessa."},
};

}  // namespace

QString errorDescription(int number)
{
    for (const Description& d : descriptions) {
        if (d.number == number) return QString::fromUtf8(d.text);
    }
    return {};
}

QString errorText(int number)
{
    const QString description = errorDescription(number);
    return description.isEmpty() ? QStringLiteral("Sovelluksen tai objektin määrittämä virhe") : description;
}

void raise(int number, const QString& description)
{
    throw Error(number, description.isEmpty() ? errorText(number) : description);
}

void captureCurrentException()
{
    try {
        throw;
    } catch (const Error& e) {
        Err().set(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        Err().set(7, errorText(7));
    } catch (const std::exception& e) {
        Err().set(5, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Err().set(5, errorText(5));
    }
}

}  // namespace vb
