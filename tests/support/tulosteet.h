#pragma once
// The tests of the paper printers: the recording printer's fixed metrics, an open company with a
// database whose tables the printers print, and the recorded pages.
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/recording.h"
#include "support/testenv.h"

#include <QSizeF>
#include <QStringList>

#include <cmath>
#include <memory>

namespace tulosteet {

// The recording printer's names, for the tests that say `using namespace tulosteet`.
using print::RecordedJob;
using print::RecordedOp;
using print::RecordedPage;
using print::RecordingPrinterSpec;

// The recording printer's fixed metrics at 10 points, in centimetres.
inline constexpr double cmPerPoint = 2.54 / 72;
inline constexpr double merkki = 5 * cmPerPoint;  // one character
inline constexpr double korkeus = 12 * cmPerPoint;  // the height of a text
inline constexpr double tarkkuus = 1e-6;

class TulosteTesti : public TestEnv {
protected:
    // One recording printer, "Laser", with a printable area of the given size in centimetres.
    explicit TulosteTesti(QSizeF sivu) : printers{{print::RecordingPrinterSpec{QStringLiteral("Laser"), sivu}}} {}

    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        gYrityksenNimi = QStringLiteral("Testiyhtiö Oy");
        gRahayksikko = QStringLiteral("EURO");
        kanta = jet::Database::create(rootPath(QStringLiteral("testi.mdb")));
    }

    // A recordset on a fresh table (Taulu1, Taulu2, … unless named): the column definitions in Jet
    // DDL and the rows as value lists.
    std::shared_ptr<jet::Recordset> taulu(const QString& sarakkeet, const QStringList& rivit, QString nimi = {})
    {
        if (nimi.isEmpty()) nimi = QStringLiteral("Taulu%1").arg(++taulut_);
        kanta.execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(nimi, sarakkeet));
        for (const QString& arvot : rivit)
            kanta.execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(nimi, arvot));
        return kanta.openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(nimi));
    }
    static QStringList toista(const QString& arvot, int kertaa) { return QStringList(kertaa, arvot); }

    const print::RecordedJob& tyo() const { return printers.lastJob(); }
    const print::RecordedPage& sivu(int n = 0) const
    {
        static const print::RecordedPage tyhja;
        return n < tyo().pages.size() ? tyo().pages[n] : tyhja;
    }
    // The text ops of a page standing at the y of the first op with the given text.
    static QList<print::RecordedOp> rivilla(const print::RecordedPage& sivu, const QString& teksti)
    {
        const auto ankkuri = sivu.findText(teksti);
        QList<print::RecordedOp> rivi;
        if (!ankkuri) return rivi;
        for (const print::RecordedOp& op : sivu.ops)
            if (op.kind == print::RecordedOp::Text && std::abs(op.y - ankkuri->y) < tarkkuus) rivi.append(op);
        return rivi;
    }

    print::RecordingSystem printers;
    jet::Database kanta;

private:
    int taulut_ = 0;
};

}  // namespace tulosteet
