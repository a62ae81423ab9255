#pragma once
// One Java virtual machine per test process, with the test host classes
// (ef.test.TestPlayer, TestActivity, GameBridge) on its class path.
#include <jni.h>

#include <string>

#include "host/android/platform_android.h"

namespace ef::host::test {

JavaVM* testJvm();
JNIEnv* testEnv();

// Finds the current activity through ef.test.TestPlayer.
ActivityLocator testLocator();

// The calls the test activity recorded since the last take, one per line.
std::string takeJavaCalls();
void setQuitPermission(int answer);
void setRewardOnShow(bool on);
void setRefuseVideo(bool on);
// Replaces the current activity by null (false) or a new test activity (true).
void setActivityPresent(bool present);

}  // namespace ef::host::test
