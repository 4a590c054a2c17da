#include <gtest/gtest.h>

#include "platform/view/View.h"

namespace {

class CountingView : public platform::View {
public:
    void removeFromSuperview() override
    {
        ++removals;
        View::removeFromSuperview();
    }
    int removals = 0;
};

// Kinds that record their removal (blocks) must hear of it however they are taken out.
TEST(ViewRemovalTest, RemovalReachesTheKindWhoeverRemovesTheView)
{
    auto first = platform::View::make();
    auto second = platform::View::make();
    auto counting = std::make_shared<CountingView>();
    first->addSubview(counting);
    second->addSubview(counting);
    EXPECT_EQ(counting->removals, 1);
    static_cast<platform::View&>(*counting).removeFromSuperview();
    EXPECT_EQ(counting->removals, 2);
    EXPECT_EQ(counting->superview(), nullptr);
}

} // namespace
