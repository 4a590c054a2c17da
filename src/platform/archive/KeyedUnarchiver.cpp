/*
 * Reads a keyed archive back into objects. The bytes are checked against the limits, parsed, and
 * tested for the archiver's name, version, object table and top level before anything is decoded.
 * A decoder looks up its key in the innermost context, which is the top level or the object whose
 * factory is running, and follows a UID into the object table where the value is stored there.
 * Factories call the decoders again for nested objects, so contexts form a stack and the indices
 * being visited form a set that reveals cycles and excessive depth. Classes must be registered
 * before an object of theirs is decoded.
 */
#include "platform/archive/KeyedUnarchiver.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/archive/ArchiveError.h"
#include "platform/archive/ArchiveKeys.h"
#include "platform/archive/ArchiveLimitErrors.h"
#include "platform/archive/ArchivedColor.h"
#include "platform/archive/BinaryPlistScanner.h"
#include "platform/archive/Plist.h"
#include "platform/archive/XmlPlistScanner.h"

namespace platform {

namespace {

// The scanner has to run before the library sees the bytes, because the library's own parsing does
// not apply these limits. Whatever does not start with "bplist" is treated as XML.
Plist parse(std::span<std::byte const> bytes, ArchiveLimits const& limits)
{
    if (bytes.empty())
        throw ArchiveError("the file is empty");
    // Sizes beyond 32 bits are refused even when the limits would allow them.
    if (bytes.size() > limits.maxInputBytes || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw tooLargeFile(limits);
    // The minimum keeps the view inside a file shorter than six bytes, which then simply does not
    // match.
    std::string_view const start(reinterpret_cast<char const*>(bytes.data()), std::min<std::size_t>(bytes.size(), 6));
    bool const binary = start == "bplist";
    if (binary)
        BinaryPlistScanner::check(bytes, limits);
    else
        XmlPlistScanner::check(bytes, limits);
    Plist root = binary ? Plist::fromBinary(bytes) : Plist::fromXml(bytes);
    if (!root)
        throw ArchiveError("the file is not a readable property list");
    return root;
}

// Being noreturn, it can end the default branch of a switch in functions that must return a value.
[[noreturn]] void refuse(std::string const& place, PlistValue value, std::string_view wanted)
{
    throw ArchiveError(
        place + " holds " + std::string(describe(value.kind())) + " where " + std::string(wanted) + " belongs");
}

// A missing value counts as 0. Integers are read as signed, so the bits 2^64 - 1 give -1.0, and
// beyond 2^53 in magnitude they may be rounded. Booleans give 1 or 0; other kinds are refused.
double numberValue(PlistValue value, std::string const& place)
{
    switch (value.kind()) {
    case PlistKind::None:
        return 0;
    case PlistKind::Real:
        return value.real();
    case PlistKind::Integer:
        return static_cast<double>(static_cast<std::int64_t>(value.integerBits()));
    case PlistKind::Boolean:
        return value.boolean() ? 1 : 0;
    default:
        refuse(place, value, "a number");
    }
}

} // namespace

struct KeyedUnarchiver::State {
    // The class name is the stored one, before any renaming, and serves error messages.
    struct Context {
        PlistValue values;
        Index index = 0;
        std::string className;
    };

    // The object whose values its factory reads, for as long as it lives.
    class Reading {
    public:
        Reading(State& state, Context context)
            : _state(state)
        {
            _state.contexts.push_back(std::move(context));
        }
        ~Reading() { _state.contexts.pop_back(); }
        Reading(Reading const&) = delete;
        Reading& operator=(Reading const&) = delete;

    private:
        State& _state;
    };

    ArchiveLimits limits;
    Plist root;
    std::vector<PlistValue> objects;
    // The constructor puts the top level at the bottom and each Reading removes only what it
    // added, so back() is valid whenever a decoder runs.
    std::vector<Context> contexts;
    std::map<std::string, Factory> factories;
    std::map<std::string, std::string> classNames;
    std::unordered_map<Index, std::any> decoded;
    // Holds the objects whose decoding has begun but not ended; its size is therefore the current
    // nesting depth.
    std::unordered_set<Index> visiting;

    static std::string objectName(Index index) { return "object " + std::to_string(index); }

    // Describes a key for error messages. With more than one context an object is being read, so
    // the key "size" gives "'size' of object 5 (Shape)" when object 5 has the class Shape, and
    // just "'size'" at the top level.
    std::string place(std::string_view key) const
    {
        std::string result = key.empty() ? std::string("an item of a list") : "'" + std::string(key) + "'";
        if (contexts.size() > 1)
            result += " of " + objectName(contexts.back().index) + " (" + contexts.back().className + ")";
        return result;
    }

    PlistValue valueFor(std::string_view key) const { return contexts.back().values.item(archive::storedKey(key)); }

