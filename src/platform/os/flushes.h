#pragma once
// How many times this process has waited for a file to reach the disk (os::flushToDisk and the
// copies written through to it): for tests of copies that must not wait.
#include <QtGlobal>

namespace os {

qint64 flushesToDisk();

}  // namespace os
