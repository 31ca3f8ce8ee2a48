/*
 * Checks the functions that work on files and folders, together with record deletion and row
 * insertion in a Taulukko. The files are made under the test root, and paths such as c:\kelvio
 * that the functions return are looked up there. Questions and file dialogs take replies queued in
 * prompts before the call, and the recorded messages show what was asked. Links that lead out of
 * the folder in use appear in two tests, which check that the files behind them stay untouched.
 */
#include "support/testenv.h"

#include "core/globals.h"
#include "dormant/vezuvuvyhteinen_pienet.h"
#include "dormant/zorivuduru2_tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/ui/window_helpers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace dormant;

namespace {

class Tiedostot : public TestEnv {
protected:
    // Creates the missing parent folders first, so a test can name a nested file directly, and
    // returns the full path.
    QString make(const QString& relative, const QByteArray& bytes = "x")
    {
        const QString path = rootPath(relative);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
        return path;
    }
};

TEST_F(Tiedostot, FolderCopySkipsLockAndWorkFiles)
{
    // Just the first two names may be copied. The extensions are in mixed case because the filter
    // must ignore case, and ali stands for a subfolder, which is not copied either.
    for (const char* name : {"firma.kvo", "perus.oma", "firma.ldb", "a.QEK", "b.qe_", "c.qnp", ".piilo", "ali/sisalla.txt"})
        make(QStringLiteral("lahde/") + QLatin1String(name));
    QDir().mkpath(rootPath(QStringLiteral("kohde")));
    se_KopioiHakemistoQek(rootPath(QStringLiteral("lahde")), rootPath(QStringLiteral("kohde")));
    // Hidden entries are listed as well; otherwise a wrongly copied .piilo would go unnoticed.
    QStringList copied = QDir(rootPath(QStringLiteral("kohde"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(copied, (QStringList{"firma.kvo", "perus.oma"}));

    // Links in the target folder are replaced; the files outside it stay as they were.
    const QString outside = make(QStringLiteral("ulko/perus.oma"), "ulkopuolinen");
    // A link cannot be created where a file already exists, so the copies from the first round are
    // removed.
    for (const char* name : {"firma.kvo", "perus.oma"})
        QFile::remove(rootPath(QStringLiteral("kohde/") + QLatin1String(name)));
    ASSERT_TRUE(QFile::link(outside, rootPath(QStringLiteral("kohde/perus.oma"))));
    // This link points to a file that does not exist. Writing through it would create that file
    // outside the target, which the check below rules out.
    ASSERT_TRUE(QFile::link(rootPath(QStringLiteral("ulko/firma.kvo")), rootPath(QStringLiteral("kohde/firma.kvo"))));
    se_KopioiHakemistoQek(rootPath(QStringLiteral("lahde")), rootPath(QStringLiteral("kohde")));
    EXPECT_EQ(readBytes(outside), "ulkopuolinen");
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("ulko/firma.kvo"))));
    EXPECT_FALSE(QFileInfo(rootPath(QStringLiteral("kohde/perus.oma"))).isSymLink());
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("kohde/firma.kvo"))), "x");
}

TEST_F(Tiedostot, ListingGivesNamesOneByOne)
{
    for (const char* name : {"b.txt", "A.txt", "c.txt", "d.doc", ".e.txt"}) make(QStringLiteral("lista/") + QLatin1String(name));
    const QString pattern = rootPath(QStringLiteral("lista/*.txt"));
    EXPECT_EQ(fe_dirKaikkiAttribuutit(pattern), QStringLiteral("A.txt"));
    // A listing nested between the calls does not disturb the names still to come.
    EXPECT_EQ(fe_dirKaikkiAttribuutit(rootPath(QStringLiteral("lista/*.doc"))), QStringLiteral("d.doc"));
    // Giving the pattern again starts from its first name, while an empty argument asks for the
    // next one. Names are sorted without regard to case, so A.txt comes before b.txt, and an empty
    // text marks the end.
    EXPECT_EQ(fe_dirKaikkiAttribuutit(pattern), QStringLiteral("A.txt"));
    EXPECT_EQ(fe_dirKaikkiAttribuutit({}), QStringLiteral("b.txt"));
    EXPECT_EQ(fe_dirKaikkiAttribuutit({}), QStringLiteral("c.txt"));
    EXPECT_EQ(fe_dirKaikkiAttribuutit({}), QString());
    EXPECT_EQ(fe_dirKaikkiAttribuutit(rootPath(QStringLiteral("lista/*"))), QStringLiteral("A.txt"));  // no dot entries
    EXPECT_EQ(fe_dirKaikkiAttribuutit(rootPath(QStringLiteral("lista/*.pdf"))), QString());
    EXPECT_EQ(fe_dirKaikkiAttribuutit({}), QString());
}

