/*
 * Checks that a block's help request ends in opening the right page, without a browser.
 * OpenedPages swaps in a recording HelpViewer backend and must be alive before help is asked for,
 * since an earlier request would go to the previous backend. One test follows the whole path from
 * a button click through BTBlock::showHelp to the recorded URL; the others look URLs up directly
 * and read the files they name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "blocks/BTBlock.h"
#include "platform/controls/Button.h"
#include "platform/resources/HelpViewer.h"
#include "platform/resources/LocalizedStrings.h"

using platform::HelpViewer;

namespace {

// Takes the browser's place for the test's lifetime and keeps the URLs it is asked to open.
class OpenedPages {
public:
    OpenedPages()
    {
        auto recorder = std::make_unique<Recorder>();
        // Taken before the move below, which leaves recorder null; urls() reads through this
        // pointer for as long as the backend is installed.
        _recorder = recorder.get();
        _previous = HelpViewer::setBackend(std::move(recorder));
    }
    ~OpenedPages() { HelpViewer::setBackend(std::move(_previous)); }
    std::vector<std::string> const& urls() const { return _recorder->urls; }

private:
    struct Recorder : HelpViewer::Backend {
        bool openURL(std::string const& url) override
        {
            urls.push_back(url);
            return true;
        }
        std::vector<std::string> urls;
    };
    Recorder* _recorder;
    std::unique_ptr<HelpViewer::Backend> _previous;
};

std::string const& book()
{
    return platform::localizedString("CFBundleHelpBookName");
}

std::string contentsOfFileURL(std::string const& url)
{
    std::string const scheme = "file://";
    auto path = url.substr(scheme.size(), url.find('#') - scheme.size());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(BTBlockHelpTest, ShowHelpOpensThePageAtTheBlocksAnchor)
{
    OpenedPages opened;
    auto block = BTBlock::make();
    block->setHelpAnchor("Sound Block Help");
    auto button = platform::Button::make();
    button->setTarget(block, &BTBlock::showHelp);
    button->performClick();
    ASSERT_EQ(opened.urls().size(), 1u);
    EXPECT_TRUE(opened.urls()[0].starts_with("file:///"));
    EXPECT_TRUE(opened.urls()[0].ends_with("/help/sound-block.html#sound-block")) << opened.urls()[0];
}

// Every anchor the program opens leads to a page of our own that has the part the anchor names.
TEST(BTBlockHelpTest, EveryAnchorHasItsPage)
{
    for (auto anchor :
        {"Toolbox Help", "Loop Block Help", "Fade Block Help", "Random Block Help", "Sound Block Help"}) {
        auto url = HelpViewer::urlForHelpAnchor(anchor, book());
        ASSERT_TRUE(url) << anchor;
        // Were there no '#', npos + 1 would wrap to 0 and the whole URL would be looked for as an
        // id.
        auto fragment = url->substr(url->find('#') + 1);
        EXPECT_NE(contentsOfFileURL(*url).find("id=\"" + fragment + "\""), std::string::npos) << anchor;
    }
}

TEST(BTBlockHelpTest, AnUnknownAnchorOpensTheIndexAndAnotherBookNothing)
{
    OpenedPages opened;
    for (auto anchor : {"", "No Such Help"}) {
        auto url = HelpViewer::urlForHelpAnchor(anchor, book());
        ASSERT_TRUE(url) << anchor;
        EXPECT_TRUE(url->ends_with("/help/index.html")) << *url;
        EXPECT_NE(contentsOfFileURL(*url).find("<h1"), std::string::npos);
    }
    EXPECT_FALSE(HelpViewer::openHelpAnchor("Loop Block Help", "Another Book"));
    EXPECT_TRUE(opened.urls().empty());
}

} // namespace
