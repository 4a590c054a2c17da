/*
 * Checks the list helpers, which apply a member function or callable to the items of a vector of
 * shared pointers. Item counts its own calls, so a test can see where a search stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "util/ListOperations.h"

namespace {

struct Item {
    float width = 0;
    bool answer = false;
    // Mutable because isSelected() is const but must still record each call.
    mutable int asked = 0;
    bool isSelected() const
    {
        ++asked;
        return answer;
    }
    float itemWidth() const { return width; }
};

using Items = std::vector<std::shared_ptr<Item>>;

Items items(std::initializer_list<bool> answers)
{
    Items list;
    for (bool a : answers)
        list.push_back(std::make_shared<Item>(Item {1.0f, a}));
    return list;
}

} // namespace

TEST(ListOperations, LogicalOrAndAndStopAtTheFirstDecidingElement)
{
    auto list = items({false, true, true});
    EXPECT_TRUE(util::logicalOrWithSelector(list, &Item::isSelected));
    EXPECT_EQ(list[2]->asked, 0) << "an element after the first YES is never asked";
    auto mixed = items({true, false, true});
    EXPECT_FALSE(util::logicalAndWithSelector(mixed, &Item::isSelected));
    EXPECT_EQ(mixed[2]->asked, 0);
    // An empty list gives the neutral result: false for or, true for and.
    EXPECT_FALSE(util::logicalOrWithSelector(Items {}, &Item::isSelected));
    EXPECT_TRUE(util::logicalAndWithSelector(Items {}, &Item::isSelected));
}

TEST(ListOperations, SumIsSinglePrecisionInListOrder)
{
    EXPECT_EQ(util::sumWithSelector(Items {}, &Item::itemWidth), 0.0f);
    Items list;
    // A float holds 24 significant bits, so 16777216 + 1 rounds back to 16777216. Summing in
    // double would give 16777218 and fail.
    for (float w : {16777216.0f, 1.0f, 1.0f})
        list.push_back(std::make_shared<Item>(Item {w}));
    EXPECT_EQ(util::sumWithSelector(list, &Item::itemWidth), 16777216.0f) << "each 1 is lost when added to 2^24";
}

TEST(ListOperations, PerformAndRemoveDuplicates)
{
    auto list = items({false, false});
    util::makeObjectsPerformSelector(
        list, [](Item& item, float w) { item.width = w; }, 3.0f);
    EXPECT_EQ(list[1]->width, 3.0f);
    // The three items have equal contents, so they all survive only if duplicates are judged by
    // pointer.
    auto a = std::make_shared<Item>(), b = std::make_shared<Item>(), c = std::make_shared<Item>();
    EXPECT_EQ(util::arrayByRemovingDuplicatedObjects(Items {a, b, a, c, b}), (Items {a, b, c}));
}
