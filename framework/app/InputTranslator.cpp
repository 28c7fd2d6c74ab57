/*
 * Turns platform messages into framework mouse and key events. translateMouse keeps one flag for a
 * held button, which turns moves into drags and lets a focus loss end a drag with a synthetic
 * release. translateKey copies a key message, and translateText decodes UTF-8 text into one key
 * event per non-ASCII character, skipping malformed bytes.
 */
#include "framework/app/InputTranslator.h"

namespace reef::app {

namespace {

// Any button value not listed gives initiator 0.
int initiatorOf(platform::MouseButton button) {
    switch (button) {
        case platform::MouseButton::Left:
            return LEFT_DOWN;
        case platform::MouseButton::Right:
            return RIGHT_DOWN;
        case platform::MouseButton::Middle:
            return MIDDLE_DOWN;
    }
    return 0;
}

MouseEvent makeEvent(const platform::Message& m, const WindowRef& window, int initiator,
                     float wheel = 0.0f) {
    // Button bits come from the button state and modifier bits from the key state, and the full
    // key state is passed on as well.
    const unsigned modifiers = (m.buttonState & (LEFT_DOWN | RIGHT_DOWN | MIDDLE_DOWN)) |
                               (m.keyState & (SHIFT_DOWN | ALT_DOWN | CTRL_DOWN | META_DOWN));
    return MouseEvent(window, initiator, m.position.x, m.position.y, modifiers, wheel, m.keyState);
}

}  // namespace

std::optional<InputTranslator::Mouse> InputTranslator::translateMouse(const platform::Message& m,
                                                                      const WindowRef& window) {
    using Kind = platform::Message::Kind;
    switch (m.kind) {
        case Kind::MouseDown:
            buttonHeld_ = true;
            return Mouse{MouseKind::Down, makeEvent(m, window, initiatorOf(m.button))};
        case Kind::MouseUp:
            buttonHeld_ = false;
            return Mouse{MouseKind::Up, makeEvent(m, window, initiatorOf(m.button))};
        case Kind::MouseMove:
            // Moves carry no initiator, and they count as drags while a button is held.
            return Mouse{buttonHeld_ ? MouseKind::Drag : MouseKind::Move, makeEvent(m, window, 0)};
        case Kind::Wheel:
            // A wheel delta of 240 becomes 2.0.
            return Mouse{MouseKind::Wheel, makeEvent(m, window, 0, m.wheelDelta / 120.0f)};
        case Kind::FocusLost:
            // A focus loss matters only while a button is held: it clears the flag and reports a
            // release with no initiator.
            if (!buttonHeld_) {
                return std::nullopt;
            }
            buttonHeld_ = false;
            return Mouse{MouseKind::Up, makeEvent(m, window, 0)};
        default:
            return std::nullopt;
    }
}

KeyEvent InputTranslator::translateKey(const platform::Message& m, const WindowRef& window) {
    const unsigned modifiers = m.keyState & (SHIFT_DOWN | ALT_DOWN | CTRL_DOWN | META_DOWN);
    return KeyEvent(window, m.keyCode, m.character, modifiers,
                    static_cast<unsigned>(m.nativeKeyCode));
}

std::vector<KeyEvent> InputTranslator::translateText(const platform::Message& m,
                                                     const WindowRef& window) {
    const unsigned modifiers = m.keyState & (SHIFT_DOWN | ALT_DOWN | CTRL_DOWN | META_DOWN);
    std::vector<KeyEvent> events;
    const std::string& text = m.text;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // 0xC0 and 0xC1 could only start overlong forms, so they count as invalid leads, like
        // continuation bytes.
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC2 ? 2
                                             : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;  // a stray continuation byte, an overlong lead or a cut sequence
            continue;
        }
        // The lead keeps its low 7 - length bits. For "é" (C3 A9), 0xC3 & 0x1F = 3, then (3 << 6)
        // | 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        bool sound = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            sound = sound && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects a bad continuation byte, an encoding longer than needed, a value past 0x10FFFF
        // and a surrogate. Only the lead is skipped, so decoding resumes at the next byte.
        if (!sound || code < smallest[length] || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            ++i;
            continue;
        }
        // ASCII characters produce no event here.
        if (code >= 0x80) {
            events.emplace_back(window, KeyEvent::KEY_UNKNOWN, code, modifiers, 0u);
        }
        i += length;
    }
    return events;
}

}  // namespace reef::app
