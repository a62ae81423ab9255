/*
 * Calls methods of the current Android activity by name. Both public calls go through invoke,
 * which gets the environment and a local reference frame, and then invokeIn, which finds the
 * activity, builds the signature, converts the arguments and makes the call. Failures come back as
 * an Outcome with an error text, which the public methods turn into a warning line.
 */
#include "host/android/platform_android.h"

#include <vector>

#include "engine/core/log.h"
#include "host/android/jni_support.h"

namespace ef::host {
namespace {

std::string signatureOf(const HostArgs& args, bool returnsInt) {
    std::string signature = "(";
    // A text followed by an integer gives "(Ljava/lang/String;I)V".
    for (const HostArg& arg : args) signature += std::holds_alternative<std::string>(arg) ? "Ljava/lang/String;" : "I";
    signature += returnsInt ? ")I" : ")V";
    return signature;
}

void warnHostError(const HostArgs& args, std::string_view method, const std::string& error) {
    log::warning("调用Android层参数为【" + argumentText(args) + "】的方法【" + std::string(method) + "】时发生错误：" + error,
                 "host");
}

}  // namespace

PlatformAndroid::PlatformAndroid(JavaVM* vm, ActivityLocator locator) : vm_(vm), locator_(std::move(locator)) {}

PlatformAndroid::~PlatformAndroid() {
    if (!playerClass_) return;
    // No local frame releases a global reference, so it is deleted by hand.
    if (JNIEnv* env = jni::environment(vm_)) env->DeleteGlobalRef(playerClass_);
}

bool PlatformAndroid::Call(std::string_view method, const HostArgs& args) {
    const Outcome outcome = invoke(method, args, Returns::Nothing);
    if (!outcome.ok) warnHostError(args, method, outcome.error);
    return outcome.ok;
}

std::optional<int> PlatformAndroid::QueryQuitPermission() {
    const Outcome outcome = invoke(kQuitPermissionMethod, {}, Returns::Int);
    if (!outcome.ok) {
        warnHostError({}, kQuitPermissionMethod, outcome.error);
        return std::nullopt;
    }
    return outcome.value;
}

PlatformAndroid::Outcome PlatformAndroid::invoke(std::string_view method, const HostArgs& args, Returns returns) {
    JNIEnv* env = jni::environment(vm_);
    if (!env) return {false, "no Java environment on this thread"};
    // Leaves room for the activity, its class and one Java string per text argument; the frame
    // frees them on every return path.
    jni::LocalFrame frame(env, static_cast<jint>(8 + args.size()));
    if (!frame.pushed()) return {false, jni::takeException(env)};
    return invokeIn(env, method, args, returns);
}

PlatformAndroid::Outcome PlatformAndroid::invokeIn(JNIEnv* env, std::string_view method, const HostArgs& args,
                                                   Returns returns) {
    jobject activity = currentActivity(env);
    // The exception is tested before null, because a null activity without an exception has an
    // error text of its own.
    if (env->ExceptionCheck()) return {false, jni::takeException(env)};
    if (!activity) return {false, "no current activity"};

    const std::string name(method);
    const std::string signature = signatureOf(args, returns == Returns::Int);
    // The lookup starts from the activity's actual class, so methods of a subclass are found; name
    // and signature must match exactly.
    jmethodID id = env->GetMethodID(env->GetObjectClass(activity), name.c_str(), signature.c_str());
    if (env->ExceptionCheck() || !id) return {false, jni::takeException(env)};

    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            values[i].l = jni::newString(env, *text);
            if (env->ExceptionCheck() || !values[i].l) return {false, jni::takeException(env)};
        } else {
            values[i].i = std::get<std::int32_t>(args[i]);
        }
    }

    Outcome outcome{true, {}, 0};
    if (returns == Returns::Int) outcome.value = env->CallIntMethodA(activity, id, values.data());
    else env->CallVoidMethodA(activity, id, values.data());
    // After an exception the returned int means nothing, so the whole outcome is replaced.
    if (env->ExceptionCheck()) return {false, jni::takeException(env)};
    return outcome;
}

jobject PlatformAndroid::currentActivity(JNIEnv* env) {
    if (!playerClass_) {
        jclass found = env->FindClass(locator_.playerClass.c_str());
        if (env->ExceptionCheck() || !found) return nullptr;
        // The local class reference ends with the frame; a global one can be kept for later calls.
        playerClass_ = static_cast<jclass>(env->NewGlobalRef(found));
    }
    jmethodID accessor = env->GetStaticMethodID(playerClass_, locator_.method.c_str(), locator_.signature.c_str());
    if (env->ExceptionCheck() || !accessor) return nullptr;
    return env->CallStaticObjectMethod(playerClass_, accessor);
}

}  // namespace ef::host
