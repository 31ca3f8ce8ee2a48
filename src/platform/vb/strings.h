#pragma once
// The run-time's text routines where Qt's near relatives differ. Trim, LTrim and RTrim remove
// blanks (U+0020) only: a tab, a line break or a no-break space at either end stays, and checks
// that rely on it keep failing such text as they always have. UCase and LCase map character by
// character, so the length never changes ("ß" stays "ß" where full case mapping gives "SS").
#include <QString>

namespace vb {

QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString UCase(const QString& text);
QString LCase(const QString& text);

}  // namespace vb
