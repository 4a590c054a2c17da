#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/archive/Archivable.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/graphics/Color.h"

namespace platform {

// Reads a keyed archive from a binary or XML property list, treating it as hostile: the file is checked against the
// limits before it is parsed, and every reference, kind, count and nesting is checked while it is read. Anything
// it cannot read is an ArchiveError with a message; nothing in a file can crash, hang or exhaust the reader.
// An object or list referred to more than once is read once and handed out shared; an object whose reading comes
// back to itself is refused. Main thread only.
class KeyedUnarchiver {
public:
    // Makes an object of a registered class, reading its values with the unarchiver it is given (base class first).
    using Factory = std::function<std::shared_ptr<Archivable>(KeyedUnarchiver&)>;

    explicit KeyedUnarchiver(std::span<std::byte const> bytes, ArchiveLimits const& limits = {});
    ~KeyedUnarchiver();
    KeyedUnarchiver(KeyedUnarchiver const&) = delete;
    KeyedUnarchiver& operator=(KeyedUnarchiver const&) = delete;

    void registerClass(std::string const& className, Factory factory);
    // Reads objects stored under an older class name as objects of a registered class.
    void setClass(std::string const& storedClassName, std::string const& className);

    // Each decoder reads a value of the object whose factory runs, or of the top level outside a factory.
    // A missing key reads as null, 0 or false; a value of another kind than asked for is an ArchiveError.
    bool containsValue(std::string_view key) const;
    std::shared_ptr<Archivable> decodeObject(std::string_view key);
    // Also an error when the object is not a T.
    template <class T>
    requires std::derived_from<T, Archivable> std::shared_ptr<T> decodeObject(std::string_view key);
    // A list of objects (std::shared_ptr of an Archivable kind), numbers (double) or colours.
    template <class E> std::shared_ptr<std::vector<E> const> decodeList(std::string_view key);
    std::shared_ptr<std::vector<double> const> decodeFiniteDoubles(std::string_view key);
    std::shared_ptr<std::string const> decodeString(std::string_view key);
    std::shared_ptr<std::vector<std::byte> const> decodeData(std::string_view key);
    std::optional<Color> decodeColor(std::string_view key);
    double decodeDouble(std::string_view key);
    float decodeFloat(std::string_view key);
    bool decodeBool(std::string_view key);
    std::int32_t decodeInt32(std::string_view key);
    std::int64_t decodeInt64(std::string_view key);
    // As decodeDouble and decodeFloat; a value that is not finite (infinite, not a number) is an ArchiveError.
    double decodeFiniteDouble(std::string_view key);
    float decodeFiniteFloat(std::string_view key);

private:
    using Index = std::uint64_t;
    struct State;

    // An object or list being read: refuses a cycle and nesting beyond the limit.
    class Visit {
    public:
        Visit(KeyedUnarchiver& unarchiver, Index index);
        ~Visit();
        Visit(Visit const&) = delete;
        Visit& operator=(Visit const&) = delete;

    private:
        KeyedUnarchiver& _unarchiver;
        Index _index;
    };

    std::optional<Index> referenceFor(std::string_view key);
    std::shared_ptr<Archivable> objectAt(Index index);
    std::shared_ptr<Archivable> makeObjectAt(Index index);
    std::vector<Index> listElementsAt(Index index);
    double numberAt(Index index);
    Color colorAt(Index index);
    std::any& memo(Index index);
    [[noreturn]] void refuseKind(std::string_view key, Archivable const& object) const;
    [[noreturn]] void refuseSecondKind(Index index) const;

    template <class T>
    requires std::derived_from<T, Archivable> std::shared_ptr<T> elementAt(
        Index index, std::type_identity<std::shared_ptr<T>>);
    double elementAt(Index index, std::type_identity<double>) { return numberAt(index); }
    Color elementAt(Index index, std::type_identity<Color>) { return colorAt(index); }
    template <class E> std::shared_ptr<std::vector<E> const> listAt(Index index);
    template <class T, class Make> T shared(Index index, Make make);

    std::unique_ptr<State> _state;
};

template <class T, class Make> T KeyedUnarchiver::shared(Index index, Make make)
{
    std::any& known = memo(index);
    if (auto const* value = std::any_cast<T>(&known))
        return *value;
    if (known.has_value())
        refuseSecondKind(index);
    T value = make();
    known = value;
    return value;
}

template <class T>
requires std::derived_from<T, Archivable> std::shared_ptr<T> KeyedUnarchiver::decodeObject(std::string_view key)
{
    auto object = decodeObject(key);
    if (!object)
        return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        refuseKind(key, *object);
    return typed;
}

template <class T>
requires std::derived_from<T, Archivable> std::shared_ptr<T> KeyedUnarchiver::elementAt(
    Index index, std::type_identity<std::shared_ptr<T>>)
{
    auto object = objectAt(index);
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        refuseKind({}, *object);
    return typed;
}

template <class E> std::shared_ptr<std::vector<E> const> KeyedUnarchiver::listAt(Index index)
{
    return shared<std::shared_ptr<std::vector<E> const>>(index, [&] {
        Visit visit(*this, index);
        auto list = std::make_shared<std::vector<E>>();
        auto const elements = listElementsAt(index);
        list->reserve(elements.size());
        for (Index element : elements)
            list->push_back(elementAt(element, std::type_identity<E> {}));
        return std::shared_ptr<std::vector<E> const>(std::move(list));
    });
}

template <class E> std::shared_ptr<std::vector<E> const> KeyedUnarchiver::decodeList(std::string_view key)
{
    auto const index = referenceFor(key);
    if (!index)
        return nullptr;
    return listAt<E>(*index);
}

} // namespace platform
