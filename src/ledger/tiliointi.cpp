#include "ledger/tiliointi.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "ledger/ostolaskut.h"
#include "ledger/tilikartta.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/vb/numbers.h"
#include "register/koastuote.h"

#include <QDir>

#include <cmath>

namespace {

const char* const lomake = "frmLisaaOstolasku";

using tiliointi::Sarake;

int vastapuoli(int puoli)
{
    return puoli == tiliointi::Debet ? tiliointi::Kredit : tiliointi::Debet;
}

bool tyhjaSelite(const QVariant& selite)
{
    return tulosteapu::arvoTekstina(selite).isEmpty();
}

QString ostovelat()
{
    return gPT(QStringLiteral("txtOstovelatTili"));
}

// The last row whose side has an account; -1 when none.
int viimeinenTilillinen(const Tiliointityo& tyo, int puoli)
{
    for (int rivi = tyo.maara() - 1; rivi >= 0; --rivi)
        if (tiliointi::onTili(tyo.arvo(rivi, puoli))) return rivi;
    return -1;
}

bool onAlvTili(const TilinAlv& alv)
{
    const QString alku = alv.laji.left(2);
    return alku == QLatin1String("MA") || alku == QLatin1String("OA");
}

// The seller card's template, trimmed; nullopt when the register has no card of the number.
std::optional<QString> myyjanPohja(const QString& numero)
{
    const QString rekisteri = Myyjakortisto();
    if (!fe_OnkoTiedosto(rekisteri)) return std::nullopt;
    jet::Database kanta = jet::Database::open(os::nativePath(rekisteri), jet::OpenMode::ReadOnly);
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT [Oletustiliöinti] FROM [Myyjät] WHERE Numero = ?"),
                                        jet::RecordsetType::Snapshot, {numero});
    if (rs->eof()) return std::nullopt;
    return tulosteapu::arvoTekstina(rs->value(0)).trimmed();
}

}  // namespace

// ---- the work table ---------------------------------------------------------------------------

