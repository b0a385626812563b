/*
 * Replays a recording and holds what it states of its end against what the replay gives. CheckRun
 * turns down runs that are too long, replays the others, and collects each difference as a claimed
 * and a replayed text; no difference means verified, or nothing claimed where the recording states
 * too little. CheckSentence and CheckLine put the resulting RunCheck into words and replay nothing
 * themselves.
 */
#include "platform/core/recordings/run_check.hpp"

#include <vector>

namespace grumwold {

namespace {

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string Assists(const Recording& recording) {
    std::string text = recording.rewinds == 0 ? "no rewind" : Count(recording.rewinds, "rewind", "rewinds");
    if (recording.slowed) text += ", slowed";
    return text;
}

// How a run ended, in words: from the claim of a file or the replay's reading.
std::string Ending(const RunClaim& claim) {
    switch (claim.result) {
        case RunResult::Won:
            return std::string("won, ") + (claim.fromLevel == 1 ? "both levels" : "level 2 by the password") + ", " +
                   Count(claim.lives, "life", "lives");
        case RunResult::Lost: return "lost in level " + std::to_string(claim.level);
        case RunResult::Break: return "a break at a prompt";
        case RunResult::Other: break;
    }
    return claim.level == 0 ? "ended before level 1" : "ended in level " + std::to_string(claim.level);
}

// All 16 digits, leading zeros too, in the same form as the grid hash of an end line.
std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 15];
    return text;
}

// A missing guard reads "none", so it differs from a guard with energy 0 when the texts are
// compared.
std::string Guard(const std::optional<int>& energy) { return energy ? std::to_string(*energy) : "none"; }

std::string TooLongText() {
    // 3'600'000'000 microseconds are an hour; the division drops a part of an hour.
    return "the run lasts more than " + std::to_string(kMaxCheckedGameTime / 3'600'000'000) + " hours of game time";
}

// One point on which recording and replay disagree; points that agree get no item.
struct Item {
    std::string name, claimed, replayed;
};

}  // namespace

std::string SecondsText(Micros at) {
    // Half a tenth is added so that the division rounds: 41250000 gives 413 and so 41.3 s,
    // 41249999 gives 412 and 41.2 s.
    const Micros tenths = (at + 50'000) / 100'000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

RunCheck CheckRun(const Recording& recording) {
    RunCheck check;
    // Tested before the replay, so an overlong run costs no replaying; check.read then keeps its
    // initial values.
    if (recording.endAt > kMaxCheckedGameTime) {
        check.verdict = RunVerdict::TooLong;
        check.difference = "not checked: " + TooLongText();
        return check;
    }
    check.read = ReadRunOf(recording);
    const ReadRun& read = check.read;
    const RunClaim replayed = ClaimOf(read.outcome);

    // Length and ending are the replay's, while the rewinds and the slow motion are taken from the
    // recording.
    const std::string at = ", " + SecondsText(read.length) + ", " + Assists(recording);
    if (read.outcome.ended) {
        check.what = Ending(replayed) + at;
    } else {
        const std::string where =
            read.outcome.level == 0 ? "before level 1" : "in level " + std::to_string(read.outcome.level);
        check.what = (recording.endedBy == RunEndedBy::CutShort ? "cut short " : "stopped ") + where + at;
    }

    // The end: a run the game ended must end by itself at that very time; one
    // stopped from outside must still be playing when the stop comes.
    std::vector<Item> items;
    if (recording.endedBy != RunEndedBy::CutShort) {
        const bool claimedByGame = recording.endedBy == RunEndedBy::Game;
        if (claimedByGame != read.outcome.ended || recording.endAt != read.length) {
            // To the microsecond where a tenth of a second does not tell them apart.
            const bool near = SecondsText(recording.endAt) == SecondsText(read.length);
            const auto time = [near](Micros t) { return near ? std::to_string(t) + " us" : SecondsText(t); };
            items.push_back({"end", (claimedByGame ? "the game ended it at " : "stopped at ") + time(recording.endAt),
                             (read.outcome.ended ? Ending(replayed) + " at " : "stopped at ") + time(read.length)});
        }
    }
    if (recording.claim) {
        const RunClaim& claim = *recording.claim;
        // Compares the very texts that the message will show, so whatever is found different also
        // looks different.
        const auto compare = [&items](const char* name, const std::string& a, const std::string& b) {
            if (a != b) items.push_back({name, a, b});
        };
        compare("outcome", ResultWord(claim.result), ResultWord(replayed.result));
        compare("level", std::to_string(claim.level), std::to_string(replayed.level));
        compare("from level", std::to_string(claim.fromLevel), std::to_string(replayed.fromLevel));
        compare("lives", std::to_string(claim.lives), std::to_string(replayed.lives));
        compare("energy", std::to_string(claim.energy), std::to_string(replayed.energy));
        compare("Mike's energy", Guard(claim.mikeEnergy), Guard(replayed.mikeEnergy));
        compare("Bill's energy", Guard(claim.billEnergy), Guard(replayed.billEnergy));
        compare("last picture", Hex(claim.gridHash), Hex(replayed.gridHash));
    }
    if (!items.empty()) {
        check.verdict = RunVerdict::DoesNotVerify;
        std::string claims, gives;
        for (const Item& item : items) {
            // The end speaks for itself; the rest are named.
            const std::string named = item.name == "end" ? "" : item.name + " ";
            claims += (claims.empty() ? "" : ", ") + named + item.claimed;
            gives += (gives.empty() ? "" : ", ") + named + item.replayed;
        }
        check.difference = "it says " + claims + "; the replay gives " + gives;
        return check;
    }
    // An end line of format 1 or 2 has had its kind and time compared above, yet it states no more
    // than that and counts as nothing claimed. A format 3 stop has no claim either, but its end is
    // enough for it to be verified.
    check.verdict = recording.format >= 3 && recording.endedBy != RunEndedBy::CutShort ? RunVerdict::Verified
                                                                                       : RunVerdict::NothingClaimed;
    return check;
}

std::string CheckSentence(const RunCheck& check) {
    if (check.verdict == RunVerdict::DoesNotVerify) {
        return "This recording does not verify: " + check.difference + "; it is replayed all the same.";
    }
    if (check.verdict == RunVerdict::TooLong) return "Not verified: " + TooLongText() + ".";
    // The words follow the replay's outcome, not the recording's claim. Whether it ended is asked
    // first, as won and stage are looked at only for a run that ended.
    const RunOutcome& outcome = check.read.outcome;
    std::string run;
    if (!outcome.ended) {
        run = outcome.level == 0 ? "A run stopped before level 1"
                                 : "A run stopped in level " + std::to_string(outcome.level);
    } else if (outcome.won) {
        run = "A won run";
    } else if (outcome.stage == RunStage::GameOver) {
        run = "A lost run";
    } else if (outcome.stage == RunStage::Break) {
        run = "A run ended by a break";
    } else {
        run = "A run";
    }
    return run + ", " + SecondsText(check.read.length) +
           (check.verdict == RunVerdict::Verified ? ", verified." : " (nothing claimed).");
}

std::string CheckLine(const RunCheck& check) {
    switch (check.verdict) {
        case RunVerdict::Verified: return check.what + ", verified";
        case RunVerdict::NothingClaimed: return check.what + " (nothing claimed)";
        case RunVerdict::DoesNotVerify: return "does not verify: " + check.difference;
        // The difference already begins with "not checked", so it stands alone, without
        // check.what, which CheckRun leaves unset for this verdict.
        case RunVerdict::TooLong: return check.difference;
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

}  // namespace grumwold
