package ef.test;

// A host activity that records every call as "Method(arguments)", one per line.
public final class TestActivity {
    private static final StringBuilder calls = new StringBuilder();
    public static int quitPermission = 0;
    // When set, a shown rewarded video reports itself watched, as a real host would.
    public static boolean rewardOnShow = false;
    // When set, a rewarded video request fails on the host side.
    public static boolean refuseVideo = false;

    private static void record(String call) {
        calls.append(call).append('\n');
    }

    public static String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    public void ShowRewardedVideoAd(String word) {
        record("ShowRewardedVideoAd(" + word + ")");
        if (refuseVideo) throw new IllegalStateException("no video to show");
        if (rewardOnShow) GameBridge.sendMessage("Game Framework", "OnRewardedVideoAdSuccess", word);
    }

    public void ShowNativeIconAd() { record("ShowNativeIconAd()"); }
    public void ShowTemplateNativeAd() { record("ShowTemplateNativeAd()"); }
    public void ShowNativeAd() { record("ShowNativeAd()"); }
    public void ShowNativeAd2() { record("ShowNativeAd2()"); }
    public void ShowAutoNative() { record("ShowAutoNative()"); }
    public void MoreWonderful() { record("MoreWonderful()"); }
    public void ShowContact() { record("ShowContact()"); }
    public void PrivacyPolicy() { record("PrivacyPolicy()"); }

    public void Quit(int language) { record("Quit(" + language + ")"); }

    public int QueryQuitPermission() {
        record("QueryQuitPermission()");
        return quitPermission;
    }

    public void Echo(String text, int number) { record("Echo(" + text + "," + number + ")"); }

    public void Fail(String text) {
        throw new IllegalStateException("host refused " + text);
    }
}
