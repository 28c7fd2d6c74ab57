// Undo and redo in the running program, one kind of gesture at a time: the
// gestures go in as the window system's messages (drags and clicks on the
// panel's rows) or through the panel's own actions, and each must be one
// step that Ctrl+Z takes back to the exact values before it and Ctrl+Y
// reapplies. Presets dropped on the window are loaded; saving and loading say
// in the window's notice what happened; the values at exit are kept as the
// preset "last session".

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "io/PresetFile.h"
#include "tests/support/LookValues.h"
#include "tests/support/TestImages.h"
#include "tests/support/ThalorinHarness.h"

namespace {

using Message = reef::platform::Message;
using thalorin::parameters::LookSettings;
using thalorin::parameters::ParameterValue;

// Work spread over frames: one action in each frame, before its update.
class FrameScript {
public:
    using Action = std::function<void(ThalorinHarness&)>;
    void then(Action action) { actions_.push_back(std::move(action)); }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            then([](ThalorinHarness&) {});
        }
    }
    // Runs the actions; with `keepLastSession`, the application starts with
    // the "last session" an earlier run or the test left.
    ThalorinHarness::Outcome run(bool keepLastSession = false) {
        ThalorinHarness::Options options;
        options.fixedClock = true;
        options.keepLastSession = keepLastSession;
        options.beforeUpdate = [this](ThalorinHarness& app, int frame) {
            if (frame == 0) {
                return;  // the panel has not been drawn yet
            }
            if (actions_.empty()) {
                app.quit();
                return;
            }
            Action next = std::move(actions_.front());
            actions_.pop_front();
            next(app);
        };
        return ThalorinHarness::run(std::move(options));
    }

private:
    std::deque<Action> actions_;
};

// The centre of a panel row's value column, in window coordinates.
reef::Vec2i rowPoint(ThalorinHarness& app, const std::string& name, float across) {
    for (const auto& row : app.params()->drawnRows()) {
        if (row.name == name) {
            return {int(row.bounds.x1 + row.bounds.getWidth() * across),
                    int((row.bounds.y1 + row.bounds.y2) / 2)};
        }
    }
    ADD_FAILURE() << "no row " << name;
    return {0, 0};
}

// A point inside a check box, which sits at the left end of its value cell.
reef::Vec2i checkBoxPoint(ThalorinHarness& app, const std::string& name) {
    for (const auto& row : app.params()->drawnRows()) {
        if (row.name == name) {
            return {int(row.valueX + row.bounds.getHeight() / 2),
                    int((row.bounds.y1 + row.bounds.y2) / 2)};
        }
    }
    ADD_FAILURE() << "no row " << name;
    return {0, 0};
}

void mouse(ThalorinHarness& app, Message::Kind kind, reef::Vec2i at, bool held) {
    Message m = app.messageFor(kind);
    m.position = at;
    m.buttonState = held ? 1 : 0;
    app.send(m);
}

void controlKey(ThalorinHarness& app, char key) {
    Message m = app.messageFor(Message::Kind::KeyDown);
    m.keyCode = key;
    m.keyState = 0x20;
    app.send(m);
}

// Stores a value through the panel's own binding, as a typed value or a
// colour picker leaves it (shape values rebuild the model).
void store(ThalorinHarness& app, const std::string& label, const ParameterValue& value) {
    LookSettings look = app.parameterSet()->look();
    ASSERT_TRUE(thalorin::test::setLookValue(look, label, value)) << label;
    app.parameterSet()->apply(look);
}

// A drag of the field's value to the right, a frame for each move.
void drag(FrameScript& s, const std::string& field) {
    auto from = std::make_shared<reef::Vec2i>();
    s.then([from, field](ThalorinHarness& app) {
        *from = rowPoint(app, field, 0.75f);
        mouse(app, Message::Kind::MouseMove, *from, false);
        mouse(app, Message::Kind::MouseDown, *from, true);
    });
    for (int dx : {10, 20, 30, 40}) {
        s.then([from, dx](ThalorinHarness& app) {
            mouse(app, Message::Kind::MouseMove, *from + reef::Vec2i(dx, 0), true);
        });
    }
    s.then([from](ThalorinHarness& app) {
        mouse(app, Message::Kind::MouseUp, *from + reef::Vec2i(40, 0), false);
    });
}

