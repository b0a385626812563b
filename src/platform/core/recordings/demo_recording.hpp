#pragma once
// The winning run that comes with the game (--demo, the page's button), built
// into the programs from demo/won_run.rec.
namespace grumwold {

// The text of the winning run that comes with the game.
const char* DemoRecordingText();

}  // namespace grumwold
