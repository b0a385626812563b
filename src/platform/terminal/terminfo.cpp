#include "platform/terminal/terminfo.hpp"

#include <cstdlib>

#include <unistd.h>

#include <curses.h>
#include <term.h>

#include "platform/terminal/padding.hpp"

namespace grumwold {

std::optional<std::string> TerminalProblem() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return "standard input and output must be a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set; the terminal type is needed";
    int error = 0;
    // Given a place for the error, setupterm() returns; with a null pointer it would print a
    // message and end the process.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        if (error == 0) return std::string("unknown terminal type '") + term + "' (TERM)";
        return "no terminal description found (terminfo database missing?)";
    }
    // The game draws by placing the cursor and starts each screen from a
    // clear one; without both, every picture would land in the wrong place.
    const bool places = Capability("cup").size() > 0;
    const bool clears = Capability("clear").size() > 0;
    del_curterm(cur_term);
    if (!places || !clears) {
        return std::string("the terminal type '") + term + "' (TERM) cannot " +
               (places ? "clear the screen" : "place the cursor") + "; the game needs a full-screen terminal";
    }
    return std::nullopt;
}

bool SetUpTerminal() {
    int error = 0;
    return setupterm(nullptr, STDOUT_FILENO, &error) == OK;
}

bool SetUpTerminalType(const char* type) {
    int error = 0;
    return setupterm(type, STDOUT_FILENO, &error) == OK;
}

namespace {

std::string RawCapability(const char* name) {
    const char* value = tigetstr(name);
    // Null means the description lacks the capability, -1 that the name is no string capability;
    // reading through the latter would crash.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;  // padding and all, to be filled in with parameters first
}

}  // namespace

std::string Capability(const char* name) { return WithoutPadding(RawCapability(name)); }

std::string Capability(const char* name, int parameter) {
    const std::string format = RawCapability(name);
    if (format.empty()) return {};
    // The result lives in a buffer of the library that a later call may overwrite, so it is made
    // into a string at once. Padding goes last, after the parameter is filled in.
    const char* value = tiparm(format.c_str(), parameter);
    return value != nullptr ? WithoutPadding(value) : std::string();
}

std::string Capability(const char* name, int first, int second) {
    const std::string format = RawCapability(name);
    if (format.empty()) return {};
    const char* value = tiparm(format.c_str(), first, second);
    return value != nullptr ? WithoutPadding(value) : std::string();
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

TitleBytes TerminalTitle(const std::string& title) {
    // xterm's title (its description's extended XT flag), kept on its title
    // stack for the end; else a status line the terminal offers as its title
    // (tmux's pane title).
    if (Flag("XT")) return {"\033[22;2t\033]2;" + title + "\007", "\033[23;2t"};
    const std::string to = Capability("tsl"), from = Capability("fsl");
    if (Flag("hs") && !to.empty() && !from.empty()) return {to + title + from, to + from};
    return {};
}

int Number(const char* name) {
    // tigetnum() gives -2 for a name that is no number capability and -1 for an absent one; both
    // become -1, and 0 stays a real value.
    const int value = tigetnum(name);
    return value >= 0 ? value : -1;
}

}  // namespace grumwold
