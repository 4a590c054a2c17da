/*
 * Builds property lists piece by piece for tests, in the binary form and as XML. The binary
 * builder methods add encoded objects to _objects and return an index, which later calls take as a
 * reference; bytes then lays out header, objects, offset table and trailer. References are not
 * checked, so a graph may contain cycles or point at no object, and a Trailer can replace values
 * that would describe the file. The XML functions only join strings.
 */
#include "ArchiveTestPlist.h"

namespace {

// Writes the low width bytes of value, highest first: 0x0102 with width 4 gives 00 00 01 02.
// Higher bytes are dropped, and width must not exceed 8, or the shift would be undefined.
void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::uint64_t ArchiveTestBinaryPlist::raw(std::vector<std::uint8_t> bytes)
{
    _objects.push_back(std::move(bytes));
    return _objects.size() - 1;
}

// The marker byte has the kind in its high half and a count up to 14 in its low half; 15 there
// means that an integer with the count follows. A string of 5 characters starts with 0x55, and 20
// bytes of data start with 0x4f, 0x13 and then 20 in eight bytes.
void ArchiveTestBinaryPlist::appendCount(std::vector<std::uint8_t>& bytes, std::uint8_t kind, std::uint64_t count)
{
    if (count < 15) {
        bytes.push_back(static_cast<std::uint8_t>(kind << 4 | count));
        return;
    }
    bytes.push_back(static_cast<std::uint8_t>(kind << 4 | 0x0f));
    bytes.push_back(0x13);
    appendBigEndian(bytes, count, 8);
}

void ArchiveTestBinaryPlist::appendReferences(
    std::vector<std::uint8_t>& bytes, std::vector<std::uint64_t> const& references) const
{
    for (auto reference : references)
        appendBigEndian(bytes, reference, referenceWidth);
}

std::uint64_t ArchiveTestBinaryPlist::integer(std::uint64_t value)
{
    std::vector<std::uint8_t> bytes {0x13};
    appendBigEndian(bytes, value, 8);
    return raw(std::move(bytes));
}

std::uint64_t ArchiveTestBinaryPlist::string(std::string const& ascii)
{
    std::vector<std::uint8_t> bytes;
    appendCount(bytes, 0x5, ascii.size());
    bytes.insert(bytes.end(), ascii.begin(), ascii.end());
    return raw(std::move(bytes));
}

std::uint64_t ArchiveTestBinaryPlist::uid(std::uint32_t index)
{
    // The low half of a uid marker is its width less one, so four bytes follow 0x83.
    std::vector<std::uint8_t> bytes {0x83};
    appendBigEndian(bytes, index, 4);
    return raw(std::move(bytes));
}

std::uint64_t ArchiveTestBinaryPlist::data(std::size_t size)
{
    std::vector<std::uint8_t> bytes;
    appendCount(bytes, 0x4, size);
    bytes.resize(bytes.size() + size, 0x5a);
    return raw(std::move(bytes));
}

std::uint64_t ArchiveTestBinaryPlist::array(std::vector<std::uint64_t> const& references)
{
    std::vector<std::uint8_t> bytes;
    appendCount(bytes, 0xa, references.size());
    appendReferences(bytes, references);
    return raw(std::move(bytes));
}

// The count comes from keys, and all key references precede the value references, so values must
// have as many entries as keys.
std::uint64_t ArchiveTestBinaryPlist::dictionary(
    std::vector<std::uint64_t> const& keys, std::vector<std::uint64_t> const& values)
{
    std::vector<std::uint8_t> bytes;
    appendCount(bytes, 0xd, keys.size());
    appendReferences(bytes, keys);
    appendReferences(bytes, values);
    return raw(std::move(bytes));
}

std::uint64_t ArchiveTestBinaryPlist::keyedArchive(std::vector<std::uint64_t> const& objects,
    std::vector<std::uint64_t> const& topKeys, std::vector<std::uint64_t> const& topValues)
{
    // $null takes position 0, so uid(1) refers to the first of objects. The numbers in this table
    // are indices in _objects, while a uid holds a position in the table.
    std::vector<std::uint64_t> table {string("$null")};
    table.insert(table.end(), objects.begin(), objects.end());
    return dictionary({string("$archiver"), string("$version"), string("$top"), string("$objects")},
        {string("NSKeyedArchiver"), integer(100000), dictionary(topKeys, topValues), array(table)});
}

std::vector<std::byte> ArchiveTestBinaryPlist::bytes(std::uint64_t top) const
{
    return bytes(top, Trailer {});
}

std::vector<std::byte> ArchiveTestBinaryPlist::bytes(std::uint64_t top, Trailer const& trailer) const
{
    std::vector<std::uint8_t> file {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (auto const& object : _objects) {
        offsets.push_back(file.size());
        file.insert(file.end(), object.begin(), object.end());
    }
    std::uint64_t const offsetTable = file.size();
    for (auto offset : offsets)
        appendBigEndian(file, offset, 8);
    // The trailer is the last 32 bytes: six zeros, two widths and three eight-byte numbers. With
    // the string "$null" as the one object, the offset table starts at 8 + 6 = 14 and the file has
    // 14 + 8 + 32 = 54 bytes.
    file.resize(file.size() + 6, 0);
    file.push_back(trailer.offsetWidth.value_or(8));
    file.push_back(trailer.referenceWidth.value_or(referenceWidth));
    appendBigEndian(file, trailer.objectCount.value_or(_objects.size()), 8);
    appendBigEndian(file, top, 8);
    appendBigEndian(file, trailer.offsetTable.value_or(offsetTable), 8);
    auto const* first = reinterpret_cast<std::byte const*>(file.data());
    return {first, first + file.size()};
}

namespace xmlarchive {

std::string uid(int index)
{
    // XML property lists have no uid type, so a reference is a dictionary with the one key CF$UID.
    return "<dict><key>CF$UID</key><integer>" + std::to_string(index) + "</integer></dict>";
}

std::string classRecord(std::string const& name)
{
    return "<dict><key>$classname</key><string>" + name + "</string><key>$classes</key><array><string>" + name
        + "</string><string>NSObject</string></array></dict>";
}

std::string object(int classIndex, std::string const& members)
{
    return "<dict><key>$class</key>" + uid(classIndex) + members + "</dict>";
}

// Both arguments are ready-made XML and go in without escaping. $null is put first, so the first
// of objects has index 1.
std::string archive(std::string const& objects, std::string const& top)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict>"
           "<key>$archiver</key><string>NSKeyedArchiver</string>"
           "<key>$version</key><integer>100000</integer>"
           "<key>$top</key><dict>"
        + top + "</dict><key>$objects</key><array><string>$null</string>" + objects + "</array></dict></plist>\n";
}

} // namespace xmlarchive
