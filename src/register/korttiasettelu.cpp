#include "register/korttiasettelu.h"

#include <QtGlobal>

#include <cmath>

using namespace korttiasettelu;

int kortinRivit(int ikkunanKorkeus)
{
    return static_cast<int>(std::floor((ikkunanKorkeus - laatikkoYla) / 400.0)) - 1;
}

QList<KentanPaikka> asteleKortti(int ikkunanKorkeus, const QList<bool>& muistio, int nimenLeveys)
{
    QList<KentanPaikka> paikat;
    if (muistio.isEmpty()) return paikat;
    const int ensimmainenLaatikko = laatikkoVasen + qMax(0, nimenLeveys - nimiLeveys);
    paikat.append({nimiVasen, nimiYla, ensimmainenLaatikko, laatikkoYla, nimiYla});
    const int rivit = kortinRivit(ikkunanKorkeus);
    int kaytetty = 1;
    for (int i = 1; i < muistio.size(); ++i) {
        const KentanPaikka& edellinen = paikat.last();
        const int vali = muistio[i - 1] ? 1200 : 400;
        KentanPaikka paikka{edellinen.nimiVasen, edellinen.nimiYla + vali, edellinen.laatikkoVasen,
                            edellinen.teksti1Yla + vali, edellinen.nimiYla + vali};
        kaytetty += muistio[i] ? 3 : 1;
        if (kaytetty >= rivit) {
            paikka.nimiYla = nimiYla;
            paikka.nimiVasen = edellinen.laatikkoVasen + laatikkoLeveys + 430;
            paikka.teksti1Yla = laatikkoYla;
            paikka.teksti2Yla = nimiYla;
            paikka.laatikkoVasen = ensimmainenLaatikko + (paikka.nimiVasen - nimiVasen);
            kaytetty -= rivit;
        }
        paikat.append(paikka);
    }
    return paikat;
}
