#pragma once
// A tmux server of its own for one test: a detached session of a given size
// running one command, keys typed with send-keys, and the pane read back with
// capture-pane -e as cells with their colours.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grumwold::terminal_test {

// One cell of the pane as tmux reports it.
struct PaneCell {
    char32_t ch = U' ';
    int fg = -1;  // -1 the default colour, 0-255 a palette entry, or 0x1000000 + RGB
    int bg = -1;
    bool bold = false;
};

struct Pane {
    std::vector<std::vector<PaneCell>> rows;  // as many as captured, each as wide as captured

    // The cell at (row, col), from 1; a blank default cell outside what was captured.
    PaneCell at(int row, int col) const;
    // The text of row `row` from column `col`, `length` cells, as UTF-8.
    std::string text(int row, int col, int length) const;
    // The whole row as UTF-8, trailing blanks dropped.
    std::string line(int row) const;
    // Every row, for a failure message.
    std::string dump() const;
};

// Parses capture-pane -e -p output: SGR sequences into colours and attributes.
Pane ParseCapture(const std::string& captured);

class TmuxSession {
public:
    using Seconds = std::chrono::duration<double>;

    // A server on its own socket in a fresh directory, one detached session of
    // cols x rows running command (a shell command line); the pane remains
    // after the command ends, so its last output and status can be read.
    // "@DIR@" in the command stands for the session's own directory.
    TmuxSession(int cols, int rows, std::string command);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The fresh directory, for files the command writes.
    const std::string& directory() const { return directory_; }

    // Keys by tmux's names ("Enter", "C-Right", "Home", "x").
    void keys(const std::vector<std::string>& names);
    // Text typed as it is.
    void type(const std::string& text);
    void resize(int cols, int rows);

    // The visible pane; with history, everything since the start.
    Pane capture(bool history = false);
    // Captures until the condition holds or the deadline passes; the last
    // capture either way.
    std::optional<Pane> waitFor(const std::function<bool(const Pane&)>& condition, Seconds deadline,
                                bool history = false, Pane* last = nullptr);

    // Runs tmux with these arguments on this server; its standard output.
    std::string tmux(const std::vector<std::string>& args);

private:
    std::string directory_;
    std::string socket_;
};

// Runs a program (no shell) and returns its standard output.
std::string RunProgram(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace grumwold::terminal_test
