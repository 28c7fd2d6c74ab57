// The C API: argument checks and error texts; the work is done by Library,
// WindowContext and Bar.

#include "tweakbar/TweakBar.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "tweakbar/Definition.h"
#include "tweakbar/Library.h"

using thalorin::tweakbar::Bar;
using thalorin::tweakbar::Definition;
using thalorin::tweakbar::Entry;
using thalorin::tweakbar::Library;
using thalorin::tweakbar::Problems;
using thalorin::tweakbar::WindowContext;

namespace {

Library& lib() {
    return Library::get();
}

// fail always returns false, so this one expression both tests and records the error.
bool checkInitialised() {
    return lib().initialised() || lib().fail("the library is not initialised (call TwInit)");
}

// Example: {"a", "b"} gives "a; b"; no problems give an empty string.
std::string joined(const Problems& problems) {
    std::string text;
    for (const std::string& p : problems) {
        text += (text.empty() ? "" : "; ") + p;
    }
    return text;
}

// Reads an entry's options; malformed ones are reported and skipped, the entry
// is added all the same.
void applyEntryDefinition(Entry& entry, const char* def) {
    if (!def) {
        return;
    }
    Problems problems;
    // Parse and read problems go into the same list, so one error reports both.
    entry.applyOptions(readEntryOptions(thalorin::tweakbar::parseOptions(def, problems), problems));
    if (!problems.empty()) {
        // This error replaces any error still pending, and the entry is still added.
        lib().fail(entry.name() + ": " + joined(problems));
    }
}

// The checks and the options every entry shares; bind attaches the variable,
// callbacks or button. Value entries need a name and a supported type; buttons
// and separators (fixedKind) need neither.
template <typename Bind>
int addEntry(TwBar* handle, const char* name, TwType type,
             std::optional<thalorin::tweakbar::EntryKind> fixedKind, const char* def, Bind bind) {
    if (!checkInitialised()) {
        return 0;
    }
    Bar* bar = lib().findBar(handle);
    if (!bar) {
        return lib().fail("unknown bar");
    }
    // A null name counts as empty; unnamed buttons and separators skip the duplicate check, so a
    // bar may hold several of them.
    std::string entryName = name ? name : "";
    if (!fixedKind && entryName.empty()) {
        return lib().fail("an entry needs a name");
    }
    if (!entryName.empty() && bar->find(entryName)) {
        return lib().fail("bar " + bar->name() + " already has an entry named " + entryName);
    }
    auto info = fixedKind ? thalorin::tweakbar::TypeInfo{*fixedKind, 0}
                          : thalorin::tweakbar::typeInfo(type, lib().enums().isEnum(type));
    // An empty result means the type has no supported kind; enum types are recognised through the
    // registry.
    if (!info) {
        return lib().fail(entryName + ": type " + std::to_string(int(type)) + " is not supported");
    }
    // The id is taken before bind runs, so a failed bind still uses one up.
    auto entry = std::make_shared<Entry>(lib().newId(), entryName, type, info->kind, info->size);
    // bind records its own error; returning 0 here leaves the bar unchanged.
    if (!bind(*entry)) {
        return 0;
    }
    // Options are applied before the entry joins the bar.
    applyEntryDefinition(*entry, def);
    bar->add(entry);
    return 1;
}

}  // namespace

int TW_CALL TwInit(TwGraphAPI graphAPI, void* /*device*/) {
    if (graphAPI != TW_OPENGL) {
        return lib().fail("only TW_OPENGL (OpenGL 2 compatibility) is supported");
    }
    // A second TwInit fails and leaves the existing state untouched.
    if (lib().initialised()) {
        return lib().fail("the library is already initialised");
    }
    lib().initialise();
    return 1;
}

int TW_CALL TwTerminate(void) {
    if (!checkInitialised()) {
        return 0;
    }
    // terminate refuses while any window draws; nothing is released then.
    if (!lib().terminate()) {
        return lib().fail("TwTerminate cannot run while TwDraw runs");
    }
    return 1;
}

int TW_CALL TwSetCurrentWindow(int windowID) {
    if (!checkInitialised()) {
        return 0;
    }
    // Any id is accepted; its context is made only when a size or bar needs it.
    lib().setCurrentWindow(windowID);
    return 1;
}

int TW_CALL TwGetCurrentWindow(void) {
    // No initialised check: the id is returned even before TwInit.
    return lib().currentWindow();
}