    Index resolve(PlistValue value, std::string const& where) const
    {
        Index index = 0;
        // XML has no UID type, so there a reference is a dictionary with one integer entry.
        // Requiring exactly one entry keeps larger dictionaries from being taken for references.
        PlistValue const xmlReference = value.count() == 1 ? value.item(archive::xmlReferenceKey) : PlistValue();
        if (value.kind() == PlistKind::Uid)
            index = value.uid();
        else if (xmlReference.kind() == PlistKind::Integer)
            index = xmlReference.integerBits();
        else
            refuse(where, value, "an object reference");
        // Other methods subscript the object table with the result unchecked, so an index must
        // pass this test before it reaches them.
        if (index >= objects.size())
            throw ArchiveError(where + " refers to " + objectName(index) + ", which the archive does not hold");
        return index;
    }

    // The class name an archived object is stored under, or none when the entry is not one.
    std::optional<std::string> classNameOf(Index index) const
    {
        PlistValue const entry = objects[index];
        PlistValue const reference = entry.item(archive::classReference);
        // An entry without a class reference is no error here: isInstance() then answers false,
        // and makeObjectAt() reports it in its own words.
        if (!reference.exists())
            return std::nullopt;
        PlistValue const name
            = objects[resolve(reference, "the class of " + objectName(index))].item(archive::className);
        if (name.kind() != PlistKind::String)
            throw ArchiveError("the class of " + objectName(index) + " has no name");
        return std::string(name.string());
    }

    // Compares the name stored in the archive. Neither the rest of the class chain nor a name
    // given to setClass() is considered.
    bool isInstance(Index index, std::string_view name, std::string_view otherName) const
    {
        auto const stored = classNameOf(index);
        return stored && (*stored == name || *stored == otherName);
    }

