#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/archive/Archivable.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

// Archivable classes for tests and the fuzz target: a node with a value of every kind that an archive holds, and a
// group that adds objects and lists to it, encoded and decoded base class first as the block kinds will be.
class ArchiveTestNode : public platform::Archivable {
public:
    static std::shared_ptr<ArchiveTestNode> make() { return std::make_shared<ArchiveTestNode>(); }
    // "TestNode" and "TestGroup".
    static void registerClasses(platform::KeyedUnarchiver& unarchiver);

    std::vector<std::string> archiveClassChain() const override { return {"TestNode", "NSObject"}; }
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver);

    double number = 0;
    float ratio = 0; // must be finite
    bool flag = false;
    std::int32_t small = 0;
    std::int64_t large = 0;
    std::shared_ptr<std::string const> name;
    std::shared_ptr<std::vector<std::byte> const> bytes;
    std::optional<platform::Color> color;
};

class ArchiveTestGroup : public ArchiveTestNode {
public:
    using Children = std::vector<std::shared_ptr<ArchiveTestNode>>;

    static std::shared_ptr<ArchiveTestGroup> make() { return std::make_shared<ArchiveTestGroup>(); }

    std::vector<std::string> archiveClassChain() const override { return {"TestGroup", "TestNode", "NSObject"}; }
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver);

    std::shared_ptr<ArchiveTestNode> child;
    // Shared with other groups, and shared again after reading.
    std::shared_ptr<Children const> children;
    // Written as a list of their own by every group; each must be finite.
    std::vector<double> values;
    std::vector<platform::Color> colors;
};