int TW_CALL TwWindowSize(int width, int height) {
    if (!checkInitialised()) {
        return 0;
    }
    if (width < 0 || height < 0) {
        return lib().fail("a window size cannot be negative");
    }
    // currentContext makes the context here if this window has none yet.
    lib().currentContext().setSize(width, height);
    return 1;
}

int TW_CALL TwDraw(void) {
    if (!checkInitialised()) {
        return 0;
    }
    // Drawing never makes a context: a window with neither size nor bars has nothing to show.
    WindowContext* context = lib().currentContextIfMade();
    if (!context) {
        return 1;  // no bars and no size yet
    }
    // Callbacks may select another window; the caller's stays current.
    struct KeepWindow {
        // The id is taken before draw, and the destructor restores it on every return path,
        // including the failing one.
        int id = lib().currentWindow();
        ~KeepWindow() { lib().setCurrentWindow(id); }
    } keep;
    if (!context->draw(lib().enums())) {
        return lib().fail("TwDraw cannot run inside TwDraw for the same window");
    }
    return 1;
}

TwBar* TW_CALL TwNewBar(const char* barName) {
    if (!checkInitialised()) {
        return nullptr;
    }
    if (!barName || !*barName) {
        lib().fail("a bar needs a name");
        return nullptr;
    }
    // An id is consumed even when the name turns out to be taken.
    Bar* bar = lib().currentContext().newBar(lib().newId(), barName);
    if (!bar) {
        lib().fail(std::string("a bar named ") + barName + " already exists");
        return nullptr;
    }
    // The handle is the Bar's address; findBar maps it back by comparison.
    return reinterpret_cast<TwBar*>(bar);
}

int TW_CALL TwDeleteBar(TwBar* bar) {
    if (!checkInitialised()) {
        return 0;
    }
    WindowContext* owner = nullptr;
    // owner is set to whichever window holds the bar, so the bar is deleted there even when
    // another window is current.
    if (!lib().findBar(bar, &owner)) {
        return lib().fail("unknown bar");
    }
    owner->deleteBar(reinterpret_cast<const Bar*>(bar));
    return 1;
}

int TW_CALL TwDeleteAllBars(void) {
    if (!checkInitialised()) {
        return 0;
    }
    // A window without a context has no bars; that still counts as success.
    if (WindowContext* context = lib().currentContextIfMade()) {
        context->deleteAllBars();
    }
    return 1;
}

int TW_CALL TwDefine(const char* def) {
    // No initialised check here, so GLOBAL options work before TwInit; other targets check it
    // themselves below.
    if (!def) {
        return lib().fail("TwDefine needs a text");
    }
    Problems problems;
    std::vector<Definition> definitions = thalorin::tweakbar::parseDefinitions(def, problems);
    // Every definition is tried; problems accumulate and one joined error is recorded at the end,
    // so the result is 0 even if some definitions were applied.
    for (const Definition& d : definitions) {
        if (d.target == Definition::Target::Global) {
            // Global options may come before TwInit (the font scale must).
            auto global = thalorin::tweakbar::readGlobalOptions(d.options, problems);
            if (global.fontScaling) {
                lib().setFontScale(*global.fontScaling);
            }
            continue;
        }
        if (!lib().initialised()) {
            problems.push_back("the library is not initialised (call TwInit)");
            continue;
        }
        WindowContext* context = lib().currentContextIfMade();
        // Bar names are looked up only in the current window.
        Bar* bar = context ? context->findBar(d.barName) : nullptr;
        if (!bar) {
            problems.push_back("no bar named " + d.barName + " in window " +
                               std::to_string(lib().currentWindow()));
            continue;
        }
        if (d.target == Definition::Target::Bar) {
            bar->applyOptions(thalorin::tweakbar::readBarOptions(d.options, problems));
        } else if (auto entry = bar->find(d.entryName)) {
            entry->applyOptions(thalorin::tweakbar::readEntryOptions(d.options, problems));
        } else {
            // A name that is not an entry is taken as a group of the bar.
            bar->defineGroup(d.entryName, thalorin::tweakbar::readEntryOptions(d.options, problems),
                             problems);
        }
    }
    if (!problems.empty()) {
        return lib().fail(joined(problems));
    }
    return 1;
}

