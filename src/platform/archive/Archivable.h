#pragma once

#include <string>
#include <vector>

namespace platform {

class KeyedArchiver;

// An object that a keyed archive can hold. Reading it back is the business of a factory registered with the
// unarchiver under its class name (KeyedUnarchiver::registerClass).
class Archivable {
public:
    virtual ~Archivable() = default;

    // The class name stored with the object, then the names of its base classes up to the root.
    virtual std::vector<std::string> archiveClassChain() const = 0;
    // Writes the object's values under its keys, base class first.
    virtual void encode(KeyedArchiver& archiver) const = 0;
};

} // namespace platform