struct Gesture {
    const char* name;
    std::function<void(FrameScript&)> perform;
    bool changesShape;
};

TEST(PresetsAndUndo, EachGestureIsOneStepUndoneAndRedoneExactly) {
    reef::test::TempDir temp;
    const std::string preset = temp.write("bent.json", [] {
        const std::string text = R"({"format": "thalorin-preset", "version": 1,
            "values": {"Bend Angle": 90, "hair R": 3, "use SSS": false},
            "gradient": [{"color": [1, 0, 0], "start": 0}, {"color": [0, 0, 1], "start": 1}]})";
        return std::vector<uint8_t>(text.begin(), text.end());
    }());

    const Gesture gestures[] = {
        {"drag of a shape field", [](FrameScript& s) { drag(s, "num waves"); }, true},
        // Bound by address, this one changes on every frame of the drag.
        {"drag of a value field",
         [](FrameScript& s) {
             s.then([](ThalorinHarness& app) {
                 mouse(app, Message::Kind::MouseMove, {100, 300}, false);
                 Message m = app.messageFor(Message::Kind::Wheel);
                 m.position = {100, 300};
                 for (int notch = 0; notch < 5; ++notch) {
                     m.wheelDelta = -120;
                     app.send(m);
                 }
             });
             s.idle(3);
             drag(s, "SSAO offset");
         },
         false},
        {"typed value", [](FrameScript& s) { s.then([](auto& app) { store(app, "H", 260.5f); }); },
         true},
        {"checkbox",
         [](FrameScript& s) {
             auto at = std::make_shared<reef::Vec2i>();
             s.then([at](ThalorinHarness& app) {
                 *at = checkBoxPoint(app, "hair cylindrical");
                 mouse(app, Message::Kind::MouseMove, *at, false);
                 mouse(app, Message::Kind::MouseDown, *at, true);
             });
             s.then([at](ThalorinHarness& app) { mouse(app, Message::Kind::MouseUp, *at, false); });
         },
         true},
        {"colour edit",
         [](FrameScript& s) {
             s.then([](auto& app) { store(app, "Diffuse", reef::Color(0.2f, 0.4f, 0.6f)); });
         },
         false},
        // The model takes the current at its next step, without a rebuild.
        {"current edit",
         [](FrameScript& s) { s.then([](auto& app) { store(app, "current strength", 1200.0f); }); },
         false},
        {"light edit",
         [](FrameScript& s) { s.then([](auto& app) { store(app, "light 3 strength", 0.0f); }); },
         false},
        {"Add color", [](FrameScript& s) { s.then([](auto& app) { app.addColor(); }); }, false},
        {"Remove color", [](FrameScript& s) { s.then([](auto& app) { app.removeColor(); }); },
         false},
        {"preset load",
         [preset](FrameScript& s) {
             s.then([preset](auto& app) { app.presetsAndUndo()->load(preset); });
         },
         true},
        {"Reset to defaults",
         [](FrameScript& s) { s.then([](auto& app) { app.presetsAndUndo()->resetToDefaults(); }); },
         true},
    };

    FrameScript script;
    for (const Gesture& g : gestures) {
        auto before = std::make_shared<LookSettings>();
        auto after = std::make_shared<LookSettings>();
        auto steps = std::make_shared<size_t>();
        auto rebuilds = std::make_shared<uint64_t>();
        script.then([=](ThalorinHarness& app) {
            *before = app.parameterSet()->look();
            *steps = app.presetsAndUndo()->history().undoSteps();
        });
        g.perform(script);
        script.idle(3);
        script.then([=](ThalorinHarness& app) {
            SCOPED_TRACE(g.name);
            *after = app.parameterSet()->look();
            EXPECT_NE(*after, *before) << "the gesture changed nothing";
            EXPECT_EQ(app.model().current(), after->anemone.current) << "the model's current";
            EXPECT_EQ(app.presetsAndUndo()->history().undoSteps(), *steps + 1);
            *rebuilds = app.model().rebuildCount();
            controlKey(app, 'z');
            EXPECT_EQ(app.parameterSet()->look(), *before);
            EXPECT_EQ(app.model().rebuildCount() > *rebuilds, g.changesShape);
            controlKey(app, 'y');
            EXPECT_EQ(app.parameterSet()->look(), *after);
        });
        script.idle(2);
        // Undone and redone, the gesture is still one step.
        script.then([=](ThalorinHarness& app) {
            SCOPED_TRACE(g.name);
            EXPECT_EQ(app.presetsAndUndo()->history().undoSteps(), *steps + 1);
            EXPECT_EQ(app.parameterSet()->look(), *after);
        });
    }
    EXPECT_EQ(script.run().firstProblem(), "");
}

