// Fuzz target of the Jet translator (see tests/support/jet_fuzz.h for what one input checks).
// Built with clang's libFuzzer by scripts/fuzz; with another compiler it is a plain mutation
// loop over the inputs in bench/jet_fuzz_inputs:
//   jet_translate_fuzz [seconds, default 60] [folder of inputs]
// An input that fails is written to crash-<n>.txt in the working folder; add it to
// bench/jet_fuzz_inputs so that the test suite replays it.
#include "support/jet_fuzz.h"

#include <cstdio>
#include <cstdlib>

#ifdef JET_LIBFUZZER

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString problem = jetfuzz::runInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "jet translator fault: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

#else

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <random>

namespace {

// Pieces of the dialect that mutations insert, so that inputs stay close to statements.
const char* const pieces[] = {
    "SELECT ",
    " FROM Laskut",
    " WHERE ",
    "UPDATE Rivit SET Nimi = ",
    "INSERT INTO Laskut VALUES (",
    " (",
    ")",
    "-",
    "- ",
    "--",
    "/*",
    "*/",
    ";",
    "'",
    "''",
    "\"",
    "[",
    "]",
    "#1/1/1800#",
    "#2/29/2024 13:00#",
    "\n",
    " NOT ",
    " AND ",
    " OR ",
    " & ",
    " + ",
    " * ",
    " / ",
    " \\ ",
    " Mod ",
    " ^ ",
    " Like ",
    "'*a*[!b-d]#?'",
    " Between 1 And ",
    " In (",
    " Is Null",
    "?",
    "1e308",
    "9223372036854775807",
    "-0.5",
    "Summa",
    "[Nimi]",
    "Laskut.Pvm",
    "IIf(",
    "Format(",
    "Mid(",
    "Nz(",
    "Sum(",
    "Count(*)",
    "(SELECT Maara FROM Rivit)",
    " UNION SELECT ",
    " ORDER BY ",
    " GROUP BY ",
    " AS x",
    " IN 'muu.kvo'",
    "TOP 5 ",
    "DISTINCT ",
};

QByteArray mutated(QByteArray input, std::mt19937& random)
{
    const auto at = [&](qsizetype size) { return qsizetype(random() % quint32(size + 1)); };
    for (int n = 1 + int(random() % 4); n > 0; --n) {
        switch (random() % 5) {
        case 0: input.insert(at(input.size()), pieces[random() % std::size(pieces)]); break;
        case 1: input.remove(at(input.size()), qsizetype(random() % 8)); break;
        case 2: {
            const qsizetype from = at(input.size());
            input.insert(at(input.size()), input.mid(from, qsizetype(random() % 32)));
            break;
        }
        case 3:
            if (!input.isEmpty()) input[at(input.size() - 1)] = char(32 + random() % 95);
            break;
        default: input = input.left(4096); break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv)
{
    const qint64 seconds = argc > 1 ? std::atoll(argv[1]) : 60;
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(JET_FUZZ_INPUTS));
    QList<QByteArray> inputs{QByteArray("SELECT Nimi FROM Laskut WHERE Summa > 1")};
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
        const QByteArray input = mutated(inputs[qsizetype(random() % quint32(inputs.size()))], random);
        const QString problem = jetfuzz::runInput(input);
        ++runs;
        if (!problem.isEmpty()) {
            QFile crash(QStringLiteral("crash-%1.txt").arg(runs));
            if (crash.open(QIODevice::WriteOnly)) crash.write(input);
            std::fprintf(stderr, "jet translator fault: %s (input in %s)\n", qPrintable(problem),
                         qPrintable(crash.fileName()));
            return 1;
        }
        if (runs % 64 == 0 && input.size() < 4096)
            inputs.append(input);  // keep some mutants, so that changes build on each other
        if (inputs.size() > 2000) inputs.remove(1 + qsizetype(random() % 1999));
    }
    std::printf("%lld inputs, no fault\n", static_cast<long long>(runs));
    return 0;
}

#endif
