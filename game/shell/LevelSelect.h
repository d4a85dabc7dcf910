#pragma once
// The level select: one card per level scene, laid out in pages of a grid inside a
// horizontally scrolled content rect that a paged scroll view snaps from page to page. A card shows
// its level's number and whether it is completed, open or locked (beyond the furthest level
// reached); tapping an unlocked card plays that level. Cards are copies of a template card, named
// "Level N Card".

#include <vector>

#include "game/shell/ButtonClicks.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class PagedScrollRect;
class Text;
class Entity;
class UIRect;

class LevelSelect : public Component {
public:
    // The panel shown while the select is open (inactive otherwise).
    Ref<Entity> panel;
    // Where the pages of cards go: the scrolled content.
    Ref<UIRect> content;
    // The card copied for every level: an Image and Button on its root, Text children
    // "Number" and "State". It stays inactive.
    Ref<Entity> cardTemplate;
    Ref<Button> closeButton;
    // The paged scroll view over the content (its page count is set to the cards' pages).
    Ref<PagedScrollRect> pager;
    // Shows "Page N of M - swipe for more".
    Ref<Text> pageText;
    // The grid of one page and its spacing, in canvas units.
    int columns = 3;
    int rows = 3;
    Vector2 cardSize{260, 260};
    Vector2 spacing{50, 50};
    // Width of one page (the viewport's width, in canvas units).
    float pageWidth = 1000;
    // Card colours by state.
    Color completedColor{0.18f, 0.55f, 0.35f, 1};
    Color openColor{0.2f, 0.45f, 0.85f, 1};
    Color lockedColor{0.25f, 0.25f, 0.3f, 1};

    // Builds the cards on first use, refreshes their states and shows the panel.
    void Open();
    void Close();
    bool IsOpen() const;
    // Pages the cards need.
    int GetPageCount() const;
    // The cards, level 1 first (empty before the first Open).
    const std::vector<Ref<Entity>>& GetCards() const { return cards_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the page text current; while the game is paused (time scale 0) a page snap, which
    // runs on game time, is finished at once.
    void LateUpdate() override;

private:
    void BuildCards();
    void RefreshCards();
    // Where the card of the index-th level sits in the content, in canvas units.
    Vector2 GetCardPosition(int index) const;

    std::vector<Ref<Entity>> cards_;
    ButtonClicks clicks_;
};

}  // namespace nw
