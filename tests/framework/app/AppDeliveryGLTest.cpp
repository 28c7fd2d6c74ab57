// Runs real, short-lived applications in a hidden-window session: the launch
// sequence, event delivery through the signals and full-screen switching.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/app/AppBasic.h"
#include "framework/app/GlWindowBackEnd.h"

namespace {

using reef::Vec2i;
using reef::app::AppBasic;
using reef::app::MouseEvent;
using reef::platform::Message;

// The tests keep this record outside the application and hand it in by pointer, so they can read
// it after executeLaunch returns. calls holds hook names in the order the hooks ran, and
// resizeSizes holds the window size seen by each resize hook.
struct Journal {
    std::vector<std::string> calls;
    std::vector<MouseEvent> mouseDowns;
    std::vector<Vec2i> resizeSizes;
    int framesRun = 0;
};

// Runs `script` during its first update, then quits.
class ScriptedApp : public AppBasic {
public:
    using Script = std::function<void(ScriptedApp&)>;
    // The journal is not owned: it must outlive the launch, which each test ensures by keeping it
    // on its own stack.
    ScriptedApp(Journal* journal, Script script) : journal_(journal), script_(std::move(script)) {}

    void prepareSettings(Settings* settings) override { settings->setWindowSize(320, 240); }
    void setup() override { journal_->calls.push_back("setup"); }
    void resize() override {
        journal_->calls.push_back("resize");
        // Read inside the hook, so each entry is the size the hook saw: 320x240 at launch, then
        // whatever each later resize delivered.
        journal_->resizeSizes.push_back(getWindowSize());
    }
    void update() override {
        // The post-increment makes the script run only on the first frame. quit() is called on
        // every frame, and LaunchRunsTheHooksInOrder shows that frame's draw still runs before
        // shutdown.
        if (journal_->framesRun++ == 0) {
            journal_->calls.push_back("update");
            script_(*this);
        }
        quit();
    }
    void draw() override { journal_->calls.push_back("draw"); }
    void shutdown() override { journal_->calls.push_back("shutdown"); }
    void mouseDown(MouseEvent event) override { journal_->mouseDowns.push_back(event); }

    // Hands a message straight to handleMessage, so a test can fake input or window changes
    // without the window system producing them.
    void send(const Message& m) { handleMessage(m); }
    // Builds a left-button press at (x, y), addressed to this application's window by its native
    // id; buttonState 0x1 is the held mask with only that button down.
    Message mouseDownAt(int x, int y) {
        Message m;
        m.kind = Message::Kind::MouseDown;
        m.windowId = getWindow()->getNativeId();
        m.button = reef::platform::MouseButton::Left;
        m.buttonState = 0x1;
        m.position = {x, y};
        return m;
    }

private:
    Journal* journal_;
    Script script_;
};

// Runs a fresh ScriptedApp on a single-sampled back end with no command-line arguments and returns
// executeLaunch's exit code.
int launch(Journal* journal, ScriptedApp::Script script) {
    return AppBasic::executeLaunch(std::make_unique<ScriptedApp>(journal, std::move(script)),
                                   std::make_shared<reef::app::GlWindowBackEnd>(0), "Test", 0,
                                   nullptr);
}

TEST(AppDelivery, LaunchRunsTheHooksInOrder) {
    Journal journal;
    EXPECT_EQ(launch(&journal, [](ScriptedApp&) {}), 0);
    // Expects one resize before the first update and exactly one update and draw, because update
    // quits on the first frame.
    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{"setup", "resize", "update", "draw", "shutdown"}));
    ASSERT_EQ(journal.resizeSizes.size(), 1u);
    EXPECT_EQ(journal.resizeSizes[0], Vec2i(320, 240));
}

TEST(AppDelivery, AHandledEventNeverReachesTheApplication) {
    Journal journal;
    launch(&journal, [](ScriptedApp& app) {
        auto window = app.getWindow();
        // A listener that takes clicks on the left half of the window.
        const int half = window->getWidth() / 2;
        // With the 320-wide window, half is 160: the press at x = 10 is marked handled and must
        // not reach mouseDown, while x = 200 must.
        window->getSignalMouseDown().connect([half](MouseEvent& e) {
            if (e.getX() < half) {
                e.setHandled();
            }
        });
        app.send(app.mouseDownAt(10, 10));
        app.send(app.mouseDownAt(200, 10));
    });
    ASSERT_EQ(journal.mouseDowns.size(), 1u);
    EXPECT_EQ(journal.mouseDowns[0].getX(), 200);
    EXPECT_TRUE(journal.mouseDowns[0].isLeft());
}

TEST(AppDelivery, ResizeListenersCannotStopTheResizeHook) {
    Journal journal;
    int listenerCalls = 0;
    launch(&journal, [&](ScriptedApp& app) {
        app.getWindow()->getSignalResize().connect([&] { ++listenerCalls; });
        Message m;
        m.kind = Message::Kind::Resized;
        m.windowId = app.getWindow()->getNativeId();
        m.size = {400, 300};
        app.send(m);
        // The first message changes the size and fires both the listener and the hook; the repeat,
        // at an unchanged size, fires neither. That gives one listener call and two recorded
        // sizes, the launch's and 400x300.
        app.send(m);  // the same size again delivers nothing new
    });
    EXPECT_EQ(listenerCalls, 1);
    ASSERT_EQ(journal.resizeSizes.size(), 2u);
    EXPECT_EQ(journal.resizeSizes[1], Vec2i(400, 300));
}

