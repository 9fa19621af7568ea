#pragma once

#include <cstddef>

namespace supporto {

// The largest single block of memory the process asked for (malloc or realloc, on any thread) while
// the probe lives: what a reading held at once at most, whatever the machine's memory. A buffer that
// grows asks for ever larger blocks, so a reading without bound shows here.
class SondaAllocazioni
{
public:
    SondaAllocazioni();
    ~SondaAllocazioni();
    SondaAllocazioni(const SondaAllocazioni&) = delete;
    SondaAllocazioni& operator=(const SondaAllocazioni&) = delete;

    std::size_t Massima() const;
};

} // namespace supporto
