#pragma once
// A window the program treats as one instance that is loaded or not: "the form is loaded",
// loading it and unloading it. A window class W derives from LoadedWindow<W> and so has
// ladattu() (the loaded window, nullptr when none), lataa() (loads it when it is not loaded)
// and pura() (unloads it). Its own steps, when it has them, are the member functions
// `void ladattaessa()`, run right after the window is made, and `void purettaessa()`, run before
// it goes; W befriends LoadedWindow<W> when they or its constructor are private. Unloading by
// code closes nothing the user could answer: the window is hidden and goes once the events
// already queued for it have run, so its close event (the user's closing) never runs then.
//
// Every kind of loaded window registers itself at its first load, so that unloadAllWindows()
// reaches every loaded window of the program.
#include <QPointer>

#include <functional>

namespace ui {

// Unloads every loaded window, the kinds loaded last first.
void unloadAllWindows();

namespace detail {
void registerWindowKind(std::function<void()> unload);
}

template <class W>
class LoadedWindow {
public:
    static W* ladattu() { return slot().data(); }

    static W* lataa()
    {
        if (!slot()) {
            W* window = new W;
            slot() = window;
            if constexpr (requires(W & w) { w.ladattaessa(); }) window->ladattaessa();
        }
        return slot().data();
    }

    static void pura()
    {
        W* window = slot().data();
        if (!window) return;
        slot().clear();
        if constexpr (requires(W & w) { w.purettaessa(); }) window->purettaessa();
        window->hide();
        window->deleteLater();
    }

private:
    static QPointer<W>& slot()
    {
        static QPointer<W> loaded = (detail::registerWindowKind(&LoadedWindow::pura), QPointer<W>());
        return loaded;
    }
};

}  // namespace ui
