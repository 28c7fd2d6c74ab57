/*
 * Draws lines of text in a small input-free box through a private Dear ImGui context and its
 * OpenGL 2 backend. Every entry point switches to that context, does its work and switches back to
 * whatever context was current, so the ImGui context the bars use is left as it was. Each draw
 * builds one whole frame with one window, renders it at once and leaves nothing pending for the
 * next call.
 */
#include "tweakbar/TextOverlay.h"

#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

#include <cfloat>

#include "tweakbar/GlStateGuard.h"

namespace thalorin::tweakbar {

TextOverlay::TextOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // With both null this context writes no settings or log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4.0f;
    ImGui_ImplOpenGL2_Init();
    ImGui::SetCurrentContext(previous);
}

TextOverlay::~TextOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL2_Shutdown();
    ImGui::DestroyContext(context_);
    // If the destroyed context was the current one, nothing is made current rather than leaving a
    // pointer to freed memory.
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void TextOverlay::draw(int windowWidth, int windowHeight, const std::vector<std::string>& lines,
                       Place place, const Dot* dot) {
    if (windowWidth <= 0 || windowHeight <= 0 || lines.empty()) {
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    GlStateGuard guard;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(windowWidth), float(windowHeight));
    // A fixed frame time: nothing in the box depends on elapsed time.
    io.DeltaTime = 1.0f / 60.0f;
    // The pointer is placed far off-screen so nothing in the box is hovered.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    const float margin = 12.0f;
    if (place == Place::BottomRight) {
        // Pivot (1, 1) pins the box's bottom-right corner; in an 800 by 600 window that corner
        // sits at (788, 588).
        ImGui::SetNextWindowPos(ImVec2(float(windowWidth) - margin, float(windowHeight) - margin),
                                ImGuiCond_Always, ImVec2(1.0f, 1.0f));
    } else if (place == Place::TopRight) {
        ImGui::SetNextWindowPos(ImVec2(float(windowWidth) - margin, margin), ImGuiCond_Always,
                                ImVec2(1.0f, 0.0f));
    } else {
        // Pivot (0.5, 0.5) puts the box's centre on the window's centre.
        ImGui::SetNextWindowPos(ImVec2(float(windowWidth) * 0.5f, float(windowHeight) * 0.5f),
                                ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    }
    ImGui::SetNextWindowBgAlpha(0.75f);
    // No title or frame, no inputs or focus, and a size that follows the text each frame.
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    // A window of its own per place: a box fits its contents a call late,
    // and boxes drawn in the same frame would take each other's sizes.
    const char* name = place == Place::BottomRight ? "##bottom right"
                       : place == Place::TopRight  ? "##top right"
                                                   : "##centre";
    ImGui::Begin(name, nullptr, flags);
    // At the top the panel takes the left side: the box keeps clear of it.
    const float wrapWidth = place == Place::TopRight ? float(windowWidth) * 0.6f
                                                     : float(windowWidth) - 4.0f * margin;
    // The wrap position is an x offset from the box's left edge; in an 800-pixel window lines wrap
    // at 480 at the top right and at 752 elsewhere.
    ImGui::PushTextWrapPos(wrapWidth);
    if (dot != nullptr) {
        // The circle is drawn straight into the draw list, which takes no layout space; the Dummy
        // of the same size reserves it and SameLine keeps the first line beside it.
        const float side = ImGui::GetTextLineHeight();
        const ImVec2 corner = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddCircleFilled(
            ImVec2(corner.x + side * 0.5f, corner.y + side * 0.5f), side * 0.4f,
            ImGui::GetColorU32(ImVec4(dot->red, dot->green, dot->blue, 1.0f)));
        ImGui::Dummy(ImVec2(side, side));
        ImGui::SameLine();
    }
    for (const std::string& line : lines) {
        // Unformatted, so a percent sign in a line is printed as it stands.
        ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
    }
    ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::Render();
    // The guard declared above restores the GL state when it leaves scope at the function's end,
    // after this render.
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous);
}

}  // namespace thalorin::tweakbar
