#pragma once

#include <functional>

#include "platform/Stampanti.h"

class QWidget;

namespace documents {

// The windows the expense-document windows open that other parts of the program provide, set by
// the executable; tests script them. One left empty shows that the feature is not available yet.
struct ApritoriGiustificativi
{
    // The document editor, modal; it answers through the context's hand-over values.
    std::function<bool(QWidget*)> Fatture;
    // The quote-parte entry, the cost summary and the print dialog, modal.
    std::function<void(QWidget*)> Rendicon;
    std::function<void(QWidget*)> RiepilogoCosti;
    std::function<void(QWidget*)> StQuoteParte;
    // The system's printers; left empty, the menu asks the system.
    platform::Stampanti Stampanti;
};

} // namespace documents
