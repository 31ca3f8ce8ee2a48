#pragma once
// The program's fixed text files (style sheets, document types) written into a folder the user
// or a message names: the folder is trimmed of blanks and taken with or without a trailing
// separator, a file already there counts under its name in any letter case, and the text is
// written in Windows-1252 with every line ended by CR LF.
#include <QString>

#include <functional>

namespace kiinteat {

// The folder's file under the name in any letter case as a path, "" when none.
QString olemassaOleva(const QString& hakemisto, const QString& nimi);

// Writes the text of the program resource into the folder under the name. Unless forced, a file
// already there is kept when `pidetaan`, asked with its path, says so. A folder that is missing
// and cannot be created is told to the user, and the writing is still tried. The new text
// replaces the file only when it is written completely; failures go on to the caller as
// vb::Error with the run-time's file error number.
void kirjoita(const QString& hakemisto2, const QString& nimi, const QString& resurssi, bool pakota,
              const std::function<bool(const QString& olemassaOleva)>& pidetaan);

}  // namespace kiinteat
