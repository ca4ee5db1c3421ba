#include "shell/PlayerMessageWindow.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "content/localization/LocalizationManager.h"
#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace velmora {
namespace {

// Oldest first; the front is the one shown while a card is up.
std::deque<PlayerMessageRequest>& Queue() {
    static ProcessWide<std::deque<PlayerMessageRequest>, Lifetime::Process> queue;
    return queue;
}

bool& FrontShown() {
    static ProcessWide<bool, Lifetime::Process> shown{false};
    return shown;
}

// The table the labels read: the menu's current one, or, before the menu has applied one, the
// shipped table of the saved language (read once per language).
std::shared_ptr<const LocalizationData> Table() {
    if (LocalizationManager* manager = LocalizationManager::single.get()) {
        if (manager->currentData) return manager->currentData;
    }
    static ProcessWide<std::map<Language, std::shared_ptr<const LocalizationData>>,
                       Lifetime::Process>
        shipped;
    const Language language = LocalizationManager::CurrentLanguage();
    auto& table = shipped[language];
    if (!table) {
        auto loaded = LocalizationTableLoader::LoadLanguage(language);
        if (!loaded.Ok()) loaded = LocalizationTableLoader::LoadLanguage(Language::English);
        if (!loaded.Ok()) {
            Log::Error("No text table for the messages to the player");
            return nullptr;
        }
        table = std::make_shared<const LocalizationData>(std::move(loaded).Value());
    }
    return table;
}

// Lines of at most pathLineLength characters, each broken after a "/" where there is one.
constexpr std::size_t pathLineLength = 40;

std::string WrappedPath(const std::string& path) {
    std::string wrapped;
    std::size_t start = 0;
    while (path.size() - start > pathLineLength) {
        std::size_t cut = path.rfind('/', start + pathLineLength - 1);
        cut = cut == std::string::npos || cut < start ? start + pathLineLength : cut + 1;
        wrapped += path.substr(start, cut - start) + "\n";
        start = cut;
    }
    return wrapped + path.substr(start);
}

// Card and button sizes on the reference canvas: a caption of up to about 20 letters at 32 px
// fits a button, and the card grows with its buttons so that three still sit in one row.
constexpr float buttonWidth = 360;
constexpr float buttonGap = 40;
constexpr float cardMinimumWidth = 900;
constexpr float cardSideMargin = 60;
constexpr float panelBaseHeight = 400;
constexpr float sentenceBaseHeight = 200;
constexpr float sentenceBaseY = 70;
constexpr float lineHeight = 42;  // a line of the sentence at 34 px
constexpr float buttonRowY = -110;

}  // namespace

std::string PlayerMessageWindow::SentenceOf(const LocalizationData& table, PlayerMessage message,
                                            const std::string& path) {
    std::string text;
    switch (message) {
        case PlayerMessage::NoConnection:
            text = table.messageNoConnection;
            break;
        case PlayerMessage::NoSpaceLeft:
            text = table.messageNoSpaceLeft;
            break;
        case PlayerMessage::ContentDamaged:
            text = table.messageContentDamaged;
            break;
        case PlayerMessage::ContentNotStorable:
            text = table.messageContentNotStorable;
            break;
        case PlayerMessage::SavesNotWritable:
            text = table.messageSavesNotWritable;
            break;
        case PlayerMessage::SavesMovedAside:
            text = table.messageSavesMovedAside;
            break;
    }
    if (const std::size_t at = text.find("{path}"); at != std::string::npos) {
        // A path has no spaces to wrap at: it gets lines of its own, broken after a "/".
        const bool spaceBefore = at > 0 && text[at - 1] == ' ';
        const bool spaceAfter = at + 6 < text.size() && text[at + 6] == ' ';
        text.replace(at - (spaceBefore ? 1 : 0), 6 + (spaceBefore ? 1 : 0) + (spaceAfter ? 1 : 0),
                     "\n" + WrappedPath(path) + "\n");
    }
    return text;
}

const std::string& PlayerMessageWindow::CaptionOf(const LocalizationData& table,
                                                  MessageButton button) {
    switch (button) {
        case MessageButton::Retry:
            return table.messageRetry;
        case MessageButton::PlayWithoutSaving:
            return table.messagePlayWithoutSaving;
        case MessageButton::Quit:
            return table.messageQuit;
        case MessageButton::Continue:
            break;
    }
    return table.messageContinue;
}

void PlayerMessageWindow::Show(PlayerMessageRequest request) {
    std::deque<PlayerMessageRequest>& queue = Queue();
    if (!request.key.empty()) {
        // A newer word on the same matter replaces the older one, shown or waiting.
        auto same = std::find_if(queue.begin(), queue.end(), [&](const PlayerMessageRequest& r) {
            return r.key == request.key;
        });
        if (same != queue.end()) {
            *same = std::move(request);
            if (same == queue.begin() && FrontShown()) {
                if (PlayerMessageWindow* window = single.get()) {
                    window->LayOutButtons(queue.front().buttons);
                    window->WriteTexts();
                }
            }
            return;
        }
    }
    queue.push_back(std::move(request));
    if (PlayerMessageWindow* window = single.get()) window->ShowNext();
}