TEST_F(Tiedostot, SharedFolders)
{
    openCompany();
    gQYProjekti = QStringLiteral("QB");
    // The shared folder is named after the LY-TUNNUS value of this file with its hyphen dropped:
    // 1234567-8 becomes 12345678.
    make(QStringLiteral("testi/pmaksaja.oma"), "LY-TUNNUS = 1234567-8\r\n");
    EXPECT_EQ(fe_YtunnuksenYhteishakemisto(), QStringLiteral("c:\\kelvioyh\\12345678\\"));
    EXPECT_TRUE(QFileInfo(rootPath(QStringLiteral("kelvioyh/12345678"))).isDir());
    gQYProjekti = QStringLiteral("QD");
    EXPECT_EQ(fe_YtunnuksenYhteishakemisto(), QStringLiteral("c:\\kelvioyh\\12345678\\"));

    // With 0 the function just looks and gives an empty text while the folder is missing. With 1
    // it creates the folder, after which 0 finds it too.
    EXPECT_EQ(fe_Kelviohakemisto(0), QString());
    EXPECT_EQ(fe_Kelviohakemisto(1), QStringLiteral("c:\\kelvio"));
    EXPECT_TRUE(QFileInfo(rootPath(QStringLiteral("kelvio"))).isDir());
    EXPECT_EQ(fe_Kelviohakemisto(0), QStringLiteral("c:\\kelvio"));

    qputenv("windir", "C:\\WINDOWS");
    EXPECT_EQ(fe_WindowsHakemisto(), QStringLiteral("C:\\WINDOWS\\"));
    qunsetenv("windir");
    EXPECT_EQ(fe_WindowsHakemisto(), QStringLiteral("/"));
    // Everything up to and including the last backslash is kept, so the file name goes.
    EXPECT_EQ(fe_HakemistoKenoviivalla(QStringLiteral("c:\\data\\a.txt")), QStringLiteral("c:\\data\\"));
}

TEST_F(Tiedostot, LinesAndNames)
{
    const QString file = rootPath(QStringLiteral("rivit.txt"));
    // The file does not exist yet, so the first call creates it and the later ones append. Each
    // line ends in CR LF and is written in Windows-1252.
    se_LisaaRiviTiedostoon(file, QStringLiteral("Äiti ja isä"));
    se_LisaaRiviTiedostoon(file, QStringLiteral("ÄITI"));
    se_LisaaRiviTiedostoon(file, QStringLiteral("äiti, Äiti"));
    EXPECT_EQ(readBytes(file), os::encode(QStringLiteral("Äiti ja isä\r\nÄITI\r\näiti, Äiti\r\n"), os::CodePage::Windows1252));
    // A named pipe in the file's place is no file to add to: nothing waits for a reader.
    const QString putki = rootPath(QStringLiteral("putki"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(putki).constData(), 0600), 0);
    se_LisaaRiviTiedostoon(putki, QStringLiteral("rivi"));
    EXPECT_TRUE(QFileInfo::exists(putki));
    EXPECT_FALSE(QFileInfo(putki).isFile());
    EXPECT_EQ(fe_TiedostonRivimaara(file), 3);
    // Case matters: the first line and the end of the third count, but ÄITI and äiti do not.
    EXPECT_EQ(fe_TekstiEsiintyyTiedostossaKertaa(QStringLiteral("Äiti"), file), 2);
    EXPECT_TRUE(fe_VoikoTiedostonAvata(file));
    // A missing file is an ordinary false here, whereas counting its lines raises VB's error 53,
    // file not found.
    EXPECT_FALSE(fe_VoikoTiedostonAvata(rootPath(QStringLiteral("puuttuu.txt"))));
    expectVbError(53, [&] { fe_TiedostonRivimaara(rootPath(QStringLiteral("puuttuu.txt"))); }, "missing file");

    EXPECT_TRUE(fe_VarmistaTiedostonHakemisto(rootPath(QStringLiteral("uusi/a.txt"))));
    EXPECT_TRUE(QFileInfo(rootPath(QStringLiteral("uusi"))).isDir());
    // Just one missing folder level is created; here both x and y would be needed.
    EXPECT_FALSE(fe_VarmistaTiedostonHakemisto(rootPath(QStringLiteral("x/y/a.txt"))));

    EXPECT_TRUE(fe_OnkoTiedostonimiKelpaava(QStringLiteral("abc")));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(fe_OnkoTiedostonimiKelpaava(QStringLiteral("a.b")));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Nimessä ei saa olla erikoismerkkejä .![]") + QChar(21));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tarkista tiedostonimi"));
}

