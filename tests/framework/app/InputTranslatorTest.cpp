/*
 * These tests turn platform messages into framework mouse and key events. Mouse messages become
 * down, drag, up, move and wheel events. The translator keeps state across calls, recording
 * whether a button is held, so the drag tests feed one translator a sequence of messages. A focus
 * loss during a drag produces one synthesised release. Modifiers merge the button mask with the
 * key state. Key events carry only key modifiers. Typed UTF-8 text yields one event per non-ASCII
 * character, and malformed bytes are skipped.
 */
#include "framework/app/InputTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using reef::app::InputTranslator;
using reef::platform::Message;
using reef::platform::MouseButton;
using Kind = Message::Kind;
using MouseKind = InputTranslator::MouseKind;

// held is the mask of buttons down after this change, so releasing the only button passes 0x0.
Message button(Kind kind, MouseButton which, unsigned held, int x = 10, int y = 20) {
    Message m;
    m.kind = kind;
    m.button = which;
    m.buttonState = held;
    m.position = {x, y};
    return m;
}

// A motion message; a non-zero held mask during a drag is what makes the result a Drag rather than
// a Move.
Message motion(unsigned held, int x, int y) {
    Message m;
    m.kind = Kind::MouseMove;
    m.buttonState = held;
    m.position = {x, y};
    return m;
}

TEST(InputTranslator, PressDragReleaseSequence) {
    InputTranslator t;
    auto down = t.translateMouse(button(Kind::MouseDown, MouseButton::Left, 0x1), nullptr);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, MouseKind::Down);
    // The initiator is the bit of the button that changed: 0x1 for a left press or release, and 0
    // on drags and moves, where no button changes.
    EXPECT_EQ(down->event.getInitiator(), 0x1);
    EXPECT_TRUE(down->event.isLeft());
    EXPECT_TRUE(down->event.isLeftDown());

    auto drag = t.translateMouse(motion(0x1, 15, 25), nullptr);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, MouseKind::Drag);
    EXPECT_EQ(drag->event.getInitiator(), 0);
    EXPECT_EQ(drag->event.getPos(), reef::Vec2i(15, 25));

    auto up = t.translateMouse(button(Kind::MouseUp, MouseButton::Left, 0x0), nullptr);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, MouseKind::Up);
    EXPECT_EQ(up->event.getInitiator(), 0x1);
    EXPECT_FALSE(up->event.isLeftDown());

    auto move = t.translateMouse(motion(0x0, 30, 40), nullptr);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, MouseKind::Move);
}

TEST(InputTranslator, ReleasingAnyButtonEndsTheDragWhileAnotherIsHeld) {
    InputTranslator t;
    t.translateMouse(button(Kind::MouseDown, MouseButton::Left, 0x1), nullptr);
    // A right press while left is held has mask 0x3 and initiator 0x2, the right button's bit
    // alone.
    auto right = t.translateMouse(button(Kind::MouseDown, MouseButton::Right, 0x3), nullptr);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->event.getInitiator(), 0x2);
    t.translateMouse(button(Kind::MouseUp, MouseButton::Left, 0x2), nullptr);

    // Releasing the left button ended the drag even though right is still held, so this motion
    // with mask 0x2 comes out as a Move that still reports right down.
    auto afterwards = t.translateMouse(motion(0x2, 50, 60), nullptr);
    ASSERT_TRUE(afterwards);
    EXPECT_EQ(afterwards->kind, MouseKind::Move);
    EXPECT_TRUE(afterwards->event.isRightDown());
    EXPECT_FALSE(afterwards->event.isLeftDown());
}

TEST(InputTranslator, FocusLossWhileDraggingGivesOneReleaseWithoutInitiator) {
    InputTranslator t;
    Message lost;
    lost.kind = Kind::FocusLost;
    EXPECT_FALSE(t.translateMouse(lost, nullptr)) << "no drag, nothing to release";

    t.translateMouse(button(Kind::MouseDown, MouseButton::Middle, 0x4), nullptr);
    // The middle press at mask 0x4 starts a drag. Losing focus then gives one Up with initiator 0,
    // since no real button changed, and clears the held state so a second loss gives nothing.
    auto up = t.translateMouse(lost, nullptr);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, MouseKind::Up);
    EXPECT_EQ(up->event.getInitiator(), 0);
    EXPECT_FALSE(t.isButtonHeld());
    EXPECT_FALSE(t.translateMouse(lost, nullptr)) << "only one release";
}