TwType TW_CALL TwDefineEnum(const char* name, const TwEnumVal* enumValues, unsigned int nbValues) {
    if (!checkInitialised()) {
        return TW_TYPE_UNDEF;
    }
    if (!name || !*name) {
        lib().fail("an enumerated type needs a name");
        return TW_TYPE_UNDEF;
    }
    // Zero values with a null array is allowed and defines a type with no values.
    if (nbValues > 0 && !enumValues) {
        lib().fail(std::string("enumerated type ") + name + " has no values");
        return TW_TYPE_UNDEF;
    }
    std::vector<thalorin::tweakbar::EnumValue> values;
    values.reserve(nbValues);
    for (unsigned i = 0; i < nbValues; ++i) {
        const char* label = enumValues[i].Label;
        // A null label becomes an empty string.
        values.push_back({enumValues[i].Value, label ? label : ""});
    }
    return lib().enums().define(name, std::move(values));
}

int TW_CALL TwAddVarRW(TwBar* bar, const char* name, TwType type, void* var, const char* def) {
    // The lambda runs inside addEntry, so capturing by reference is enough.
    return addEntry(bar, name, type, std::nullopt, def, [&](Entry& entry) {
        if (!var) {
            // name is non-null here: addEntry rejects an empty name before it calls bind.
            return lib().fail(std::string(name) + ": no variable");
        }
        entry.bindVariable(var, false);
        return true;
    });
}

int TW_CALL TwAddVarRO(TwBar* bar, const char* name, TwType type, const void* var,
                       const char* def) {
    return addEntry(bar, name, type, std::nullopt, def, [&](Entry& entry) {
        if (!var) {
            return lib().fail(std::string(name) + ": no variable");
        }
        // Never written: the entry is read-only.
        entry.bindVariable(const_cast<void*>(var), true);
        return true;
    });
}

int TW_CALL TwAddVarCB(TwBar* bar, const char* name, TwType type, TwSetVarCallback setCallback,
                       TwGetVarCallback getCallback, void* clientData, const char* def) {
    return addEntry(bar, name, type, std::nullopt, def, [&](Entry& entry) {
        if (!getCallback) {
            return lib().fail(std::string(name) + ": no get callback");
        }
        // Text entries cannot take callbacks; they bind a std::string by address only.
        if (entry.kind() == thalorin::tweakbar::EntryKind::Text) {
            return lib().fail(std::string(name) + ": strings are bound by address only");
        }
        entry.bindCallbacks(setCallback, getCallback, clientData);
        return true;
    });
}

int TW_CALL TwAddButton(TwBar* bar, const char* name, TwButtonCallback callback, void* clientData,
                        const char* def) {
    return addEntry(bar, name, TW_TYPE_UNDEF, thalorin::tweakbar::EntryKind::Button, def, [&](Entry& entry) {
        // The callback is not checked: a null one makes a plain text line.
        entry.bindButton(callback, clientData);
        return true;
    });
}

int TW_CALL TwAddColorStrip(TwBar* bar, const char* name, TwColorStripCallback callback,
                            void* clientData, const char* def) {
    // This check comes before the initialised check in addEntry, so a null callback reports this
    // error even before TwInit.
    if (!callback) {
        return lib().fail("a colour strip needs a callback");
    }
    return addEntry(bar, name, TW_TYPE_UNDEF, thalorin::tweakbar::EntryKind::Strip, def, [&](Entry& entry) {
        entry.bindStrip(callback, clientData);
        return true;
    });
}

int TW_CALL TwAddSeparator(TwBar* bar, const char* name, const char* def) {
    return addEntry(bar, name, TW_TYPE_UNDEF, thalorin::tweakbar::EntryKind::Separator, def,
                    [](Entry&) { return true; });
}

int TW_CALL TwRemoveVar(TwBar* handle, const char* name) {
    if (!checkInitialised()) {
        return 0;
    }
    Bar* bar = lib().findBar(handle);
    if (!bar) {
        return lib().fail("unknown bar");
    }
    // A null name and a missing entry give the same error text.
    if (!name || !bar->remove(name)) {
        return lib().fail("bar " + bar->name() + " has no entry named " + (name ? name : ""));
    }
    return 1;
}

int TW_CALL TwRemoveAllVars(TwBar* handle) {
    if (!checkInitialised()) {
        return 0;
    }
    Bar* bar = lib().findBar(handle);
    if (!bar) {
        return lib().fail("unknown bar");
    }
    bar->removeAll();
    return 1;
}

int TW_CALL TwMouseButton(TwMouseAction action, TwMouseButtonID button) {
    // Input calls before TwInit return 0 without recording an error.
    if (!lib().initialised()) {
        return 0;
    }
    // Unknown button ids map to -1 and are rejected below with 0.
    int index = button == TW_MOUSE_LEFT     ? thalorin::tweakbar::kMouseLeft
                : button == TW_MOUSE_RIGHT  ? thalorin::tweakbar::kMouseRight
                : button == TW_MOUSE_MIDDLE ? thalorin::tweakbar::kMouseMiddle
                                            : -1;
    if (index < 0 || (action != TW_MOUSE_PRESSED && action != TW_MOUSE_RELEASED)) {
        return 0;
    }
    WindowContext* context = lib().currentContextIfMade();
    // Without a context there are no bars, so the event is the application's.
    return context && context->mouseButton(index, action == TW_MOUSE_PRESSED) ? 1 : 0;
}