TEST_F(Tiedostot, ChoiceDialogs)
{
    QWidget window;
    auto* box = ui::control<QLineEdit>(&window, QStringLiteral("txtKansio"));
    box->setText(QStringLiteral("/data"));
    QString name = QStringLiteral("Tekstit");
    QString pattern = QStringLiteral("*.txt");
    // No folder reply is queued, so the dialog counts as cancelled and the box keeps its text. The
    // name and pattern are passed by reference and are reset to all files even so.
    se_ValitseHakemisto(box, QStringLiteral("/alku"), QStringLiteral("Kansio"), name, pattern);
    EXPECT_EQ(box->text(), QStringLiteral("/data"));
    EXPECT_EQ(name, QStringLiteral("Kaikki tiedostot"));
    EXPECT_EQ(pattern, QStringLiteral("*"));
    prompts.answerFolder(QStringLiteral("/Data/Uusi"));
    se_ValitseHakemisto(box, QStringLiteral("/alku"), QStringLiteral("Kansio"), name, pattern);
    // The chosen folder gets a closing slash.
    EXPECT_EQ(box->text(), QStringLiteral("/Data/Uusi/"));

    prompts.answerFile(QStringLiteral("/Data/Uusi.TXT"));
    se_valitsetiedosto(box, QStringLiteral("/alku"), QStringLiteral("Tiedosto"), QStringLiteral("Tekstit"), QStringLiteral("txt"));
    EXPECT_EQ(box->text(), QStringLiteral("/Data/Uusi.TXT"));
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].filter, QStringLiteral("Tekstit (*.txt)|*.txt||"));
    // The dialog opens from what the box already holds, not from the /alku argument.
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("/Data/Uusi/"));
}

TEST_F(Tiedostot, RecordDeletedAfterTheQuestion)
{
    const QString path = rootPath(QStringLiteral("t.db"));
    jet::Database db = jet::Database::create(path);
    db.execute(QStringLiteral("CREATE TABLE T (Id LONG, Nimi TEXT(10), Paikka TEXT(10))"));
    for (int i = 1; i <= 3; ++i) db.execute(QStringLiteral("INSERT INTO T VALUES (?, ?, Null)"), {i, QStringLiteral("n%1").arg(i)});
    auto rs = db.openRecordset(QStringLiteral("T"));
    // The function works on the current record, so the position decides which row is asked about
    // and deleted.
    rs->moveLast();
    ASSERT_TRUE(rs->hasCurrentRecord());
    prompts.answer(ui::vbNo);
    EXPECT_FALSE(fe_PoistaTietueKysyen(*rs));
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(fe_PoistaTietueKysyen(*rs));
    // The question is built from the name and the place; Paikka is Null, so nothing follows the
    // comma.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Poistetaanko tietue n3, "));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("PERUUTTAMATON POISTO"));
    // The last row is gone, and the recordset now stands on the one before it.
    EXPECT_EQ(rs->value(0).toInt(), 2);

    // One row is left, so deleting it leaves no row to move to and the recordset must end at eof.
    db.execute(QStringLiteral("DELETE * FROM T WHERE Id <> 1"));
    rs = db.openRecordset(QStringLiteral("T"));
    ASSERT_EQ(rs->recordCount(), 1);
    ASSERT_TRUE(rs->hasCurrentRecord());
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(fe_PoistaTietueKysyen(*rs));
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
}

