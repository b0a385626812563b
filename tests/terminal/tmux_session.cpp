/*
 * Runs a private tmux server through the tmux command line and turns what it prints into cells.
 * The constructor makes a temporary directory and starts the server on a socket inside it; later
 * requests go through tmux(), which names the same socket and so stays apart from other servers.
 * capture hands the output to ParseCapture, and waitFor repeats capture until a condition holds.
 * The destructor stops the server first and then removes the directory with its socket.
 */
#include "terminal/tmux_session.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "console/cp437.hpp"

// POSIX leaves this declaration to the program; posix_spawnp needs it to pass the environment on.
extern char** environ;

namespace grumwold::terminal_test {

namespace {

// Applies one SGR parameter list to the running attributes.
void ApplySgr(const std::string& params, PaneCell& pen) {
    std::vector<int> p;
    std::string number;
    // The added ";" closes the last parameter, and an empty one counts as 0: "1;31" gives {1, 31},
    // while the empty list of ESC[m gives {0}, a reset.
    for (char c : params + ";") {
        if (c == ';' || c == ':') {
            p.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else {
            number += c;
        }
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) {
            pen = PaneCell{};
        } else if (v == 1) {
            pen.bold = true;
        } else if (v == 22) {
            pen.bold = false;
        } else if (v >= 30 && v <= 37) {
            pen.fg = v - 30;
        } else if (v >= 90 && v <= 97) {
            // The bright colours follow the eight plain ones in the palette: 94 becomes 94 - 90 +
            // 8 = 12.
            pen.fg = v - 90 + 8;
        } else if (v == 39) {
            pen.fg = -1;
        } else if (v >= 40 && v <= 47) {
            pen.bg = v - 40;
        } else if (v >= 100 && v <= 107) {
            pen.bg = v - 100 + 8;
        } else if (v == 49) {
            pen.bg = -1;
        } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
            // 38;5;208 sets palette entry 208, and 48;2;255;128;0 sets 0x1FF8000; the added
            // 0x1000000 keeps RGB black apart from entry 0. i must skip the arguments, or the last
            // 1 of 38;5;1 would be taken for bold.
            int& target = v == 38 ? pen.fg : pen.bg;
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                target = p[i + 2];
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                target = 0x1000000 + (p[i + 2] << 16) + (p[i + 3] << 8) + p[i + 4];
                i += 4;
            }
        }
    }
}

}  // namespace

PaneCell Pane::at(int row, int col) const {
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    const auto& cells = rows[static_cast<std::size_t>(row - 1)];
    if (col < 1 || col > static_cast<int>(cells.size())) return {};
    return cells[static_cast<std::size_t>(col - 1)];
}

std::string Pane::text(int row, int col, int length) const {
    std::string out;
    // Columns outside the capture come back from at() as blanks, so the result always covers
    // `length` cells, though it may have more bytes than that.
    for (int c = col; c < col + length; ++c) out += Utf8Encode(at(row, c).ch);
    return out;
}

std::string Pane::line(int row) const {
    // The check is needed here because the row is indexed directly below, without the bounds test
    // in at().
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    std::string out = text(row, 1, static_cast<int>(rows[static_cast<std::size_t>(row - 1)].size()));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Pane::dump() const {
    std::string out;
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        out += number + line(row) + "\n";
    }
    return out;
}

