#pragma once
// Small routines of the family-shared module VezuVuvLenu: the Windows version's name, whether a
// window is loaded, the notes window, a value in UTF-8 form and the company's code. Nothing in
// this program calls them.
#include <QString>
#include <QVariant>

namespace dormant {

// The name of a Windows version by its major and minor number and build; this system is no
// Windows version, so GetWindowsVersion names none.
QString windowsVersionNimi(int paa, int ala, int koontiversio);
QString GetWindowsVersion();
// Whether a top-level window or a child window of the frame has the name, letters of either case.
bool IsLoaded(const QString& nimi);
// The notes window, modal with mode 1.
void se_NaytaMuistioikkuna(const QVariant& ohitettava, int tapa);
void se_AvaaMuistioikkuna1(const QVariant& ohitettava);
void se_AvaaMuistioikkuna2(const QVariant& ohitettava);
QString fe_AnsiUTF8KoodiksiVariant(const QVariant& arvo);
// The code of the open company by its name; empty for a name the table lacks.
QString fe_YrityksenLyhenne();

}  // namespace dormant
