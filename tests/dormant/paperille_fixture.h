#pragma once
// The printer tests' company and recording printer, with a page of 19.9 x 28.7 cm, for the tests
// of the further recordset printers.
#include "core/asetukset.h"
#include "dormant/raportit.h"
#include "platform/print/printers.h"
#include "support/tulosteet.h"

#include <QStringList>

namespace paperille {

using namespace tulosteet;
constexpr double sivunLeveys = 19.9;
constexpr double sivunKorkeus = 28.7;

class Paperille : public tulosteet::TulosteTesti {
protected:
    Paperille() : TulosteTesti(QSizeF(sivunLeveys, sivunKorkeus)) {}

    static QStringList numeroidut(const QString& malli, int kertaa)
    {
        QStringList rivit;
        for (int i = 1; i <= kertaa; ++i) rivit.append(malli.arg(i));
        return rivit;
    }

    // The caller's own job, in centimetres, with the position at y.
    static print::Printer& omaTyo(double y = 0)
    {
        print::Printer& p = print::current();
        p.setScaleMode(print::vbCentimeters);
        p.setCurrentY(y);
        return p;
    }

    static RecordedOp op(const RecordedPage& sivu, const QString& teksti)
    {
        const auto loydetty = sivu.findText(teksti);
        EXPECT_TRUE(loydetty.has_value()) << teksti.toStdString() << " not in " << sivu.texts().join(u'|').toStdString();
        return loydetty.value_or(RecordedOp{});
    }
    static double oikeaReuna(const RecordedOp& teksti) { return teksti.x + teksti.text.size() * merkki; }
    static QList<RecordedOp> viivat(const RecordedPage& sivu, int tyyli = print::vbSolid)
    {
        QList<RecordedOp> valitut;
        for (const RecordedOp& viiva : sivu.lines())
            if (viiva.style == tyyli) valitut.append(viiva);
        return valitut;
    }
    static bool lahella(double a, double b) { return std::abs(a - b) < tarkkuus; }

    // The one problem report of the test names the place and the routine.
    void odotaRaportti(int paikka, const QString& rutiini)
    {
        raportit::odotaRaportti(prompts, paikka, QStringLiteral("euro"), rutiini);
    }

    void asetus(const QString& tiedosto, const QString& avain, const QString& arvo)
    {
        se_IniKirjoita(tiedosto, {}, avain, arvo);
    }
};

}  // namespace paperille
