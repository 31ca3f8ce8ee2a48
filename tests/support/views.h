#pragma once
// A second path to a folder, as a shared drive mounted twice shows one: a bind mount, a FUSE view
// (whose inode numbers are its own), or a link the same-file check cannot see through, which
// stands for a view where neither mount is possible. Mounts are made only inside a private mount
// namespace of a child process, and only of temporary folders: nothing outside the child sees them.
#include <QString>

#include <functional>

enum class View { BindMount, FuseView, UnrecognisedLink };

// Why a view of the kind cannot be made here; empty when it can.
QString whyNoView(View kind);

// Runs the routine in a child process in which the empty folder `view` shows `folder`. True when
// the view was made and the routine's expectations held.
bool runWithView(View kind, const QString& folder, const QString& view, const std::function<void()>& routine);
