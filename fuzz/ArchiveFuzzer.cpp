#include <cstddef>
#include <cstdint>
#include <span>

#include "ArchiveTestNode.h"
#include "platform/archive/ArchiveError.h"

// The keyed-archive reader on any bytes, as a program reads a file: objects under "root" and values at the top level.
// Refusing the bytes with an ArchiveError is the only failure allowed.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    try {
        platform::KeyedUnarchiver unarchiver(std::as_bytes(std::span(data, size)));
        ArchiveTestNode::registerClasses(unarchiver);
        unarchiver.setClass("OldTestNode", "TestNode");
        unarchiver.decodeObject("root");
        ArchiveTestGroup().decode(unarchiver);
    } catch (platform::ArchiveError const&) {
    }
    return 0;
}
