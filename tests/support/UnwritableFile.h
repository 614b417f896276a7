#pragma once

#include "WriteProtection.h"

namespace kivo::test {

// While it lives, the file can be read but neither written nor replaced.
class UnwritableFile : public WriteProtection {
public:
    explicit UnwritableFile(const QString &file) : WriteProtection(file, Kind::File) {}

    // False when the file could still be written to; a test then cannot use it.
    bool isUnwritable() const { return holds(); }
};

} // namespace kivo::test