    // A value stored in the object table itself, or in the dictionary of its class under the key.
    PlistValue inlineOrWrapped(Index index, PlistKind kind, char const* name, char const* otherName, char const* key,
        std::string_view what) const
    {
        PlistValue const entry = objects[index];
        if (entry.kind() == kind)
            return entry;
        // A wrong class and a missing or mistyped value under the key both end in the same error
        // below.
        PlistValue const wrapped = isInstance(index, name, otherName) ? entry.item(key) : PlistValue();
        if (wrapped.kind() != kind)
            throw ArchiveError(objectName(index) + " is not " + std::string(what));
        return wrapped;
    }
};

KeyedUnarchiver::KeyedUnarchiver(std::span<std::byte const> bytes, ArchiveLimits const& limits)
    : _state(std::make_unique<State>())
{
    // Kept because the nesting limit is applied later, while objects are decoded.
    _state->limits = limits;
    _state->root = parse(bytes, limits);
    PlistValue const archive = _state->root.value();
    if (archive.item(archive::archiverKey).string() != archive::archiverName)
        throw ArchiveError("the file is not a keyed archive");
    PlistValue const version = archive.item(archive::versionKey);
    // The kind is tested as well as the number, so a version stored as text or as a real is
    // refused.
    if (version.kind() != PlistKind::Integer || version.integerBits() != archive::version)
        throw ArchiveError("the archive is of a version that cannot be read");
    PlistValue const objects = archive.item(archive::objectsKey);
    _state->objects = objects.elements();
    // Index 0 is read as "no object" throughout, which holds only if the table starts with the
    // null entry.
    if (_state->objects.empty() || _state->objects.front().string() != archive::null)
        throw ArchiveError("the archive's table of objects is damaged");
    PlistValue const top = archive.item(archive::topKey);
    if (top.kind() != PlistKind::Dictionary)
        throw ArchiveError("the archive has no top level");
    // The bottom context, which stays for the life of the unarchiver. Its index and class name are
    // not used in messages.
    _state->contexts.push_back({top, 0, {}});
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

// Registering a name again replaces its factory.
void KeyedUnarchiver::registerClass(std::string const& className, Factory factory)
{
    _state->factories[className] = std::move(factory);
}

// Renaming is a single step: if A is mapped to B and B to C, an object stored as A is made by the
// factory of B.
void KeyedUnarchiver::setClass(std::string const& storedClassName, std::string const& className)
{
    _state->classNames[storedClassName] = className;
}

KeyedUnarchiver::Visit::Visit(KeyedUnarchiver& unarchiver, Index index)
    : _unarchiver(unarchiver)
    , _index(index)
{
    State& state = *_unarchiver._state;
    // A failed insertion means the index belongs to an outer visit, so it must stay in the set. If
    // object 4 holds 7 and 7 holds 4, the second visit to 4 is refused here.
    if (!state.visiting.insert(index).second)
        throw ArchiveError(State::objectName(index) + " of the archive contains itself");
    if (state.visiting.size() > state.limits.maxObjectDepth) {
        // This index was inserted just above, and the destructor will not run after a throwing
        // constructor, so it is removed by hand.
        state.visiting.erase(index);
        throw objectsNestedTooDeep(state.limits);
    }
}

KeyedUnarchiver::Visit::~Visit()
{
    _unarchiver._state->visiting.erase(_index);
}

// Creates an empty slot for an index not seen before. References into an unordered_map survive
// rehashing, so nested decoding that adds slots does not invalidate this one.
std::any& KeyedUnarchiver::memo(Index index)
{
    return _state->decoded[index];
}

void KeyedUnarchiver::refuseKind(std::string_view key, Archivable const& object) const
{
    auto const chain = object.archiveClassChain();
    throw ArchiveError(_state->place(key) + " holds a " + (chain.empty() ? std::string("?") : chain.front())
        + " where another kind of object belongs");
}

void KeyedUnarchiver::refuseSecondKind(Index index) const
{
    throw ArchiveError(State::objectName(index) + " of the archive is read as two different kinds of value");
}

// Tests only whether the key is present. A stored reference to the null entry also counts,
// although decodeObject() returns null for it.
bool KeyedUnarchiver::containsValue(std::string_view key) const
{
    return _state->valueFor(key).exists();
}

// A missing key and a reference to index 0 both give none, so callers cannot tell them apart. A
// value that is no reference, or points outside the table, throws.
std::optional<KeyedUnarchiver::Index> KeyedUnarchiver::referenceFor(std::string_view key)
{
    PlistValue const value = _state->valueFor(key);
    if (!value.exists())
        return std::nullopt;
    Index const index = _state->resolve(value, _state->place(key));
    if (index == 0)
        return std::nullopt;
    return index;
}

std::shared_ptr<Archivable> KeyedUnarchiver::decodeObject(std::string_view key)
{
    auto const index = referenceFor(key);
    if (!index)
        return nullptr;
    return objectAt(*index);
}

std::shared_ptr<Archivable> KeyedUnarchiver::objectAt(Index index)
{
    return shared<std::shared_ptr<Archivable>>(index, [&] {
        // Lives until the factory has returned, and so covers every object decoded inside it; that
        // is how a cycle is noticed.
        Visit visit(*this, index);
        return makeObjectAt(index);
    });
}

std::shared_ptr<Archivable> KeyedUnarchiver::makeObjectAt(Index index)
{
    auto const stored = _state->classNameOf(index);
    if (!stored)
        throw ArchiveError(State::objectName(index) + " of the archive is not an archived object");
    auto const renamed = _state->classNames.find(*stored);
    // The name from setClass() is used if there is one, otherwise the stored name. The error for
    // an unknown class quotes the stored name.
    auto const factory = _state->factories.find(renamed == _state->classNames.end() ? *stored : renamed->second);
    if (factory == _state->factories.end())
        throw ArchiveError("the archive holds an object of the unknown class \"" + *stored + "\"");
    // While this lives, the decoders called by the factory read the keys of this object;
    // afterwards they read those of its owner again, even if the factory throws.
    State::Reading reading(*_state, {_state->objects[index], index, *stored});
    auto object = factory->second(*this);
    if (!object)
        throw std::logic_error("the factory of " + factory->first + " made no object");
    return object;
}

// Returns the indices of the items without decoding them, in list order and with duplicates kept.
// Both the plain and the mutable list class are accepted.
std::vector<KeyedUnarchiver::Index> KeyedUnarchiver::listElementsAt(Index index)
{
    if (!_state->isInstance(index, archive::listClassName, archive::mutableListClassName))
        throw ArchiveError(State::objectName(index) + " of the archive is not a list");
    PlistValue const items = _state->objects[index].item(archive::listObjectsKey);
    if (items.kind() != PlistKind::Array)
        throw ArchiveError("the list in " + State::objectName(index) + " has no items");
    std::string const place = "an item of the list in " + State::objectName(index);
    std::vector<Index> elements;
    elements.reserve(items.count());
    for (PlistValue item : items.elements()) {
        elements.push_back(_state->resolve(item, place));
        // Index 0 would be a null item, which the archiver does not write into lists either.
        if (elements.back() == 0)
            throw ArchiveError(place + " is missing");
    }
    return elements;
}

double KeyedUnarchiver::numberAt(Index index)
{
    return numberValue(_state->objects[index], State::objectName(index));
}

Color KeyedUnarchiver::colorAt(Index index)
{
    // A colour has a single class name, so it is passed for both alternatives.
    if (!_state->isInstance(index, ArchivedColor::className, ArchivedColor::className))
        throw ArchiveError(State::objectName(index) + " of the archive is not a colour");
    PlistValue const entry = _state->objects[index];
    PlistValue const code = entry.item(ArchivedColor::spaceKey);
    if (code.kind() != PlistKind::Integer)
        throw ArchiveError("the colour in " + State::objectName(index) + " has no colour space");
    // Must be known before the components are looked up, since their key depends on it.
    ColorSpace const space = ArchivedColor::colorSpace(static_cast<std::int64_t>(code.integerBits()));
    PlistValue const text = entry.item(ArchivedColor::componentsKey(space));
    if (text.kind() != PlistKind::Data)
        throw ArchiveError("the colour in " + State::objectName(index) + " has no components");
    return ArchivedColor::color(space, text.data());
}

// Returns null for a missing list, as opposed to an empty one.
std::shared_ptr<std::vector<double> const> KeyedUnarchiver::decodeFiniteDoubles(std::string_view key)
{
    auto list = decodeList<double>(key);
    // The conditional yields a temporary vector that lives as long as the loop; for a missing list
    // it is empty and the loop does nothing.
    for (double number : list ? *list : std::vector<double>())
        if (!std::isfinite(number))
            throw ArchiveError(_state->place(key) + " holds a number that is not finite");
    return list;
}

// The entry may be the bare string, as the archiver here writes it, or a dictionary of the string
// class or its mutable variant that holds the text under a key.
std::shared_ptr<std::string const> KeyedUnarchiver::decodeString(std::string_view key)
{
    auto const index = referenceFor(key);
    if (!index)
        return nullptr;
    return shared<std::shared_ptr<std::string const>>(*index, [&] {
        auto const text = _state->inlineOrWrapped(*index, PlistKind::String, archive::stringClassName,
            archive::mutableStringClassName, archive::stringKey, "a string");
        return std::make_shared<std::string const>(text.string());
    });
}

std::shared_ptr<std::vector<std::byte> const> KeyedUnarchiver::decodeData(std::string_view key)
{
    auto const index = referenceFor(key);
    if (!index)
        return nullptr;
    return shared<std::shared_ptr<std::vector<std::byte> const>>(*index, [&] {
        auto const bytes = _state
                               ->inlineOrWrapped(*index, PlistKind::Data, archive::dataClassName,
                                   archive::mutableDataClassName, archive::dataKey, "data")
                               .data();
        // Copies the bytes, so the result does not depend on the parsed property list.
        return std::make_shared<std::vector<std::byte> const>(bytes.begin(), bytes.end());
    });
}

std::optional<Color> KeyedUnarchiver::decodeColor(std::string_view key)
{
    auto const index = referenceFor(key);
    if (!index)
        return std::nullopt;
    return colorAt(*index);
}

// A missing key gives 0, just like a stored zero; containsValue() tells the two apart.
double KeyedUnarchiver::decodeDouble(std::string_view key)
{
    return numberValue(_state->valueFor(key), _state->place(key));
}

float KeyedUnarchiver::decodeFloat(std::string_view key)
{
    return static_cast<float>(decodeDouble(key));
}

// An integer other than 0 is true, and a missing key is false. Reals are refused, although
// decodeDouble() accepts booleans.
bool KeyedUnarchiver::decodeBool(std::string_view key)
{
    PlistValue const value = _state->valueFor(key);
    switch (value.kind()) {
    case PlistKind::None:
        return false;
    case PlistKind::Boolean:
        return value.boolean();
    case PlistKind::Integer:
        return value.integerBits() != 0;
    default:
        refuse(_state->place(key), value, "a boolean");
    }
}

std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key)
{
    PlistValue const value = _state->valueFor(key);
    switch (value.kind()) {
    case PlistKind::None:
        return 0;
    case PlistKind::Integer:
        // Restores the sign that encodeInt64() stored as a bit pattern.
        return static_cast<std::int64_t>(value.integerBits());
    case PlistKind::Boolean:
        return value.boolean() ? 1 : 0;
    // Reals end here even when they are whole: 3.0 is refused, not converted.
    default:
        refuse(_state->place(key), value, "an integer");
    }
}

std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key)
{
    std::int64_t const value = decodeInt64(key);
    // Checked before narrowing, so 2147483648 is refused and does not wrap to a negative number.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw ArchiveError(_state->place(key) + " is beyond the range of a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

// A property list real may be infinite or NaN; this is for callers that cannot use such values. A
// missing key still passes, as 0.
double KeyedUnarchiver::decodeFiniteDouble(std::string_view key)
{
    double const value = decodeDouble(key);
    if (!std::isfinite(value))
        throw ArchiveError(_state->place(key) + " is not a finite number");
    return value;
}

float KeyedUnarchiver::decodeFiniteFloat(std::string_view key)
{
    float const value = decodeFloat(key);
    // Tested after narrowing: 1e39 is finite as a double but exceeds the float maximum of about
    // 3.4e38, becomes infinity in IEEE arithmetic and is refused.
    if (!std::isfinite(value))
        throw ArchiveError(_state->place(key) + " is not a finite number");
    return value;
}

} // namespace platform
