#include "support/SondaAllocazioni.h"

#include <atomic>

// The C library's own allocator, which the two functions below hand every request to: the memory
// stays the library's, freed by its free() as ever. A test binary that uses the probe links this
// file, and its malloc and realloc stand in for the library's for every library of the process.
extern "C" void* __libc_malloc(std::size_t dimensione);
extern "C" void* __libc_realloc(void* blocco, std::size_t dimensione);

namespace {

std::atomic<int> g_sonde{0};
std::atomic<std::size_t> g_massima{0};

void Nota(std::size_t dimensione)
{
    if (g_sonde.load(std::memory_order_relaxed) == 0) {
        return;
    }
    std::size_t massima = g_massima.load(std::memory_order_relaxed);
    while (dimensione > massima && !g_massima.compare_exchange_weak(massima, dimensione)) {
    }
}

} // namespace

extern "C" void* malloc(std::size_t dimensione)
{
    Nota(dimensione);
    return __libc_malloc(dimensione);
}

extern "C" void* realloc(void* blocco, std::size_t dimensione)
{
    Nota(dimensione);
    return __libc_realloc(blocco, dimensione);
}

namespace supporto {

SondaAllocazioni::SondaAllocazioni()
{
    g_massima = 0;
    ++g_sonde;
}

SondaAllocazioni::~SondaAllocazioni()
{
    --g_sonde;
}

std::size_t SondaAllocazioni::Massima() const
{
    return g_massima.load();
}

} // namespace supporto
