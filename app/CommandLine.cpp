/*
 * Parses and checks the command line, then either returns no value so that the interactive session
 * starts, or carries out one job that ends the program and returns its exit code. CLI11 options
 * fill locals and StartOptions through validators that check form and range. Checks after the
 * parse then tie the options together, and each output path is checked before any work begins. For
 * an export or a written preset, a LookModel is built from the preset, then the random seed, then
 * each --set in turn, and the mesh, animation or preset is written. Exit code 2 stands for bad
 * input or a failed write, 1 for a missing assets folder or unreadable normal maps.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>

#include "framework/app/AssetSearch.h"
#include "framework/platform/Platform.h"
#include "io/AnimatedExport.h"
#include "io/AtomicFile.h"
#include "io/MeshExport.h"
#include "io/PresetFile.h"
#include "io/PresetLibrary.h"
#include "io/SwayRecorder.h"
#include "io/VideoEncoder.h"
#include "model/FixedStepClock.h"
#include "model/LoopPlan.h"
#include "parameters/LookModel.h"
#include "parameters/RandomLook.h"
#include "render/TextureDirectory.h"

namespace thalorin::app {

namespace {

// Upper bound on simulated seconds. Each end point is held to it: --time plus --settle, the
// animation's end, the last frame and a loop's tail.
constexpr double kMaxTime = 3600.0;
// Caps both --frames and the number of samples of a --duration animation.
constexpr int kMaxFrames = 100000;
constexpr double kMaxDuration = 600.0;

std::string version() {
    return std::string("thalorin ") + THALORIN_VERSION;
}

// The extension with its dot, lower-cased byte by byte, so ".PNG" compares equal to ".png"; empty
// when there is none. The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lowerExtension(const std::string& path) {
    std::string extension = boost::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

// Why a file cannot be written at `path`, or empty: its folder (the folder of
// the file a link names) must exist and be writable, and the path must not
// name a folder, a device or anything else that is not a regular file.
std::string cannotWrite(const std::string& path) {
    namespace fs = boost::filesystem;
    // These are tested on the text alone, so a trailing slash, "." or ".." is refused even when
    // nothing exists at the path yet.
    if (path.empty() || path.back() == '/' || fs::path(path).filename_is_dot() ||
        fs::path(path).filename_is_dot_dot()) {
        return "it names a folder, not a file";
    }
    // The error_code overloads make a missing or unreadable path test false instead of throwing.
    boost::system::error_code error;
    if (fs::is_directory(path, error)) {
        return "it is a folder";
    }
    // A non-empty answer describes what stands at the path, and is given as "it is ...".
    if (const std::string why = thalorin::io::notReplaceable(path); !why.empty()) {
        return "it is " + why;
    }
    fs::path file;
    // A FileWriteExc while resolving the written path is reported with the system's text for
    // ELOOP.
    try {
        file = thalorin::io::writtenPath(path);
    } catch (const thalorin::io::FileWriteExc&) {
        return std::strerror(ELOOP);
    }
    // A bare file name has no parent path, so the current folder is the one tested.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error)) {
        return "there is no folder " + folder.string();
    }
    // access() tests write permission on the folder; on refusal errno's text, such as "Permission
    // denied", is the reason.
    if (::access(folder.c_str(), W_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

// Numbers on the command line are written as plain decimals: "16", "0.5",
// not "0x10", "1e1" or "inf".
const CLI::Validator kPlainDecimal(
    [](std::string& text) -> std::string {
        // Accepts "16", "+0.5", "5." and ".5"; refuses "1e1", "0x10", "inf", "nan", "-" and the
        // empty text. The regex is built once and matched against the whole text.
        static const std::regex form("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)");
        return std::regex_match(text, form) ? "" : "\"" + text + "\" is not a plain decimal number";
    },
    "");

// A seed: a plain whole number from 0 to kMaxLookSeed.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        // At most ten digits, so std::stoll cannot overflow before the comparison with
        // kMaxLookSeed. A minus sign never matches, so negative seeds are refused by form.
        static const std::regex form("\\+?[0-9]{1,10}");
        if (std::regex_match(text, form) &&
            std::stoll(text) <= thalorin::parameters::kMaxLookSeed) {
            return "";
        }
        return "\"" + text + "\" is not a whole number from 0 to " +
               std::to_string(thalorin::parameters::kMaxLookSeed);
    },
    "");

// A unit of length io::lengthScale knows.
const CLI::Validator kLengthUnit(
    [](std::string& text) -> std::string {
        // An empty answer passes in CLI11; any unit lengthScale cannot scale gets the list of
        // known units.
        return thalorin::io::lengthScale(text)
                   ? ""
                   : "\"" + text + "\" is not a unit: use " + thalorin::io::knownLengthUnits();
    },
    "");

// A bound as a person writes it: "3600", "0.001".
std::string shortest(double value) {
    // With fifteen significant digits a bound like 0.001 or 3600 prints as written, and stream
    // formatting adds no trailing zeros.
    std::ostringstream text;
    text << std::setprecision(15) << value;
    return text.str();
}

// A range check whose message names the value as typed and the bounds in
// their shortest form ("Value 5000 not in range 0 to 3600").
CLI::Validator inRange(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            // strtod must use up the whole text. Anything else is passed here so that the
            // kPlainDecimal check, added after this one, gives the reason.
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0') {
                return "";  // not a number: the plain-decimal check says why
            }
            // Both bounds are inclusive. --duration 0 therefore passes here and is refused after
            // the parse.
            if (value >= lo && value <= hi) {
                return "";
            }
            return "Value " + text + " not in range " + shortest(lo) + " to " + shortest(hi);
        },
        "");
}

// "WxH" with both at least 1. A side past what GL can name at all is refused
// here; one past what this driver renders is named by the render job, which
// asks the driver.
bool parseSize(const std::string& text, int& width, int& height, std::string& error) {
    // Only digits and a lower-case x, matched against the whole text: "1920X1080" and " 1920x1080"
    // fail here.
    static const std::regex form("([0-9]+)x([0-9]+)");
    std::smatch match;
    if (!std::regex_match(text, match, form)) {
        error = "--size: \"" + text + "\" is not WIDTHxHEIGHT, such as 1920x1080";
        return false;
    }
    const auto side = [](const std::string& digits) -> std::optional<int> {
        // Leading zeros are skipped before the digits are counted, so "0001920" is not refused as
        // too long. With all zeros, first equals the size.
        const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
        // More than ten significant digits cannot fit an int, and stoll is never given them. A
        // ten-digit side such as 2147483648 passes this test and is refused by the comparison
        // below.
        if (digits.size() - first > 10) {
            return std::nullopt;
        }
        // An all-zero side such as "000" becomes 0 without calling stoll on an empty string, which
        // would throw.
        const long long value = first == digits.size() ? 0 : std::stoll(digits.substr(first));
        return value <= std::numeric_limits<int>::max() ? std::optional<int>(int(value))
                                                        : std::nullopt;
    };
    const std::optional<int> w = side(match[1]);
    const std::optional<int> h = side(match[2]);
    if (!w || !h) {
        error = "--size: " + text + " is too large: no driver renders a side of more than " +
                std::to_string(std::numeric_limits<int>::max()) + " pixels";
        return false;
    }
    width = *w;
    height = *h;
    // A zero side matches the form and fits an int, so "0x1080" is refused only here.
    if (width < 1 || height < 1) {
        error = "--size: " + text + " has no pixels; both sides must be at least 1";
        return false;
    }
    return true;
}

// Seconds to at most three decimals, as a person writes them: "0.05", "56".
std::string secondsText(double seconds) {
    char text[64];
    // %.3f rounds to three decimals; the trailing zeros and then a bare dot are cut. 0.05 gives
    // "0.050", then "0.05"; 56 gives "56.000", then "56.", then "56".
    std::snprintf(text, sizeof text, "%.3f", seconds);
    std::string trimmed = text;
    trimmed.erase(trimmed.find_last_not_of('0') + 1);
    if (trimmed.back() == '.') {
        trimmed.pop_back();
    }
    // A tiny negative value rounds to "-0.000" and trims to "-0", which is shown as "0".
    return trimmed == "-0" ? "0" : trimmed;
}

// Samples of an animation of `duration` seconds at `fps`: at 0, 1 / fps, ...
// up to the duration.
size_t swaySampleCount(double duration, double fps) {
    // One sample per whole interval of 1 / fps, plus the one at 0: 2 s at 30 fps gives floor(60) +
    // 1 = 61. The 1e-6 keeps a product that falls just below a whole number, such as 59.9999999,
    // from losing a sample.
    return static_cast<size_t>(std::floor(duration * fps + 1e-6)) + 1;
}

// --loop's seconds against the `length` seconds of the clip or animation it
// loops, from `time` on; throws the error to report.
void checkLoop(double loop, double time, double length, const char* what, bool looped) {
    // looped is false when neither --frames nor --duration was given.
    if (!looped) {
        throw CLI::RequiresError("--loop", "--frames or --duration");
    }
    // !(loop > 0) also refuses NaN, for which every comparison is false.
    if (!std::isfinite(loop) || !(loop > 0)) {
        throw CLI::ValidationError("--loop", "a loop blends more than 0 seconds");
    }
    // The 1e-9 slack lets a loop equal to a clip length that frames / fps cannot hold exactly,
    // such as 10 / 3, pass.
    if (loop > length + 1e-9) {
        throw CLI::ValidationError("--loop", shortest(loop) + " s is longer than the " + what +
                                                 "'s " + secondsText(length) + " s");
    }
    // The simulation runs loop seconds past the end, so the tail too must stay within kMaxTime.
    // From 3000 s, a 500 s clip with a 200 s loop runs to 3700 s and is refused.
    if (time + length + loop > kMaxTime) {
        throw CLI::ValidationError("--loop", "the simulation would run to " +
                                                 shortest(time + length + loop) + " s, past " +
                                                 shortest(kMaxTime) + " s");
    }
}

// Stepping's progress towards `to`, when a line is due.
void showStepping(ProgressLine& line, double now, double to) {
    // due() decides whether a line is shown now; now / to is the fraction done.
    if (line.due()) {
        line.show(steppingText(to, now / to));
    }
}

// The folder an export's file is written in, where its spool goes too.
std::string folderOfFile(const std::string& path) {
    // The spool goes in the folder the file is actually written in. For a bare name the parent
    // path is empty, so "." is used.
    const boost::filesystem::path folder =
        boost::filesystem::path(thalorin::io::writtenPath(path)).parent_path();
    return folder.empty() ? "." : folder.string();
}

// The sway from `time` on for `duration` seconds, written to `path` with its
// lengths times `scale`, a loop whose first `loop` seconds blend with those
// after the end when above 0; the exit code. Stepping to `time` and sampling (the tail's samples
// too) show their progress on `errors` once they take more than a second.
int exportSway(thalorin::model::AnemoneModel& model,
               const thalorin::model::GradientSettings& gradient, const std::string& path,
               double time, double duration, double fps, double loop, double scale,
               const StartOptions& options, std::ostream& output, std::ostream& errors) {
    // The format is dereferenced without a test: the caller has already refused paths that are
    // neither .glb nor .gltf.
    const size_t count = swaySampleCount(duration, fps);
    const thalorin::io::MeshFormat format = *thalorin::io::meshFormatForPath(path);
    // The size is estimated before any stepping, so an animation too large for the file is refused
    // at once. 1048576 bytes count as one MB in the message.
    const double bytes = thalorin::io::swayFileBytes(model, count, format);
    if (bytes > thalorin::io::kMaxSwayBytes) {
        errors << "thalorin: " << path << ": " << count << (count == 1 ? " sample" : " samples")
               << " of " << model.tubeKnots().size() << " tentacles would take "
               << static_cast<long long>(std::ceil(bytes / 1048576.0)) << " MB, past "
               << static_cast<long long>(thalorin::io::kMaxSwayBytes / 1048576.0)
               << " MB; lower --duration or --fps" << std::endl;
        return 2;
    }
    try {
        // The plan holds the sample times. Progress is counted against times.size(), which covers
        // the loop tail's samples too, while the summary reports count.
        const thalorin::model::LoopPlan plan =
            thalorin::model::loopPlan(time, count, fps, duration, loop);
        const std::vector<double>& times = plan.times;
        ProgressLine stepping(errors, options.errorsOnTerminal, 1.0, options.progressClock);
        std::optional<ProgressLine> sampling;
        // A call with 0 samples means the model is still stepping to the first sample time. The
        // first call with samples closes the stepping line before the sampling line opens, so the
        // two never mix. The last sample always finishes its line, even when no line is due.
        const auto progress = [&](double now, size_t samples) {
            if (samples == 0) {
                showStepping(stepping, now, times.front());
                return;
            }
            if (!sampling) {
                stepping.finish(steppingText(times.front(), 1.0));
                sampling.emplace(errors, options.errorsOnTerminal, 1.0, options.progressClock);
            }
            if (samples == times.size()) {
                sampling->finish(countText("sample", samples, times.size(), sampling->elapsed()));
            } else if (sampling->due()) {
                sampling->show(countText("sample", samples, times.size(), sampling->elapsed()));
            }
        };
        // recordSway steps the model itself and calls progress as it goes; its spool lives beside
        // the output file.
        thalorin::io::SwayRecorder recorder =
            thalorin::io::recordSway(model, gradient, times, folderOfFile(path), progress);
        recorder.closeLoop(plan);
        // Deviations are printed as warnings and do not change the exit code.
        for (const std::string& line : recorder.deviations()) {
            errors << "thalorin: " << line << std::endl;
        }
        const thalorin::io::SwayRecording& recording = recorder.recording();
        thalorin::io::writeSwayFile(path, recording, scale);
        // Only what the file holds: tentacles without triangles are left out.
        size_t tentacles = 0;
        size_t vertices = 0;
        for (const thalorin::io::SkinnedTentacle& tentacle : recording.tentacles) {
            if (const size_t written = thalorin::io::writtenVertexCount(tentacle.mesh)) {
                ++tentacles;
                vertices = written;
            }
        }
        output << "Wrote " << path << ": body " << thalorin::io::writtenVertexCount(recording.body)
               << " vertices, " << tentacles << " tentacles of " << vertices << " vertices, "
               << count << (count == 1 ? " sample" : " samples") << " over "
               << secondsText(recording.times.back() - recording.times.front()) << " s"
               << std::endl;
        return 0;
    } catch (const thalorin::io::FileWriteExc& e) {
        errors << "thalorin: cannot write the animation " << e.what() << std::endl;
    } catch (const std::exception& e) {
        errors << "thalorin: cannot write the animation " << path << ": " << e.what() << std::endl;
    }
    return 2;
}

// Where no file `preset` names, a preset the panel lists by that name (a
// bundled one, then the user's) stands in; empty, or why neither is there.
std::string resolvePresetName(std::string& preset, const boost::filesystem::path& assets) {
    namespace fs = boost::filesystem;
    boost::system::error_code error;
    // symlink_status counts a dangling link as a file, so a library name never replaces it. "-"
    // stands for standard input, and empty means no preset.
    if (preset.empty() || preset == "-" || fs::exists(fs::symlink_status(preset, error))) {
        return "";
    }
    // The bundled presets under the assets folder are searched first, then the user's folder, as
    // the comment on this function says.
    const thalorin::io::PresetLibrary library(
        (assets / "presets").string(), thalorin::io::PresetLibrary::userFolderFromEnvironment());
    const std::string path = library.pathOfName(preset);
    if (path.empty()) {
        return preset + ": no such file, and no preset of that name";
    }
    // The name is replaced in place by the file's path, which the preset reading then opens.
    preset = path;
    return "";
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv, StartOptions& options,
                                     std::ostream& output, std::ostream& errors) {
    CLI::App cli("Shape, animate and shade a procedural sea anemone live.", "thalorin");
    cli.footer(
        "At exit, a session's values, when changed, are kept as the preset \"last session\" in "
        "$XDG_CONFIG_HOME/thalorin/presets/ (~/.config/thalorin/presets/ by default).");
    CLI::Option* presetOption =
        cli.add_option("--preset", options.presetPath,
                       "Start with the preset FILE, or the one the panel lists as NAME, applied "
                       "(-: standard input)")
            ->option_text("FILE|NAME");
    CLI::Option* writePreset =
        cli.add_option("--write-preset", options.writePresetPath,
                       "Write the preset the program would start with to FILE (-: standard "
                       "output), then end")
            ->option_text("FILE");
    // Read as a 64-bit number so that kSeed, not the conversion, refuses values past the 32-bit
    // range.
    int64_t seed = 0;
    CLI::Option* randomOption =
        cli.add_option("--random", seed,
                       "Apply the random look of SEED (0 to 2147483647), after --preset")
            ->option_text("SEED")
            ->check(kSeed);
    // Each --set takes one value and TakeAll keeps every occurrence, in the order typed; they are
    // applied in that order.
    cli.add_option("--set", options.settings,
                   "Set the panel entry LABEL to VALUE, as a preset writes it (colours as "
                   "r,g,b), after --preset and --random; gradient=START:#RRGGBB,... sets every "
                   "colour stop; repeatable")
        ->option_text("LABEL=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    std::string exportPath;
    std::string renderPath;
    std::string sizeText;
    double time = 0;
    double settle = 0;
    int frames = 0;
    double fps = 30;
    double duration = 0;
    double loop = 0;
    std::string units = "model";
    CLI::Option* exportOption =
        cli.add_option("--export", exportPath,
                       "Write the model's meshes to FILE (.glb, .gltf, .ply or .obj) at --time, "
                       "without a window, then end")
            ->option_text("FILE");
    CLI::Option* renderOption =
        cli.add_option("--render", renderPath,
                       "Render the frame at --time off-screen to FILE.png, then end (needs a "
                       "display); with --frames, FILE is a pattern with a counter, such as "
                       "frames/f-%04d.png, or a clip: FILE.mp4 (H.264), FILE.webm (VP9) or "
                       "FILE.gif. A --preset's \"camera\" sets the view, its "
                       "\"View\" values hide the ball or light markers or make the picture "
                       "transparent (RGBA)")
            ->option_text("FILE");
    CLI::Option* frameOption =
        cli.add_flag("--frame", options.frameModel,
                     "With --render: move the camera, looking the same way, so that the model "
                     "fills the first picture with a small margin, centred (a --preset's "
                     "\"camera\" is kept without it)");
    CLI::Option* timeOption =
        cli.add_option("--time", time, "Seconds of simulated time, 0 to 3600 (default 0)")
            ->option_text("T")
            ->check(inRange(0.0, kMaxTime));
    CLI::Option* settleOption =
        cli.add_option("--settle", settle,
                       "Seconds the simulation runs before --time starts counting, so that the "
                       "tentacles have left the straight rods they start as; 0 to 3600 (default "
                       "0; 2 is plenty)")
            ->option_text("S")
            ->check(inRange(0.0, kMaxTime));
    CLI::Option* sizeOption =
        cli.add_option("--size", sizeText, "Size of the rendered pictures (default 875x700)")
            ->option_text("WxH");
    CLI::Option* framesOption =
        cli.add_option("--frames", frames, "Render a sequence or clip of N frames, 1 to 100000")
            ->option_text("N")
            ->check(inRange(1, kMaxFrames));
    CLI::Option* durationOption =
        cli.add_option("--duration", duration,
                       "With --export to .glb or .gltf: the sway of D seconds from --time on as "
                       "an animation, sampled --fps times a second; D above 0, up to 600")
            ->option_text("D")
            ->check(inRange(0.0, kMaxDuration));
    CLI::Option* fpsOption =
        cli.add_option("--fps", fps,
                       "Frames, or samples of --duration, per second of simulated time, 0.001 to "
                       "1000 (default 30; a GIF at most 50)")
            ->option_text("F")
            ->check(inRange(0.001, 1000.0));
    CLI::Option* loopOption =
        cli.add_option("--loop", loop,
                       "With --frames or --duration: a seamless loop of the clip's or "
                       "animation's D seconds. The simulation runs B seconds past the end, and "
                       "those blend into the first B: at t seconds from the start, t < B, the "
                       "pose is the one D seconds later, turned and moved towards the "
                       "simulation's own by t / B. B above 0, up to D")
            ->option_text("B")
            ->check(inRange(0.0, kMaxTime));
    CLI::Option* unitsOption =
        cli.add_option("--units", units,
                       "With --export: lengths in the file in metres, centimetres or the "
                       "model's own unit, a millimetre (default model)")
            ->option_text("m|cm|model")
            ->check(kLengthUnit);
    // The plain-decimal check comes after each range check, which leaves text that is not a number
    // to it.
    for (CLI::Option* number :
         {timeOption, settleOption, framesOption, fpsOption, durationOption, loopOption}) {
        number->check(kPlainDecimal);
    }
    // These CLI11 relations are enforced during parse() and end it with a ParseError.
    exportOption->excludes(renderOption)->excludes(writePreset);
    renderOption->excludes(writePreset);
    sizeOption->needs(renderOption);
    framesOption->needs(renderOption);
    frameOption->needs(renderOption);
    durationOption->needs(exportOption);
    unitsOption->needs(exportOption);
    cli.set_version_flag("--version", version());
    try {
        cli.parse(argc, argv);
        // The range checks let a NaN through: no comparison holds for it.
        if (!std::isfinite(time)) {
            throw CLI::ValidationError("--time", "not a number of seconds");
        }
        if (!std::isfinite(settle)) {
            throw CLI::ValidationError("--settle", "not a number of seconds");
        }
        // --settle only moves the start of an export or render, so on its own it is refused.
        if (settleOption->count() > 0 && exportOption->count() == 0 && renderOption->count() == 0) {
            throw CLI::ValidationError("--settle", "needs --export or --render");
        }
        // Checked before settle is added, while time still holds only what --time gave.
        if (time + settle > kMaxTime) {
            throw CLI::ValidationError("--settle", "the first picture would be at " +
                                                       shortest(time + settle) + " s, past " +
                                                       shortest(kMaxTime) + " s");
        }
        // From here on, time is counted from the start of the simulation.
        time += settle;
        if (!std::isfinite(fps)) {
            throw CLI::ValidationError("--fps", "not a number of frames per second");
        }
        // The default rate of 30 is used silently; an --fps typed with nothing to pace is refused.
        if (fpsOption->count() > 0 && framesOption->count() == 0 && durationOption->count() == 0) {
            throw CLI::RequiresError("--fps", "--frames or --duration");
        }
        // The range check lets 0 through, and NaN fails this test as well.
        if (durationOption->count() > 0 && !(duration > 0)) {
            throw CLI::ValidationError("--duration",
                                       "an animation needs more than 0 seconds, up to 600");
        }
        if (durationOption->count() > 0 && time + duration > kMaxTime) {
            throw CLI::ValidationError("--duration", "the animation would end at " +
                                                         shortest(time + duration) + " s, past " +
                                                         shortest(kMaxTime) + " s");
        }
        // 600 s at 1000 fps gives 600001 samples, more than kMaxFrames.
        if (durationOption->count() > 0 && swaySampleCount(duration, fps) > kMaxFrames) {
            throw CLI::ValidationError("--fps", std::to_string(swaySampleCount(duration, fps)) +
                                                    " samples over " + secondsText(duration) +
                                                    " s are more than " +
                                                    std::to_string(kMaxFrames));
        }
        // CLI11 takes `--export ""` as a value; as<std::string> gives the text typed.
        for (const CLI::Option* path : {presetOption, writePreset, exportOption, renderOption}) {
            if (path->count() > 0 && path->as<std::string>().empty()) {
                throw CLI::ValidationError(path->get_name(), "an empty path names no file");
            }
        }
        // The last frame is (frames - 1) / fps after the first: a slow rate runs it into hours.
        if (frames > 1 && time + (frames - 1) / fps > kMaxTime) {
            throw CLI::ValidationError(
                "--fps",
                "the last of " + std::to_string(frames) + " frames would be at " +
                    std::to_string(static_cast<long long>(std::ceil(time + (frames - 1) / fps))) +
                    " s, past " + std::to_string(static_cast<int>(kMaxTime)) + " s");
        }
        // count() tells whether --time was typed, whatever it added up to with --settle.
        if (timeOption->count() > 0 && exportOption->count() == 0 && renderOption->count() == 0) {
            throw CLI::ValidationError("--time", "needs --export or --render");
        }
        if (loopOption->count() > 0) {
            // A clip lasts frames / fps seconds, computed in floating point: 90 frames at 30 fps
            // last 3 s. An animation lasts its --duration.
            checkLoop(loop, time, durationOption->count() > 0 ? duration : frames / fps,
                      durationOption->count() > 0 ? "animation" : "clip",
                      framesOption->count() + durationOption->count() > 0);
        }
    } catch (const CLI::CallForHelp& e) {
        // Help and version are printed by cli.exit, whose code is returned, so the program ends
        // without a session.
        return cli.exit(e, output, errors);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e, output, errors);
    } catch (const CLI::ParseError& e) {
        // Any other parse or check error is one line with a pointer to --help, exit code 2.
        errors << "thalorin: " << e.what() << " (see thalorin --help)" << std::endl;
        return 2;
    }

    if (!exportPath.empty()) {
        // The format comes from the extension; later code dereferences it after this test.
        if (!thalorin::io::meshFormatForPath(exportPath)) {
            errors << "thalorin: " << exportPath << ": unknown mesh format (use "
                   << thalorin::io::knownMeshExtensions() << ")" << std::endl;
            return 2;
        }
        if (durationOption->count() > 0 &&
            *thalorin::io::meshFormatForPath(exportPath) != thalorin::io::MeshFormat::Glb &&
            *thalorin::io::meshFormatForPath(exportPath) != thalorin::io::MeshFormat::Gltf) {
            errors << "thalorin: " << exportPath
                   << ": an animation is written as glTF (.glb or .gltf); PLY and OBJ hold one "
                      "pose"
                   << std::endl;
            return 2;
        }
        if (const std::string why = cannotWrite(exportPath); !why.empty()) {
            errors << "thalorin: cannot write " << exportPath << ": " << why << std::endl;
            return 2;
        }
    }
    if (renderOption->count() > 0) {
        RenderRequest request;
        request.path = renderPath;
        request.time = time;
        request.frames = frames;
        request.fps = fps;
        request.loop = loop;
        std::string error;
        // Without --size, request keeps its own width and height.
        if (!sizeText.empty() && !parseSize(sizeText, request.width, request.height, error)) {
            errors << "thalorin: " << error << std::endl;
            return 2;
        }
        const std::optional<thalorin::io::VideoFormat> clip =
            thalorin::io::videoFormatForPath(renderPath);
        // The PNG test is case-insensitive through lowerExtension; clip formats are recognised by
        // videoFormatForPath.
        if (!clip && lowerExtension(renderPath) != ".png") {
            errors << "thalorin: " << renderPath
                   << ": unknown extension: stills are written as PNG (.png), clips as .mp4, "
                      ".webm or .gif"
                   << std::endl;
            return 2;
        }
        // A PNG without --frames is one still, but a clip needs a frame count.
        if (clip && frames == 0) {
            errors << "thalorin: --render " << renderPath << ": a clip needs --frames N"
                   << std::endl;
            return 2;
        }
        // Each clip format has its own top rate; the help names 50 for a GIF.
        if (clip && fps > thalorin::io::maxVideoFps(*clip)) {
            errors << "thalorin: --fps " << shortest(fps) << ": a "
                   << thalorin::io::videoFormatName(*clip) << " keeps at most "
                   << shortest(thalorin::io::maxVideoFps(*clip)) << " frames a second" << std::endl;
            return 2;
        }
        if (clip) {
            if (const std::string why = thalorin::io::missingVideoSupport(*clip); !why.empty()) {
                errors << "thalorin: cannot write " << renderPath << ": " << why << std::endl;
                return 2;
            }
        }
        std::string firstPath = renderPath;
        // A sequence of PNGs needs a counter pattern; only the name for counter 1 is tested for
        // writing.
        if (frames > 0 && !clip) {
            if (const std::string why = framePatternError(renderPath); !why.empty()) {
                errors << "thalorin: --render " << renderPath << ": " << why << std::endl;
                return 2;
            }
            firstPath = framePath(renderPath, 1);
        }
        if (const std::string why = cannotWrite(firstPath); !why.empty()) {
            errors << "thalorin: cannot write " << firstPath << ": " << why << std::endl;
            return 2;
        }
        if (clip) {
            // A clip also needs scratch space for its frames at the chosen size, which is checked
            // before any rendering.
            if (const std::string why = thalorin::io::scratchSpaceShortfall(
                    renderPath, *clip, request.width, request.height, frames);
                !why.empty()) {
                errors << "thalorin: cannot write " << renderPath << ": " << why << std::endl;
                return 2;
            }
        }
        // The render is only recorded in options; this function does not render.
        options.render = request;
    }
    if (randomOption->count() > 0) {
        // Stored only when --random was given, so options.randomSeed stays empty otherwise; kSeed
        // has already bounded the value.
        options.randomSeed = static_cast<int32_t>(seed);
    }
    // Settings are checked here even for a session, so that a wrong label
    // ends the program before a window opens.
    if (options.presetPath.empty() && options.writePresetPath.empty() && exportPath.empty() &&
        options.settings.empty()) {
        return std::nullopt;
    }

    // The assets folder is looked for from the executable's folder; presets and normal maps come
    // from it.
    const boost::filesystem::path executable(reef::platform::executablePath());
    const boost::filesystem::path assets = reef::app::findAssetDirectory(executable.parent_path());
    if (assets.empty()) {
        errors << "thalorin: cannot find the assets folder beside the program" << std::endl;
        return 1;
    }
    // The choices of "normal map", which presets name.
    thalorin::io::NormalMapNames normalMapNames;
    try {
        normalMapNames =
            thalorin::render::textureNamesInDirectory((assets / "normalMaps").string());
    } catch (const std::exception& e) {
        errors << "thalorin: " << e.what() << std::endl;
        return 1;
    }
    // start begins with its own look, which a preset, a seed and the settings then replace in that
    // order.
    const auto start = std::make_unique<thalorin::parameters::LookModel>();
    // Preset warnings are printed only when the program ends here.
    const bool endsHere = !options.writePresetPath.empty() || !exportPath.empty();
    // Runs before the "-" test; resolvePresetName leaves "-" as it is.
    if (const std::string why = resolvePresetName(options.presetPath, assets); !why.empty()) {
        errors << "thalorin: " << why << std::endl;
        return 2;
    }
    if (options.presetPath == "-") {
        // Standard input is read into options.presetText, up to kMaxPresetBytes, and parsed under
        // the name "standard input".
        if (const std::string why =
                thalorin::io::readStandardInput(options.presetText, thalorin::io::kMaxPresetBytes);
            !why.empty()) {
            errors << "thalorin: " << why << std::endl;
            return 2;
        }
    }
    // The preset's view, which --write-preset keeps.
    std::optional<thalorin::io::PresetCamera> camera;
    if (!options.presetPath.empty()) {
        // The current look is passed in with the normal map names; a reading error ends with code
        // 2 before anything is stored.
        const thalorin::io::PresetReading reading =
            options.presetPath == "-"
                ? thalorin::io::readPresetFrom("standard input", options.presetText, normalMapNames,
                                               start->look())
                : thalorin::io::readPresetFile(options.presetPath, normalMapNames, start->look());
        if (!reading.error.empty()) {
            errors << "thalorin: " << reading.error << std::endl;
            return 2;
        }
        start->store(reading.look);
        // The preset's camera is kept only to be written back by --write-preset.
        camera = reading.camera;
        if (endsHere) {
            for (const std::string& warning : reading.warnings) {
                errors << "thalorin: " << warning << std::endl;
            }
        }
    }
    // options.randomSeed is an optional, so it counts as a change whenever --random was given,
    // seed 0 included.
    const bool changed =
        !options.presetPath.empty() || options.randomSeed || !options.settings.empty();
    if (options.randomSeed) {
        // The random look is built from the preset's look, so a seed varies the preset rather than
        // the defaults.
        start->store(thalorin::parameters::randomLook(start->look(), *options.randomSeed,
                                                      thalorin::parameters::VariedGroups()));
    }
    if (!options.settings.empty()) {
        // The settings change a copy that is stored once; a bad one ends the program with code 2
        // before any of them is stored.
        thalorin::parameters::LookSettings look = start->look();
        for (const std::string& setting : options.settings) {
            if (const std::string why = thalorin::io::storeSetting(setting, normalMapNames, look);
                !why.empty()) {
                errors << "thalorin: --set " << why << std::endl;
                return 2;
            }
        }
        start->store(look);
    }
    if (endsHere && changed) {
        // Reported only when something was applied and the program ends here.
        if (const std::string held = start->model().heldValuesText(); !held.empty()) {
            errors << "thalorin: " << held << std::endl;
        }
    }
    if (!exportPath.empty()) {
        thalorin::model::AnemoneModel& model = start->model();
        // Nothing was stored, so the model is built here.
        if (!changed) {
            start->rebuild();  // a stored look has built it already
        }
        if (durationOption->count() > 0) {
            // An animation returns exportSway's exit code, scaled by the same unit as a still
            // mesh.
            return exportSway(model, start->look().anemone.gradient, exportPath, time, duration,
                              fps, loop, *thalorin::io::lengthScale(units), options, output,
                              errors);
        }
        ProgressLine stepping(errors, options.errorsOnTerminal, 1.0, options.progressClock);
        // The model is stepped in fixed steps up to time, with --settle already added in, and its
        // progress is shown on errors.
        thalorin::model::FixedStepClock(model).advanceTo(
            time, [&](double now) { showStepping(stepping, now, time); });
        stepping.finish(steppingText(time, 1.0));
        std::vector<thalorin::io::ExportedMesh> meshes =
            thalorin::io::exportedMeshes(model, start->look().anemone.gradient);
        // Lengths are scaled after the simulation, so only the written file changes.
        thalorin::io::scalePositions(meshes, *thalorin::io::lengthScale(units));
        try {
            thalorin::io::writeMeshFile(exportPath, meshes);
        } catch (const thalorin::io::FileWriteExc& e) {
            errors << "thalorin: cannot write the mesh " << e.what() << std::endl;
            return 2;
        } catch (const std::exception& e) {
            errors << "thalorin: cannot write the mesh " << exportPath << ": " << e.what()
                   << std::endl;
            return 2;
        }
        // meshes[0] is reported as the body and meshes[1] as the tentacles.
        output << "Wrote " << exportPath << ": body " << thalorin::io::writtenVertexCount(meshes[0])
               << " vertices, tentacles " << thalorin::io::writtenVertexCount(meshes[1])
               << " vertices" << std::endl;
        return 0;
    }
    // Without --write-preset this was a session or render with a preset or settings; presetPath,
    // presetText and settings stay in options for the program.
    if (options.writePresetPath.empty()) {
        return std::nullopt;  // the program applies the preset after its setup
    }
    if (options.writePresetPath == "-") {
        // The stream is flushed before its state is tested, so a failed write to standard output,
        // such as to a closed pipe, is caught and reported with code 2.
        output << thalorin::io::presetText(start->look(), normalMapNames, camera) << std::flush;
        if (!output) {
            errors << "thalorin: cannot write the preset to standard output" << std::endl;
            return 2;
        }
        return 0;
    }
    try {
        // The preset file is written with the camera read from --preset, if it had one.
        thalorin::io::writePresetFile(options.writePresetPath, start->look(), normalMapNames,
                                      camera);
    } catch (const thalorin::io::FileWriteExc& e) {
        errors << "thalorin: cannot write the preset " << e.what() << std::endl;
        return 2;
    }
    return 0;
}

}  // namespace thalorin::app