// Columns 1 to 9, rows 1 to 5; each cell "c.r".
Taulukko table()
{
    Taulukko t(1, 9, 1, 5);
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 5; ++r) t(c, r) = QStringLiteral("%1.%2").arg(c).arg(r);
    return t;
}

TEST_F(Tiedostot, InsertBeforeARow)
{
    Taulukko t = table();
    // 0, 0,00 and Null all count as empty, so the last row may drop off the table without a
    // question.
    for (int c = 1; c <= 9; ++c) t(c, 5) = c == 1 ? QVariant(0) : c == 2 ? QVariant(QStringLiteral("0,00")) : QVariant();
    se_TauLisaaEteen(t, 2);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(t(4, 2).toString(), QString());
    EXPECT_EQ(t(4, 3).toString(), QStringLiteral("4.2"));
    EXPECT_EQ(t(4, 5).toString(), QStringLiteral("4.4"));
    EXPECT_EQ(t(4, 1).toString(), QStringLiteral("4.1"));

    t = table();
    // The last row is full this time, so its content would be lost. Two questions guard it, and
    // both need a Yes before the table changes.
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbNo);
    se_TauLisaaEteen(t, 2);
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(t(4, 2).toString(), QStringLiteral("4.2"));  // the second No kept the table

    // The payroll program: column 6 stays, columns 8 and 9 of the last row ask nothing.
    gQYProjekti = QStringLiteral("QB");
    t = table();
    // Columns 6, 8 and 9 keep their content in the last row, and still no question may come.
    for (int c = 1; c <= 9; ++c)
        if (c != 6 && c != 8 && c != 9) t(c, 5) = QString();
    prompts.messages.clear();
    // Row 7 lies past the five rows of the table. The last row is blanked, so 8.5 disappears, and
    // 8.4 stays in row 4.
    se_TauLisaaEteen(t, 7);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(t(6, 5).toString(), QStringLiteral("6.5"));
    EXPECT_EQ(t(8, 5).toString(), QString());
    EXPECT_EQ(t(8, 4).toString(), QStringLiteral("8.4"));
}

TEST_F(Tiedostot, ReadOnlyClearedOneLevelDown)
{
    // One file at each depth: the protection is removed in the root and one folder below it, while
    // c.txt, two folders down, stays read-only.
    const QStringList files{make(QStringLiteral("a.txt")), make(QStringLiteral("yritys/b.txt")),
                            make(QStringLiteral("yritys/ali/c.txt"))};
    // Links to a read-only file and to a folder outside the data root are not followed.
    QTemporaryDir ulko;
    const QString ulkoTiedosto = ulko.filePath(QStringLiteral("u.txt"));
    writeBytes(ulkoTiedosto, "u");
    QDir(ulko.path()).mkpath(QStringLiteral("k"));
    const QString ulkoKansiossa = ulko.filePath(QStringLiteral("k/v.txt"));
    writeBytes(ulkoKansiossa, "v");
    ASSERT_TRUE(QFile::link(ulkoTiedosto, rootPath(QStringLiteral("linkki.txt"))));
    ASSERT_TRUE(QFile::link(ulkoTiedosto, rootPath(QStringLiteral("yritys/linkki.txt"))));
    // A link to a folder looks like a folder one level down, so following it would reach v.txt.
    ASSERT_TRUE(QFile::link(ulko.filePath(QStringLiteral("k")), rootPath(QStringLiteral("linkkikansio"))));
    // Everything starts read-only, the outside files included, so any write permission found
    // afterwards was set by the call.
    for (const QString& f : files + QStringList{ulkoTiedosto, ulkoKansiossa})
        QFile::setPermissions(f, QFile::ReadOwner);
    se_PoistaKirjoitussuojaus();
    EXPECT_TRUE(QFile::permissions(files[0]).testFlag(QFile::WriteOwner));
    EXPECT_TRUE(QFile::permissions(files[1]).testFlag(QFile::WriteOwner));
    EXPECT_FALSE(QFile::permissions(files[2]).testFlag(QFile::WriteOwner));
    // Changing permissions through a link affects its target, so a followed link would show up
    // here.
    EXPECT_FALSE(QFile::permissions(ulkoTiedosto).testFlag(QFile::WriteOwner));
    EXPECT_FALSE(QFile::permissions(ulkoKansiossa).testFlag(QFile::WriteOwner));
}

}  // namespace