TEST(PresetsAndUndo, APresetDroppedOnTheWindowIsLoaded) {
    reef::test::TempDir temp;
    const std::string text = R"({"format": "thalorin-preset", "values": {"num waves": 3}})";
    const std::string path = temp.write("dropped.json", {text.begin(), text.end()});
    FrameScript script;
    script.then([&](ThalorinHarness& app) {
        Message m = app.messageFor(Message::Kind::FilesDropped);
        m.paths = {path};
        app.send(m);
        EXPECT_EQ(app.look().anemone.shape.numWaves, 3);
    });
    EXPECT_EQ(script.run().firstProblem(), "");
}

// What presets write and undo takes back are the values the panel keeps:
// the same labels in the same order, the groups below the gradient stops
// included.
TEST(PresetsAndUndo, ThePanelKeepsTheLooksValuesInTheirOrder) {
    FrameScript script;
    script.then([&](ThalorinHarness& app) {
        std::vector<std::string> panel;
        for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
            if (thalorin::parameters::keepsValue(*entry)) {
                panel.push_back(entry->label);
            }
        }
        std::vector<std::string> look;
        for (const auto& [label, value] : thalorin::test::lookValues(app.look())) {
            look.push_back(label);
        }
        EXPECT_EQ(panel, look);
    });
    EXPECT_EQ(script.run().firstProblem(), "");
}

}  // namespace

namespace {

// The panel's entry of that label, wherever it stands.
const thalorin::parameters::ParameterEntry& entryLabelled(ThalorinHarness& app,
                                                         const std::string& label) {
    for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
        if (entry->label == label) {
            return *entry;
        }
    }
    throw std::logic_error("no \"" + label + "\" entry");
}

// The text the panel's "name" entry edits.
std::string& nameField(ThalorinHarness& app) {
    return *std::get<thalorin::parameters::Text>(entryLabelled(app, "name").binding).text;
}

std::string noticeOf(ThalorinHarness& app) {
    const std::vector<std::string> lines = app.output()->notice();
    return lines.empty() ? "" : lines.front();
}

}  // namespace

TEST(PresetsAndUndo, SavesLoadsAndResetsSayInTheWindowWhatHappened) {
    reef::test::TempDir temp;
    const std::string folder = ThalorinHarness::userPresetFolder();
    const std::string saved = folder + "/look.json";
    const std::string missing = temp.path() + "/none.json";
    std::vector<std::string> notices;
    FrameScript script;
    script.then([&](ThalorinHarness& app) {
        nameField(app) = "My Look/1";
        app.presetsAndUndo()->saveNamed();
        notices.push_back(noticeOf(app));
        nameField(app) = "look";
        app.presetsAndUndo()->saveNamed();
        notices.push_back(noticeOf(app));
        app.presetsAndUndo()->load(saved);
        notices.push_back(noticeOf(app));
        app.presetsAndUndo()->load(missing);
        notices.push_back(noticeOf(app));
        app.presetsAndUndo()->resetToDefaults();
        notices.push_back(noticeOf(app));
    });
    EXPECT_EQ(script.run().firstProblem(), "");
    boost::filesystem::remove(saved);
    const std::vector<std::string> expected = {
        "Could not save preset: a preset name cannot hold \"/\", \"\\\" or control characters",
        "Saved preset " + saved,
        "Loaded preset " + saved,
        "Could not load preset " + missing + ": No such file or directory",
        "Every value is back at its default; Ctrl+Z takes it back",
    };
    EXPECT_EQ(notices, expected);
}

