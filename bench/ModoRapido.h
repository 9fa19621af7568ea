#pragma once

#include <cstdio>
#include <cstring>

// The quick mode ("--rapido"), which CTest runs: the same preparation and the same paths at a small
// size, one round, so that a benchmark that cannot prepare its data or run its paths fails the tests.
// Its times are printed but mean nothing, and nothing judges them.
namespace banco {

inline bool ModoRapido(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rapido") == 0) {
            std::printf("quick mode: small size, one round; the times are not measures\n");
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

} // namespace banco
