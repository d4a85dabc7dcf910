/*
 * Fills a paged panel with one card per level, copied from a template. Open runs BuildCards only
 * while the card list is empty, then RefreshCards, and activates the panel last, so the cards
 * already carry their current states when they appear. A tap goes from a card's button straight to
 * LevelProgress, with the level number fixed when the card was built. LateUpdate works only while
 * the panel is open and reads the pager to write the page text. GetPageCount and GetCardPosition
 * clamp the page size in the same way, so the content's width and the cards' positions agree.
 */
#include "game/shell/LevelSelect.h"

#include <string>

#include "game/services/AnalyticsReporter.h"
#include "game/shell/LevelProgress.h"
#include "kit/camera_ui/PagedScrollRect.h"
#include "kit/core/ProgressManager.h"
#include "platform/core/Entity.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {

// Looks at direct children only and stops at the first name match, so callers must handle null.
template <class T>
T* FindInChild(Entity& card, const char* name) {
    for (Transform* child : card.GetTransform().GetChildren()) {
        if (child->GetEntity().GetName() == name) return child->GetEntity().GetComponent<T>();
    }
    return nullptr;
}

}  // namespace

void LevelSelect::Awake() {
    if (panel) panel->SetActive(false);
    if (cardTemplate) cardTemplate->SetActive(false);
}

void LevelSelect::OnEnable() {
    // Paired with the Clear in OnDisable, so a component that is disabled and enabled again does
    // not pile up handlers.
    clicks_.Add(closeButton.Get(), *this, [this] { Close(); });
}

void LevelSelect::OnDisable() {
    clicks_.Clear();
}

bool LevelSelect::IsOpen() const {
    return panel && panel->IsActiveSelf();
}

// Rounds up: with 3 by 3 cards, 9 levels give (9 + 8) / 9 = 1 page and 10 levels give 18 / 9 = 2.
// The clamps prevent a division by zero and keep the result at 1 or more even with no levels.
int LevelSelect::GetPageCount() const {
    const int perPage = std::max(1, columns * rows);
    const int levels = std::max(1, ProgressManager::totalLevelsCount);
    return (levels + perPage - 1) / perPage;
}

void LevelSelect::Open() {
    // Returning early when already open keeps the opened event to one per actual opening.
    if (!panel || IsOpen()) return;
    if (cards_.empty()) BuildCards();
    RefreshCards();
    panel->SetActive(true);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuOpened("levels");
}

void LevelSelect::Close() {
    if (!IsOpen()) return;
    panel->SetActive(false);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuClosed("levels");
}

// Splits the index into page, column and row. With the default sizes, index 11 is page 1, slot 2,
// so column 2 and row 0: x = 1000 + 500 + (2 - 1) * 310 = 1810 and y = (1 - 0) * 310 = 310.
Vector2 LevelSelect::GetCardPosition(int index) const {
    const int perPage = std::max(1, columns * rows);
    const int page = index / perPage;
    const int slot = index % perPage;
    const int col = slot % std::max(1, columns);
    const int row = slot / std::max(1, columns);
    const float stepX = cardSize.x + spacing.x;
    const float stepY = cardSize.y + spacing.y;
    // Each page's grid is centred on its page; rows go down from the top.
    const float x = page * pageWidth + pageWidth * 0.5f + (col - (columns - 1) * 0.5f) * stepX;
    const float y = ((rows - 1) * 0.5f - row) * stepY;
    return {x, y};
}

void LevelSelect::BuildCards() {
    // Leaves the list empty when either reference is unset, so the next Open tries to build again.
    if (!cardTemplate || !content) return;
    const int levels = ProgressManager::totalLevelsCount;
    content->SetSizeDelta({GetPageCount() * pageWidth, content->sizeDelta.y});
    // Before the panel first shows, so the pager starts with the right count.
    if (PagedScrollRect* p = pager.Get(); p && !p->initialized)
        p->pagesCount = std::max(2, GetPageCount());
    for (int i = 0; i < levels; ++i) {
        Entity* card = LevelLoader::Clone(*cardTemplate, &content->GetEntity());
        if (!card) continue;
        const int level = i + 1;
        card->SetName("Level " + std::to_string(level) + " Card");
        if (UIRect* rect = card->GetComponent<UIRect>()) {
            // Both anchors sit at the middle of the content's left edge, the origin
            // GetCardPosition counts from: x starts at 0 there and the rows are balanced around y
            // = 0.
            rect->SetAnchors({0, 0.5f}, {0, 0.5f});
            rect->SetSizeDelta(cardSize);
            rect->SetAnchoredPosition(GetCardPosition(i));
        }
        if (Text* number = FindInChild<Text>(*card, "Number"))
            number->SetText(std::to_string(level));
        if (Button* button = card->GetComponent<Button>()) {
            // The level is captured by value because the loop's variable is gone by the time the
            // card is tapped.
            button->OnClick.AddListener(this, [level] { LevelProgress::PlayLevel(level); });
        }
        card->SetActive(true);
        cards_.push_back(card);
    }
}

void LevelSelect::LateUpdate() {
    PagedScrollRect* p = pager.Get();
    if (!p || !IsOpen()) return;
    // The title and the pause panel hold the time scale at 0 while this panel can be open over
    // them, so a running snap would otherwise stall between two pages.
    if (Time::GetTimeScale() == 0 && p->movingToCurPageEnum.IsRunning())
        p->GoToPage(p->curPageIndex, true);
    if (Text* text = pageText.Get()) {
        const int pages = GetPageCount();
        // The page index counts from 0, so index 0 of 2 pages reads "Page 1 of 2". A single page
        // gets an empty text.
        const std::string shown = pages > 1
                                      ? "Page " + std::to_string(p->curPageIndex + 1) + " of " +
                                            std::to_string(pages) + " - swipe for more"
                                      : std::string();
        if (text->GetText() != shown) text->SetText(shown);
    }
}

// Position i in the list is read as level i + 1, so the list has to stay in build order. Runs on
// each opening, which picks up progress made since the last one.
void LevelSelect::RefreshCards() {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        Entity* card = cards_[i].Get();
        if (!card) continue;
        const LevelProgress::CardState state = LevelProgress::GetCardState(static_cast<int>(i) + 1);
        const char* label = state == LevelProgress::CardState::Completed ? "Done"
                            : state == LevelProgress::CardState::Open    ? "Play"
                                                                         : "Locked";
        const Color color = state == LevelProgress::CardState::Completed ? completedColor
                            : state == LevelProgress::CardState::Open    ? openColor
                                                                         : lockedColor;
        if (Text* text = FindInChild<Text>(*card, "State")) text->SetText(label);
        if (Image* image = card->GetComponent<Image>()) image->SetColor(color);
        // The click listener stays attached in every state; this flag alone keeps a locked card
        // from responding.
        if (Button* button = card->GetComponent<Button>())
            button->SetInteractable(state != LevelProgress::CardState::Locked);
    }
}

}  // namespace nw
