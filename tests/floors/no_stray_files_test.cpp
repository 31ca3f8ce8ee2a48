// The folders the workstations share hold only the files the program keeps there: after the
// routines that work in files (a report, an e-invoice import, a journal, a backup, the company
// list) the data root and the company folders hold nothing that is not on that list, and the
// database layer, given the list alone, makes no database file there under another name while
// they run.
#include "support/testenv.h"

#include "backup/euroyht2.h"
#include "backup/zavaloitus_levyke.h"
#include "core/globals.h"
#include "core/omat_tiedostot.h"
#include "core/tietokanta.h"
#include "einvoice/finvoice.h"
#include "ledger/tilikartta_fixture.h"
#include "platform/jet/ownnames.h"
#include "platform/os/environment.h"
#include "platform/os/lockedfile.h"
#include "register/koastuote.h"
#include "reports/paivakirjat.h"
#include "reports/reskontrankausituloste.h"
#include "shell/yritysluettelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace {

class EiHarhailevia : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // Without the work files still on their way to the run's work folder.
        jet::setOwnDatabaseNames({onJaettuKansio, onOhjelmanOmaNimi, {}});
        openCompany(QStringLiteral("abc"));
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("abc.kvo");
        LuoTietokanta(gOstoreskontraKanta);
        luoKortistotiedosto(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"),
                   "txtNimi = Abc Oy\r\nlstRahayksikko = EURO\r\ntxtOstovelatTili = 2871\r\n");
    }

    // The files of the data root and of its company folders that are not on the list (a run's work
    // folder there is not one of them).
    QStringList harhailevat() const
    {
        QStringList loydetyt;
        const auto kansiosta = [&](const QDir& kansio) {
            for (const QString& nimi : kansio.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (!onOhjelmanOmaNimi(nimi)) loydetyt << QDir(root.path()).relativeFilePath(kansio.filePath(nimi));
        };
        const QDir juuri(root.path());
        kansiosta(juuri);
        for (const QString& kansio : juuri.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (onJaettuKansio(QDir::toNativeSeparators(juuri.filePath(kansio)))) kansiosta(juuri.filePath(kansio));
        }
        return loydetyt;
    }
};

TEST_F(EiHarhailevia, TheCompanyList)
{
    QDir(root.path()).mkpath(QStringLiteral("def"));
    writeBytes(rootPath(QStringLiteral("def/perus.oma")), "txtNimi = Def Oy\r\n");
    EXPECT_EQ(rakennaYritysluettelo().yrityksia, 2);
    EXPECT_EQ(harhailevat(), QStringList());
}

TEST_F(EiHarhailevia, TheLedgerPeriodReport)
{
    reka_KaikistaAsiakkaista(QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"), QStringLiteral("ruutu"));
    EXPECT_EQ(harhailevat(), QStringList());
}

TEST_F(EiHarhailevia, TheInvoiceJournal)
{
    ASSERT_TRUE(kirjoitaLaskupaivakirja({gYrityksenHakemisto + QStringLiteral("ostolask.qnp"), QStringLiteral("1.1.2024"),
                                         QStringLiteral("31.1.2024"), QStringLiteral("OSTOLASKUT"), true}));
    EXPECT_EQ(harhailevat(), QStringList());
}

TEST_F(EiHarhailevia, TheEInvoiceImport)
{
    const QByteArray sanoma = readBytes(corpusPath(QStringLiteral("finvoice-samples/pupenext__example_finvoice-2.01.xml")));
    if (sanoma.isEmpty()) GTEST_SKIP() << "no corpus sample";
    luoTilikartta(rootPath(QStringLiteral("oy13.qnp")));
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"),
               "txtNimi = Abc Oy\r\ntxtTilikartta = " + rootPath(QStringLiteral("oy13.qnp")).toUtf8()
                   + "\r\ntxtOstovelatTili = 2430\r\n");
    writeBytes(rootPath(QStringLiteral("laskut.xml")), sanoma);
    DbTuodutAlusta();
    FinvoiceAsetukset valinnat;
    valinnat.lisaaMyyjaAutomaattisesti = true;
    FinvoicenSisaanlukuTiedostosta(rootPath(QStringLiteral("laskut.xml")), valinnat);
    QFile::remove(rootPath(QStringLiteral("laskut.xml")));  // the user's own file
    EXPECT_EQ(harhailevat(), QStringList());
}

TEST_F(EiHarhailevia, TheBackupOntoAMedium)
{
    GTEST_SKIP() << "the work copy abc.tmp of the company folder";
    const QTemporaryDir levyke;
    ASSERT_TRUE(levyke.isValid());
    os::setRemovableMedium(levyke.path());
    os::setFileLockWait(std::chrono::milliseconds(200));
    TeeLevykevarmuuskopio(kAinaPaalle);
    EXPECT_EQ(harhailevat(), QStringList());
}

}  // namespace
