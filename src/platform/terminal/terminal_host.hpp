#pragma once
// The host on a real terminal, through ncursesw: mirrors the grid centred in
// the terminal, reads the keyboard byte by byte, lets real time follow the
// virtual clock by sleeping on the terminal's input, and sounds tones on the
// tone output. At the end of the run it leaves the last picture on the normal
// screen.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "platform/core/pacer.hpp"
#include "platform/core/tone_forwarder.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/last_picture.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

class TerminalHost : public Host {
public:
    using Clock = std::chrono::steady_clock;

    // Takes over the terminal. `start` is the moment of virtual time 0.
    explicit TerminalHost(Clock::time_point start);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    void close(const Screen& screen) override;

    // Gives the terminal back: leaves curses, prints the last picture (the one
    // given to close, or else the last one synced), brings standard error back
    // and says what is worth saying. Safe to call more than once.
    void finish();

private:
    struct Cursor {
        bool visible = false;
        CursorShape shape = CursorShape::Underline;
        int row = 0, col = 0;
        bool operator==(const Cursor&) const = default;
    };

    Micros realNow() const { return pacer_.realNow(); }  // real microseconds since start
    void checkSignals();
    void readInput(KeyQueue& keys);
    void handleResize();
    void handleJobControl();
    bool tooSmall() const;
    void pauseWhileTooSmall(KeyQueue& keys);
    struct Events {
        bool input = false;  // the terminal has something to read (or has gone away)
        bool wake = false;   // a signal came
    };
    // The pacer's wait: until real time `until` or the next event, dealt with;
    // whether keys arrived.
    bool waitAndHandle(Micros until);
    Events waitForEvents(Micros realTarget);
    // Shows what changed; whether anything did.
    bool present(const Screen& screen);
    struct Pen {
        short pair;
        unsigned long attrs;  // curses attributes
    };
    void drawCell(int row, int col, const Cell& cell, Pen& pen);
    void showCursor(const Cursor& cursor);
    void showNotice();
    void captureStderr();
    void restoreStderr();

    Pacer pacer_;
    KeyQueue* keys_ = nullptr;  // the console's queue, as of the latest sync
    int wakeFd_ = -1;
    bool unicode_ = true;
    int colours_ = 0;
    bool cursorShapes_ = false;  // the terminal takes DECSCUSR
    std::string cursorShapeReset_;
    std::string cursorNormal_;
    std::string keypadOn_;
    std::string pendingShape_;  // a cursor shape to send after the next update
    std::vector<std::wstring> glyphs_;  // what each code is drawn as
    KeyDecoder decoder_;
    std::vector<KeyText> decoded_;
    ToneForwarder tones_{nullptr};

    const Screen* latest_ = nullptr;  // the console's grid, as of the latest sync
    Screen shown_{};               // what the terminal shows now
    bool repaint_ = true;          // the terminal shows something else than shown_
    std::optional<Cursor> shownCursor_;
    bool keyArrived_ = false;
    bool noticeShown_ = false;
    int rows_ = 0, cols_ = 0;
    std::optional<Screen> closed_;

    TextStyle pictureStyle_;
    int realStderr_ = -1;   // the terminal's standard error while ours is captured
    int capturedStderr_ = -1;
    bool active_ = false;   // curses owns the terminal
    bool finished_ = false;
};

}  // namespace grumwold
