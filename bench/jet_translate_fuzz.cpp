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

#include "support/fuzz_loop.h"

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

}  // namespace

int main(int argc, char** argv)
{
    const fuzzloop::Target target{"jet translator", pieces, 4096, ' ', false, ".txt", QStringLiteral(JET_FUZZ_INPUTS)};
    return fuzzloop::run(argc, argv, target, {QByteArray("SELECT Nimi FROM Laskut WHERE Summa > 1")},
                         [](const QByteArray& input) { return jetfuzz::runInput(input); });
}

#endif
