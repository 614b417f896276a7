#pragma once

#include "platform/QtModalSeam.h"

namespace kivo::test {

// Puts the real dialogs before the user for as long as it lives, as the program does,
// for a test that answers them as a person would (whenModalActive); then puts back
// the seam that it replaced.
class RealDialogs {
public:
    RealDialogs() : m_replaced(ModalSeam::install(&m_dialogs)) {}
    ~RealDialogs() { ModalSeam::install(m_replaced); }
    RealDialogs(const RealDialogs &) = delete;
    RealDialogs &operator=(const RealDialogs &) = delete;

private:
    QtModalSeam m_dialogs;
    ModalSeam *m_replaced;
};

} // namespace kivo::test
