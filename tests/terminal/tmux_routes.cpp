/*
 * Builds worded conditions on a captured pane and strings them into walks through the game, where
 * keys are typed and the next screen is awaited before going on. A condition carries its own
 * description, so a timeout in WaitFor becomes a readable test failure. ToLevel2 starts with
 * ToStartScreen, and a step that times out ends the route with nullopt, so callers must check the
 * result before typing more.
 */
#include "terminal/tmux_routes.hpp"

#include <gtest/gtest.h>

namespace grumwold::terminal_test {

Shows LineIs(int row, const std::string& text) {
    return {"line " + std::to_string(row) + " is \"" + text + "\"",
            [=](const Pane& pane) { return pane.line(row) == text; }};
}

Shows TextAt(int row, int col, const std::string& text) {
    // Counts cells, not bytes, by parsing the text like a capture: "é" is two bytes but one cell,
    // and a byte count would read one cell too many. Empty text counts 0 cells.
    const std::size_t cells = ParseCapture(text).rows.empty() ? 0 : ParseCapture(text).rows[0].size();
    return {"\"" + text + "\" at row " + std::to_string(row) + ", column " + std::to_string(col),
            [=](const Pane& pane) { return pane.text(row, col, static_cast<int>(cells)) == text; }};
}

Shows AnyLineHas(const std::string& text) {
    return {"a line with \"" + text + "\"", [=](const Pane& pane) {
                for (int row = 1; row <= static_cast<int>(pane.rows.size()); ++row) {
                    if (pane.line(row).find(text) != std::string::npos) return true;
                }
                return false;
            }};
}

Shows AllOf(const std::vector<Shows>& conditions) {
    std::string what;
    for (const Shows& c : conditions) what += (what.empty() ? "" : " and ") + c.what;
    // The lambda copies the conditions, so the result may outlive the temporary list it was built
    // from. An empty list holds for every pane.
    return {what, [=](const Pane& pane) {
                for (const Shows& c : conditions) {
                    if (!c.holds(pane)) return false;
                }
                return true;
            }};
}

Shows StartScreen() {
    Shows shows = TextAt(14, 30, "Press SPACE to start");
    shows.what = "the start screen (" + shows.what + ")";
    return shows;
}

std::optional<Pane> WaitFor(TmuxSession& tmux, const Shows& condition, TmuxSession::Seconds deadline) {
    Pane last;
    // On a timeout `last` holds the newest capture that failed the condition. ADD_FAILURE does not
    // stop the test, hence the nullopt for the caller.
    auto pane = tmux.waitFor(condition.holds, deadline, false, &last);
    if (!pane) ADD_FAILURE() << "never on screen: " << condition.what << "\n" << last.dump();
    return pane;
}

std::string GameCommand(const std::string& term, const std::string& environment) {
    // exec keeps the inner shell's process id, so the $$ written to the file is the game's own.
    // "$?" stands outside the single quotes and is expanded by the outer shell once the game has
    // ended.
    return "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" + term + (environment.empty() ? "" : " " + environment) +
           " sh -c 'echo $$ > @DIR@/pid; exec " + std::string(GRUMWOLD_EXECUTABLE) +
           "'; echo \"EXIT:$?\"; stty -a; echo END; read line";
}

std::optional<Pane> ToStartScreen(TmuxSession& tmux, const std::string& speed) {
    // Typed during the title, once the game has the terminal (before, the
    // terminal would echo them on the shell's screen): the keys wait in the queue.
    if (!WaitFor(tmux, AnyLineHas("Quillfen Present..."), kTitleDeadline)) return std::nullopt;
    // "1" is sent as a lone digit; "312" is sent as "3", then "12" and Enter.
    tmux.type(speed.substr(0, 1));
    if (speed.size() > 1) {
        tmux.type(speed.substr(1));
        tmux.keys({"Enter"});
    }
    tmux.type("n");
    tmux.keys({"Enter"});
    return WaitFor(tmux, StartScreen(), kTitleDeadline);
}

std::optional<Pane> ToLevel2(TmuxSession& tmux, const std::string& speed) {
    if (!ToStartScreen(tmux, speed)) return std::nullopt;
    tmux.type("p");
    if (!WaitFor(tmux, LineIs(18, "Your password is...?"), kStepDeadline)) return std::nullopt;
    tmux.type("GLOP");
    tmux.keys({"Enter"});
    if (!WaitFor(tmux, AllOf({LineIs(22, "LEVEL 2"), LineIs(23, "LEVEL 2")}), kStepDeadline)) return std::nullopt;
    tmux.type(" ");
    if (!WaitFor(tmux, AllOf({LineIs(1, "LEVEL 2: THE SEWERS"), LineIs(5, "B =BILL")}), kStepDeadline)) {
        return std::nullopt;
    }
    tmux.type(" ");
    return WaitFor(tmux, AllOf({TextAt(3, 1, "BILL'S ENERGY:"), TextAt(14, 48, "O")}), kStepDeadline);
}

}  // namespace grumwold::terminal_test
