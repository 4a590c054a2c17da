/*
 * Collects a graph of objects in a table in memory and writes it out as one binary property list
 * at the end. Plain numbers and booleans go straight into the dictionary of the innermost object
 * being encoded, or of the top level; strings, data, colours, lists and objects become table
 * entries, and only their UID is put there. Encoding an object calls its encode(), which calls the
 * encoders here again, so the state keeps a stack of open dictionaries and a nesting depth.
 * Finishing empties that state, so it comes last and works once.
 */
#include "platform/archive/KeyedArchiver.h"

#include <map>
#include <stdexcept>

#include "platform/archive/ArchiveError.h"
#include "platform/archive/ArchiveKeys.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/ArchivedColor.h"
#include "platform/archive/Plist.h"

namespace platform {

struct KeyedArchiver::State {
    struct Entry {
        Reference reference;
        std::shared_ptr<void const> keepAlive; // so that no other object takes its address while we encode
        // False while the object's encode() runs; meeting the object again in that time means that
        // it contains itself.
        bool complete = false;
    };

    std::vector<Plist> objects;
    // Keyed by address, so identity decides what is stored once: two equal but separate objects
    // get two entries.
    std::map<void const*, Entry> archivedObjects;
    std::map<void const*, Entry> sharedLists;
    std::map<std::string, Reference> classes;
    Plist top = Plist::dictionary();
    // These point at local dictionaries in objectReference(), so each must stay in place until its
    // Encoding is gone.
    std::vector<Plist*> encoding; // the dictionaries of the objects being encoded, innermost last
    std::uint32_t depth = 0;
    bool finished = false;

    // The object whose values are being encoded, for as long as it lives.
    class Encoding {
    public:
        Encoding(State& state, Plist& dictionary)
            : _state(state)
        {
            _state.encoding.push_back(&dictionary);
        }
        ~Encoding() { _state.encoding.pop_back(); }
        Encoding(Encoding const&) = delete;
        Encoding& operator=(Encoding const&) = delete;

    private:
        State& _state;
    };

    // Every value set under a key passes through here, which is what stops encoding after the
    // archive is finished.
    Plist& current()
    {
        if (finished)
            throw std::logic_error("the archive is already finished");
        return encoding.empty() ? top : *encoding.back();
    }

    Reference add(Plist value)
    {
        objects.push_back(std::move(value));
        return objects.size() - 1;
    }

    // Records are found by the first name of the chain alone. A later chain with the same first
    // name gets the existing record, even if its remaining names differ.
    Reference classReference(std::vector<std::string> const& chain)
    {
        if (chain.empty())
            throw std::logic_error("an archived object needs a class name");
        if (auto known = classes.find(chain.front()); known != classes.end())
            return known->second;
        Plist names = Plist::array();
        for (auto const& name : chain)
            names.append(Plist::string(name));
        Plist record = Plist::dictionary();
        record.set(archive::className, Plist::string(chain.front()));
        record.set(archive::classChain, std::move(names));
        return classes[chain.front()] = add(std::move(record));
    }