Pane ParseCapture(const std::string& captured) {
    Pane pane;
    // The pen outlives the rows: a newline does not reset it, so a colour set in one row holds in
    // the next until an SGR sequence changes it.
    PaneCell pen;
    std::vector<PaneCell> row;
    for (std::size_t i = 0; i < captured.size();) {
        const unsigned char b = static_cast<unsigned char>(captured[i]);
        if (b == '\n') {
            pane.rows.push_back(row);
            row.clear();
            ++i;
        } else if (b == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
            // A control sequence ends at its first byte from 0x40 to 0x7E. For ESC[1;31m that is
            // the "m", and "1;31" goes to ApplySgr; sequences with another ending are skipped. One
            // cut off by the end of the input puts i past the end, which stops the loop.
            std::size_t end = i + 2;
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E)) ++end;
            if (end < captured.size() && captured[end] == 'm') ApplySgr(captured.substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else if (b == 0x1B) {
            i += 2;  // another escape (character set selection): no cell
        } else {
            // Decodes UTF-8, one cell to a code point. For C3 A9 the lead byte gives 3 with one
            // byte to follow, and (3 << 6) | 0x29 = 0xE9, "é".
            char32_t ch = b;
            int extra = 0;
            if (b >= 0xF0)
                ch = b & 0x07, extra = 3;
            else if (b >= 0xE0)
                ch = b & 0x0F, extra = 2;
            else if (b >= 0xC0)
                ch = b & 0x1F, extra = 1;
            for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < captured.size(); ++k) {
                ch = (ch << 6) | (static_cast<unsigned char>(captured[i + static_cast<std::size_t>(k)]) & 0x3F);
            }
            i += static_cast<std::size_t>(extra) + 1;
            PaneCell cell = pen;
            cell.ch = ch;
            row.push_back(cell);
        }
    }
    // Keeps a last row that has no newline; output that ends in a newline gains no extra empty
    // row, and empty input gives no rows.
    if (!row.empty()) pane.rows.push_back(row);
    return pane;
}

std::string RunProgram(const std::vector<std::string>& argv, int* status) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn is
    // done.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end, or the read loop would never see end of file.
    close(out[1]);
    std::string text;
    // Reads to the end before waiting: a child with more output than the pipe holds would block in
    // write and never exit if waitpid came first.
    if (spawned == 0) {
        char buffer[65536];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int wstatus = 0;
    if (spawned == 0) waitpid(pid, &wstatus, 0);
    // -1 stands for a program that could not be spawned or did not exit normally, such as one
    // ended by a signal.
    if (status) *status = spawned == 0 && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return text;
}

TmuxSession::TmuxSession(int cols, int rows, std::string command) {
    std::string pattern = (std::filesystem::temp_directory_path() / "grumwold-tmux-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    directory_ = pattern;
    socket_ = directory_ + "/socket";
    for (std::size_t at; (at = command.find("@DIR@")) != std::string::npos;) command.replace(at, 5, directory_);
    // The options go in a file read at start, so that the first picture of the
    // command already meets them.
    const std::string config = directory_ + "/tmux.conf";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        std::fputs(
            "set -g status off\n"
            "set -g escape-time 0\n"
            "set -g xterm-keys on\n"
            "set -g default-terminal tmux-256color\n"
            "set -g remain-on-exit on\n"
            "set -g history-limit 2000\n",
            f);
        std::fclose(f);
    }
    RunProgram({"tmux", "-u", "-S", socket_, "-f", config, "new-session", "-d", "-s", "game", "-x",
                std::to_string(cols), "-y", std::to_string(rows), command});
}

TmuxSession::~TmuxSession() {
    tmux({"kill-server"});
    // With an error_code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string TmuxSession::tmux(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"tmux", "-u", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

void TmuxSession::keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys", "-t", "game"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
}

// -l makes tmux take the text literally; without it "Enter" would be the key and not five letters.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", "game", "-l", text}); }

void TmuxSession::resize(int cols, int rows) {
    tmux({"resize-window", "-t", "game", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

Pane TmuxSession::capture(bool history) {
    // -e keeps the escape sequences that ParseCapture reads colours from, and -N keeps trailing
    // spaces, so coloured blanks at the end of a row are not lost.
    std::vector<std::string> args = {"capture-pane", "-p", "-e", "-N", "-t", "game"};
    if (history) args.insert(args.end(), {"-S", "-", "-E", "-"});
    return ParseCapture(tmux(args));
}

std::optional<Pane> TmuxSession::waitFor(const std::function<bool(const Pane&)>& condition, Seconds deadline,
                                         bool history, Pane* last) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // The capture comes before the look at the clock, so even a zero deadline tests the
        // condition once. Only captures that fail it are copied to *last.
        Pane pane = capture(history);
        if (condition(pane)) return pane;
        if (last) *last = pane;
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // between looks, not a wait for the game
    }
}

}  // namespace grumwold::terminal_test
