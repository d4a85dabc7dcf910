#pragma once
// Reads the one remote variable the game uses, the monetization strategy
// ("monetization_strategy"), once the ad-mediation SDK has initialised: reports it to the
// analytics SDK as custom dimension 1 ("monetizationStrategy" + the strategy + 1, at least
// two digits) and shows "Strategy #" + the strategy + 1 on its label. It lives in the
// persistent managers group and fetches once per run.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Text;

class RemoteConfigFetcher : public Component {
public:
    // The live fetcher: the first one created that is still alive.
    static inline Ref<RemoteConfigFetcher> Instance;

    // Raised once, when the strategy is known (bound in level data or at run time).
    GameEvent OnConfigFetched;

    // The fetched strategy (zero-based) once fetched, otherwise defaultMonetizationStrategy.
    int GetMonetizationStrategy() const;
    // The remote value has been read.
    bool IsFetched() const { return fetched; }
    // The custom dimension of a zero-based strategy: "monetizationStrategy{strategy + 1:00}".
    static std::string GetDimension(int strategy);

    // Becomes Instance unless a live fetcher holds it; the live one fetches at once when the
    // ad SDK is initialised and otherwise when it reports its initialisation.
    void Awake() override;

private:
    friend void RegisterGameServicesTypes();

    void Fetch();
    // defaultMonetizationStrategy as a decimal integer (0, with an error line, when it is
    // not one).
    int GetDefaultStrategy() const;

    // The strategy used when the server supplies none; a decimal integer.
    std::string defaultMonetizationStrategy = "3";
    // Shows the strategy; optional.
    Ref<Text> strategyTXT;
    bool fetched = false;
    int monetizationStrategy = 0;
};

}  // namespace nw
