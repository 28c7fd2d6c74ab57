#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/ThalorinApp.h"
#include "framework/app/RendererGl.h"

int main(int argc, char* argv[]) {
    StartOptions options;
    if (const std::optional<int> exitCode =
            handleCommandLine(argc, argv, options, std::cout, std::cerr)) {
        return *exitCode;
    }
    auto app = std::make_unique<ThalorinApp>();
    app->setStartPreset(options.presetPath);
    auto renderer = std::make_shared<reef::app::RendererGl>(5);
    return reef::app::AppBasic::executeLaunch(std::move(app), renderer, "ThalorinApp", argc, argv);
}
