#include "support/testenv.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Runs the data-root step of the run command as the user whose home folder is given.
void prepareDataRoot(const QString& programDir, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("USERPROFILE"));
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"), {QStringLiteral(SOURCE_DIR "/../scripts/prepare-data-root"), programDir});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

// Words of the platform's and the engine's English messages that no Finnish text holds.
QStringList englishWords(const QString& text)
{
    static const QRegularExpression words(
        QStringLiteral("\\b(the|of|not|no|error|file|database|record|table|format|input|past|end|invalid|"
                       "unrecognized|cannot|could|failed|unable|such|open)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto match = words.globalMatch(text); match.hasNext();) found << match.next().captured();
    return found;
}

// Qt's own dialogs, read by the driver: none of their buttons and labels in Qt's English.
void expectStandardDialogsInFinnish(const QStringList& dialogs)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(look|file|files|name|type|save|open|cancel|computer|directory|detail|list|back|forward|"
                       "parent|create|folder|recent|yes|no)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(dialogs.isEmpty()) << "the walk met no standard dialog";
    for (const QString& dialog : dialogs) {
        const QString shown = QString(dialog).remove(u'&');
        EXPECT_FALSE(english.match(shown).hasMatch()) << dialog.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Peru"))) << dialog.toStdString();
    }
}

// The lines of the driver's log that begin with the kind, without it.
QStringList logged(const QStringList& log, const QString& kind)
{
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(kind + u'\t')) lines << line.mid(kind.size() + 1);
    return lines;
}

// The program in a folder of its own, as a user with the home folder would start it, with the
// driver preloaded; the driver's log.
QStringList playNewUsersVisit(const QString& programDir, const QString& home, const QString& runtime, int& exitCode)
{
    const QString program = programDir + QStringLiteral("/ostoreskontra");
    QFile::copy(QStringLiteral(OHJELMA), program);
    prepareDataRoot(programDir, home);
    const QString log = home + QStringLiteral("/ajuri.log");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("USERPROFILE"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(AJURI));
    environment.insert(QStringLiteral("AJURI_LOKI"), log);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(program, {});
    EXPECT_TRUE(run.waitForFinished(280000));  // within the test's own time-out
    exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
    return QString::fromUtf8(readBytes(log)).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(Ajokomento, EveryUserGetsADataRootWhenMissingAndExistingFilesStayAsTheyAre)
{
    QTemporaryDir temp;
    const QString program = temp.filePath(QStringLiteral("build"));
    const QString first = temp.filePath(QStringLiteral("eka"));
    const QString second = temp.filePath(QStringLiteral("toka"));
    for (const QString& dir : {program, first, second}) QDir().mkpath(dir);

    prepareDataRoot(program, first);
    EXPECT_EQ(readBytes(program + QStringLiteral("/ainehake.oma")), QByteArray("*Ostoreskontra\r\n"));
    EXPECT_EQ(readBytes(first + QStringLiteral("/Ostoreskontra/kvtalma.oma")), QByteArray("7152984370\r\n"));

    // The pointer now stands beside the program; a second user still needs a root of its own.
    writeBytes(first + QStringLiteral("/Ostoreskontra/kvtalma.oma"), "oma asetus\r\n");
    writeBytes(program + QStringLiteral("/ainehake.oma"), "*Muu\r\n");
    prepareDataRoot(program, second);
    prepareDataRoot(program, first);

    EXPECT_EQ(readBytes(second + QStringLiteral("/Ostoreskontra/kvtalma.oma")), QByteArray("7152984370\r\n"));
    EXPECT_EQ(readBytes(first + QStringLiteral("/Ostoreskontra/kvtalma.oma")), QByteArray("oma asetus\r\n"));
    EXPECT_EQ(readBytes(program + QStringLiteral("/ainehake.oma")), QByteArray("*Muu\r\n"));
}

TEST(Ajokomento, ANewUserCreatesACompanyEntersLeavesEntersAgainAndQuitsReadingOnlyFinnish)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the driver cannot be preloaded ahead of the sanitizer's run-time";
#endif
    QTemporaryDir temp;
    const QString programDir = temp.filePath(QStringLiteral("ohjelma"));
    const QString home = temp.filePath(QStringLiteral("koti"));
    const QString runtime = temp.filePath(QStringLiteral("ajo"));
    for (const QString& dir : {programDir, home, runtime}) QDir().mkpath(dir);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    int exitCode = 0;
    const QStringList log = playNewUsersVisit(programDir, home, runtime, exitCode);
    const auto lines = [](const QStringList& list) { return list.join(u'\n').toStdString(); };

    EXPECT_EQ(exitCode, 0) << lines(log);
    EXPECT_EQ(lines(logged(log, QStringLiteral("varoitus"))), "") << "Qt printed no warning";
    EXPECT_EQ(lines(logged(log, QStringLiteral("vaihe"))),
              lines({"muistio", "muistion avaus", "tiedostodialogi", "muistio kiinni", "luettelo", "uusi yritys",
                     "vinkki", "rivitila", "selaustila", "kortin lisäys",
                     "jatka perustamista", "avoimet", "finvoicen kohdistus",
                     "perustiedot", "maksutili perustietoihin", "maksu leikepöydältä", "maksuun merkintä",
                     "lmp-tiedostoksi", "lmp:n maksutili", "lmp tyhjällä nimellä", "lmp nimellä",
                     "lmp:n maksut tallentamatta", "sepa-tiedostoksi", "sepan maksutili", "sepa tyhjällä nimellä",
                     "sepa nimellä", "uusi lasku", "laskun tiedot", "seuraava lasku", "avoimet, yrityksen vaihto", "luettelo uudelleen",
                     "verkkolaskujen katselu", "luettelo, siirtyminen", "avoimet uudelleen"}))
        << lines(log);
    // The new-company window opens in the name box, and Tab goes on to the folder it proposed.
    EXPECT_EQ(lines(logged(log, QStringLiteral("kohdistus"))), lines({"txtYrityksenNimi", "txtHakemisto"}));
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Ostoreskontra/oytes/oytes.kvo")));
    const QString frame = QStringLiteral("KELVIO OSTORESKONTRA - Oy Testi Ab");
    const QString openItems = frame + QStringLiteral(" - [Avoimet ostolaskut]");
    EXPECT_EQ(lines(logged(log, QStringLiteral("otsikko"))),
              lines({"KELVIO OSTORESKONTRA - Yritykset", frame, openItems,
                     "Määritä yrityksen tunnisteet Finvoicen sisäänlukua varten",
                     "KELVIO OSTORESKONTRA - Yritysluettelo", "Finvoice laskujen katselu", openItems}));
    // The seller typed in the row view shows on the card with its address, and the town typed on
    // the card joins what the row view stored.
    const QString company = home + QStringLiteral("/Ostoreskontra/oytes/");
    EXPECT_EQ(lines(logged(log, QStringLiteral("kortti"))), lines({"Tukku Oy|Katu 1"}));
    // A second seller added on the card: "&Lisää" leaves the focus in its first box, Alt+V stores it.
    EXPECT_EQ(lines(logged(log, QStringLiteral("lisäys"))), lines({"Text1_0"}));
    EXPECT_EQ(databaseRows(company + QStringLiteral("myyja.qmk"),
                           QStringLiteral("SELECT Nimi, Osoite, Paikka, Numero FROM Myyjät ORDER BY Nimi")),
              (QStringList{QStringLiteral("Toinen Oy|<null>|<null>|1002"), QStringLiteral("Tukku Oy|Katu 1|Helsinki|1001")}))
        << lines(log);
    // The bank row typed along with Tab, and the postings reached by Tab from the template box.
    EXPECT_EQ(lines(logged(log, QStringLiteral("pankkirivi"))),
              lines({"txtKpTili_0", "txtPankki_0", "txtTilinumero_0", "txtBIC_0", "txtIBAN_0"}));
    const QByteArray settings = readBytes(company + QStringLiteral("perus.oma"));
    for (const char* saved : {"txtKpTili(0) = 1910\r\n", "txtPankki(0) = Nordea\r\n", "txtTilinumero(0) = 123456-785\r\n",
                              "txtBIC(0) = NDEAFIHH\r\n", "txtIBAN(0) = FI2112345600000785\r\n"})
        EXPECT_TRUE(settings.contains(saved)) << saved;
    EXPECT_EQ(lines(logged(log, QStringLiteral("tiliöintiin"))), lines({"lstTilpohja", "grdTiliointi"}));
    // The invoice typed by keyboard only: the seller found by name, the postings typed over the
    // amounts the grid proposed.
    const QString tukku = QStringLiteral(" FROM Ostolaskut WHERE [Myyjän nimi] = 'Tukku Oy'");
    // The next month's invoice with "Tallenna + jatka lisäten seur.kk": the amount typed replaced the
    // last one, the posting tab took the keyboard in its template box as on the first invoice, and
    // the user went from the postings back to the invoice by keyboard, to the box left.
    EXPECT_EQ(databaseRows(company + QStringLiteral("oytes.kvo"),
                           QStringLiteral("SELECT [Myyjän nro], Summa, Viitenumero") + tukku
                               + QStringLiteral(" ORDER BY Eräpäivä")),
              (QStringList{QStringLiteral("1001|1240|13"), QStringLiteral("1001|500|13")}));
    EXPECT_EQ(lines(logged(log, QStringLiteral("summa"))), lines({"500"}));
    EXPECT_EQ(lines(logged(log, QStringLiteral("seuraava"))),
              lines({"0\ttxtSumma", "1\tlstTilpohja", "0\ttxtSumma"}));
    EXPECT_EQ(databaseRows(company + QStringLiteral("oytes.kvo"),
                           QStringLiteral("SELECT Debet, Kredit, Summa FROM [Tiliöintirivit] WHERE Laskuntunniste IN "
                                          "(SELECT Laskuntunniste")
                               + tukku + QStringLiteral(" AND Summa = 1240)")),
              (QStringList{QStringLiteral("****|2430|1240"), QStringLiteral("4000|****|1000"),
                           QStringLiteral("2939|<null>|240")}));
    // The OVT id typed into the routing identifiers' dialog is kept for the company.
    EXPECT_TRUE(readBytes(home + QStringLiteral("/Ostoreskontra/oytes/finvkohd.oma")).contains("003712345678"));
    // The new company's payment files: an empty name is refused in Finnish, then both are written.
    const QString messages = logged(log, QStringLiteral("viesti")).join(u'\n');
    for (const char* kind : {"LMP", "SEPA"})
        EXPECT_TRUE(messages.contains(
            QStringLiteral("Syötä luotavan %1-tiedoston hakemistopolku ja nimi").arg(QString::fromLatin1(kind))))
            << kind;
    EXPECT_TRUE(readBytes(home + QStringLiteral("/maksut.lmp")).startsWith("LM020")) << lines(log);
    EXPECT_TRUE(readBytes(home + QStringLiteral("/maksut.xml")).contains("<NbOfTxs>1</NbOfTxs>")) << lines(log);
    for (const QString& line : logged(log, QStringLiteral("viesti")) + logged(log, QStringLiteral("ikkuna"))) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("frmPulma"))) << line.toStdString();
        EXPECT_EQ(englishWords(line), QStringList()) << line.toStdString();
    }
    expectStandardDialogsInFinnish(logged(log, QStringLiteral("vakiodialogi")));
}
