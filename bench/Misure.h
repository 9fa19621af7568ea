#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>

// The measures the benchmarks print.
namespace banco {

// The median of the times of several runs.
inline double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

// Seconds since a moment of the steady clock.
inline double Secondi(std::chrono::steady_clock::time_point inizio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

// The process's peak resident memory so far, in kB.
inline long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

} // namespace banco
