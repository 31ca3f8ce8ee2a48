#pragma once
// The presentation files of e-invoices. A Finvoice message cut out by the viewer names
// "Finvoice.dtd" and "Finvoice.xsl" in its header lines, and the stylesheet's page links
// "Finvoice.css": the program writes these three fixed texts itself, beside the messages, in
// Windows-1252 with every line ended by CR LF, and makes the page of a message with its own
// stylesheet.
//
// The files are written under those capitalised names, since the header lines and the page
// refer to them so and Linux tells letter case apart; a file already there under the name in
// another letter case counts as present.
#include <QString>

// Each writes its file into the folder (trimmed of blanks). Mode 2 always writes; any other mode
// leaves a file that is already there, so an edited style sheet stays until mode 2 rewrites all
// three. A folder that is missing and cannot be created is told to the user, and the writing is
// still tried. The new text replaces the file only when it is written completely. There is no
// trap of their own: a failure goes on to the caller as vb::Error with the run-time's file
// error number.
void LuoXSL(const QString& hakemisto2, int tapa);
void LuoDTD(const QString& hakemisto2, int tapa);
void LuoCSS(const QString& hakemisto2, int tapa);

// The readable page of one Finvoice message file: the presentation files missing from its folder
// are written first (mode 0), then the folder's Finvoice.xsl turns the message into an HTML page
// beside it, named as the message with the extension ".html" (the page links the folder's
// Finvoice.css). Whatever stylesheet or document type the message names for itself, its own DTD
// and outside entities are not read and only the folder's stylesheet is applied; a message that
// declares entities of its own is refused (error 5 with a Finnish text). Returns the page's path;
// failures go on to the caller as vb::Error.
QString teeLaskusivu(const QString& viesti);
