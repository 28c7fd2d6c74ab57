/*
 * Holds the state every C API call shares: one window context per window id, made lazily for the
 * current window, the enumerated types, the font scale for new contexts, the last wheel position,
 * and one pending error that takeError hands out once and then clears.
 */
#include "tweakbar/Library.h"

#include <algorithm>

namespace thalorin::tweakbar {

Library& Library::get() {
    static Library* library = new Library;
    return *library;
}

void Library::initialise() {
    initialised_ = true;
    currentWindow_ = 0;
    wheelPosition_ = 0;
}

bool Library::terminate() {
    // The check runs before anything is cleared, so a refused terminate leaves every context and
    // the enum registry as they were.
    for (const auto& [id, context] : contexts_) {
        if (context->drawing()) {
            return false;
        }
    }
    contexts_.clear();
    // A fresh registry drops every type TwDefineEnum made; nextId_ is not reset and keeps counting
    // after a later TwInit.
    enums_ = std::make_unique<EnumRegistry>();
    initialised_ = false;
    currentWindow_ = 0;
    fontScale_ = 1.0f;
    return true;
}

bool Library::fail(std::string message) {
    error_ = std::move(message);
    hasError_ = true;
    return false;
}

const char* Library::takeError() {
    if (!hasError_) {
        return nullptr;
    }
    hasError_ = false;
    // The text moves into a second string so the returned pointer stays valid until the next
    // takeError, while error_ is free for a new fail.
    reportedError_ = std::move(error_);
    return reportedError_.c_str();
}

WindowContext& Library::currentContext() {
    // operator[] inserts an empty slot for an unseen id, which the lines below fill with a context
    // at the current font scale.
    auto& context = contexts_[currentWindow_];
    if (!context) {
        context = std::make_unique<WindowContext>(fontScale_);
    }
    return *context;
}

WindowContext* Library::currentContextIfMade() {
    auto it = contexts_.find(currentWindow_);
    return it == contexts_.end() ? nullptr : it->second.get();
}

Bar* Library::findBar(const TwBar* handle, WindowContext** owner) {
    // Compared as addresses only: a stale handle is never dereferenced.
    const Bar* bar = reinterpret_cast<const Bar*>(handle);
    // Every window is searched, so a handle is found whichever window is current.
    for (const auto& [id, context] : contexts_) {
        if (context->owns(bar)) {
            if (owner) {
                *owner = context.get();
            }
            return const_cast<Bar*>(bar);
        }
    }
    return nullptr;
}

int Library::wheelMovedTo(int position) {
    // Example: after initialise the position is 0; positions 3 then 1 give deltas 3 and -2.
    int delta = position - wheelPosition_;
    wheelPosition_ = position;
    return delta;
}

}  // namespace thalorin::tweakbar
