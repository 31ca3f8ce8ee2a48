#pragma once
// Whether a folder is one of the folders a run must keep out of, lies inside one or holds one,
// told by what the folders are rather than by how their paths read: another mount, a link or a
// network drive shows one folder under two paths. Each folder on the way up from the one asked
// about is compared with each guarded folder by device and inode (os::isSameFile), and where a
// view makes up its own inode numbers (a FUSE view, a network share) also by content: a file made
// in the guarded folder under a name of its own is looked for through the other path, and removed.
#include <QString>
#include <QStringList>

namespace os {

enum class FolderMeeting { Apart, Same, Inside, Holds };

// How `folder` (a native path; a missing one is taken as lying where its path puts it, below
// the nearest folder of the path that exists) meets the first of the guarded folders it meets.
// Guarded folders that do not exist are passed over.
FolderMeeting meetGuardedFolders(const QString& folder, const QStringList& guarded);

}  // namespace os