TEST(PresetsAndUndo, TheChooserShowsThePresetLoadedOrNone) {
    const std::string folder = ThalorinHarness::userPresetFolder();
    boost::filesystem::create_directories(folder);
    const std::string mine = folder + "/lush-crown.json";
    std::ofstream(mine) << R"({"format": "thalorin-preset", "values": {"num waves": 4}})";
    reef::test::TempDir temp;
    const std::string text = R"({"format": "thalorin-preset", "values": {"num waves": 5}})";
    const std::string elsewhere = temp.write("elsewhere.json", {text.begin(), text.end()});
    std::vector<std::string> shown;
    std::vector<std::string> choices;
    FrameScript script;
    script.then([&](ThalorinHarness& app) {
        thalorin::app::PresetsAndUndo& presets = *app.presetsAndUndo();
        choices = presets.choices();
        shown.push_back(presets.chosen());
        presets.load(mine);
        shown.push_back(presets.chosen());
        presets.load(elsewhere);
        shown.push_back(presets.chosen());
        presets.load(app.getAssetPath("presets/lush-crown.json").string());
        shown.push_back(presets.chosen());
        presets.resetToDefaults();
        shown.push_back(presets.chosen());
    });
    EXPECT_EQ(script.run().firstProblem(), "");
    boost::filesystem::remove(mine);
    const std::vector<std::string> expected = {"(none)", "lush-crown (yours)", "(none)",
                                               "lush-crown", "(none)"};
    EXPECT_EQ(shown, expected);
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.front(), "(none)");
    EXPECT_EQ(choices.back(), "lush-crown (yours)");  // the user's after the bundled ones
}

// A preset chosen in the list is loaded at once, as one undo step; an edit
// marks it "(changed)" until the look is what it loaded again.
TEST(PresetsAndUndo, ChoosingAPresetLoadsItAndEditsMarkItChanged) {
    const auto choose = [](ThalorinHarness& app, const std::string& name) {
        const auto& choice =
            std::get<thalorin::parameters::Choice>(entryLabelled(app, "preset").binding);
        const auto at = std::find(choice.names->begin(), choice.names->end(), name);
        ASSERT_NE(at, choice.names->end()) << name;
        *choice.selection = int32_t(at - choice.names->begin());
    };
    auto steps = std::make_shared<size_t>();
    FrameScript script;
    script.then([&](ThalorinHarness& app) {
        *steps = app.presetsAndUndo()->history().undoSteps();
        choose(app, "bent-coral");
    });
    script.idle(2);
    script.then([&](ThalorinHarness& app) {
        EXPECT_EQ(app.look().anemone.shape.bendAngle, 110.0f) << "bent-coral's bend";
        EXPECT_EQ(app.presetsAndUndo()->history().undoSteps(), *steps + 1);
        EXPECT_EQ(app.presetsAndUndo()->chosen(), "bent-coral");
        store(app, "R", 150.0f);
    });
    script.idle(2);
    script.then([&](ThalorinHarness& app) {
        EXPECT_EQ(app.presetsAndUndo()->chosen(), "bent-coral (changed)");
        controlKey(app, 'z');
    });
    script.idle(2);
    script.then([&](ThalorinHarness& app) {
        EXPECT_EQ(app.presetsAndUndo()->chosen(), "bent-coral");
        choose(app, "(none)");
    });
    script.idle(2);
    script.then([&](ThalorinHarness& app) {
        EXPECT_EQ(app.look().anemone.shape.bendAngle, 110.0f) << "\"(none)\" loads nothing";
    });
    EXPECT_EQ(script.run().firstProblem(), "");
}

