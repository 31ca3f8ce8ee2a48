#pragma once
// What a user or another program may keep under the name of a file the program writes: a link to
// a file outside the folder, or a named pipe whose reading end the test holds (so that a writer
// that should have refused it does not hang the test). A writer must leave both as they were.
#include "support/testenv.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// A named pipe of the test's own in a file's place, with the test holding its reading end: a
// writer that should have refused the pipe opens and writes it at once instead of hanging the
// test, and what it wrote shows in received().
class ReadFifo {
public:
    explicit ReadFifo(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
        EXPECT_EQ(::mkfifo(native.constData(), 0600), 0) << native.constData();
        reader_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(reader_, 0) << native.constData();
    }
    ~ReadFifo()
    {
        if (reader_ >= 0) ::close(reader_);
    }
    ReadFifo(const ReadFifo&) = delete;
    ReadFifo& operator=(const ReadFifo&) = delete;

    QByteArray received()
    {
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(reader_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
        return bytes;
    }

private:
    int reader_ = -1;
};

enum class Hostile { LinkOut, Pipe };

inline const char* nameOf(Hostile kind)
{
    return kind == Hostile::LinkOut ? "a link to an outside file" : "a named pipe";
}

class HostileTarget {
public:
    // `outside` is a file path of the test's own temporary folder, outside the target's folder.
    HostileTarget(Hostile kind, const QString& target, const QString& outside) : kind_(kind), outside_(outside)
    {
        if (kind == Hostile::Pipe) {
            pipe_ = std::make_unique<ReadFifo>(target);
            return;
        }
        writeBytes(outside, original);
        EXPECT_TRUE(QFile::link(outside, target)) << qPrintable(target);
    }

    // Whether nothing was written to it or through it: the outside file as it was, the pipe
    // given nothing.
    bool untouched() const
    {
        if (kind_ == Hostile::Pipe) return pipe_->received().isEmpty();
        return readBytes(outside_) == original;
    }

private:
    static constexpr const char* original = "ulkopuolinen\n";
    Hostile kind_;
    QString outside_;
    std::unique_ptr<ReadFifo> pipe_;
};
