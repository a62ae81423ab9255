#pragma once
// Small JNI helpers shared by the Android host shell.
#include <jni.h>

#include <string>
#include <string_view>

namespace ef::host::jni {

// The JNI environment of the calling thread, attaching the thread when needed;
// null when the virtual machine refuses.
JNIEnv* environment(JavaVM* vm);

// A new Java string holding `text`; null with a pending exception on failure.
jstring newString(JNIEnv* env, std::string_view text);
// The text of a Java string ("" for null).
std::string toUtf8(JNIEnv* env, jstring text);

// Clears the pending exception and returns its text (the Java exception's
// toString: its class and message).
std::string takeException(JNIEnv* env);

// Pushes a local reference frame for the lifetime of the object.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {}
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace ef::host::jni
