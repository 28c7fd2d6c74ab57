// The panel wrapper against a recording tweak-bar library: the exact calls it
// makes, and how it marks window events handled. Needs a display for the
// window the panel lives in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/GlWindowBackEnd.h"
#include "framework/app/Window.h"
#include "framework/params/AntMgr.h"
#include "framework/params/CallbackMenu.h"
#include "tests/support/RecordingTweakBar.h"

namespace {

using reef::ColorA;
using reef::Vec2i;
using reef::app::KeyEvent;
using reef::app::MouseEvent;
using reef::app::WindowRef;
using reef::params::CallbackMenu;
using Calls = std::vector<std::string>;

// Each test gets a new 875 by 700 window in SetUp, while the recording log and its results
// (`initResult`, `nextInputResult`, `hoverText`) are shared across tests, so a test that changes
// one of those results sets it back before it ends.
class CallbackMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        reef::app::WindowFormat format;
        format.setSize({875, 700});
        window_ = std::make_shared<reef::app::Window>(
            nullptr, format, std::make_shared<reef::app::GlWindowBackEnd>(0));
    }

    // A panel made before the log is cleared: later calls only.
    std::shared_ptr<CallbackMenu> makePanel() {
        // Construction records its own setup calls (first test); clearing the log afterwards
        // leaves only the calls the test itself causes.
        auto panel = std::make_shared<CallbackMenu>(window_, "Thalorin", Vec2i(200, 650),
                                                    ColorA(0.3f, 0.3f, 0.3f, 0.4f));
        recording::clear();
        return panel;
    }

    // Builds an event with no modifier keys held; `initiator` is the button bit that set it off,
    // and `wheel` is the wheel step, used only by the wheel test.
    MouseEvent mouse(int initiator, int x = 10, int y = 20, float wheel = 0) {
        return MouseEvent(window_, initiator, x, y, 0, wheel, 0);
    }

    Calls calls() const { return recording::log().calls; }

    WindowRef window_;
};

// Only the first panel starts the library, and each panel gets the next window id: 0, then 1. The
// colour is scaled to 0..255 and truncated: 0.3 * 255 = 76.5 gives 76, alpha 0.4 * 255 = 102, and
// 0.5 * 255 = 127.5 gives 127.
TEST_F(CallbackMenuTest, FirstPanelStartsTheLibraryAndASecondOneReusesIt) {
    recording::clear();
    CallbackMenu first(window_, "Thalorin", Vec2i(200, 650), ColorA(0.3f, 0.3f, 0.3f, 0.4f));
    EXPECT_EQ(calls(), (Calls{"TwInit(1)", "TwSetCurrentWindow(0)", "TwNewBar(Thalorin)",
                              "TwWindowSize(875, 700)",
                              "TwDefine(`Thalorin` size='200 650' color='76 76 76' alpha=102)",
                              "TwCopyStdStringToClientFunc()"}));
    EXPECT_EQ(first.getTwWindowId(), 0);

    recording::clear();
    CallbackMenu second(window_, "Other", Vec2i(100, 100), ColorA(1, 0.5f, 0, 1));
    EXPECT_EQ(second.getTwWindowId(), 1);
    EXPECT_EQ(calls(), (Calls{"TwSetCurrentWindow(1)", "TwNewBar(Other)", "TwWindowSize(875, 700)",
                              "TwDefine(`Other` size='100 100' color='255 127 0' alpha=255)",
                              "TwCopyStdStringToClientFunc()"}));
}

