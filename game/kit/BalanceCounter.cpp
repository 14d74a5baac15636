/*
 * Keeps one stored number and redraws the label after each change: ShowBalance replaces it with
 * the subclass's balance, AddShown only adds to it.
 */
#include "game/kit/BalanceCounter.h"

#include "engine/ui/Text.h"
#include "game/kit/Utilities.h"

namespace game {

BalanceCounter::BalanceCounter(engine::Text& textWidget) : text(textWidget) {}

void BalanceCounter::ShowBalance() {
    amount = Balance();
    Render();
}

void BalanceCounter::AddShown(std::int64_t num) {
    amount += num;
    Render();
}

void BalanceCounter::Render() { text.SetText(Utilities::ConvertToShortFormatNum(amount)); }

}  // namespace game
