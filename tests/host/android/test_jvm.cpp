/*
 * Starts one Java virtual machine on first use and gives the tests switches and a call record kept
 * in Java test classes. Every helper that touches Java gets its environment through testEnv, which
 * asks testJvm for the machine, so whichever runs first creates it. The switches are static Java
 * fields and keep their value until set again.
 */
#include "tests/host/android/test_jvm.h"

#include <stdexcept>

#include "host/android/jni_support.h"

// The virtual machine handles its own faults (implicit null checks) and keeps
// memory until the process ends.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }

namespace ef::host::test {
namespace {

JavaVM* create() {
    // A named string, because the option stores only a pointer to its characters, which must stay
    // valid until the machine is created.
    std::string classPath = std::string("-Djava.class.path=") + EF_JNI_CLASS_PATH;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the machine does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("cannot start a Java virtual machine");
    return vm;
}

jclass activityClass(JNIEnv* env) { return env->FindClass("ef/test/TestActivity"); }

// The type letter must match the Java field, "Z" for boolean and "I" for int, or the field lookup
// fails. For a boolean, any value but 0 counts as true.
void setStatic(const char* field, jint value, bool isBool) {
    JNIEnv* env = testEnv();
    jclass type = activityClass(env);
    if (isBool) env->SetStaticBooleanField(type, env->GetStaticFieldID(type, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    else env->SetStaticIntField(type, env->GetStaticFieldID(type, field, "I"), value);
    env->DeleteLocalRef(type);
}

}  // namespace

JavaVM* testJvm() {
    // Later calls reuse the machine. If create throws, the static stays unset and the next call
    // tries again.
    static JavaVM* vm = create();
    return vm;
}

JNIEnv* testEnv() { return jni::environment(testJvm()); }

ActivityLocator testLocator() { return {"ef/test/TestPlayer", "currentActivity", "()Ljava/lang/Object;"}; }

std::string takeJavaCalls() {
    JNIEnv* env = testEnv();
    // Drops the class and string references on return; by then the text has been converted into
    // the result.
    jni::LocalFrame frame(env, 4);
    jclass type = activityClass(env);
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(type, env->GetStaticMethodID(type, "takeCalls", "()Ljava/lang/String;")));
    if (env->ExceptionCheck()) throw std::runtime_error(jni::takeException(env));
    return jni::toUtf8(env, text);
}

void setQuitPermission(int answer) { setStatic("quitPermission", answer, false); }

void setRewardOnShow(bool on) { setStatic("rewardOnShow", on, true); }

void setRefuseVideo(bool on) { setStatic("refuseVideo", on, true); }

void setActivityPresent(bool present) {
    JNIEnv* env = testEnv();
    jni::LocalFrame frame(env, 4);
    jclass player = env->FindClass("ef/test/TestPlayer");
    jobject activity = nullptr;
    if (present) {
        jclass type = activityClass(env);
        activity = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
    }
    // The static field keeps the new activity alive after the local frame has dropped its own
    // reference.
    env->SetStaticObjectField(player, env->GetStaticFieldID(player, "activity", "Ljava/lang/Object;"), activity);
}

}  // namespace ef::host::test
