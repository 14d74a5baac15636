/*
 * Works on a question's heart count and its two due times as plain data, with the clock readings
 * passed in by the caller. Schedule starts a wait, GrantDue later turns the elapsed time into
 * hearts and moves the due times on, and Fill is the end state that GrantDue and RefillWithCoins
 * share. A due time of 0 means none is set, so a refill must be scheduled before GrantDue is asked
 * about a pool with hearts missing.
 */
#include "game/gameplay/HeartRefill.h"

#include <cstdio>
#include <string>

namespace game {

bool HeartRefill::Schedule(QuestionProgress& question, const Clocks& clocks, std::int64_t refillSeconds) {
    if (question.lifeNum >= QuestionProgress::kMaxLives || RefillScheduled(question)) return false;
    // Stored before the state is looked at, so the device due time stands even when the timer
    // cannot start and false is returned.
    question.timeNextLifeLocal = clocks.deviceNow + refillSeconds;
    switch (clocks.state) {
    case InternetState::yesApi:
        question.timeNextLifeURL = clocks.internetNow + refillSeconds;
        return true;
    case InternetState::noApiYeaInternet:
        question.timeNextLifeURL = 0;
        return true;
    case InternetState::noInternet:
        return false;
    }
    return false;
}

HeartRefill::Countdown HeartRefill::GrantDue(QuestionProgress& question, const Clocks& clocks,
                                             std::int64_t refillSeconds) {
    if (question.lifeNum >= QuestionProgress::kMaxLives) {
        Fill(question);
        return {};
    }
    if (clocks.state == InternetState::noInternet) return {};
    // Trusted time is used only when `timeNextLifeURL` is set as well; a refill scheduled without
    // the time service has 0 there and is measured by the device clock.
    const bool trusted = clocks.state == InternetState::yesApi && question.timeNextLifeURL != 0;
    const std::int64_t now = trusted ? clocks.internetNow : clocks.deviceNow;
    const std::int64_t due = trusted ? question.timeNextLifeURL : question.timeNextLifeLocal;
    if (now < due) return {true, now, due};

    // A refill of no positive length would grant the whole pool at once; that is what it means.
    const std::int64_t earned = refillSeconds > 0 ? (now - due) / refillSeconds + 1 : QuestionProgress::kMaxLives;
    const std::int64_t lives = static_cast<std::int64_t>(question.lifeNum) + earned;
    if (lives >= QuestionProgress::kMaxLives) {
        Fill(question);
        return {false, now, now};
    }
    question.lifeNum = static_cast<std::int32_t>(lives);
    // With a due time of 1000, an interval of 600 and now at 2300, 1300 / 600 + 1 earns 3 hearts
    // and the next is due at 1000 + 600 * 3 = 2800, so the 100 seconds already waited still count.
    const std::int64_t next = due + refillSeconds * earned;
    question.timeNextLifeURL = next;
    question.timeNextLifeLocal = next;
    return {true, now, next};
}

void HeartRefill::Fill(QuestionProgress& question) {
    question.lifeNum = QuestionProgress::kMaxLives;
    question.timeNextLifeURL = 0;
    question.timeNextLifeLocal = 0;
}

bool HeartRefill::RefillWithCoins(GameData& profile, QuestionProgress& question, int refillCost) {
    if (profile.coins < refillCost) return false;
    profile.coins -= refillCost;
    profile.totalCoinsSpend += refillCost;
    Fill(question);
    return true;
}

std::int64_t HeartRefill::FullAt(const QuestionProgress& question, std::int64_t deviceNow,
                                 std::int64_t refillSeconds) {
    return deviceNow + refillSeconds * (QuestionProgress::kMaxLives - question.lifeNum);
}

void HeartRefill::CopyHearts(const QuestionProgress& from, LevelProgress& quiz) {
    // `from` may itself be one of these questions; it is then assigned its own values and nothing
    // is lost.
    for (QuestionProgress& question : quiz.levels) {
        question.lifeNum = from.lifeNum;
        question.timeNextLifeURL = from.timeNextLifeURL;
        question.timeNextLifeLocal = from.timeNextLifeLocal;
    }
}

std::string HeartRefill::FormatTimeLeft(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    // Both parts wrap at 60, so 3725 seconds show as "02:05" and the text always fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
    return text;
}

}  // namespace game
