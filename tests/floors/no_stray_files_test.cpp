// The folders the workstations share hold only the files the program keeps there: after the
// routines that work in files (a report, an e-invoice import, a journal, a backup, the company
// list, the query tool's list, the dormant readers' tables) the data root and the company folders
// hold nothing that is not on that list, and the
// database layer, given the list alone, makes no database file there under another name while
// they run.
#include "support/testenv.h"

#include "backup/euroyht2.h"
#include "backup/zavaloitus_levyke.h"
#include "core/globals.h"
#include "core/omat_tiedostot.h"
#include "core/tietokanta.h"
#include "dormant/finvoiceyhteiset.h"
#include "dormant/sepa_camt054.h"
#include "einvoice/finvoice.h"
#include "ledger/tilikartta_fixture.h"
#include "platform/jet/recordset.h"
#include "platform/os/environment.h"
#include "platform/os/lockedfile.h"
#include "platform/os/process.h"
#include "register/koastuote.h"
#include "reports/frmsqltilasto.h"
#include "reports/paivakirjat.h"
#include "reports/reskontrankausituloste.h"
#include "shell/yritysluettelo.h"
#include "support/named_control.h"
#include "test_paths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <chrono>

namespace {

class EiHarhailevia : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        kerroOmatTiedostonimet();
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
    const QTemporaryDir levyke;
    ASSERT_TRUE(levyke.isValid());
    os::setRemovableMedium(levyke.path());
    os::setFileLockWait(std::chrono::milliseconds(200));
    TeeLevykevarmuuskopio(kAinaPaalle);
    EXPECT_EQ(harhailevat(), QStringList());
}

TEST_F(EiHarhailevia, TheQueryToolsSpreadsheetList)
{
    const os::RecordingLauncher ohjelmat;
    gKasiteltavaTietokanta = gOstoreskontraKanta;
    frmSQLtilasto ikkuna;
    namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->setPlainText(QStringLiteral("SELECT Laskuntunniste FROM Ostolaskut"));
    ikkuna.cmdSuorita_Click();
    ikkuna.findChild<QAction*>(QStringLiteral("mnuVieExceliin"))->trigger();
    ASSERT_EQ(ohjelmat.opened.size(), 1);
    EXPECT_EQ(QFileInfo(ohjelmat.opened[0].toLocalFile()).fileName(), QStringLiteral("sqltulos.xls"));
    EXPECT_EQ(harhailevat(), QStringList());
}

TEST_F(EiHarhailevia, TheDormantReaders)
{
    writeBytes(rootPath(QStringLiteral("pankista.xml")), readBytes(QStringLiteral(FIXTURE_DIR "/dormant/camt054/saapuneet.xml")));
    EXPECT_NE(dormant::SEPA_ISOsaapuvatToRs(rootPath(QStringLiteral("pankista.xml"))), nullptr);
    EXPECT_NE(dormant::SEPA_ISOsaapuvatToRsIBAN(rootPath(QStringLiteral("pankista.xml"))), nullptr);
    QFile::remove(rootPath(QStringLiteral("pankista.xml")));  // the user's own file
    EXPECT_NE(dormant::finv_RsVatCodet(), nullptr);
    EXPECT_EQ(dormant::finv_VerottomuusTekstiKoodista(QStringLiteral("S")), QStringLiteral("Normaali veroprosentti"));
    EXPECT_EQ(harhailevat(), QStringList());
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
}

}  // namespace
