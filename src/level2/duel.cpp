#include "common/cell_names.hpp"
#include "console/key_queue.hpp"
#include "console/timing.hpp"
#include "level2/level2.hpp"
#include "level2/sewer.hpp"

namespace grumwold {

namespace {

constexpr int kBillCol = 1;
constexpr std::uint64_t kBillBeatenPasses = 1000;

void JumpTimerStep(GameState& game) {
    if (game.jumpTimer > 0) ++game.jumpTimer;
    if (game.jumpTimer == 10) {
        BlankAt(kAirRow, kHeroCol);
        game.jumpTimer = 0;
    }
}

// The rock rolls on under the hero into Bill.
DuelStep BillHit(GameState& game) {
    BlankAt(kGroundRow, kHeroCol);
    PutAt(kGroundRow, 3, 7, "O");
    BlankAt(kGroundRow, 3);
    PutAt(kGroundRow, 2, 7, "O");
    BlankAt(kGroundRow, 2);
    PutAt(kGroundRow, kBillCol, 10, "#");
    Delay(game, 100);
    PutAt(kGroundRow, kBillCol, 10, "B");

    game.rockCol = kRockStartCol;
    --game.billEnergy;
    if (game.billEnergy != 0) return DuelStep::NextFrame;

    PutAt(kGroundRow, kBillCol, 14, "#");
    FixedPause(kBillBeatenPasses);  // not scaled by the speed multiplier
    return DuelStep::BillBeaten;
}

}  // namespace

DuelStep Level2FrameRule(GameState& game) {
    // 1. Key and jump: a key read in the air is dropped.
    const KeyText key = PollKey();
    if (game.jumpTimer == 0 && key == " ") {
        BlankAt(kGroundRow, kHeroCol);
        game.jumpTimer = 1;
    }

    // 2. Bill or pause: once Bill is here the frames run without a pause.
    if (game.billPresent == 1) {
        PutAt(15, kBillCol, 4, CharText(kBlockCode));
        PutAt(kGroundRow, kBillCol, 10, "B");
    } else {
        Delay(game, game.rockDelay);
    }

    // 3. Erase.
    BlankAt(kGroundRow, kHeroCol);
    BlankAt(kAirRow, kHeroCol);
    BlankAt(kGroundRow, game.rockCol);

    // 4. Move.
    --game.rockCol;

    // 5. The rock is still on its way.
    if (game.rockCol != kHeroCol) {
        JumpTimerStep(game);
        return DuelStep::NextFrame;
    }

    // 6. The rock has reached the hero's column.
    if (game.jumpTimer == 0) --game.energy;
    if (game.billPresent == 1 && game.jumpTimer > 0) return BillHit(game);

    if (game.energy == 0) {
        --game.lives;
        game.energy = 3;
    }
    if (game.lives == 0) return DuelStep::NoLivesLeft;

    game.rockCol = kRockStartCol;
    game.rockDelay -= 5;
    if (game.rockDelay != 0) {
        JumpTimerStep(game);
        return DuelStep::NextFrame;
    }
    // The twentieth rock brings Bill in, and it hits him whether or not it was jumped.
    game.billPresent = 1;
    return BillHit(game);
}

LevelOutcome PlayLevel2(GameState& game) {
    SetUpLevel2(game);
    DrawSewerMap();
    for (;;) {
        DrawLevel2(game);
        switch (Level2FrameRule(game)) {
            case DuelStep::NextFrame: break;
            case DuelStep::BillBeaten: return LevelOutcome::Won;
            case DuelStep::NoLivesLeft: return LevelOutcome::Lost;
        }
    }
}

}  // namespace grumwold
