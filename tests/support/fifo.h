#pragma once
// A named pipe of the test's own in a file's place. A writer stands at its other end, opens it as
// soon as a reader does, writes the content it is given and closes, so that a reader that waits for
// a writer reads that instead of stopping the test: a routine that should have refused the pipe
// then fails its test rather than hanging it.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <thread>

class Fifo {
public:
    explicit Fifo(const QString& path, const QByteArray& content = {}) : path_(QFile::encodeName(path))
    {
        EXPECT_EQ(::mkfifo(path_.constData(), 0600), 0) << path_.constData();
        writer_ = std::thread([this, content] {
            const int fd = ::open(path_.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            (void)!::write(fd, content.constData(), std::size_t(content.size()));
            ::close(fd);
        });
    }
    ~Fifo()
    {
        // A reader of our own lets a writer still waiting for one go.
        const int release = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (release >= 0) ::close(release);
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

private:
    QByteArray path_;
    std::thread writer_;
};
