#pragma once
// The debug suffix of window captions, which every floor's windows carry.

class QWidget;

// In debug mode the caption tells the window's name and the version.
void se_DebugOtsikko(QWidget* lomake);
