#pragma once
// The shape every real host shares: the calls of Host made once, over the
// device work a host gives. At each sync the host first takes what came since
// the last one (keys, signals, a resize, a pause), then the pacer steps to the
// virtual time: it shows the picture when due and sleeps through the host's
// wait. Keys enter the console's queue in one place, pushKey(), and tones go
// to one tone forwarder.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/host.hpp"
#include "platform/core/keys/play_keys.hpp"
#include "platform/core/pacing/pacer.hpp"
#include "platform/core/pacing/steering_device.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"
#include "platform/core/picture/cursor_blink.hpp"

namespace grumwold {

class PacedHost : public Host, public SteeringDevice {
public:
    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) final;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) final;
    // The tone on the tone output; the beep as a short tone after the tones
    // still to sound (a host with a bell of its own says so).
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    // Keeps the last picture as the latest grid, then the host's closed();
    // when it differs from the picture shown, first sleeps until that one's
    // time is over.
    void close(const Screen& screen) final;

    // A replay steered on this device.
    void steerKeys(Typed typed) final { steer_ = std::move(typed); }
    void showAt(Micros t, const Screen& screen) final;
    void waitForSteering() final;
    void setSpeed(Speed speed) final;
    void silence() final { tones_.silence(); }
    // Said where the host says such things; nowhere by default.
    void showStatus(const std::string& status) override { (void)status; }

    // The run is played, not replayed: the keys go to the game through the
    // player's own keys for jump and stand, F7 and F8 (while no line is
    // typed) make the pace slower and faster, and the run starts at `pace`.
    // `slowed` is told each time the pace is set below the game's own (a
    // recording says that the run was slowed). A replay calls none of this:
    // every key ends it, at the game's own pace.
    void playWith(const PlayKeys& keys, Speed pace, std::function<void()> slowed = {});
    // Other keys for jump and stand, from now on (a run that is played).
    void choosePlayKeys(const PlayKeys& keys) { playKeys_ = keys; }
    // Whether the run is played (playWith was called), not replayed.
    bool playing() const { return playing_; }
    // The pace the game is shown at.
    Speed pace() const { return pace_; }
    // Sets the pace (one of kSlowMotionPaces), the tunes stretched with it.
    void setPace(Speed pace);

protected:
    // `clock` is the real clock of the pacer (microseconds since virtual 0).
    explicit PacedHost(Pacer::RealClock clock);

    // The device work.
    // What came since the last sync, looked at once before the pacer is asked:
    // keys (through pushKey), signals, a resize, a pause. May throw RunEnd.
    virtual void takeNews() = 0;
    // The pacer's wait: blocks until real time `until` (kNever: no limit) or
    // until something comes, and deals with it (keys through pushKey). May
    // return early; may throw RunEnd.
    virtual void waitAndTake(Micros until) = 0;
    // Shows the grid; whether anything new was shown.
    virtual bool show(const Screen& screen) = 0;
    // Called when the pacer has shown the picture while real time lags: a
    // device that needs a turn of its own gets it here.
    virtual void shownWhileBehind() {}
    // Called by close() with the last picture.
    virtual void closed(const Screen& last) { (void)last; }
    // The pace changed (slow motion): the host shows it where the player looks.
    virtual void paceChanged(Speed pace) { (void)pace; }

    // The one way keys enter the console's queue (a full queue drops the key,
    // as the PC's does); whether the queue took it. While a replay is steered
    // the key goes to the steering instead, with whether Shift was held
    // (which the game never sees: the PC gives the same key with or without it).
    bool pushKey(const KeyText& key, bool shift = false);
    // A key pressed as the host names it (a pad's button with what it gives):
    // through the player's keys when playing; whether the queue took a key.
    bool pushKey(const PressedKey& pressed);
    // A moment of the run asked for by a control (a seek bar), for a replay
    // steered on this device; whether one is.
    bool pushSeek(Micros at);
    // Whether takeNews() is to read the input now: it is due (a game that syncs
    // without sleeping has it read every kInputInterval), and this sync does
    // not go on to a wait, which reads it anyway before the game runs on.
    bool inputDueNow() const { return pacer_.inputDue() && !waitFollows_; }
    // Something came that is as good as a key for ending a sleep's slack
    // (bytes of a key not yet complete, a key the game does not take).
    void inputArrived() { keyArrived_ = true; }

    // The console's grid as of the latest sync (the last picture once closed);
    // null before the first sync.
    const Screen* latest() const { return latest_; }
    // Shows the latest grid, if there is one; whether anything new was shown.
    bool showLatest();

    Pacer& pacer() { return pacer_; }
    const Pacer& pacer() const { return pacer_; }
    Micros realNow() const { return pacer_.realNow(); }
    // The cursor's blink now, on the VGA's own clock (cursor_blink.hpp): one
    // rule for every host that draws the cursor itself.
    bool cursorLitNow() const { return CursorLit(realNow()); }
    // When the blink next turns; kNever while the latest grid hides the cursor.
    Micros nextCursorBlink() const {
        if (!latest_ || !latest_->cursorVisible) return kNever;
        return SaturatingAdd(realNow(), UntilCursorBlink(realNow()));
    }

    // The tunes asked for are found not to be heard (no sound device, or it
    // stopped): the host may say so at once (the end's notice comes too).
    virtual void soundWentSilent() {}

    // The tone output, once the device work that must come first is done.
    void startSound(std::unique_ptr<ToneOutput> output) { tones_ = ToneForwarder(std::move(output)); }
    // The program stops itself and goes on (a stop signal): the tone output
    // stops and goes on with it.
    void soundStopping() { tones_.programStopping(); }
    void soundContinued() { tones_.programContinued(); }
    // Closes the tone output: the notice for the player, if there is one, to
    // be said after the program's name.
    std::string finishSound() { return tones_.finish(); }

private:
    // `stepTo`: the virtual time the sync steps to once it has taken the news,
    // when it may go on to a sleep there.
    void sync(const Screen& screen, KeyQueue& keys, std::optional<Micros> stepTo);
    // A sleep the pacer put off at the last sync: slept now when `next` has
    // something new to show, else let go.
    void settlePutOffSleep(const Screen& next);
    void follow(Micros t);
    bool waitForPacer(Micros until);

    Pacer pacer_;
    ToneForwarder tones_{nullptr};
    KeyQueue* keys_ = nullptr;        // the console's queue, as of the latest sync
    const Screen* latest_ = nullptr;  // the console's grid, as of the latest sync
    std::optional<Screen> closed_;    // the last picture, once the run is closed
    Screen shown_{};                  // the grid last given to show()
    bool keyArrived_ = false;         // since the pacer's wait began
    bool waitFollows_ = false;        // while the news is taken: this sync sleeps next
    Typed steer_;                     // while a replay is steered: where typed keys go
    bool steered_ = false;            // a key went to the steering
    bool playing_ = false;            // keys through the player's own, slow motion by keys
    PlayKeys playKeys_;
    std::function<void()> slowed_;
    Speed pace_;  // slow motion's; a replay's speeds are of it
    // One key in: to a steered replay, or through the player's keys to the game.
    bool take(const PressedKey& pressed, bool shift);
    // To a replay steered on this device, if one is; whether it went there.
    bool toSteering(const SteeringKey& key);
};

}  // namespace grumwold