TEST(AppDelivery, ResizeLoadsTheWindowMatrices) {
    Journal journal;
    std::vector<float> corner;
    launch(&journal, [&](ScriptedApp& app) {
        // The window's top-left pixel is the origin and y grows downwards.
        GLfloat projection[16], modelView[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        // Takes the point (x, y, 0, 1) through the model-view and then the projection. Both arrays
        // are column-major, so row r of column c sits at 4c + r. The result is divided by w to
        // give normalised device coordinates.
        auto toNdc = [&](float x, float y) {
            float eye[4], clip[4];
            for (int r = 0; r < 4; ++r) {
                eye[r] = modelView[r] * x + modelView[4 + r] * y + modelView[12 + r];
            }
            for (int r = 0; r < 4; ++r) {
                clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] +
                          projection[8 + r] * eye[2] + projection[12 + r] * eye[3];
            }
            return std::vector<float>{clip[0] / clip[3], clip[1] / clip[3]};
        };
        corner = toNdc(0, 0);
        // The window's far corner (width, height) must land at NDC (1, -1), and the origin at (-1,
        // 1).
        auto far = toNdc(float(app.getWindowWidth()), float(app.getWindowHeight()));
        corner.insert(corner.end(), far.begin(), far.end());
    });
    ASSERT_EQ(corner.size(), 4u);
    EXPECT_NEAR(corner[0], -1.0f, 1e-4);
    EXPECT_NEAR(corner[1], 1.0f, 1e-4);
    EXPECT_NEAR(corner[2], 1.0f, 1e-4);
    EXPECT_NEAR(corner[3], -1.0f, 1e-4);
}

TEST(AppDelivery, FullScreenTogglesRestoreTheWindowedSize) {
    Journal journal;
    Vec2i fullSize, restored;
    bool stillFull = false;
    launch(&journal, [&](ScriptedApp& app) {
        auto window = app.getWindow();
        window->setFullScreen(true);
        fullSize = window->getSize();
        // A second request for the state already in force must not add a resize, which the count
        // of three below relies on.
        window->setFullScreen(true);  // no change, no resize
        stillFull = window->isFullScreen();
        window->setFullScreen(false);
        restored = window->getSize();
    });
    // The full-screen size is compared with the platform's main display area, so the test holds on
    // any screen size.
    const reef::Area display = reef::platform::mainDisplayArea();
    EXPECT_EQ(fullSize, Vec2i(display.getWidth(), display.getHeight()));
    EXPECT_TRUE(stillFull);
    EXPECT_EQ(restored, Vec2i(320, 240));
    // setup's resize, entering, leaving.
    ASSERT_EQ(journal.resizeSizes.size(), 3u);
    EXPECT_EQ(journal.resizeSizes[1], fullSize);
    EXPECT_EQ(journal.resizeSizes[2], Vec2i(320, 240));
}

// The application's own GL objects go in its destructor: closing the window
// by the window manager must leave their context until then (a GL call
// without one aborts the program).
TEST(AppDelivery, ClosingTheLastWindowQuitsAndKeepsTheContextForShutdown) {
    Journal journal;
    bool validAfterClose = false;
    GLint viewportAtShutdown[4] = {};
    // Its shutdown reads the GL viewport after the base hook has recorded "shutdown". A 320x240
    // answer shows the window's context was still current then.
    class ClosingApp : public ScriptedApp {
    public:
        using ScriptedApp::ScriptedApp;
        GLint* viewport = nullptr;
        void shutdown() override {
            ScriptedApp::shutdown();
            glGetIntegerv(GL_VIEWPORT, viewport);
        }
    };
    // The script sends a close request as the window manager would, then checks that the window is
    // still valid and that only a quit has been requested.
    auto app = std::make_unique<ClosingApp>(&journal, [&](ScriptedApp& app) {
        auto window = app.getWindow();
        Message m;
        m.kind = Message::Kind::CloseRequested;
        m.windowId = window->getNativeId();
        app.send(m);
        validAfterClose = window->isValid();
        EXPECT_TRUE(app.isQuitRequested());
    });
    // This must come before the move below: once ownership passes to executeLaunch, app no longer
    // points at the application.
    app->viewport = viewportAtShutdown;
    EXPECT_EQ(
        AppBasic::executeLaunch(std::move(app), std::make_shared<reef::app::GlWindowBackEnd>(0),
                                "Test", 0, nullptr),
        0);
    EXPECT_TRUE(validAfterClose);
    EXPECT_EQ(journal.calls.back(), "shutdown");
    EXPECT_EQ(viewportAtShutdown[2], 320);
    EXPECT_EQ(viewportAtShutdown[3], 240);
}

}  // namespace
