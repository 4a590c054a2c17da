#pragma once

#include <algorithm>
#include <functional>
#include <vector>

// Operations that send one message to every element of a list, first to last, or combine the answers.
// A selector is anything std::invoke can call with an element (a member function pointer, usually).
namespace util {

// True at the first element that answers true; later elements are not asked.
template <typename List, typename Selector> bool logicalOrWithSelector(List const& list, Selector selector)
{
    return std::any_of(list.begin(), list.end(), [&](auto const& e) { return bool(std::invoke(selector, *e)); });
}

// False at the first element that answers false; later elements are not asked. True for an empty list.
template <typename List, typename Selector> bool logicalAndWithSelector(List const& list, Selector selector)
{
    return std::all_of(list.begin(), list.end(), [&](auto const& e) { return bool(std::invoke(selector, *e)); });
}

template <typename List, typename Selector, typename... Arguments>
void makeObjectsPerformSelector(List const& list, Selector selector, Arguments... arguments)
{
    for (auto const& element : list)
        std::invoke(selector, *element, arguments...);
}

// Added in list order in single precision, from 0, as the layout rules require.
template <typename List, typename Selector> float sumWithSelector(List const& list, Selector selector)
{
    float sum = 0.0f;
    for (auto const& element : list)
        sum += static_cast<float>(std::invoke(selector, *element));
    return sum;
}

// The elements in order, each kept at its first occurrence.
template <typename T> std::vector<T> arrayByRemovingDuplicatedObjects(std::vector<T> const& list)
{
    std::vector<T> result;
    for (auto const& element : list) {
        if (std::find(result.begin(), result.end(), element) == result.end())
            result.push_back(element);
    }
    return result;
}

} // namespace util
