// The reports and journals leave their work in the run's own work folder: after they have run, the
// company folder and the data root hold nothing new but the journals' hand-over files.
#include "core/tyokansio.h"
#include "raportit_fixture.h"
#include "register/koastuote.h"
#include "reports/myyjatilastot.h"
#include "reports/paivakirjat.h"
#include "reports/rahoitusennuste.h"
#include "reports/reskontrankausituloste.h"
#include "reports/sqltilasto.h"
#include "reports/tulosta.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>

namespace {

class Tyotiedostot : public RaporttiTesti {
protected:
    // Whatever the tests need is put in place here: the seller register with seller 9, the account
    // setting and the May ledger. These files must exist before the first look at the folders, or
    // they would count as left behind by the reports.
    void SetUp() override
    {
        RaporttiTesti::SetUp();
        luoKortistotiedosto(Myyjakortisto());
        jet::Database(jet::Database::open(Myyjakortisto()))
            .execute(QStringLiteral("INSERT INTO Myyjät (Numero, Nimi) VALUES ('9', 'Yhdeksän')"));
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtOstovelatTili = 2871\r\n");
        toukokuu();
    }

    // Every entry under the data root, hidden ones too, as paths relative to it; the run's own
    // work folder (which a test without a folder for temporary files finds there) left out.
    QSet<QString> juuressa() const
    {
        // The path is cleaned so that it can be compared as text with the paths the iterator
        // gives.
        const QString oma = QDir::cleanPath(ajonTyokansio());
        QSet<QString> polut;
        // Hidden and system entries are listed as well, so a work file cannot escape the check by
        // its attributes. Folders count as entries of their own.
        QDirIterator kaikki(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (kaikki.hasNext()) {
            const QString polku = kaikki.next();
            // The slash matters: without it a neighbouring folder whose name merely begins like
            // the work folder's would be left out too.
            if (polku == oma || polku.startsWith(oma + u'/')) continue;
            polut.insert(QDir(root.path()).relativeFilePath(polku));
        }
        return polut;
    }

    // Gives the name in the form juuressa() uses, relative to the data root. The two sets can be
    // subtracted from each other only when both are written alike.
    QString yrityksessa(const QString& nimi) const
    {
        return QDir(root.path()).relativeFilePath(gYrityksenHakemisto + nimi);
    }
};

TEST_F(Tyotiedostot, ReportsAndJournalsLeaveNoWorkFileInTheCompanyFolderOrTheDataRoot)
{
    // The state before the first report. What is found later is measured against it, so nothing
    // may be run ahead of this line.
    const QSet<QString> ennen = juuressa();
    const QString ruutu = QStringLiteral("ruutu");
    const QDate d(2023, 5, 31);
    jakso(QDate(2023, 5, 1), d);
    tulosta::eraantymispaiva(ruutu, d);
    tulosta::eraantyneetLaskut(ruutu, d);
    tulosta::paivanSummat(ruutu, true);
    tulosta::viikonSummat(ruutu);
    tulosta::kassaAlennukset(ruutu, d);
    tulosta::ostotMyyjalta(ruutu, {QStringLiteral("9"), QStringLiteral("Yhdeksän")}, QStringLiteral("1.5.2023"),
                           QStringLiteral("31.5.2023"));
    tulosta::myyjanAvoimetLaskut(ruutu, {QStringLiteral("9"), QStringLiteral("Yhdeksän")}, QStringLiteral("31.5.2023"));
    tulosta::tavaraostot(ruutu, {QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"), QStringLiteral("Tavara"),
                                 QStringLiteral("(oletus)"), QStringLiteral("T")});
    tulosta::avoimetPerPvm(ruutu, d, false);
    tulosta::avoimetLaskut(ruutu, d, QStringLiteral(" ORDER BY Eräpäivä"));
    TulostaRahoitusennuste({QString(), gOstoreskontraKanta, Rahoitusennuste::Tapa::Paivittain, ruutu});
    reka_KaikistaAsiakkaista(QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"), ruutu);
    MyyjienAvoimetSaldot(ruutu);
    KentatMuistioon(gOstoreskontraKanta);
    // The last report is closed before the folders are looked at, so the check sees what remains
    // once the screen is done with its data.
    tulosta::suljeRuutu();

    const QString laskut = gYrityksenHakemisto + QStringLiteral("ostolask.qnp");
    const QString tileittain = gYrityksenHakemisto + QStringLiteral("ostotil.qnp");
    const QString kustannuspaikat = gYrityksenHakemisto + QStringLiteral("kustp.qnp");
    const QString suoritukset = gYrityksenHakemisto + QStringLiteral("suorpvk.qnp");
    const QString suorituksetTileittain = gYrityksenHakemisto + QStringLiteral("suortil.qnp");
    const QString alku = QStringLiteral("1.5.2023");
    const QString loppu = QStringLiteral("31.5.2023");
    int paikka = 0;
    // Each journal must say that it succeeded. The comparison at the end looks only for extra
    // files and would not notice a journal that wrote nothing.
    EXPECT_TRUE(kirjoitaLaskupaivakirja({laskut, alku, loppu, QStringLiteral("OL")}));
    EXPECT_TRUE(kirjoitaTilipaivakirja({tileittain, alku, loppu, QStringLiteral("1"), true}));
    EXPECT_TRUE(kirjoitaKustannuspaikkayhteenveto({kustannuspaikat, alku, loppu, QStringLiteral("Ostor kp")}));
    EXPECT_TRUE(kirjoitaSuorituspaivakirja({suoritukset, alku, loppu, QStringLiteral("SU")}, paikka));
    EXPECT_TRUE(kirjoitaSuorituspaivakirjaTileittain({suorituksetTileittain, alku, loppu, QStringLiteral("1")}));

    // What may be there: everything from before and the five files that the journals hand over.
    // Their own work files are not among them.
    QSet<QString> odotetut = ennen;
    for (const QString& nimi : {QStringLiteral("ostolask.qnp"), QStringLiteral("ostotil.qnp"),
                                QStringLiteral("kustp.qnp"), QStringLiteral("suorpvk.qnp"), QStringLiteral("suortil.qnp")})
        odotetut.insert(yrityksessa(nimi));
    QSet<QString> uudet = juuressa();
    uudet.subtract(odotetut);
    // Compared as a list of names, so a failure shows which files were left behind.
    EXPECT_EQ(QStringList(uudet.values()), QStringList());
    // A report that broke off early could leave no file and pass the check above for the wrong
    // reason. That is why no problem may have been reported.
    EXPECT_TRUE(prompts.problems.isEmpty());
}

}  // namespace
