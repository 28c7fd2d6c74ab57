#pragma once
// Lines of text in a small dark box over the scene, in the bars' font: short
// notices and help. It takes no input. Needs a current OpenGL 2.x
// compatibility context for its whole life.

#include <string>
#include <vector>

struct ImGuiContext;

namespace thalorin::tweakbar {

class TextOverlay {
public:
    enum class Place { BottomRight, TopRight, Centre };

    TextOverlay();
    ~TextOverlay();
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;

    // A filled circle of the text's height before the first line.
    struct Dot {
        float red, green, blue;
    };

    // Draws the lines over a window of the given size (nothing when it has no
    // size or there are no lines); the GL state is left as it was found. At the
    // top right, the box takes at most 60 % of the width, clear of the panel.
    void draw(int windowWidth, int windowHeight, const std::vector<std::string>& lines,
              Place place, const Dot* dot = nullptr);

private:
    ImGuiContext* context_ = nullptr;
};

}  // namespace thalorin::tweakbar
