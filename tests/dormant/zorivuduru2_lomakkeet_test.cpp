/*
 * Checks the dormant form, window-position, grid and form-layout routines against real Qt widgets
 * and the exact bytes of the files they write. Tables of cases feed the routines: a form is
 * filled, a writer saves it, and the file or a second form filled by a reader is compared. The
 * fixtures build on each other: Lomakkeet gives a temporary drive root and one work file, Paikat
 * adds an open company and a shown main window, and Ruudukko adds a small database behind a grid.
 * Messages gather in prompts during a test, so their number and titles show whether a routine
 * stayed silent or reported trouble.
 */
#include "support/testenv.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/sekoitus.h"
#include "core/tiedostot.h"
#include "dormant/lomakesolut.h"
#include "dormant/vezuvuvyhteinen_lomakkeet.h"
#include "dormant/zorivuduru2_lomakkeet.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/ui/cell_editing.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace dormant;

namespace {

// Files are compared as Windows-1252 bytes, one byte a character, so letters such as Ä and the ¿
// mark count as well as the line ends.
QByteArray ansi(const QString& text)
{
    return os::encode(text, os::CodePage::Windows1252);
}

// Every control kind: plain and multi-line text boxes with tags, a control array, a check box,
// option buttons, the month lists (a drop-down list holding one month twice), an editable
// combo box, a list box and a label.
struct Dialog {
    // The order of creation matters: the expected files in the tests list the controls in exactly
    // this order. A control added in the middle shifts the lines of those texts, and one that
    // takes a value also changes the line count of the sealed file.
    Dialog()
    {
        nimi = ui::control<QLineEdit>(&window, QStringLiteral("txtNimi"));
        nimi->setProperty("Tag", QStringLiteral("nimi"));
        muistio = ui::control<QPlainTextEdit>(&window, QStringLiteral("txtMuistio"));
        muistio->setProperty("Tag", QStringLiteral("muistio"));
        // The index becomes part of the key, txtTieto(1) and txtTieto(2). Both members carry the
        // same tag, so the tag routines must also add the index, giving tieto(1) and tieto(2).
        tieto1 = ui::arrayControl<QLineEdit>(&window, QStringLiteral("txtTieto"), 1);
        tieto2 = ui::arrayControl<QLineEdit>(&window, QStringLiteral("txtTieto"), 2);
        tieto1->setProperty("Tag", QStringLiteral("tieto"));
        tieto2->setProperty("Tag", QStringLiteral("tieto"));
        rasti = ui::control<QCheckBox>(&window, QStringLiteral("chkRasti"));
        optA = ui::control<QRadioButton>(&window, QStringLiteral("optA"));
        optB = ui::control<QRadioButton>(&window, QStringLiteral("optB"));
        kuusta = ui::control<QComboBox>(&window, QStringLiteral("listKuusta"));
        kuuhun = ui::control<QComboBox>(&window, QStringLiteral("listKuuhun"));
        // The month 2 stands at indexes 1 and 3, so a search from the top and one from the bottom
        // give different results. The months 3 and 4 occur once, at indexes 2 and 4.
        for (QComboBox* kuu : {kuusta, kuuhun}) kuu->addItems({"1", "2", "3", "2", "4"});
        muokattava = ui::control<QComboBox>(&window, QStringLiteral("cboMuokattava"));
        muokattava->setEditable(true);
        muokattava->addItems({"yksi", "kaksi"});
        lista = ui::control<QListWidget>(&window, QStringLiteral("lstValinta"));
        lista->addItems({"Alfa", "Beta"});
        // The label has a text but gives no line in the expected files; it is here to show that
        // the writers pass over it.
        otsikko = ui::control<QLabel>(&window, QStringLiteral("lblOtsikko"), QStringLiteral("Otsikko"));
    }
    // Picks values that are awkward to store: blanks at both ends and an equals sign inside a
    // text, a line break, a greyed check box and a combo text that is not in its list.
    void fill()
    {
        nimi->setText(QStringLiteral(" Oy = Ab "));
        muistio->setPlainText(QStringLiteral("rivi 1\nrivi 2"));
        tieto1->setText(QStringLiteral("yksi"));
        tieto2->setText(QStringLiteral("kaksi"));
        // The files number the states differently from Qt. Greyed is 1 in Qt but is written as 2,
        // while a file value of 1 reads back as Qt::Checked, which is 2 in Qt.
        rasti->setCheckState(Qt::PartiallyChecked);
        optB->setChecked(true);
        kuusta->setCurrentIndex(2);
        kuuhun->setCurrentIndex(4);
        muokattava->setEditText(QStringLiteral("oma"));
        lista->setCurrentRow(1);
    }
    // The values fill() gives, as one comparable text.
    QString values() const
    {
        // Numbers here are Qt's own, not those of the files, so the text is fit for comparing two
        // forms but not a form with a file. No value from fill() contains the separator, so
        // neighbouring fields cannot run together.
        return QStringList{nimi->text(), muistio->toPlainText(), tieto1->text(), tieto2->text(),
                           QString::number(rasti->checkState()), QString::number(optA->isChecked()),
                           QString::number(optB->isChecked()), kuusta->currentText(), kuuhun->currentText(),
                           muokattava->currentText(), QString::number(lista->currentRow())}
            .join(u'|');
    }
    QWidget window;
    QLineEdit* nimi;
    QPlainTextEdit* muistio;
    QLineEdit* tieto1;
    QLineEdit* tieto2;
    QCheckBox* rasti;
    QRadioButton* optA;
    QRadioButton* optB;
    QComboBox* kuusta;
    QComboBox* kuuhun;
    QComboBox* muokattava;
    QListWidget* lista;
    QLabel* otsikko;
};

using Routine = std::function<void(const QString&, const ui::Window&)>;

// Points the drive root at a folder of the test, which is where the sealing routines keep their
// key file, and gives the tests one work file that writers and readers share.
class Lomakkeet : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        os::setDriveRoot(rootPath(QStringLiteral("koti")));
        QDir().mkpath(rootPath(QStringLiteral("koti")));
    }
    void TearDown() override
    {
        // The drive root is a setting outside the fixture, so it is cleared before the base class
        // finishes; otherwise it would still name this test's folder afterwards.
        os::setDriveRoot({});
        TestEnv::TearDown();
    }
    QString file() const { return rootPath(QStringLiteral("lomake.oma")); }
    void write(const QString& text) { writeBytes(file(), ansi(text)); }
    // Decodes with the code page that write() encodes with, so the text can be searched as
    // ordinary strings.
    QString contents() const { return os::decode(readBytes(file()), os::CodePage::Windows1252); }
};

