/*
 * Parses the command line, which can end the run at once with its own exit code, then builds the
 * application with its start preset and look and, when a render was asked for, a render job it
 * shares, and hands it to the framework's launch loop with a GL window back end.
 */
#include <unistd.h>

#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/RenderJob.h"
#include "app/ThalorinApp.h"
#include "framework/app/GlWindowBackEnd.h"

int main(int argc, char* argv[]) {
    thalorin::app::StartOptions options;
    options.errorsOnTerminal = isatty(STDERR_FILENO) != 0;
    if (const std::optional<int> exitCode =
            thalorin::app::handleCommandLine(argc, argv, options, std::cout, std::cerr)) {
        return *exitCode;
    }
    auto app = std::make_unique<thalorin::app::ThalorinApp>();
    app->setStartPreset(options.presetPath, options.presetText);
    app->setStartLook(options.randomSeed, options.settings);
    std::shared_ptr<thalorin::app::RenderJob> job;
    if (options.render) {
        job = std::make_shared<thalorin::app::RenderJob>(*options.render, std::cerr,
                                                         isatty(STDERR_FILENO) != 0);
        app->setRenderJob(job);
        app->setFrameFirstStill(options.frameModel);
    }
    auto renderer = std::make_shared<reef::app::GlWindowBackEnd>(5);
    const int exitCode =
        reef::app::AppBasic::executeLaunch(std::move(app), renderer, "ThalorinApp", argc, argv);
    // After a clean launch, the render job's own exit code decides the result, so a failed render
    // still ends the process with an error.
    return job && exitCode == 0 ? job->exitCode() : exitCode;
}
