#pragma once
// A one-shot flag: once set, the next read reports true and clears it.

namespace nw {

class TriggerBool {
public:
    // Stores value.
    void SetTrigger(bool value) { trigger = value; }
    // True once after a set to true (the flag is cleared by the read); false otherwise.
    bool GetTrigger() {
        if (!trigger) return false;
        trigger = false;
        return true;
    }
    // The flag without consuming it.
    bool IsSet() const { return trigger; }

private:
    friend void RegisterGameGuardsTypes();

    bool trigger = false;
};

}  // namespace nw