TEST(InputTranslator, ModifiersCombineButtonsAndKeys) {
    InputTranslator t;
    Message m = motion(0x4, 1, 2);
    m.keyState = 0x08 | 0x20 | 0x10 | 0x40;
    auto move = t.translateMouse(m, nullptr);
    ASSERT_TRUE(move);
    // The event's modifiers are the button mask ORed with the key-state bits. For example, 0x4
    // plus the four key bits here gives 0x7C, and each of the four is*Down queries finds its bit.
    EXPECT_EQ(move->event.getModifiers(), 0x4u | 0x08 | 0x10 | 0x20 | 0x40);
    EXPECT_TRUE(move->event.isShiftDown());
    EXPECT_TRUE(move->event.isControlDown());
    EXPECT_TRUE(move->event.isAltDown());
    EXPECT_TRUE(move->event.isMetaDown());
}

TEST(InputTranslator, WheelIncrementIsInNotches) {
    InputTranslator t;
    Message m;
    m.kind = Kind::Wheel;
    m.wheelDelta = -240.0f;
    auto wheel = t.translateMouse(m, nullptr);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->kind, MouseKind::Wheel);
    // A delta of -240 gives -2, so one notch is 120 units of delta.
    EXPECT_FLOAT_EQ(wheel->event.getWheelIncrement(), -2.0f);
}

TEST(InputTranslator, KeyEventCarriesCodeCharacterAndKeyModifiersOnly) {
    Message m;
    m.kind = Kind::KeyDown;
    m.keyCode = 'f';
    m.character = 'F';
    m.keyState = 0x08;
    m.buttonState = 0x1;
    // The code is the key code ('f', 102), while the character stays as given ('F'). The held
    // button mask 0x1 is left out, so only 0x08 remains.
    const reef::app::KeyEvent e = InputTranslator::translateKey(m, nullptr);
    EXPECT_EQ(e.getCode(), 102);
    EXPECT_EQ(e.getChar(), 'F');
    EXPECT_EQ(e.getModifiers(), 0x08u) << "button bits stay clear on key events";
}

// Typed text becomes one key event per character beyond ASCII: ASCII came with
// its keys. Malformed UTF-8 gives nothing for its bytes and the rest goes on.
TEST(InputTranslator, TypedTextGivesItsCharactersBeyondAscii) {
    const struct {
        const char* name;
        std::string text;
        std::vector<uint32_t> characters;
    } cases[] = {
        {"e acute", "\xc3\xa9", {0xe9}},
        {"ASCII around two-, three- and four-byte characters",
         "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x9a!",
         {0xe9, 0x20ac, 0x1f41a}},
        {"ASCII alone", "abc", {}},
        {"a stray continuation byte", "\x80\xc3\xa9", {0xe9}},
        {"a cut sequence", "\xc3\xa9\xe2\x82", {0xe9}},
        {"an overlong slash", "\xc0\xaf\xc3\xa9", {0xe9}},
        {"a surrogate", "\xed\xa0\x80\xc3\xa9", {0xe9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Message m;
        m.kind = Kind::TextInput;
        m.text = c.text;
        m.keyState = 0x08;
        std::vector<uint32_t> characters;
        // Every text event has KEY_UNKNOWN as its code and carries the message's key state. Only
        // characters beyond ASCII produce events, so "ASCII alone" yields none. In each malformed
        // case, the bad bytes give nothing and the valid character after them still comes through.
        for (const reef::app::KeyEvent& e : InputTranslator::translateText(m, nullptr)) {
            EXPECT_EQ(e.getCode(), reef::app::KeyEvent::KEY_UNKNOWN);
            EXPECT_EQ(e.getModifiers(), 0x08u);
            characters.push_back(e.getCharUtf32());
        }
        EXPECT_EQ(characters, c.characters);
    }
}

}  // namespace
