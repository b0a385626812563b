// The second half of every level-1 frame: one key, the hero's and the platform's
// rules in their fixed order, contact, and the enemies' random steps. The order is
// the level's feel: every timing of the level follows from it.
#include "console/key_queue.hpp"
#include "console/random.hpp"
#include "console/screen.hpp"
#include "level1/frame.hpp"

namespace grumwold {

namespace {

constexpr int kGranny1Row = 9;
constexpr int kGranny2Row = 14;
constexpr int kMikeRow = 19;
constexpr int kMikeLeftmost = 41;  // Mike keeps to the right of the wall

bool OnGapRow(const GameState& game) { return game.playerRow == 12 || game.playerRow == 14; }

// Whole part of twice the number drawn: 0 steps left, 1 steps right.
int RandomStep() { return static_cast<int>(2 * NextRandom()); }

// Steps 8 to 17: the edges, the platform's ends and the movement of both. A drop
// skips all of them.
void MoveHeroAndPlatform(GameState& game) {
    // 8. Left edge.
    if (game.playerCol < 2 && game.playerDir == 1) {
        BlankHero(game);
        game.playerCol = 2;
        game.playerDir = 0;
    }
    // 9. Right edge.
    if (game.playerCol > 78 && game.playerDir == 0) {
        BlankHero(game);
        game.playerCol = 78;
        game.playerDir = 1;
    }
    // 10. Platform left end: rest, then turn right.
    if (game.platformCol < kPlatformLeftEnd + 1 && game.platformDir == 1) {
        BlankPlatform(game);
        game.platformCol = kPlatformLeftEnd;
        game.platformPause = 14;
        game.platformDir = 0;
    }
    // 11. Platform right end: rest, then turn left.
    if (game.platformCol > kPlatformRightEnd - 1 && game.platformDir == 0) {
        BlankPlatform(game);
        game.platformCol = kPlatformRightEnd;
        game.platformPause = 14;
        game.platformDir = 1;
    }
    // 12. Blanks: both are redrawn by the next draw phase wherever they stand.
    BlankHero(game);
    BlankPlatform(game);
    // 13. Step right.
    if (game.playerDir == 0) {
        BlankHero(game);
        ++game.playerCol;
    }
    // 14. Wall turn: keeps the hero right of the wall on the bottom floor and in a
    // jump from it.
    if (game.playerCol == kBombCol && (game.playerRow == 17 || game.playerRow == 19) && game.playerDir == 1) {
        BlankHero(game);
        game.playerDir = 0;
    }
    // 15. Step left.
    if (game.playerDir == 1) {
        BlankHero(game);
        --game.playerCol;
    }
    // 16. Platform step right.
    if (game.platformPause == 0 && game.platformDir == 0) {
        BlankPlatform(game);
        ++game.platformCol;
    }
    // 17. Platform step left.
    if (game.platformPause == 0 && game.platformDir == 1) {
        BlankPlatform(game);
        --game.platformCol;
    }
}

}  // namespace

FrameEnd FrameUpdate(GameState& game) {
    // 1. Key read: the frame's only key; every test below looks at this one.
    const KeyText key = PollKey();

    // 2. Jump start.
    if (game.jumpTimer == 0 && key == " ") {
        BlankHero(game);
        game.playerRow -= 2;
        game.jumpTimer = 1;
    }
    // 3. Stand-still start ("s" only; "S" does nothing).
    if (game.stopTimer == 0 && key == "s") {
        game.savedDir = game.playerDir;
        game.stopTimer = 1;
        game.playerDir = 2;
    }
    // 4. Frame delay, the frame's only wait.
    Delay(game, 100);

    // 5. Platform boarding.
    if (game.platformCol == kPlatformLeftEnd && game.playerCol >= 16 && game.playerCol <= 18 && OnGapRow(game)) {
        game.jumpTimer = 0;
        PlatformRide(game);
        return FrameEnd::NextFrame;
    }
    // 6. Spike fall: the gap without the platform.
    if (game.platformCol != kPlatformLeftEnd && game.playerCol == 16 && OnGapRow(game)) {
        SpikeFall(game);
        return FrameEnd::NextFrame;
    }
    // 7. Drop points: down one floor, turned round; the drop is this frame's move.
    if ((game.playerCol == 79 && game.playerRow == 14) || (game.playerCol == 1 && game.playerRow == 9) ||
        (game.playerCol == 79 && game.playerRow == 4)) {
        BlankHero(game);
        game.playerRow += 5;
        ++game.playerDir;
        if (game.playerCol == 79) game.playerCol = 78;
        if (game.playerCol == 1) game.playerCol = 2;
        // A drop during a stand-still gives 3, which stays standing.
        if (game.playerDir == 2) game.playerDir = 0;
    } else {
        MoveHeroAndPlatform(game);
    }

    // 18. Jump timer: the hero lands in the tenth frame of the jump.
    if (game.jumpTimer > 0) ++game.jumpTimer;
    if (game.jumpTimer == 10) {
        BlankHero(game);
        game.playerRow += 2;
        game.jumpTimer = 0;
    }
    // 19. Stand-still timer: the saved direction comes back.
    if (game.stopTimer > 0) ++game.stopTimer;
    if (game.stopTimer == 10) {
        game.playerDir = game.savedDir;
        BlankHero(game);
        game.stopTimer = 0;
    }
    // 20. Energy losses, against the enemies' places before their steps. Each test
    // names a floor row, so the hero is safe in the air.
    if (game.playerCol == game.baby1Col && game.playerRow == 4) --game.energy;
    if (game.playerCol == game.granny1Col && game.playerRow == kGranny1Row) --game.energy;
    if ((game.playerCol == game.granny2Col || game.playerCol == game.baby2Col) && game.playerRow == kGranny2Row) {
        --game.energy;
    }
    if (game.playerCol == game.mikeCol && game.playerRow == kMikeRow) --game.energy;
    // 21. Life lost.
    if (game.energy == 0) {
        game.energy = 3;
        --game.lives;
    }
    // 22. Game over, tested in every frame.
    if (game.lives == 0) return FrameEnd::GameOver;

    // 23. Platform counter: 0, 1, 2, 3, 0, ... so the platform steps every fourth
    // frame; after an end bounce it counts 14 down to 5 first.
    if (game.platformPause < 5) ++game.platformPause;
    if (game.platformPause > 4) --game.platformPause;
    if (game.platformPause == 4) game.platformPause = 0;

    // 24. Enemy blanks.
    WriteAt(kGranny1Row, game.granny1Col, CharText(kBlank));
    WriteAt(kGranny2Row, game.granny2Col, CharText(kBlank));
    WriteAt(kMikeRow, game.mikeCol, CharText(kBlank));
    // 25. Random steps, drawn first granny, second granny, Mike.
    const int granny1Step = RandomStep();
    const int granny2Step = RandomStep();
    const int mikeStep = RandomStep();
    game.granny1Col += granny1Step == 0 ? -1 : 1;
    game.granny2Col += granny2Step == 0 ? -1 : 1;
    game.mikeCol += mikeStep == 0 ? -1 : 1;
    // 26. Clamps: an enemy stepping out of its range is put back.
    if (game.granny1Col < 1) game.granny1Col = 1;
    if (game.granny2Col < 1) game.granny2Col = 1;
    if (game.mikeCol < kMikeLeftmost) game.mikeCol = kMikeLeftmost;
    if (game.granny1Col > 79) game.granny1Col = 79;
    if (game.granny2Col > 79) game.granny2Col = 79;
    if (game.mikeCol > 79) game.mikeCol = 79;

    // 27. Back to the draw phase.
    return FrameEnd::NextFrame;
}

}  // namespace grumwold
