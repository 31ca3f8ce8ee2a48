// Two processes writing to one ledger in tight loops, each write its own transaction, as two
// bookkeepers saving invoices at once would at their fastest. Prints how many writes failed to
// get the lock ("could not lock", 3050) and the longest wait for it. Plain timing main:
//   build/bench/jet_writers_bench [writes per process, default 1000]
#include "bench.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/transaction.h"
#include "platform/vb/error.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct WriterResult {
    int refused = 0;  // 3050
    int otherErrors = 0;
    qint64 longestWaitMs = 0;
};

WriterResult write(const QString& path, int writes)
{
    WriterResult result;
    jet::Database db = jet::Database::open(path);
    for (int i = 0; i < writes; ++i) {
        QElapsedTimer timer;
        timer.start();
        try {
            jet::Transaction transaction(db, jet::Transaction::Mode::Immediate);
            db.execute(QStringLiteral("INSERT INTO Laskut (Nro, Selite) VALUES (%1, '%2')")
                           .arg(i)
                           .arg(QString(200, QLatin1Char('x'))));
            transaction.commit();
        } catch (const vb::Error& e) {
            (e.number() == jet::errCouldNotLock ? result.refused : result.otherErrors)++;
        }
        result.longestWaitMs = qMax(result.longestWaitMs, timer.elapsed());
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const int writes = bench::sizesFromArguments(argc, argv, {1000}).front();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("writers.kvo"));
    jet::Database::create(path).execute(QStringLiteral("CREATE TABLE Laskut (Nro LONG, Selite TEXT (255))"));

    int channels[2][2];
    pid_t children[2];
    QElapsedTimer total;
    total.start();
    for (int w = 0; w < 2; ++w) {
        if (pipe(channels[w]) != 0) return 1;
        children[w] = fork();
        if (children[w] == 0) {
            const WriterResult result = write(path, writes);
            (void)!::write(channels[w][1], &result, sizeof result);
            _exit(0);
        }
        close(channels[w][1]);
    }
    int refused = 0;
    for (int w = 0; w < 2; ++w) {
        WriterResult result;
        (void)!read(channels[w][0], &result, sizeof result);
        waitpid(children[w], nullptr, 0);
        refused += result.refused;
        std::printf("writer %d: %d of %d writes refused with 3050, %d other errors, longest wait %lld ms\n", w + 1,
                    result.refused, writes, result.otherErrors, static_cast<long long>(result.longestWaitMs));
    }
    std::printf("%d writes in %lld ms\n", 2 * writes, static_cast<long long>(total.elapsed()));
    bench::printFigureVerdict("writes refused with 3050", refused, 0, "");
    return 0;
}
