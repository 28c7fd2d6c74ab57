#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <boost/filesystem.hpp>
#include <memory>

#include "framework/app/AssetSearch.h"
#include "framework/platform/Platform.h"
#include "io/AtomicFile.h"
#include "io/PresetFile.h"
#include "panel/StandaloneParameters.h"
#include "render/TextureDirectory.h"

namespace {

std::string version() {
    return std::string("thalorin ") + THALORIN_VERSION;
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv, StartOptions& options,
                                     std::ostream& output, std::ostream& errors) {
    CLI::App cli("Shape, animate and shade a procedural sea anemone live.", "thalorin");
    cli.add_option("--preset", options.presetPath, "Start with the preset FILE applied")
        ->option_text("FILE");
    cli.add_option("--write-preset", options.writePresetPath,
                   "Write the preset the program would start with to FILE, then end")
        ->option_text("FILE");
    cli.set_version_flag("--version", version());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e, output, errors);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e, output, errors);
    } catch (const CLI::ParseError& e) {
        errors << "thalorin: " << e.what() << " (see thalorin --help)" << std::endl;
        return 2;
    }
    if (options.presetPath.empty() && options.writePresetPath.empty()) {
        return std::nullopt;
    }

    const boost::filesystem::path executable(reef::platform::executablePath());
    const boost::filesystem::path assets = reef::app::findAssetDirectory(executable.parent_path());
    if (assets.empty()) {
        errors << "thalorin: cannot find the assets folder beside the program" << std::endl;
        return 1;
    }
    std::unique_ptr<thalorin::StandaloneParameters> start;
    try {
        start = std::make_unique<thalorin::StandaloneParameters>(
            thalorin::textureNamesInDirectory((assets / "normalMaps").string()));
    } catch (const std::exception& e) {
        errors << "thalorin: " << e.what() << std::endl;
        return 1;
    }
    if (!options.presetPath.empty()) {
        const thalorin::io::PresetReading reading =
            thalorin::io::readPresetFile(options.presetPath, start->entries(), start->state());
        if (!reading.error.empty()) {
            errors << "thalorin: " << reading.error << std::endl;
            return 2;
        }
        start->store(reading.state);
        if (!options.writePresetPath.empty()) {
            for (const std::string& warning : reading.warnings) {
                errors << "thalorin: " << warning << std::endl;
            }
        }
    }
    if (options.writePresetPath.empty()) {
        return std::nullopt;  // the program applies the preset after its setup
    }
    try {
        thalorin::io::writePresetFile(options.writePresetPath, start->state(), start->entries());
    } catch (const thalorin::io::FileWriteExc& e) {
        errors << "thalorin: cannot write the preset " << e.what() << std::endl;
        return 2;
    }
    return 0;
}
