/*
 * Defines the tweak bar functions declared in tweakbar/TweakBar.h so that most of them append one
 * text line, naming the call and its arguments, to a single process-wide log and draw nothing.
 * Results come from log fields a test sets beforehand (initResult, nextInputResult, hoverText,
 * heldValues). The callbacks and client data passed at registration are kept in the log so a test
 * can call them. recording::clear() empties the log between tests but keeps the string-copy
 * function. The functions that only report state answer with fixed values and record nothing.
 */
#include "tests/support/RecordingTweakBar.h"

#include <cstdio>
#include <string>

#include "tweakbar/TweakBar.h"

namespace recording {

// Every function here reaches the same Log through this accessor; it is created on the first call.
Log& log() {
    // Never destroyed: the library is terminated by a static destructor at exit,
    // which still records its call.
    static Log* instance = new Log;
    return *instance;
}

// Every field but copyString goes back to what a fresh Log holds, including the recorded calls and
// any results a test set.
void clear() {
    // The string-copy function is registered once per panel; keep it.
    const auto copyString = log().copyString;
    log() = Log();
    log().copyString = copyString;
}

}  // namespace recording

namespace {

using recording::log;

// A null name or definition is recorded as "(null)", since a std::string cannot be built from a
// null pointer.
std::string str(const char* s) {
    return s ? std::string(s) : std::string("(null)");
}

void record(const std::string& call) {
    log().calls.push_back(call);
}

// TW_KMOD_* bits as "0x00c3".
std::string modifierText(int modifiers) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%04x", modifiers);
    return hex;
}

// Any non-null address will do as a bar handle.
TwBar* fakeBar() {
    return reinterpret_cast<TwBar*>(0x1000);
}

}  // namespace

extern "C" {

// Returns whatever a test stored in initResult, so a failed initialisation can be staged.
int TwInit(TwGraphAPI api, void*) {
    record("TwInit(" + std::to_string(int(api)) + ")");
    return log().initResult;
}
int TwTerminate(void) {
    record("TwTerminate()");
    return 1;
}
int TwSetCurrentWindow(int id) {
    record("TwSetCurrentWindow(" + std::to_string(id) + ")");
    return 1;
}
// Not recorded; the answer is always window 0.
int TwGetCurrentWindow(void) {
    return 0;
}
int TwWindowSize(int w, int h) {
    record("TwWindowSize(" + std::to_string(w) + ", " + std::to_string(h) + ")");
    return 1;
}
int TwDraw(void) {
    record("TwDraw()");
    return 1;
}
// Every bar gets the same handle, so calls made with it cannot tell bars apart.
TwBar* TwNewBar(const char* name) {
    record("TwNewBar(" + str(name) + ")");
    return fakeBar();
}
int TwDeleteBar(TwBar*) {
    record("TwDeleteBar()");
    return 1;
}
int TwDeleteAllBars(void) {
    return 1;
}
int TwDefine(const char* def) {
    record("TwDefine(" + str(def) + ")");
    return 1;
}
// Records each value=label pair in order, as in "TwDefineEnum(Mode, 0=Off, 1=On)", and answers
// type 100 for every enum.
TwType TwDefineEnum(const char* name, const TwEnumVal* values, unsigned int count) {
    std::string text = "TwDefineEnum(" + str(name);
    for (unsigned i = 0; i < count; ++i) {
        text += ", " + std::to_string(values[i].Value) + "=" + str(values[i].Label);
    }
    record(text + ")");
    return static_cast<TwType>(100);
}
// Only the name, the type as a number and the definition are recorded, not the variable's address.
int TwAddVarRW(TwBar*, const char* name, TwType type, void*, const char* def) {
    record("TwAddVarRW(" + str(name) + ", " + std::to_string(int(type)) + ", " + str(def) + ")");
    return 1;
}
int TwAddVarRO(TwBar*, const char* name, TwType type, const void*, const char* def) {
    record("TwAddVarRO(" + str(name) + ", " + std::to_string(int(type)) + ", " + str(def) + ")");
    return 1;
}
// Only the latest callback variable's setter and getter are kept. lastClientData is shared with
// buttons and colour strips and holds whichever of them was added last.
int TwAddVarCB(TwBar*, const char* name, TwType type, TwSetVarCallback set, TwGetVarCallback get,
               void* clientData, const char* def) {
    record("TwAddVarCB(" + str(name) + ", " + std::to_string(int(type)) + ", " + str(def) + ")");
    log().lastSetter = set;
    log().lastGetter = get;
    log().lastClientData = clientData;
    return 1;
}
int TwAddButton(TwBar*, const char* name, TwButtonCallback callback, void* clientData,
                const char* def) {
    record("TwAddButton(" + str(name) + ", " + str(def) + ")");
    log().lastButton = callback;
    log().lastClientData = clientData;
    return 1;
}
int TwAddColorStrip(TwBar*, const char* name, TwColorStripCallback callback, void* clientData,
                    const char* def) {
    record("TwAddColorStrip(" + str(name) + ", " + str(def) + ")");
    log().lastStrip = callback;
    log().lastClientData = clientData;
    return 1;
}
int TwAddSeparator(TwBar*, const char* name, const char* def) {
    record("TwAddSeparator(" + str(name) + ", " + str(def) + ")");
    return 1;
}
int TwRemoveVar(TwBar*, const char* name) {
    record("TwRemoveVar(" + str(name) + ")");
    return 1;
}
int TwRemoveAllVars(TwBar*) {
    return 1;
}
// Every input call answers nextInputResult, which a test sets to say whether the bar took the
// event.
int TwMouseButton(TwMouseAction action, TwMouseButtonID button) {
    record("TwMouseButton(" + std::to_string(int(action)) + ", " + std::to_string(int(button)) +
           ")");
    return log().nextInputResult;
}
int TwMouseMotion(int x, int y) {
    record("TwMouseMotion(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return log().nextInputResult;
}
int TwMouseWheel(int pos) {
    record("TwMouseWheel(" + std::to_string(pos) + ")");
    return log().nextInputResult;
}
int TwKeyPressed(int key, int modifiers) {
    record("TwKeyPressed(" + std::to_string(key) + ", " + modifierText(modifiers) + ")");
    return log().nextInputResult;
}
int TwCharTyped(unsigned codePoint) {
    record("TwCharTyped(" + std::to_string(codePoint) + ")");
    return log().nextInputResult;
}
int TwModifiersHeld(int modifiers) {
    record("TwModifiersHeld(" + modifierText(modifiers) + ")");
    return 1;
}
const char* TwGetLastError(void) {
    return nullptr;
}

}  // extern "C"

// The stored function survives recording::clear().
void TwCopyStdStringToClientFunc(TwCopyStdStringToClient func) {
    record("TwCopyStdStringToClientFunc()");
    log().copyString = func;
}

// Answers no rows and a default placement, because nothing is drawn.
std::vector<TwDrawnRow> TwGetDrawnRows(const TwBar*) {
    return {};
}

TwBarPlace TwGetBarPlace(const TwBar*) {
    return {};
}

std::string TwGetHoverText(const TwBar*) {
    record("TwGetHoverText()");
    return log().hoverText;
}

// Moves the held values out of the log and hands them to the caller.
std::vector<TwHeldValue> TwTakeHeldValues(TwBar*) {
    return std::move(log().heldValues);
}

// Reports the same nextInputResult that the input calls return.
int TwIsInteracting(void) {
    return log().nextInputResult;
}

int TwIsPopupOpen(void) {
    return 0;
}
