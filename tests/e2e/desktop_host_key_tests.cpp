/*
 * Checks how keyEventFromQt turns a Qt key press, given as key number, modifier bits and typed
 * text, into the platform's own Event. Each row of one table is converted, and the event's
 * characters, key code and modifier flags are compared with the expected ones. The characters are
 * then passed to isTypedText, which has to tell text from keys that only carry a meaning.
 */
#include <gtest/gtest.h>

#include "platform/host/desktop/QtConversions.h"

using namespace platform;

namespace {

// Qt's numbers for its keys and modifiers (Qt::Key, Qt::KeyboardModifier), spelled out: only the framework itself
// includes Qt's headers.
namespace qt {
// For keys that print, Qt's number is the Latin-1 code of the character, in upper case for
// letters: A is 0x41 and É is 0xc9. Keys without a printable character start at 0x01000000.
constexpr int Key_0 = 0x30;
constexpr int Key_A = 0x41;
constexpr int Key_Z = 0x5a;
constexpr int Key_BracketLeft = 0x5b;
constexpr int Key_Eacute = 0xc9;
constexpr int Key_Escape = 0x01000000;
constexpr int Key_Backtab = 0x01000002;
constexpr int Key_Backspace = 0x01000003;
constexpr int Key_Return = 0x01000004;
constexpr int Key_Enter = 0x01000005;
constexpr int Key_Insert = 0x01000006;
constexpr int Key_Delete = 0x01000007;
constexpr int Key_Print = 0x01000009;
constexpr int Key_Home = 0x01000010;
constexpr int Key_End = 0x01000011;
constexpr int Key_Left = 0x01000012;
constexpr int Key_Right = 0x01000014;
constexpr int Key_PageUp = 0x01000016;
constexpr int Key_PageDown = 0x01000017;
// The function keys are numbered without gaps, so F12 is F1 + 11 and F24 is F1 + 23.
constexpr int Key_F1 = 0x01000030;
constexpr int Key_F12 = 0x0100003b;
constexpr int Key_F24 = 0x01000047;
constexpr int Key_VolumeUp = 0x01000072;
// Modifiers are separate bits, so they can be combined with | as Ctrl+Shift+Z does below.
constexpr uint32_t NoModifier = 0;
constexpr uint32_t ShiftModifier = 0x02000000;
constexpr uint32_t ControlModifier = 0x04000000;
// Qt sets this for keys on the number pad. The keypad Enter row expects flags of 0, so the bit
// must not reach the event.
constexpr uint32_t KeypadModifier = 0x20000000;
} // namespace qt

} // namespace

