#pragma once
// The six ready-made stored queries of a company's query tool, "sqlkysely1.oma" to
// "sqlkysely6.oma" in the company folder.

// Writes the missing query files of the open company's folder and brings query texts of older
// versions up to date; a query the user has edited is left alone. Traps nothing: a failure
// reaches the caller's trap.
void se_OletusKyselyt();
