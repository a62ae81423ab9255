/*
 * Gives native code a JNI environment for the calling thread, converts strings through the UTF-16
 * helpers and turns a pending Java exception into plain text.
 */
#include "host/android/jni_support.h"

#include "host/android/utf16.h"

namespace ef::host::jni {
namespace {

// The desktop JDK declares the out parameter as void**, the NDK as JNIEnv**.
template <class Vm>
jint attachThread(Vm* vm, JNIEnv** env) {
    // The requires test needs a template around it: there the call that does not fit makes it
    // false, elsewhere it would be a compile error.
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); }) return vm->AttachCurrentThread(env, nullptr);
    else return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

}  // namespace

JNIEnv* environment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Attaching helps only a detached thread; any other state, such as an unsupported JNI version,
    // ends in null.
    if (state != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    return attachThread(vm, &attached) == JNI_OK ? attached : nullptr;
}

jstring newString(JNIEnv* env, std::string_view text) {
    const std::u16string wide = utf8ToUtf16(text);
    // The length counts UTF-16 units, not bytes: "é" is 2 bytes but 1 unit.
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return {};
    std::string out = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return out;
}

std::string takeException(JNIEnv* env) {
    jthrowable error = env->ExceptionOccurred();
    if (!error) return "unknown error";
    // Most JNI calls are forbidden while an exception is pending, so it is cleared before toString
    // is looked up.
    env->ExceptionClear();
    LocalFrame frame(env, 4);
    jclass type = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
    // toString can throw too, and that second exception must not stay pending for the caller.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "unknown error";
    }
    return toUtf8(env, text);
}

}  // namespace ef::host::jni