int TW_CALL TwMouseMotion(int mouseX, int mouseY) {
    if (!lib().initialised()) {
        return 0;
    }
    WindowContext* context = lib().currentContextIfMade();
    return context && context->mouseMotion(mouseX, mouseY) ? 1 : 0;
}

int TW_CALL TwMouseWheel(int pos) {
    if (!lib().initialised()) {
        return 0;
    }
    // The position is recorded even when no context exists, and it is shared by every window;
    // positions 5 then 7 scroll by 2.
    int delta = lib().wheelMovedTo(pos);
    WindowContext* context = lib().currentContextIfMade();
    return context && context->mouseWheel(float(delta)) ? 1 : 0;
}

int TW_CALL TwKeyPressed(int key, int modifiers) {
    if (!lib().initialised()) {
        return 0;
    }
    WindowContext* context = lib().currentContextIfMade();
    return context && context->keyPressed(key, modifiers) ? 1 : 0;
}

int TW_CALL TwCharTyped(unsigned codePoint) {
    if (!lib().initialised()) {
        return 0;
    }
    WindowContext* context = lib().currentContextIfMade();
    return context && context->charTyped(codePoint) ? 1 : 0;
}

int TW_CALL TwModifiersHeld(int modifiers) {
    if (!lib().initialised()) {
        return 0;
    }
    if (WindowContext* context = lib().currentContextIfMade()) {
        context->setHeldModifiers(modifiers);
    }
    // Returns 1 after TwInit whether or not the window has a context yet.
    return 1;
}

const char* TW_CALL TwGetLastError(void) {
    // Null after the error has been read; the text stays valid until the next call.
    return lib().takeError();
}

void TW_CALL TwCopyStdStringToClientFunc(TwCopyStdStringToClient copyStdStringFunc) {
    lib().setCopyStringFunction(copyStdStringFunc);
}

std::vector<TwDrawnRow> TW_CALL TwGetDrawnRows(const TwBar* handle) {
    std::vector<TwDrawnRow> rows;
    if (!lib().initialised()) {
        return rows;
    }
    if (const Bar* bar = lib().findBar(handle)) {
        for (const thalorin::tweakbar::DrawnRow& row : bar->drawnRows()) {
            // Fields are copied one by one into the public struct, in the same order.
            rows.push_back({row.name, row.x, row.y, row.width, row.height, row.labelWidth,
                            row.labelRoom, row.valueX, row.valueWidth});
        }
    }
    return rows;
}

TwBarPlace TW_CALL TwGetBarPlace(const TwBar* handle) {
    // Default member values make an unknown bar or an uninitialised library give all zeros.
    TwBarPlace place;
    if (!lib().initialised()) {
        return place;
    }
    if (const Bar* bar = lib().findBar(handle)) {
        const std::array<float, 4>& drawn = bar->drawnPlace();
        // The four drawn values are x, y, width and height, in that order.
        place = {drawn[0], drawn[1], drawn[2], drawn[3], bar->iconified() ? 1 : 0};
    }
    return place;
}

std::string TW_CALL TwGetHoverText(const TwBar* handle) {
    if (!lib().initialised()) {
        return {};
    }
    const Bar* bar = lib().findBar(handle);
    return bar ? bar->hoverText() : std::string();
}

std::vector<TwHeldValue> TW_CALL TwTakeHeldValues(TwBar* handle) {
    if (!lib().initialised()) {
        return {};
    }
    Bar* bar = lib().findBar(handle);
    // Returns an empty list for an unknown bar or before TwInit.
    return bar ? bar->takeHeldValues() : std::vector<TwHeldValue>();
}

int TW_CALL TwIsInteracting(void) {
    if (!lib().initialised()) {
        return 0;
    }
    const WindowContext* context = lib().currentContextIfMade();
    // Reflects the last TwDraw; a window without a context reports 0.
    return context && context->interacting() ? 1 : 0;
}

int TW_CALL TwIsPopupOpen(void) {
    if (!lib().initialised()) {
        return 0;
    }
    const WindowContext* context = lib().currentContextIfMade();
    return context && context->popupOpen() ? 1 : 0;
}
