#pragma once
// When a tutorial step stores itself as the cycle's saved step.

namespace nw::casual {

enum class SavingState {
    None = 0,
    OnActivation = 1,
    OnExecution = 2,
    OnActivationAndExecution = 3
};

}  // namespace nw::casual
