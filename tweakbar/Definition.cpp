/*
 * Parses the text definitions and option lists that configure bars, entries and global settings.
 * parseDefinitions splits the text into lines, reads each line's target (a bar, bar/entry, or an
 * unquoted GLOBAL), and passes the rest to parseOptionsInto. That function uses Reader to split
 * key=value pairs, with optional quotes. readEntryOptions, readBarOptions and readGlobalOptions
 * turn the raw Option list into typed fields through OptionReader, matching keys without regard to
 * case. Unknown keys are ignored. Malformed values of known keys are reported to problems and
 * skipped, and parsing continues past every problem.
 */
#include "tweakbar/Definition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace thalorin::tweakbar {
namespace {

// A newline is not a blank: definitions are split at newlines, and trim removes them separately.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isQuote(char c) {
    return c == '\'' || c == '"' || c == '`';
}

// ASCII only, and independent of the locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\n')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// A cursor over one line of text.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void skip() { ++pos_; }
    void skipBlanks() {
        while (!atEnd() && isBlank(text_[pos_])) {
            ++pos_;
        }
    }
    // Looks only from the cursor to the next blank. parseOptionsInto uses it to tell "min= max=1"
    // apart from "fontscaling= 2".
    bool nextWordHas(char c) const {
        for (size_t i = pos_; i < text_.size() && !isBlank(text_[i]); ++i) {
            if (text_[i] == c) {
                return true;
            }
        }
        return false;
    }
    // Reads up to (not including) a blank or any of stops.
    std::string_view readUntil(std::string_view stops) {
        // When the cursor is already at a blank or a stop, this returns empty and the cursor does
        // not move.
        size_t start = pos_;
        while (!atEnd() && !isBlank(text_[pos_]) &&
               stops.find(text_[pos_]) == std::string_view::npos) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    // After an opening quote: reads to the matching quote, or to the end of the
    // line when there is none (a problem for the caller to report).
    std::string_view readQuoted(char quote, bool& terminated) {
        // A quote cannot be escaped: the first matching quote ends the text, and the cursor moves
        // past it.
        size_t start = pos_;
        size_t end = text_.find(quote, pos_);
        terminated = end != std::string_view::npos;
        if (!terminated) {
            end = text_.size();
        }
        pos_ = terminated ? end + 1 : end;
        return text_.substr(start, end - start);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// A worked case: "min=0 label='Max speed' readonly" gives {min, "0"}, {label, "Max speed"}, and
// readonly with no value. "min= max=1" gives min with hasValue set and an empty value.
void parseOptionsInto(Reader& in, std::vector<Option>& out, Problems& problems) {
    for (;;) {
        in.skipBlanks();
        if (in.atEnd()) {
            return;
        }
        Option option;
        option.key = std::string(in.readUntil("="));
        in.skipBlanks();
        if (in.peek() == '=') {
            in.skip();
            // Whether a blank follows "=" must be noted before the blanks are skipped.
            bool spaced = isBlank(in.peek());
            in.skipBlanks();
            option.hasValue = true;
            if (spaced && !isQuote(in.peek()) && in.nextWordHas('=')) {
                // "min= max=1": a blank after "=" may precede the value
                // ("fontscaling= 2"), but not the next option.
            } else if (isQuote(in.peek())) {
                char quote = in.peek();
                in.skip();
                bool terminated = false;
                option.value = std::string(in.readQuoted(quote, terminated));
                if (!terminated) {
                    problems.push_back("missing closing quote after " + option.key + "=");
                }
            } else {
                // A bare value ends at the first blank; only a quoted value can hold blanks.
                option.value = std::string(in.readUntil(""));
            }
        }
        // An option like "=5" is reported, its value is dropped, and reading goes on with the rest
        // of the line.
        if (option.key.empty()) {
            problems.push_back("an option has no name");
            continue;
        }
        out.push_back(std::move(option));
    }
}

// A name: backquoted (may hold blanks and slashes) or bare up to a blank or stops.
std::string readName(Reader& in, std::string_view stops, Problems& problems) {
    // A bare name can come back empty; the callers report that case.
    if (in.peek() == '`') {
        in.skip();
        bool terminated = false;
        std::string name(in.readQuoted('`', terminated));
        if (!terminated) {
            problems.push_back("missing closing backquote after `" + name);
        }
        return name;
    }
    return std::string(in.readUntil(stops));
}

std::optional<int> toInt(double v) {
    if (!(v >= double(std::numeric_limits<int>::min()) &&
          v <= double(std::numeric_limits<int>::max()))) {
        return std::nullopt;
    }
    return int(std::lround(v));
}

// Reads exactly N numbers separated by blanks or commas.
template <size_t N>
std::optional<std::array<int, N>> parseInts(std::string_view text) {
    // "10, 20" and "10 20" both give {10, 20}. "10 20 30" fails for N = 2, and "1.6 2" rounds to
    // {2, 2}.
    std::array<int, N> result{};
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (isBlank(text[pos]) || text[pos] == ',')) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        size_t start = pos;
        while (pos < text.size() && !isBlank(text[pos]) && text[pos] != ',') {
            ++pos;
        }
        // An extra number fails the whole option before it is parsed.
        if (count == N) {
            return std::nullopt;
        }
        auto number = parseNumber(text.substr(start, pos - start));
        auto integer = number ? toInt(*number) : std::nullopt;
        if (!integer) {
            return std::nullopt;
        }
        result[count++] = *integer;
    }
    if (count != N) {
        return std::nullopt;
    }
    return result;
}

