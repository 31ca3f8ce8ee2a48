#include "support/testenv.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "platform/os/process.h"
#include "platform/ui/loaded_window.h"
#include "platform/vb/datetime.h"

#include <QDialog>
#include <QPointer>

namespace {

class Ladattava : public QDialog, public ui::LoadedWindow<Ladattava> {
public:
    void purettaessa() { ++purettu; }
    static inline int purettu = 0;
};

using ResetProgramState = TestEnv;

}  // namespace

TEST_F(ResetProgramState, UnloadsWindowsAndClearsHooksPlatformValuesAndProgramWideValues)
{
    QPointer<Ladattava> ikkuna = Ladattava::lataa();
    Ladattava::purettu = 0;
    core::hooks().stampEnd = [] {};
    vb::setClock([] { return QDateTime(QDate(2001, 2, 3), QTime(4, 5)); });
    vb::Err().Number = 5;
    os::setTextEditor(QStringLiteral("muokkain"));
    gYrityksenNimi = QStringLiteral("Oy");
    gEuroKerroin = 1;

    resetProgramState();

    EXPECT_EQ(Ladattava::ladattu(), nullptr);
    EXPECT_EQ(Ladattava::purettu, 1);
    EXPECT_TRUE(ikkuna.isNull()) << "an unloaded window goes before the next state starts";
    EXPECT_FALSE(core::hooks().stampEnd);
    EXPECT_NE(vb::Now().date(), QDate(2001, 2, 3));
    EXPECT_EQ(vb::Err().Number, 0);
    EXPECT_EQ(os::textEditor(), QString());
    EXPECT_EQ(gYrityksenNimi, QString());
    EXPECT_EQ(gEuroKerroin, 5.94573);
}

TEST_F(ResetProgramState, LoadedWindowIsOneInstanceUntilUnloaded)
{
    Ladattava* ensimmainen = Ladattava::lataa();
    EXPECT_EQ(Ladattava::lataa(), ensimmainen);
    EXPECT_EQ(Ladattava::ladattu(), ensimmainen);
    Ladattava::pura();
    EXPECT_EQ(Ladattava::ladattu(), nullptr);
    EXPECT_NE(Ladattava::lataa(), nullptr);
}
