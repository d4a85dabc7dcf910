#include "kit/casual/ConsumableBar.h"

#include <fmt/format.h>

namespace nw {

void ConsumableBar::SetAmount(float amount) {
    curAmount = amount;
    // fmt's shortest round-trip form prints whole numbers without a fraction ("150") and
    // keeps the digits that matter otherwise ("12.5").
    if (Text* text = amountTXT.Get()) text->SetText(fmt::format("{}", amount));
}

}  // namespace nw
