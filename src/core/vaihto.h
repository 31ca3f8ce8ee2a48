#pragma once
// Files of one folder replaced all together or not at all, also across a kill. Each new file
// first waits beside its place under a hidden name; the swap writes its plan (the names) before
// its first rename, then moves each old file aside under another hidden name and the new one into
// its place, and at the end removes the old ones and the plan. A run killed between two renames
// leaves the plan: the next swap in the folder, or the next entry to the company, finishes it
// from the plan, so that the folder is wholly old or wholly new.
#include "platform/os/runlock.h"
#include "platform/vb/error.h"

#include <QString>
#include <QStringList>

#include <optional>

class Tiedostovaihto {
public:
    // Takes the folder for one swap, after finishing what a killed swap there left. Error 70
    // while another program swaps files of the folder.
    explicit Tiedostovaihto(const QString& kansio);
    ~Tiedostovaihto();
    Tiedostovaihto(const Tiedostovaihto&) = delete;
    Tiedostovaihto& operator=(const Tiedostovaihto&) = delete;

    // Where the new file of a name waits for the swap.
    QString odottava(const QString& nimi) const;
    // Puts the waiting files of the names in their places. The error that stopped it, with the path
    // of the file it concerns, once every old file is back and the waiting files are gone; an
    // error while putting back goes on (the next run then finishes the swap).
    struct Keskeytys {
        vb::Error virhe;
        QString tiedosto;
    };
    std::optional<Keskeytys> vaihda(const QStringList& nimet);

private:
    QString kansio_;
    os::RunLock lukko_;
};

// At the entry to a company: finishes a swap of its folder that a killed run left (Tiedostovaihto).
// A folder with no trace of one is only looked at.
void viimeisteleVaihto(const QString& kansio);
