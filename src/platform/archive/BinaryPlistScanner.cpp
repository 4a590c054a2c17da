/*
 * Checks the structure of a binary property list and adds up what it would expand to, without
 * building its values. The trailer is read first, because every later lookup depends on its
 * widths, count and table offset. The walk then goes depth first from the top object on a stack of
 * its own: open examines an object and starts its totals, close stores them and adds them to the
 * parent's. An object referred to repeatedly is examined once but counted at each reference.
 */
#include "platform/archive/BinaryPlistScanner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/archive/ArchiveError.h"
#include "platform/archive/ArchiveLimitErrors.h"

namespace platform {

namespace {

constexpr std::uint64_t headerSize = 8;
constexpr std::uint64_t trailerSize = 32;
constexpr std::string_view magic = "bplist00";

// Marked noreturn because callers rely on it to end a path, such as the State::Open case in walk,
// which has no break.
[[noreturn]] void damaged(std::string_view why)
{
    throw ArchiveError("the file is damaged (" + std::string(why) + ")");
}

} // namespace

void BinaryPlistScanner::check(std::span<std::byte const> bytes, ArchiveLimits const& limits)
{
    BinaryPlistScanner scanner(bytes, limits);
    scanner.readTrailer();
    scanner.walk();
}

BinaryPlistScanner::BinaryPlistScanner(std::span<std::byte const> bytes, ArchiveLimits const& limits)
    : _bytes(bytes)
    , _limits(limits)
{
}

// Reads a big-endian number of up to eight bytes: 01 02 gives 258. The bounds test subtracts
// instead of adding, so a huge offset can't wrap around and pass.
std::uint64_t BinaryPlistScanner::read(std::uint64_t offset, unsigned width) const
{
    if (offset > _bytes.size() || width > _bytes.size() - offset)
        damaged("a value runs past the end of the file");
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value = (value << 8) | std::to_integer<std::uint64_t>(_bytes[offset + i]);
    return value;
}

void BinaryPlistScanner::readTrailer()
{
    if (_bytes.size() < headerSize + trailerSize + 1)
        damaged("it is too short");
    if (!std::equal(magic.begin(), magic.end(), _bytes.begin(), [](char c, std::byte b) { return std::byte(c) == b; }))
        damaged("it does not begin as a binary property list");
    std::uint64_t const trailer = _bytes.size() - trailerSize;
    _offsetWidth = static_cast<unsigned>(read(trailer + 6, 1));
    _referenceWidth = static_cast<unsigned>(read(trailer + 7, 1));
    _objectCount = read(trailer + 8, 8);
    _topObject = read(trailer + 16, 8);
    _offsetTable = read(trailer + 24, 8);
    // Has to come before the table check, which divides by the offset width; a width above 8 would
    // not fit the 64-bit result of read.
    if (_offsetWidth < 1 || _offsetWidth > 8 || _referenceWidth < 1 || _referenceWidth > 8)
        damaged("its tables have impossible widths");
    if (_objectCount == 0 || _topObject >= _objectCount)
        damaged("it has no top value");
    // Checked before walk allocates a state and totals for each object.
    if (_objectCount > _limits.maxValues)
        throw tooManyValues(_limits);
    // Dividing avoids the overflow that count times width could have. With the table at 100 and
    // the trailer at 110, a width of 2 leaves room for five offsets.
    if (_offsetTable < headerSize || _offsetTable > trailer || _objectCount > (trailer - _offsetTable) / _offsetWidth)
        damaged("its table of values lies outside the file");
}

// The index must be below _objectCount, which readTrailer ensures for the top object and
// referenceAt for the others. Objects have to start between the header and the offset table.
std::uint64_t BinaryPlistScanner::offsetOf(std::uint64_t index) const
{
    std::uint64_t const offset = read(_offsetTable + index * _offsetWidth, _offsetWidth);
    if (offset < headerSize || offset >= _offsetTable)
        damaged("a value lies outside the file");
    return offset;
}

// Tests that count items of unit bytes fit before the offset table. The position is tested first
// so that the subtraction can't wrap, and the division keeps a huge count from overflowing.
void BinaryPlistScanner::requireRoom(std::uint64_t position, std::uint64_t count, std::uint64_t unit) const
{
    if (position > _offsetTable || count > (_offsetTable - position) / unit)
        damaged("a value runs past its end");
}

// The marker's low four bits hold a count up to 14; 15 means that an integer with the real count
// follows, and position is moved past it. After marker 5f, the bytes 10 20 give a count of 32 and
// advance position by two.
std::uint64_t BinaryPlistScanner::countAt(std::uint64_t& position, std::uint8_t marker) const
{
    if ((marker & 0x0f) != 0x0f)
        return marker & 0x0f;
    requireRoom(position, 1, 1);
    auto const lengthMarker = static_cast<std::uint8_t>(read(position, 1));
    // Widths of 1, 2, 4 and 8 bytes are taken; a 16-byte length would not fit the count.
    if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0x0f) > 3)
        damaged("a length is not an integer");
    unsigned const width = 1u << (lengthMarker & 0x0f);
    requireRoom(position + 1, width, 1);
    std::uint64_t const count = read(position + 1, width);
    position += 1 + width;
    return count;
}

