#include "platform/ui/loaded_window.h"

#include "support/testenv.h"

#include <QWidget>

namespace {

// A window kind that nothing has loaded yet when the other kind unloads it.
class Late : public QWidget, public ui::LoadedWindow<Late> {};

// Unloading it unloads a kind of its own, which then first registers itself.
class Leading : public QWidget, public ui::LoadedWindow<Leading> {
public:
    void purettaessa() { Late::pura(); }
};

using LoadedWindow = TestEnv;

TEST_F(LoadedWindow, AnUnloadThatNamesANewKindLeavesEveryKindUnloaded)
{
    // Kinds registered before this one make the list long enough to grow while it is walked.
    ASSERT_NE(Leading::lataa(), nullptr);
    ui::unloadAllWindows();
    EXPECT_EQ(Leading::ladattu(), nullptr);
    ASSERT_NE(Late::lataa(), nullptr);
    ui::unloadAllWindows();
    EXPECT_EQ(Late::ladattu(), nullptr);
}

}  // namespace