namespace tiliointi {

const QStringList& kentat()
{
    static const QStringList nimet{QStringLiteral("Ostor kp"), QStringLiteral("Kirjanp kp"), QStringLiteral("Selite"),
                                   QStringLiteral("Selite2"),  QStringLiteral("Debet"),      QStringLiteral("Kredit"),
                                   QStringLiteral("Summa")};
    return nimet;
}

int sarake(const QString& kentta)
{
    for (int i = 0; i < kentat().size(); ++i)
        if (kentat()[i].compare(kentta, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool onTili(const QVariant& puoli)
{
    return vb::Val(tulosteapu::arvoTekstina(puoli)) != 0;
}

bool onAvoinPuoli(const QVariant& puoli)
{
    const QString teksti = tulosteapu::arvoTekstina(puoli).trimmed();
    return teksti.isEmpty() || teksti == eiTilia;
}

QString polku(const QString& tiedosto)
{
    return gYrityksenHakemisto + tiedosto;
}

bool bruttokirjaus()
{
    return fe_LueAsetus(polku(nettoTiedosto), {}, QStringLiteral("optNetto")).compare(u"True", Qt::CaseInsensitive)
        != 0;
}

}  // namespace tiliointi

Tiliointityo::Tiliointityo()
{
    jet::CreateOptions tyotiedosto;
    tyotiedosto.scratch = true;
    kanta_ = jet::Database::create(QDir(kansio_->path()).filePath(QStringLiteral("tilioin2.tmp")), tyotiedosto);
    QList<jet::FieldDef> kentat;
    for (const QString& nimi : tiliointi::kentat()) kentat << jet::FieldDef{nimi, jet::DaoType::Text, 255};
    kentat.last().type = jet::DaoType::Double;
    kentat.last().size = 8;
    kanta_.createTable(tiliointi::taulu, kentat);
    rivit_ = kanta_.openRecordset(tiliointi::taulu, jet::RecordsetType::Dynaset);
}

int Tiliointityo::maara() const
{
    return rivit_->recordCount();
}

QVariant Tiliointityo::arvo(int rivi, int sarake) const
{
    return rivit_->valueAt(rivi, sarake);
}

void Tiliointityo::aseta(int rivi, int sarake, const QVariant& arvo)
{
    rivit_->setAbsolutePosition(rivi);
    rivit_->edit();
    rivit_->setValue(sarake, arvo);
    rivit_->update();
}

void Tiliointityo::lisaa(const QVariantList& arvot)
{
    rivit_->addNew();
    for (int sarake = 0; sarake < arvot.size() && sarake < tiliointi::sarakkeita; ++sarake)
        rivit_->setValue(sarake, arvot[sarake]);
    rivit_->update();
    rivit_->setBookmark(rivit_->lastModified());
}

void Tiliointityo::poista(int rivi)
{
    rivit_->setAbsolutePosition(rivi);
    rivit_->remove();
    // The row ids are read again, so that the rows keep their numbers from 0 without a gap.
    rivit_->requery();
}

void Tiliointityo::tyhjenna()
{
    kanta_.execute(QStringLiteral("DELETE * FROM [Tiliöinti]"));
    rivit_->requery();
}

QString Tiliointityo::tiedosto() const
{
    return kanta_.path();
}

Tiliointityo& ajonTiliointityo()
{
    // Resettable: its database closes, and its folder goes, with the program's state.
    static platform::Resettable<std::shared_ptr<Tiliointityo>> tyo;
    if (!*tyo) *tyo = std::make_shared<Tiliointityo>();
    return **tyo;
}

// ---- totals -------------------------------------------------------------------------------------

Erot laskeErot(const Tiliointityo& tyo, double loppusumma)
{
    double debet = 0;
    double kredit = 0;
    for (int rivi = 0; rivi < tyo.maara(); ++rivi) {
        const double summa = fe_NullNollaksi(tyo.arvo(rivi, tiliointi::Summa));
        if (tiliointi::onTili(tyo.arvo(rivi, tiliointi::Debet))) debet += summa;
        if (tiliointi::onTili(tyo.arvo(rivi, tiliointi::Kredit))) kredit += summa;
    }
    return {KaksDes(debet - kredit), KaksDes(kredit - loppusumma)};
}

namespace {

// What the other side has posted and `puoli` not yet.
double kirjaamatta(const Tiliointityo& tyo, int puoli)
{
    const double dk = laskeErot(tyo, 0).dk;
    return puoli == tiliointi::Debet ? -dk : dk;
}

}  // namespace

QString eronTeksti(double ero)
{
    return tulosteapu::summaTekstina(ero);
}

// ---- the tab's routines -------------------------------------------------------------------------

Tiliointi::Tiliointi(Tiliointityo& tyo) : tyo_(tyo) {}

double Tiliointi::loppusumma() const
{
    return fe_yleisval(summanTeksti ? summanTeksti() : QString());
}

QString Tiliointi::myyja() const
{
    return myyjanNimi ? myyjanNimi() : QString();
}

QStringList Tiliointi::AlustaLstTiliointipohjat()
{
    return trapped(0, lomake, "AlustaLstTiliointipohjat", QStringList{QString()}, [&] {
        QStringList pohjat{QString()};
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        const auto rs = kanta.openRecordset(QStringLiteral("SELECT Tunniste FROM [Tiliöintipohjat] GROUP BY Tunniste "
                                                           "ORDER BY Tunniste"),
                                            jet::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            if (!rs->value(0).isNull()) pohjat << rs->value(0).toString();
        return pohjat;
    });
}

void Tiliointi::valitsePohja(const QString& tunniste)
{
    pohja_ = tunniste;
    AsetaLstTilpohjaValittu();
}

void Tiliointi::AlustaTiliointi()
{
    trapped(0, lomake, "AlustaTiliointi", [&] {
        tyo_.tyhjenna();
        if (!korjaustila && tyo_.maara() == 0) tyo_.lisaa({{}, {}, {}, {}, {}, ostovelat()});
    });
}

void Tiliointi::AsetaTiliointipohja(const QString& numero)
{
    if (korjaustila) return;
    trapped(0, lomake, "AsetaTiliointipohja", [&] {
        if (const std::optional<QString> kortilta = myyjanPohja(numero)) muistettuPohja_ = *kortilta;
        if (!muistettuPohja_.isEmpty() && muistettuPohja_ == pohja_) return;
        tyo_.tyhjenna();
        if (!muistettuPohja_.isEmpty()) {
            if (OnkoTiliointipohjaa(muistettuPohja_)) valitsePohja(muistettuPohja_);
            return;
        }
        const QString oletus = gPT(QStringLiteral("txtOletustiliointipohja"));
        if (!oletus.isEmpty()) {
            muistettuPohja_ = oletus;
            if (OnkoTiliointipohjaa(oletus)) valitsePohja(oletus);
            return;
        }
        kirjoitaOletusrivit();
    });
}

// Rows for the user to complete: the payables row and, in gross mode, the amount waiting for its
// cost account.
void Tiliointi::kirjoitaOletusrivit()
{
    const QString velat = ostovelat();
    if (!velat.isEmpty()) {
        const double summa = loppusumma();
        tyo_.lisaa({{}, {}, myyja(), {}, tiliointi::eiTilia, velat, summa});
        if (tiliointi::bruttokirjaus()) tyo_.lisaa({{}, {}, {}, {}, {}, tiliointi::eiTilia, summa});
        siirto_ = {1, tiliointi::Selite};
    }
    if (tyo_.maara() == 0) tyo_.lisaa({});
    AsetaTilioinninSummat();
}

void Tiliointi::AsetaLstTilpohjaValittu()
{
    trapped(0, lomake, "AsetaLstTilpohjaValittu", [&] {
        tyo_.tyhjenna();
        if (pohja_.isEmpty()) return;
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        const auto rs = kanta.openRecordset(QStringLiteral("SELECT [Ostor kp], [Kirjanp kp], Selite, Selite2, Debet, "
                                                           "Kredit, Summa FROM [Tiliöintipohjat] WHERE Tunniste = ?"),
                                            jet::RecordsetType::Snapshot, {pohja_});
        const QString nimi = myyja();
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList rivi;
            for (int sarake = 0; sarake < tiliointi::sarakkeita; ++sarake) rivi << rs->value(sarake);
            if (tyhjaSelite(rivi[tiliointi::Selite].toString().trimmed())) rivi[tiliointi::Selite] = nimi;
            tyo_.lisaa(rivi);
        }
        AsetaTilioinninSummat();
        HoidaNettokirjausTilPohjassa();
    });
}

void Tiliointi::AsetaTilioinninSummat()
{
    trapped(0, lomake, "AsetaTilioinninSummat", [&] {
        if (tyo_.maara() > 0) {
            const double summa = loppusumma();
            const QString nimi = myyja();
            const auto anna = [&](const std::function<bool(int)>& ehto) {
                for (int rivi = 0; rivi < tyo_.maara(); ++rivi) {
                    if (!ehto(rivi)) continue;
                    tyo_.aseta(rivi, tiliointi::Summa, summa);
                    if (tulosteapu::arvoTekstina(tyo_.arvo(rivi, tiliointi::Selite)).isEmpty())
                        tyo_.aseta(rivi, tiliointi::Selite, nimi);
                    return;
                }
            };
            const auto avoin = [&](int rivi, int puoli) { return tiliointi::onAvoinPuoli(tyo_.arvo(rivi, puoli)); };
            anna([&](int rivi) { return avoin(rivi, tiliointi::Debet); });
            anna([&](int rivi) { return avoin(rivi, tiliointi::Kredit); });
            anna([&](int rivi) { return !avoin(rivi, tiliointi::Debet) && !avoin(rivi, tiliointi::Kredit); });
        }
        LaskeErot();
    });
}

void Tiliointi::LaskeErot()
{
    trapped(0, lomake, "LaskeErot", [&] { erot_ = laskeErot(tyo_, loppusumma()); });
}

// The net amount goes on `rivi`, and the VAT on a new row with the VAT account on `puoli`. An
// account typed on a row splits what the other side has posted and this side not yet, so that the
// postings balance whichever row the account was typed on, and the VAT row takes the descriptions of
// the gross row: the last row whose other side has an account. A template's last row splits that gross
// row's amount and keeps its own descriptions.
void Tiliointi::jaaNetoksi(const TilinAlv& alv, int rivi, int puoli, Jako jako)
{
    if (!alv.jaetaan()) return;
    const int bruttorivi = viimeinenTilillinen(tyo_, vastapuoli(puoli));
    if (bruttorivi < 0) return;
    const double brutto =
        jako == Jako::TilinSyotto ? kirjaamatta(tyo_, puoli) : fe_NullNollaksi(tyo_.arvo(bruttorivi, tiliointi::Summa));
    if (jako == Jako::TilinSyotto && brutto == 0) return;  // nothing left to post
    const double netto = KaksDes(brutto * 100 / (100 + *alv.prosentti));
    const double vero = KaksDes(brutto - netto);
    const int kuvausrivi = jako == Jako::TilinSyotto ? bruttorivi : rivi;
    const QVariant selite = tyo_.arvo(kuvausrivi, tiliointi::Selite);
    const QVariant selite2 = tyo_.arvo(kuvausrivi, tiliointi::Selite2);
    tyo_.aseta(rivi, tiliointi::Summa, netto);
    if (alv.alvTili.isEmpty()) return;
    QVariantList alvrivi{{}, {}, selite, selite2, {}, {}, vero};
    alvrivi[puoli] = alv.alvTili;
    tyo_.lisaa(alvrivi);
}

void Tiliointi::HoidaNettokirjaus(int sarake, int nykyinenRivi)
{
    if (!tilikartta || (sarake != tiliointi::Debet && sarake != tiliointi::Kredit)) return;
    if (nykyinenRivi < 0 || nykyinenRivi >= tyo_.maara()) return;
    if (fe_NullNollaksi(tyo_.arvo(nykyinenRivi, tiliointi::Summa)) != 0) return;
    trapped(0, lomake, "HoidaNettokirjaus", [&] {
        const TilinAlv alv = tilinAlv(tilikartanPolku(), tulosteapu::arvoTekstina(tyo_.arvo(nykyinenRivi, sarake)));
        jaaNetoksi(alv, nykyinenRivi, sarake, Jako::TilinSyotto);
    });
}

void Tiliointi::HoidaNettokirjausTilPohjassa()
{
    if (summassaFokus && summassaFokus()) return;
    trapped(0, lomake, "HoidaNettokirjausTilPohjassa", [&] {
        if (!fe_OnkoTiedosto(tilikartanPolku()) || tyo_.maara() == 0) return;
        int rivi = tyo_.maara() - 1;
        int puoli = tiliointi::Debet;
        if (!tiliointi::onTili(tyo_.arvo(rivi, puoli))) puoli = tiliointi::Kredit;
        if (!tiliointi::onTili(tyo_.arvo(rivi, puoli))) return;
        const auto tilinAlvRivilla = [&] {
            return tilinAlv(tilikartanPolku(), tulosteapu::arvoTekstina(tyo_.arvo(rivi, puoli)));
        };
        if (onAlvTili(tilinAlvRivilla())) {
            // An earlier split is undone first.
            tyo_.poista(rivi);
            if (--rivi < 0) return;
        }
        jaaNetoksi(tilinAlvRivilla(), rivi, puoli, Jako::Pohja);
    });
}

Tilinimet Tiliointi::NaytaTilit(int rivi) const
{
    return trapped(0, lomake, "NaytaTilit", Tilinimet{}, [&] {
        Tilinimet nimet;
        if (!tilikartta || rivi < 0 || rivi >= tyo_.maara() || !fe_OnkoTiedosto(tilikartanPolku())) return nimet;
        jet::Database kartta = jet::Database::open(os::nativePath(tilikartanPolku()), jet::OpenMode::ReadOnly);
        const auto nimi = [&](int puoli) {
            const auto rs =
                kartta.openRecordset(QStringLiteral("SELECT Tilinnimi FROM Tilikartta WHERE Tilinumero = ?"),
                                     jet::RecordsetType::Snapshot, {tulosteapu::arvoTekstina(tyo_.arvo(rivi, puoli))});
            return rs->eof() ? QString() : tulosteapu::arvoTekstina(rs->value(0));
        };
        nimet.debet = nimi(tiliointi::Debet);
        nimet.kredit = nimi(tiliointi::Kredit);
        return nimet;
    });
}

QVariant Tiliointi::ennenTallennusta(int sarake, const QVariant& arvo)
{
    if (sarake != tiliointi::Summa) return arvo;
    const double luku = fe_yleisval(arvo.toString());
    return luku == 0 ? 0.0 : luku;
}

void Tiliointi::sarakePaivitetty(int rivi, int sarake)
{
    if (paivittamassa_) return;
    paivittamassa_ = true;
    trapped(0, lomake, "grdtiliointi_AfterColUpdate", [&] {
        naytaTyhjaPohja();
        HoidaNettokirjaus(sarake, rivi);
        const QString teksti = tulosteapu::arvoTekstina(tyo_.arvo(rivi, sarake));
        if (teksti.startsWith(u'.') || teksti.startsWith(u',')) {
            tyo_.aseta(rivi, sarake, rivi > 0 ? tyo_.arvo(rivi - 1, sarake) : QVariant(teksti.mid(1)));
        }
        if (!tiliointi::onTili(tyo_.arvo(rivi, tiliointi::Kredit)) && tyo_.maara() == 1)
            tyo_.aseta(0, tiliointi::Kredit, ostovelat());
    });
    paivittamassa_ = false;
}

void Tiliointi::riviLisatty(int rivi, bool tilikartastaLisataan)
{
    trapped(0, lomake, "grdtiliointi_AfterInsert", [&] {
        if (rivi > 0 && tyhjaSelite(tyo_.arvo(rivi, tiliointi::Selite)))
            tyo_.aseta(rivi, tiliointi::Selite, tyo_.arvo(rivi - 1, tiliointi::Selite));
        if (tilikartastaLisataan) return;
        LaskeErot();
        const int viimeinen = tyo_.maara() - 1;
        if (fe_NullNollaksi(tyo_.arvo(viimeinen, tiliointi::Summa)) != 0) return;
        double ehdotus = 0;
        if (tiliointi::bruttokirjaus())
            ehdotus = std::fabs(tiliointi::onTili(tyo_.arvo(viimeinen, tiliointi::Kredit)) ? erot_.kredit : erot_.dk);
        tyo_.aseta(viimeinen, tiliointi::Summa, ehdotus);
    });
}

void Tiliointi::riviPoistettu()
{
    trapped(0, lomake, "grdtiliointi_AfterDelete", [&] {
        naytaTyhjaPohja();
        if (tyo_.maara() == 0) tyo_.lisaa({});
        LaskeErot();
    });
}

std::optional<std::pair<int, int>> Tiliointi::otaSiirto()
{
    return std::exchange(siirto_, std::nullopt);
}