// Runs different writers over the same filled form to pin down which controls they pick and which
// value they take: text, state, tag or back colour.
TEST_F(Lomakkeet, WritersTakeTheirControlsAndValues)
{
    struct Case {
        const char* name;
        Routine writer;
        QString expected;
    };
    // The multi-line text goes out unmarked here, so "rivi 2" becomes a line without a key. The
    // tag value writer keeps controls without a tag and gives them an empty key, " = 2", whereas
    // the tag text writer takes just the text boxes. The colour writer still writes True or False
    // for option buttons.
    const Case cases[] = {
        {"month lists", se_TallennaLomakkeenArvotKuukausilistat, "listKuusta = 3\r\nlistKuuhun = 4\r\n"},
        {"check boxes", se_TallennaValintaruudut, "chkRasti = 2\r\n"},
        {"old form, nothing cleaned", se_TallennaFormiVanha,
         "txtNimi =  Oy = Ab \r\ntxtMuistio = rivi 1\r\nrivi 2\r\ntxtTieto(1) = yksi\r\ntxtTieto(2) = kaksi\r\n"
         "chkRasti = 2\r\noptA = False\r\noptB = True\r\nlistKuusta = 3\r\nlistKuuhun = 4\r\n"
         "cboMuokattava = oma\r\nlstValinta = Beta\r\n"},
        {"tag values", se_TallennaLomakkeenTagArvot,
         "nimi =  Oy = Ab \r\nmuistio = rivi 1\r\nrivi 2\r\ntieto(1) = yksi\r\ntieto(2) = kaksi\r\n"
         " = 2\r\n = False\r\n = True\r\n = 3\r\n = 4\r\n = oma\r\n = Beta\r\n"},
        {"tag texts", se_TallennaLomakkeenTagTekstit,
         "nimi =  Oy = Ab \r\nmuistio = rivi 1\r\nrivi 2\r\ntieto(1) = yksi\r\ntieto(2) = kaksi\r\n"},
        {"back colours", se_TallennaLomakkeenArvotYhteinen,
         "txtNimi = 255\r\ntxtMuistio = -2147483643\r\ntxtTieto(1) = -2147483643\r\ntxtTieto(2) = -2147483643\r\n"
         "chkRasti = -2147483643\r\noptA = False\r\noptB = True\r\nlistKuusta = -2147483643\r\n"
         "listKuuhun = -2147483643\r\ncboMuokattava = -2147483643\r\nlstValinta = 16711680\r\n"},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps one writer's effects out of the next. The work file is
        // reused, so a writer that appended instead of replacing would fail from the second case
        // on.
        Dialog d;
        d.fill();
        // Colours are written as signed decimals: 0x0000FF gives 255 and 0xFF0000 gives 16711680.
        // Boxes left alone have the system window colour 0x80000005, which as a signed 32-bit
        // number is -2147483643.
        ui::Control(d.nimi).setBackColour(0x0000FF);
        ui::Control(d.lista).setBackColour(0xFF0000);
        c.writer(file(), &d.window);
        EXPECT_EQ(readBytes(file()), ansi(c.expected)) << c.name;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Saves one form and reads the file into another that is still empty, so a value found there must
// have come through the file.
TEST_F(Lomakkeet, PairsRestoreWhatTheyWrote)
{
    struct Pair {
        const char* name;
        Routine writer;
        Routine reader;
        bool whole;  // the pair keeps every control, not only some
    };
    // The first two pairs are compared over the whole form. The other two store a part of it, so
    // the loop checks what they restored and that something outside their reach stayed empty.
    const Pair pairs[] = {
        {"plain", se_TallennaLomakkeenOletukset, se_LueLomakkeenOletukset, true},
        {"sealed", se_TallennaLomakkeenOletuksetSalattuna, se_LueLomakkeenOletuksetSalattuna, true},
        {"month lists", se_TallennaLomakkeenArvotKuukausilistat, se_LueLomakkeenArvotKuukausilistat, false},
        {"tag texts", se_TallennaLomakkeenTagTekstit, se_LueLomakkeenTagTekstit, false},
    };
    for (const Pair& p : pairs) {
        Dialog saved;
        saved.fill();
        saved.rasti->setChecked(true);  // a greyed box reads back cleared
        p.writer(file(), &saved.window);
        Dialog read;
        p.reader(file(), &read.window);
        if (p.whole) {
            // The plain pair trims a single-line text box; the sealed one keeps it as it is.
            const QString expected = saved.values().replace(" Oy = Ab ", p.name == std::string("plain") ? " Oy = Ab" : " Oy = Ab ");
            // Just the blank at the end is lost in the plain pair: " Oy = Ab " comes back as " Oy
            // = Ab". The equals sign inside the value survives in both, so a line is not split at
            // its later equals signs, and so does the line break of the memo.
            EXPECT_EQ(read.values(), expected) << p.name;
        }
        if (p.name == std::string("month lists")) {
            // The texts "3" and "4" were saved, not the indexes, and they are looked up again: "3"
            // is found at index 2 and "4" at index 4.
            EXPECT_EQ(read.kuusta->currentIndex(), 2);
            EXPECT_EQ(read.kuuhun->currentIndex(), 4);
            EXPECT_TRUE(read.tieto1->text().isEmpty());
        }
        if (p.name == std::string("tag texts")) {
            EXPECT_EQ(read.muistio->toPlainText(), QStringLiteral("rivi 1"));  // written unmarked, read a line
            EXPECT_EQ(read.tieto2->text(), QStringLiteral("kaksi"));
            EXPECT_EQ(read.rasti->checkState(), Qt::Unchecked);
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Feeds hand-written files to the readers, to fix how they treat repeated, unknown and unmatched
// lines.
TEST_F(Lomakkeet, ReadersTakeLinesInOrder)
{
    struct Case {
        const char* name;
        Routine reader;
        QString file;
        std::function<bool(const Dialog&)> holds;
    };
    // With month 2 at indexes 1 and 3, listKuusta takes 1 and listKuuhun takes 3, so the pair
    // spans the widest range. Month 9 is not in the list and the selection stays at 0. The colour
    // 65280 is 0x00FF00. In the last case the line for txtMuistio does not replace the text; the
    // box's own "a¿b" becomes two lines.
    const Case cases[] = {
        {"later duplicate wins", se_LueLomakkeenArvotYhteinen, "optA = True\r\noptA = False\r\n",
         [](const Dialog& d) { return !d.optA->isChecked(); }},
        {"unknown key ignored", se_LueLomakkeenArvotKuukausilistat, "txtPoistettu = x\r\nlistKuuhun = 3\r\n",
         [](const Dialog& d) { return d.nimi->text() == "ennallaan" && d.kuuhun->currentIndex() == 2; }},
        {"month twice: from takes the upper", se_LueLomakkeenArvotKuukausilistat, "listKuusta = 2\r\nlistKuuhun = 2\r\n",
         [](const Dialog& d) { return d.kuusta->currentIndex() == 1 && d.kuuhun->currentIndex() == 3; }},
        {"month missing keeps the selection", se_LueLomakkeenArvotKuukausilistat, "listKuusta = 9\r\ntxtNimi = x\r\n",
         [](const Dialog& d) { return d.kuusta->currentIndex() == 0 && d.nimi->text() == "ennallaan"; }},
        {"negative system colour", se_LueLomakkeenArvotYhteinen, "txtNimi = -2147483643\r\nlstValinta = 65280\r\n",
         [](const Dialog& d) {
             return ui::Control(d.nimi).backColour() == ui::systemWindowColour
                 && ui::Control(d.lista).backColour() == 65280 && d.nimi->text() == "ennallaan";
         }},
        {"empty tags go to the first empty-tag box", se_LueLomakkeenTagTekstit, "nimi = N\r\n = a\r\n = b\r\n",
         [](const Dialog& d) { return d.nimi->text() == "N"; }},
        {"tag of an array member", se_LueLomakkeenTagTekstit, "tieto(2) = T\r\n",
         [](const Dialog& d) { return d.tieto2->text() == "T" && d.tieto1->text().isEmpty(); }},
        {"multi-line marks", se_LueLomakkeenArvotYhteinen, "txtMuistio = 1\r\n",
         [](const Dialog& d) { return d.muistio->toPlainText() == "a\nb"; }},
    };
    for (const Case& c : cases) {
        write(c.file);
        Dialog d;
        // Both texts are set before the reading. "ennallaan" shows whether a reader touched a box
        // it should leave alone, and ¿ stands for a line break inside a multi-line text.
        d.nimi->setText(QStringLiteral("ennallaan"));
        d.muistio->setPlainText(QStringLiteral("a¿b"));
        c.reader(file(), &d.window);
        EXPECT_TRUE(c.holds(d)) << c.name;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A file that does not exist is an ordinary case and passes without a message, while a line that
// cannot be split into key and value is reported.
TEST_F(Lomakkeet, MissingFilesAndBrokenLines)
{
    const Routine readers[] = {se_LueLomakkeenArvotKuukausilistat, se_LueLomakkeenOletuksetSalattuna,
                               se_LueLomakkeenArvotYhteinen, se_LueLomakkeenTagTekstit};
    for (const Routine& reader : readers) {
        Dialog d;
        d.nimi->setText(QStringLiteral("ennallaan"));
        reader(rootPath(QStringLiteral("puuttuu.oma")), &d.window);
        EXPECT_EQ(d.nimi->text(), QStringLiteral("ennallaan"));
    }
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A line beginning with "=" stops the reading after the lines before it.
    write(QStringLiteral("optA = True\r\n= x\r\noptB = True\r\n"));
    // The option on the first line is already set when the second line fails, so a broken file
    // leaves the form partly filled.
    Dialog d;
    se_LueLomakkeenArvotYhteinen(file(), &d.window);
    EXPECT_TRUE(d.optA->isChecked());
    // Stops the test here if the message is absent, since the next line indexes the list. The list
    // is not emptied before the second reader, which is why the count then becomes 2.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa5"));

    write(QStringLiteral("= x\r\n"));
    se_LueLomakkeenTagTekstit(file(), &d.window);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1].title, QString());
}

// Follows a sealed file through three readings: its raw contents, the plain reader, and the sealed
// reader under another drive root.
TEST_F(Lomakkeet, SealedLinesNeedTheUsersKey)
{
    Dialog saved;
    saved.fill();
    se_TallennaLomakkeenOletuksetSalattuna(file(), &saved.window);
    EXPECT_FALSE(contents().contains(QStringLiteral("Oy = Ab")));
    // Eleven controls of the form hold a value; the label is not among them. The memo holds a line
    // break, yet it must still fill one line, because the file is read line by line.
    EXPECT_EQ(contents().count(QStringLiteral("\r\n")), 11);  // one line a control, whatever it holds

    const QString key = rootPath(QStringLiteral("koti/ravarade/avaimet/lomakkeet.avain"));
    // The saving above must come first, since it makes the key file below the drive root. The mask
    // picks the group and other read bits, and zero means that neither may read the key.
    EXPECT_EQ(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(QFileInfo(key).size(), 32);

    Dialog plain;
    plain.nimi->setText(QStringLiteral("ennallaan"));
    // To the plain reader the sealed lines match no control, so the form stays as it was, without
    // a message.
    se_LueLomakkeenOletukset(file(), &plain.window);
    EXPECT_EQ(plain.nimi->text(), QStringLiteral("ennallaan"));
    EXPECT_EQ(plain.rasti->checkState(), Qt::Unchecked);

    // Another user's key opens nothing.
    os::setDriveRoot(rootPath());
    // With the drive root moved, the key made under koti is no longer the one in use. The same
    // file then leaves the form untouched and, again, no message appears.
    Dialog stranger;
    stranger.nimi->setText(QStringLiteral("ennallaan"));
    se_LueLomakkeenOletuksetSalattuna(file(), &stranger.window);
    EXPECT_EQ(stranger.nimi->text(), QStringLiteral("ennallaan"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The sealed reader also accepts lines in the older scrambled form, which depends on the key text
// in gSalausAvain instead of the key file. That global must hold the same key when the lines are
// made and when they are read.
TEST_F(Lomakkeet, LegacyScrambledLinesStillRead)
{
    gSalausAvain = QStringLiteral("avain9");
    QByteArray bytes;
    for (const QString& line : {QStringLiteral("txtNimi = Vanha Oy"), QStringLiteral("chkRasti = 1")}) {
        const QByteArray scrambled = ansi(vanhaSekoitus(line, gSalausAvain, true));
        // Scrambling could turn a character into a line end, and the reader would then see two
        // broken lines. The check makes sure the chosen key and texts do not do so before the
        // result is judged.
        ASSERT_FALSE(scrambled.contains('\r') || scrambled.contains('\n'));
        bytes += scrambled + "\r\n";
    }
    writeBytes(file(), bytes);
    Dialog d;
    se_LueLomakkeenOletuksetSalattuna(file(), &d.window);
    EXPECT_EQ(d.nimi->text(), QStringLiteral("Vanha Oy"));
    EXPECT_EQ(d.rasti->checkState(), Qt::Checked);
}

// ---- window positions ----

QWidget* child(QMdiArea& area, const QString& name)
{
    // addSubWindow wraps the widget in a QMdiSubWindow, which becomes its parent and carries the
    // place and size. The tests therefore set and read geometry through parentWidget(), while the
    // name that the files use stays on the inner widget.
    auto* widget = new QWidget;
    widget->setObjectName(name);
    QMdiSubWindow* sub = area.addSubWindow(widget);
    sub->show();
    return widget;
}

// Adds a shown main window with an area for child windows. The company is opened because the files
// of the child windows are kept in its folder.
class Paikat : public Lomakkeet {
protected:
    void SetUp() override
    {
        Lomakkeet::SetUp();
        openCompany();
        frame.setObjectName(QStringLiteral("frmMDI"));
        // The main window takes ownership of the area here, so the area is not deleted separately.
        frame.setCentralWidget(area);
        frame.setGeometry(50, 40, 800, 600);
        frame.show();
    }
    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
};

// A maximised window has two places, the full one and the one it returns to. The test checks that
// saving keeps the second and that reading brings back both.
TEST_F(Paikat, FrameSavedMaximisedComesBackMaximised)
{
    const QRect before = frame.geometry();
    frame.showMaximized();
    // The window system reports the maximised place in its own time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.geometry() != before; }));
    se_TallennaMdiIkkunanPaikka(&frame, file());
    // Saving takes the window out of its maximised state so that its normal measures can be
    // written, and leaves it so. That is why the height on the second line can be compared with
    // placement() as it stands now, though the state was saved as 2.
    EXPECT_FALSE(frame.isMaximized());
    const QStringList lines = contents().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("frmMDI.WindowState = 2"));
    EXPECT_EQ(lines.value(1), QStringLiteral("frmMDI.Height = ") + QString::number(ui::Window(&frame).placement().height));

    const QRect normal = frame.frameGeometry();
    // Moves the window well away from the saved place, so the equality after showNormal() can come
    // just from the file and not from Qt's own memory of the old place.
    frame.setGeometry(0, 0, 300, 200);
    se_LueMdiIkkunanPaikka(&frame, file());
    EXPECT_TRUE(frame.isMaximized());
    frame.showNormal();
    EXPECT_EQ(frame.frameGeometry(), normal);
}

// Tries files that hold one line of the window's place. A lone Left changes nothing and raises no
// message, while a lone Height is applied before the missing rest is reported.
TEST_F(Paikat, WindowReadingStopsWhereTheFileEnds)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmTesti"));
    window.setGeometry(10, 10, 200, 100);
    window.show();
    write(QStringLiteral("frmTesti.Left = 1500\r\n"));
    se_LueIkkunanPaikka(&window, file());
    EXPECT_EQ(window.geometry(), QRect(10, 10, 200, 100));
    EXPECT_TRUE(prompts.messages.isEmpty());

    write(QStringLiteral("frmTesti.Height = 3000\r\n"));
    se_LueIkkunanPaikka(&window, file());
    // The height is compared through placement(), since the files use its units and not pixels.
    EXPECT_EQ(ui::Window(&window).placement().height, 3000);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Pulma ikkunan paikkaa luettaessa"));
}

// Saves two children, moves them, and adds a third that has no lines in the file. The routines get
// just a file name and find the child windows themselves.
TEST_F(Paikat, ChildWindowsKeepTheirPlaces)
{
    QWidget* avoimet = child(*area, QStringLiteral("frmAvoimet"));
    QWidget* kaikki = child(*area, QStringLiteral("frmKaikki"));
    avoimet->parentWidget()->setGeometry(0, 0, 300, 200);
    kaikki->parentWidget()->setGeometry(40, 30, 250, 150);
    se_TallennaMdiLastenPaikat(QStringLiteral("lapset.oma"));

    avoimet->parentWidget()->setGeometry(100, 100, 100, 100);
    kaikki->parentWidget()->setGeometry(100, 100, 100, 100);
    QWidget* kolmas = child(*area, QStringLiteral("frmKolmas"));
    kolmas->parentWidget()->setGeometry(5, 6, 120, 110);
    // The third window is made active before the reading, to show that placing the others does not
    // take the activation from it.
    area->setActiveSubWindow(static_cast<QMdiSubWindow*>(kolmas->parentWidget()));
    se_LueMdiLastenPaikat(QStringLiteral("lapset.oma"));

    EXPECT_EQ(avoimet->parentWidget()->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(kaikki->parentWidget()->geometry(), QRect(40, 30, 250, 150));
    EXPECT_EQ(kolmas->parentWidget()->geometry(), QRect(5, 6, 120, 110));
    EXPECT_EQ(area->activeSubWindow(), kolmas->parentWidget());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A spoilt file or one from a larger screen: the window stays where it can be seen and used.
TEST_F(Paikat, PlacesOutOfRoomAreBroughtBackAtAUsableSize)
{
    // The free window and the child share one name, so the same lines serve both readers.
    QWidget window;
    window.setObjectName(QStringLiteral("frmTesti"));
    window.setGeometry(10, 10, 200, 100);
    window.show();
    QWidget* lapsi = child(*area, QStringLiteral("frmTesti"));
    // Covers negative sizes far up and left, sizes far beyond a screen, a reasonable size at an
    // unreachable place, and zeros throughout.
    const struct {
        int height, left, top, width;
    } cases[] = {
        {-3000, -150000, -150000, -6000},
        {250000000, 1500, 1500, 250000000},
        {3000, 99999999, 99999999, 3000},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString lines = QStringLiteral("frmTesti.WindowState = 0\r\nfrmTesti.Height = %1\r\n"
                                             "frmTesti.Left = %2\r\nfrmTesti.Top = %3\r\nfrmTesti.Width = %4\r\n")
                                  .arg(c.height)
                                  .arg(c.left)
                                  .arg(c.top)
                                  .arg(c.width);
        write(lines);
        writeBytes(os::nativePath(gYrityksenHakemisto + QStringLiteral("lapset.oma")), ansi(lines));
        se_LueIkkunanPaikka(&window, file());
        se_LueMdiLastenPaikat(QStringLiteral("lapset.oma"));
        // The child's geometry is relative to the area's viewport and the free window's to the
        // screen, so each is held against its own room. The free window is measured with its
        // frame, as the title bar must be reachable too.
        const struct {
            QRect placed;
            QRect room;
        } windows[] = {{window.frameGeometry(), window.screen()->availableGeometry()},
                       {lapsi->parentWidget()->geometry(), area->viewport()->rect()}};
        for (const auto& w : windows) {
            EXPECT_TRUE(w.room.contains(w.placed.topLeft())) << c.left;
            EXPECT_LE(w.placed.width(), w.room.width()) << c.width;
            EXPECT_LE(w.placed.height(), w.room.height()) << c.height;
            // A corner inside the room is not enough: a window whose corner lies on the last pixel
            // would show almost nothing. At least 160 by 100 pixels must therefore be visible.
            const QRect showing = w.room.intersected(w.placed);
            EXPECT_GE(showing.width(), 160) << c.width;
            EXPECT_GE(showing.height(), 100) << c.height;
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Without a file the children normally stay where they are. With gQYProjekti set to "QB", a fixed
// layout is used instead: frmPalkanlasku takes the left 5910 units and the other window the rest,
// so a frame 12000 wide would leave it 6090.
TEST_F(Paikat, PayrollLayoutWithoutAFile)
{
    QWidget* palkka = child(*area, QStringLiteral("frmPalkanlasku"));
    QWidget* muu = child(*area, QStringLiteral("frmMuu"));
    muu->parentWidget()->setGeometry(7, 8, 100, 90);
    se_LueMdiLastenPaikat(QStringLiteral("puuttuu.oma"));
    EXPECT_EQ(muu->parentWidget()->geometry(), QRect(7, 8, 100, 90));

    gQYProjekti = QStringLiteral("QB");
    se_LueMdiLastenPaikat(QStringLiteral("puuttuu.oma"));
    EXPECT_EQ(ui::Window(palkka).placement().left, 0);
    EXPECT_EQ(ui::Window(palkka).placement().width, 5910);
    EXPECT_EQ(ui::Window(muu).placement().left, 5910);
    EXPECT_EQ(ui::Window(muu).placement().width, ui::Window(&frame).placement().width - 5910);
}

// ---- grids ----

class Ruudukko : public Lomakkeet {
protected:
    // The two tables have the same field names. Tyypit carries the real types, while Syotot keeps
    // the same fields as text, so faulty input such as "12a" can stand in the grid while it is
    // checked against the types.
    void SetUp() override
    {
        Lomakkeet::SetUp();
        db = jet::Database::create(rootPath(QStringLiteral("ruudukko.db")));
        db.execute(QStringLiteral("CREATE TABLE Tyypit (Kpl LONG, Hinta DOUBLE, Pvm DATETIME, Selite TEXT(20))"));
        db.execute(QStringLiteral("CREATE TABLE Syotot (Kpl TEXT(20), Hinta TEXT(20), Pvm TEXT(20), Selite TEXT(20))"));
        db.execute(QStringLiteral("INSERT INTO Syotot VALUES ('', '', '', 'a')"));
        for (const char* selite : {"eka", "toka", "kolmas"})
            db.execute(QStringLiteral("INSERT INTO Tyypit (Kpl, Selite) VALUES (1, ?)"), {QString::fromLatin1(selite)});
        view.resize(400, 300);
        ui::editCellsAsTyped(view);
    }
    // The grid over a table, its current cell in the column and row.
    void show(const QString& table, int column = 0, int row = 0)
    {
        data = db.openRecordset(table);
        model.setRecordset(data);
        // Adds an empty line after the last record. Over the three records of Tyypit this is row
        // 3, which the copying test uses as its new row.
        model.setNewRowLine(true);
        view.setModel(&model);
        // The current cell has to be set after the model, because giving the view a model starts a
        // new selection.
        view.setCurrentIndex(model.index(row, column));
    }
    // The current cell's editor opened and the text typed in place of its value.
    void type(const QString& text)
    {
        view.edit(view.currentIndex());
        QLineEdit* editor = avoinEditori(view);
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, text);
        // Marks the text as changed by the user even when nothing was typed, as in the cases with
        // an empty text.
        editor->setModified(true);
    }
    jet::Database db;
    std::shared_ptr<jet::Recordset> data;
    ui::RecordsetModel model;
    QTableView view;
};

// The field types come from a separate recordset and are matched to the grid's columns, so the
// grid itself may hold plain text.
TEST_F(Ruudukko, InputCheckByFieldType)
{
    const std::shared_ptr<jet::Recordset> types = db.openRecordset(QStringLiteral("Tyypit"));
    struct Case {
        int column;
        QString typed;
        bool faulty;
        QString after;
    };
    // Faulty input is left as typed, and accepted numbers may be tidied: "1.234,5" loses its
    // thousands point and becomes "1234,5". Empty input turns into "0" in Hinta but stays empty in
    // Kpl and Pvm. 31.2.2024 has the form of a date but no such day exists.
    const Case cases[] = {
        {0, "12a", true, "12a"}, {0, "-5", false, "-5"},      {0, "", false, ""},
        {1, "1.234,5", false, "1234,5"}, {1, "", false, "0"}, {2, "31.2.2024", true, "31.2.2024"},
        {2, "", false, ""},
    };
    for (const Case& c : cases) {
        show(QStringLiteral("Syotot"), c.column);
        type(c.typed);
        // The messages pile up over the cases, so each case counts just its own increase.
        const qsizetype before = prompts.messages.size();
        EXPECT_EQ(fe_GridOnkoSyoteViallinen(&view, *types), c.faulty) << c.typed.toStdString();
        EXPECT_EQ(solunTeksti(view, c.column), c.after) << c.typed.toStdString();
        EXPECT_EQ(prompts.messages.size() - before, c.faulty ? 1 : 0);
    }
    // The second message belongs to the second faulty case, the date. The first 41 characters end
    // just before the part of the text that is left unchecked.
    EXPECT_EQ(prompts.messages.value(1).text.left(41), QStringLiteral("Kentän Pvm pitää olla päivämäärämuodossa "));

    // Stored texts, two faulty columns: two messages, one result.
    db.execute(QStringLiteral("UPDATE Syotot SET Kpl = '1x', Hinta = '2;5'"));
    // The grid is opened again to get the updated texts, with Selite as the current column. Both
    // faults lie in other columns, which shows that the check is not limited to the current cell.
    show(QStringLiteral("Syotot"), 3);
    prompts.messages.clear();
    EXPECT_TRUE(fe_GridOnkoSyoteViallinen(&view, *types));
    EXPECT_EQ(prompts.messageTexts(), (QStringList{"Kentässä Kpl saa olla vain numeroita",
                                                   "Kentässä Hinta saa olla vain numeroita ja , tai ."}));
}

// In the file 0 after NÄKYY keeps a column shown and -1 hides it. Columns 2 and 3 have no lines
// and end up hidden, with a width of 0 for the last.
TEST_F(Ruudukko, LayoutFileHidesColumnsWithoutLines)
{
    show(QStringLiteral("Tyypit"));
    writeBytes(file(), ansi(QStringLiteral("LEVEYS0 = 1500\r\nNÄKYY0 = 0\r\nLEVEYS1 = 900\r\nNÄKYY1 = -1\r\n")));
    se_LueGridLeveydetControl(&view, file());
    ui::Grid grid(&view);
    EXPECT_EQ(grid.columnWidth(0), 1500);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.columnWidth(3), 0);
}

// Hidden columns take no room in the scroll range. With column 1 hidden, column 2 is at position 1
// when scrolling by item and at 100 pixels when scrolling by pixel, so the column number alone
// would scroll too far.
TEST_F(Ruudukko, ScrollBringsTheColumnToTheLeftEdge)
{
    show(QStringLiteral("Tyypit"));
    view.resize(120, 200);
    view.show();
    const struct {
        QAbstractItemView::ScrollMode mode;
        int hidden;
        int column;
    } cases[] = {
        {QAbstractItemView::ScrollPerItem, 3, 1},  {QAbstractItemView::ScrollPerItem, 1, 2},
        {QAbstractItemView::ScrollPerItem, 0, 1},  {QAbstractItemView::ScrollPerPixel, 1, 2},
        {QAbstractItemView::ScrollPerPixel, 0, 1},
    };
    for (int column = 0; column < 4; ++column) view.setColumnWidth(column, 100);  // wider than the grid shows
    for (const auto& c : cases) {
        view.setHorizontalScrollMode(c.mode);
        for (int column = 0; column < 4; ++column) view.setColumnHidden(column, column == c.hidden);
        QCoreApplication::processEvents();  // the grid lays out its scroll range after a change of columns
        // Starts each case from the left edge, so a position left by the previous case cannot pass
        // for a result.
        view.horizontalScrollBar()->setValue(0);
        se_KelaaKentta(&view, c.column);
        EXPECT_EQ(view.columnAt(0), c.column) << "hidden " << c.hidden << ", mode " << c.mode;
        EXPECT_TRUE(view.isColumnHidden(c.hidden));
    }
    se_KelaaKentta(&view, 99);  // beyond the last column: as far as the grid goes
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The routine is given no grid, so the test makes the view active and focused before calling it.
// With 1 as the second argument no editor opens; with 0 it does.
TEST_F(Ruudukko, F2EditsTheCellWithItsText)
{
    show(QStringLiteral("Tyypit"), 3, 1);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    se_GridF2Muokkaus(113, 1);
    EXPECT_EQ(avoinEditori(view), nullptr);
    se_GridF2Muokkaus(113, 0);
    QLineEdit* editor = avoinEditori(view);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("toka"));
    EXPECT_FALSE(editor->hasSelectedText());
    // "toka" has four characters, so the cursor stands at its end and nothing is selected: typing
    // continues the text instead of replacing it.
    EXPECT_EQ(editor->cursorPosition(), 4);
}

// A typed text that begins with a point or a comma is replaced by the value from the row above, so
// ".5" gives "toka" as well. The first record has no row above and ends up empty, and "-1" is
// kept.
TEST_F(Ruudukko, DittoCopiesTheRowAbove)
{
    struct Case {
        const char* name;
        int row;
        QString typed;
        QString after;
    };
    const Case cases[] = {
        {"third record", 2, ",", "toka"}, {"point and five", 2, ".5", "toka"}, {"new row", 3, ".", "kolmas"},
        {"first record", 0, ".", ""},     {"minus sign left alone", 2, "-1", "-1"},
    };
    for (const Case& c : cases) {
        show(QStringLiteral("Tyypit"), 3, c.row);
        type(c.typed);
        se_GridPisteellaKopiointi(&view, *data);
        // The copied text is found in the editor, which is still open; the record itself has not
        // been saved at this point.
        EXPECT_EQ(avoinEditori(view)->text(), c.after) << c.name;
    }

    // From the display: the row shown above, none on the top visible row.
    show(QStringLiteral("Tyypit"), 3, 2);
    type(QStringLiteral("."));
    se_TrueGridPisteellaKopiointi2(&view);
    EXPECT_EQ(avoinEditori(view)->text(), QStringLiteral("toka"));
    // The low view leaves room to scroll, and moving down by one puts row 1 at the top. The record
    // "eka" exists above it but is not shown, so the copying from the display finds nothing.
    view.resize(400, 70);
    view.show();
    show(QStringLiteral("Tyypit"), 3, 1);
    view.verticalScrollBar()->setValue(1);
    type(QStringLiteral(","));
    se_GridPisteellaKopiointi2(&view);
    EXPECT_EQ(avoinEditori(view)->text(), QString());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// ---- form-layout files ----

TEST_F(Lomakkeet, FormLayoutFiles)
{
    // The folder for lomalk08.oma depends on where the file is: the root path until the company
    // folder has its own copy, and the company folder after that.
    const QString company = openCompany();
    EXPECT_EQ(lomalk08polku(), gJuurenPolku);
    writeBytes(company + QStringLiteral("lomalk08.oma"), "x\r\n");
    EXPECT_EQ(lomalk08polku(), gYrityksenHakemisto);

    // A name without a folder gets the company's folder, both in the result and in the variable
    // passed in. A full path is returned as it is.
    QString bare = QStringLiteral("Lasku.lom");
    EXPECT_EQ(fe_Verkkolomakesovitus(bare), gYrityksenHakemisto + QStringLiteral("Lasku.lom"));
    EXPECT_EQ(bare, gYrityksenHakemisto + QStringLiteral("Lasku.lom"));
    QString full = QStringLiteral("c:\\muu\\lasku.lom");
    EXPECT_EQ(fe_Verkkolomakesovitus(full), QStringLiteral("c:\\muu\\lasku.lom"));

    QStringList shown;
    // Collects the paths that would be shown, so the test can tell whether a layout was opened.
    asetaTiedostonNayttaja([&](const QString& path) { shown << path; });
    const QString layout = rootPath(QStringLiteral("uusi.lom"));
    // The answer has to be waiting before the call that asks. After No the file is neither made
    // nor shown; after Yes it is made and then shown once.
    prompts.answer(ui::vbNo);
    se_MuokkaaSovitus(layout);
    EXPECT_FALSE(QFileInfo::exists(layout));
    prompts.answer(ui::vbYes);
    se_MuokkaaSovitus(layout);
    EXPECT_TRUE(QFileInfo(layout).isFile());
    EXPECT_EQ(shown, QStringList{layout});
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tiedostoa ") + layout + QStringLiteral(" ei löydy.\nLuodaanko sellainen?"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Sovituksen muokkaaminen"));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbInformation | ui::vbYesNo);

    QWidget window;
    auto* box = ui::control<QLineEdit>(&window, QStringLiteral("txtSovitus"));
    box->setText(QStringLiteral("vanha.lom"));
    // No file has been chosen in advance here, which counts as a cancelled dialog, and the box
    // keeps its text.
    se_ValitseSovitus(box, QStringLiteral("/alku"), QStringLiteral("Valitse"));
    EXPECT_EQ(box->text(), QStringLiteral("vanha.lom"));
    prompts.answerFile(QStringLiteral("/Kansio/ISO.LOM"));
    se_ValitseSovitus(box, QStringLiteral("/alku"), QStringLiteral("Valitse"));
    EXPECT_EQ(box->text(), QStringLiteral("/Kansio/ISO.LOM"));
    // The cancelled dialog is counted too. It is the first one, so it shows that the box's current
    // text was offered as the file name.
    ASSERT_EQ(prompts.fileDialogs.size(), 2);
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("vanha.lom"));
    EXPECT_EQ(prompts.fileDialogs[0].filter, QStringLiteral("Lomakesovitukset (*.lom)|*.lom||"));
    EXPECT_EQ(prompts.fileDialogs[0].folder, QStringLiteral("/alku"));
}

}  // namespace
