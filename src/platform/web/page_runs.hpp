#pragma once
// The page's side of recordings: the run it was opened to replay (a link, a
// dropped or chosen file, the demo), a line under the picture, and the
// recording of the run handed over at its end (to save, or to share as a link).
#include <optional>
#include <string>

#include "console/clock.hpp"

namespace grumwold::page {

struct ChosenRun {
    bool demo = false;  // the winning run that comes with the game
    std::string name;   // how a refusal names it ("The link", the file's name)
    std::string text;   // the recording, unless the demo
    // The link's moment (#run=...&t=31.4): opened paused there.
    std::optional<Micros> startAt;
};

// Waits for the page to have read what it was opened on; nothing to play.
std::optional<ChosenRun> Chosen();

// One line under the picture.
void Say(const std::string& text);
// A sentence after what the line says.
void Note(const std::string& text);

// The run is over and this is its recording.
void Recorded(const std::string& text);

}  // namespace grumwold::page
