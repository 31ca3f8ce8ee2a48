#pragma once
// The family's older reversible scrambling of short texts under a key: each output character
// hangs on the key and on the plain character before it, so only the same key reads a text
// back. Nothing new is scrambled so for keeping; it stays to read what older versions wrote.
#include <QString>

// The text scrambled (salataan) or unscrambled under the key, both as Windows-1252 characters.
// An empty key is an error (5).
QString vanhaSekoitus(const QString& teksti, const QString& avain, bool salataan);
