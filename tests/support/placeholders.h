#pragma once
// A share on which a removed file that is still open keeps a placeholder name beside it, as network
// file systems do (".nfs" and a number): played by the removal that the removals of work folders
// go through. A file that a run holds locked, and so open, is renamed to a placeholder instead,
// which stays until it is removed itself.

// From here on until the test ends.
void keepPlaceholdersOfOpenFiles();
