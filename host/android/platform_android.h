#pragma once
// The Android host shell through JNI. Every call looks up the host's current
// activity through a static method of the runtime's player class, then calls
// the activity's instance method of that name.
//
// Arguments become Java parameters in list order: a text is a java.lang.String,
// a 32-bit integer a Java int. Host calls return void; the quit-permission query
// "QueryQuitPermission" takes nothing and returns int. So the list "REVIVE"
// calls `void ShowRewardedVideoAd(String)`, the empty list `void ShowNativeAd()`,
// the language 1 `void Quit(int)`. A Java exception, a missing method or a
// missing activity is caught: it becomes the warning line and a false result.
#include <jni.h>

#include <string>

#include "host/game_platform.h"

namespace ef::host {

// A static method of the player class, without arguments, answering the
// current activity. The default is the SDL Android activity.
struct ActivityLocator {
    std::string playerClass = "org/libsdl/app/SDLActivity";
    std::string method = "getContext";
    std::string signature = "()Landroid/content/Context;";
};

class PlatformAndroid : public GamePlatform {
public:
    static constexpr const char* kQuitPermissionMethod = "QueryQuitPermission";

    explicit PlatformAndroid(JavaVM* vm, ActivityLocator locator = {});
    ~PlatformAndroid() override;
    PlatformAndroid(const PlatformAndroid&) = delete;
    PlatformAndroid& operator=(const PlatformAndroid&) = delete;

    bool Call(std::string_view method, const HostArgs& args) override;
    std::optional<int> QueryQuitPermission() override;

private:
    enum class Returns { Nothing, Int };
    struct Outcome {
        bool ok = false;
        std::string error;
        jint value = 0;
    };

    Outcome invoke(std::string_view method, const HostArgs& args, Returns returns);
    Outcome invokeIn(JNIEnv* env, std::string_view method, const HostArgs& args, Returns returns);
    jobject currentActivity(JNIEnv* env);

    JavaVM* vm_;
    ActivityLocator locator_;
    jclass playerClass_ = nullptr;  // global reference, found on first use
};

}  // namespace ef::host
