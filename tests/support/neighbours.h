#pragma once
// What a user or another program keeps beside the program's own files, under names that resemble
// those the program gives what its runs leave: a file, a folder with a file in it, a link to a file
// outside, a named pipe. A clean-up that takes any of them, or changes it, shows in changed().
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct Neighbour {
    enum class Kind { File, Folder, Link, Pipe };
    QString name;
    Kind kind = Kind::File;
};

class Neighbours {
public:
    Neighbours(const QString& folder, const QList<Neighbour>& neighbours);
    // The names of those gone or no longer as they were made, with what they became.
    QStringList changed() const;

private:
    QString folder_;
    QList<Neighbour> neighbours_;
    QTemporaryDir outside_;
};
