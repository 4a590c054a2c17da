/*
 * Checks the parser for string tables, the application's own table and the lookup of resource
 * files. A parsed table answers a missing key with the key itself, so completeness has to be
 * tested with contains.
 */
#include <gtest/gtest.h>

#include "platform/resources/LocalizedStrings.h"
#include "platform/resources/Resources.h"

using platform::LocalizedStrings;

TEST(LocalizedStrings, ParsesQuotedPairsWithCommentsAndEscapes)
{
    // The parser sees the backslashes as characters of their own and has to turn them into a quote
    // and a line break. The second pair also does without spaces around the equals sign.
    auto table = LocalizedStrings::parse("/* a comment */\n\"A\" = \"One \\\"two\\\"\";\n// line\n\"B\"=\"x\\ny\";");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->string("A"), "One \"two\"");
    EXPECT_EQ(table->string("B"), "x\ny");
    EXPECT_EQ(table->string("Missing"), "Missing") << "a missing text shows its key";
    std::string error;
    // On failure the result is false and the message goes to the optional second argument.
    EXPECT_FALSE(LocalizedStrings::parse("\"A\" = \"unterminated;\n", &error));
    EXPECT_NE(error.find("line"), std::string::npos);
}

TEST(LocalizedStrings, TheApplicationTableHasEveryKeyTheProgramUses)
{
    char const* const keys[] = {
        "BTChangeWaveFormUndoActionName",
        "BTCreateSoundUndoActionName",
        "BTChangeDurationUndoActionName",
        "BTChangeFrequencyUndoActionName",
        "BTFlipUndoActionName",
        "BTChangeWidthUndoActionName",
        "BTChangeLoopCountUndoActionName",
        "BTChangeFadeSliderUndoActionName",
        "BTChangeRandomnessUndoActionName",
        "BTSoundSavePanelTitle",
        "BTUntitledAudioFileName",
        "BTMoveUndoActionName",
        "BTCopyUndoActionName",
        "BTDeleteSelectedBlocksTitle",
        "BTDeleteSelectedBlocksMessage",
        "BTDeleteSelectedBlocksDelete",
        "BTCancel",
        "BTDeleteUndoActionName",
        "CFBundleHelpBookName",
    };
    // string would hide a gap by returning the key.
    for (auto const* key : keys)
        EXPECT_TRUE(LocalizedStrings::shared().contains(key)) << key;
}

TEST(Resources, NamesCannotReachOutsideTheResourceFolders)
{
    EXPECT_TRUE(platform::Resources::pathForResource("en", "strings", "strings"));
    // Leads to the very file found above, so it must be the name that is refused.
    EXPECT_FALSE(platform::Resources::pathForResource("../strings/en", "strings", "images"));
    EXPECT_FALSE(platform::Resources::pathForResource("nothing-here", "png", "images"));
}
