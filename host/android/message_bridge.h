#pragma once
// The host's way back into the game: a Java class declares
//
//     static native void sendMessage(String object, String method, String argument);
//
// and registerMessageBridge binds it to native code that posts the message to
// HostInbox::global(), from whatever thread the host calls it on. The game
// delivers it on its main thread (the receiving object's method of that name,
// with the argument).
#include <jni.h>

namespace ef::host {

// `bridgeClass` in JNI form ("com/example/Bridge"). False, with the Java
// exception cleared and a warning logged, when the class or method is missing.
bool registerMessageBridge(JNIEnv* env, const char* bridgeClass);

}  // namespace ef::host