// The GLOBAL fontscaling define appears only when the scale is not 1, and it always comes before
// TwInit. The inner scope destroys the manager, which adds TwTerminate.
TEST_F(CallbackMenuTest, FontScalingIsDefinedBeforeTheLibraryStarts) {
    const struct {
        const char* name;
        int scale;
        Calls expected;
    } cases[] = {
        {"scale 1", 1, {"TwInit(1)", "TwTerminate()"}},
        {"scale 2", 2, {"TwDefine( GLOBAL fontscaling= 2)", "TwInit(1)", "TwTerminate()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording::clear();
        { reef::params::AntMgr mgr(c.scale); }
        EXPECT_EQ(calls(), c.expected);
    }
    recording::clear();
    // An initResult of 0 makes the manager's constructor throw. It is set back to 1 so that panels
    // in later tests can start the library.
    recording::log().initResult = 0;
    EXPECT_THROW(reef::params::AntMgr(1), reef::Exception);
    recording::log().initResult = 1;
}

TEST_F(CallbackMenuTest, WheelPositionAccumulatesAndIsTruncated) {
    auto panel = makePanel();
    // The wheel offsets add up to 0.5, 1.0 and 0.0, and each sum is truncated to an int before
    // TwMouseWheel, giving 0, 1 and 0. A single step of 0.5 alone never moves the wheel.
    for (float step : {0.5f, 0.5f, -1.0f}) {
        MouseEvent e = mouse(0, 0, 0, step);
        reef::app::emitEvent(window_->getSignalMouseWheel(), e);
    }
    const int id = panel->getTwWindowId();
    const std::string select = "TwSetCurrentWindow(" + std::to_string(id) + ")";
    EXPECT_EQ(calls(), (Calls{select, "TwMouseWheel(0)", select, "TwMouseWheel(1)", select,
                              "TwMouseWheel(0)"}));
}

// Left wins over right when both bits are set (0x3 gives button 1), and any initiator that is
// neither left nor right, including 0, is sent as the middle button 2.
TEST_F(CallbackMenuTest, ButtonRuleForPressAndRelease) {
    auto panel = makePanel();
    const struct {
        const char* name;
        int initiator;
        const char* expected;
    } cases[] = {
        {"left", 0x1, "TwMouseButton(1, 1)"},    {"right", 0x2, "TwMouseButton(1, 3)"},
        {"middle", 0x4, "TwMouseButton(1, 2)"},  {"left and right", 0x3, "TwMouseButton(1, 1)"},
        {"neither", 0x0, "TwMouseButton(1, 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording::clear();
        MouseEvent e = mouse(c.initiator);
        reef::app::emitEvent(window_->getSignalMouseDown(), e);
        // A press records three calls: select the panel's context, the modifiers held, then the
        // button. So index 2 is the button call.
        ASSERT_EQ(calls().size(), 3u);
        EXPECT_EQ(calls()[2], c.expected);
    }
    // Focus loss during a drag releases with initiator 0: a middle release.
    recording::clear();
    MouseEvent up = mouse(0);
    reef::app::emitEvent(window_->getSignalMouseUp(), up);
    EXPECT_EQ(calls().back(), "TwMouseButton(0, 2)");
}

// F5 is sent as F1 + 4 through the key map, giving 286, and the up arrow here comes out as 0.
// Shift (0x0003) plus control (0x00c0) makes 0x00c3. Character 0xe9 passed as a key press comes
// out as a signed char, -23, while typed text with KEY_UNKNOWN goes to TwCharTyped with its full
// code point.
TEST_F(CallbackMenuTest, KeysGoByTheKeyMapOrTheirCharacter) {
    auto panel = makePanel();
    const struct {
        const char* name;
        int code;
        uint32_t character;
        unsigned modifiers;
        const char* expected;
    } cases[] = {
        {"F5", KeyEvent::KEY_F1 + 4, 0, 0, "TwKeyPressed(286, 0x0000)"},
        {"letter", 'a', 97, 0, "TwKeyPressed(97, 0x0000)"},
        {"up arrow", KeyEvent::KEY_UP, 0, 0, "TwKeyPressed(0, 0x0000)"},
        {"return", KeyEvent::KEY_RETURN, 13, 0, "TwKeyPressed(13, 0x0000)"},
        {"delete", KeyEvent::KEY_DELETE, 127, 0, "TwKeyPressed(127, 0x0000)"},
        {"shift and control", 'a', 1, 0x08 | 0x20, "TwKeyPressed(1, 0x00c3)"},
        {"alt", 'x', 'x', 0x10, "TwKeyPressed(120, 0x0100)"},
        {"meta is not passed", 'x', 'x', 0x40, "TwKeyPressed(120, 0x0000)"},
        {"character above 127", 'e', 0xe9, 0, "TwKeyPressed(-23, 0x0000)"},
        // Typed text beyond ASCII arrives without a key code.
        {"typed e acute", KeyEvent::KEY_UNKNOWN, 0xe9, 0, "TwCharTyped(233)"},
        {"typed euro sign", KeyEvent::KEY_UNKNOWN, 0x20ac, 0, "TwCharTyped(8364)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording::clear();
        KeyEvent e(window_, c.code, c.character, c.modifiers, 0);
        reef::app::emitEvent(window_->getSignalKeyDown(), e);
        // back() is used because a key press can record context and modifier calls before the key
        // itself.
        ASSERT_FALSE(calls().empty());
        EXPECT_EQ(calls().back(), c.expected);
    }
}

// The modifier keys held reach the bar just before each press, release and
// move: they set the pace of a drag.
TEST_F(CallbackMenuTest, MouseEventsCarryTheModifierKeysHeld) {
    auto panel = makePanel();
    const std::string select = "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")";
    const struct {
        const char* name;
        unsigned modifiers;
        const char* expected;
    } cases[] = {
        {"none", 0, "TwModifiersHeld(0x0000)"},
        {"shift", 0x08, "TwModifiersHeld(0x0003)"},
        {"alt", 0x10, "TwModifiersHeld(0x0100)"},
        {"control", 0x20, "TwModifiersHeld(0x00c0)"},
        {"meta is not passed", 0x40 | 0x08, "TwModifiersHeld(0x0003)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording::clear();
        // The 0x1 left-button bit in the down and drag state never shows up in TwModifiersHeld, so
        // only shift, alt and control are mapped. The up and move events carry no button bit.
        MouseEvent down(window_, 0x1, 10, 20, 0x1 | c.modifiers, 0, 0);
        reef::app::emitEvent(window_->getSignalMouseDown(), down);
        MouseEvent drag(window_, 0, 30, 20, 0x1 | c.modifiers, 0, 0);
        reef::app::emitEvent(window_->getSignalMouseDrag(), drag);
        MouseEvent up(window_, 0x1, 30, 20, c.modifiers, 0, 0);
        reef::app::emitEvent(window_->getSignalMouseUp(), up);
        MouseEvent move(window_, 0, 40, 20, c.modifiers, 0, 0);
        reef::app::emitEvent(window_->getSignalMouseMove(), move);
        EXPECT_EQ(calls(),
                  (Calls{select, c.expected, "TwMouseButton(1, 1)", select, c.expected,
                         "TwMouseMotion(30, 20)", select, c.expected, "TwMouseButton(0, 1)", select,
                         c.expected, "TwMouseMotion(40, 20)"}));
    }
}

TEST_F(CallbackMenuTest, ConsumedEventsAreMarkedHandled) {
    auto panel = makePanel();
    for (int result : {1, 0}) {
        SCOPED_TRACE(result);
        // The recording library returns nextInputResult from its input calls, and any nonzero
        // value marks the event as handled. The loop tries both 1 and 0.
        recording::log().nextInputResult = result;
        MouseEvent down = mouse(0x1);
        reef::app::emitEvent(window_->getSignalMouseDown(), down);
        EXPECT_EQ(down.isHandled(), result != 0);
        MouseEvent drag = mouse(0);
        reef::app::emitEvent(window_->getSignalMouseDrag(), drag);
        EXPECT_EQ(drag.isHandled(), result != 0);
        KeyEvent key(window_, 'a', 'a', 0, 0);
        reef::app::emitEvent(window_->getSignalKeyDown(), key);
        EXPECT_EQ(key.isHandled(), result != 0);
    }
    // Set back to 0, the value the earlier tests ran with, so that later tests see the same input
    // results.
    recording::log().nextInputResult = 0;
}

TEST_F(CallbackMenuTest, ContentScaleMultipliesSizesAndPointerPositions) {
    window_->setContentScale(2.0f);
    auto panel =
        std::make_shared<CallbackMenu>(window_, "Scaled", Vec2i(200, 650), ColorA(0, 0, 0, 1));
    recording::clear();
    MouseEvent move = mouse(0, 10, 20);
    reef::app::emitEvent(window_->getSignalMouseMove(), move);
    // Invoking the resize signal directly records a context select and then the window size at
    // index 4, 875 * 2 by 700 * 2. The move before it sits at index 2, after its select and
    // modifiers, with 10, 20 doubled to 20, 40.
    window_->getSignalResize()();
    EXPECT_EQ(calls()[2], "TwMouseMotion(20, 40)");
    EXPECT_EQ(calls()[4], "TwWindowSize(1750, 1400)");
}

TEST_F(CallbackMenuTest, EntriesReachTheLibraryWithTheirTypesAndOptions) {
    auto panel = makePanel();
    bool flag = true;
    float value = 0.5f;
    reef::Color color;
    int32_t choice = 1;
    panel->addParam("animation", &flag);
    panel->addParam("texture alpha", &value, "min=0.01 max=1.0 step=0.01");
    // Passing true as the fourth argument adds the entry read-only (TwAddVarRO instead of
    // TwAddVarRW).
    panel->addParam("Diffuse", &color, "", true);
    panel->addParam("normal map", {"cells", "ridges"}, &choice);
    panel->addSeparator("sep", "");
    panel->removeParam("texture alpha");
    panel->draw();
    // Every entry call and draw is preceded by a select of the panel's context. A list entry first
    // defines an enum type named after the entry plus "EnumType", with values numbered from 0.
    // Removal goes by the entry's name.
    EXPECT_EQ(calls(), (Calls{
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwAddVarRW(animation, 1, )",
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwAddVarRW(texture alpha, 12, min=0.01 max=1.0 step=0.01)",
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwAddVarRO(Diffuse, 15, )",
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwDefineEnum(normal mapEnumType, 0=cells, 1=ridges)",
                           "TwAddVarRW(normal map, 100, )",
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwAddSeparator(sep, )",
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwRemoveVar(texture alpha)",
                           "TwSetCurrentWindow(" + std::to_string(panel->getTwWindowId()) + ")",
                           "TwDraw()",
                       }));
}

TEST_F(CallbackMenuTest, HoverTextComesFromTheLibrarysLastDraw) {
    auto panel = makePanel();
    recording::log().hoverText = "Radial segments\n3 ... 500, step 1";
    EXPECT_EQ(panel->hoverText(), "Radial segments\n3 ... 500, step 1");
    // Reading the hover text records one call and no context select.
    EXPECT_EQ(calls(), (Calls{"TwGetHoverText()"}));
    // Cleared because the log's hover text would otherwise carry over into later tests.
    recording::log().hoverText.clear();
}

TEST_F(CallbackMenuTest, AccessorEntriesCallThroughTheirSetterAndGetter) {
    auto panel = makePanel();
    float stored = 2.0f;
    int setterCalls = 0;
    // The setter lambda uses the comma operator to store the value and count the call in one
    // statement, so the test can show that one library write makes exactly one setter call.
    panel->addParam<float>(
        "H", [&](float v) { stored = v, ++setterCalls; }, [&] { return stored; }, "min=0.1");
    EXPECT_EQ(calls().back(), "TwAddVarCB(H, 12, min=0.1)");
    auto& log = recording::log();
    float shown = 0;
    // The library reads an accessor entry through the recorded getter and client data, which
    // copies the getter's result into `shown`.
    log.lastGetter(&shown, log.lastClientData);
    EXPECT_EQ(shown, 2.0f);
    const float typed = 7.5f;
    // A write from the library goes through the recorded setter, which passes the pointed-to value
    // on to the entry's setter.
    log.lastSetter(&typed, log.lastClientData);
    EXPECT_EQ(stored, 7.5f);
    EXPECT_EQ(setterCalls, 1);

    reef::Vec3f axis(0, 0, 1);
    panel->addParam<reef::Vec3f>(
        "Bend Axis", [&](reef::Vec3f v) { axis = v; }, [&] { return axis; });
    EXPECT_EQ(calls().back(), "TwAddVarCB(Bend Axis, 21, )");
    const reef::Vec3f up(0, 1, 0);
    log.lastSetter(&up, log.lastClientData);
    EXPECT_EQ(axis, up);

    int clicks = 0;
    panel->addButton("Add color", [&] { ++clicks; });
    EXPECT_EQ(calls().back(), "TwAddButton(Add color, )");
    // A button's callback is reached the same way, through the recorded function and client data,
    // with no value passed.
    log.lastButton(log.lastClientData);
    EXPECT_EQ(clicks, 1);

    std::string destination = "old";
    // The recorded string-copy callback assigns its source to its destination. Copying a string
    // onto itself must leave it unchanged.
    log.copyString(destination, "new");
    EXPECT_EQ(destination, "new");
    log.copyString(destination, destination);
    EXPECT_EQ(destination, "new");
}

TEST_F(CallbackMenuTest, DestroyingThePanelDeletesItsBarInItsOwnContext) {
    auto panel = makePanel();
    const int id = panel->getTwWindowId();
    // Destroying the panel selects its own context before deleting the bar, so the right bar is
    // deleted even after other panels have switched contexts.
    panel.reset();
    EXPECT_EQ(calls(), (Calls{"TwSetCurrentWindow(" + std::to_string(id) + ")", "TwDeleteBar()"}));
    // The connections outlive the panel and only ever select its context.
    recording::clear();
    MouseEvent e = mouse(0x1);
    reef::app::emitEvent(window_->getSignalMouseDown(), e);
    EXPECT_FALSE(calls().empty());
}

}  // namespace
