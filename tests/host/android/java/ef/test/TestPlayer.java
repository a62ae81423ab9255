package ef.test;

// Stands in for the runtime's player class: answers the current activity.
public final class TestPlayer {
    public static Object activity = new TestActivity();

    public static Object currentActivity() {
        return activity;
    }
}
