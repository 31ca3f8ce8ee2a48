#pragma once
// The sizes a benchmark runs at, from its command line: every argument that is a whole number
// is one size, in the order given (e.g. "10000 100000 300000"); without any, the defaults. The
// other arguments stay for the benchmark library.
#include <cstdlib>
#include <cstring>
#include <vector>

inline std::vector<int> sizesFromArguments(int& argc, char** argv, std::vector<int> defaults)
{
    std::vector<int> sizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end != argv[i] && *end == '\0' && size > 0)
            sizes.push_back(static_cast<int>(size));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return sizes.empty() ? defaults : sizes;
}