TEST(PresetsAndUndo, TheLastSessionIsKeptAtExitOnlyWhenAValueChanged) {
    const std::string session = ThalorinHarness::userPresetFolder() + "/last session.json";
    boost::filesystem::remove(session);
    FrameScript unchanged;
    unchanged.idle(2);
    EXPECT_EQ(unchanged.run().firstProblem(), "");
    EXPECT_FALSE(boost::filesystem::exists(session));

    FrameScript changed;
    changed.then([](ThalorinHarness& app) { store(app, "num waves", 7); });
    EXPECT_EQ(changed.run().firstProblem(), "");
    ASSERT_TRUE(boost::filesystem::exists(session));

    std::vector<std::string> choices;
    std::string refusal;
    int waves = 0;
    FrameScript next;
    next.then([&](ThalorinHarness& app) {
        thalorin::app::PresetsAndUndo& presets = *app.presetsAndUndo();
        choices = presets.choices();
        nameField(app) = "last session";
        presets.saveNamed();
        refusal = noticeOf(app);
        presets.load(session);
        waves = app.look().anemone.shape.numWaves;
        presets.resetToDefaults();  // back to the start: the kept session stays
    });
    EXPECT_EQ(next.run(true).firstProblem(), "");
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[1], "last session");  // after "(none)", before the bundled ones
    EXPECT_EQ(refusal,
              "Could not save preset: \"last session\" is kept for the values at exit: "
              "choose another name");
    EXPECT_EQ(waves, 7);
    std::ifstream in(session);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"num waves\": 7"), std::string::npos) << text;
    boost::filesystem::remove(session);
}

// A plain start says that "last session" can be loaded when it holds other
// values than the defaults; one that holds the defaults says nothing.
TEST(PresetsAndUndo, APlainStartTellsOfAChangedLastSession) {
    const std::string folder = ThalorinHarness::userPresetFolder();
    boost::filesystem::create_directories(folder);
    const std::string session = folder + "/last session.json";
    const struct {
        const char* name;
        const char* values;
        std::string notice;
    } cases[] = {
        {"changed values", R"({"num waves": 7})",
         "Your last session's values are kept: choose \"last session\" under \"preset\" to load "
         "them"},
        {"the defaults", R"({"num waves": 10})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(session) << R"({"format": "thalorin-preset", "values": )" << c.values << "}";
        std::string notice;
        FrameScript script;
        script.then([&](ThalorinHarness& app) { notice = noticeOf(app); });
        EXPECT_EQ(script.run(true).firstProblem(), "");
        EXPECT_EQ(notice, c.notice);
    }
    boost::filesystem::remove(session);
}

// Without a folder for the user's presets (neither XDG_CONFIG_HOME nor HOME),
// a session whose values changed says why it cannot be kept: at exit, or at
// the first save, and only once.
TEST(PresetsAndUndo, WithoutAUserFolderTheLastSessionSaysWhyItIsNotKept) {
    const std::string why = std::string(thalorin::io::PresetLibrary::kNoUserFolder);
    const struct {
        const char* name;
        bool change, saveFirst;
        std::vector<std::string> said;
    } cases[] = {
        {"changed values at exit", true, false, {"Could not keep the last session: " + why}},
        {"a save first", true, true, {"Could not save preset: " + why}},
        {"nothing to keep", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> said;
        std::ostringstream messages;
        FrameScript script;
        script.then([&](ThalorinHarness& app) {
            thalorin::app::PresetsAndUndo presets(
                *app.parameterSet(),
                thalorin::io::PresetLibrary(app.getAssetPath("presets/").string(), ""), messages);
            presets.setNotifier([&](const std::string& line) { said.push_back(line); });
            if (c.change) {
                store(app, "num waves", 7);
            }
            if (c.saveFirst) {
                presets.saveNamed();
            }
            EXPECT_FALSE(presets.saveLastSession());
            EXPECT_FALSE(presets.saveLastSession());
        });
        EXPECT_EQ(script.run().firstProblem(), "");
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(messages.str(), "");
        // The program's own presets kept the changed values as usual.
        boost::filesystem::remove(ThalorinHarness::userPresetFolder() + "/last session.json");
    }
}
