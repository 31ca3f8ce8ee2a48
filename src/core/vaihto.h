#pragma once
// Files of one folder replaced all together or not at all, also across a kill. Each new file
// first waits beside its place under a hidden name; the swap writes its plan (the names) before
// its first rename, then moves each old file aside under another hidden name and the new one into
// its place, and at the end removes the old ones and the plan. A run killed between two renames
// leaves the plan: the next swap in the folder, or the next entry to the company, finishes it
// from the plan, so that the folder is wholly old or wholly new.
//
// A step that reads a company's files as a whole (a backup, a conversion) holds the folder the
// same way while it reads: it finds no swap left half done, and none begins until it ends.
#include "platform/hold.h"
#include "platform/os/runlock.h"
#include "platform/vb/error.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// What a program does with the company's files while it holds them: what another program that
// finds them held tells its user.
enum class Vaihtotyo { Muu, Palautus, Varmuuskopiointi, Euromuunnos };

// Error 70 of a folder that another program holds; its description tells the user what that
// program does with it.
class KansioKaytossa : public vb::Error {
public:
    using vb::Error::Error;
};

class Tiedostovaihto {
public:
    // Takes the folder for one swap or whole read, after finishing what a killed swap there left.
    // KansioKaytossa while another program holds the folder.
    explicit Tiedostovaihto(const QString& kansio, Vaihtotyo tyo = Vaihtotyo::Muu);
    ~Tiedostovaihto();
    Tiedostovaihto(const Tiedostovaihto&) = delete;
    Tiedostovaihto& operator=(const Tiedostovaihto&) = delete;

    // Where the new file of a name waits for the swap.
    QString odottava(const QString& nimi) const;
    // Puts the waiting files of the names in their places, holding every one of them (and the files
    // they replace) from before the plan is written to after the last is replaced: a file that
    // another program, or this one, has open, or a database that a program of any kind is writing
    // in beyond the wait for its lock, refuses the swap before anything is written or replaced. The
    // error that stopped it, with the path of the file it concerns, once every old file is back and
    // the waiting files are gone (ennallaan); where putting back fails too, the plan stays and the
    // next swap or entry finishes the swap from it (not ennallaan).
    struct Keskeytys {
        vb::Error virhe;
        QString tiedosto;
        bool ennallaan = true;
    };
    std::optional<Keskeytys> vaihda(const QStringList& nimet);

private:
    QString kansio_;
    os::RunLock lukko_;
    platform::Hold pito_;
};

// At the entry to a company: finishes a swap of its folder that a killed run left (Tiedostovaihto).
// A folder with no trace of one is only looked at.
void viimeisteleVaihto(const QString& kansio);

// Holds the company folder for a step that reads its files as a whole, adding the hold to those
// of the step; a folder that cannot be written needs none, as no swap can happen there. False
// while another program holds it, after letting go of the step's holds (the user is told what the
// other program does, and no workstation waits meanwhile for the step's other companies).
bool pidaYrityksenTiedostot(const QString& kansio, Vaihtotyo tyo, std::vector<std::unique_ptr<Tiedostovaihto>>& pidot);

// Tells the user what the other program does with the company's files.
void kerroKansioKaytossa(const KansioKaytossa& kaytossa);
