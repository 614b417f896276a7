#pragma once

#include "WriteProtection.h"

namespace kivo::test {

// While it lives, no entry can be created, replaced or removed in the folder.
class ReadOnlyFolder : public WriteProtection {
public:
    explicit ReadOnlyFolder(const QString &folder) : WriteProtection(folder, Kind::Folder) {}

    // False when the folder could still be written to; a test then cannot use it.
    bool isReadOnly() const { return holds(); }
};

} // namespace kivo::test