// Reads the typed options one by one, reporting malformed values of known keys.
class OptionReader {
public:
    OptionReader(const Option& option, Problems& problems) : option_(option), problems_(problems) {}

    bool is(std::string_view key) const { return equalsNoCase(option_.key, key); }

    // On failure, out is left unchanged, so an earlier valid value for a repeated key survives. A
    // later valid value overwrites it.
    void number(std::optional<double>& out) {
        auto v = parseNumber(option_.value);
        if (v) {
            out = v;
        } else {
            bad("a number");
        }
    }
    void integer(std::optional<int>& out, int low, int high) {
        auto v = parseNumber(option_.value);
        auto i = v ? toInt(*v) : std::nullopt;
        // Both bounds are inclusive.
        if (i && *i >= low && *i <= high) {
            out = i;
        } else {
            bad("a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
    }
    // A key alone means true.
    void flag(std::optional<bool>& out) {
        if (!option_.hasValue) {
            out = true;
            return;
        }
        auto v = parseBool(option_.value);
        if (v) {
            out = v;
        } else {
            bad("true or false");
        }
    }
    // "label=" sets an empty text, while a bare "label" with no "=" is reported.
    void text(std::optional<std::string>& out) {
        if (option_.hasValue) {
            out = option_.value;
        } else {
            bad("a text");
        }
    }
    template <size_t N>
    void integers(std::optional<std::array<int, N>>& out) {
        auto v = parseInts<N>(option_.value);
        if (v) {
            out = v;
        } else {
            bad(std::to_string(N) + " whole numbers");
        }
    }
    void bad(const std::string& expected) {
        problems_.push_back("option " + option_.key + "='" + option_.value + "' needs " + expected);
    }

private:
    const Option& option_;
    Problems& problems_;
};

}  // namespace

// The whole text becomes a single option list with no bar name.
std::vector<Option> parseOptions(std::string_view text, Problems& problems) {
    std::vector<Option> options;
    // Newlines separate definitions elsewhere; inside one option list they are blanks.
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    Reader in(line);
    parseOptionsInto(in, options, problems);
    return options;
}

std::vector<Definition> parseDefinitions(std::string_view text, Problems& problems) {
    std::vector<Definition> definitions;
    size_t start = 0;
    // Using <= lets a last line without a newline be read. A trailing newline yields one empty
    // line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        Reader in(line);
        Definition definition;
        // Only an unquoted GLOBAL picks the global target; a backquoted `GLOBAL` names a bar.
        bool bare = in.peek() != '`';
        definition.barName = readName(in, "/", problems);
        if (in.peek() == '/') {
            in.skip();
            definition.target = Definition::Target::Entry;
            // The entry name has no stop characters and runs to the first blank, so names with
            // blanks need backquotes.
            definition.entryName = readName(in, "", problems);
            if (definition.entryName.empty()) {
                problems.push_back("no entry name after " + definition.barName + "/");
                continue;
            }
        } else if (bare && definition.barName == "GLOBAL") {
            definition.target = Definition::Target::Global;
        }
        // A line like "/speed min=0" has an entry name but no bar name, so it is dropped.
        if (definition.barName.empty()) {
            problems.push_back("a definition has no bar name: " + std::string(line));
            continue;
        }
        parseOptionsInto(in, definition.options, problems);
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

EntryOptions readEntryOptions(const std::vector<Option>& options, Problems& problems) {
    EntryOptions result;
    for (const Option& option : options) {
        OptionReader r(option, problems);
        if (r.is("min")) {
            r.number(result.min);
        } else if (r.is("max")) {
            r.number(result.max);
        } else if (r.is("step")) {
            std::optional<double> step;
            r.number(step);
            // A step of 0 is reported and result.step is left as it was.
            if (step && *step == 0) {
                r.bad("a step other than 0");
            } else if (step) {
                result.step = step;
            }
        } else if (r.is("precision")) {
            // Accepts -1 to 12, where -1 clears any precision set earlier in the list.
            r.integer(result.precision, -1, 12);
            if (result.precision == -1) {
                result.precision.reset();  // -1 asks for the default
            }
        } else if (r.is("opened")) {
            r.flag(result.opened);
        } else if (r.is("readonly")) {
            r.flag(result.readonly);
        } else if (r.is("visible")) {
            r.flag(result.visible);
        } else if (r.is("label")) {
            r.text(result.label);
        } else if (r.is("group")) {
            r.text(result.group);
        } else if (r.is("help")) {
            r.text(result.help);
        } else if (r.is("warning")) {
            r.text(result.warning);
        }
    }
    return result;
}

BarOptions readBarOptions(const std::vector<Option>& options, Problems& problems) {
    BarOptions result;
    for (const Option& option : options) {
        OptionReader r(option, problems);
        if (r.is("size")) {
            r.integers(result.size);
            if (result.size && ((*result.size)[0] < 0 || (*result.size)[1] < 0)) {
                r.bad("a size of at least 0 0");
                result.size.reset();
            }
        } else if (r.is("position")) {
            r.integers(result.position);
        } else if (r.is("color")) {
            r.integers(result.color);
            // Each channel is clamped on its own: "300 -5 128" gives {255, 0, 128}.
            if (result.color) {
                for (int& c : *result.color) {
                    c = std::clamp(c, 0, 255);
                }
            }
        } else if (r.is("alpha")) {
            std::optional<double> alpha;
            r.number(alpha);
            if (alpha) {
                // The inner clamp keeps toInt in range, so its result always exists. 127.6 becomes
                // 128 and 300 becomes 255.
                result.alpha = std::clamp(*toInt(std::clamp(*alpha, 0.0, 255.0)), 0, 255);
            }
        } else if (r.is("valueswidth")) {
            // "fit" leaves the split to the layout.
            if (!equalsNoCase(option.value, "fit")) {
                // 0 asks for a share of the width; at most 65536.
                r.integer(result.valuesWidth, 0, 1 << 16);
            }
        } else if (r.is("iconified")) {
            r.flag(result.iconified);
        } else if (r.is("visible")) {
            r.flag(result.visible);
        } else if (r.is("movable")) {
            r.flag(result.movable);
        } else if (r.is("resizable")) {
            r.flag(result.resizable);
        } else if (r.is("iconifiable")) {
            r.flag(result.iconifiable);
        } else if (r.is("fitlabels")) {
            r.flag(result.fitLabels);
        } else if (r.is("fitheight")) {
            r.flag(result.fitHeight);
        } else if (r.is("label")) {
            r.text(result.label);
        } else if (r.is("help")) {
            r.text(result.help);
        }
    }
    return result;
}

GlobalOptions readGlobalOptions(const std::vector<Option>& options, Problems& problems) {
    GlobalOptions result;
    for (const Option& option : options) {
        OptionReader r(option, problems);
        if (r.is("fontscaling")) {
            std::optional<double> scale;
            r.number(scale);
            // The scale must lie above 0 and at most 16. Values outside are reported, and
            // fontScaling stays unset.
            if (scale && *scale > 0 && *scale <= 16) {
                result.fontScaling = float(*scale);
            } else if (scale) {
                r.bad("a scale above 0 and at most 16");
            }
        }
    }
    return result;
}

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    // One leading '+' is accepted here, since from_chars does not take it. "++1" still fails.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a finite number: "1.5x" and "inf" both give nothing.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> parseBool(std::string_view text) {
    text = trim(text);
    // Matched without case, so "TRUE", "On" and "1" all count.
    for (const char* yes : {"true", "1", "yes", "on"}) {
        if (equalsNoCase(text, yes)) {
            return true;
        }
    }
    for (const char* no : {"false", "0", "no", "off"}) {
        if (equalsNoCase(text, no)) {
            return false;
        }
    }
    return std::nullopt;
}

// Counts the decimal digits a value shows, up to maxDigits, with a relative tolerance of 1e-6.
// 2.25 goes to 22.5 and then to 225, giving 2. 0 gives 0 at once, and 1/3 gives maxDigits.
int decimalsOf(double value, int maxDigits) {
    double scaled = std::fabs(value);
    for (int digits = 0; digits < maxDigits; ++digits) {
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) {
            return digits;
        }
        scaled *= 10;
    }
    return maxDigits;
}

}  // namespace thalorin::tweakbar
