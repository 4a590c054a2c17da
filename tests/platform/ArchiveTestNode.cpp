/*
 * Turns the test classes into keyed values and back. Reading starts in the factories that
 * registerClasses installs, which make an empty object and then fill it with decode. A group
 * handles the node's keys first and then its own in the same record, so key names must differ
 * between the two classes and agree between encode and decode.
 */
#include "ArchiveTestNode.h"

using namespace platform;

void ArchiveTestNode::registerClasses(KeyedUnarchiver& unarchiver)
{
    unarchiver.registerClass("TestNode", [](KeyedUnarchiver& u) {
        auto node = make();
        node->decode(u);
        return node;
    });
    // A group needs a factory of its own because decode is not virtual: called through a node
    // pointer it would skip the group's members.
    unarchiver.registerClass("TestGroup", [](KeyedUnarchiver& u) {
        auto group = ArchiveTestGroup::make();
        group->decode(u);
        return group;
    });
}

void ArchiveTestNode::encode(KeyedArchiver& archiver) const
{
    archiver.encodeDouble("number", number);
    archiver.encodeFloat("ratio", ratio);
    archiver.encodeBool("flag", flag);
    archiver.encodeInt32("small", small);
    archiver.encodeInt64("large", large);
    if (name)
        archiver.encodeString("name", *name);
    if (bytes)
        archiver.encodeData("bytes", *bytes);
    if (color)
        archiver.encodeColor("color", *color);
}

void ArchiveTestNode::decode(KeyedUnarchiver& unarchiver)
{
    number = unarchiver.decodeDouble("number");
    ratio = unarchiver.decodeFiniteFloat("ratio");
    flag = unarchiver.decodeBool("flag");
    small = unarchiver.decodeInt32("small");
    large = unarchiver.decodeInt64("large");
    name = unarchiver.decodeString("name");
    bytes = unarchiver.decodeData("bytes");
    color = unarchiver.decodeColor("color");
}

void ArchiveTestGroup::encode(KeyedArchiver& archiver) const
{
    ArchiveTestNode::encode(archiver);
    archiver.encodeObject("child", child);
    archiver.encodeList("children", children);
    archiver.encodeList("values", values);
    archiver.encodeList("colors", colors);
}

void ArchiveTestGroup::decode(KeyedUnarchiver& unarchiver)
{
    ArchiveTestNode::decode(unarchiver);
    child = unarchiver.decodeObject<ArchiveTestNode>("child");
    // The pointer is kept as decoded, not copied, so groups that shared a list share it again.
    children = unarchiver.decodeList<std::shared_ptr<ArchiveTestNode>>("children");
    auto const numbers = unarchiver.decodeFiniteDoubles("values");
    // An absent key gives null, which becomes an empty vector.
    values = numbers ? *numbers : std::vector<double>();
    auto const colorList = unarchiver.decodeList<Color>("colors");
    colors = colorList ? *colorList : std::vector<Color>();
}
