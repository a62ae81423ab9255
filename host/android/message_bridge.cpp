/*
 * Binds the Java sendMessage method to a native function that copies its three strings into the
 * process-wide inbox.
 */
#include "host/android/message_bridge.h"

#include <string>

#include "engine/core/log.h"
#include "host/android/jni_support.h"
#include "host/host_inbox.h"

namespace ef::host {
namespace {

void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    // The strings are copied here because the Java references are valid only during this call.
    HostInbox::global().post({jni::toUtf8(env, object), jni::toUtf8(env, method), jni::toUtf8(env, argument)});
}

}  // namespace

bool registerMessageBridge(JNIEnv* env, const char* bridgeClass) {
    jni::LocalFrame frame(env, 4);
    jclass type = env->FindClass(bridgeClass);
    // The casts are needed where the JNI headers declare these fields as plain char*.
    JNINativeMethod methods[] = {{const_cast<char*>("sendMessage"),
                                  const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                  reinterpret_cast<void*>(&sendMessage)}};
    if (type && env->RegisterNatives(type, methods, 1) == JNI_OK) return true;
    // A class that was not found also ends here, with the exception FindClass left pending.
    log::warning("host message bridge " + std::string(bridgeClass) + " not registered: " + jni::takeException(env), "host");
    return false;
}

}  // namespace ef::host
