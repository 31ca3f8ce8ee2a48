#pragma once
// The folder-tree copy of every backup into a folder. A source folder's tree is copied into a
// target folder of the same shape, folder level by folder level in name order: the target folders
// are made as the walk goes, every plain file is copied over an older copy, and files present
// only in the target stay. Hidden entries are never copied and folder links are not followed.
//
// A database file is copied through the database layer's online copy, so the copy is one
// committed state of it even while this program or another writes it; its side files (journal,
// log, shared memory) are not copied, the copy holds what they held. A database that stays
// locked past a short wait is in use: it goes into the left-to-copy list in the data root, a
// script that copies it once every program is closed, written whole when the run ends. Any other
// failure is collected and shown after the run, so that nothing is taken for copied that was not.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

// One run of the copy engine: its left-to-copy list and its failures.
class Kopiointiajo {
public:
    struct Epaonnistunut {
        QString tiedosto;
        QString syy;
    };

    Kopiointiajo();  // the list still unwritten: its count is 0
    ~Kopiointiajo();
    Kopiointiajo(const Kopiointiajo&) = delete;
    Kopiointiajo& operator=(const Kopiointiajo&) = delete;

    // How many files the run's list holds.
    int jaljella() const { return jaljella_; }
    const QList<Epaonnistunut>& epaonnistuneet() const { return epaonnistuneet_; }
    // The files the run has not copied so far: listed or failed.
    int kopioimatta() const { return jaljella_ + int(epaonnistuneet_.size()); }

    // The end of the run: a list with lines is closed and shown, then the failures are warned
    // about in one message.
    void lopeta();

    // For the walk.
    void lisaaJaljelle(const QString& lahde, const QString& kohde);
    void lisaaEpaonnistunut(const QString& tiedosto, const QString& syy);
    // Runs the step with what it would tell the user (a message, a problem window) kept for the
    // end of the run: the companies being copied are held meanwhile, and nobody may wait for them
    // while a box is shown. Only for steps that ask nothing.
    void kerroLopuksi(const std::function<void()>& vaihe);

private:
    bool kirjoitaLista();

    std::vector<std::function<void()>> kerrottavat_;
    int jaljella_ = 0;
    // The list's bytes and the files it names, written whole when the run ends.
    QByteArray lista_;
    QStringList listatut_;
    QList<Epaonnistunut> epaonnistuneet_;
};

// Copies the tree of `lahde` into `kohde` (both without a trailing separator). In the folder
// `ylin` itself, when `vainTiedosto` is given, a file whose name ends in `paate` (the ledger
// ending, without a dot) is copied only when it is `vainTiedosto`; letters are compared without
// regard to case. The walk never enters the target, and never copies the run's own list.
void se_LuoHaketKopTstot(Kopiointiajo& ajo, const QString& lahde, const QString& kohde, const QString& ylin,
                         const QString& vainTiedosto, const QString& paate);

// The hidden mark a folder of a backup copy holds while the copy writes the folder's files: one
// that a kill ended keeps it, as files of two backups may then lie side by side there. The path
// of the mark in the folder.
QString keskenerainenKopio(const QString& kansio);

// The left-to-copy list of the data root: "loput.bat" on Windows, "loput.sh" elsewhere.
enum class Listamuoto { Bat, Sh };
Listamuoto tamanJarjestelmanListamuoto();
QString jaljellelista(Listamuoto muoto = tamanJarjestelmanListamuoto());
// The list's line that copies one file (full paths), every path quoted so that no character of a
// file name can make the line do anything else.
QString kopiointikomento(Listamuoto muoto, const QString& lahde, const QString& kohde);

// Whether the folder `kansio` is, lies inside or holds the data root, a company folder in it or
// `lahde` (the folder a run copies): no backup writes there and no restore reads from there. The
// folders are compared by what they are, not by how their paths read (platform/os/folder_identity.h).
bool osuuAineistoon(const QString& kansio, const QString& lahde);

// How long a database may stay locked by its writers before it counts as in use: the program's one
// lock wait, as long as a file's (os::fileLockWait), which tests shorten.
std::chrono::milliseconds lukonOdotus();
