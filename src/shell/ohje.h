#pragma once
// Help, web pages and remote support: the help-menu actions, opening a web address in the
// browser the user chose, starting remote support, the locale and environment report. The keys
// of the address file and the URL encoding sit in core, where every floor reaches them.
//
// The maker's web addresses and the programs these actions start belong to the installation,
// not to the program: they are read from "nettiosoitteet.oma" in the data root ("key = value"
// lines, see ohjeAsetus) and ship empty, so an action whose address is not configured opens
// nothing.
#include "core/ohje_yhteiset.h"

#include <QString>

// The value of a key of "nettiosoitteet.oma"; the tool's file name defaults to "etatuki.exe" and
// the browser to "CHROME" (the installed Chrome or Chromium, else the desktop's browser).
QString ohjeAsetus(const QString& avain);

// Opens the address in the browser the user chose: the configured browser when the per-user
// setting chkKaytaChromea is ticked, otherwise the desktop's default. An empty address opens
// nothing.
void se_AvaaNettisivu(const QString& osoite);

// One action of the help menus: 1 updates the program (after a question; the open company is
// left as on quitting and the program ends), 2 searches the support site for the search terms
// of the problem window, 3 opens the manual, any other code the product page.
void se_OhjeToiminto(short toiminto, const QString& hakusanat = {});

// Starts the remote-support tool found beside the data root (in cloud mode the user's own copy
// first) with its configured arguments; without a tool opens its download address.
void sremo_KaynnistaAsenna();

// Shows the date, number formats, folders and environment of this workstation and offers to
// copy them to the clipboard.
void se_NaytaMaaAsetukset();
// The report's text.
QString fe_MaaAsetukset();