    Plist instanceOf(std::vector<std::string> const& chain)
    {
        Plist dictionary = Plist::dictionary();
        dictionary.set(archive::classReference, Plist::uid(classReference(chain)));
        return dictionary;
    }
};

KeyedArchiver::KeyedArchiver()
    : _state(std::make_unique<State>())
{
    // Takes index 0, so that reference 0 can stand for a missing object everywhere else.
    _state->add(Plist::string(archive::null));
}

KeyedArchiver::~KeyedArchiver() = default;

std::vector<std::byte> KeyedArchiver::archivedData(std::shared_ptr<Archivable const> const& root)
{
    KeyedArchiver archiver;
    archiver.encodeObject(archive::rootKey, root);
    return archiver.finishEncoding();
}

KeyedArchiver::Level::Level(KeyedArchiver& archiver)
    : _archiver(archiver)
{
    // The destructor does not run when a constructor throws, so the count has to be taken back
    // here before throwing.
    if (++_archiver._state->depth > ArchiveLimits {}.maxObjectDepth) {
        --_archiver._state->depth;
        throw ArchiveError("objects nested more than " + std::to_string(ArchiveLimits {}.maxObjectDepth)
            + " levels deep cannot be archived");
    }
}

KeyedArchiver::Level::~Level()
{
    --_archiver._state->depth;
}

void KeyedArchiver::encodeObject(std::string_view key, std::shared_ptr<Archivable const> const& object)
{
    encodeReference(key, objectReference(object));
}

void KeyedArchiver::encodeDouble(std::string_view key, double value)
{
    _state->current().set(archive::storedKey(key), Plist::real(value));
}

void KeyedArchiver::encodeFloat(std::string_view key, float value)
{
    encodeDouble(key, value);
}

void KeyedArchiver::encodeBool(std::string_view key, bool value)
{
    _state->current().set(archive::storedKey(key), Plist::boolean(value));
}

void KeyedArchiver::encodeInt32(std::string_view key, std::int32_t value)
{
    encodeInt64(key, value);
}

void KeyedArchiver::encodeInt64(std::string_view key, std::int64_t value)
{
    // Negative values keep their bit pattern: -1 is stored as 2^64 - 1, and the reader's cast back
    // to a signed integer gives -1 again.
    _state->current().set(archive::storedKey(key), Plist::integer(static_cast<std::uint64_t>(value)));
}

void KeyedArchiver::encodeString(std::string_view key, std::string_view value)
{
    if (value.find('\0') != std::string_view::npos)
        throw std::invalid_argument("an archived string cannot contain a zero byte");
    // Strings are not looked up first: encoding the same text twice makes two entries.
    encodeReference(key, _state->add(Plist::string(std::string(value))));
}

void KeyedArchiver::encodeData(std::string_view key, std::span<std::byte const> bytes)
{
    encodeReference(key, _state->add(Plist::data(bytes)));
}

void KeyedArchiver::encodeColor(std::string_view key, Color const& color)
{
    encodeReference(key, referenceTo(color));
}

KeyedArchiver::Reference KeyedArchiver::referenceTo(double number)
{
    return _state->add(Plist::real(number));
}

KeyedArchiver::Reference KeyedArchiver::referenceTo(Color const& color)
{
    std::string text = ArchivedColor::componentsText(color);
    // The components are a C string: its terminating zero is part of the data.
    auto const* first = reinterpret_cast<std::byte const*>(text.c_str());
    // A text of 5 characters is stored as 6 bytes. The colour space also selects the key of the
    // components, so a reader needs the space first.
    Plist dictionary = _state->instanceOf({ArchivedColor::className, archive::rootClassName});
    dictionary.set(ArchivedColor::spaceKey, Plist::integer(static_cast<std::uint64_t>(color.colorSpace())));
    dictionary.set(ArchivedColor::componentsKey(color.colorSpace()), Plist::data({first, text.size() + 1}));
    return _state->add(std::move(dictionary));
}

KeyedArchiver::Reference KeyedArchiver::elementReference(std::shared_ptr<Archivable const> const& object)
{
    // The reader refuses a list item that refers to index 0, so a null element must not be
    // written.
    if (!object)
        throw std::invalid_argument("an archived list cannot hold a missing object");
    return objectReference(object);
}

KeyedArchiver::Reference KeyedArchiver::objectReference(std::shared_ptr<Archivable const> const& object)
{
    if (!object)
        return 0;
    // Nested objects add to this map while the entry is in use; std::map keeps iterators valid
    // across insertions.
    auto [entry, isNew] = _state->archivedObjects.try_emplace(object.get());
    if (!isNew) {
        if (!entry->second.complete)
            throw ArchiveError("an object that contains itself cannot be archived");
        return entry->second.reference;
    }
    // Opened after the lookup, so a reference to an object already stored adds no level.
    Level level(*this);
    // The slot is reserved before the contents are encoded. A root object in a new archiver thus
    // gets 1, its class record 2 and the first string it encodes 3.
    Reference const reference = _state->add(Plist());
    entry->second = {reference, object, false};
    Plist dictionary = _state->instanceOf(object->archiveClassChain());
    {
        State::Encoding encoding(*_state, dictionary);
        object->encode(*this);
    }
    // Moved only after the Encoding has ended, since that holds a pointer to the dictionary. The
    // slot is found by index because encode() may have grown the vector and moved its elements.
    _state->objects[reference] = std::move(dictionary);
    entry->second.complete = true;
    return reference;
}

// The elements are stored already, so a list comes after them: two numbers in a new archiver get 1
// and 2, the list's class record 3 and the list 4.
KeyedArchiver::Reference KeyedArchiver::listReference(std::vector<Reference> const& elements)
{
    Plist references = Plist::array();
    for (Reference element : elements)
        references.append(Plist::uid(element));
    Plist dictionary = _state->instanceOf({archive::listClassName, archive::rootClassName});
    dictionary.set(archive::listObjectsKey, std::move(references));
    return _state->add(std::move(dictionary));
}

std::optional<KeyedArchiver::Reference> KeyedArchiver::sharedListReference(void const* list) const
{
    auto const known = _state->sharedLists.find(list);
    if (known == _state->sharedLists.end())
        return std::nullopt;
    return known->second.reference;
}

void KeyedArchiver::rememberSharedList(std::shared_ptr<void const> list, Reference reference)
{
    // Read before the assignment, which evaluates its right side first and would leave the pointer
    // empty for the subscript.
    void const* identity = list.get();
    _state->sharedLists[identity] = {reference, std::move(list), true};
}

// Callers obtain the reference first. Any nested object has left the stack by then, so the UID
// lands in the dictionary of its owner.
void KeyedArchiver::encodeReference(std::string_view key, Reference reference)
{
    _state->current().set(archive::storedKey(key), Plist::uid(reference));
}

std::vector<std::byte> KeyedArchiver::finishEncoding()
{
    if (!_state->encoding.empty())
        throw std::logic_error("an archive cannot be finished while an object is being encoded");
    // With no object open this is the top level. The call also throws when the archive is finished
    // already, so it must come before the table is moved out.
    Plist& top = _state->current();
    Plist objects = Plist::array();
    // The order must not change: a UID is a position in this array.
    for (auto& object : _state->objects)
        objects.append(std::move(object));
    Plist archive = Plist::dictionary();
    archive.set(archive::versionKey, Plist::integer(archive::version));
    archive.set(archive::archiverKey, Plist::string(archive::archiverName));
    archive.set(archive::topKey, std::move(top));
    archive.set(archive::objectsKey, std::move(objects));
    _state->finished = true;
    auto bytes = archive.toBinary();
    if (bytes.empty())
        throw ArchiveError("the archive could not be written");
    return bytes;
}

} // namespace platform