// Qt's Control becomes Command, and the control character it types is replaced by the key's own:
// Ctrl+A arrives as "\x01" and must give "a", while Ctrl+Shift+Z gives "Z". Keys without text get
// the private-use characters that AppKit gives function keys, counted up from U+F704 for F1, so
// F12 is U+F70F and F24 is U+F71B. Ctrl+[ is the exception that keeps its control character,
// "\x1b", and so isn't text.
TEST(KeyEventFromQt, KeysTypeTextOrCarryTheirMeaning)
{
    struct Case {
        char const* name;
        int key;
        uint32_t modifiers;
        std::string text; // what Qt reports the key typed
        // What the event has to carry, in UTF-8. It differs from the reported text for Backspace,
        // which Qt reports as "\b" but which becomes "\x7f", while the forward Delete key goes
        // from "\x7f" to U+F728.
        std::string characters;
        // 0 where no key code is expected: for keys that type text, and also for F24, Print, the
        // media key and Ctrl+[.
        uint16_t keyCode;
        // These are the platform's ModifierFlag bits, not the Qt bits of the modifiers field.
        uint32_t flags;
        bool typesText;
    };
    // Short names keep the table's columns narrow. This one is a Qt value for the input, while the
    // two below are platform flags for the expected result.
    uint32_t const none = qt::NoModifier;
    uint32_t const shift = ModifierFlag::Shift;
    uint32_t const command = ModifierFlag::Command;
    // clang-format off
    Case const cases[] = {
        {"a letter",       qt::Key_A,         none,                    "a",      "a",      0,                      0,               true},
        {"a digit",        qt::Key_0,         none,                    "0",      "0",      0,                      0,               true},
        {"an accent",      qt::Key_Eacute,    none,                    "\u00e9", "\u00e9", 0,                    0,               true},
        {"Ctrl+A",         qt::Key_A,         qt::ControlModifier,     "\x01",   "a",      0,                      command,         true},
        {"Ctrl+0",         qt::Key_0,         qt::ControlModifier,     "",       "0",      0,                      command,         true},
        {"Ctrl+Shift+Z",   qt::Key_Z,         qt::ControlModifier | qt::ShiftModifier, "\x1a", "Z", 0,            command | shift, true},
        {"Home",           qt::Key_Home,      none,                    "",       "\uf729", KeyCode::Home,          0,               false},
        {"Shift+End",      qt::Key_End,       qt::ShiftModifier,       "",       "\uf72b", KeyCode::End,           shift,           false},
        {"Page Up",        qt::Key_PageUp,    none,                    "",       "\uf72c", KeyCode::PageUp,        0,               false},
        {"Page Down",      qt::Key_PageDown,  none,                    "",       "\uf72d", KeyCode::PageDown,      0,               false},
        {"Insert",         qt::Key_Insert,    none,                    "",       "\uf727", KeyCode::Help,          0,               false},
        {"F1",             qt::Key_F1,        none,                    "",       "\uf704", KeyCode::F1,            0,               false},
        {"F12",            qt::Key_F12,       none,                    "",       "\uf70f", KeyCode::F12,           0,               false},
        {"F24",            qt::Key_F24,       none,                    "",       "\uf71b", 0,                      0,               false},
        {"Left",           qt::Key_Left,      none,                    "",       "\uf702", KeyCode::LeftArrow,     0,               false},
        {"Ctrl+Right",     qt::Key_Right,     qt::ControlModifier,     "",       "\uf703", KeyCode::RightArrow,    command,         false},
        {"Delete",         qt::Key_Delete,    none,                    "\x7f",   "\uf728", KeyCode::ForwardDelete, 0,               false},
        {"Backspace",      qt::Key_Backspace, none,                    "\b",     "\x7f",   KeyCode::Delete,        0,               false},
        {"Return",         qt::Key_Return,    none,                    "\r",     "\r",     KeyCode::Return,        0,               false},
        {"keypad Enter",   qt::Key_Enter,     qt::KeypadModifier,      "\r",     "\r",     KeyCode::Return,        0,               false},
        {"Shift+Tab",      qt::Key_Backtab,   qt::ShiftModifier,       "",       "\x19",   KeyCode::Tab,           shift,           false},
        {"Escape",         qt::Key_Escape,    none,                    "\x1b",   "\x1b",   KeyCode::Escape,        0,               false},
        {"Print",          qt::Key_Print,     none,                    "",       "\uf72e", 0,                      0,               false},
        {"a media key",    qt::Key_VolumeUp,  none,                    "",       "",       0,                      0,               false},
        {"Ctrl+[",         qt::Key_BracketLeft, qt::ControlModifier,   "\x1b",   "\x1b",   0,                      command,         false},
    };
    // clang-format on
    for (auto const& c : cases) {
        Event event = keyEventFromQt(EventType::KeyDown, c.key, c.modifiers, c.text);
        EXPECT_EQ(event.type(), EventType::KeyDown) << c.name;
        EXPECT_EQ(event.characters(), c.characters) << c.name;
        EXPECT_EQ(event.keyCode(), c.keyCode) << c.name;
        EXPECT_EQ(event.modifierFlags(), c.flags) << c.name;
        // Only the characters are passed, not the modifiers, so Ctrl+A still counts as text here;
        // a caller that wants to tell it from a typed "a" has to look at the flags. The media
        // key's empty string must not count as text.
        EXPECT_EQ(isTypedText(event.characters()), c.typesText) << c.name;
    }
}
