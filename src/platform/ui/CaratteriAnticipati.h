#pragma once

#include <thread>

namespace platform {

// Loads the system's font configuration (its files and its cache) on a thread of its own while the
// application object is built, so that the first window does not wait for that load to measure its
// texts. Qt's own font database later finds it loaded. Built
// before any window; the thread is waited for when the object goes.
class CaratteriAnticipati
{
public:
    CaratteriAnticipati();
    ~CaratteriAnticipati();
    CaratteriAnticipati(const CaratteriAnticipati&) = delete;
    CaratteriAnticipati& operator=(const CaratteriAnticipati&) = delete;

private:
    std::thread m_caricamento;
};

} // namespace platform
