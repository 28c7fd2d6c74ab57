#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/platform/Platform.h"
#include "tests/support/GlTestEnvironment.h"

namespace {

TEST_F(GlTest, ContextOffersTheCompatibilityFeaturesTheRendererNeeds) {
    EXPECT_GE(epoxy_gl_version(), 20);
    EXPECT_FALSE(epoxy_is_desktop_gl() == 0);
    // Fixed-function matrix stacks must exist in this profile.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(GlTest, HiddenWindowHasTheRequestedClientSize) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], reef::test::kGlTestWindowWidth);
    EXPECT_EQ(viewport[3], reef::test::kGlTestWindowHeight);
}

// The smallest of many steps: a busy machine may preempt the process between
// two reads, but not between every pair.
TEST(PlatformClock, IsMonotonicWithSubMillisecondResolution) {
    double smallestStep = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double a = reef::platform::clockSeconds();
        double b = a;
        while (b == a) {
            b = reef::platform::clockSeconds();
        }
        ASSERT_GT(b, a);
        smallestStep = std::min(smallestStep, b - a);
    }
    EXPECT_LT(smallestStep, 1e-3);
}

TEST(PlatformFiles, ExecutablePathExistsAndIsNotADirectory) {
    const std::string path = reef::platform::executablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(reef::platform::pathExists(path));
    EXPECT_FALSE(reef::platform::isDirectory(path));
    EXPECT_FALSE(reef::platform::pathExists(path + ".missing"));
}

// A mouse message carries the modifier keys of its own place in the queue,
// not those of the moment it is taken off: a drag whose moves, release and
// key releases all wait in the queue of one slow frame keeps its keys.
TEST(PlatformMessages, MouseMessagesCarryTheModifierKeysOfTheirPlaceInTheQueue) {
    const int row = 321;  // tells the pushed mouse events from any others
    const auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    };
    const auto motion = [row](int x) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = row;
        return e;
    };
    const auto button = [row](Uint32 type, int x) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = row;
        return e;
    };
    SDL_Event events[] = {
        key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT),
        motion(1),
        button(SDL_MOUSEBUTTONDOWN, 2),
        key(SDL_KEYDOWN, SDLK_LALT, KMOD_LSHIFT | KMOD_LALT),
        motion(3),
        key(SDL_KEYUP, SDLK_LSHIFT, KMOD_LALT),
        key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LALT | KMOD_LCTRL),
        motion(4),
        key(SDL_KEYUP, SDLK_LALT, KMOD_LCTRL),
        key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE),
        button(SDL_MOUSEBUTTONUP, 5),
    };
    for (SDL_Event& e : events) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    std::vector<std::pair<int, unsigned>> seen;  // x and key state of the mouse messages
    reef::platform::pollMessages([&](const reef::platform::Message& m) {
        using Kind = reef::platform::Message::Kind;
        const bool mouse =
            m.kind == Kind::MouseMove || m.kind == Kind::MouseDown || m.kind == Kind::MouseUp;
        if (mouse && m.position.y == row) {
            seen.emplace_back(m.position.x, m.keyState);
        }
    });
    const unsigned shift = 0x08, alt = 0x10, control = 0x20;
    EXPECT_EQ(seen, (std::vector<std::pair<int, unsigned>>{
                        {1, shift}, {2, shift}, {3, shift | alt}, {4, alt | control}, {5, 0}}));
}

}  // namespace
