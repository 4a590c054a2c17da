#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/Archivable.h"
#include "platform/graphics/Color.h"

namespace platform {

// Writes a graph of objects as a keyed archive: a binary property list with "$archiver", "$version" 100000, "$top"
// (the values encoded at the top level) and "$objects" ("$null" first, then every object, string, number in a list,
// byte buffer and colour; an archived object is a dictionary whose "$class" refers to a class record). Objects are
// referred to by UID; an object, or a list encoded as shared, that is met again is referred to where it was stored
// first. Main thread only; one archive per archiver.
//
// Refuses with ArchiveError a graph that the reader would refuse: one that contains itself, or whose objects and
// lists are nested deeper than a reader's default limit.
class KeyedArchiver {
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(KeyedArchiver const&) = delete;
    KeyedArchiver& operator=(KeyedArchiver const&) = delete;

    // The archive of one object, stored under the top-level key "root".
    static std::vector<std::byte> archivedData(std::shared_ptr<Archivable const> const& root);

    // Each encoder writes under a key of the object whose encode() runs, or of the top level outside encode().
    // A null object is written as a reference to "$null".
    void encodeObject(std::string_view key, std::shared_ptr<Archivable const> const& object);
    void encodeDouble(std::string_view key, double value);
    void encodeFloat(std::string_view key, float value);
    void encodeBool(std::string_view key, bool value);
    void encodeInt32(std::string_view key, std::int32_t value);
    void encodeInt64(std::string_view key, std::int64_t value);
    // The text may not contain a zero byte.
    void encodeString(std::string_view key, std::string_view value);
    void encodeData(std::string_view key, std::span<std::byte const> bytes);
    void encodeColor(std::string_view key, Color const& color);
    // A list of objects (std::shared_ptr of an Archivable kind, never null), numbers (double) or colours.
    template <class E> void encodeList(std::string_view key, std::vector<E> const& list);
    // A list that its owners share: stored once however often it is encoded, and read back shared.
    template <class E> void encodeList(std::string_view key, std::shared_ptr<std::vector<E> const> const& list);

    // The archive as a binary property list; the archiver takes no values afterwards.
    std::vector<std::byte> finishEncoding();

private:
    using Reference = std::uint64_t;
    struct State;

    // Counts a list or an object as one level of nesting while its contents are encoded.
    class Level {
    public:
        explicit Level(KeyedArchiver& archiver);
        ~Level();
        Level(Level const&) = delete;
        Level& operator=(Level const&) = delete;

    private:
        KeyedArchiver& _archiver;
    };

    template <class T>
    requires std::derived_from<T, Archivable> Reference referenceTo(std::shared_ptr<T> const& object)
    {
        return elementReference(object);
    }
    Reference referenceTo(double number);
    Reference referenceTo(Color const& color);
    template <class E> std::vector<Reference> referencesTo(std::vector<E> const& list);

    Reference elementReference(std::shared_ptr<Archivable const> const& object);
    Reference objectReference(std::shared_ptr<Archivable const> const& object);
    Reference listReference(std::vector<Reference> const& elements);
    std::optional<Reference> sharedListReference(void const* list) const;
    void rememberSharedList(std::shared_ptr<void const> list, Reference reference);
    void encodeReference(std::string_view key, Reference reference);

    std::unique_ptr<State> _state;
};

template <class E> std::vector<KeyedArchiver::Reference> KeyedArchiver::referencesTo(std::vector<E> const& list)
{
    Level level(*this);
    std::vector<Reference> references;
    references.reserve(list.size());
    for (auto const& element : list)
        references.push_back(referenceTo(element));
    return references;
}

template <class E> void KeyedArchiver::encodeList(std::string_view key, std::vector<E> const& list)
{
    encodeReference(key, listReference(referencesTo(list)));
}

template <class E>
void KeyedArchiver::encodeList(std::string_view key, std::shared_ptr<std::vector<E> const> const& list)
{
    if (!list)
        return encodeReference(key, 0);
    auto reference = sharedListReference(list.get());
    if (!reference) {
        reference = listReference(referencesTo(*list));
        rememberSharedList(list, *reference);
    }
    encodeReference(key, *reference);
}

} // namespace platform
