#pragma once
// The plain mutation loop of the fuzz targets, for a build without libFuzzer: inputs from a
// folder, mutated by inserting pieces of the target's language, removing, copying and changing
// bytes, each run until the time is up or one fails.
//   <target> [seconds, default 60] [folder of inputs]
// An input that fails is written to crash-<n><suffix> in the working folder.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <span>

namespace fuzzloop {

struct Target {
    const char* name;  // in the failure line
    std::span<const char* const> pieces;
    qsizetype maxSize;  // longest input kept
    char lowestByte;  // the bytes a change writes: from this one up to '~'
    bool allBytes;  // or any byte at all
    const char* crashSuffix;
    QString defaultInputs;
};

inline QByteArray mutated(QByteArray input, const Target& target, std::mt19937& random)
{
    const auto at = [&](qsizetype size) { return qsizetype(random() % quint32(size + 1)); };
    for (int n = 1 + int(random() % 4); n > 0; --n) {
        switch (random() % 5) {
        case 0: input.insert(at(input.size()), target.pieces[random() % target.pieces.size()]); break;
        case 1: input.remove(at(input.size()), qsizetype(random() % 8)); break;
        case 2: {
            const qsizetype from = at(input.size());
            input.insert(at(input.size()), input.mid(from, qsizetype(random() % 32)));
            break;
        }
        case 3:
            if (!input.isEmpty())
                input[at(input.size() - 1)] = target.allBytes
                    ? char(random() % 256)
                    : char(target.lowestByte + random() % quint32('~' - target.lowestByte + 1));
            break;
        default: input = input.left(target.maxSize); break;
        }
    }
    return input;
}

// Runs the loop; the exit code of the program.
inline int run(int argc, char** argv, const Target& target, QList<QByteArray> inputs,
               const std::function<QString(const QByteArray&)>& runInput)
{
    const qint64 seconds = argc > 1 ? std::atoll(argv[1]) : 60;
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : target.defaultInputs);
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) inputs.append(file.readAll());
    }
    const unsigned seed = std::random_device{}();
    std::printf("seed %u, %lld inputs, %lld s\n", seed, static_cast<long long>(inputs.size()),
                static_cast<long long>(seconds));
    std::mt19937 random(seed);
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    while (timer.elapsed() < seconds * 1000) {
        const QByteArray input = mutated(inputs[qsizetype(random() % quint32(inputs.size()))], target, random);
        const QString problem = runInput(input);
        ++runs;
        if (!problem.isEmpty()) {
            QFile crash(QStringLiteral("crash-%1%2").arg(runs).arg(QLatin1String(target.crashSuffix)));
            if (crash.open(QIODevice::WriteOnly)) crash.write(input);
            std::fprintf(stderr, "%s fault: %s (input in %s)\n", target.name, qPrintable(problem),
                         qPrintable(crash.fileName()));
            return 1;
        }
        if (runs % 64 == 0 && input.size() < target.maxSize)
            inputs.append(input);  // keep some mutants, so that changes build on each other
        if (inputs.size() > 2000) inputs.remove(1 + qsizetype(random() % 1999));
    }
    std::printf("%lld inputs, no fault\n", static_cast<long long>(runs));
    return 0;
}

}  // namespace fuzzloop
