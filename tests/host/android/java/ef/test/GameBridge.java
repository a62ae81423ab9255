package ef.test;

// The host's way back into the game, bound to native code by the game.
public final class GameBridge {
    public static native void sendMessage(String object, String method, String argument);
}
