#pragma once
// Every window a test shows (installed by the shared test environment) keeps the keyboard's rules
// (platform/ui/keyboard_rules.h), so that a window that breaks one fails whichever test shows it:
// - a dialog shown again gets the focus where it first got it the first time (unless the program
//   put it elsewhere while the dialog was hidden), a box's value selected there;
// - a click of a clearing or saving-and-going-on button ("T&yhjennä", "&Tallenna, jatka") that
//   changed a grid leaves that grid on the cell it started on when first shown;
// - a child window of a frame that closes, hides or is minimised while active gives the frame
//   back to the child that was active before it and is not minimised, which fills the work area
//   when the one that went filled it;
// - no key goes to a control of a minimised child window;
// - a button pressed by its access key has the keyboard, which has left the box it was in;
// - every multi-line box moves the focus on with Tab, except a plain-text editor's, which types it;
// - in every window of the program, as it is shown, Tab walks one ring through every shown,
//   enabled box and comes back to the first, and Shift+Tab walks the same ring the other way;
// - once a button's press is done, the keyboard is not on a delete button ("Poista") the user did
//   not go to himself.
#include "platform/ui/qt_prompts.h"

#include <QStringList>

class QObject;
class QWidget;

namespace keyboard_checks {

// The checks, from now on; `parent` owns them.
void install(QObject* parent);

// While it lives, a message box of the program is a real one, which takes the keyboard from the
// window until it is answered, as the user's does, for as long as answers are given: each is
// answered by Alt with the next key, the access key of one of its buttons. Boxes with no answer
// left go to the prompt service it stands in for. A box the user is sent back to after "Ei" has
// its value selected once the program has done with the answer.
class RealQuestions : public ui::QtPromptService {
public:
    RealQuestions();
    ~RealQuestions() override;
    RealQuestions(const RealQuestions&) = delete;
    RealQuestions& operator=(const RealQuestions&) = delete;

    // The next box is answered by Alt with the key: Qt::Key_K for "&Kyllä", Qt::Key_E for "&Ei".
    void answer(Qt::Key key) { answers_ << key; }
    // The texts of the real boxes shown.
    QStringList asked;

    int message(const ui::Message& message) override;

private:
    QList<Qt::Key> answers_;
    ui::PromptService* previous_;
};

// A click of the mouse on the control as the user's comes: to its window, which a question the
// press brings up keeps from its release.
void clickAsTheUser(QWidget* control);

}  // namespace keyboard_checks