BinaryPlistScanner::Object BinaryPlistScanner::objectAt(std::uint64_t index) const
{
    std::uint64_t position = offsetOf(index);
    auto const marker = static_cast<std::uint8_t>(read(position, 1));
    ++position;
    unsigned const info = marker & 0x0f;
    Object object;
    switch (marker >> 4) {
    case 0x0: // null, false, true, fill
        if (info != 0x0 && info != 0x8 && info != 0x9 && info != 0xf)
            damaged("it holds an unknown kind of value");
        break;
    case 0x1: // integer of 2^info bytes
        if (info > 4)
            damaged("an integer has an impossible width");
        requireRoom(position, 1u << info, 1);
        break;
    case 0x2: // real of 4 or 8 bytes
        if (info != 2 && info != 3)
            damaged("a real number has an impossible width");
        requireRoom(position, 1u << info, 1);
        break;
    case 0x3: // date
        if (info != 3)
            damaged("a date has an impossible width");
        requireRoom(position, 8, 1);
        break;
    case 0x4: // data
    case 0x5: // ASCII string
        object.payloadBytes = countAt(position, marker);
        requireRoom(position, object.payloadBytes, 1);
        break;
    case 0x6: { // UTF-16 string: up to three bytes of UTF-8 per unit once converted
        std::uint64_t const units = countAt(position, marker);
        requireRoom(position, units, 2);
        // Can't overflow, since requireRoom has already bounded the units by the file's size. Ten
        // units count as 30 bytes, the most they can need.
        object.payloadBytes = units * 3;
        break;
    }
    case 0x8: // UID of info + 1 bytes
        requireRoom(position, info + 1, 1);
        break;
    case 0xa: // array of references
        object.referenceCount = countAt(position, marker);
        requireRoom(position, object.referenceCount, _referenceWidth);
        object.referencesOffset = position;
        break;
    case 0xd: // dictionary: the key references, then the value references
        object.referenceCount = countAt(position, marker);
        requireRoom(position, object.referenceCount, 2 * _referenceWidth);
        // Doubled only after the room check, which counts pairs. Three entries become six
        // references: 0 to 2 are the keys, 3 to 5 the values.
        object.referenceCount *= 2;
        object.referencesOffset = position;
        object.isDictionary = true;
        break;
    default:
        damaged("it holds an unknown kind of value");
    }
    return object;
}

std::uint64_t BinaryPlistScanner::referenceAt(Object const& object, std::uint64_t i) const
{
    std::uint64_t const index = read(object.referencesOffset + i * _referenceWidth, _referenceWidth);
    if (index >= _objectCount)
        damaged("it refers to a value that does not exist");
    // Only the marker is looked at here, to tell that the key is a string; its length is checked
    // when walk opens it.
    if (object.isDictionary && i < object.referenceCount / 2) {
        auto const kind = markerOf(index) >> 4;
        if (kind != 0x5 && kind != 0x6)
            damaged("a dictionary key is not a string");
    }
    return index;
}

void BinaryPlistScanner::walk()
{
    _states.assign(_objectCount, State::Unvisited);
    _totals.assign(_objectCount, Totals {});
    open(_topObject);
    while (!_stack.empty()) {
        // The reference points into the stack, so it must not be used after open or close has
        // changed it. That is why next is advanced before the child is opened.
        Frame& frame = _stack.back();
        if (frame.next == frame.object.referenceCount) {
            close();
            continue;
        }
        std::uint64_t const child = referenceAt(frame.object, frame.next++);
        switch (_states[child]) {
        // An open object is still on the stack, so it is an ancestor of this reference or the
        // referring object itself.
        case State::Open:
            damaged("a value contains itself");
        case State::Done:
            // Adds the stored totals instead of walking the child again, so sharing that
            // multiplies at every level is counted without being expanded. An array with two
            // references to an array of 10 values in all counts 21.
            add(frame.totals, _totals[child]);
            break;
        case State::Unvisited:
            open(child);
            break;
        }
    }
}

void BinaryPlistScanner::open(std::uint64_t index)
{
    if (_stack.size() >= _limits.maxNestingDepth)
        throw nestedTooDeep(_limits);
    Object const object = objectAt(index);
    // add compares sums only when a child joins a parent, so a top object without children would
    // otherwise escape this limit.
    if (object.payloadBytes > _limits.maxPayloadBytes)
        throw tooManyBytes(_limits);
    _states[index] = State::Open;
    // An object starts as one value with its own bytes and a depth of 1.
    _stack.push_back({index, object, 0, {1, object.payloadBytes, 1}});
}

void BinaryPlistScanner::close()
{
    // Copied because the pop destroys the frame, whose totals are still needed for the table and
    // the parent.
    Frame const frame = _stack.back();
    _stack.pop_back();
    _states[frame.index] = State::Done;
    _totals[frame.index] = frame.totals;
    if (!_stack.empty())
        add(_stack.back().totals, frame.totals);
}

void BinaryPlistScanner::add(Totals& parent, Totals const& child) const
{
    parent.values += child.values;
    if (parent.values > _limits.maxValues)
        throw tooManyValues(_limits);
    parent.payloadBytes += child.payloadBytes;
    if (parent.payloadBytes > _limits.maxPayloadBytes)
        throw tooManyBytes(_limits);
    // A finished child isn't put on the stack again, so the check in open can't see how deep it
    // reaches from a new place. Here a child of depth 3 makes its parent at least 4 deep, and the
    // sum travels up as the parents close.
    parent.depth = std::max(parent.depth, child.depth + 1);
    if (parent.depth > _limits.maxNestingDepth)
        throw nestedTooDeep(_limits);
}

} // namespace platform
