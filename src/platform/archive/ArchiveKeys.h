#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names that the keyed-archive format gives its parts and the framework's own archived classes.
namespace platform::archive {

inline constexpr char const* archiverKey = "$archiver";
inline constexpr char const* archiverName = "NSKeyedArchiver";
inline constexpr char const* versionKey = "$version";
inline constexpr std::uint64_t version = 100000;
inline constexpr char const* topKey = "$top";
inline constexpr char const* objectsKey = "$objects";
inline constexpr char const* null = "$null";
inline constexpr char const* rootKey = "root";

inline constexpr char const* classReference = "$class";
inline constexpr char const* className = "$classname";
inline constexpr char const* classChain = "$classes";
inline constexpr char const* rootClassName = "NSObject";
// How an XML property list writes a reference.
inline constexpr char const* xmlReferenceKey = "CF$UID";

inline constexpr char const* listClassName = "NSArray";
inline constexpr char const* mutableListClassName = "NSMutableArray";
inline constexpr char const* listObjectsKey = "NS.objects";
inline constexpr char const* dataClassName = "NSData";
inline constexpr char const* mutableDataClassName = "NSMutableData";
inline constexpr char const* dataKey = "NS.data";
inline constexpr char const* stringClassName = "NSString";
inline constexpr char const* mutableStringClassName = "NSMutableString";
inline constexpr char const* stringKey = "NS.string";

// A key of the program's that begins with "$" gets another "$", so that it can't be taken for one of the format's.
inline std::string storedKey(std::string_view key)
{
    return key.starts_with('$') ? "$" + std::string(key) : std::string(key);
}

} // namespace platform::archive
