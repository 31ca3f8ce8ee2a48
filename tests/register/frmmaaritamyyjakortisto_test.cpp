#include "register/frmmaaritamyyjakortisto.h"
#include "register/koastuote.h"
#include "support/modal.h"

#include "register/kortisto_fixture.h"

#include <QFile>
#include <QLineEdit>

namespace {

class MaaritaMyyjakortisto : public KortistoTesti {
protected:
    // Shows the dialog modally and does the user's part in it.
    void show(const std::function<void(QDialog*)>& user)
    {
        modal::answer<QDialog>([&](QDialog& dialog) { user(&dialog); });
        frmMaaritaMyyjakortisto::nayta(nullptr);
    }
    static QLineEdit* path(QDialog* dialog) { return dialog->findChild<QLineEdit*>("txtPolku"); }
    static void click(QDialog* dialog, const char* button)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QString setting() const { return kansio + "mykort.oma"; }
};

TEST_F(MaaritaMyyjakortisto, ShowsTheDefaultAndOkSavesIt)
{
    QString shown;
    show([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Määritä myyjäkortisto");
        EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "Myyjäkortiston polkumääritys");
        shown = path(dialog)->text();
        click(dialog, "cmdOK");
    });
    EXPECT_EQ(shown, kansio + "myyja.qmk");
    EXPECT_EQ(readBytes(setting()), ("txtPolku = " + kansio + "myyja.qmk\r\n").toUtf8());
}

TEST_F(MaaritaMyyjakortisto, SavedPathIsShownAndUsedPeruutaSavesNothing)
{
    const QString other = root.path() + "/yhteinen/myyjät.qmk";
    show([&](QDialog* dialog) {
        path(dialog)->setText(other);
        click(dialog, "cmdOK");
    });
    EXPECT_EQ(Myyjakortisto(), other);
    const QByteArray saved = readBytes(setting());
    show([&](QDialog* dialog) {
        EXPECT_EQ(path(dialog)->text(), other);
        path(dialog)->setText("muutettu");
        click(dialog, "cmdPeruuta");
    });
    EXPECT_EQ(readBytes(setting()), saved);
}

}  // namespace