bool PlayerMessageWindow::Showing() {
    return FrontShown() && !Queue().empty();
}

PlayerMessage PlayerMessageWindow::Shown() {
    return Queue().front().message;
}

std::size_t PlayerMessageWindow::Waiting() {
    return Queue().size() - (Showing() ? 1 : 0);
}

void PlayerMessageWindow::Reset() {
    Queue().clear();
    FrontShown() = false;
    withoutSaving = false;
    quitRequested = false;
}

void PlayerMessageWindow::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    // A message shown by a window that went with its scene shows again on this one.
    FrontShown() = false;
}

void PlayerMessageWindow::OnFirstFrame() {
    if (single.get() == this) ShowNext();
}

void PlayerMessageWindow::OnFrame() {
    if (single.get() != this) return;
    // A change of language rewrites what is on the card and the note.
    if (Table().get() != writtenWith) WriteTexts();
    if (!FrontShown()) ShowNext();
}

void PlayerMessageWindow::ShowNext() {
    if (FrontShown() || Queue().empty() || !card) return;
    FrontShown() = true;
    // Bound here, not on creation: the builder hands the buttons over after adding this.
    for (std::size_t i = 0; i < buttonKinds; ++i) {
        Button* button = buttons[i].get();
        if (button == nullptr) continue;
        const auto kind = static_cast<MessageButton>(i);
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, kind] { Choose(kind); });
    }
    LayOutButtons(Queue().front().buttons);
    WriteTexts();
    card->SetActive(true);
}

void PlayerMessageWindow::LayOutButtons(const std::vector<MessageButton>& shown) {
    const float count = static_cast<float>(shown.size());
    const float row = count * buttonWidth + std::max(0.0f, count - 1) * buttonGap;
    if (RectTransform* rect = panel ? RectTransform::Of(panel.get()) : nullptr) {
        // Each line of a path adds its height, the sentence's box growing with the panel.
        const std::string& path = Queue().front().path;
        const std::string wrapped = WrappedPath(path);
        const float pathLines =
            path.empty() ? 0.0f
                         : static_cast<float>(std::count(wrapped.begin(), wrapped.end(), '\n') + 2);
        extraHeight = pathLines * lineHeight;
        const float extra = extraHeight;
        rect->SetSizeDelta(
            {std::max(cardMinimumWidth, row + 2 * cardSideMargin), panelBaseHeight + extra});
        if (RectTransform* text = sentence ? RectTransform::Of(sentence->gameObject()) : nullptr) {
            text->SetSizeDelta({text->sizeDelta().x, sentenceBaseHeight + extra});
            text->SetAnchoredPosition({0, sentenceBaseY});
        }
    }
    for (std::size_t i = 0; i < buttonKinds; ++i) {
        Button* button = buttons[i].get();
        if (button == nullptr) continue;
        const auto at = std::find(shown.begin(), shown.end(), static_cast<MessageButton>(i));
        button->gameObject()->SetActive(at != shown.end());
        if (at == shown.end()) continue;
        const float index = static_cast<float>(at - shown.begin());
        RectTransform* rect = RectTransform::Of(button->gameObject());
        // The row keeps its place above the panel's lower edge as the panel grows.
        rect->SetAnchoredPosition({-row / 2 + buttonWidth / 2 + index * (buttonWidth + buttonGap),
                                   buttonRowY - extraHeight / 2});
    }
}

void PlayerMessageWindow::WriteTexts() {
    const std::shared_ptr<const LocalizationData> table = Table();
    writtenWith = table.get();
    if (!table) return;
    if (Showing() && sentence) {
        sentence->text = SentenceOf(*table, Queue().front().message, Queue().front().path);
    }
    for (std::size_t i = 0; i < buttonKinds; ++i) {
        if (Text* caption = captions[i].get()) {
            caption->text = CaptionOf(*table, static_cast<MessageButton>(i));
        }
    }
    if (Text* note = notSavingText.get()) note->text = table->messageNotSaving;
    if (GameObject* note = notSavingNote.get()) note->SetActive(withoutSaving);
}

void PlayerMessageWindow::Choose(MessageButton button) {
    if (!Showing()) return;
    PlayerMessageRequest request = std::move(Queue().front());
    Queue().pop_front();
    FrontShown() = false;
    if (GameObject* shown = card.get()) shown->SetActive(false);
    if (button == MessageButton::PlayWithoutSaving) withoutSaving = true;
    if (button == MessageButton::Quit) quitRequested = true;
    if (GameObject* note = notSavingNote.get()) note->SetActive(withoutSaving);
    // The asker may show another message from its choice; it queues behind the waiting ones.
    if (request.chosen) request.chosen(button);
    if (single.get() == this) ShowNext();
}

}  // namespace velmora
