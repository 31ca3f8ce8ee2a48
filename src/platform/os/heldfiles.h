#pragma once
// The files the program holds open as databases must not be written or removed by its file
// writers: an export saved under the open ledger's name would replace the ledger. The layer that
// holds them tells which they are; the writers of this folder ask before they write.
#include <QString>

#include <functional>

namespace os {

// Sets the check that tells whether the program holds the file (a native path) as the database
// layer holds one; an empty function holds nothing.
void setHeldFileCheck(std::function<bool(const QString& nativePath)> check);
bool isHeldFile(const QString& nativePath);
// Error 70 naming the file when the program holds it: what every writer of this folder asks
// before it writes or replaces a file.
void refuseHeldFile(const QString& nativePath);

}  // namespace os
