#pragma once
// Notices over every scene: the screen dimmed, one message from the string
// table and an OK button that closes it; notices that come while one is up
// wait their turn. The board also tells the player when progress is at risk:
// the progress file was damaged and set aside when it was read, or a save of
// the progress store failed. It lives on a kept object of its own (create()).
#include <deque>
#include <string>

#include "engine/core/component.h"

namespace ef {
class UiText;
}

namespace ef::game {

class NoticeBoard : public Component {
public:
    static constexpr const char* kClassName = "NoticeBoard";
    static constexpr const char* kObjectName = "Notices";
    static constexpr const char* kPanelName = "NoticePanel";
    static constexpr const char* kOkButtonName = "btnNoticeOk";
    static constexpr const char* kDamagedKey = "notice.damagedSave";  // string table keys
    static constexpr const char* kSaveFailedKey = "notice.saveFailed";
    static constexpr const char* kComingSoonKey = "notice.comingSoon";

    static inline Ref<NoticeBoard> Instance;
    static NoticeBoard& create(Runtime& runtime);

    // Shows the entry of `textKey`, now or after the notices before it; a key
    // already up or waiting is not added again.
    void show(std::string textKey);
    void close();
    // The key of the notice up now; empty when none is.
    const std::string& shown() const { return shown_; }
    Object* panel() const { return panel_.get(); }

    void onCreated() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    void watchProgress();
    void showNext();

    ObjectRef panel_;
    Ref<UiText> message_;
    std::string shown_;
    std::deque<std::string> waiting_;
    bool toldDamaged_ = false;
    int failedSavesSeen_ = 0;
};

}  // namespace ef::game
