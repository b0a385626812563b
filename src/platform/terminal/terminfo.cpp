#include "platform/terminal/terminfo.hpp"

#include <cstdlib>

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace grumwold {

std::optional<std::string> TerminalProblem() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return "standard input and output must be a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set; the terminal type is needed";
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        if (error == 0) return std::string("unknown terminal type '") + term + "' (TERM)";
        return "no terminal description found (terminfo database missing?)";
    }
    del_curterm(cur_term);
    return std::nullopt;
}

std::string Capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

std::string Capability(const char* name, int parameter) {
    const std::string format = Capability(name);
    if (format.empty()) return {};
    const char* value = tiparm(format.c_str(), parameter);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace grumwold
